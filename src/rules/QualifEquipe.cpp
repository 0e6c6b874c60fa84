/*
 * Picks the qualified teams of a ranking and returns them under the keys the athletes' passes look
 * up. With calcul, old marks are cleared first, then the listed rows are marked until nbEquipeQ is
 * reached. Without it the stored marks decide and no row is written.
 */
#include "rules/QualifEquipe.h"

#include "platform/Database.h"
#include "rules/StoredValues.h"

namespace qp::rules
{

OrderedDict GetQualifEquipe(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                            const CriteresFiltreEquipe &criteres, bool calcul)
{
    using stored::text;
    Transaction transaction(db);
    if (calcul) {
        // A team that qualified earlier but no longer does would keep its "q" without this
        // clearing.
        Statement efface(db, QStringLiteral("UPDATE tResultatEquipe SET Qualif = NULL WHERE NoResultatEquipe = ?"));
        for (const ResultatEquipeRow &row : LireResultatsEquipe(db, regles, couche, criteres, {}))
            if (!row.qualif.isNull())
                efface.exec({row.noResultatEquipe});
    }
    const QList<ResultatEquipeRow> rows =
        LireResultatsEquipe(db, regles, couche, criteres, {.filtreUtilisateur = true, .ordre = OrdreResEq::Place});
    Statement marque(db, QStringLiteral("UPDATE tResultatEquipe SET Qualif = ? WHERE NoResultatEquipe = ?"));
    OrderedDict qualifiees;
    qint32 nombre = 0;
    for (const ResultatEquipeRow &row : rows) {
        bool qualifiee = false;
        if (calcul) {
            // A row without a place uses up no slot, so with nbEquipeQ at 2 the first two placed
            // rows qualify.
            qualifiee = nombre < regles.nbEquipeQ && !row.place.isNull();
            if (qualifiee) {
                ++nombre;
                marque.exec({QStringLiteral("q"), row.noResultatEquipe});
            }
        } else {
            qualifiee = text(row.qualif) == QLatin1String("q");
        }
        if (!qualifiee)
            continue;
        const QString cle =
            (regles.methode == MethodeComposition::Club ? text(row.noEquipe) : row.nomEquipe) + QStringLiteral("_K");
        if (regles.compositionAuto)
            qualifiees.insert(cle, qualifiees.value(cle, 0).toInt() + 1);
        else
            qualifiees.add(cle, text(row.indiceEquipe));
    }
    transaction.commit();
    return qualifiees;
}

} // namespace qp::rules
