#include "model/teams/EtatListeEquipes.h"

#include "database/Catalogue.h"
#include "printing/Impression.h"
#include "rules/ImpressionEquipe.h"

namespace qp::teams
{

using printing::TableImpression;

bool PreparerListeEquipes(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                          reports::ReportDesign &etat)
{
    (void)etat;
    const QString champTri = demande.triGrille.champ.isEmpty() ? QStringLiteral("nomequipe") : demande.triGrille.champ;
    const QList<QVariantMap> lignes =
        rules::LignesListeEquipes(db, demande.noCompetition, champTri, demande.triGrille.decroissant);
    if (lignes.isEmpty())
        return false;
    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, printing::EnteteCompetition::lire(db, demande.noCompetition),
                         {QStringLiteral("Liste des équipes")});
    base.CreerTableImpression(TableImpression::tImprime1, schema::table(QStringLiteral("tEquipe")).fields);
    base.ecrireLignes(TableImpression::tImprime1, lignes);
    return true;
}

} // namespace qp::teams
