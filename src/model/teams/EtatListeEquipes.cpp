/*
 * Prints a competition's teams by joining two reads: the rules give the printable fields of the
 * teams, the grid model gives only the order of the team numbers. The rows are keyed by team
 * number, then picked out in grid order, so the print needs no sort of its own. The engine's base
 * is created and filled only once at least one row is known.
 */
#include "model/teams/EtatListeEquipes.h"

#include "database/Catalogue.h"
#include "grid/GridModel.h"
#include "model/teams/Equipes.h"
#include "printing/Impression.h"
#include "rules/ImpressionEquipe.h"

#include <QHash>

namespace qp::teams
{

using printing::TableImpression;

namespace
{
// The teams of the competition as the teams grid lists them: its query and
// its order (names in French order), read through the grid's own model.
QList<qint32> ordreGrilleEquipes(Database &db, qint32 noCompetition, const printing::TriGrille &tri)
{
    grid::GridModel grille(db, equipesGrid(TypeGestion::Individuel));
    grille.setQuery(equipesQuery(noCompetition));
    // A sort field the grid has no column for falls back to nomequipe, but the direction asked is
    // kept: an unmatched field sorted descending lists the names descending.
    grille.setSort(
        {grille.column(tri.champ.toLower()) >= 0 ? tri.champ.toLower() : QStringLiteral("nomequipe"), tri.decroissant});
    grille.reload();
    QList<qint32> ordre;
    ordre.reserve(grille.rowCount());
    for (int row = 0; row < grille.rowCount(); ++row)
        ordre << grille.key(row).toInt();
    return ordre;
}
} // namespace

bool PreparerListeEquipes(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                          reports::ReportDesign &etat)
{
    (void)etat;
    QHash<qint32, QVariantMap> parEquipe;
    for (QVariantMap &l : rules::LignesListeEquipes(db, demande.noCompetition))
        parEquipe.insert(l.value(QStringLiteral("noequipe")).toInt(), std::move(l));
    QList<QVariantMap> lignes;
    // A team must be in both reads to be printed: a number without a row is skipped, and a row the
    // grid does not list is left out.
    for (const qint32 no : ordreGrilleEquipes(db, demande.noCompetition, demande.triGrille))
        if (const auto it = parEquipe.constFind(no); it != parEquipe.constEnd())
            lignes << *it;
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
