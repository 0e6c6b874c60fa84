/*
 * Runs the athletes page of one competition: a grid of athletes narrowed by a filter strip, and a
 * panel that edits the grid's current athlete. Affiche fills the pick lists and shows the page,
 * Refresh queries and binds the grid, and AfficheParam copies the current row into the panel. What
 * the list read of that row is noted in m_saisieLue just after the panel is filled, because Update
 * later works out from it which fields to write. Panel controls are tagged with the names of
 * tAthlete fields, so filling and saving both loop over the same tags.
 */
#include "model/athletes/cInfoAthlete.h"

#include "core/ErrorHandler.h"
#include "core/HelpersGrille.h"
#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "model/athletes/AthletesGrid.h"
#include "model/athletes/ChampsAthlete.h"
#include "model/athletes/Contextes.h"
#include "model/competition/FormState.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "reference/Clubs.h"
#include "reference/ListFillers.h"
#include "reference/Nationalities.h"
#include "reference/ReferenceAdapter.h"
#include "rules/Validation.h"

namespace qp::athletes
{

namespace
{

using competition::FieldKind;
using competition::FormState;
// Message for a save that cannot go on: returned when the list's row refuses to be left, thrown
// when there is no current athlete.
constexpr int kAucunAthlete = 693;
const QString kAthleteTable = QStringLiteral("tAthlete");
// Names the panel's save button for setButtonVisible. It is hidden after a display or a save and
// shown again after a collision that leaves typed values to save.
const QString kEnregistrerAthlete = QStringLiteral("cmdActionInfoAthlete(1)");

// Each name is at once the tag of a text box, the grid column it is read from and the tAthlete
// field it is saved to, so all three must stay spelled alike.
const QStringList kTextesAthlete = {"nom",
                                    "prenom",
                                    "nolicence",
                                    "anneenaissance",
                                    "typelicence",
                                    "entraineur",
                                    "officiel",
                                    "datepremlicenceclub",
                                    "datecartesejour",
                                    "niveauclassean_1",
                                    "datemutation",
                                    "datevalidlicence",
                                    "anpremlicence",
                                    "tel",
                                    "codepostal",
                                    "ville",
                                    "email",
                                    "adresse1",
                                    "adresse2"};

// The fields the central check normalises, with the value to store.
const QStringList kValides = {"anneenaissance", "nolicence", "sexe", "nom", "prenom", "noligue", "nationalite"};

// The schema decides the format, not the value: only a field declared as a date goes through
// formatDate. A stored date that cannot be read as one is shown as its raw text, so the user sees
// what the row holds.
QString texteChamp(const QString &champ, const QVariant &v)
{
    const schema::FieldDef *def = schema::table(kAthleteTable).field(champ);
    if (def && def->type == schema::FieldType::Date && !v.isNull()) {
        const QDate d = dateStockee(v);
        return d.isValid() ? formatDate(d) : nzText(v);
    }
    return nzText(v);
}

} // namespace

// Builds the controls of the panel and of the filter strip. The lists of categories, clubs, teams
// and events are left empty here, since Affiche reads them again each time the page is shown.
cInfoAthlete::cInfoAthlete(competition::cCompetition &parent)
    : NodeCounter(QStringLiteral("Athlète"), true), m_parent(parent), m_panneau(std::make_unique<FormState>()),
      m_filtres(std::make_unique<FormState>())
{
    FormState &p = *m_panneau;
    for (const QString &t : kTextesAthlete)
        p.addText(t);
    p.addCombo(QStringLiteral("sexe"), {QStringLiteral("M"), QStringLiteral("F")});
    for (const char *c : {"categorie", "nationalite", "noligue", "nodept", "noclub", "codeetranger"})
        p.addCombo(QLatin1String(c));
    p.addCheck(QStringLiteral("pratiquant"));
    // The master club of the athlete's club, shown by a club chosen.
    p.addLabel(QStringLiteral("lblLibClubMaitre"), QStringLiteral("club maître"));
    p.addLabel(QStringLiteral("lblNomClubM"));
    // Hidden until clubChoisi finds a master club to name.
    p.setVisible(QStringLiteral("lblLibClubMaitre"), false);
    p.setVisible(QStringLiteral("lblNomClubM"), false);
    p.addList(QStringLiteral("epreuves"), {QStringLiteral("Groupe d'épreuves"), QStringLiteral("Equipe"),
                                           QStringLiteral("Course"), QStringLiteral("Place"), QStringLiteral("Temps")});
    FormState &f = *m_filtres;
    for (const char *c : {"epreuve", "categorie", "nomequipe", "typeparticipant", "noligue"})
        f.addCombo(QLatin1String(c));
    f.addCombo(QStringLiteral("sexe"), {QStringLiteral("M"), QStringLiteral("F")});
    f.addText(QStringLiteral("nbenreg"));

    // The lists that do not change while the competition is open.
    Database &db = parent.state().db();
    p.setItems(QStringLiteral("noligue"), reference::RemplirListeLigue(db, true, true));
    p.setItems(QStringLiteral("codeetranger"), reference::RemplirComboStatutNationalite(std::nullopt));
    p.setItems(QStringLiteral("nodept"), reference::RemplirListeDepartement(db, {}, true));
    p.setItems(QStringLiteral("nationalite"), reference::RemplirListeNationalite(db, true, false));
}

cInfoAthlete::~cInfoAthlete() = default;

bool cInfoAthlete::naissanceQuittee()
{
    return quitterNaissance(*m_panneau, m_parent.state(), &m_parent);
}

void cInfoAthlete::sexeQuitte()
{
    quitterSexe(*m_panneau, m_parent.state(), &m_parent);
}

void cInfoAthlete::nationaliteEntree()
{
    entrerNationalite(*m_panneau);
}

void cInfoAthlete::nationaliteQuittee()
{
    quitterNationalite(*m_panneau);
}

// Completes the panel from the club shown: league, department and, where there is one, the master
// club. Both labels are hidden first, so that each early return leaves no master club of a
// previous choice on screen.
void cInfoAthlete::clubChoisi()
{
    FormState &p = *m_panneau;
    const QString libelle = QStringLiteral("lblLibClubMaitre");
    const QString nomMaitre = QStringLiteral("lblNomClubM");
    p.setVisible(libelle, false);
    p.setVisible(nomMaitre, false);
    // Each item reads the club number, " - " and its name.
    const QString texte = p.text(QStringLiteral("noclub"));
    Database &db = m_parent.state().db();
    const bool maitre = m_parent.param().clubMaitre;
    // The first six characters of the item are the club number. For "044012 - Club A" the search
    // is made on "044012", and the department set further down is "044".
    const std::optional<reference::Club> club = reference::GetClubAvecMaitre(db, texte.left(6), std::nullopt, maitre);
    if (!club)
        return;
    const QString ligue = QStringLiteral("noligue");
    // The item is looked for by the first three characters of its text, which hold the league
    // code. When no item matches, the bare code is shown instead.
    const std::optional<int> item = IndexItemPremiersCaracteres(p.items(ligue).texts(), club->noLigue, 3);
    if (item)
        p.select(ligue, *item);
    else
        p.setText(ligue, club->noLigue);
    p.setText(QStringLiteral("nodept"), texte.left(3));
    // Without a master club the league and department stay filled and the labels stay hidden.
    if (nzText(club->noClubMaitre).trimmed().isEmpty())
        return;
    // A second search, by the master's own number, because the first club found gives only that
    // number and not the name to show.
    if (const std::optional<reference::Club> m =
            reference::GetClubAvecMaitre(db, club->noClubMaitre, std::nullopt, maitre)) {
        p.setText(nomMaitre, m->noClub + QStringLiteral(" - ") + m->nomClub);
        p.setVisible(libelle, true);
        p.setVisible(nomMaitre, true);
    }
}

// Rebuilds the list of clubs from the department shown or, when there is none, from the league. It
// ends with clubChoisi, so the league, department and master club labels follow whatever the club
// box holds once its list has changed.
void cInfoAthlete::ligueChoisie()
{
    FormState &p = *m_panneau;
    reference::OptionsListeClub options{
        .maitresSeuls = m_parent.param().clubMaitre, .avecNumeros = true, .avecNoms = true, .choixVide = true};
    // The department shown wins over the league.
    const QString dept = p.text(QStringLiteral("nodept"));
    // Only one of the two restrictions is set. The department is passed as its whole text, the
    // league as the first three characters of its item.
    if (!dept.isEmpty())
        options.noDept = dept;
    else
        options.noLigue = p.text(QStringLiteral("noligue")).left(3);
    p.setItems(QStringLiteral("noclub"), reference::RemplirListeClub(m_parent.state().db(), options));
    clubChoisi();
}

void cInfoAthlete::listeQuittee(const QString &tag)
{
    quitterListe(*m_panneau, tag);
}

void cInfoAthlete::filtreLigueQuitte()
{
    quitterListe(*m_filtres, QStringLiteral("noligue"));
}

competition::WorkspaceState &cInfoAthlete::counterState() const
{
    return m_parent.state();
}

// The plural starts above one: 0 gives "0 athlète", 1 gives "1 athlète" and 2 gives "2 athlètes".
void cInfoAthlete::countShown(qint32 n)
{
    m_filtres->setText(QStringLiteral("nbenreg"),
                       QString::number(n) + QStringLiteral(" athlète") + (n > 1 ? QStringLiteral("s") : QString()));
}

// The grid model is built on the first call and the same one is returned afterwards. The steps are
// attached to the declaration before it is moved into the model, as it can no longer be used here
// after that.
grid::GridModel &cInfoAthlete::liste()
{
    if (!m_liste) {
        grid::Declaration d = athletesGrid();
        m_parent.state().attachSteps(d, grid::Grille::Athletes);
        m_liste = std::make_unique<grid::GridModel>(m_parent.state().db(), std::move(d));
        // The panel shows the athlete of the current row as read when the
        // row became current: a row written since (left, or before a
        // command such as "Filtrer") shows there again, what the panel holds
        // of its own kept typed over it, and is what the panel's save then
        // compares with (its "Enregistrer" wrote the values read before
        // back over what the grid had just written).
        QObject::connect(m_liste.get(), &grid::GridModel::rowWritten, m_liste.get(), [this](int row) {
            competition::WorkspaceState &s = m_parent.state();
            // A row other than the current one does not concern the panel. currentRow also gives
            // -1 when the page's grid is bound to another model, and then nothing is refilled.
            if (row != currentRow())
                return;
            const competition::LectureProp lecture(s);
            m_saisieLue.relire([this] {
                RemplirPagePropriete();
                noterPanneau();
            });
        });
    }
    return *m_liste;
}

// Reads the filters kept in m_filtresChoisis, not the boxes of the strip: a box changed by the
// user has no effect on the list or on the count until Filtrer copies it.
grid::Query cInfoAthlete::query() const
{
    FiltresAthletes f;
    f.noCompetition = m_parent.NoCompetition();
    f.clubLabel = m_parent.param().impLibClubMSL;
    f.categorie = m_filtresChoisis.categorie;
    f.noEquipe = m_filtresChoisis.equipe;
    f.ligue = m_filtresChoisis.ligue;
    f.noEpreuve = m_filtresChoisis.noEpreuve;
    f.sexe = m_filtresChoisis.sexe;
    f.typeParticipant = m_filtresChoisis.typeParticipant;
    return athletesQuery(f);
}

// Counts in the database by wrapping the list's own query, with the same parameters, so the figure
// follows the same filters as the list without depending on the rows loaded.
qint32 cInfoAthlete::GetNbAthlete() const
{
    const grid::Query q = query();
    return m_parent.state()
        .db()
        .scalar(QStringLiteral("SELECT count(*) FROM (") + q.select + QStringLiteral(")"), q.params)
        .toInt();
}

// Gives -1 when the list was never built or when the athletes grid shows another model, whose row
// numbers would mean nothing here. It tests m_liste directly, because calling liste() would build
// the model just to answer.
int cInfoAthlete::currentRow() const
{
    const competition::DataControls &d = m_parent.state().donnees();
    return m_liste && d.model(grid::Grille::Athletes) == m_liste.get() ? d.currentRow(grid::Grille::Athletes) : -1;
}

// Reads the list again and makes one athlete current; 0 for `selected` means none in particular.
// Query and sort are set before the reload, which uses them, and the model is bound before the
// move, since currentRow answers only for the bound model.
void cInfoAthlete::Refresh(qint32 selected)
{
    grid::GridModel &m = liste();
    m.setQuery(query());
    // A sort kept on a column the grid does not have falls back to the licence number.
    const QString champ = m.column(m_tri.field) >= 0 ? m_tri.field : QStringLiteral("nolicence");
    m.setSort({champ, m_tri.descending});
    int row = m.reload(selected != 0 ? QVariant(selected) : QVariant());
    // When the athlete asked for is not in the list, for instance left out by a filter, the first
    // row is taken. An empty list keeps the negative row, meaning no current athlete.
    if (row < 0 && m.rowCount() > 0)
        row = 0;
    competition::DataControls &d = m_parent.state().donnees();
    d.bind(grid::Grille::Athletes, &m);
    d.moveTo(grid::Grille::Athletes, row);
    setAthleteCount(m.rowCount());
}

// Shows the page from scratch: lists first, then the filters put back into them, then the columns,
// and the rows last. The filters must follow the lists, since an item can only be selected in a
// list already filled.
void cInfoAthlete::Affiche()
{
    competition::WorkspaceState &s = m_parent.state();
    Database &db = s.db();
    const rules::CompetitionRow &p = m_parent.param();
    {
        // The guard ends with this block, before the page is shown and the list refreshed.
        const competition::LectureProp lecture(s);
        m_panneau->setItems(
            QStringLiteral("noclub"),
            reference::RemplirListeClub(db, {.avecNumeros = true, .avecNoms = true, .choixVide = true}));
        const reference::PickList categories = reference::RemplirListeCategorie(
            db, reference::PickListKind::Combo, {.vx = p.categorieVx, .mx = p.categorieMx, .choixVide = false});
        m_panneau->setItems(QStringLiteral("categorie"), categories);
        m_filtres->setItems(QStringLiteral("categorie"), categories);
        m_filtres->setItems(QStringLiteral("noligue"), reference::RemplirListeLigue(db, false, true));
        // Each team as its name and index, carrying its number.
        reference::PickList equipes;
        // The blank first item carries -1, which Filtrer reads as no team filter.
        equipes.addText(QString(), -1);
        for (const QVariantMap &r :
             db.rows(QStringLiteral("SELECT noequipe, nomequipe, indiceequipe FROM tEquipe WHERE nocompetition = ? "
                                    "ORDER BY nomequipe") +
                         names::kCollate + QStringLiteral(", indiceequipe, noequipe"),
                     {m_parent.NoCompetition()}))
            equipes.addText(nzText(r.value("nomequipe")) + QLatin1Char(' ') + nzText(r.value("indiceequipe")),
                            r.value("noequipe").toInt());
        m_filtres->setItems(QStringLiteral("nomequipe"), equipes);
        m_filtres->setItems(QStringLiteral("typeparticipant"),
                            reference::RemplirListeTypeParticipant(db, m_parent.NoCompetition(), {}, true));
        const reference::PickList epreuves = reference::RemplirComboEpreuve(db, m_parent.NoCompetition(), {}, true);
        m_filtres->setItems(QStringLiteral("epreuve"), epreuves);

        // The filters as they stand go back into the strip.
        m_filtres->setText(QStringLiteral("categorie"), m_filtresChoisis.categorie);
        m_filtres->setText(QStringLiteral("noligue"), m_filtresChoisis.ligue);
        m_filtres->setText(QStringLiteral("typeparticipant"), m_filtresChoisis.typeParticipant);
        m_filtres->setText(QStringLiteral("sexe"), m_filtresChoisis.sexe);
        // The team is found again by its number, as two teams may show the same name and index. A
        // Null number selects nothing.
        m_filtres->select(QStringLiteral("nomequipe"),
                          m_filtresChoisis.equipe.isNull()
                              ? std::nullopt
                              : reference::RechercherIndexListe(equipes, m_filtresChoisis.equipe, true));
        // An event number of 0 stands for no event filter.
        m_filtres->select(QStringLiteral("epreuve"),
                          m_filtresChoisis.noEpreuve != 0
                              ? reference::RechercherIndexListe(epreuves, m_filtresChoisis.noEpreuve, true)
                              : std::nullopt);
    }
    grid::GridModel &m = liste();
    // The club name and the printed club label exclude each other: impLibClubMSL shows one column
    // and hides the other. The definition is copied, changed and set back, because changing the
    // copy alone would not reach the grid.
    grid::Column nomClub = m.columnDef(m.column(QStringLiteral("nomclub")));
    nomClub.visible = !p.impLibClubMSL;
    m.setColumn(m.column(QStringLiteral("nomclub")), nomClub);
    grid::Column libImp = m.columnDef(m.column(QStringLiteral("libimpclubmsl")));
    libImp.visible = p.impLibClubMSL;
    m.setColumn(m.column(QStringLiteral("libimpclubmsl")), libImp);

    s.pages().InitFramePropriete();
    s.pages().setCaption(competition::Page::Athletes,
                         QStringLiteral("Athlètes de la compétition : ") + m_parent.NomCompetition());
    s.pages().show(competition::Page::Athletes);
    Refresh(0);
    // Nothing is current in an empty list, so the number of an athlete shown earlier is dropped;
    // Update refuses to save while it is Null.
    if (m.rowCount() == 0)
        m_noAthlete = QVariant();
    s.donnees().focus(grid::Grille::Athletes);
}

// Copies the strip into m_filtresChoisis, which query() reads and Affiche puts back into the strip
// the next time the page is shown.
void cInfoAthlete::Filtrer()
{
    const FormState &f = *m_filtres;
    m_filtresChoisis.categorie = f.text(QStringLiteral("categorie"));
    m_filtresChoisis.ligue = f.text(QStringLiteral("noligue"));
    m_filtresChoisis.sexe = f.text(QStringLiteral("sexe"));
    m_filtresChoisis.typeParticipant = f.text(QStringLiteral("typeparticipant"));
    // The team by its number: the item reads the name, a blank and the
    // index, a text no team name equals, so filtering on it would list none.
    const std::optional<int> equipe = f.selectedData(QStringLiteral("nomequipe"));
    // Both the blank item's -1 and no selection at all become Null, that is, no team filter.
    m_filtresChoisis.equipe = equipe && *equipe > 0 ? QVariant(*equipe) : QVariant();
    m_filtresChoisis.noEpreuve = f.selectedData(QStringLiteral("epreuve")).value_or(0);
    Refresh(0);
    // Refresh has just set the count from the rows loaded; this replaces it with the database's
    // own count.
    setAthleteCount(GetNbAthlete());
}

// Creates the athlete in the database at once, holding only the competition's number, then reads
// the list again and puts the cursor in his licence cell. The other fields are typed afterwards in
// the stored row.
void cInfoAthlete::Add()
{
    competition::WorkspaceState &s = m_parent.state();
    try {
        // The row being edited must be written or given up first, since the refresh below replaces
        // the rows; if it refuses to be left, no athlete is added.
        if (!s.donnees().leaveRow(grid::Grille::Athletes))
            return;
        OrderedDict values(KeyMode::LowerCase);
        values.insert(QStringLiteral("nocompetition"), m_parent.NoCompetition());
        // No key is given, so a new row is inserted, and the number returned is what finds it in
        // the refreshed list.
        const auto no = static_cast<qint32>(schema::writeRow(s.db(), kAthleteTable, values, std::nullopt));
        Refresh(no);
        s.donnees().moveTo(grid::Grille::Athletes, liste().rowOfKey(no), QStringLiteral("nolicence"));
    } catch (const Error &e) {
        TraiteErreur(s.ui(), e);
    }
}

// Deletes the selected rows, or the current one alone. The key of the following athlete is taken
// before the deletion, because row positions shift afterwards.
void cInfoAthlete::Delete(bool several)
{
    competition::WorkspaceState &s = m_parent.state();
    grid::GridModel &m = liste();
    const int current = currentRow();
    const QList<int> rows = several ? s.donnees().selectedRows(grid::Grille::Athletes)
                                    : (current >= 0 ? QList<int>{current} : QList<int>{});
    if (rows.isEmpty())
        return;
    // One row deleted: the row after it becomes current; several: the list
    // is shown again from its first row.
    const QVariant next = !several && rows.last() + 1 < m.rowCount() ? m.key(rows.last() + 1) : QVariant();
    try {
        // An athlete another workstation changed since the list read him is
        // not deleted unseen: nothing is, and that is told.
        m.deleteRows(rows, [&s](const QVariant &no) {
            // Its entries and relay legs stay, without athlete, rather than
            // pointing to an athlete that is gone.
            s.db().exec(QStringLiteral("UPDATE tEngagement_Individuel SET noathlete = NULL WHERE noathlete = ?"), {no});
            s.db().exec(QStringLiteral("UPDATE tCompositionRelais SET noathlete = NULL WHERE noathlete = ?"), {no});
        });
    } catch (const Error &e) {
        // The method goes on after a failure, so the list is read again and shows what the
        // database really holds.
        TraiteErreur(s.ui(), e);
    }
    // Several deleted: a second's wait before the list is read again.
    if (several)
        s.ui().pause(1000);
    // Deleting row 4 of 10 makes the athlete who was in row 5 current. Deleting the last row
    // leaves `next` Null, which becomes 0, and the list starts again at its first row.
    Refresh(next.isNull() ? 0 : next.toInt());
    setAthleteCount(GetNbAthlete());
}

// ---------------------------------------------------------------------------
// The panel

void cInfoAthlete::AfficheParam()
{
    competition::WorkspaceState &s = m_parent.state();
    const int row = currentRow();
    // Without a current row the panel keeps what it shows.
    if (row < 0)
        return;
    // Set before the panel is filled, because noterPanneau notes nothing while this number is
    // Null.
    m_noAthlete = liste().value(row, QStringLiteral("noathlete"));
    try {
        const competition::LectureProp lecture(s);
        RemplirPagePropriete();
        noterPanneau();
        if (!m_noAthlete.isNull())
            AfficheEpreuveAthlete();
    } catch (const Error &) {
        // Shown as far as it could be read (a base another workstation
        // holds): the panel ends there, without a word.
        return;
    }
    // The panel now equals the row read, so there is nothing to save. A failed read returns before
    // this point and leaves the button as it was.
    s.pages().setButtonVisible(kEnregistrerAthlete, false);
    s.donnees().focus(grid::Grille::Athletes);
}

// Fills each control from the column named like its tag, by kind of control. It only shows values:
// the callers run noterPanneau afterwards, so that the values noted match those on screen.
void cInfoAthlete::RemplirPagePropriete()
{
    const int row = currentRow();
    grid::GridModel &m = liste();
    FormState &p = *m_panneau;
    const schema::TableDef &table = schema::table(kAthleteTable);
    for (const QString &tag : p.tags()) {
        const QVariant v = m.value(row, tag);
        switch (p.kind(tag)) {
        case FieldKind::Text:
            p.setText(tag, texteChamp(tag, v));
            // The lengths come from the schema and do not change, so they are set during the first
            // fill only.
            if (!m_longueursFixees) {
                if (const schema::FieldDef *def = table.field(tag)) {
                    if (def->type == schema::FieldType::Text)
                        p.setMaxLength(tag, def->size);
                    else if (def->type == schema::FieldType::Date)
                        p.setMaxLength(tag, 10);
                }
            }
            break;
        case FieldKind::Combo:
            if (tag == QLatin1String("noclub")) {
                // The real club, else the item of the club stored (shown
                // " - ", the next save wrote that text as the club).
                const QString reel = nzText(m.value(row, QStringLiteral("noclubreel")));
                // Shows the real club, not the one in noclub, which can be its master. With
                // noclubreel "044012" and the name "Club A" the box reads "044012 - Club A", and
                // Update takes the number back from the first six characters.
                QString texte = v.isNull()
                                    ? QString()
                                    : reel + QStringLiteral(" - ") + nzText(m.value(row, QStringLiteral("nomclub")));
                if (!v.isNull() && reel.isEmpty())
                    for (const QString &item : p.items(tag).texts())
                        if (item.startsWith(nzText(v) + QStringLiteral(" - ")))
                            texte = item;
                p.setText(tag, texte);
            } else if (tag == QLatin1String("noligue") || tag == QLatin1String("nodept") ||
                       tag == QLatin1String("nationalite")) {
                p.setText(tag, nzText(v));
            } else if (tag == QLatin1String("codeetranger") || tag == QLatin1String("codemute")) {
                // Found by the code the item carries, not by its text; Update reads that same code
                // back with selectedData. Null selects nothing.
                p.select(tag, v.isNull() ? std::nullopt : reference::RechercherIndexListe(p.items(tag), v, true));
            } else {
                p.select(tag, reference::RechercherIndexListe(p.items(tag), v, false));
            }
            break;
        case FieldKind::Check:
            p.setChecked(tag, Database::fromStored(v));
            break;
        default: // the panel has no other kind of data control
            break;
        }
    }
    m_longueursFixees = true;
}

// Keeps the row as the list read it, for Update to compare with. It must follow each fill of the
// panel: with an older row noted, values merely redisplayed would pass for changes.
void cInfoAthlete::noterPanneau()
{
    const int row = currentRow();
    if (row < 0 || m_noAthlete.isNull()) {
        m_saisieLue.noter(std::nullopt);
        return;
    }
    // What the list read of the row, not what is typed in it.
    m_saisieLue.noter(liste().recordOf(row, kAthleteTable));
}

// Saves in a fixed order: the list's own row, the checks, the values gathered from the panel, the
// write, then the list and panel read again. The panel's values are not written until the checks
// have passed. The error is returned so that the caller knows the save did not take place.
std::optional<Error> cInfoAthlete::Update()
{
    competition::WorkspaceState &s = m_parent.state();
    const FormState &p = *m_panneau;
    try {
        // What is typed in the list's row is written first (or its refusal
        // told, and nothing of the panel): the panel shows it then, so that
        // a value typed in the list and not in the panel is never written
        // over with what the panel showed before.
        if (!s.donnees().leaveRow(grid::Grille::Athletes))
            return messageError(kAucunAthlete);
        // The check receives the texts as typed and leaves the value to store in each item, which
        // the loop below writes in place of the text.
        rules::ValidationDict dict(KeyMode::LowerCase);
        for (const char *f : {"anneenaissance", "nolicence", "sexe", "categorie", "nom", "prenom", "nationalite"})
            dict.insert(QLatin1String(f), rules::ValidationItem{p.text(QLatin1String(f)), {}});
        // The box shows a whole item, of which only the three-character code is checked and
        // stored.
        dict.insert(QStringLiteral("noligue"), rules::ValidationItem{p.text(QStringLiteral("noligue")).left(3), {}});
        dict.insert(QStringLiteral("noathlete"), rules::ValidationItem{m_noAthlete, {}});
        // A category longer than its field was told when its box was left,
        // and then saved cut all the same: refused here too, the stored one
        // kept.
        if (!schema::valueFits(kAthleteTable, QStringLiteral("categorie"), p.text(QStringLiteral("categorie")))) {
            const Error e = messageError(schema::kMessageValueTooLong);
            TraiteErreur(s.ui(), e, {.contexte = QStringLiteral("(5car.)")});
            m_panneau->focus(QStringLiteral("categorie"));
            return e;
        }
        if (const std::optional<Finding> refus =
                rules::ControleDonnees(s.db(), dict, contexteValidation(m_parent, std::nullopt))) {
            // The list's row may already be written by now, but nothing of the panel is, so the
            // user can correct the box and save again.
            const Error e = messageError(refus->message);
            TraiteErreur(s.ui(), e);
            if (refus->message == rules::message::kSexe || refus->message == rules::message::kLicenceAttribuee ||
                refus->message == rules::message::kNaissance)
                m_panneau->focus(refus->field);
            return e;
        }
        // The current row is asked for only now, after the list's row was left. The error is
        // thrown and not returned, so that the handler at the end tells it to the user.
        const int row = currentRow();
        if (row < 0 || m_noAthlete.isNull())
            throw messageError(kAucunAthlete);
        const schema::TableDef &table = schema::table(kAthleteTable);
        OrderedDict values(KeyMode::LowerCase);
        for (const QString &tag : p.tags()) {
            const QString text = p.text(tag);
            if (kValides.contains(tag)) {
                // The value as the check normalised it, not the text of the box.
                values.insert(tag, dict.value(tag).stored);
            } else if (tag == QLatin1String("pratiquant")) {
                values.insert(tag, Database::toStored(p.checked(tag)));
            } else if (tag == QLatin1String("codeetranger")) {
                const std::optional<int> code = p.selectedData(tag);
                values.insert(tag, code ? QVariant(*code) : QVariant());
            } else if (tag == QLatin1String("noclub")) {
                const QString club = text.left(6);
                // Where master clubs are used the two fields can differ: if "044012" is chosen and
                // the search returns "044001", noclub gets "044001" and noclubreel "044012".
                // Elsewhere both get the number chosen, or Null for an empty box.
                if (m_parent.param().clubMaitre) {
                    if (const std::optional<reference::Club> maitre =
                            club.isEmpty() ? std::nullopt : reference::GetClubAvecMaitre(s.db(), club, false, true))
                        values.insert(tag, maitre->noClub);
                } else {
                    values.insert(tag, club.isEmpty() ? QVariant() : QVariant(club));
                }
                values.insert(QStringLiteral("noclubreel"), club.isEmpty() ? QVariant() : QVariant(club));
            } else if (tag == QLatin1String("categorie")) {
                values.insert(tag, text.isEmpty() ? QVariant() : QVariant(text.left(5)));
            } else if (p.kind(tag) == FieldKind::Combo) {
                // The combos with a rule of their own were taken above; for the rest an empty box
                // is stored as Null.
                values.insert(tag, text.isEmpty() ? QVariant() : QVariant(text));
            } else if (p.kind(tag) == FieldKind::Text) {
                const schema::FieldDef *def = table.field(tag);
                // A text field keeps an empty text as it is. Any other type gets Null, as an empty
                // text is neither a date nor a number.
                if (def && def->type == schema::FieldType::Text)
                    values.insert(tag, text);
                else
                    values.insert(tag, text.isEmpty() ? QVariant() : QVariant(text));
            }
        }
        garderNomsStockes(s.db(), m_noAthlete, values);
        if (m_saisieLue.lue()) {
            // Only the values that differ from the row the panel read (a
            // field another workstation typed since, and the panel shows as
            // it read it, is left alone), and only while the row still holds
            // what was read of them. A field the list did not read goes when
            // the user changed it.
            const schema::FieldValues &lu = m_saisieLue.ligne();
            const QStringList changes = m_saisieLue.changes();
            schema::FieldValues ecrits;
            for (const auto &[champ, valeur] : values) {
                const bool lue = std::any_of(lu.cbegin(), lu.cend(),
                                             [&](const auto &v) { return schema::sameName(v.first, champ); });
                // noclubreel has no box of its own, so the panel can never report it as changed;
                // it follows the club box it is derived from.
                if (lue || changes.contains(champ) ||
                    (champ == QLatin1String("noclubreel") && changes.contains(QStringLiteral("noclub"))))
                    ecrits.append({champ, valeur});
            }
            // If the town was read as "Lyon" and now reads "Nantes", the town alone is written,
            // and "Lyon" goes along as the value the row must still hold. Otherwise the write
            // fails as a collision, handled below.
            const auto [aEcrire, tel] = schema::changedSinceRead(kAthleteTable, ecrits, lu);
            schema::writeRow(s.db(), kAthleteTable, aEcrire, schema::rowKey(kAthleteTable, m_noAthlete.toLongLong()),
                             tel);
        } else {
            // No row was noted as read, so there is nothing to compare with and all the values
            // gathered are written.
            schema::writeRow(s.db(), kAthleteTable, values, m_noAthlete.toLongLong());
        }
        // The list must be read again first, because the panel is refilled from its current row.
        Refresh(m_noAthlete.toInt());
        // The panel shows the row as stored, read again for the next save.
        RemplirPagePropriete();
        // The row just stored becomes the new basis. Without this a second save would compare with
        // the values from before the first and collide with the user's own write.
        noterPanneau();
        s.pages().setButtonVisible(kEnregistrerAthlete, false);
        return std::nullopt;
    } catch (const Error &e) {
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(e)) {
            // Told once: the panel on the athlete as he now stands, what was
            // typed kept over it to be saved again (an athlete gone: the list
            // read again, what was typed quoted).
            const QVariant no = m_noAthlete;
            // The name is taken before the list is read again, since an athlete deleted elsewhere
            // is no longer in it afterwards.
            const QString nom =
                (nzText(liste().recordValue(currentRow(), liste().column(QStringLiteral("nom")))) + QLatin1Char(' ') +
                 nzText(liste().recordValue(currentRow(), liste().column(QStringLiteral("prenom")))))
                    .trimmed();
            // The function passed in reads the list and panel again on the number copied above, as
            // AfficheParam replaces m_noAthlete with that of the row it shows. The count is asked
            // for again only when the athlete is gone.
            const Error dit = m_saisieLue.reprendre(e, *c, QStringLiteral("Athlète « %1 »").arg(nom), true, [&] {
                Refresh(no.toInt());
                AfficheParam();
                if (c->deleted())
                    setAthleteCount(GetNbAthlete());
            });
            // AfficheParam has just hidden the button, but the values typed are back in the panel
            // and still unsaved. For a deleted athlete there is no row left to save them to.
            if (!c->deleted())
                s.pages().setButtonVisible(kEnregistrerAthlete, true);
            TraiteErreur(s.ui(), dit);
            return dit;
        }
        // Any other failure, including the missing athlete thrown above, is told here and leaves
        // the panel as typed.
        TraiteErreur(s.ui(), e);
        return e;
    }
}

} // namespace qp::athletes
