#include "shell/CommandesImpression.h"

#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/ImpressionDetailTours.h"
#include "model/results/cResDetDuree.h"
#include "model/results/cResultat.h"
#include "model/teams/EtatListeEquipes.h"
#include "model/teams/EtatResultatsEquipe.h"
#include "model/teams/cEquipe.h"
#include "model/teams/cResultatEq.h"
#include "printing/Impression.h"
#include "printing/ImpressionEngagements.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/ImpressionsPreparees.h"
#include "workspace/Workspace.h"

namespace qp::shell
{

using printing::ClasseImprimable;
using printing::Portee;
using printing::PrintRequest;
using printing::TypeImpression;

CommandesImpression::CommandesImpression(workspace::Workspace &ws, Database &db, Interaction &ui,
                                         std::function<printing::cImpression *()> moteur)
    : m_ws(ws), m_db(db), m_ui(ui), m_moteur(std::move(moteur)),
      m_engagements(std::make_unique<printing::ImpressionEngagements>(db, ui)),
      m_resultats(std::make_unique<printing::ImpressionResultatsInd>(db, ui)),
      m_preparees(std::make_unique<printing::ImpressionsPreparees>(db, ui)),
      m_detailTours(std::make_unique<results::ImpressionDetailTours>(db, ui))
{
    m_preparees->ajouter(TypeImpression::Equipes, QStringLiteral("crptEquipe_Ind"),
                         QStringLiteral("Préparation de l'impression des équipes."), teams::PreparerListeEquipes);
}

CommandesImpression::~CommandesImpression() = default;

void CommandesImpression::enregistrer()
{
    workspace::Commandes &c = m_ws.commandes();
    c.add(QStringLiteral("ImprimeEngagementEp"), [this](const QVariantList &) { ImprimeEngagementEp(); });
    c.add(QStringLiteral("ImprimeEngagementCompet"), [this](const QVariantList &) { ImprimeEngagementCompet(); });
    c.add(QStringLiteral("ImprimeResultatInd"), [this](const QVariantList &) { ImprimeResultatInd(); });
    c.add(QStringLiteral("ImprimeResultatIndEpreuve"), [this](const QVariantList &) { ImprimeResultatIndEpreuve(); });
    c.add(QStringLiteral("ImprimeResultatIndCompet"),
          [this](const QVariantList &a) { ImprimeResultatIndCompet(a.value(0).toBool()); });
    c.add(QStringLiteral("ImprimeEquipeInd"), [this](const QVariantList &) { ImprimeEquipeInd(); });
    c.add(QStringLiteral("ImprimeResultatEqSimple"), [this](const QVariantList &) { ImprimeResultatEq(false); });
    c.add(QStringLiteral("ImprimeResultatEqDetail"), [this](const QVariantList &) { ImprimeResultatEq(true); });
    c.add(QStringLiteral("ImprimeDetailResultat"),
          [this](const QVariantList &a) { ImprimeDetailResultat(a.value(0).toBool()); });
}

PrintRequest CommandesImpression::demandeCourse(TypeImpression code, const races::cCourse &course, Portee portee)
{
    const events::cEpreuve &epreuve = course.epreuve();
    PrintRequest d = PrintRequest::of(code, epreuve.typeGestion());
    d.portee = portee;
    d.noCompetition = course.competition().NoCompetition();
    d.noEpreuve = epreuve.NoEpreuveCompetition;
    d.noCourse = course.NoCourse();
    d.plageResultat = course.plageEnVigueur();
    return d;
}

void CommandesImpression::demander(printing::Imprimable &objet, const PrintRequest &demande)
{
    if (printing::cImpression *moteur = m_moteur())
        moteur->Imprime(objet, demande);
}

void CommandesImpression::ImprimeEngagementEp()
{
    events::cEpreuve *ep = m_ws.epreuve();
    // The Ekiden entries print is another object's.
    if (!ep || ep->typeGestion() != reference::TypeGestion::Individuel)
        return;
    PrintRequest d = PrintRequest::of(TypeImpression::EngagementEpreuve);
    d.classe = ClasseImprimable::cEpreuveInd;
    d.portee = Portee::Epreuve;
    d.noCompetition = ep->competition().NoCompetition();
    d.noEpreuve = ep->NoEpreuveCompetition;
    demander(*m_engagements, d);
}

void CommandesImpression::ImprimeEngagementCompet()
{
    competition::cCompetition *c = m_ws.competition();
    if (!c || c->epreuves().Count() == 0)
        return;
    events::cEpreuve &premiere = c->epreuves().Item(1);
    if (premiere.typeGestion() != reference::TypeGestion::Individuel)
        return;
    PrintRequest d = PrintRequest::of(TypeImpression::EngagementCompetition);
    d.classe = ClasseImprimable::cEpreuveInd;
    d.portee = Portee::Competition;
    d.noCompetition = c->NoCompetition();
    d.noEpreuve = premiere.NoEpreuveCompetition;
    demander(*m_engagements, d);
}

void CommandesImpression::ImprimeResultatInd()
{
    results::cResultat *r = m_ws.resultat();
    if (!r)
        return;
    PrintRequest d = demandeCourse(TypeImpression::ResultatIndCourse, r->Parent(), Portee::Course);
    d.classe = ClasseImprimable::cResultatInd;
    demander(*m_resultats, d);
}

void CommandesImpression::ImprimeResultatIndEpreuve()
{
    events::cEpreuve *ep = m_ws.epreuve();
    if (!ep || ep->typeGestion() != reference::TypeGestion::Individuel || ep->courses().Count() == 0)
        return;
    PrintRequest d = demandeCourse(TypeImpression::ResultatIndEpreuve, ep->courses().Item(1), Portee::Epreuve);
    d.classe = ClasseImprimable::cResultatInd;
    demander(*m_resultats, d);
}

void CommandesImpression::ImprimeResultatIndCompet(bool presse)
{
    competition::cCompetition *c = m_ws.competition();
    if (!c)
        return;
    // The first event that has a race hands the request to its first race.
    for (events::cEpreuve *ep : c->epreuves().items()) {
        const std::vector<races::cCourse *> courses = ep->courses().items();
        if (courses.empty())
            continue;
        PrintRequest d = demandeCourse(presse ? TypeImpression::ResultatPresse : TypeImpression::ResultatIndCompetition,
                                       *courses.front(), Portee::Competition);
        d.classe = ClasseImprimable::cResultatInd;
        demander(*m_resultats, d);
        return;
    }
}

void CommandesImpression::ImprimeEquipeInd()
{
    competition::cCompetition *c = m_ws.competition();
    if (!c)
        return;
    PrintRequest d = PrintRequest::of(TypeImpression::Equipes, m_ws.typeGestion());
    d.classe = ClasseImprimable::cEquipeInd;
    d.portee = Portee::Competition;
    d.noCompetition = c->NoCompetition();
    // The list comes in the order the teams grid shows.
    d.triGrille = {c->equipe().ChampTri, c->equipe().TriDecroissant};
    demander(*m_preparees, d);
}

void CommandesImpression::ImprimeResultatEq(bool detail)
{
    teams::cResultatEq *r = m_ws.resultatEq();
    if (!r)
        return;
    PrintRequest d = demandeCourse(detail ? TypeImpression::ResultatEqDetail : TypeImpression::ResultatEqSimple,
                                   r->Parent(), Portee::Course);
    d.classe = ClasseImprimable::cResultatEqInd;
    // The ranking as the page shows it.
    m_resultatsEquipe = std::make_unique<teams::EtatResultatsEquipe>(m_db, m_ui, r->vue);
    demander(*m_resultatsEquipe, d);
}

void CommandesImpression::ImprimeDetailResultat(bool resultatCourant)
{
    results::cResultat *r = m_ws.resultat();
    if (!r || !r->Parent().EpreuveDuree())
        return;
    PrintRequest d = demandeCourse(resultatCourant ? TypeImpression::DetailResultat : TypeImpression::DetailCourse,
                                   r->Parent(), Portee::Course);
    d.classe = ClasseImprimable::cResDetDuree;
    if (resultatCourant) {
        const results::cResDetDuree *tours = r->cResDetail();
        d.noResultat = tours ? tours->NoResultat() : std::nullopt;
    }
    demander(*m_detailTours, d);
}

} // namespace qp::shell
