/*
 * Gathers what a result print needs of a race, its event and its competition from one joined row,
 * then words the race's length for printing. texteDistance works from the values that read has
 * stored and does not go back to the database. Duration and distance keep their raw stored form
 * until then, since the fixed-duration flag decides which mask applies.
 */
#include "printing/CourseImpression.h"

#include "core/Performance.h"
#include "core/TimeArithmetic.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QDateTime>

namespace qp::printing
{

CourseImpression CourseImpression::lire(Database &db, qint32 noCourse)
{
    // A race may hang on an individual event or on an Ekiden one, so both are left-joined and
    // COALESCE takes the individual one first. With inner joins, a race lacking either would give
    // no row and be reported as gone.
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("SELECT c.nocourse, c.nomcourse, c.commentaire, c.heurecourse, c.epreuveduree, c.duree, "
                       "c.distancecourse, c.ordreedit, c.classementpt, c.epadaptejeune, c.uniteresequipe, "
                       "COALESCE(ei.noepreuvecompetition, ek.noepreuvecompetition) AS noepreuve, "
                       "COALESCE(ei.nomepreuve, ek.nomepreuve) AS nomepreuve, "
                       "co.nocompetition, co.uniteallure, co.formatperf, co.implibclubmsl "
                       "FROM tCourse c "
                       "LEFT JOIN tEpreuveCompetitionInd ei ON ei.noepreuvecompetition = c.noepreuvecompetitionind "
                       "LEFT JOIN tEpreuveCompetitionEk ek ON ek.noepreuvecompetition = c.noepreuvecompetitionek "
                       "LEFT JOIN tCompetition co ON co.nocompetition = COALESCE(ei.nocompetition, ek.nocompetition) "
                       "WHERE c.nocourse = ?"),
        {noCourse});
    if (rows.isEmpty())
        throw Error(kDatabaseErrorNumber, QStringLiteral("La course n° %1 n'existe plus.").arg(noCourse),
                    QStringLiteral("CourseImpression"));
    const QVariantMap &r = rows.first();
    CourseImpression c;
    c.noCourse = noCourse;
    // When no event or competition is joined, its columns come back Null and turn into 0 or an
    // empty text here, without an error.
    c.noEpreuve = r.value(QStringLiteral("noepreuve")).toInt();
    c.noCompetition = r.value(QStringLiteral("nocompetition")).toInt();
    c.nomCourse = r.value(QStringLiteral("nomcourse")).toString();
    c.nomEpreuve = r.value(QStringLiteral("nomepreuve")).toString();
    c.commentaire = r.value(QStringLiteral("commentaire")).toString();
    c.heure = texteHeure(r.value(QStringLiteral("heurecourse")));
    c.epreuveDuree = Database::fromStored(r.value(QStringLiteral("epreuveduree")));
    c.duree = r.value(QStringLiteral("duree"));
    c.distance = r.value(QStringLiteral("distancecourse"));
    c.ordreEdit = r.value(QStringLiteral("ordreedit")).toInt();
    // An upper-case "P" alone sets the flag; Null, an empty text or "p" leave it false.
    c.classementPlace = r.value(QStringLiteral("classementpt")).toString() == QLatin1String("P");
    c.epAdapteJeune = Database::fromStored(r.value(QStringLiteral("epadaptejeune")));
    c.uniteResEquipe = r.value(QStringLiteral("uniteresequipe")).toString();
    c.uniteAllure = r.value(QStringLiteral("uniteallure")).toString();
    c.formatPerf = r.value(QStringLiteral("formatperf")).toString();
    // Null reads as an empty text too, so a race without a competition also gets the time mask.
    if (c.formatPerf.isEmpty())
        c.formatPerf = kMasqueTemps;
    c.impLibClubMSL = Database::fromStored(r.value(QStringLiteral("implibclubmsl")));
    return c;
}

QString CourseImpression::texteDistance() const
{
    // The flag alone decides: a distance stored on a fixed-duration race is ignored.
    if (epreuveDuree)
        return FormaterPerformance(kMasqueHeure, duree.toString()).texte;
    return FormaterPerformance(kMasqueDistance, distance.toString()).texte;
}

} // namespace qp::printing
