#include "model/teams/EtatListeEquipes.h"

#include "database/Catalogue.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"
#include "rules/ImpressionEquipe.h"

namespace qp::teams
{

using printing::TableImpression;
using printing::TypeImpression;

EtatListeEquipes::EtatListeEquipes(Database &db, Interaction &ui, qint32 noCompetition)
    : m_db(db), m_ui(ui), m_noCompetition(noCompetition)
{
}

EtatListeEquipes::~EtatListeEquipes() = default;

void EtatListeEquipes::DemandeImpression(printing::cImpression &moteur, TypeImpression code)
{
    m_code = code;
    moteur.Imprime(*this);
}

bool EtatListeEquipes::Imprime(printing::cImpression &moteur)
{
    if (m_code != TypeImpression::Equipes)
        return false;
    if (!m_etat)
        m_etat = reports::ReportDesign::loadNamed(QStringLiteral("crptEquipe_Ind"));
    const QList<QVariantMap> lignes = rules::LignesListeEquipes(m_db, m_noCompetition, champTri, triDecroissant);
    if (lignes.isEmpty()) {
        m_ui.message(QStringLiteral("Aucune donnée à imprimer !"), Buttons::Ok, Icon::Information);
        return false;
    }
    printing::AttenteImpression attente(m_ui, QStringLiteral("Préparation de l'impression des équipes."));
    moteur.CreerBaseImpression();
    moteur.CreerTableTitre(TableImpression::tTitre, true, {QStringLiteral("Liste des équipes")});
    printing::BaseImpression &base = moteur.base();
    base.CreerTableImpression(TableImpression::tImprime1, schema::table(QStringLiteral("tEquipe")).fields);
    base.ecrireLignes(TableImpression::tImprime1, lignes);
    return true;
}

} // namespace qp::teams
