#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace qp::races
{

// The qualification modes of the race page: the race's own criteria, which
// the grid edits, or the criteria proposed for parameters changed on the page
// and not saved yet (grid hidden and locked).
enum class ModeQualif : quint8 { Propres = 0, Proposes = 1 };

// What selects the proposed criteria. A value left out is taken from the race
// page (category, sex, official code of a codified event, cross type while it
// is shown) or from the competition (type, level).
struct SelecteursQualif {
    std::optional<QString> categorie{};
    std::optional<QString> sexe{};
    std::optional<QString> noTypeCompet{};
    std::optional<QString> niveauCompet{};
    std::optional<QString> codeAppel{};
    std::optional<QString> typeCross{};
};

// One qualification criterion of a race (tQualifCourse), as stored.
struct QualifCourseRow {
    qint32 noQualifCourse = 0;
    qint32 noCourse = 0;
    QString categorie;
    QString sexe;
    QVariant nbAthleteQInd;
    QString perfMin;
    QVariant perfMinN;
    QVariant conditionQ;
    QString uniteConditionQ;

    static QualifCourseRow fromFields(const QVariantMap &fields);
};

// The grid fields the criteria may be sorted on (the column a header click
// chose): one of them, or nothing.
std::optional<QString> champTriQualif(const QString &champ);

} // namespace qp::races
