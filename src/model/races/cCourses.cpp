/*
 * Keeps the races of one event in step across database rows, race objects and tree nodes. AddNew
 * completes the caller's fields through valeursCourseNeuve, writes the row, reads it back and
 * hands it to Add, which builds the object. Remove drops only the object and its node, so the row
 * has to be deleted beforehand, as cCourse::Delete does. lireCourses reads an event's rows without
 * touching a collection. The current race is a plain pointer into the collection, which Remove
 * clears when that race goes.
 */
#include "model/races/cCourses.h"

#include "core/ErrorHandler.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "platform/Database.h"

#include <algorithm>

namespace qp::races
{

using competition::NodeType;

namespace
{
const QString kCourseScinder = QStringLiteral("coursescinder");
const QString kOrdreEdit = QStringLiteral("ordreedit");
} // namespace

cCourses::cCourses(events::cEpreuve &parent) : m_parent(parent) {}

cCourses::~cCourses() = default;

competition::WorkspaceState &cCourses::state() const
{
    return m_parent.state();
}

cCourse *cCourses::CourseSelected()
{
    // Positions start at 1. The result is null only when nothing is selected and the collection is
    // empty.
    if (!m_selected && !m_items.isEmpty())
        m_selected = &m_items.item(1);
    return m_selected;
}

cCourse &cCourses::Add(const rules::CourseRow &row, qint32 number)
{
    std::unique_ptr<cCourse> c = SetTypeCourse();
    if (!c)
        throw rt::error(91);
    c->m_row = row;
    c->m_row.ordreTri = QStringLiteral("C");
    c->m_row.noCourse = number;
    // A main race of a split group holds its own number; -1 asks for it.
    if (c->m_row.courseScinder == -1)
        c->m_row.courseScinder = number;
    // Has to follow the assignment of noCourse, because the range is looked up by NoCourse().
    c->m_plageSaisieRes = c->IsPlageSaisieDefined();
    c->key = competition::objectKey(number, NodeType::Race, m_parent.key);
    return insert(std::move(c));
}

cCourse &cCourses::Add(const cCourse &copy)
{
    std::unique_ptr<cCourse> c = SetTypeCourse();
    if (!c)
        throw rt::error(91);
    // Settings, key and range state are taken over without a new database query. Results and team
    // results are not copied: the new race creates its own on first access.
    c->m_row = copy.m_row;
    c->key = copy.key;
    c->m_plageSaisieActive = copy.m_plageSaisieActive;
    c->m_plageSaisieRes = copy.m_plageSaisieRes;
    return insert(std::move(c));
}

void cCourses::UpdateTxtNode(const QString &key)
{
    state().tree().setText(key, Item(key).NomCourse());
}

void cCourses::UpdateImgNode(const QString &key)
{
    // Any split mark counts, the race's own number as much as another's, so main races marked with
    // themselves get the split image too.
    state().tree().setImage(key,
                            Item(key).CourseScinder() ? QStringLiteral("CourseScinder") : QStringLiteral("Course"));
}

OrderedDict valeursCourseNeuve(const CourseNeuve &course, const OrderedDict &fields)
{
    OrderedDict values(KeyMode::LowerCase);
    values.insert(course.lien, course.noEpreuve);
    values.insert(QStringLiteral("modifiable"), course.type != competition::TypeCompetition::HorsStade);
    values.insert(QStringLiteral("jourcourse"), 1);
    // Outside the national challenge the field is left out of the values, not written as false.
    if (course.cpteInChallengeNat)
        values.insert(QStringLiteral("controlecateg"), true);
    for (const auto &[name, value] : fields)
        values.insert(name, value);
    // A cross competition gets "P", every other type "T".
    values.insert(QStringLiteral("classementpt"),
                  course.type == competition::TypeCompetition::Cross ? QStringLiteral("P") : QStringLiteral("T"));
    values.insert(QStringLiteral("uniteresequipe"), QStringLiteral("tours"));
    return values;
}

QString cCourses::AddNew(const OrderedDict &fields)
{
    QString lien;
    // This object is never inserted: it serves to learn the linking field and to test the race
    // limit before anything is written. Add builds the real race later.
    std::unique_ptr<cCourse> probe = SetTypeCourse(&lien);
    if (!probe)
        throw rt::error(91);
    if (probe->IsLimiteNbCourseAtteint())
        throw messageError(kMessageMaxCoursesEkiden);

    const competition::cCompetition &compet = m_parent.competition();
    OrderedDict propres(KeyMode::LowerCase);
    if (!fields.contains(kOrdreEdit)) {
        // The new race goes after the highest print order in the collection: orders 1, 2 and 5
        // give 6, and an empty collection gives 1. An order supplied by the caller is kept.
        qint32 ordre = 0;
        for (const cCourse *c : m_items.items())
            ordre = std::max(ordre, c->OrdreEdit());
        propres.insert(kOrdreEdit, ordre + 1);
    }
    bool scinder = false;
    for (const auto &[name, value] : fields) {
        // -1 stands for the new race's own number, which is unknown until the row is inserted, so
        // it is held back here. Any other value passes through as it is, for instance 12 for a
        // sub-race of race 12.
        if (name.compare(kCourseScinder, Qt::CaseInsensitive) == 0 && !value.isNull() && value.toLongLong() == -1) {
            scinder = true;
            continue;
        }
        propres.insert(name, value);
    }
    const OrderedDict values =
        valeursCourseNeuve({.lien = lien,
                            .noEpreuve = m_parent.NoEpreuveCompetition(),
                            .type = static_cast<competition::TypeCompetition>(compet.NoTypeCompetition()),
                            .cpteInChallengeNat = compet.CpteInChallengeNat()},
                           propres);

    Database &db = state().db();
    qint32 number = 0;
    {
        Transaction t(db);
        number = static_cast<qint32>(schema::writeRow(db, QStringLiteral("tCourse"), values, std::nullopt));
        // Runs in the same transaction as the insertion, so the row is never committed without its
        // mark. A race inserted as 57 gets CourseScinder 57.
        if (scinder)
            db.exec(QStringLiteral("UPDATE tCourse SET CourseScinder = ? WHERE NoCourse = ?"), {number, number});
        t.commit();
    }
    // The object is built from the stored row, not from the values sent, so it also holds the
    // columns the insertion did not name.
    const std::optional<rules::CourseRow> row = rules::GetParamCourse(db, number);
    if (!row)
        throw rt::error(rt::kInvalidCall);
    return Add(*row, number).key;
}

void cCourses::Remove(cCourse &c)
{
    const QString key = c.key;
    competition::NodeTree &tree = state().tree();
    if (tree.contains(key))
        tree.remove(key);
    // Keeps the race alive until the function returns, so the comparison below still has a valid
    // pointer. The caller's reference is dead after that.
    std::unique_ptr<cCourse> gone = m_items.take(key);
    // The race ends here: a selection still naming it would dangle.
    if (m_selected == gone.get())
        m_selected = nullptr;
}

QList<rules::CourseRow> cCourses::lireCourses(Database &db, TypeGestion typeGestion, qint32 noEpreuve)
{
    // The linking column depends on the management type. A column name cannot be bound as a
    // parameter, so it is placed in the query text, while the event number is bound.
    const QString lien = schema::field(QStringLiteral("tCourse"), typeGestion == TypeGestion::Ekiden
                                                                      ? QStringLiteral("noepreuvecompetitionek")
                                                                      : QStringLiteral("noepreuvecompetitionind"))
                             .name;
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("SELECT * FROM tCourse WHERE %1 = ? ORDER BY OrdreEdit, NoCourse").arg(lien), {noEpreuve});
    QList<rules::CourseRow> all;
    all.reserve(rows.size());
    for (const QVariantMap &r : rows)
        all << rules::CourseRow::fromFields(r);
    QList<rules::CourseRow> out;
    out.reserve(all.size());
    // Rows 10 (no mark), 11 (mark 13), 12 (mark 10) and 13 (mark 13), in print order, come out as
    // 10, 12, 13, 11. Sub-races keep the query's order within their group.
    for (const rules::CourseRow &main : all) {
        // A race marked with another's number is listed only behind that race; if the event has no
        // such race, it does not appear.
        if (main.courseScinder && *main.courseScinder != main.noCourse)
            continue;
        out << main;
        // The sub-races follow the race they were split from (whose own mark
        // is Null).
        for (const rules::CourseRow &sub : all)
            if (sub.courseScinder == main.noCourse && sub.noCourse != main.noCourse)
                out << sub;
    }
    return out;
}

} // namespace qp::races
