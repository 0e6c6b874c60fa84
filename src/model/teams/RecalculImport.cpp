#include "model/teams/RecalculImport.h"

#include "model/teams/ClassementEquipe.h"
#include "model/teams/QualifCourse.h"
#include "platform/Database.h"

namespace qp::teams
{

void RecalculCourseImportee::recalculer(Database &db, qint32 noCourse)
{
    results::RecalculResultatsInd::recalculer(db, noCourse);
    const QString codeAppel =
        db.scalar(QStringLiteral("SELECT codeappel FROM tCourse WHERE nocourse = ?"), {noCourse}).toString();
    if (codeAppel.trimmed().isEmpty())
        return;
    ClasserEquipes(db, noCourse, {.modeTempsReel = modeTempsReel()});
    CalculQualif(db, noCourse, {.calculEquipes = true, .modeTempsReel = modeTempsReel()});
}

} // namespace qp::teams
