/*
 * Numbers a race's results: rows are read in a chosen order, each is given a place by one running
 * counter, and the places are written back. CalculerPlace picks the order from the closed ranges,
 * if there are some, or else from the options; CalculerPlaceTempsReel uses a fixed order of its
 * own. Both read and write inside one transaction, and both share the same counting and writing
 * steps, so the order of the rows read is what decides the ranking.
 */
#include "model/results/Numerotation.h"

#include "core/Performance.h"
#include "model/races/PlagesCourse.h"
#include "platform/Database.h"

#include <QSqlQuery>

namespace qp::results
{

// The counter moves before a row is placed, except after an hc row, whose place the next row
// shares. From 0, rows A, B (hc), C, D get 1, 2, 2, 3. Equal performances still get successive
// places.
std::vector<qint32> placesNumerotees(std::span<const LigneResultat> rows, qint32 compteur)
{
    std::vector<qint32> places;
    places.reserve(rows.size());
    bool precedentHc = false;
    for (const LigneResultat &r : rows) {
        // A status row gets its code as place and leaves both the counter and precedentHc alone,
        // so an hc row followed by a status still shares its place with the next ranked row.
        if (const auto statut = GetCodeStatutPerf(r.performance)) {
            places.push_back(*statut);
            continue;
        }
        if (!precedentHc)
            ++compteur;
        places.push_back(compteur);
        precedentHc = r.hc;
    }
    return places;
}

namespace
{

// Writes the places of rows in one transaction.
void ecrirePlaces(Database &db, qint32 noCourse, std::span<const LigneResultat> rows, const std::vector<qint32> &places)
{
    // Rows and places are matched by index, so both must have the same length and order. The
    // transaction is the caller's.
    Statement update(db, QStringLiteral("UPDATE tResultat SET place = ? WHERE noresultat = ? AND nocourse = ?"));
    for (std::size_t i = 0; i < rows.size(); ++i)
        update.exec({places[i], rows[i].noResultat, noCourse});
}

qint32 compteurDepart(std::span<const LigneResultat> rows, bool depuisPremierePlace)
{
    if (!depuisPremierePlace || rows.empty())
        return 0;
    // One less than the first place, because the counter moves before the first row: a first place
    // of 5 gives 4, then 5 again.
    return rows.front().place.isNull() ? -1 : rows.front().place.toInt() - 1;
}

} // namespace

Numerotation CalculerPlace(Database &db, const ContexteCourse &course, const OptionsNumerotation &options)
{
    Numerotation n;
    SelectionResultats selection;
    bool depuisPremiere = options.depuisPremierePlace;
    // Begun before reading: no other workstation writes the race meanwhile.
    Transaction tr(db);
    races::PlagesCloturees fermees;
    if (course.reseau() && !course.duree()) {
        fermees = races::GetListePlageCloture(db, course.noCourse());
        n.plagesFermees = !fermees.vide();
    }
    // Closed ranges override the requested mode and starting place: only their rows are read, in
    // range order, and counted on from 1 across the ranges.
    if (n.plagesFermees) {
        if (!fermees.toutesCloturees)
            n.information = QStringLiteral("Classement partiel pour les plages clôturées - n° ") + fermees.liste() +
                            QStringLiteral(" seulement");
        selection.ordre = OrdreResultats::PlageEtPlace;
        selection.restreindrePlage = false;
        selection.plages = fermees.numeros();
        depuisPremiere = false;
    } else {
        switch (options.mode) {
        case ModeNumerotation::Performance:
            selection.ordre = OrdreResultats::Performance;
            break;
        case ModeNumerotation::ApresHc:
            selection.ordre = OrdreResultats::PlacePerf;
            break;
        case ModeNumerotation::OrdreAffiche:
            selection.ordre = OrdreResultats::Grille;
            selection.tri = options.tri;
            break;
        }
    }
    const std::vector<LigneResultat> rows = lirePourNumerotation(db, course, selection);
    const std::vector<qint32> places = placesNumerotees(rows, compteurDepart(rows, depuisPremiere));
    ecrirePlaces(db, course.noCourse(), rows, places);
    tr.commit();
    n.lignes = static_cast<int>(rows.size());
    return n;
}

Numerotation CalculerPlace(Database &db, qint32 noCourse, const OptionsNumerotation &options, PlagePoste plage)
{
    return CalculerPlace(db, chargerContexte(db, noCourse, plage), options);
}

// The inner join leaves out results without an entry, which keep the place they had. Ending the
// sort on noresultat makes ties come out the same on each run.
int CalculerPlaceTempsReel(Database &db, qint32 noCourse)
{
    Transaction tr(db);
    QSqlQuery q = db.query(QStringLiteral("SELECT r.noresultat, r.performance, e.hc "
                                          "FROM tEngagement_Individuel e JOIN tResultat r "
                                          "ON e.noengagement = r.noengagement WHERE r.nocourse = ? "
                                          "ORDER BY r.performancen, r.tpsreel, r.tpsofficiel, r.noresultat"),
                           {noCourse});
    std::vector<LigneResultat> rows;
    while (q.next()) {
        LigneResultat r;
        r.noResultat = q.value(0).toLongLong();
        r.performance = q.value(1).toString();
        r.hc = Database::fromStored(q.value(2));
        rows.push_back(std::move(r));
    }
    ecrirePlaces(db, noCourse, rows, placesNumerotees(rows));
    tr.commit();
    return static_cast<int>(rows.size());
}

} // namespace qp::results
