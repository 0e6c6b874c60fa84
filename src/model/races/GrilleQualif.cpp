/*
 * Describes the editable grid of qualification criteria and the two queries that can fill it. The
 * page builds a grid model from the declaration, then gives it the query for a single race or for
 * an Ekiden event. Every edited cell goes through one check, which settles the minimum performance
 * and an empty sex itself and hands the rest to the caller's check.
 */
#include "model/races/GrilleQualif.h"

#include "core/HelpersPerfGrille.h"
#include "core/Performance.h"
#include "grid/RowEdit.h"

namespace qp::races
{

grid::Declaration grilleQualif(const OptionsGrilleQualif &options)
{
    grid::Declaration d;
    grid::setColumns<QualifCol>(d);
    d.base = {QStringLiteral("tQualifCourse"), QStringLiteral("noqualifcourse")};
    d.defaultSort = {QStringLiteral("categorie"), false};
    const bool duree = options.epreuveDuree;
    // Captured by value, as are the mask and the caller's check below: these functions may run
    // after `options` is gone.
    d.fixedDuration = [duree] { return duree; };
    // Over a fixed duration the minimum is a distance, larger is better.
    const QString masque = duree ? kMasqueDistance : options.formatPerf;
    const QString ordreTri = duree ? QStringLiteral("D") : QStringLiteral("C");
    d.cellCheck = [masque, ordreTri, duree, controle = options.controle](grid::RowEdit &row, grid::CellEdit &cell) {
        if (cell.field == QLatin1String("perfmin")) {
            // A minimum time of zero is no minimum, as an emptied cell: never
            // a minimum of 0 that nobody would meet.
            QString typed = cell.typed.toString();
            if (!duree && tempsSansValeur(typed, masque))
                typed.clear();
            const PerfGrille perf = AffecterPerfGrille(typed, masque, ordreTri);
            // Refused before either setValue, so the text and its number keep their former,
            // matching values.
            if (perf.refus)
                return grid::CellVerdict::refuse(Finding{.message = 1013, .field = cell.field});
            // An emptied or zero time arrives here as empty text and is stored as null.
            row.setValue(cell.column, perf.texte.isEmpty() ? QVariant() : QVariant(perf.texte));
            row.setValue(QStringLiteral("perfminn"), perf.numerique);
            return grid::CellVerdict::accept();
        }
        // A criterion may be for both sexes.
        if (cell.field == QLatin1String("sexe") && cell.typed.toString().isEmpty())
            return grid::CellVerdict::accept();
        return controle ? controle(row, cell) : grid::CellVerdict::accept();
    };
    return d;
}

grid::Query requeteQualif(qint32 noCourse)
{
    return {QStringLiteral("SELECT categorie, sexe, nbathleteqind, perfmin, conditionq, uniteconditionq, "
                           "noqualifcourse, nocourse, perfminn FROM tQualifCourse WHERE nocourse = ?"),
            {noCourse}};
}

// Filtered on the event instead of the race, so each leg gets the same rows.
grid::Query requeteQualifEkiden(qint32 noEpreuveEk)
{
    return {QStringLiteral("SELECT categorie, sexe, nbathleteqind, perfmin, conditionq, uniteconditionq, "
                           "noqualifcourse, nocourse, perfminn FROM tQualifCourse WHERE noepreuvecompetition = ?"),
            {noEpreuveEk}};
}

} // namespace qp::races
