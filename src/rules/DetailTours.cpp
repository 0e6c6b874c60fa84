#include "rules/DetailTours.h"

#include "core/Performance.h"
#include "core/TimeArithmetic.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "rules/RequeteResultats.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qp::rules
{

namespace
{

bool aUneValeur(const QVariant &perf)
{
    return perf.isValid() && !perf.isNull() && perf.toLongLong() != kPerformanceVide;
}

struct TourStocke {
    qint64 noResultatDetail = 0;
    TourLu tour;
    QVariant commentaire;
};

std::vector<TourStocke> lireTours(Database &db, qint64 noResultat)
{
    std::vector<TourStocke> tours;
    QSqlQuery q = db.query(QStringLiteral("SELECT noresultatdetail, typetour, notour, performancen, commentaire FROM "
                                          "tResultatDetailIndCrDuree WHERE noresultat = ? ORDER BY notour, "
                                          "noresultatdetail"),
                           {noResultat});
    while (q.next())
        tours.push_back({q.value(0).toLongLong(), {q.value(1).toInt(), q.value(2).toInt(), q.value(3)}, q.value(4)});
    return tours;
}

} // namespace

QString libTour(qint32 typeTour, qint32 noTour, qint32 distanceDepart)
{
    switch (typeTour) {
    case 0:
        return QString::number(distanceDepart) + QStringLiteral(" m");
    case 1:
        return QStringLiteral("Tour n° ") + QString::number(noTour);
    case 2:
        return QStringLiteral("Final");
    default:
        return {};
    }
}

std::optional<qint64> cumulN(const QVariant &typeTour, qint32 noTour, const QVariant &performancen, DistancesTour d)
{
    // A lap of no kind counts as the final lap, as the lap query has it.
    if (!typeTour.isNull() && typeTour.toInt() != 2)
        return qint64(d.depart) + qint64(noTour) * d.tour;
    if (performancen.isNull() || !performancen.isValid())
        return std::nullopt;
    // A final lap that is the first passage ran its metres from the start.
    if (noTour <= 0)
        return performancen.toLongLong();
    return qint64(d.depart) + qint64(noTour - 1) * d.tour + performancen.toLongLong();
}

QString texteCumul(qint64 metres)
{
    return QString::number(metres / 1000) + QStringLiteral("km") +
           QStringLiteral("%1").arg(metres % 1000, 3, 10, QLatin1Char('0'));
}

QString sqlToursResultat()
{
    return QStringLiteral(
        "SELECT t.*, CAST(t.cumuln / 1000 AS TEXT) || 'km' || printf('%03d', t.cumuln % 1000) AS cumul FROM ("
        "SELECT d.noresultatdetail, d.noresultat, d.performance, d.performancen, d.allurevitesse, d.alluretemps, "
        "d.alluretempsn, d.notour, d.typetour, d.commentaire, "
        "CASE d.typetour WHEN 0 THEN p.dd || ' m' WHEN 1 THEN 'Tour n° ' || d.notour WHEN 2 THEN 'Final' END "
        "AS libtour, "
        "CASE WHEN d.typetour <> 2 THEN p.dd + d.notour * p.dt WHEN d.notour <= 0 THEN d.performancen "
        "ELSE p.dd + (d.notour - 1) * p.dt + d.performancen END AS cumuln, "
        "CAST(NULLIF(REPLACE(d.allurevitesse, ',', '.'), '') AS REAL) AS allurevitessen "
        "FROM tResultatDetailIndCrDuree d CROSS JOIN (SELECT ? AS dd, ? AS dt) p WHERE d.noresultat = ?) t");
}

QVariantList parametresTours(DistancesTour d, qint64 noResultat)
{
    return {d.depart, d.tour, noResultat};
}

std::optional<double> AllureTour::vitesse() const
{
    if (allureVitesse.isNull() || !allureVitesse.isValid())
        return std::nullopt;
    bool ok = false;
    const double v = allureVitesse.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

AllureTour CalculAllureTour(const TourLu &tour, const QVariant &perfPrecedente, DistancesTour d, const QString &masque)
{
    AllureTour a;
    QVariant temps;
    qint32 distance = 0;
    switch (tour.typeTour) {
    case 0:
        distance = d.depart;
        temps = tour.performancen;
        break;
    case 1:
        distance = d.tour;
        if (aUneValeur(perfPrecedente) && aUneValeur(tour.performancen)) {
            try {
                temps = SoustraireTemps(tour.performancen.toInt(), perfPrecedente.toInt());
            } catch (const Error &) {
                return a;
            }
        }
        break;
    default:
        return a;
    }
    // A lap whose time is not above 0 (a passage earlier than the previous
    // one) has neither speed nor pace.
    if (aUneValeur(temps) && temps.toLongLong() < 0)
        a.negatif = true;
    if (!aUneValeur(temps) || temps.toLongLong() <= 0 || distance <= 0)
        return a;
    try {
        const QString v = CalculAllureVitesse(temps, 0, distance, masque);
        if (!v.isEmpty())
            a.allureVitesse = v;
        a.allureTemps = CalculAllureVitesse(temps, 1, distance, masque);
    } catch (const Error &) {
        a = {};
    }
    a.allureTempsN = ExtraireNombre(a.allureTemps);
    return a;
}

std::optional<QString> VerifierVitesseTour(const QVariant &commentaire, qint32 typeTour, double vitesse,
                                           double vitessePrecedente, bool reinit)
{
    const QString texte = commentaire.toString();
    // Earlier builds wrote the warning as "Êtes-vous sûr ?": still the
    // check's own text in the bases they filled, so still lifted.
    const bool alerte = texte == kAlerteVitesse || texte == QStringLiteral("Êtes-vous sûr ?");
    if (!(texte.isEmpty() || alerte || reinit))
        return std::nullopt;
    if (typeTour == 0 || typeTour == 2)
        return std::nullopt;
    if (vitesse > vitessePrecedente * kFacteurVitesse || vitesse < vitessePrecedente / kFacteurVitesse)
        return kAlerteVitesse;
    return QString();
}

QVariant GetPerfTour(Database &db, qint64 noResultat, qint32 noTour)
{
    return db.scalar(
        QStringLiteral("SELECT performancen FROM tResultatDetailIndCrDuree WHERE noresultat = ? AND notour = ?"),
        {noResultat, noTour});
}

void UpdatePerfGlobale(Database &db, const ContexteCourse &c, qint64 noResultat)
{
    qint64 distance = 0;
    QVariant derniere = kPerformanceVide;
    for (const TourStocke &t : lireTours(db, noResultat)) {
        if (!aUneValeur(t.tour.performancen))
            continue;
        distance = cumulN(t.tour.typeTour, t.tour.noTour, t.tour.performancen, distancesDe(c)).value_or(0);
        derniere = t.tour.performancen;
    }
    QString texte;
    try {
        texte = FormaterPerformance(kMasqueDistance, QString::number(distance)).texte;
    } catch (const Error &) {
        // A negative distance (a final lap typed below zero) shows nothing.
    }
    db.exec(QStringLiteral("UPDATE tResultat SET performancen = ?, performance = ?, performanceindn = ? WHERE "
                           "noresultat = ?"),
            {distance, texte, derniere, noResultat});
}

QList<Finding> UpdateAllure(Database &db, const ContexteCourse &c, std::optional<qint64> noResultat)
{
    QList<Finding> negatifs;
    std::vector<qint64> resultats;
    if (noResultat) {
        resultats.push_back(*noResultat);
    } else {
        SelectionResultats s;
        s.ordre = OrdreResultats::NoResultat;
        for (const LigneResultat &r : lireResultats(db, c, s))
            resultats.push_back(r.noResultat);
    }
    const DistancesTour d = distancesDe(c);
    Transaction tr(db);
    Statement ecrire(db, QStringLiteral("UPDATE tResultatDetailIndCrDuree SET allurevitesse = ?, alluretemps = ?, "
                                        "alluretempsn = ?, commentaire = ? WHERE noresultatdetail = ?"));
    for (const qint64 no : resultats) {
        std::optional<double> precedente;
        // Always in lap order, whatever order the lap grid is sorted in: the
        // speed check compares each lap with the one run before it, and
        // against another lap of the grid's sort it would write its warning
        // on laps that are sound.
        for (const TourStocke &t : lireTours(db, no)) {
            const QVariant perfPrec = t.tour.typeTour == 1 ? GetPerfTour(db, no, t.tour.noTour - 1) : QVariant();
            const AllureTour a = CalculAllureTour(t.tour, perfPrec, d, c.competition.formatPerf);
            if (a.negatif)
                negatifs << Finding{kFormatPerfNonValide, QStringLiteral("performance"), static_cast<int>(no)};
            QVariant commentaire = t.commentaire;
            if (precedente && a.vitesse())
                if (const auto nouveau =
                        VerifierVitesseTour(commentaire, t.tour.typeTour, *a.vitesse(), *precedente, true))
                    commentaire = nouveau->isEmpty() ? QVariant() : QVariant(*nouveau);
            ecrire.exec({a.allureVitesse, a.allureTemps, a.allureTempsN, commentaire, t.noResultatDetail});
            precedente = a.vitesse();
        }
        UpdatePerfGlobale(db, c, no);
    }
    tr.commit();
    return negatifs;
}

bool IsDernierTourSaisi(Database &db, std::optional<qint64> noResultat)
{
    if (!noResultat)
        return false;
    return db.scalar(QStringLiteral("SELECT count(*) FROM tResultatDetailIndCrDuree WHERE noresultat = ? AND "
                                    "typetour = 2"),
                     {*noResultat})
               .toInt() > 0;
}

qint64 DecalerTours(Database &db, const ContexteCourse &c, qint64 noResultat, qint64 noResultatDetail, bool versLaFin,
                    const ToursLus &lus)
{
    const QString table = QStringLiteral("tResultatDetailIndCrDuree");
    // What the grid showed of a lap: its result, its number and kind, its
    // passage. Nothing for a lap it did not show.
    const auto telQueLu = [&lus](qint64 no) {
        schema::RowAsRead tel;
        const auto it = lus.constFind(no);
        if (it == lus.cend())
            return tel;
        for (const auto &[champ, valeur] : *it)
            for (const char *lu : {"noresultat", "notour", "typetour", "performance", "performancen"})
                if (schema::sameName(champ, QLatin1String(lu)))
                    tel.values.append({champ, valeur});
        return tel;
    };
    Transaction tr(db);
    const std::vector<TourStocke> tours = lireTours(db, noResultat);
    std::size_t k = 0;
    while (k < tours.size() && tours[k].noResultatDetail != noResultatDetail)
        ++k;
    if (k == tours.size()) {
        // The lap the user chose was deleted elsewhere since it was shown.
        if (lus.contains(noResultatDetail))
            throw schema::rowDeleted(table);
        return 0;
    }
    const TourStocke courant = tours[k];
    const auto renumeroter = [&](const TourStocke &t, qint32 noTour, qint32 type) {
        schema::writeRow(db, table, {{QStringLiteral("notour"), noTour}, {QStringLiteral("typetour"), type}},
                         t.noResultatDetail, telQueLu(t.noResultatDetail));
    };
    qint64 nouveau = 0;
    if (versLaFin) {
        for (std::size_t i = k; i < tours.size(); ++i)
            renumeroter(tours[i], tours[i].tour.noTour + 1, tours[i].tour.typeTour == 0 ? 1 : tours[i].tour.typeTour);
        db.exec(QStringLiteral("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour) VALUES (?, ?, ?)"),
                {noResultat, courant.tour.noTour, courant.tour.typeTour == 0 ? 0 : 1});
        nouveau = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    } else {
        schema::deleteRow(db, table, noResultatDetail, telQueLu(noResultatDetail));
        for (std::size_t i = k + 1; i < tours.size(); ++i) {
            // The lap now first becomes the start segment, but a final
            // partial lap keeps its kind: as a start segment its metres would
            // be read as a passage time (a wrong pace and distance).
            const qint32 type = (k == 0 && i == 1 && tours[i].tour.typeTour != 2) ? 0 : tours[i].tour.typeTour;
            renumeroter(tours[i], tours[i].tour.noTour - 1, type);
        }
    }
    // A shift moves every later passage one lap on or back: left as it was,
    // the result's distance would no longer be that of its laps, and the
    // race would be ranked on the distance before the shift.
    UpdatePerfGlobale(db, c, noResultat);
    tr.commit();
    return nouveau;
}

void deleteAll(Database &db, qint32 noCourse, qint64 noResultat)
{
    if (noCourse != 0)
        db.exec(QStringLiteral("DELETE FROM tResultatDetailIndCrDuree WHERE noresultat IN (SELECT noresultat FROM "
                               "tResultat WHERE nocourse = ?)"),
                {noCourse});
    else
        db.exec(QStringLiteral("DELETE FROM tResultatDetailIndCrDuree WHERE noresultat = ?"), {noResultat});
}

} // namespace qp::rules
