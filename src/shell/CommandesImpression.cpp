#include "shell/CommandesImpression.h"

#include "jury/ImpressionJury.h"
#include "model/competition/EtatRecords.h"
#include "model/competition/ImpressionStatistiques.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/EtatsEkiden.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/EtatPodium.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/ImpressionDetailTours.h"
#include "model/results/cResDetDuree.h"
#include "model/results/cResultat.h"
#include "model/teams/EtatListeEquipes.h"
#include "model/teams/EtatResultatsEquipe.h"
#include "model/teams/cEquipe.h"
#include "model/teams/cResultatEq.h"
#include "platform/Interaction.h"
#include "printing/Impression.h"
#include "printing/ImpressionEngagements.h"
#include "printing/ImpressionQualifies.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/ImpressionsPreparees.h"
#include "printing/ListeMutes.h"
#include "printing/PlacingTable.h"
#include "workspace/Workspace.h"

namespace qp::shell
{

using printing::ClasseImprimable;
using printing::Portee;
using printing::PrintRequest;
using printing::TypeImpression;

void ajouterImpressionsPreparees(printing::ImpressionsPreparees &preparees)
{
    preparees.ajouter(TypeImpression::Equipes, QStringLiteral("crptEquipe_Ind"),
                      QStringLiteral("Préparation de l'impression des équipes."), teams::PreparerListeEquipes);
    preparees.ajouter(TypeImpression::Qualifies, QStringLiteral("crptQualif"),
                      QStringLiteral("Préparation de l'impression des qualifiés."), printing::PrepareEtatQualif);
    preparees.ajouter(TypeImpression::PlacingTable, QStringLiteral("crptStatPT"),
                      QStringLiteral("Préparation de l'impression des statistiques."),
                      printing::PrepareEtatPlacingTable);
    preparees.ajouter(TypeImpression::ListeMutes, QStringLiteral("crptStatListeMute"), QStringLiteral(" "),
                      printing::PrepareListeMutes);
    const QString attenteStat = QStringLiteral("Préparation de l'impression des statistiques.");
    for (TypeImpression code :
         {TypeImpression::StatEngageEpreuve, TypeImpression::StatEngageEquipe, TypeImpression::StatArrivantCourse,
          TypeImpression::StatArrivantEquipe, TypeImpression::StatChallengeCourse, TypeImpression::StatChallengeEquipe,
          TypeImpression::StatNiveau})
        preparees.ajouter(code, QStringLiteral("CrptStat_Categ"), attenteStat, competition::PreparerStatistiques);
    preparees.ajouter(TypeImpression::StatQualifiable, QStringLiteral("crptStat_Qualifiable"), attenteStat,
                      competition::PreparerStatQualifiable);
    preparees.ajouter(TypeImpression::Records, QStringLiteral("crptRecord"),
                      QStringLiteral("Préparation de l'impression des records."), competition::PreparerRecords);
    preparees.ajouter(TypeImpression::Podiums, QStringLiteral("crptPodium"),
                      QStringLiteral("Préparation de l'impression des podiums."), races::PreparerPodiums);
    preparees.ajouter(TypeImpression::Jury, QStringLiteral("crptJury"),
                      QStringLiteral("Préparation de l'impression du Jury."), jury::PreparerListeJury);
}

CommandesImpression::CommandesImpression(workspace::Workspace &ws, Database &db, Interaction &ui,
                                         std::function<printing::cImpression *()> moteur)
    : m_ws(ws), m_db(db), m_ui(ui), m_moteur(std::move(moteur)),
      m_engagements(std::make_unique<printing::ImpressionEngagements>(db, ui)),
      m_resultats(std::make_unique<printing::ImpressionResultatsInd>(db, ui)),
      m_preparees(std::make_unique<printing::ImpressionsPreparees>(db, ui)),
      m_ekiden(std::make_unique<ekiden::ImpressionsEkiden>(db, ui)),
      m_detailTours(std::make_unique<results::ImpressionDetailTours>(db, ui))
{
    ajouterImpressionsPreparees(*m_preparees);
}

CommandesImpression::~CommandesImpression() = default;

namespace
{

using T = TypeImpression;

constexpr CommandeImpression kCommandes[] = {
    {"ImprimeResultatEqSimple", T::ResultatEqSimple, Portee::Course},
    {"ImprimeResultatEqDetail", T::ResultatEqDetail, Portee::Course},
    {"ImprimeResultatEqInter", T::ResultatEkidenInter, Portee::Course},
    {"ImprimeResultatInd", T::ResultatIndCourse, Portee::Course},
    {"ImprimeEngagementEp", T::EngagementEpreuve, Portee::Epreuve},
    {"ImprimeEngagementCompet", T::EngagementCompetition, Portee::Competition},
    {"ImprimeResultatIndCompet", T::ResultatIndCompetition, Portee::Competition, T::ResultatPresse},
    {"ImprimeResultatIndEpreuve", T::ResultatIndEpreuve, Portee::Epreuve},
    {"ImprimeEquipeInd", T::Equipes, Portee::Competition},
    {"ImprimeDetailResultat", T::DetailCourse, Portee::Course, T::DetailResultat},
    {"ImprimeQualifCourse", T::Qualifies, Portee::Course},
    {"ImprimeQualifEpreuve", T::Qualifies, Portee::Epreuve},
    {"ImprimeQualifCompet", T::Qualifies, Portee::Competition},
    {"ImprimerStatNbEngageEpreuve", T::StatEngageEpreuve, Portee::Competition},
    {"ImprimerStatNbEngageEquipe", T::StatEngageEquipe, Portee::Competition},
    {"ImprimerStatNbArrivantCourse", T::StatArrivantCourse, Portee::Competition},
    {"ImprimerStatNbArrivantEquipe", T::StatArrivantEquipe, Portee::Competition},
    {"ImprimerStatNbChallengeCourse", T::StatChallengeCourse, Portee::Competition},
    {"ImprimerStatNbChallengeEquipe", T::StatChallengeEquipe, Portee::Competition},
    {"ImprimerStatPlacingTable", T::PlacingTable, Portee::Competition},
    {"ImprimerStatPlacingTableCourse", T::PlacingTable, Portee::Course},
    {"ImprimerStatNiveau", T::StatNiveau, Portee::Competition},
    {"ImprimerStatQualifiable", T::StatQualifiable, Portee::Competition},
    {"ImprimerStatListeMutes", T::ListeMutes, Portee::Competition},
    {"ImprimerRecordCompet", T::Records, Portee::Competition},
    {"ImprimerPodiumCompet", T::Podiums, Portee::Competition},
    {"ImprimerPodiumCourse", T::Podiums, Portee::Course},
    {"DemandeImpressionJury", T::Jury, Portee::Competition},
};

} // namespace

std::span<const CommandeImpression> commandesImpression()
{
    return kCommandes;
}

namespace
{

bool individuel(const events::cEpreuve &e)
{
    return e.typeGestion() == reference::TypeGestion::Individuel;
}

// The entries of an event print in the order of its entries grid; the
// teams of an Ekiden event as its team results page filters them.
void ordreEtFiltresEpreuve(PrintRequest &d, const events::cEpreuve &e)
{
    if (const auto *ek = dynamic_cast<const ekiden::cEpreuveEk *>(&e)) {
        d.criteresEquipes = ek->criteresResultats;
        d.triGrille = {ek->triEngagementsEk.field, ek->triEngagementsEk.descending};
    } else {
        d.triGrille = {e.triEngagements().field, e.triEngagements().descending};
    }
}

// A request over the entries of the event, or of its whole competition.
PrintRequest demandeEpreuve(TypeImpression code, events::cEpreuve &e, Portee portee)
{
    PrintRequest d = PrintRequest::of(code, e.typeGestion());
    d.classe = individuel(e) ? ClasseImprimable::cEpreuveInd : ClasseImprimable::cEpreuveEk;
    d.portee = portee;
    d.noCompetition = e.competition().NoCompetition();
    d.noEpreuve = e.NoEpreuveCompetition();
    if (portee == Portee::Epreuve)
        d.plageDossards = e.plageEnVigueur();
    ordreEtFiltresEpreuve(d, e);
    return d;
}

// A request over the whole competition, printed by an object of `classe`.
PrintRequest demandeCompetition(TypeImpression code, competition::cCompetition &c, reference::TypeGestion gestion,
                                ClasseImprimable classe)
{
    PrintRequest d = PrintRequest::of(code, gestion);
    d.classe = classe;
    d.portee = Portee::Competition;
    d.noCompetition = c.NoCompetition();
    return d;
}

// The first race of the first event that has one.
races::cCourse *premiereCourse(competition::cCompetition &c)
{
    for (events::cEpreuve *e : c.epreuves().items()) {
        const std::vector<races::cCourse *> courses = e->courses().items();
        if (!courses.empty())
            return courses.front();
    }
    return nullptr;
}

} // namespace

void CommandesImpression::enregistrer()
{
    workspace::Commandes &commandes = m_ws.commandes();
    for (const CommandeImpression &c : commandesImpression()) {
        if (!imprimable(c.code) && (c.siVrai == T::Aucun || !imprimable(c.siVrai)))
            continue;
        commandes.add(QLatin1String(c.nom), [this, c](const QVariantList &args) {
            Imprime(c.siVrai != T::Aucun && args.value(0).toBool() ? c.siVrai : c.code, c.depuis);
        });
    }
}

bool CommandesImpression::imprimable(TypeImpression code) const
{
    switch (code) {
    case T::ResultatEqSimple:
    case T::ResultatEqDetail:
    case T::ResultatEkidenInter:
    case T::ResultatIndCourse:
    case T::EngagementEpreuve:
    case T::EngagementCompetition:
    case T::ResultatIndCompetition:
    case T::ResultatIndEpreuve:
    case T::ResultatPresse:
    case T::DetailResultat:
    case T::DetailCourse:
        return true;
    default:
        return m_preparees->imprime(code);
    }
}

printing::Imprimable *CommandesImpression::imprimable(const PrintRequest &demande)
{
    switch (demande.code) {
    case T::ResultatEkidenInter:
        return demande.ekiden() ? m_ekiden.get() : nullptr;
    case T::ResultatEqSimple:
    case T::ResultatEqDetail: {
        if (demande.ekiden())
            return m_ekiden.get();
        // The ranking as the page shows it.
        teams::cResultatEq *r = m_ws.resultatEq();
        if (!r)
            return nullptr;
        m_resultatsEquipe =
            std::make_unique<teams::EtatResultatsEquipe>(m_db, m_ui, r->vue, m_ws.state().modeTempsReel());
        return m_resultatsEquipe.get();
    }
    case T::ResultatIndCourse:
    case T::ResultatIndCompetition:
    case T::ResultatIndEpreuve:
    case T::ResultatPresse:
        return m_resultats.get();
    case T::EngagementEpreuve:
    case T::EngagementCompetition:
        // The entries of an Ekiden event are its team entries and their legs.
        if (demande.ekiden())
            return demande.code == T::EngagementEpreuve ? m_ekiden.get() : nullptr;
        return m_engagements.get();
    case T::DetailResultat:
    case T::DetailCourse:
        return m_detailTours.get();
    case T::Qualifies:
        // The Ekiden sheet is another object's.
        return demande.ekiden() ? m_ekiden.get() : m_preparees.get();
    default:
        return m_preparees->imprime(demande.code) ? m_preparees.get() : nullptr;
    }
}

void CommandesImpression::Imprime(TypeImpression code, Portee depuis)
{
    // What the grids show as typed is printed: a row being edited is written
    // first (or, refused, stops the print with its message). An entry typed
    // and left on the top row printed without its first name and birth.
    if (!m_ws.quitterLignes())
        return;
    // A request that no object takes (no event, no race) ends there,
    // without a print and without a word; the lap details of a race not run
    // over a fixed duration have nothing to print, and say so.
    const std::optional<std::vector<PrintRequest>> liste = demandes(code, depuis);
    if (!liste)
        return;
    if (liste->empty()) {
        if (code == T::DetailCourse || code == T::DetailResultat)
            m_ui.message(printing::kAucuneDonnee, Buttons::Ok, Icon::Information);
        return;
    }
    printing::cImpression *moteur = m_moteur();
    if (!moteur)
        return;
    for (const PrintRequest &demande : *liste)
        if (printing::Imprimable *objet = imprimable(demande))
            moteur->Imprime(*objet, demande);
}

void CommandesImpression::ImprimerPodiums(int typePodium, qint32 noCompetition, qint32 noCourse)
{
    printing::cImpression *moteur = m_moteur();
    if (!moteur)
        return;
    PrintRequest d = PrintRequest::of(T::Podiums, m_ws.typeGestion());
    d.classe = ClasseImprimable::cCourseInd;
    d.portee = noCourse != 0 ? Portee::Course : Portee::Competition;
    d.noCompetition = noCompetition;
    d.noCourse = noCourse;
    d.typePodium = static_cast<qint8>(typePodium == 3 ? -1 : typePodium);
    moteur->Imprime(*m_preparees, d);
}

std::optional<std::vector<PrintRequest>> CommandesImpression::demandes(TypeImpression code, Portee depuis) const
{
    switch (depuis) {
    case Portee::Competition:
        return depuisCompetition(code);
    case Portee::Epreuve:
        return depuisEpreuve(code);
    case Portee::Course:
        return depuisCourse(code);
    }
    return std::nullopt;
}

PrintRequest CommandesImpression::demandeCourse(TypeImpression code, const races::cCourse &course, Portee portee)
{
    const events::cEpreuve &epreuve = course.epreuve();
    PrintRequest d = PrintRequest::of(code, epreuve.typeGestion());
    d.classe = individuel(epreuve) ? ClasseImprimable::cCourseInd : ClasseImprimable::cCourseEk;
    d.portee = portee;
    d.noCompetition = course.competition().NoCompetition();
    d.noEpreuve = epreuve.NoEpreuveCompetition();
    d.noCourse = course.NoCourse();
    d.plageResultat = course.plageEnVigueur();
    d.triCriteres = course.triQualif;
    ordreEtFiltresEpreuve(d, epreuve);
    return d;
}

std::optional<std::vector<PrintRequest>> CommandesImpression::depuisCompetition(TypeImpression code) const
{
    competition::cCompetition *c = m_ws.competition();
    if (!c)
        return std::nullopt;
    std::vector<PrintRequest> liste;
    switch (code) {
    case T::EngagementCompetition: {
        // The entries of every event, through the first one. An Ekiden
        // event prints its own entries only: nothing is asked then.
        if (m_ws.typeGestion() == reference::TypeGestion::Ekiden)
            return std::nullopt;
        if (c->epreuves().Count() == 0)
            break;
        liste.push_back(demandeEpreuve(code, c->epreuves().Item(1), Portee::Competition));
        break;
    }
    case T::ResultatIndCompetition:
    case T::ResultatPresse:
    case T::PlacingTable:
    case T::Podiums:
        // The first race of the first event that has one prints the
        // whole competition.
        if (races::cCourse *course = premiereCourse(*c)) {
            PrintRequest d = demandeCourse(code, *course, Portee::Competition);
            // An Ekiden competition's results are its first leg's: the leg
            // prints its own rows, without real times.
            if (code == T::ResultatIndCompetition || code == T::ResultatPresse)
                d.classe =
                    individuel(course->epreuve()) ? ClasseImprimable::cResultatInd : ClasseImprimable::cResultatEk;
            liste.push_back(d);
        }
        break;
    case T::Qualifies: {
        // The first race of every event that has one asks in turn, each
        // request taking the dialog from the one before: the last one prints
        // the sheet of the whole competition, once.
        races::cCourse *derniere = nullptr;
        for (events::cEpreuve *e : c->epreuves().items())
            if (const std::vector<races::cCourse *> courses = e->courses().items(); !courses.empty())
                derniere = courses.front();
        if (derniere)
            liste.push_back(demandeCourse(code, *derniere, Portee::Competition));
        break;
    }
    case T::Equipes: {
        const reference::TypeGestion gestion = m_ws.typeGestion();
        PrintRequest d = demandeCompetition(code, *c, gestion,
                                            gestion == reference::TypeGestion::Ekiden ? ClasseImprimable::cEquipeEk
                                                                                      : ClasseImprimable::cEquipeInd);
        // The list comes in the order the teams grid shows.
        d.triGrille = {c->equipe().tri().field, c->equipe().tri().descending};
        liste.push_back(d);
        break;
    }
    case T::Jury:
    case T::StatEngageEpreuve:
    case T::StatEngageEquipe:
    case T::StatArrivantCourse:
    case T::StatArrivantEquipe:
    case T::StatChallengeCourse:
    case T::StatChallengeEquipe:
    case T::StatNiveau:
    case T::StatQualifiable:
    case T::Records:
    case T::ListeMutes: {
        // The competition prints these itself.
        liste.push_back(demandeCompetition(code, *c, m_ws.typeGestion(), ClasseImprimable::cCompetition));
        break;
    }
    default:
        return std::nullopt;
    }
    return liste;
}

std::optional<std::vector<PrintRequest>> CommandesImpression::depuisEpreuve(TypeImpression code) const
{
    events::cEpreuve *e = m_ws.epreuve();
    if (!e)
        return std::nullopt;
    std::vector<PrintRequest> liste;
    switch (code) {
    case T::EngagementEpreuve:
        liste.push_back(demandeEpreuve(code, *e, Portee::Epreuve));
        break;
    case T::ResultatIndEpreuve:
        // The results of an Ekiden event are printed by team.
        if (!individuel(*e))
            return std::nullopt;
        [[fallthrough]];
    case T::Qualifies:
        // The event's first race prints the whole event.
        if (const std::vector<races::cCourse *> courses = e->courses().items(); !courses.empty()) {
            PrintRequest d = demandeCourse(code, *courses.front(), Portee::Epreuve);
            if (code == T::ResultatIndEpreuve)
                d.classe = ClasseImprimable::cResultatInd;
            liste.push_back(d);
        }
        break;
    default:
        return std::nullopt;
    }
    return liste;
}

std::optional<std::vector<PrintRequest>> CommandesImpression::depuisCourse(TypeImpression code) const
{
    // The results of the race of the results node, the team results of the
    // race of the team results node, else the selected race.
    switch (code) {
    case T::ResultatIndCourse: {
        results::cResultat *r = m_ws.resultat();
        if (!r)
            return std::nullopt;
        PrintRequest d = demandeCourse(code, r->Parent(), Portee::Course);
        // A leg's results are the Ekiden's: no real times to print.
        d.classe = individuel(r->Parent().epreuve()) ? ClasseImprimable::cResultatInd : ClasseImprimable::cResultatEk;
        return std::vector<PrintRequest>{d};
    }
    case T::DetailCourse:
    case T::DetailResultat: {
        // The lap details of the race selected, on its node as on its results
        // page, whether or not a results node was opened before; a race not
        // run over a fixed duration has none.
        races::cCourse *course = m_ws.course();
        if (!course)
            return std::nullopt;
        if (!course->EpreuveDuree())
            return std::vector<PrintRequest>{};
        PrintRequest d = demandeCourse(code, *course, Portee::Course);
        d.classe = ClasseImprimable::cResDetDuree;
        if (code == T::DetailResultat) {
            const results::cResDetDuree *tours = course->resultat().cResDetail();
            d.noResultat = tours ? tours->NoResultat() : std::nullopt;
        }
        return std::vector<PrintRequest>{d};
    }
    case T::ResultatEqSimple:
    case T::ResultatEqDetail:
    case T::ResultatEkidenInter: {
        teams::cResultatEq *r = m_ws.resultatEq();
        if (!r) {
            // The team results of the Ekiden event shown.
            events::cEpreuve *e = m_ws.epreuve();
            if (!e || individuel(*e))
                return std::nullopt;
            PrintRequest d = demandeEpreuve(code, *e, Portee::Epreuve);
            d.classe = ClasseImprimable::cResultatEqEk;
            return std::vector<PrintRequest>{d};
        }
        PrintRequest d = demandeCourse(code, r->Parent(), Portee::Course);
        d.classe = r->Parent().epreuve().typeGestion() == reference::TypeGestion::Ekiden
                       ? ClasseImprimable::cResultatEqEk
                       : ClasseImprimable::cResultatEqInd;
        return std::vector<PrintRequest>{d};
    }
    case T::Qualifies:
    case T::PlacingTable:
    case T::Podiums: {
        races::cCourse *course = m_ws.course();
        if (!course)
            return std::nullopt;
        PrintRequest d = demandeCourse(code, *course, Portee::Course);
        if (code == T::Podiums)
            d.typePodium = 0; // the race's individual podiums
        return std::vector<PrintRequest>{d};
    }
    default:
        return std::nullopt;
    }
}

} // namespace qp::shell
