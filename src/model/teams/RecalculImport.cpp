/*
 * Recomputes one race in a fixed order: the base class's step, then the team ranking, then the
 * qualification.
 */
#include "model/teams/RecalculImport.h"

#include "platform/Database.h"
#include "rules/ClassementEquipe.h"
#include "rules/QualifCourse.h"

namespace qp::teams
{

void RecalculCourseImportee::recalculer(Database &db, qint32 noCourse)
{
    results::RecalculResultatsInd::recalculer(db, noCourse);
    const QString codeAppel =
        db.scalar(QStringLiteral("SELECT codeappel FROM tCourse WHERE nocourse = ?"), {noCourse}).toString();
    // A missing race, a Null code and a code of blanks all read as empty here, so they stop after
    // the base step.
    if (codeAppel.trimmed().isEmpty())
        return;
    rules::ClasserEquipes(db, noCourse, {.modeTempsReel = modeTempsReel()});
    rules::CalculQualif(db, noCourse,
                        {.calculEquipes = true, .modeTempsReel = modeTempsReel(), .triCriteres = m_triCriteres});
}

} // namespace qp::teams
