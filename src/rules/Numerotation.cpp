#include "rules/Numerotation.h"

#include "core/Performance.h"
#include "platform/Database.h"
#include "records/SuppressionPodiums.h"
#include "rules/LignesClassees.h"
#include "rules/PlagesCourse.h"

#include <algorithm>
#include <optional>

namespace qp::rules
{

namespace
{

// The numbering state walked over the rows in order: the counter and whether
// the previous numbered row was hors-concours.
class Compteur
{
public:
    explicit Compteur(qint32 depart, bool tousPremiers = false) : m_compteur(depart), m_tousPremiers(tousPremiers) {}

    // `statut`: the code of the row's status text; `statutGarde`: the status
    // place of a row whose performance was cleared.
    qint32 place(std::optional<qint32> statut, bool hc, std::optional<qint32> statutGarde = std::nullopt)
    {
        if (statut)
            return *statut;
        if (statutGarde)
            return *statutGarde;
        if (m_tousPremiers)
            return 1;
        if (!m_hcAvant)
            ++m_compteur;
        m_hcAvant = hc;
        return m_compteur;
    }

private:
    qint32 m_compteur;
    bool m_tousPremiers;
    bool m_hcAvant = false;
};

// A status place that stays: the row's performance is cleared (the times
// of the race erased) and its place is a status code. Numbered from its
// empty performance, a runner who did not finish would take a rank.
std::optional<qint32> statutGarde(bool sansPerformance, const QVariant &place)
{
    if (!sansPerformance || place.isNull())
        return std::nullopt;
    const qint64 p = place.toLongLong();
    if (p < kCodeDNF || p > kCodeNM)
        return std::nullopt;
    return static_cast<qint32>(p);
}

// The counter before the first row when the counting goes on from the
// first row's place: that place less one. A first row without a ranked
// place (its places erased, a status code, a place below 1) starts the
// counting at 1: taken as 0, an empty place would number the race from 0,
// a place no runner holds, ahead of the winner.
qint32 depart(const QVariant &premiere)
{
    if (premiere.isNull())
        return 0;
    const qint64 p = premiere.toLongLong();
    return p >= 1 && p < kCodeDNF ? static_cast<qint32>(p - 1) : 0;
}

} // namespace

std::vector<qint32> placesNumerotees(std::span<const LigneResultat> rows, qint32 compteur)
{
    std::vector<qint32> places;
    places.reserve(rows.size());
    Compteur c(compteur);
    for (const LigneResultat &r : rows) {
        places.push_back(c.place(GetCodeStatutPerf(r.performance), r.hc, statutGarde(r.sansPerformance(), r.place)));
    }
    return places;
}

namespace
{

// How a numbering takes the rows that have no place or that nobody typed.
struct ReglesNumerotation {
    // Count on from the place of the first row.
    bool depuisPremierePlace = false;
    // Every row not a status row at place 1 (an event adapted for young
    // athletes).
    bool tousPremiers = false;
    // Numbered by performance or by closed ranges: a row nobody typed loses
    // its place.
    bool sansPlaceNonSaisies = false;
    // In network use a row of a result range without a place keeps none:
    // its range's numbering gives it one.
    bool plagesGardees = false;
};

// Numbers the rows of `sql` (in order `noresultat`, the performance as
// colonneStatutNumerotation() reads it, `place`, `hc`, whether somebody
// typed the row, and whether it is a row of a result range) and answers
// their count. Numbered by performance (`sansPlaceNonSaisies`), a row that
// nobody typed (no runner, no performance) takes no place and uses no
// number: a new row left empty would otherwise rank, a place for nobody
// beside the winner. Otherwise such a row keeps a place, the row the user
// types the next bib into, but after every row somebody typed, whatever
// the order: wherever it stood (first, its place kept while the others were
// cleared, or between two finishers) it would hold a place the results
// leave out (such a row is no result), and every finisher after it would
// print one place too far. Without a place (a numbering by performance
// took it) it stays without one. A whole race goes through here: the rows
// are read once, straight from the engine, and only the places that change
// are written, by one prepared statement.
int numeroter(Database &db, qint32 noCourse, const SqlStatement &requete, const ReglesNumerotation &regles)
{
    struct Ecriture {
        qint64 noResultat;
        QVariant place;
    };
    struct Ligne {
        qint64 noResultat;
        QVariant lue;
        std::optional<qint32> statut;
        bool hc;
        std::optional<qint32> garde;
    };
    std::vector<Ecriture> ecritures;
    std::optional<Compteur> compteur;
    const auto numeroterLigne = [&](const Ligne &l) {
        const qint32 place = compteur->place(l.statut, l.hc, l.garde);
        if (l.lue.typeId() != QMetaType::LongLong || l.lue.toLongLong() != place)
            ecritures.push_back({l.noResultat, place});
    };
    // The rows nobody typed that keep a place, numbered once every typed row
    // is.
    std::vector<Ligne> ouvertes;
    int lignes = 0;
    {
        Statement q(db, requete.sql);
        q.select(requete.params);
        while (q.next()) {
            const QVariant lue = q.value(2);
            ++lignes;
            const bool nonSaisie = q.integer(4) == 0;
            if (nonSaisie && (regles.sansPlaceNonSaisies || lue.isNull())) {
                if (!lue.isNull())
                    ecritures.push_back({q.integer(0), QVariant()});
                continue;
            }
            const std::optional<qint32> statut = q.isNull(1) ? std::nullopt : GetCodeStatutPerf(q.text(1));
            if (regles.plagesGardees && q.integer(5) != 0 && lue.isNull() && !statut)
                continue;
            if (!compteur)
                compteur.emplace(regles.depuisPremierePlace ? depart(lue) : 0, regles.tousPremiers);
            const Ligne l{q.integer(0), lue, statut, !q.isNull(3) && q.integer(3) != 0,
                          statutGarde(!q.isNull(1) && q.text(1).isEmpty(), lue)};
            if (nonSaisie)
                ouvertes.push_back(l);
            else
                numeroterLigne(l);
        }
        for (const Ligne &o : ouvertes)
            numeroterLigne(o);
    }
    Statement update(db, QStringLiteral("UPDATE tResultat SET place = ? WHERE noresultat = ? AND nocourse = ?"));
    // In storage order: each write finds its page beside the previous one.
    std::sort(ecritures.begin(), ecritures.end(),
              [](const Ecriture &a, const Ecriture &b) { return a.noResultat < b.noResultat; });
    // One list of values for every row: no allocation per row.
    QVariantList valeurs{QVariant(), qint64(0), noCourse};
    for (const Ecriture &e : ecritures) {
        valeurs[0] = e.place;
        valeurs[1] = e.noResultat;
        update.exec(valeurs);
    }
    return lignes;
}

} // namespace

Numerotation CalculerPlace(Database &db, const ContexteCourse &course, const OptionsNumerotation &options)
{
    Numerotation n;
    SelectionResultats selection;
    bool depuisPremiere = options.depuisPremierePlace;
    // Begun before reading: no other workstation writes the race meanwhile.
    Transaction tr(db);
    PlagesCloturees fermees;
    if (course.reseau() && !course.duree()) {
        fermees = GetListePlageCloture(db, course.noCourse());
        n.plagesFermees = !fermees.vide();
    }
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
    // Numbered by the current places, the placed rows come first and the
    // rows without a place after them; where no row holds a place, the race
    // is numbered by performance. In network use the rows of a range are
    // left to the numbering of the closed ranges: numbered here, each
    // workstation's range would count from 1 again.
    const bool parPlaces = !n.plagesFermees && options.mode == ModeNumerotation::ApresHc;
    // In an event adapted for young athletes every finisher is placed first,
    // however the places are asked for (a status row keeps its status): the
    // teams are then ranked on the results typed for them.
    n.lignes = numeroter(db, course.noCourse(), sqlNumerotation(course, selection),
                         {.depuisPremierePlace = depuisPremiere,
                          .tousPremiers = course.course.epAdapteJeune,
                          .sansPlaceNonSaisies = n.plagesFermees || options.mode == ModeNumerotation::Performance,
                          .plagesGardees = parPlaces && course.reseau()});
    // Numbered by closed ranges, the rows outside every range keep their
    // places; a row nobody typed there has none to keep.
    if (n.plagesFermees)
        db.exec(QStringLiteral("UPDATE tResultat SET place = NULL WHERE noresultat IN (SELECT r.noresultat FROM "
                               "tResultat r WHERE r.nocourse = ? AND r.place IS NOT NULL AND r.noplageresultat IS "
                               "NULL AND NOT ") +
                    conditionLigneSaisie() + QStringLiteral(")"),
                {course.noCourse()});
    if (options.supprimerPodiums)
        records::SupprimerPodiumsCourse(db, records::GroupePodium::ResultatsCourse, course.noCourse());
    tr.commit();
    return n;
}

Numerotation CalculerPlace(Database &db, qint32 noCourse, const OptionsNumerotation &options, PlagePoste plage)
{
    return CalculerPlace(db, chargerContexte(db, noCourse, plage), options);
}

int CalculerPlaceTempsReel(Database &db, qint32 noCourse)
{
    Transaction tr(db);
    const bool tousPremiers = Database::fromStored(
        db.scalar(QStringLiteral("SELECT epadaptejeune FROM tCourse WHERE nocourse = ?"), {noCourse}));
    // The rows with an entry; the others (an extra time of a time list, the
    // open row) keep their places.
    const int lignes = numeroter(db, noCourse,
                                 {QStringLiteral("SELECT r.noresultat, ") + colonneStatutNumerotation() +
                                      QStringLiteral(", r.place, e.hc, 1, 0 FROM tEngagement_Individuel e "
                                                     "JOIN tResultat r ON e.noengagement = r.noengagement "
                                                     "WHERE r.nocourse = ? ORDER BY ") +
                                      ordreTempsReel() + QStringLiteral(", r.noresultat"),
                                  {noCourse}},
                                 {.tousPremiers = tousPremiers});
    // An open row nobody typed whose place another row now holds (its page
    // gave it place 1 once the places were cleared) takes the place
    // "Nouveau" offers, after the last one: kept, it showed beside the
    // winner's, and the next finisher typed into it took a place already
    // given.
    if (!tousPremiers) {
        const QList<QVariantMap> ouvertes =
            db.rows(QStringLiteral("SELECT o.noresultat AS noresultat FROM tResultat o WHERE o.nocourse = ? AND "
                                   "o.noengagement IS NULL AND NOT ") +
                        conditionLigneSaisie(QStringLiteral("o")) +
                        QStringLiteral(" AND o.place < ? AND EXISTS (SELECT 1 FROM tResultat a WHERE a.nocourse = "
                                       "o.nocourse AND a.place = o.place AND a.noresultat <> o.noresultat) "
                                       "ORDER BY o.place, o.noresultat"),
                    {noCourse, kCodeDNF});
        for (const QVariantMap &o : ouvertes) {
            const qint64 no = o.value(QStringLiteral("noresultat")).toLongLong();
            const DernierePlaceCourse derniere = DernierePlaceEtHc(db, noCourse, no);
            db.exec(QStringLiteral("UPDATE tResultat SET place = ? WHERE noresultat = ?"),
                    {derniere.horsConcours ? derniere.place : derniere.place + 1, no});
        }
    }
    tr.commit();
    return lignes;
}

} // namespace qp::rules
