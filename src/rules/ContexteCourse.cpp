/*
 * Builds the context that result computations work from, by following the chain from race to event
 * to competition. A missing link stops the load with error 3021, so a context that is returned has
 * both its race row and its competition row filled. The workstation's range is kept as the caller
 * gives it, with no check against the database.
 */
#include "rules/ContexteCourse.h"

#include "core/Performance.h"
#include "platform/Database.h"

#include <QSqlQuery>

namespace qp::rules
{

namespace
{
// The engine's "no current record" number: a race or event that is gone.
constexpr qint32 kNoCurrentRecord = 3021;
} // namespace

qint32 ContexteCourse::performanceVide() const
{
    return duree() ? 0 : kPerformanceVide;
}

ContexteCourse chargerContexte(Database &db, qint32 noCourse, PlagePoste plage)
{
    const auto course = GetParamCourse(db, noCourse);
    if (!course)
        throw Error(kNoCurrentRecord, QStringLiteral("La course n° %1 n'existe pas.").arg(noCourse),
                    QStringLiteral("chargerContexte"));
    // The individual number wins when both are set, the same test as ekiden(); with both at 0 the
    // individual table is searched for event 0.
    const bool ekiden = course->noEpreuveCompetitionInd == 0 && course->noEpreuveCompetitionEk != 0;
    const QVariant noCompetition =
        ekiden ? db.scalar(
                     QStringLiteral("SELECT NoCompetition FROM tEpreuveCompetitionEk WHERE NoEpreuveCompetition = ?"),
                     {course->noEpreuveCompetitionEk})
               : db.scalar(
                     QStringLiteral("SELECT NoCompetition FROM tEpreuveCompetitionInd WHERE NoEpreuveCompetition = ?"),
                     {course->noEpreuveCompetitionInd});
    // A Null competition number ends in the same error as a competition that is not in the table.
    const auto competition = noCompetition.isNull() ? std::nullopt : GetParamCompetition(db, noCompetition.toInt());
    if (!competition)
        throw Error(kNoCurrentRecord,
                    QStringLiteral("La course n° %1 n'appartient à aucune épreuve individuelle.").arg(noCourse),
                    QStringLiteral("chargerContexte"));
    ContexteCourse c;
    c.course = *course;
    c.competition = *competition;
    c.noEpreuve = ekiden ? course->noEpreuveCompetitionEk : course->noEpreuveCompetitionInd;
    c.plage = plage;
    return c;
}

} // namespace qp::rules
