#include "model/events/cEpreuveInd.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/EntriesGrid.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

// The individual event and its entries: the entries grids of the list and
// form pages, new, inserted and deleted entries, the writers of an entry
// and the small lookups.
namespace qp::events
{

using competition::Page;

namespace
{
const QString kEntries = QStringLiteral("tEngagement_Individuel");
constexpr int kDossardHorsPlage = 656;
constexpr int kSuppressionImpossible = 763;
constexpr int kEngagementsNonSupprimes = 764;

// The settings of the event's competition.
const rules::CompetitionRow &param(const cEpreuve &e)
{
    return e.competition().param();
}

// While set, a change of the current row does not refresh the detail panels.
class SansAffichage
{
public:
    explicit SansAffichage(competition::WorkspaceState &s) : m_s(s), m_previous(s.notAffichDonne)
    {
        s.notAffichDonne = true;
    }
    ~SansAffichage() { m_s.notAffichDonne = m_previous; }

private:
    competition::WorkspaceState &m_s;
    bool m_previous;
};
} // namespace

cEpreuveInd::cEpreuveInd(cEpreuves &container) : cEpreuve(container)
{
    m_triEngagements.field = QStringLiteral("dossard");
}

cEpreuveInd::~cEpreuveInd() = default;

const TablesEpreuve &cEpreuveInd::tablesInd()
{
    static const TablesEpreuve t{
        schema::table(QStringLiteral("tEpreuveCompetitionInd")).name,
        schema::table(QStringLiteral("tEngagement_Individuel")).name,
        schema::field(QStringLiteral("tCourse"), QStringLiteral("noepreuvecompetitionind")).name};
    return t;
}

// ---------------------------------------------------------------------------
// The entries grids

Page cEpreuveInd::pageEngagement() const
{
    const auto page = competition().container().PageEngagement();
    return page == Page::EntryForm ? Page::EntryForm : Page::EntryList;
}

grid::Grille cEpreuveInd::grilleEngagements() const
{
    return competition::grilleEngagements(pageEngagement());
}

grid::GridModel &cEpreuveInd::engagementsPage(Page page)
{
    std::unique_ptr<grid::GridModel> &m = page == Page::EntryForm ? m_fiche : m_liste;
    if (!m) {
        grid::Declaration d = page == Page::EntryForm ? entryFormGrid() : entryListGrid();
        state().attachSteps(d, competition::grilleEngagements(page));
        m = std::make_unique<grid::GridModel>(state().db(), std::move(d));
    }
    return *m;
}

grid::GridModel *cEpreuveInd::engagements()
{
    return &engagementsPage(pageEngagement());
}

bool cEpreuveInd::plageEnVigueur() const
{
    return param(*this).utilisationReseau && PlageSaisieDefined() && PlageSaisieActive();
}

void cEpreuveInd::RefreshEngagement(qint32 selected, bool usePlageSaisie)
{
    const Page page = pageEngagement();
    grid::GridModel &m = engagementsPage(page);
    EntriesQueryOptions o{.noEpreuve = NoEpreuveCompetition(), .clubLabel = param(*this).impLibClubMSL};
    if (usePlageSaisie && plageEnVigueur())
        o.bibRange = std::make_pair(PlageSaisieInf(), PlageSaisieSup());
    m.setQuery(entriesQuery(o));
    // The sort comes from a fixed list: the grid's own fields.
    const QString champ = m.column(m_triEngagements.field) >= 0 ? m_triEngagements.field : QStringLiteral("dossard");
    m.setSort({champ, m_triEngagements.descending});
    int row = m.reload(selected != 0 ? QVariant(selected) : QVariant());
    if (row < 0 && m.rowCount() > 0)
        row = 0;
    const grid::Grille grille = competition::grilleEngagements(page);
    state().donnees().bind(grille, &m);
    state().donnees().moveTo(grille, row);
}

void cEpreuveInd::AfficheEngagement(qint32 noEngagement)
{
    RefreshEngagement(noEngagement, true);
    setAthleteCount(engagements()->rowCount());
    competition::Pages &pages = state().pages();
    pages.InitFramePropriete();
    const Page page = pageEngagement();
    pages.setCaption(page, QStringLiteral("Liste des engagé(e)s : ") + NomEpreuve());
    pages.show(page);
    if (page == Page::EntryList)
        state().donnees().focus(competition::grilleEngagements(page));
    m_memoire = {};
    ActiverSaisieEngagement(param(*this).utilisationReseau && PlageSaisieDefined() ? PlageSaisieActive() : true);
}

qint32 cEpreuveInd::NbEngagementsListe() const
{
    if (!plageEnVigueur())
        return GetNbEntiteEngage();
    // The list shows this range's bibs alone: counted over the event, a new
    // entry made it say "6 engagements" above the three it shows.
    return state()
        .db()
        .scalar(QStringLiteral("SELECT count(*) FROM tEngagement_Individuel WHERE NoEpreuveCompetition = ? "
                               "AND Dossard >= ? AND Dossard <= ?"),
                {NoEpreuveCompetition(), PlageSaisieInf(), PlageSaisieSup()})
        .toInt();
}

void cEpreuveInd::countShown(qint32 count)
{
    state().pages().setCountText(pageEngagement(), QString::number(count) + QStringLiteral(" engagement") +
                                                       (count > 1 ? QStringLiteral("s") : QString()));
}

void cEpreuveInd::ActiverSaisieEngagement(bool enabled)
{
    state().pages().setInputEnabled(QStringLiteral("saisieEngagement"), enabled);
}

// ---------------------------------------------------------------------------
// Bibs

// Every new entry draws its automatic bib the same way, over the scope in
// which bibs are unique and inside this workstation's range: the event's
// highest bib + 1 alone would give again a bib worn in another event of a
// competition with unique bibs, or one of another workstation's range.
QVariant cEpreuveInd::bibOrAutomatic(const QVariant &dossard) const
{
    if (!dossard.isNull())
        return dossard;
    const std::optional<qint32> bib = DossardNouvelEngagement();
    return bib ? QVariant(*bib) : QVariant();
}

// ---------------------------------------------------------------------------
// New and inserted entries

qint32 cEpreuveInd::insertEntry(const QVariant &dossard, const QVariant &noEquipe)
{
    OrderedDict values(KeyMode::LowerCase);
    values.insert(QStringLiteral("noepreuvecompetition"), NoEpreuveCompetition());
    values.insert(QStringLiteral("dossard"), dossard);
    values.insert(QStringLiteral("noequipe"), noEquipe);
    // Not hors-concours, as an imported entry: a Null flag would sort the
    // entry before the others of its place.
    values.insert(QStringLiteral("hc"), Database::toStored(false));
    return static_cast<qint32>(schema::writeRow(state().db(), kEntries, values, std::nullopt));
}

void cEpreuveInd::memoriserLigneCourante()
{
    competition::WorkspaceState &s = state();
    const Page page = pageEngagement();
    const grid::Grille grille = competition::grilleEngagements(page);
    grid::GridModel &m = engagementsPage(page);
    // The values of the current entry (or of the last one) are kept for the next.
    int row = s.donnees().model(grille) == &m ? s.donnees().currentRow(grille) : -1;
    if (row < 0 && m.rowCount() > 0)
        row = m.rowCount() - 1;
    if (row >= 0) {
        m_memoire = {m.value(row, QStringLiteral("noequipe")), m.value(row, QStringLiteral("noligue")),
                     m.value(row, QStringLiteral("nodept")), m.value(row, QStringLiteral("categorie")),
                     m.value(row, QStringLiteral("sexe"))};
    }
}

void cEpreuveInd::afficheNouvelEngagement(qint32 noEngagement, bool memoriser)
{
    competition::WorkspaceState &s = state();
    const Page page = pageEngagement();
    const grid::Grille grille = competition::grilleEngagements(page);
    const rules::CompetitionRow &p = param(*this);
    grid::GridModel &m = engagementsPage(page);
    RefreshEngagement(noEngagement, true);
    // Without remembered values the grid keeps the column it was on.
    if (!memoriser)
        return;
    const QString focus = p.affectDossardAuto ? QStringLiteral("nolicence") : QStringLiteral("dossard");
    if (page == Page::EntryList) {
        const int at = m.rowOfKey(noEngagement);
        if (at >= 0) {
            m.setValue(at, m.column(QStringLiteral("noligue")), m_memoire.noLigue);
            m.setValue(at, m.column(QStringLiteral("nodept")), m_memoire.noDept);
            m.setValue(at, m.column(QStringLiteral("categorie")), m_memoire.categorie);
            m.setValue(at, m.column(QStringLiteral("sexe")), m_memoire.sexe);
            s.donnees().moveTo(grille, at, focus);
        }
    } else if (s.memoriserFiche) {
        s.memoriserFiche({{QStringLiteral("nodept"), m_memoire.noDept},
                          {QStringLiteral("noligue"), m_memoire.noLigue},
                          {QStringLiteral("sexe"), m_memoire.sexe},
                          {QStringLiteral("categorie"), m_memoire.categorie}},
                         focus);
    }
}

qint32 cEpreuveInd::AjouterEngagement(const QVariant &dossard, bool vide)
{
    competition::WorkspaceState &s = state();
    memoriserLigneCourante();
    const bool memoriser = param(*this).memoriserInfoEngage && !vide;
    qint32 noEngagement = 0;
    {
        // The bib is drawn and the entry written at once: another
        // workstation cannot draw the same automatic bib in between.
        Transaction t(s.db());
        noEngagement = insertEntry(bibOrAutomatic(dossard), memoriser ? m_memoire.noEquipe : QVariant());
        t.commit();
    }
    // Saved, the entry is the answer even when showing it fails.
    try {
        afficheNouvelEngagement(noEngagement, memoriser);
    } catch (const Error &) {
    }
    // The entries node counts it, whichever page made it (a bib answered
    // "Oui" on the results grid left it one entry short until a refresh).
    try {
        setAthleteCount(NbEngagementsListe());
    } catch (const Error &) {
    }
    return noEngagement;
}

void cEpreuveInd::InsereEngagement()
{
    competition::WorkspaceState &s = state();
    const grid::Grille grille = grilleEngagements();
    const rules::CompetitionRow &p = param(*this);
    const bool reseau = p.utilisationReseau && PlageSaisieDefined();
    try {
        if (!s.donnees().leaveRow(grille))
            return;
        QVariant bib;
        if (p.affectDossardAuto) {
            grid::GridModel *m = engagements();
            int row = s.donnees().model(grille) == m ? s.donnees().currentRow(grille) : -1;
            if (row >= 0) {
                if (m_triEngagements.field != QLatin1String("dossard")) {
                    // The grid is put in bib order first, in the direction it had.
                    m_triEngagements.field = QStringLiteral("dossard");
                    RefreshEngagement(m->key(row).toInt(), reseau);
                    row = s.donnees().currentRow(grille);
                }
                bib = m->value(row, QStringLiteral("dossard"));
                const std::optional<qint32> max = GetMaxDossard(0);
                if (reseau && max && *max >= PlageSaisieSup())
                    throw messageError(kDossardHorsPlage);
            }
        }
        // The new entry is made as "Nouvel engagement" makes one, with the
        // values of the row it is inserted at.
        memoriserLigneCourante();
        const bool memoriser = p.memoriserInfoEngage;
        qint32 noEngagement = 0;
        {
            // The shift and the new entry go together, or neither does.
            Transaction t(s.db());
            // A row without bib (or none) has no bib to free: moving every
            // bib of the event up by one (from 0) changed the bib each runner
            // already wore, and the new entry took the next bib all the same.
            if (p.affectDossardAuto && !bib.isNull())
                rules::DecalerDossards(s.db(), NoEpreuveCompetition(), bib.toLongLong(),
                                       reseau ? std::optional(rules::PlageDossards{PlageSaisieInf(), PlageSaisieSup()})
                                              : std::nullopt);
            noEngagement = insertEntry(bibOrAutomatic(bib), memoriser ? m_memoire.noEquipe : QVariant());
            t.commit();
        }
        afficheNouvelEngagement(noEngagement, memoriser);
    } catch (const Error &e) {
        TraiteErreur(s.ui(), e);
    }
}

// ---------------------------------------------------------------------------
// Deletion

bool cEpreuveInd::hasResult(qint32 noEngagement) const
{
    return !state()
                .db()
                .scalar(QStringLiteral("SELECT 1 FROM tResultat WHERE noengagement = ?"), {noEngagement})
                .isNull();
}

void cEpreuveInd::DeleteEngagement(bool several)
{
    competition::WorkspaceState &s = state();
    const grid::Grille grille = grilleEngagements();
    grid::GridModel *m = engagements();
    if (s.donnees().model(grille) != m)
        return;
    try {
        // The check for results and the deletion are one transaction: a
        // result typed meanwhile on another workstation keeps its entry.
        // An entry is deleted only while it holds what the list read of it:
        // a runner, a bib or a value another workstation typed there since
        // is never deleted unseen (nothing is, and that is told). An entry
        // it deleted is gone as asked.
        const auto supprimer = [&](int row) {
            try {
                schema::deleteRow(s.db(), kEntries, m->key(row).toLongLong(), {m->recordOf(row, kEntries)});
                return true;
            } catch (const Error &e) {
                const std::optional<schema::RowCollision> c = schema::collisionOf(e);
                if (!c)
                    throw;
                return c->deleted();
            }
        };
        if (several) {
            const int tapee = s.donnees().typedRow(grille);
            const QVariant cleTapee = tapee >= 0 ? m->key(tapee) : QVariant();
            const int courante = s.donnees().currentRow(grille);
            const QVariant cleCourante = courante >= 0 ? m->key(courante) : QVariant();
            QList<QVariant> supprimees;
            QList<QVariant> changees;
            bool tapeeGardee = false;
            {
                const SansAffichage sans(s);
                Transaction t(s.db());
                for (int row : s.donnees().selectedRows(grille)) {
                    const QVariant k = m->key(row);
                    if (k.isNull())
                        continue;
                    // An entry with a result is left, without a message; one
                    // another workstation changed since is left and told:
                    // the others go all the same.
                    if (hasResult(k.toInt())) {
                        tapeeGardee = tapeeGardee || k == cleTapee;
                    } else if (supprimer(row)) {
                        supprimees << k;
                    } else {
                        changees << k;
                        tapeeGardee = tapeeGardee || k == cleTapee;
                    }
                }
                t.commit();
            }
            if (tapeeGardee) {
                // The entry being typed among those kept stays as typed, as
                // when it alone is refused: the others leave the list, which
                // is not read again (that dropped what was typed without a
                // word); those changed elsewhere show as they now stand.
                m->forgetRows(supprimees);
                for (const QVariant &k : std::as_const(changees))
                    m->refreshRow(k);
                const int ligne = m->rowOfKey(cleCourante);
                s.donnees().moveTo(grille, ligne >= 0 ? ligne : m->rowOfKey(cleTapee));
            } else {
                RefreshEngagement(0, true);
            }
            if (!changees.isEmpty())
                throw schema::notDeleted(changees.size(), kEntries, supprimees.size());
            return;
        }
        const int row = s.donnees().currentRow(grille);
        if (row < 0 || m->key(row).isNull())
            return;
        {
            const SansAffichage sans(s);
            Transaction t(s.db());
            if (hasResult(m->key(row).toInt()))
                throw messageError(kSuppressionImpossible);
            if (!supprimer(row)) {
                t.rollback();
                RefreshEngagement(m->key(row).toInt(), true);
                throw schema::notDeleted(1, kEntries);
            }
            t.commit();
        }
        // The entry being typed went with what was typed; refused (it has
        // results), it stays as typed.
        if (s.donnees().typedRow(grille) == row)
            s.donnees().dropRow(grille);
        RefreshEngagement(engagementApresSuppression(*m, row), true);
    } catch (const Error &e) {
        TraiteErreur(s.ui(), e);
    }
}

void cEpreuveInd::DeleteAllEngagement()
{
    competition::WorkspaceState &s = state();
    {
        Transaction t(s.db());
        s.db().exec(QStringLiteral("DELETE FROM tEngagement_Individuel WHERE noepreuvecompetition = ? AND NOT EXISTS "
                                   "(SELECT 1 FROM tResultat R WHERE R.noengagement = "
                                   "tEngagement_Individuel.noengagement)"),
                    {NoEpreuveCompetition()});
        t.commit();
    }
    RefreshEngagement(0, true);
    if (engagements()->rowCount() > 0)
        throw messageError(kEngagementsNonSupprimes);
}

// ---------------------------------------------------------------------------
// Writers and lookups

bool cEpreuveInd::IsAthleteEngager(const QVariant &noAthlete, const QVariant &excluded) const
{
    QString sql =
        QStringLiteral("SELECT 1 FROM tEngagement_Individuel WHERE noepreuvecompetition = ? AND noathlete = ?");
    QVariantList params{NoEpreuveCompetition(), noAthlete.isNull() ? QVariant(0) : noAthlete};
    if (!excluded.isNull() && excluded.toLongLong() != 0) {
        sql += QStringLiteral(" AND noengagement <> ?");
        params << excluded;
    }
    return !state().db().scalar(sql, params).isNull();
}

qint32 cEpreuveInd::GetEngagement(const QVariant &value, CleEngagement cle, qint32 noEpreuve) const
{
    // A bib is sought as any other, 0 included: never found, a bib 0 made
    // one more entry of bib 0 each time it was typed.
    const bool dossard = cle == CleEngagement::Dossard && lireEntierCellule(nzText(value)).lue();
    if (!dossard && (value.isNull() || nzText(value).isEmpty() || val(nzText(value)) == 0))
        return 0;
    QString condition;
    QVariant bound = value;
    switch (cle) {
    case CleEngagement::Dossard:
        condition = QStringLiteral("E.dossard = ?");
        break;
    case CleEngagement::NoLicence:
        condition = QStringLiteral("A.nolicence = ?");
        bound = nzText(value);
        break;
    case CleEngagement::NoAthlete:
        condition = QStringLiteral("E.noathlete = ?");
        break;
    }
    return state()
        .db()
        .scalar(QStringLiteral("SELECT E.noengagement FROM tEngagement_Individuel E LEFT JOIN tAthlete A ON "
                               "A.noathlete = E.noathlete WHERE ") +
                    condition + QStringLiteral(" AND E.noepreuvecompetition = ? ORDER BY E.noengagement"),
                {bound, noEpreuve != 0 ? noEpreuve : NoEpreuveCompetition()})
        .toInt();
}

qint32 cEpreuveInd::UpdateEngagement(const QVariant &noEngagement, const QVariant &noAthlete, const QVariant &noEquipe)
{
    Database &db = state().db();
    const bool exists =
        !noEngagement.isNull() &&
        !db.scalar(QStringLiteral("SELECT 1 FROM tEngagement_Individuel WHERE noengagement = ?"), {noEngagement})
             .isNull();
    OrderedDict values(KeyMode::LowerCase);
    Transaction t(db);
    if (!exists) {
        values.insert(QStringLiteral("noepreuvecompetition"), NoEpreuveCompetition());
        // The automatic bib of a new entry, as "Nouvel engagement" draws it:
        // the event's highest bib + 1 alone would give a bib another event
        // already holds when bibs are unique over the competition, or one in
        // another workstation's range.
        values.insert(QStringLiteral("dossard"), bibOrAutomatic(QVariant()));
        values.insert(QStringLiteral("hc"), Database::toStored(false));
    }
    values.insert(QStringLiteral("noathlete"), noAthlete);
    values.insert(QStringLiteral("noequipe"), noEquipe);
    const auto key = static_cast<qint32>(schema::writeRow(
        db, kEntries, values, exists ? std::optional<qint64>(noEngagement.toLongLong()) : std::nullopt));
    t.commit();
    return key;
}

qint32 cEpreuveInd::UpdateEngagementAth(const OrderedDict &fields, const QVariant &noEngagement,
                                        const QVariant &noAthlete, const QVariant &noEquipe)
{
    Database &db = state().db();
    const schema::TableDef &table = schema::table(kEntries);
    const bool exists =
        !noEngagement.isNull() &&
        !db.scalar(QStringLiteral("SELECT 1 FROM tEngagement_Individuel WHERE noengagement = ?"), {noEngagement})
             .isNull();
    OrderedDict values(KeyMode::LowerCase);
    for (const schema::FieldDef &f : table.fields) {
        const QString name = f.name.toLower();
        if (f.autoIncrement || name == QLatin1String("noathlete") || name == QLatin1String("noequipe"))
            continue;
        if (fields.contains(name))
            values.insert(name, fields.value(name));
    }
    // A new entry always belongs to this event, and gets its automatic bib
    // when none is given.
    if (!exists) {
        if (!values.contains(QStringLiteral("noepreuvecompetition")))
            values.insert(QStringLiteral("noepreuvecompetition"), NoEpreuveCompetition());
        values.insert(QStringLiteral("dossard"), bibOrAutomatic(values.value(QStringLiteral("dossard"))));
        if (values.value(QStringLiteral("hc")).isNull())
            values.insert(QStringLiteral("hc"), Database::toStored(false));
    }
    values.insert(QStringLiteral("noathlete"), noAthlete);
    values.insert(QStringLiteral("noequipe"), noEquipe);
    return static_cast<qint32>(schema::writeRow(
        db, kEntries, values, exists ? std::optional<qint64>(noEngagement.toLongLong()) : std::nullopt));
}

QVariant cEpreuveInd::GetFirstEquipeAthlete(qint32 noAthlete) const
{
    return state().db().scalar(QStringLiteral("SELECT noequipe FROM tEngagement_Individuel WHERE noequipe IS NOT "
                                              "NULL AND noathlete = ? ORDER BY noengagement"),
                               {noAthlete});
}

QList<LigneResultatAthlete> cEpreuveInd::GetReqResFromAthlete(qint32 noAthlete) const
{
    const QList<QVariantMap> rows = state().db().rows(
        QStringLiteral(
            "SELECT DISTINCT P.nomepreuve, C.nomcourse, C.nocourse AS nocoursec, R.place, R.performance, "
            "R.nocourse AS nocourser, Q.nomequipe, Q.indiceequipe, C.ordreedit "
            "FROM tEpreuveCompetitionInd P INNER JOIN tEngagement_Individuel E "
            "ON P.noepreuvecompetition = E.noepreuvecompetition "
            "INNER JOIN tCourse C ON P.noepreuvecompetition = C.noepreuvecompetitionind "
            "LEFT JOIN tResultat R ON E.noengagement = R.noengagement LEFT JOIN tEquipe Q ON Q.noequipe = E.noequipe "
            "WHERE P.noepreuvecompetition = ? AND E.noathlete = ? ORDER BY C.ordreedit, C.nocourse, R.nocourse"),
        {NoEpreuveCompetition(), noAthlete});
    return LigneResultatAthlete::fromRows(rows);
}

void cEpreuveInd::InitTypeEngage()
{
    state().db().exec(QStringLiteral("UPDATE tEngagement_Individuel SET typeengagement = NULL "
                                     "WHERE typeengagement = '-' AND noepreuvecompetition = ?"),
                      {NoEpreuveCompetition()});
}

} // namespace qp::events
