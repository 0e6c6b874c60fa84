#include "workspace/SaisieDonnee.h"

#include "database/Catalogue.h"
#include "database/RowWriter.h"

#include "core/ErrorHandler.h"
#include "core/HelpersPerfGrille.h"
#include "core/Runtime.h"
#include "grid/GridModel.h"
#include "model/athletes/Athlete.h"
#include "model/athletes/AthleteWriter.h"
#include "model/athletes/CellCheck.h"
#include "model/athletes/ChampsAthlete.h"
#include "model/athletes/ConstatsAthlete.h"
#include "model/athletes/Contextes.h"
#include "model/athletes/LicenceCheck.h"
#include "model/athletes/LicenseeUpdate.h"
#include "model/athletes/PrenomsFeminins.h"
#include "model/athletes/cInfoAthEng.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/FormState.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "model/teams/cEquipe.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "platform/QuestionReplay.h"
#include "reference/ReferenceAdapter.h"
#include "rules/EditionResultats.h"
#include "rules/EquipesSaisie.h"
#include "workspace/LecteurCodeBarre.h"
#include "workspace/Workspace.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <utility>

namespace qp::workspace
{

namespace
{

using grid::Grille;

constexpr int kDejaEngage = 627;

// The athlete's own columns of an entry row; every other column is the
// entry's and survives a fill-in.
const QStringList kColonnesAthlete = {"noathlete",      "nolicence",   "nom",      "prenom",
                                      "categorie",      "sexe",        "noligue",  "nodept",
                                      "anneenaissance", "nationalite", "noequipe", "pratiquant"};

// The team's columns of an entry row, which a team fill-in replaces.
const QStringList kColonnesEquipe = {"noathlete", "noequipe", "nomequipe", "typeparticipant", "indiceequipe"};

bool isEntryGrid(grid::Grille grille)
{
    return grille == Grille::EngagementListe || grille == Grille::EngagementFiche;
}

QVariant nullIfEmpty(const QVariant &v)
{
    return nzText(v).isEmpty() ? QVariant() : v;
}

// The club of a number as the competition sees it (its master club where the
// competition uses them); nothing when the number is not a club's.
std::optional<reference::Club> clubDe(const athletes::AthleteContext &ctx, const QVariant &noClub)
{
    if (nzText(noClub).isEmpty())
        return std::nullopt;
    return reference::GetClubAvecMaitre(ctx.db, noClub, std::nullopt, ctx.rules.clubMaitre);
}

// Throws the collision when the row no longer holds what the grid read of
// its links (its entry, leg, athlete, bib, team), nor the rows it shows
// through them (a result's entry) theirs: another workstation gave it to
// another runner or team, or deleted it.
void verifierLiensLus(Database &db, const grid::GridModel &m, int row)
{
    const grid::Declaration &d = m.declaration();
    if (const QVariant cle = m.key(row); !cle.isNull())
        schema::checkRow(db, d.base.table, cle.toLongLong(), schema::asReadOf({}, m.recordOf(row, d.base.table)));
    QStringList tables;
    for (const grid::Column &col : d.columns)
        if (!col.table.isEmpty() && !schema::sameName(col.table, d.base.table) && !tables.contains(col.table))
            tables << col.table;
    for (const QString &table : std::as_const(tables)) {
        const schema::IndexDef *primaire = schema::table(table).primaryIndex();
        if (!primaire || primaire->fields.size() != 1)
            continue;
        const QString champCle = primaire->fields.first().toLower();
        const int colonneCle = m.column(champCle);
        const QVariant cle = colonneCle >= 0 ? m.recordValue(row, colonneCle) : QVariant();
        // Only the links it holds besides its key: an athlete or a team read
        // is checked through the row that names it.
        schema::RowAsRead liens = schema::asReadOf({}, m.recordOf(row, table));
        liens.values.removeIf([&champCle](const auto &v) { return schema::sameName(v.first, champCle); });
        if (!cle.isNull() && !liens.isEmpty())
            schema::checkRow(db, table, cle.toLongLong(), liens);
    }
}

} // namespace

SaisieDonnee::SaisieDonnee(Workspace &workspace) : m_ws(workspace)
{
    m_ws.state().gridSteps = this;
    m_ws.setHandler(Evenement::SaisieDonneeAffecteValeur, [this](EvenementArgs &a) {
        try {
            affecteValeur(a.grille, a.champ);
        } catch (const Error &e) {
            TraiteErreur(m_ws.ui(), e);
            m_ws.state().donnees().focus(a.grille);
        }
        m_ws.ui().setPointer(Pointer::Default);
    });
    m_ws.setHandler(Evenement::SaiseDonneeAffecteValeurListe, [this](EvenementArgs &a) {
        try {
            affecteValeurListe(a.grille, a.valeur);
        } catch (const Error &e) {
            TraiteErreur(m_ws.ui(), e);
            m_ws.state().donnees().focus(a.grille);
        }
    });
    registerCommands();
    // The athlete panel follows the current row of the athlete list, except
    // while rows are changed in bulk.
    const auto ligneAthlete = [this](grid::Grille grille) {
        if (grille != Grille::Athletes)
            return;
        // Coming from the entry form, the athlete panel is filled again
        // whatever row it showed; so is the entry form when it shows next.
        if (m_ligneAffichee.grille != Grille::Athletes)
            m_ligneAffichee = {.grille = Grille::Athletes};
        competition::cCompetition *c = m_ws.competition();
        if (m_ws.state().notAffichDonne || !c)
            return;
        const competition::DataControls &d = m_ws.state().donnees();
        const grid::GridModel *m = d.model(Grille::Athletes);
        const int row = d.currentRow(Grille::Athletes);
        const bool ligne = m && row >= 0 && row < m->rowCount();
        const LigneAffichee courante{.grille = Grille::Athletes,
                                     .position = ligne ? row : -1,
                                     .cle = ligne ? m->value(row, QStringLiteral("noathlete")) : QVariant()};
        if (courante == m_ligneAffichee)
            return;
        c->infoAthlete().AfficheParam();
        m_ligneAffichee = courante;
    };
    competition::DataControls &donnees = m_ws.state().donnees();
    QObject::connect(&donnees, &competition::DataControls::currentRowChanged, &m_context,
                     [ligneAthlete](grid::Grille grille, int) { ligneAthlete(grille); });
    QObject::connect(&donnees, &competition::DataControls::moveRequested, &m_context,
                     [ligneAthlete](grid::Grille grille, int, int) { ligneAthlete(grille); });
    // The entry form's panel lives as long as the loaded competitions.
    QObject::connect(&m_ws, &Workspace::competitionsChargees, &m_context, [this] {
        m_ligneAffichee = {};
        m_epreuveFiche = -1;
        m_ficheRemplie = false;
        m_engagementNouveau = 0;
        m_infoAthEng = std::make_unique<athletes::cInfoAthEng>(
            m_ws.state(),
            [this] {
                return std::pair{m_ws.competition(), m_ws.epreuve()};
            },
            m_ws.state().isIndividuel() ? Grille::EngagementFiche : Grille::CompositionRelais);
    });
    m_ws.state().memoriserFiche = [this](const QVariantMap &values, const QString &focus) {
        if (m_infoAthEng)
            m_infoAthEng->Memoriser(values, focus);
    };
    QObject::connect(&donnees, &competition::DataControls::currentRowChanged, &m_context,
                     [this](grid::Grille grille, int) {
                         if (grille == Grille::EngagementFiche)
                             ligneFiche();
                     });
    QObject::connect(&donnees, &competition::DataControls::bound, &m_context, [this](grid::Grille grille) {
        if (grille == Grille::EngagementFiche)
            ligneFiche();
    });
    m_ws.setHandler(Evenement::AddEngagement, [this](EvenementArgs &a) {
        try {
            addEngagement(a.grille);
        } catch (const Error &e) {
            TraiteErreur(m_ws.ui(), e);
        }
    });
}

void SaisieDonnee::registerCommands()
{
    Commandes &commandes = m_ws.commandes();
    // The entries or athletes chosen deleted: the row being typed among them
    // is not written first.
    commandes.setGarde(QStringLiteral("DeleteEngagement"),
                       {LignesEnCours::Supprimees, [this] { return engagementsTapesSupprimes(); }});
    commandes.setGarde(QStringLiteral("DeleteAthlete"),
                       {LignesEnCours::Supprimees, [this] { return m_ws.lignesTapeesChoisies(Grille::Athletes); }});
    commandes.add(QStringLiteral("DeleteEngagement"), [this](const QVariantList &) {
        events::cEpreuve *e = m_ws.epreuve();
        if (!e)
            return;
        competition::DataControls &donnees = m_ws.state().donnees();
        const grid::Grille grille = competition::grilleEngagements(
            m_ws.competitions()->PageEngagement().value_or(competition::Page::EntryList));
        // An empty list has no current row: nothing is asked.
        if (donnees.currentRow(grille) < 0 ||
            !confirmer(QStringLiteral("Vous allez supprimer les engagements sélectionnés.")))
            return;
        // The current row is deleted when none is selected.
        QList<int> rows = donnees.selectedRows(grille);
        if (rows.isEmpty() && donnees.currentRow(grille) >= 0)
            donnees.setSelectedRows(grille, rows = {donnees.currentRow(grille)});
        const bool plusieurs = rows.size() > 1;
        {
            const BusyPointer sablier(m_ws.ui());
            e->DeleteEngagement(plusieurs);
        }
        m_ws.raise(Evenement::EngagementCountChanged, *e, e->NbEngagementsListe());
        // Several deleted: a second later the entries page is loaded again,
        // unless a row being typed among them was kept (it has results): read
        // again, the page would write it, or tell the refusal of a value left
        // in its cell, where the deletion left it as typed.
        const bool gardee = !engagementsTapesSupprimes().isEmpty();
        if (plusieurs && !gardee) {
            const QString entries = e->KeyEngagement();
            m_ws.ui().pause(1000);
            // The windows live on during the wait: the event may be gone.
            if (m_ws.state().tree().contains(entries))
                m_ws.NodeClick(entries);
        }
    });
    commandes.add(QStringLiteral("DeleteAllEngagement"), [this](const QVariantList &) {
        events::cEpreuve *e = m_ws.epreuve();
        if (!e)
            return;
        const grid::Grille grille = competition::grilleEngagements(
            m_ws.competitions()->PageEngagement().value_or(competition::Page::EntryList));
        const grid::GridModel *m = m_ws.state().donnees().model(grille);
        if (!confirmer(QStringLiteral("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES ENGAGEMENTS DE L'EPREUVE (%1 "
                                      "engagements).")
                           .arg(m ? m->rowCount() : 0)))
            return;
        m_ws.ui().setPointer(Pointer::Busy);
        std::optional<Error> refus;
        try {
            e->DeleteAllEngagement();
        } catch (const Error &err) {
            refus = err;
        }
        m_ws.ui().setPointer(Pointer::Default);
        // The count follows what was deleted, even when entries with results
        // were kept.
        m_ws.raise(Evenement::EngagementCountChanged, *e, e->NbEngagementsListe());
        if (refus)
            throw *refus;
    });
    commandes.add(QStringLiteral("DeleteEngagement_Athlete"), [this](const QVariantList &) {
        events::cEpreuve *e = m_ws.epreuve();
        const grid::Grille grille = competition::grilleEngagements(
            m_ws.competitions() ? m_ws.competitions()->PageEngagement().value_or(competition::Page::EntryList)
                                : competition::Page::EntryList);
        if (!e || m_ws.state().donnees().currentRow(grille) < 0 ||
            !confirmer(QStringLiteral("Vous allez supprimer l'athlète de l'engagement.\r\nSeul le numéro de "
                                      "dossard sera conservé.")))
            return;
        // A relay team entry keeps its runners.
        if (!m_ws.state().isIndividuel())
            return;
        e->DeleteEngagementAthlete();
        // An entry left with its bib alone is the user's, never debris.
        m_engagementNouveau = 0;
        if (grille == Grille::EngagementFiche)
            ligneFiche(true);
    });
    commandes.add(QStringLiteral("InsereEngagement"), [this](const QVariantList &) {
        if (events::cEpreuve *e = m_ws.epreuve()) {
            e->InsereEngagement();
            engagementAjoute(*e);
        }
    });
    commandes.add(QStringLiteral("DeleteAthlete"), [this](const QVariantList &) {
        competition::cCompetition *c = m_ws.competition();
        competition::DataControls &donnees = m_ws.state().donnees();
        if (!c || donnees.currentRow(Grille::Athletes) < 0 ||
            !confirmer(QStringLiteral("Vous allez supprimer les athlètes sélectionnés de la compétition.")))
            return;
        for (const Grille g : m_ws.lignesTapeesChoisies(Grille::Athletes))
            donnees.dropRow(g);
        const BusyPointer sablier(m_ws.ui());
        QList<int> rows = donnees.selectedRows(Grille::Athletes);
        if (rows.isEmpty())
            donnees.setSelectedRows(Grille::Athletes, rows = {donnees.currentRow(Grille::Athletes)});
        const bool affich = std::exchange(m_ws.state().notAffichDonne, true);
        c->infoAthlete().Delete(rows.size() > 1);
        m_ws.raise(Evenement::AthleteCountChanged, c->infoAthlete(), -1);
        m_ws.state().notAffichDonne = affich;
        // The row now current is shown in the panel: the next athlete often
        // takes the deleted one's position, and the panel kept the deleted
        // athlete, whose "Enregistrer" then wrote the change to nobody.
        if (!affich)
            donnees.moveTo(Grille::Athletes, donnees.currentRow(Grille::Athletes));
    });
}

QList<Grille> SaisieDonnee::engagementsTapesSupprimes() const
{
    if (!m_ws.competitions())
        return {};
    const competition::Page page = m_ws.competitions()->PageEngagement().value_or(competition::Page::EntryList);
    // The legs shown are the current team entry's.
    return m_ws.lignesTapeesChoisies(
        competition::grilleEngagements(page),
        page == competition::Page::EkidenEntries ? std::optional<Grille>(Grille::CompositionRelais) : std::nullopt);
}

bool SaisieDonnee::confirmer(const QString &message)
{
    return m_ws.ui().message(message + QStringLiteral("\r\nVoulez-vous continuer ?"), Buttons::YesNo, Icon::Question,
                             DefaultButton::First) == Answer::Yes;
}

SaisieDonnee::~SaisieDonnee()
{
    if (m_ws.state().gridSteps == this)
        m_ws.state().gridSteps = nullptr;
    m_ws.state().memoriserFiche = {};
}

// ---------------------------------------------------------------------------
// The checks of the entry and athlete grids.

namespace
{
// The key a typed cell of an entry row needs in the row's record: the athlete
// for the athlete's own values (a licence or a name brings the athlete), the
// team for its challenge and index (a team name brings the team); none for
// the entry's own values.
QString cleRequiseSurEngagement(const QString &table, const QString &field)
{
    if (field == QLatin1String("typeparticipant") || field == QLatin1String("indiceequipe"))
        return QStringLiteral("noequipe");
    if (table == QLatin1String("tAthlete") && field != QLatin1String("nolicence") && field != QLatin1String("nom"))
        return QStringLiteral("noathlete");
    return {};
}

// The bib rules of the event, read now; none without an event.
std::optional<rules::BibRules> dossardsDe(events::cEpreuve *epreuve)
{
    if (!epreuve)
        return std::nullopt;
    return epreuve->reglesDossards();
}
} // namespace

grid::CellVerdict SaisieDonnee::cellCheck(grid::Grille grille, grid::RowEdit &row, grid::CellEdit &cell)
{
    competition::cCompetition *c = m_ws.competition();
    if (!c || !(isEntryGrid(grille) || grille == Grille::Athletes))
        return grid::CellVerdict::accept();
    if (isEntryGrid(grille)) {
        // A licence typed on an entry is checked for its form only: whose it
        // is, the fill-in tells (an athlete of the competition is linked, one
        // already entered in the event refused).
        if (cell.field == QLatin1String("nolicence"))
            return reference::ControlerNoLicence(m_ws.ui(), nzText(cell.typed), true) ? grid::CellVerdict::restore()
                                                                                      : grid::CellVerdict::accept();
        // The athlete's and the team's own values need the row's athlete or
        // team: without one they would be lost when the row is written.
        if (const QString cle = cleRequiseSurEngagement(row.columnDef(cell.column).table, cell.field);
            !cle.isEmpty() && row.record(cle).isNull())
            return grid::CellVerdict::refuse();
    }
    const athletes::CellContext ctx =
        athletes::contexteCellule(*c, dossardsDe(grille == Grille::Athletes ? nullptr : m_ws.epreuve()));
    // A sex typed on the entry list gives the athlete the category of the
    // competition's rules (the results grid does the same).
    grid::CellVerdict v = athletes::ControleSaisieCellule(ctx, row, cell,
                                                          {.afterSexe = grille == Grille::EngagementListe
                                                                            ? athletes::CategorySource::Competition
                                                                            : athletes::CategorySource::None});
    if (v.accepted() && grille == Grille::EngagementListe && cell.field == QLatin1String("perfengagement"))
        return convertirPerfEngagement(*c, row, cell);
    return v;
}

grid::CellVerdict SaisieDonnee::convertirPerfEngagement(const competition::cCompetition &c, grid::RowEdit &row,
                                                        const grid::CellEdit &cell)
{
    // The entry performance is stored as the results store a time: the
    // competition's mask, the number to sort on beside it, a status kept
    // as typed. The empty number is that of the order of the event's
    // selected race (its first), smaller is better when it has none.
    QString ordreTri = QStringLiteral("C");
    if (events::cEpreuve *e = m_ws.epreuve())
        if (const races::cCourse *course = e->courses().CourseSelected(); course && !course->param().ordreTri.isEmpty())
            ordreTri = course->param().ordreTri;
    // A time of zero is no time: the performance is emptied, never a time
    // of 0 that would come before every other.
    QString typed = nzText(cell.typed).trimmed();
    if (ordreTri == QLatin1String("C") && tempsSansValeur(typed, c.param().formatPerf))
        typed.clear();
    const PerfGrille perf = AffecterPerfGrille(typed, c.param().formatPerf, ordreTri);
    // A text that is no performance is refused in its cell: stored as
    // empty, it would erase the performance the entry had.
    if (perf.refus)
        return grid::CellVerdict::refuse(Finding{.message = 1013, .field = cell.field});
    row.setValue(cell.column, perf.texte.isEmpty() ? QVariant() : QVariant(perf.texte));
    row.setValue(QStringLiteral("perfengagementn"), perf.numerique);
    return grid::CellVerdict::accept();
}

grid::RowVerdict SaisieDonnee::rowCheck(grid::Grille grille, grid::RowEdit &row)
{
    competition::cCompetition *c = m_ws.competition();
    if (!c || (grille != Grille::EngagementListe && grille != Grille::CompositionRelais))
        return grid::RowVerdict::accept();
    // The athlete the row already had is checked again (an athlete the
    // fill-in just brought was checked as it came). An entry row without
    // athlete writes its entry fields only: the grid writes the athlete's
    // columns into no athlete.
    if (m_ws.state().typingHelp().isShown())
        return grid::RowVerdict::accept();
    return athletes::ControleLigneAthlete(athletes::contexteCellule(*c, dossardsDe(m_ws.epreuve())), row);
}

// ---------------------------------------------------------------------------
// The data-entry events.

void SaisieDonnee::affecteValeur(grid::Grille grille, const QString &champ)
{
    competition::DataControls &donnees = m_ws.state().donnees();
    grid::GridModel *m = donnees.model(grille);
    const int row = donnees.currentRow(grille);
    if (!m || row < 0 || row >= m->rowCount())
        return;
    const QString field = champ.isEmpty() ? donnees.currentField(grille) : champ;
    const QVariant cell = m->value(row, field);
    const auto stocke = [&](const char *f) { return m->recordValue(row, m->column(QLatin1String(f))); };
    // A licence, or a name, typed: the athlete is found or made from it. A
    // name typed over an athlete without licence is a correction of that
    // athlete's own name, written with the row (Escape takes it back). Over
    // a licensed athlete it names another runner: a new athlete is made and
    // linked, and the licence keeps its holder's name (renamed, it would
    // carry another person's name everywhere the athlete shows).
    // The row's own name typed again (accents, case, blanks around it
    // aside) names nobody else: the cell check gave the stored name back.
    const bool nouvelAthlete =
        stocke("noathlete").isNull() || athletes::nomDUnAutre(stocke("nolicence"), stocke("nom"), cell);
    if (!nzText(cell).isEmpty()) {
        if (grille == Grille::Resultats) {
            m_ws.ui().setPointer(Pointer::Busy);
            if (field == QLatin1String("nolicence"))
                AffecteInfoAthleteEngage(ModeRemplissage::Licence, cell, grille, false);
            else if (field == QLatin1String("nom") && nouvelAthlete)
                AffecteInfoAthleteEngage(ModeRemplissage::NouvelAthlete, cell, grille, false);
        } else if (grille == Grille::EngagementListe || grille == Grille::CompositionRelais) {
            if (field == QLatin1String("nolicence"))
                AffecteInfoAthleteEngage(ModeRemplissage::Licence, cell, grille, false);
            else if (field == QLatin1String("nom") && nouvelAthlete)
                AffecteInfoAthleteEngage(ModeRemplissage::NouvelAthlete, cell, grille, false);
        }
    }
    if (grille != Grille::EngagementListe && grille != Grille::Resultats && grille != Grille::EngagementEkiden)
        return;
    // A team typed: the row's entry is linked to it. The row's own team
    // typed again (the cell check gave its name back) is no change.
    if (field == QLatin1String("nomequipe") || field == QLatin1String("indiceequipe")) {
        if (field == QLatin1String("nomequipe") && !stocke("noequipe").isNull() &&
            nzText(cell) == nzText(stocke("nomequipe")) &&
            nzText(m->value(row, QStringLiteral("indiceequipe"))) == nzText(stocke("indiceequipe")))
            return;
        AffecteInfoEquipeEngage(grille);
        return;
    }
    // A challenge is the team's: written at once, so that the team's other
    // rows show it.
    if (field == QLatin1String("typeparticipant") && row < m->rowCount() &&
        !m->value(row, QStringLiteral("noequipe")).isNull()) {
        if (grille == Grille::Resultats)
            ecrireResultat(row, field);
        else
            ecrireLigne(grille, row, field);
    }
}

QString SaisieDonnee::texteChoisi(const QString &champ, const QString &texte)
{
    return champ == QLatin1String("nationalite") ? texte.left(3) : texte;
}

void SaisieDonnee::affecteValeurListe(grid::Grille grille, const QVariant &itemData)
{
    competition::DataControls &donnees = m_ws.state().donnees();
    if ((grille != Grille::EngagementListe && grille != Grille::CompositionRelais && grille != Grille::Resultats) ||
        donnees.currentField(grille) != QLatin1String("nom"))
        return;
    AffecteInfoAthleteEngage(ModeRemplissage::NoAthlete, itemData, grille, true);
}

qint32 SaisieDonnee::addEngagement(grid::Grille grille)
{
    events::cEpreuve *e = m_ws.epreuve();
    if (!e)
        return 0;
    competition::DataControls &donnees = m_ws.state().donnees();
    if (grille == Grille::EngagementFiche) {
        // A changed form is saved first (without the first-name check); a
        // refused save keeps the form as typed.
        competition::Pages &pages = m_ws.state().pages();
        const QString enregistrer = QStringLiteral("cmdActionInfoAthleteEngagement(1)");
        if (pages.buttonVisible(enregistrer)) {
            const bool saved = EnregistrerEngagementFiche();
            pages.setButtonVisible(enregistrer, false);
            if (!saved)
                return 0;
        }
        const qint32 no = e->AddEngagement(QVariant(), false);
        if (no != 0)
            engagementAjoute(*e);
        engagementNouveau(no);
        return no;
    }
    if (grille != Grille::EngagementListe)
        return 0;
    // The row being typed is written first; a refused row stays current.
    if (!donnees.leaveRow(grille))
        return 0;
    const qint32 no = e->AddEngagement(QVariant(), false);
    if (no != 0)
        engagementAjoute(*e);
    engagementNouveau(no);
    donnees.focus(grille);
    return no;
}

bool SaisieDonnee::TraiterLectureCodeBarre(const QString &lecture)
{
    if (!IsLectureCode(lecture))
        return false;
    const QString code = lecture.mid(1, lecture.size() - 2);
    competition::DataControls &donnees = m_ws.state().donnees();
    const Grille grille = Grille::EngagementListe;
    if (grid::GridModel *m = donnees.model(grille))
        m->discardChanges();
    // The new entry takes the event's automatic bib; a read that made none
    // (the failure shown) writes nothing, not even into the current row.
    qint32 no = 0;
    try {
        no = addEngagement(grille);
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
    grid::GridModel *m = donnees.model(grille);
    const int row = m && no != 0 ? m->rowOfKey(no) : -1;
    if (row < 0)
        return true;
    const QString licence = QStringLiteral("nolicence");
    donnees.moveTo(grille, row, licence);
    // An empty code ("**") leaves the new entry as it is.
    if (code.isEmpty())
        return true;
    m->setValue(row, m->column(licence), code);
    m_ws.raise(Evenement::SaisieDonneeAffecteValeur, {.grille = grille, .champ = licence});
    // A read refused, whatever refused it (the athlete already entered, its
    // licence), leaves no entry, though the entry was added for it: an empty
    // one stood in the list, counted (a wrong count). Its refusal has been
    // told.
    if (events::cEpreuve *e = m_ws.epreuve())
        retirerEngagementNouveau(*e, grille, no);
    return true;
}

void SaisieDonnee::engagementNouveau(qint32 noEngagement)
{
    m_engagementNouveau = noEngagement;
    m_engagementNouveauLigne.clear();
    if (noEngagement == 0)
        return;
    try {
        m_engagementNouveauLigne =
            m_ws.state()
                .db()
                .rows(QStringLiteral("SELECT * FROM tEngagement_Individuel WHERE noengagement = ?"), {noEngagement})
                .value(0);
    } catch (const Error &) {
        // Unread, the entry is never taken for one left as it was made.
        m_engagementNouveau = 0;
    }
}

bool SaisieDonnee::retirerEngagementNouveau(events::cEpreuve &e, grid::Grille grille, const QVariant &noEngagement)
{
    if (noEngagement.isNull() || noEngagement.toInt() != m_engagementNouveau)
        return false;
    m_engagementNouveau = 0;
    competition::DataControls &donnees = m_ws.state().donnees();
    const grid::GridModel *m = donnees.model(grille);
    const int row = m ? m->rowOfKey(noEngagement) : -1;
    // The grid then shows the row before it (after it, for the first).
    QVariant voisin;
    if (row > 0)
        voisin = m->key(row - 1);
    else if (row == 0 && m->rowCount() > 1)
        voisin = m->key(1);
    Database &db = m_ws.state().db();
    int retire = 0;
    try {
        // Only while it is still without athlete and result.
        Transaction t(db);
        // And only while it is as it was made: a bib or a comment the user
        // wrote into it since makes it the user's (it went with them).
        const QVariantMap ligne =
            db.rows(QStringLiteral("SELECT * FROM tEngagement_Individuel WHERE noengagement = ?"), {noEngagement})
                .value(0);
        if (!ligne.isEmpty() && ligne == m_engagementNouveauLigne)
            retire = db.exec(QStringLiteral("DELETE FROM tEngagement_Individuel WHERE noengagement = ? AND noathlete "
                                            "IS NULL AND NOT EXISTS (SELECT 1 FROM tResultat R WHERE R.noengagement "
                                            "= ?)"),
                             {noEngagement, noEngagement});
        t.commit();
    } catch (const Error &err) {
        TraiteErreur(m_ws.ui(), err);
        return false;
    }
    if (retire == 0)
        return false;
    e.RefreshEngagement(voisin.toInt(), true);
    m_ws.raise(Evenement::EngagementCountChanged, e, e.NbEngagementsListe());
    return true;
}

void SaisieDonnee::engagementAjoute(events::cEpreuve &e)
{
    // The entries node follows each entry written; the new entry may bring
    // the team of the previous one.
    m_ws.raise(Evenement::EngagementCountChanged, e, e.NbEngagementsListe());
    if (competition::cCompetition *c = m_ws.competition())
        m_ws.raise(Evenement::EquipeCountChanged, c->equipe(), -1);
}

// ---------------------------------------------------------------------------
// The entry form.

void SaisieDonnee::ligneFiche(bool force)
{
    athletes::cInfoAthEng *info = m_infoAthEng.get();
    if (!info)
        return;
    const competition::DataControls &donnees = m_ws.state().donnees();
    const grid::GridModel *m = donnees.model(Grille::EngagementFiche);
    const int row = donnees.currentRow(Grille::EngagementFiche);
    const bool ligne = m && row >= 0 && row < m->rowCount();
    info->fiche().noEngagement = ligne ? m->value(row, QStringLiteral("noengagement")) : QVariant();
    const QVariant noAthlete = ligne ? m->value(row, QStringLiteral("noathlete")) : QVariant();
    if (noAthlete.isNull()) {
        info->fiche().pratiquant = true;
        info->fiche().typeLicence = reference::GetTypeLicenceDefaut();
    } else {
        const QVariant pratiquant = m->value(row, QStringLiteral("pratiquant"));
        info->fiche().pratiquant = pratiquant.isNull() || Database::fromStored(pratiquant);
        info->fiche().typeLicence = nzText(m->value(row, QStringLiteral("typelicence")));
    }
    // Coming from the athlete list, or to another event's entries, the
    // form is filled again whatever row it showed.
    const events::cEpreuve *e = m_ws.epreuve();
    const qint32 epreuve = e ? e->NoEpreuveCompetition() : -1;
    if (m_ligneAffichee.grille != Grille::EngagementFiche || epreuve != m_epreuveFiche) {
        m_ligneAffichee = {.grille = Grille::EngagementFiche};
        m_epreuveFiche = epreuve;
    }
    if (m_ws.state().notAffichDonne)
        return;
    const LigneAffichee courante{
        .grille = Grille::EngagementFiche, .position = ligne ? row : -1, .cle = info->fiche().noEngagement};
    if (!force && m_ficheRemplie && courante == m_ligneAffichee)
        return;
    m_ligneAffichee = courante;
    m_ficheRemplie = true;
    info->AfficheParam(info->fiche().noEngagement.isNull());
}

bool SaisieDonnee::EnregistrerEngagementFiche()
{
    events::cEpreuve *e = m_ws.epreuve();
    athletes::cInfoAthEng *info = m_infoAthEng.get();
    if (!e || !info)
        return false;
    try {
        // A form without athlete counts as athlete 0, never entered.
        if (!info->fiche().noAthlete.isNull() &&
            e->IsAthleteEngager(info->fiche().noAthlete, info->fiche().noEngagement))
            throw messageError(kDejaEngage);
    } catch (const Error &err) {
        TraiteErreur(m_ws.ui(), err);
        return false;
    }
    if (info->Update()) {
        // A refused save leaves nothing: the entry "Nouveau" made for the
        // form goes while it has no athlete (it used to stay, blank). The
        // form keeps what was typed; saved again, it makes its entry then.
        const QVariant entree = info->fiche().noEngagement;
        {
            const QScopedValueRollback sans(m_ws.state().notAffichDonne, true);
            if (!retirerEngagementNouveau(*e, Grille::EngagementFiche, entree))
                return false;
        }
        const competition::DataControls &donnees = m_ws.state().donnees();
        const grid::GridModel *m = donnees.model(Grille::EngagementFiche);
        const int row = donnees.currentRow(Grille::EngagementFiche);
        // The row now current is the one the form is taken for, once left.
        const bool ligne = m && row >= 0 && row < m->rowCount();
        m_ligneAffichee = {
            .grille = Grille::EngagementFiche, .position = ligne ? row : -1, .cle = ligne ? m->key(row) : QVariant()};
        info->fiche().noEngagement = QVariant();
        return false;
    }
    m_engagementNouveau = 0;
    ligneFiche(true);
    // The form may have made the athlete, its team and, when it showed no
    // entry, the entry itself.
    engagementAjoute(*e);
    if (competition::cCompetition *c = m_ws.competition())
        m_ws.raise(Evenement::AthleteCountChanged, c->infoAthlete(), -1);
    return true;
}

void SaisieDonnee::EnregistrerFiche()
{
    competition::cCompetition *c = m_ws.competition();
    athletes::cInfoAthEng *info = m_infoAthEng.get();
    if (!c || !info || !m_ws.epreuve())
        return;
    const competition::FormState &p = info->panneau();
    if (c->param().prenomFeminin &&
        !athletes::ControlePrenomSexe(m_ws.state().db(), m_ws.ui(), p.text(QStringLiteral("sexe")),
                                      p.text(QStringLiteral("prenom"))))
        return;
    if (EnregistrerEngagementFiche())
        m_ws.state().pages().setButtonVisible(QStringLiteral("cmdActionInfoAthleteEngagement(1)"), false);
}

void SaisieDonnee::AffecteLicenceFiche(const QString &licence)
{
    athletes::cInfoAthEng *info = m_infoAthEng.get();
    if (!info || !m_ws.competition())
        return;
    try {
        info->RemplirDepuisLicence(licence);
    } catch (const Error &) {
        // A failed fill-in ends without a word; the fields keep what it had
        // set.
    }
    // The fields changed as if typed: the form asks to be saved.
    m_ws.raise(Evenement::ProprInfoAthleteEngagementChanged);
}

namespace
{

// Whether the athlete `noAthlete` goes onto the result row whose entry is
// `noEngagement`: the entry to make asked for, the race participation (637,
// thrown), the athlete's other entry in the event (627, thrown) and the
// category checked, the questions through `ui`. Answers the category
// verdict, or nothing when refused.
std::optional<results::VerdictCategorie> accepterResultat(results::PageResultatsInd &s, const events::cEpreuve &e,
                                                          Interaction &ui, const QVariant &noAthlete,
                                                          const QString &sexe, const QString &categorie,
                                                          const QVariant &noEngagement)
{
    // On a relay leg the row's entry is its runner's leg, and no entry is
    // made on a relay: a row without leg is told as a bib of no runner is
    // (asked, its "Oui" made an athlete linked to nothing).
    if (s.contexte().ekiden() && noEngagement.isNull())
        throw messageError(results::kMessageDossardSansEngagement);
    // A row without entry gets one only when the user wants it, but an
    // athlete already placed in the race is refused whatever the answer.
    const bool creer = !noEngagement.isNull() ||
                       ui.message(QStringLiteral("Il n'existe pas d'engagement avec ce numéro de dossard.\r\n"
                                                 "Voulez-vous créer l'engagement ?"),
                                  Buttons::YesNo, Icon::Question, DefaultButton::First) == Answer::Yes;
    if (s.athleteClasse(noAthlete))
        throw messageError(rules::kMessageDejaClasse);
    // An athlete is entered once in the event: one entered under another
    // bib is refused, whatever the answer. Taken, the row's entry became
    // hers (its runner's gone) or a second one was made, and her own bib
    // typed later placed her twice.
    if (!s.contexte().ekiden() && e.IsAthleteEngager(noAthlete, noEngagement))
        throw messageError(kDejaEngage);
    if (!creer)
        return std::nullopt;
    const results::VerdictCategorie verdict = s.TestCategorieAutorisee(ui, 0, sexe, categorie);
    if (verdict == results::VerdictCategorie::Refuse)
        return std::nullopt;
    return verdict;
}

} // namespace

// ---------------------------------------------------------------------------
// The athlete fill-in of an entry row.

void SaisieDonnee::AffecteInfoAthleteEngage(ModeRemplissage mode, const QVariant &valeur, grid::Grille grille,
                                            bool remplacer)
{
    competition::cCompetition *c = m_ws.competition();
    events::cEpreuve *e = m_ws.epreuve();
    competition::DataControls &donnees = m_ws.state().donnees();
    grid::GridModel *m = donnees.model(grille);
    const int row = donnees.currentRow(grille);
    const bool resultats = grille == Grille::Resultats;
    const bool relais = grille == Grille::CompositionRelais;
    if (!c || !e || !m || row < 0 || (grille != Grille::EngagementListe && !resultats && !relais))
        return;
    const QString colonne = donnees.currentField(grille);
    const athletes::AthleteContext ctx = athletes::contexteAthlete(*c);
    Database &db = ctx.db;
    const auto cellule = [&](const char *f) { return m->value(row, QLatin1String(f)); };
    const auto stocke = [&](const char *f) { return m->recordValue(row, m->column(QLatin1String(f))); };
    const QVariant ancienAthlete = stocke("noathlete");

    QVariant noAthlete, noEquipe, noLigue, noDept;
    QString categorie, sexe; // of the row found, for the race's category check
    std::optional<reference::Club> club;
    // The club whose team the athlete gets: an athlete of the competition's
    // own, else the club row's (the master club where they are used).
    QString noClubEquipe;
    // What the athlete was written without, shown once the write has ended.
    QList<Finding> constats;
    // The questions that decide whether the athlete stays (its licence; on
    // the results the entry to make and the race's category) are asked
    // inside the write: refused, the athlete and team just made go back
    // with it. (A refusal used to leave them behind, linked to nothing.)
    const bool liste = !resultats && !relais;
    results::PageResultatsInd *saisie = resultats && m_ws.resultat() ? m_ws.resultat()->saisie() : nullptr;
    if (resultats && (!saisie || m != &saisie->grille()))
        return;
    // A relay leg's result: its entry is its runner's leg.
    const bool resultatRelais = saisie && saisie->contexte().ekiden();
    const char *cleEngagement = relais || resultatRelais ? "nocompositionrelais" : "noengagement";
    bool refuse = false;
    results::VerdictCategorie verdictCategorie = results::VerdictCategorie::Autorise;
    bool fini = false;                // the fill-in ended with nothing to write
    bool dejaDansCompetition = false; // the athlete was found among the competition's
    QuestionReplay replay;
    DeferredInteraction differe(m_ws.ui(), replay);
    // The athlete and team made or rewritten and the row's write are one
    // transaction, begun by checking that the row still holds the runner
    // (entry, leg, athlete, team) read: another workstation's runner put
    // there meanwhile is neither rewritten nor written over, and a row
    // that collides leaves nothing made for it.
    std::optional<Transaction> ecriture;
    try {
        withReplayedQuestions(m_ws.ui(), replay, [&](QuestionReplay &) {
            differe.forgetTold();
            noAthlete = noEquipe = noLigue = noDept = QVariant();
            categorie.clear();
            sexe.clear();
            club.reset();
            noClubEquipe.clear();
            constats.clear();
            fini = refuse = dejaDansCompetition = false;
            ecriture.emplace(db);
            bool garder = false;
            const auto annuler = qScopeGuard([&] {
                if (!garder)
                    ecriture.reset();
            });
            verifierLiensLus(db, *m, row);
            const auto ajouter = [&](const OrderedDict &champs) {
                const athletes::SavedAthlete saved = athletes::AddAthlete(ctx, champs);
                constats << saved.findings;
                return saved.noAthlete;
            };
            if (mode == ModeRemplissage::NouvelAthlete) {
                // A name typed on a row without licence: a new athlete from the row.
                OrderedDict champs(KeyMode::LowerCase);
                champs.insert(QStringLiteral("nom"), cellule("nom"));
                const QString sexe = nzText(cellule("sexe"));
                champs.insert(QStringLiteral("sexe"), sexe.isEmpty() ? QStringLiteral("M") : sexe);
                if (relais) {
                    // The runner takes the league and department of the team run for.
                    if (const std::optional<rules::Equipe> equipe = equipeComposee()) {
                        champs.insert(QStringLiteral("noligue"), equipe->noLigue);
                        champs.insert(QStringLiteral("nodept"), equipe->noDept);
                    }
                } else if (!resultats) {
                    for (const char *f : {"noligue", "nodept", "categorie"})
                        if (!nzText(cellule(f)).isEmpty())
                            champs.insert(QLatin1String(f), cellule(f));
                    noEquipe = nullIfEmpty(cellule("noequipe"));
                } else {
                    // The team is the entry's, not the runner's: another
                    // runner named on the row keeps it (cleared, the team
                    // would lose a finisher nobody took off it).
                    noEquipe = nullIfEmpty(stocke("noequipe"));
                }
                noAthlete = ajouter(champs);
            } else {
                const reference::ModeRecherche recherche = mode == ModeRemplissage::Licence
                                                               ? reference::ModeRecherche::Licence
                                                               : reference::ModeRecherche::NoAthlete;
                const reference::OptionsRechercheAthlete options{
                    .dansCompetition = true, .dansLicencies = true, .noCompetition = ctx.rules.noCompetition};
                reference::AthletesTrouves trouves = reference::RechercherLicencie(db, recherche, valeur, options);
                const auto v = [&](const char *f) { return trouves.lignes.first().value(QLatin1String(f)); };
                switch (trouves.origine) {
                case reference::OrigineAthlete::Competition: {
                    dejaDansCompetition = true;
                    noAthlete = v("noathlete");
                    if (mode == ModeRemplissage::Licence && nzText(v("nom")).isEmpty()) {
                        // An athlete known by licence only takes the licensee's data first.
                        athletes::UpdateAthleteFromLicencie(
                            ctx, {.licence = nzText(valeur), .noAthlete = noAthlete.toInt(), .write = true});
                        trouves = reference::RechercherLicencie(db, recherche, valeur, options);
                        if (trouves.lignes.isEmpty()) {
                            fini = true;
                            return;
                        }
                    }
                    categorie = nzText(v("categorie"));
                    sexe = nzText(v("sexe"));
                    noEquipe = e->GetFirstEquipeAthlete(noAthlete.toInt());
                    club = clubDe(ctx, v("noclub"));
                    noClubEquipe = nzText(v("noclub"));
                    // An athlete is entered once in the event: one entry, or one
                    // leg of an Ekiden event.
                    if ((!resultats || resultatRelais) && e->IsAthleteEngager(noAthlete, stocke(cleEngagement)))
                        raiseMessage(kDejaEngage);
                    break;
                }
                case reference::OrigineAthlete::Licencies:
                case reference::OrigineAthlete::AutreCompetition: {
                    OrderedDict champs(KeyMode::LowerCase);
                    const QVariantMap &ligne = trouves.lignes.first();
                    categorie = nzText(v("categorie"));
                    sexe = nzText(v("sexe"));
                    for (auto it = ligne.cbegin(); it != ligne.cend(); ++it) {
                        const QString nom = it.key().toLower();
                        if (nom == QLatin1String("noathlete") || nom == QLatin1String("nocompetition") ||
                            nom == QLatin1String("datenaissance"))
                            continue;
                        champs.insert(nom, nom == QLatin1String("anneenaissance") ? athletes::texteNaissance(it.value())
                                                                                  : it.value());
                    }
                    club = clubDe(ctx, v("noclub"));
                    if (club)
                        noClubEquipe = club->noClub;
                    champs.insert(QStringLiteral("noclub"), club ? QVariant(club->noClub) : QVariant());
                    if (club) {
                        noLigue = nullIfEmpty(club->noLigue);
                        noDept = club->noClub.left(3);
                    }
                    const QVariant actuel = stocke("noathlete");
                    if (!actuel.isNull() && remplacer) {
                        const athletes::SavedAthlete saved = athletes::UpdateAthlete(ctx, champs, actuel.toInt());
                        constats << saved.findings;
                        noAthlete = saved.noAthlete;
                    } else {
                        noAthlete = ajouter(champs);
                    }
                    break;
                }
                case reference::OrigineAthlete::Aucune:
                    // An unknown licence typed over an athlete stays a pending edit.
                    if (mode == ModeRemplissage::Licence && !stocke("noathlete").isNull()) {
                        fini = true;
                        return;
                    }
                    {
                        OrderedDict champs(KeyMode::LowerCase);
                        champs.insert(QStringLiteral("nolicence"), nullIfEmpty(cellule("nolicence")));
                        champs.insert(QStringLiteral("nom"), cellule("nom"));
                        champs.insert(QStringLiteral("sexe"), QStringLiteral("M"));
                        noAthlete = ajouter(champs);
                    }
                    break;
                }
                // The team of the athlete's club, found or made (a relay runner
                // runs for the team of the leg).
                if (!relais && noEquipe.isNull() && club) {
                    const QList<rules::Equipe> equipes =
                        rules::GetRstEquipe(db, rules::TeamLookup::ByClub, noClubEquipe, ctx.rules.noCompetition);
                    if (!equipes.isEmpty()) {
                        noEquipe = equipes.first().noEquipe;
                        noLigue = equipes.first().noLigue;
                        noDept = equipes.first().noDept;
                    } else {
                        OrderedDict equipe(KeyMode::LowerCase);
                        equipe.insert(QStringLiteral("nomequipe"), club->nomClub.trimmed());
                        equipe.insert(QStringLiteral("indiceequipe"), QVariant());
                        equipe.insert(QStringLiteral("nodept"), club->noClub.left(3));
                        equipe.insert(QStringLiteral("noligue"), nullIfEmpty(club->noLigue));
                        equipe.insert(QStringLiteral("noclub"), club->noClub);
                        noEquipe = rules::AddEquipeIfNotExist(db, ctx.rules.noCompetition, equipe).noEquipe;
                        noLigue = nullIfEmpty(club->noLigue);
                        noDept = club->noClub.left(3);
                    }
                }
                if (!noLigue.isNull() || !noDept.isNull()) {
                    OrderedDict lieu(KeyMode::LowerCase);
                    lieu.insert(QStringLiteral("noligue"), noLigue);
                    lieu.insert(QStringLiteral("nodept"), noDept);
                    constats << athletes::UpdateAthleteFromDico(ctx, lieu, noAthlete.toInt()).findings;
                }
            }
            refuse = athletes::TestValidEngagementOnAthlete(*c, differe, noAthlete) == athletes::LicenceVerdict::Refuse;
            if (!refuse && resultats) {
                const std::optional<results::VerdictCategorie> accepte =
                    accepterResultat(*saisie, *e, differe, noAthlete, sexe, categorie, stocke(cleEngagement));
                refuse = !accepte;
                verdictCategorie = accepte.value_or(results::VerdictCategorie::Autorise);
            }
            if (refuse)
                return;
            garder = true;
        });
    } catch (const Error &e) {
        // The row's edits go, the name still open in its cell when an
        // athlete was picked in the typing-help list among them: left
        // there, the next Enter wrote it (a new athlete of that name, or
        // the row's athlete renamed).
        ecriture.reset();
        donnees.cancelEdit(grille);
        m->discardChanges();
        if (schema::collisionOf(e))
            montrerLigneCommeMaintenant(grille, row);
        throw;
    }
    if (fini || refuse)
        differe.showTold();
    if (fini)
        return;
    if (refuse) {
        // The name picked from is no more the row's than the athlete refused.
        donnees.cancelEdit(grille);
        if (relais) {
            // The leg's own cells are written all the same; it gets no runner.
            AffecteAthleteRelais(QVariant(), dejaDansCompetition, row, colonne);
            return;
        }
        // Nothing of the refused athlete stays: the row's edits go, and so
        // does an entry made for it on the list ("Nouvel engagement", a
        // read) still without athlete.
        const QVariant entree = m->key(row);
        m->revertRow();
        if (liste)
            retirerEngagementNouveau(*e, grille, entree);
        donnees.focus(grille);
        return;
    }
    // What the athlete was written without is shown once the write has
    // ended (committed, or taken back by a collision).
    const auto direConstats = qScopeGuard([&] {
        ecriture.reset();
        differe.showTold();
        athletes::AfficherConstatsAthlete(ctx.ui, constats);
    });
    // The row's athlete of an unknown licence, without a name, left for
    // another one: nobody's once the row is written (kept, it stayed counted
    // among the competition's athletes, a licence with no runner).
    const auto retirerAncien = [&] {
        // The competition's athletes may count one more.
        m_ws.raise(Evenement::AthleteCountChanged, c->infoAthlete(), -1);
        if (ancienAthlete.isNull() || ancienAthlete == noAthlete)
            return;
        if (athletes::RetirerAthleteSansNomDelaisse(db, ancienAthlete))
            m_ws.raise(Evenement::AthleteCountChanged, c->infoAthlete(), -1);
    };

    if (resultats) {
        AffecteAthleteResultat({.noAthlete = noAthlete, .noEquipe = noEquipe, .categorie = categorie, .sexe = sexe},
                               row, colonne, verdictCategorie == results::VerdictCategorie::Exception, &*ecriture);
        retirerAncien();
        return;
    }
    if (relais) {
        AffecteAthleteRelais(noAthlete, dejaDansCompetition, row, colonne, &*ecriture);
        retirerAncien();
        return;
    }
    // The entry's own cells are kept; the typed licence or name is not
    // written as such: the row shows its athlete.
    const OrderedMap<QString> gardees = m->rowTexts(row, grid::GridModel::Fields::Except, kColonnesAthlete);
    m->discardChanges();
    m->setRowTexts(row, gardees);
    m->setValue(row, m->column(QStringLiteral("noathlete")), noAthlete);
    m->setValue(row, m->column(QStringLiteral("noequipe")), noEquipe);
    if (m->key(row).toInt() == m_engagementNouveau)
        m_engagementNouveau = 0;
    // Its failure told once the write has ended.
    reference::MajClubReelAthlete(db, differe, ctx.rules.noCompetition);
    ecrireLigne(grille, row, colonne, &*ecriture);
    retirerAncien();
}

// ---------------------------------------------------------------------------
// The athlete fill-in of a result row.

void SaisieDonnee::AffecteAthleteResultat(const AthleteRemplissage &a, int row, const QString &colonne, bool exception,
                                          Transaction *ecriture)
{
    events::cEpreuve *e = m_ws.epreuve();
    results::cResultat *r = m_ws.resultat();
    results::PageResultatsInd *s = r ? r->saisie() : nullptr;
    competition::DataControls &donnees = m_ws.state().donnees();
    grid::GridModel *m = donnees.model(Grille::Resultats);
    if (!e || !s || m != &s->grille() || row < 0 || row >= m->rowCount())
        return;
    const qint64 noResultat = s->noResultat(row);
    const bool relais = s->contexte().ekiden();
    const QVariant noEngagement =
        m->recordValue(row, m->column(relais ? QStringLiteral("nocompositionrelais") : QStringLiteral("noengagement")));
    // The result's own cells are kept; the typed licence or name is not
    // written as such: the row shows its athlete.
    const OrderedMap<QString> gardees = m->rowTexts(row, grid::GridModel::Fields::Except, kColonnesAthlete);
    const QVariant athleteLu = m->recordValue(row, m->column(QStringLiteral("noathlete")));
    m->discardChanges();
    try {
        // One write, made only while the row holds the runner the grid read
        // (its entry or leg, and that one's athlete): another workstation's
        // runner typed there meanwhile never gets this athlete, nor loses
        // his finish.
        Transaction tr(m_ws.state().db());
        schema::checkRow(
            m_ws.state().db(), QStringLiteral("tResultat"), noResultat,
            {{{relais ? QStringLiteral("nocompositionrelais") : QStringLiteral("noengagement"), noEngagement}}});
        if (!relais && !noEngagement.isNull())
            schema::checkRow(m_ws.state().db(), QStringLiteral("tEngagement_Individuel"), noEngagement.toLongLong(),
                             {{{QStringLiteral("noathlete"), athleteLu}}});
        // A relay leg's runner is named on the leg, as the team's
        // composition does; the team entry stays.
        const qint32 entree = relais ? 0 : e->UpdateEngagement(noEngagement, a.noAthlete, a.noEquipe);
        m->setRowTexts(row, gardees);
        const grid::RowCommit commit = m->commitRow();
        if (commit.status == grid::RowCommit::Status::Failed && commit.error)
            throw *commit.error;
        if (relais)
            s->lierCoureurRelais(noEngagement.toLongLong(), a.noAthlete.toLongLong(), athleteLu);
        else
            s->lierEngagement(noResultat, entree, exception, noEngagement);
        tr.commit();
        if (ecriture)
            ecriture->commit();
    } catch (const Error &) {
        if (ecriture)
            ecriture->rollback();
        m->discardChanges();
        s->rafraichir(noResultat);
        throw;
    }
    const int at = s->rafraichir(noResultat);
    donnees.moveTo(Grille::Resultats, at >= 0 ? at : row, colonne);
    donnees.focus(Grille::Resultats);
}

void SaisieDonnee::montrerLigneCommeMaintenant(grid::Grille grille, int row)
{
    competition::DataControls &donnees = m_ws.state().donnees();
    grid::GridModel *m = donnees.model(grille);
    if (!m || row < 0 || row >= m->rowCount())
        return;
    if (grille == Grille::Resultats) {
        results::cResultat *r = m_ws.resultat();
        if (results::PageResultatsInd *s = r ? r->saisie() : nullptr; s && m == &s->grille()) {
            const int at = s->rafraichir(s->noResultat(row));
            if (m->rowCount() > 0)
                donnees.moveTo(grille, at >= 0 ? at : std::min(row, m->rowCount() - 1));
        }
        return;
    }
    const QVariant cle = m->key(row);
    // What was typed goes: kept, its cells as read would be written over
    // the row as it now stands.
    m->revertRow();
    if (cle.isNull() || m->refreshRow(cle))
        return;
    // Deleted there: the grid no longer shows it.
    m->reload();
    if (m->rowCount() > 0)
        donnees.moveTo(grille, std::min(row, m->rowCount() - 1));
}

// ---------------------------------------------------------------------------
// The fill-in's last step on a relay leg.

std::optional<rules::Equipe> SaisieDonnee::equipeComposee() const
{
    const competition::DataControls &donnees = m_ws.state().donnees();
    const grid::GridModel *m = donnees.model(Grille::EngagementEkiden);
    const int row = donnees.currentRow(Grille::EngagementEkiden);
    const competition::cCompetition *c = m_ws.competition();
    if (!c || !m || row < 0 || row >= m->rowCount())
        return std::nullopt;
    const QVariant noEquipe = m->value(row, QStringLiteral("noequipe"));
    if (noEquipe.isNull())
        return std::nullopt;
    const QList<rules::Equipe> equipes =
        rules::GetRstEquipe(m_ws.state().db(), rules::TeamLookup::ByNumber, noEquipe, c->NoCompetition());
    if (equipes.isEmpty())
        return std::nullopt;
    return equipes.first();
}

void SaisieDonnee::AffecteAthleteRelais(const QVariant &noAthlete, bool dejaDansCompetition, int row,
                                        const QString &colonne, Transaction *ecriture)
{
    competition::DataControls &donnees = m_ws.state().donnees();
    grid::GridModel *m = donnees.model(Grille::CompositionRelais);
    if (!m || row < 0 || row >= m->rowCount())
        return;
    // The leg's own cells are kept and written first; the typed licence or
    // name is not written as such: the leg shows its runner.
    const OrderedMap<QString> gardees = m->rowTexts(row, grid::GridModel::Fields::Except, kColonnesAthlete);
    m->discardChanges();
    m->setRowTexts(row, gardees);
    const auto ecrire = [&] {
        const grid::RowCommit commit = m->commitRow();
        if (commit.status == grid::RowCommit::Status::Failed && commit.error)
            throw *commit.error;
        return commit.left();
    };
    // The fill-in's write ends with the leg's: a leg left pending (its row
    // check) keeps the runner made for it.
    const auto finir = [ecriture] {
        if (ecriture)
            ecriture->commit();
    };
    try {
        if (!ecrire()) {
            finir();
            return;
        }
        if (!noAthlete.isNull()) {
            // The runner's data come from the base: rewritten under the
            // leg's own runner number, the leg would go on showing the
            // runner he was. The leg still holds the runner read (the
            // fill-in checked it in this write): read again, it is no
            // other workstation's runner taken for the one read.
            if (!dejaDansCompetition) {
                row = m->reload(m->key(row));
                if (row < 0) {
                    finir();
                    return;
                }
            }
            m->setValue(row, m->column(QStringLiteral("noathlete")), noAthlete);
            ecrire();
        }
        finir();
    } catch (const Error &) {
        if (ecriture)
            ecriture->rollback();
        donnees.cancelEdit(Grille::CompositionRelais);
        m->discardChanges();
        throw;
    }
    donnees.moveTo(Grille::CompositionRelais, row, colonne);
    donnees.focus(Grille::CompositionRelais);
}

// ---------------------------------------------------------------------------
// The team fill-in of an entry row.

void SaisieDonnee::AffecteInfoEquipeEngage(grid::Grille grille)
{
    lierEquipe(grille, RechercheEquipe::ParNom);
}

void SaisieDonnee::AffecteEquipeLigne(grid::Grille grille)
{
    if (grille == Grille::Resultats) {
        // On the results only a row with its entry has a team to relink.
        const competition::DataControls &donnees = m_ws.state().donnees();
        const grid::GridModel *m = donnees.model(grille);
        const int row = donnees.currentRow(grille);
        if (!m || row < 0 || row >= m->rowCount() || m->value(row, QStringLiteral("noengagement")).isNull())
            return;
    }
    lierEquipe(grille, RechercheEquipe::IndiceExact);
}

std::optional<rules::EquipeNommee> SaisieDonnee::GetNoEquipeLigne(grid::Grille grille, int row)
{
    const competition::cCompetition *c = m_ws.competition();
    const grid::GridModel *m = m_ws.state().donnees().model(grille);
    if (!c || !m)
        return std::nullopt;
    const QString nom = m->value(row, QStringLiteral("nomequipe")).toString().trimmed();
    if (nom.isEmpty())
        return std::nullopt;
    const QString indice = nzText(m->value(row, QStringLiteral("indiceequipe")));
    // A name never seen: a new team with the row's index, challenge, league
    // and department.
    const bool ekiden = grille == Grille::EngagementEkiden;
    OrderedDict equipe(KeyMode::LowerCase);
    equipe.insert(QStringLiteral("nomequipe"), nom);
    equipe.insert(QStringLiteral("indiceequipe"), indice.isEmpty() ? QVariant() : QVariant(val(indice)));
    equipe.insert(QStringLiteral("typeparticipant"), nullIfEmpty(m->value(row, QStringLiteral("typeparticipant"))));
    // On a team entry these are the team's, not an athlete's.
    equipe.insert(QStringLiteral("noligue"),
                  ekiden ? QVariant() : nullIfEmpty(m->value(row, QStringLiteral("noligue"))));
    equipe.insert(QStringLiteral("nodept"), ekiden ? QVariant() : nullIfEmpty(m->value(row, QStringLiteral("nodept"))));
    return rules::AddEquipeIfNotExist(m_ws.state().db(), c->NoCompetition(), equipe);
}

void SaisieDonnee::lierEquipe(grid::Grille grille, RechercheEquipe recherche)
{
    competition::cCompetition *c = m_ws.competition();
    events::cEpreuve *e = m_ws.epreuve();
    competition::DataControls &donnees = m_ws.state().donnees();
    grid::GridModel *m = donnees.model(grille);
    const int row = donnees.currentRow(grille);
    const bool ekiden = grille == Grille::EngagementEkiden;
    const bool resultats = grille == Grille::Resultats;
    if (!c || !e || !m || row < 0 || row >= m->rowCount() ||
        (grille != Grille::EngagementListe && !ekiden && !resultats))
        return;
    // A team typed while the typing-help list is shown waits for the pick:
    // the half-typed name is no team to make.
    if (m_ws.state().typingHelp().isShown()) {
        m->discardChanges();
        return;
    }
    const QString colonne = donnees.currentField(grille);
    // A leg result's team is its team entry's: a row whose bib is not typed
    // yet has none to take it.
    const bool relais = resultats && e->typeGestion() == TypeGestion::Ekiden;
    const QVariant noCompositionRelais =
        relais ? m->recordValue(row, m->column(QStringLiteral("nocompositionrelais"))) : QVariant();
    if (relais && noCompositionRelais.isNull()) {
        m->discardChanges();
        return;
    }
    // A result without entry is offered one before any team is made: a
    // refusal leaves the row and the teams as they were.
    const QVariant noEngagement = resultats ? m->value(row, QStringLiteral("noengagement")) : QVariant();
    if (resultats && !relais && noEngagement.isNull() &&
        m_ws.ui().message(QStringLiteral("Il n'existe pas d'engagement avec ce numéro de dossard.\r\n"
                                         "Voulez-vous créer l'engagement ?"),
                          Buttons::YesNo, Icon::Question, DefaultButton::First) != Answer::Yes) {
        m->discardChanges();
        return;
    }
    const QString nom = m->value(row, QStringLiteral("nomequipe")).toString().trimmed();
    const QString indice = nzText(m->value(row, QStringLiteral("indiceequipe")));
    const QVariant cleLigne = m->key(row);
    const QVariant ancienne = m->recordValue(row, m->column(QStringLiteral("noequipe")));
    QVariant noEquipe;
    std::optional<rules::Equipe> trouvee;
    std::optional<EquipeAjoutee> ajoutee;
    Database &db = m_ws.state().db();
    // The team found or made and the row's write are one transaction, begun
    // by checking that the row still holds the entry, runner and team read:
    // another workstation's team put there meanwhile is not written over,
    // and a row that collides leaves no team made for it.
    Transaction ecriture(db);
    try {
        verifierLiensLus(db, *m, row);
        // A typed name without index finds the team whatever its index; the
        // row's own name and index (IndiceExact) only that team.
        if (!nom.isEmpty() && recherche == RechercheEquipe::ParNom) {
            const QList<rules::Equipe> equipes =
                rules::GetRstEquipe(m_ws.state().db(), rules::TeamLookup::ByName, nom, c->NoCompetition(),
                                    isNumeric(indice) ? QVariant(indice.toInt()) : QVariant());
            if (!equipes.isEmpty()) {
                trouvee = equipes.first();
                noEquipe = trouvee->noEquipe;
            }
        }
        if (!trouvee) {
            if (const std::optional<rules::EquipeNommee> faite = GetNoEquipeLigne(grille, row)) {
                noEquipe = faite->noEquipe;
                if (faite->ajoutee && !cleLigne.isNull())
                    ajoutee = EquipeAjoutee{grille, cleLigne, faite->noEquipe};
            }
        }
    } catch (const Error &err) {
        ecriture.rollback();
        m->discardChanges();
        if (schema::collisionOf(err))
            montrerLigneCommeMaintenant(grille, row);
        throw;
    }
    // The typed name is not written into the team: the row is relinked. A
    // team given by its name keeps the row's other typed values; Delete on
    // the index drops them all before the row takes its team.
    const OrderedMap<QString> gardees = recherche == RechercheEquipe::ParNom
                                            ? m->rowTexts(row, grid::GridModel::Fields::Except, kColonnesEquipe)
                                            : OrderedMap<QString>{};
    m->discardChanges();
    QVariant entreeCreee;
    if (relais) {
        // The team entry takes the team, for all its legs; the runner keeps
        // his league and department.
        db.exec(QStringLiteral("UPDATE tEngagementEkiden SET NoEquipe = ? WHERE NoEngagement = "
                               "(SELECT NoEngagement FROM tCompositionRelais WHERE NoCompositionRelais = ?)"),
                {noEquipe, noCompositionRelais});
        m->setRowTexts(row, gardees);
        ecrireResultat(row, colonne, &ecriture);
        m_ws.raise(Evenement::EquipeCountChanged, c->equipe(), -1);
        return;
    }
    if (resultats) {
        // A result's team is its entry's: the event writes it, making the
        // entry (with the event's next bib) when the row has none.
        const qint32 entree = e->UpdateEngagement(noEngagement, m->value(row, QStringLiteral("noathlete")), noEquipe);
        if (noEngagement.isNull())
            entreeCreee = entree;
        m->setRowTexts(row, gardees);
        m->setValue(row, m->column(QStringLiteral("noengagement")), entree);
    } else {
        m->setRowTexts(row, gardees);
        m->setValue(row, m->column(QStringLiteral("noequipe")), noEquipe);
    }
    const QVariant noAthlete = m->value(row, QStringLiteral("noathlete"));
    if (!noAthlete.isNull() && trouvee && (!trouvee->noLigue.isNull() || !trouvee->noDept.isNull())) {
        OrderedDict lieu(KeyMode::LowerCase);
        lieu.insert(QStringLiteral("noligue"), trouvee->noLigue);
        lieu.insert(QStringLiteral("nodept"), trouvee->noDept);
        athletes::UpdateAthleteFromDico(athletes::contexteAthlete(*c), lieu, noAthlete.toInt());
    }
    if (resultats)
        ecrireResultat(row, colonne, &ecriture);
    else
        ecrireLigne(grille, row, colonne, &ecriture);
    // A team added for this row by its name alone, left for the one its
    // index then named: no entry names it, it goes, or every team typed in
    // two cells would leave a team without index and without entry behind.
    const std::optional<EquipeAjoutee> precedente = std::exchange(m_equipeAjoutee, ajoutee);
    const auto estPrecedente = [&precedente](const QVariant &no) {
        return !no.isNull() && no.toLongLong() == precedente->noEquipe;
    };
    if (precedente && precedente->grille == grille && precedente->cle == cleLigne && estPrecedente(ancienne) &&
        !noEquipe.isNull() && !estPrecedente(noEquipe))
        rules::SupprimerEquipeSansUsage(m_ws.state().db(), precedente->noEquipe);
    if (!entreeCreee.isNull())
        m_ws.raise(Evenement::EngagementCountChanged, *e, e->NbEngagementsListe());
    m_ws.raise(Evenement::EquipeCountChanged, c->equipe(), -1);
}

void SaisieDonnee::ecrireResultat(int row, const QString &colonne, Transaction *ecriture)
{
    results::cResultat *r = m_ws.resultat();
    results::PageResultatsInd *s = r ? r->saisie() : nullptr;
    competition::DataControls &donnees = m_ws.state().donnees();
    grid::GridModel *m = donnees.model(Grille::Resultats);
    if (!s || m != &s->grille())
        return;
    const qint64 noResultat = s->noResultat(row);
    const grid::RowCommit commit = m->commitRow();
    if (commit.status == grid::RowCommit::Status::Failed && commit.error)
        throw *commit.error;
    // What was written before the row goes with it; a row refused takes it
    // back, before its refusal is told.
    if (ecriture) {
        if (commit.left())
            ecriture->commit();
        else
            ecriture->rollback();
    }
    if (commit.status == grid::RowCommit::Status::Refused && commit.finding)
        TraiteErreur(m_ws.ui(), messageError(commit.finding->message));
    // The row shows its entry's team as the database now has it.
    const int at = s->rafraichir(noResultat);
    donnees.moveTo(Grille::Resultats, at >= 0 ? at : row, colonne);
    donnees.focus(Grille::Resultats);
}

void SaisieDonnee::AffecteEquipeNonLicencie(grid::Grille grille)
{
    // A shortcut: its failure is told here, once, and nothing more is written.
    try {
        equipeNonLicencie(grille);
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
}

void SaisieDonnee::equipeNonLicencie(grid::Grille grille)
{
    competition::cCompetition *c = m_ws.competition();
    if (!c)
        return;
    Database &db = m_ws.state().db();
    const qint32 noCompetition = c->NoCompetition();
    if (grille == Grille::EngagementFiche) {
        if (!m_infoAthEng)
            return;
        // The first team of that name, whatever its index; made once.
        const std::optional<competition::EquipeNonLicencie> nonLicencie =
            competition::equipeNonLicencie(db, noCompetition);
        if (!nonLicencie)
            return;
        if (nonLicencie->cree)
            m_ws.raise(Evenement::EquipeCountChanged, c->equipe(), -1);
        const rules::Equipe &equipe = nonLicencie->equipe;
        competition::FormState &p = m_infoAthEng->panneau();
        p.setText(QStringLiteral("nomequipe"), equipe.nomEquipe);
        p.setText(QStringLiteral("noligue"), nzText(equipe.noLigue));
        p.setText(QStringLiteral("nodept"), nzText(equipe.noDept));
        m_ws.raise(Evenement::ProprInfoAthleteEngagementChanged);
        return;
    }
    competition::DataControls &donnees = m_ws.state().donnees();
    grid::GridModel *m = donnees.model(grille);
    const int row = donnees.currentRow(grille);
    if (grille != Grille::EngagementListe || !m || row < 0 || row >= m->rowCount())
        return;
    // The team made and the row's write are one transaction: a row that
    // another workstation changed meanwhile leaves no team made for it.
    Transaction ecriture(db);
    const std::optional<competition::EquipeNonLicencie> nonLicencie = competition::equipeNonLicencie(db, noCompetition);
    if (!nonLicencie)
        return;
    const rules::Equipe &equipe = nonLicencie->equipe;
    const QString colonne = donnees.currentField(grille);
    const bool athlete = !m->value(row, QStringLiteral("noathlete")).isNull();
    const OrderedMap<QString> gardees =
        m->rowTexts(row, grid::GridModel::Fields::Except,
                    {"noequipe", "nomequipe", "indiceequipe", "typeparticipant", "nodept", "noligue"});
    m->discardChanges();
    m->setValue(row, m->column(QStringLiteral("noequipe")), equipe.noEquipe);
    if (athlete) {
        m->setValue(row, m->column(QStringLiteral("nodept")), equipe.noDept);
        m->setValue(row, m->column(QStringLiteral("noligue")), equipe.noLigue);
        m->setRowTexts(row, gardees);
    }
    ecrireLigne(grille, row, colonne, &ecriture);
    if (nonLicencie->cree)
        m_ws.raise(Evenement::EquipeCountChanged, c->equipe(), -1);
}

void SaisieDonnee::ecrireLigne(grid::Grille grille, int row, const QString &colonne, Transaction *ecriture)
{
    competition::DataControls &donnees = m_ws.state().donnees();
    grid::GridModel *m = donnees.model(grille);
    events::cEpreuve *e = m_ws.epreuve();
    const grid::RowCommit commit = m->commitRow();
    if (commit.status == grid::RowCommit::Status::Failed) {
        // What was made for the row goes with it, before its failure is told.
        if (ecriture)
            ecriture->rollback();
        if (commit.error)
            throw *commit.error;
        return;
    }
    // A row its check leaves pending keeps what was made for it.
    if (ecriture)
        ecriture->commit();
    if (commit.status == grid::RowCommit::Status::Refused) {
        if (commit.finding)
            TraiteErreur(m_ws.ui(), messageError(commit.finding->message));
        return;
    }
    // The row shows its athlete and team as the database now has them.
    const QVariant key = m->key(row);
    if (e && !key.isNull())
        e->RefreshEngagement(key.toInt(), true);
    const int at = key.isNull() ? row : m->rowOfKey(key);
    donnees.moveTo(grille, at, colonne);
    donnees.focus(grille);
}

} // namespace qp::workspace
