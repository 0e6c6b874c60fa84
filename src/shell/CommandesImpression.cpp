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
#include "workspace/Workspace.h"

namespace qp::shell
{

using printing::TypeImpression;

CommandesImpression::CommandesImpression(workspace::Workspace &ws, Database &db, Interaction &ui,
                                         std::function<printing::cImpression *()> moteur)
    : m_ws(ws), m_db(db), m_ui(ui), m_moteur(std::move(moteur))
{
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

printing::ImpressionEngagements &CommandesImpression::engagements(qint32 noEpreuve)
{
    auto &objet = m_engagements[noEpreuve];
    if (!objet)
        objet = std::make_shared<printing::ImpressionEngagements>(m_db, m_ui, noEpreuve);
    return *objet;
}

printing::ImpressionResultatsInd &CommandesImpression::resultats(qint32 noCourse)
{
    auto &objet = m_resultats[noCourse];
    if (!objet)
        objet = std::make_shared<printing::ImpressionResultatsInd>(m_db, m_ui, noCourse);
    return *objet;
}

void CommandesImpression::ImprimeEngagementEp()
{
    events::cEpreuve *ep = m_ws.epreuve();
    printing::cImpression *moteur = m_moteur();
    // The Ekiden entries print is another object's.
    if (!ep || !moteur || ep->typeGestion() != reference::TypeGestion::Individuel)
        return;
    engagements(ep->NoEpreuveCompetition).DemandeImpression(*moteur, TypeImpression::EngagementEpreuve, 0);
}

void CommandesImpression::ImprimeEngagementCompet()
{
    competition::cCompetition *c = m_ws.competition();
    printing::cImpression *moteur = m_moteur();
    if (!c || !moteur || c->epreuves().Count() == 0)
        return;
    events::cEpreuve &premiere = c->epreuves().Item(1);
    if (premiere.typeGestion() != reference::TypeGestion::Individuel)
        return;
    engagements(premiere.NoEpreuveCompetition)
        .DemandeImpression(*moteur, TypeImpression::EngagementCompetition, c->NoCompetition());
}

void CommandesImpression::ImprimeResultatInd()
{
    results::cResultat *r = m_ws.resultat();
    printing::cImpression *moteur = m_moteur();
    if (!r || !moteur)
        return;
    printing::ImpressionResultatsInd &objet = resultats(r->Parent().NoCourse());
    objet.plageResultat = r->Parent().plageEnVigueur();
    objet.DemandeImpression(*moteur, TypeImpression::ResultatIndCourse);
}

void CommandesImpression::ImprimeResultatIndEpreuve()
{
    events::cEpreuve *ep = m_ws.epreuve();
    printing::cImpression *moteur = m_moteur();
    if (!ep || !moteur || ep->typeGestion() != reference::TypeGestion::Individuel || ep->courses().Count() == 0)
        return;
    races::cCourse &premiere = ep->courses().Item(1);
    printing::ImpressionResultatsInd &objet = resultats(premiere.NoCourse());
    objet.plageResultat = premiere.plageEnVigueur();
    objet.DemandeImpression(*moteur, TypeImpression::ResultatIndEpreuve);
}

void CommandesImpression::ImprimeResultatIndCompet(bool presse)
{
    competition::cCompetition *c = m_ws.competition();
    printing::cImpression *moteur = m_moteur();
    if (!c || !moteur)
        return;
    // The first event that has a race hands the request to its first race.
    for (events::cEpreuve *ep : c->epreuves().items()) {
        const std::vector<races::cCourse *> courses = ep->courses().items();
        if (courses.empty())
            continue;
        const races::cCourse &premiere = *courses.front();
        printing::ImpressionResultatsInd &objet = resultats(premiere.NoCourse());
        objet.plageResultat = premiere.plageEnVigueur();
        objet.typeGestion = ep->typeGestion() == reference::TypeGestion::Individuel ? 1 : 2;
        objet.DemandeImpression(*moteur,
                                presse ? TypeImpression::ResultatPresse : TypeImpression::ResultatIndCompetition);
        return;
    }
}

void CommandesImpression::ImprimeEquipeInd()
{
    competition::cCompetition *c = m_ws.competition();
    printing::cImpression *moteur = m_moteur();
    if (!c || !moteur)
        return;
    auto &objet = m_equipes[c->NoCompetition()];
    if (!objet)
        objet = std::make_shared<teams::EtatListeEquipes>(m_db, m_ui, c->NoCompetition());
    // The list comes in the order the teams grid shows.
    objet->champTri = c->equipe().ChampTri;
    objet->triDecroissant = c->equipe().TriDecroissant;
    objet->DemandeImpression(*moteur, TypeImpression::Equipes);
}

void CommandesImpression::ImprimeResultatEq(bool detail)
{
    teams::cResultatEq *r = m_ws.resultatEq();
    printing::cImpression *moteur = m_moteur();
    if (!r || !moteur)
        return;
    const qint32 noCourse = r->Parent().NoCourse();
    auto &objet = m_resultatsEquipe[noCourse];
    if (!objet)
        objet = std::make_shared<teams::EtatResultatsEquipe>(m_db, m_ui, noCourse);
    objet->vue = r->vue;
    objet->DemandeImpression(*moteur, detail ? TypeImpression::ResultatEqDetail : TypeImpression::ResultatEqSimple);
}

void CommandesImpression::ImprimeDetailResultat(bool resultatCourant)
{
    results::cResultat *r = m_ws.resultat();
    printing::cImpression *moteur = m_moteur();
    if (!r || !moteur || !r->Parent().EpreuveDuree())
        return;
    const qint32 noCourse = r->Parent().NoCourse();
    auto &objet = m_detailTours[noCourse];
    if (!objet)
        objet = std::make_shared<results::ImpressionDetailTours>(m_db, m_ui, noCourse);
    if (resultatCourant) {
        const results::cResDetDuree *tours = r->cResDetail();
        objet->DemandeImpression(*moteur, TypeImpression::DetailResultat, tours ? tours->NoResultat() : std::nullopt);
    } else {
        objet->DemandeImpression(*moteur, TypeImpression::DetailCourse);
    }
}

} // namespace qp::shell
