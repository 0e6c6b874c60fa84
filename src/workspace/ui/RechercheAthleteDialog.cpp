/*
 * Lets the user look athletes up by licence, name, sex, category, club, league or department, tick
 * some of those found and ask for their entry. The constructor builds the window and fills the
 * lists; rechercherAthletes then turns the boxes into criteria and runs the search, which hands
 * its results in batches to ajouterLignes. m_lignes holds the athletes and their ticks, and each
 * tree row only carries an index into it. Ticks come back through ligneChangee or cocherTout,
 * which keep m_nbCoche in step so that afficheBoutonEngager can show the count. Two flags guard
 * this: m_enCours while a search runs, m_remplissage while code changes the rows.
 */
#include "workspace/ui/RechercheAthleteDialog.h"

#include "core/ErrorHandler.h"
#include "core/ListColumns.h"
#include "core/TexteSaisi.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/Clubs.h"
#include "reference/ListFillers.h"
#include "reference/ui/FrenchOrderItem.h"
#include "reference/ui/PickListWidgets.h"
#include "workspace/ui/ChampsCombo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qp::workspace
{

namespace
{

// The athletes found (widths in pixels at 15 twips each); the first column
// carries the tick and the line's index.
using athletes::AthleteTrouve;
// The order counts: NomPrenom and CategSexe below are positions in this table, so moving a column
// means changing them too. A width of 235 pixels stands for 235 x 15 = 3525 twips.
const std::array<ListColumn<AthleteTrouve>, 6> kColonnes = {{
    {.caption = "Nom Prénom", .width = 235, .text = member<&AthleteTrouve::nomPrenom>},
    {.caption = "Licence", .width = 147, .text = member<&AthleteTrouve::licence>},
    {.caption = "Cat", .width = 70, .text = member<&AthleteTrouve::categSexe>},
    {.caption = "Club", .width = 212, .text = member<&AthleteTrouve::nomClub>},
    {.caption = "NoCompet",
     .hidden = true,
     .text = [](const AthleteTrouve &a) { return QString::number(a.noCompetition); }},
    {.caption = "Provenance", .width = 259, .text = member<&AthleteTrouve::nomCompetition>},
}};
constexpr int NomPrenom = 0;
constexpr int CategSexe = 2;
// Position of the row's athlete in m_lignes. It must differ from reference::kRoleCle, which is
// stored on the same column and would otherwise overwrite it.
constexpr int kRoleIndex = Qt::UserRole + 2;

QComboBox *comboEditable(const QString &name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // Text typed and confirmed with Enter is a criterion, not a new item of the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// The length limits what can be typed: characters past it are not accepted.
QLineEdit *boite(const QString &name, int longueur, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(longueur);
    return e;
}

// "1 athlète", "3 athlètes".
QString nombreAthletes(int n)
{
    // Zero stays singular, as French wants: 0 gives "0 athlète", 2 gives "2 athlètes".
    return QString::number(n) + QStringLiteral(" athlète") + (n > 1 ? QStringLiteral("s") : QString());
}

// A combo left with a text that is none of its items is emptied; a text
// that is one (letter case aside) chooses that item. The index alone does not
// tell: it stays on the item chosen before while its text is edited.
void viderSiInconnu(QComboBox *c)
{
    const int index = c->findText(c->currentText(), Qt::MatchFixedString);
    if (index >= 0) {
        c->setCurrentIndex(index);
        // The box ends with the item's own spelling: a typed "m" becomes "M" where the list has
        // "M".
        c->setEditText(c->itemText(index));
    } else {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

} // namespace

RechercheAthleteDialog::RechercheAthleteDialog(const competition::cCompetition &competition, const Options &options,
                                               QWidget *parent)
    : QDialog(parent), m_competition(competition)
{
    setObjectName(QStringLiteral("fRechercheAthlete"));
    setWindowTitle(QStringLiteral("Recherche"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *criteres = new QGridLayout;
    m_licence = boite(QStringLiteral("txtNoLicence"), 10, this);
    m_nom = boite(QStringLiteral("txtNom"), 20, this);
    m_prenom = boite(QStringLiteral("txtPrenom"), 15, this);
    m_sexe = comboEditable(QStringLiteral("cboSexe"), this);
    m_sexe->addItems({QStringLiteral("M"), QStringLiteral("F")});
    // Adding items to an empty combo makes the first one current. The text is emptied so that "M"
    // is not a criterion the user never chose; the search reads the text, not the index.
    m_sexe->setEditText(QString());
    m_categorie = comboEditable(QStringLiteral("cboCategorie"), this);
    m_club = comboEditable(QStringLiteral("cboNomEquipe"), this);
    m_ligue = comboEditable(QStringLiteral("cboNoLigue"), this);
    m_dept = comboEditable(QStringLiteral("cboNoDept"), this);
    const QList<std::pair<const char *, QWidget *>> champs = {
        {"licence", m_licence}, {"nom", m_nom},       {"prénom", m_prenom}, {"sexe", m_sexe},
        {"cat.", m_categorie},  {"club ZAT", m_club}, {"ligue", m_ligue},   {"dept", m_dept}};
    for (int i = 0; i < champs.size(); ++i) {
        // Four criteria to a band, each band being a row of labels above a row of boxes. For i = 5
        // (club), 5 / 4 * 2 = 2: label in row 2, box in row 3, column 1. The search button sits at
        // the end of that last row.
        const int ligne = i / 4 * 2;
        criteres->addWidget(new QLabel(QString::fromUtf8(champs[i].first), this), ligne, i % 4);
        criteres->addWidget(champs[i].second, ligne + 1, i % 4);
    }
    m_rechercher = new QPushButton(QStringLiteral("Rechercher"), this);
    m_rechercher->setObjectName(QStringLiteral("cmdActionRechercheAthlete"));
    // Enter in any criterion starts the search.
    m_rechercher->setDefault(true);
    criteres->addWidget(m_rechercher, 3, 4);
    layout->addLayout(criteres);

    auto *entete = new QHBoxLayout;
    auto *consigne = new QLabel(QStringLiteral("Cocher les athlètes à engager"), this);
    entete->addWidget(consigne);
    // The link target is unused: it only makes the label clickable so that linkActivated is
    // emitted.
    m_toutCocher = new QLabel(QStringLiteral("<a href=\"#\">Tout cocher /</a>"), this);
    m_toutCocher->setObjectName(QStringLiteral("lblSelect(0)"));
    m_toutDecocher = new QLabel(QStringLiteral("<a href=\"#\">Tout décocher</a>"), this);
    m_toutDecocher->setObjectName(QStringLiteral("lblSelect(1)"));
    for (QLabel *l : {m_toutCocher, m_toutDecocher}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setVisible(false);
        entete->addWidget(l);
    }
    connect(m_toutCocher, &QLabel::linkActivated, this, [this] { cocherTout(true); });
    connect(m_toutDecocher, &QLabel::linkActivated, this, [this] { cocherTout(false); });
    entete->addStretch();
    m_affectDossard = new QCheckBox(QStringLiteral("Affecter le n° de dossard à l'engagement"), this);
    m_affectDossard->setObjectName(QStringLiteral("chkAffectDossard"));
    entete->addWidget(m_affectDossard);
    m_engager = new QPushButton(this);
    m_engager->setObjectName(QStringLiteral("cmdEngage"));
    // Without this the button would become the default one when it has the focus, and Enter would
    // no longer belong to the search.
    m_engager->setAutoDefault(false);
    entete->addWidget(m_engager);
    layout->addLayout(entete);

    m_athletes = new QTreeWidget(this);
    m_athletes->setObjectName(QStringLiteral("lvwAthlete"));
    m_athletes->setRootIsDecorated(false);
    setListColumns(*m_athletes, kColonnes);
    // A header click sorts on the column's text (names in French order),
    // ascending, or descending while Shift is held.
    m_athletes->header()->setSectionsClickable(true);
    m_athletes->header()->setSortIndicatorShown(true);
    // Section -1 means no sorted column: rows stand in the order they were added until a header is
    // clicked.
    m_athletes->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // The criteria boxes must exist by now, because eventFilter goes through them for the header's
    // events too.
    m_athletes->header()->viewport()->installEventFilter(this);
    connect(m_athletes->header(), &QHeaderView::sectionClicked, this, [this](int colonne) {
        // sectionClicked does not carry the modifier keys. eventFilter has noted Shift from the
        // mouse event, which it sees before the header handles it.
        const Qt::SortOrder ordre = m_shiftEntete ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_athletes->sortItems(colonne, ordre);
        m_athletes->header()->setSortIndicator(colonne, ordre);
    });
    layout->addWidget(m_athletes, 1);
    m_nbAthletes = new QLabel(this);
    m_nbAthletes->setObjectName(QStringLiteral("lblNbAthlete"));
    m_nbAthletes->setAlignment(Qt::AlignRight);
    m_nbAthletes->setVisible(false);
    layout->addWidget(m_nbAthletes);
    // As designed, within a small screen.
    const QRect ecran = (parent ? parent->screen() : screen())->availableGeometry();
    // A fixed border: the window keeps that size.
    setFixedSize(std::min(900, ecran.width() - 20), std::min(500, ecran.height() - 40));

    // The lists of the criteria.
    const rules::CompetitionRow &p = m_competition.param();
    Database &db = m_competition.state().db();
    try {
        // League and department are still empty here, so the clubs are read without either. An
        // Error in one of these reads skips the lists that follow it.
        remplirClubs();
        reference::afficherListe(m_ligue, reference::RemplirListeLigue(db, true, true));
        reference::afficherListe(m_dept, reference::RemplirListeDepartement(db, QString(), true));
        reference::afficherListe(m_categorie,
                                 reference::RemplirListeCategorie(db, reference::PickListKind::Combo,
                                                                  {.vx = p.categorieVx, .mx = p.categorieMx}));
    } catch (const Error &e) {
        TraiteErreur(m_competition.state().ui(), e);
    }
    // Filling may leave an item chosen; the boxes start empty so that a first search is not
    // narrowed by it.
    for (QComboBox *c : {m_categorie, m_club, m_ligue, m_dept})
        c->setEditText(QString());

    // The bib box: individual events only; greyed where bibs are given automatically.
    m_affectDossard->setVisible(options.individuel);
    m_affectDossard->setEnabled(options.individuel && !options.affectDossardAuto);
    // A greyed box is never shown ticked: with automatic bibs it stays empty even if
    // affecterDossard is set.
    m_affectDossard->setChecked(options.individuel && !options.affectDossardAuto && options.affecterDossard);

    // A key typed in the club, league or department box selects the first
    // item beginning with the text; leaving the league or the department
    // keeps only a listed choice and narrows the clubs to it.
    for (QComboBox *c : {m_club, m_ligue, m_dept}) {
        c->setCompleter(nullptr); // the type-ahead replaces the toolkit's own
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    connect(m_rechercher, &QPushButton::clicked, this, &RechercheAthleteDialog::rechercherAthletes);
    connect(m_athletes, &QTreeWidget::itemChanged, this, &RechercheAthleteDialog::ligneChangee);
    connect(m_engager, &QPushButton::clicked, this, [this] {
        // Set before accept(), so that the flag already stands when the window closes and its
        // signals go out.
        m_engage = true;
        accept();
    });
    // Nothing is ticked yet, so this hides the button, which has no text so far.
    afficheBoutonEngager();
    m_licence->setFocus();
}

bool RechercheAthleteDialog::event(QEvent *event)
{
    // Each time the window becomes active the cursor is in the licence box.
    if (event->type() == QEvent::WindowActivate)
        m_licence->setFocus(Qt::ActiveWindowFocusReason);
    // Activation also happens on the way back from another window, so the cursor leaves whichever
    // box it was in then too.
    return QDialog::event(event);
}

// Only observes: the result is the base class's, so the keys, clicks and focus changes still reach
// their widgets.
bool RechercheAthleteDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_athletes->header()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        m_shiftEntete = static_cast<QMouseEvent *>(event)->modifiers().testFlag(Qt::ShiftModifier);
    // The box hands its keys and focus on to its text without filters: both
    // are watched.
    for (QComboBox *c : {m_club, m_ligue, m_dept}) {
        if (watched != c && watched != c->lineEdit())
            continue;
        // On release the typed character is already in the text, which the completion needs. Enter
        // is left out since it adds no character and starts the search.
        if (event->type() == QEvent::KeyRelease) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
                reference::autoCompleterCombo(c, k->key(), k->text());
        } else if (event->type() == QEvent::FocusOut && c != m_club) {
            // Not when the box's own list or a message takes the focus.
            if (!focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason()))
                quitterLigueDept(c);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RechercheAthleteDialog::quitterLigueDept(QComboBox *c)
{
    if (c == m_dept)
        reference::rechercheAutoCombo(c);
    // The text must be settled before the clubs are read again, because remplirClubs filters on
    // whatever the two boxes contain. An unknown department left there would narrow the clubs to a
    // value that is not in the list.
    viderSiInconnu(c);
    try {
        remplirClubs();
    } catch (const Error &e) {
        TraiteErreur(m_competition.state().ui(), e);
    }
}

void RechercheAthleteDialog::remplirClubs()
{
    const rules::CompetitionRow &p = m_competition.param();
    reference::OptionsListeClub o;
    o.maitresSeuls = p.clubMaitre;
    o.avecNumeros = true;
    o.avecNoms = true;
    // The department wins: the league is used only when no department is given.
    o.noDept = m_dept->currentText().trimmed();
    if (o.noDept.isEmpty())
        o.noLigue = m_ligue->currentText().left(3).trimmed();
    // Refilling replaces the items and can change the text, so what the user had in the box is put
    // back, even if the new list no longer has it. The clubs are read before the box is touched:
    // if that read throws, the old list stays.
    const QString texte = m_club->currentText();
    reference::afficherListe(m_club, reference::RemplirListeClub(m_competition.state().db(), o));
    m_club->setEditText(texte);
}

void RechercheAthleteDialog::rechercherAthletes()
{
    // Window events go through while the search reads: a second search
    // does not start inside the first.
    if (m_enCours)
        return;
    athletes::CriteresRecherche c;
    c.prefixe = true;
    c.licence = texteSaisi(m_licence->text());
    c.nom = texteSaisi(m_nom->text());
    c.prenom = texteSaisi(m_prenom->text());
    c.sexe = texteSaisi(m_sexe->currentText());
    c.categorie = texteSaisi(m_categorie->currentText());
    c.ligue = texteSaisi(m_ligue->currentText());
    c.dept = texteSaisi(m_dept->currentText());
    c.club = texteSaisi(m_club->currentText());
    // The lines and the rows are emptied together, as the index stored in a row means nothing
    // without its line. The count restarts with them, or the button would still announce ticks of
    // the former search.
    m_lignes.clear();
    m_nbCoche = 0;
    m_athletes->clear();
    m_athletes->header()->setSortIndicator(-1, Qt::AscendingOrder); // in the search's order
    for (QLabel *l : {m_nbAthletes, m_toutCocher, m_toutDecocher})
        l->setVisible(false);
    afficheBoutonEngager();
    // Set before the call and cleared after the catch, so that an Error handled there also lets
    // the next search start.
    m_enCours = true;
    m_rechercher->setEnabled(false);
    athletes::ResultatRecherche r;
    try {
        // Each source's athletes show as soon as it is read.
        r = athletes::GetListeAthleteFromCritete(m_competition, c,
                                                 [this](const QList<AthleteTrouve> &lignes) { ajouterLignes(lignes); });
    } catch (const Error &e) {
        TraiteErreur(m_competition.state().ui(), e);
    }
    m_enCours = false;
    m_rechercher->setEnabled(true);
    // A line ticked while the search was reading has shown the button, but disabled; it can be
    // used from here on.
    m_engager->setEnabled(true);

    const int n = static_cast<int>(m_lignes.size());
    const bool trouve = r.trouve && n > 0;
    if (trouve) {
        // Both words agree with the number: "1 athlète trouvé", "3 athlètes trouvés".
        m_nbAthletes->setText(nombreAthletes(n) + QStringLiteral(" trouvé") +
                              (n > 1 ? QStringLiteral("s") : QString()));
    } else {
        m_competition.state().ui().message(QStringLiteral("Aucun athlète trouvé !"), Buttons::Ok, Icon::Information);
    }
    for (QLabel *l : {m_nbAthletes, m_toutCocher, m_toutDecocher})
        l->setVisible(trouve);
    afficheBoutonEngager();
}

// Runs once per batch and adds to what is there: after a first batch of 3 (indexes 0 to 2), the
// next one starts at 3.
void RechercheAthleteDialog::ajouterLignes(const QList<AthleteTrouve> &lignes)
{
    // Creating and filling a row emits itemChanged, which ligneChangee must not take for a click.
    // The former value is restored at the end rather than a plain false, so a caller that had set
    // the flag keeps it.
    const bool was = std::exchange(m_remplissage, true);
    for (const AthleteTrouve &trouve : lignes) {
        const int i = static_cast<int>(m_lignes.size());
        m_lignes << trouve;
        // A reference into the list, good for this turn only: the next append may move the
        // elements.
        AthleteTrouve &a = m_lignes.last();
        // Whatever the search delivered, the line starts unticked, in agreement with its box and
        // with m_nbCoche.
        a.coche = false;
        auto *item = new reference::ui::FrenchOrderItem(m_athletes, listTexts(kColonnes, a));
        // Sorting moves the rows but not m_lignes, so the row's place in the tree cannot be used
        // to find its athlete.
        item->setData(NomPrenom, kRoleIndex, i);
        item->setData(NomPrenom, reference::kRoleCle, a.key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(NomPrenom, Qt::Unchecked);
        // The category of this competition is not the one the athlete has.
        if (a.categorieChangee)
            item->setForeground(CategSexe, QColor(255, 0, 0));
    }
    m_remplissage = was;
}

void RechercheAthleteDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape stops a search that runs; it does not close the window then.
    if (m_enCours && event->key() == Qt::Key_Escape) {
        // Passed on, the key would make QDialog reject and close the window.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RechercheAthleteDialog::closeEvent(QCloseEvent *event)
{
    if (m_enCours) {
        // rechercherAthletes is still on the stack and goes on using the rows and labels once the
        // read returns, so the window stays open until then.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RechercheAthleteDialog::ligneChangee(QTreeWidgetItem *item, int column)
{
    // itemChanged comes for every kind of change to an item; only the first column carries the
    // tick.
    if (m_remplissage || column != NomPrenom)
        return;
    const int i = item->data(NomPrenom, kRoleIndex).toInt();
    const bool coche = item->checkState(NomPrenom) == Qt::Checked;
    // A change that leaves the tick as it was, such as another text or colour, stops here. Without
    // the comparison the same athlete could be counted twice.
    if (i < 0 || i >= m_lignes.size() || m_lignes[i].coche == coche)
        return;
    m_lignes[i].coche = coche;
    // Ticking a third line takes the count from 2 to 3, and the button then reads "Engager 3
    // athlètes".
    m_nbCoche = coche ? m_nbCoche + 1 : std::max(0, m_nbCoche - 1);
    afficheBoutonEngager();
}

void RechercheAthleteDialog::cocherTout(bool checked)
{
    // Each setCheckState emits itemChanged; the flag keeps ligneChangee out, so the ticks in
    // m_lignes and the count are set here in one go. With 40 lines the count becomes 40 or 0 and
    // the button is refreshed once.
    const bool was = std::exchange(m_remplissage, true);
    for (int r = 0; r < m_athletes->topLevelItemCount(); ++r)
        m_athletes->topLevelItem(r)->setCheckState(NomPrenom, checked ? Qt::Checked : Qt::Unchecked);
    for (athletes::AthleteTrouve &a : m_lignes)
        a.coche = checked;
    m_remplissage = was;
    m_nbCoche = checked ? static_cast<int>(m_lignes.size()) : 0;
    afficheBoutonEngager();
}

void RechercheAthleteDialog::afficheBoutonEngager()
{
    // With no tick the button is hidden and keeps its former text, which is replaced before it can
    // be seen again.
    m_engager->setVisible(m_nbCoche > 0);
    // Disabled while a search runs, since a click would accept and close the window under it.
    m_engager->setEnabled(!m_enCours);
    if (m_nbCoche > 0)
        m_engager->setText(QStringLiteral("Engager ") + nombreAthletes(m_nbCoche));
}

QList<athletes::AthleteTrouve> RechercheAthleteDialog::lignes() const
{
    // Returns the ticked and the unticked athletes alike, in the order found and not as sorted on
    // screen; coche tells which were chosen.
    return m_lignes;
}

bool RechercheAthleteDialog::dossardDemande() const
{
    // A greyed box counts as no. This covers team events as well, where the constructor hides the
    // box and disables it.
    return m_affectDossard->isEnabled() && m_affectDossard->isChecked();
}

} // namespace qp::workspace
