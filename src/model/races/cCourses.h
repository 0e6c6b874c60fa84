#pragma once

#include "core/Runtime.h"
#include "model/competition/KeyedCollection.h"
#include "model/competition/TypeGestion.h"
#include "rules/CourseRow.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace qp::competition
{
class WorkspaceState;
enum class TypeCompetition : quint8;
} // namespace qp::competition
namespace qp::events
{
class cEpreuve;
}

namespace qp::races
{

class cCourse;

// Message of the race limit of an Ekiden event.
inline constexpr int kMessageMaxCoursesEkiden = 816;

// The event and competition a new race row is written for.
struct CourseNeuve {
    QString lien{}; // the tCourse field that names the event
    qint32 noEpreuve = 0;
    competition::TypeCompetition type{};
    bool cpteInChallengeNat = false;
};
// The row of a new race: the defaults of a race of that competition, then
// `fields` (lower-case tCourse names), then the team ranking's kind and unit.
OrderedDict valeursCourseNeuve(const CourseNeuve &course, const OrderedDict &fields);

// The races of one event. It creates each race in the class of the management
// type, builds it from its row, inserts new races with their defaults under
// the event's race limit, adds and updates their nodes and keeps the current
// race. The class of a race is chosen in ekiden/Parents.cpp, and a race's
// nodes, which hold its results nodes, are added in teams/Parents.cpp.
class cCourses
{
public:
    explicit cCourses(events::cEpreuve &parent);
    ~cCourses();
    cCourses(const cCourses &) = delete;
    cCourses &operator=(const cCourses &) = delete;

    events::cEpreuve &Parent() const { return m_parent; }
    competition::WorkspaceState &state() const;

    // The current race: the first race when none was set (kept from then on).
    cCourse *CourseSelected();
    void setCourseSelected(cCourse *course) { m_selected = course; }

    cCourse &Item(int position) const { return m_items.item(position); }
    cCourse &Item(const QString &key) const { return m_items.item(key); }
    cCourse *find(const QString &key) const { return m_items.find(key); }
    int Count() const { return m_items.count(); }
    std::vector<cCourse *> items() const { return m_items.items(); }

    // A new race object of the management type (none without one); `lien`
    // receives the name of the tCourse field that names the event.
    std::unique_ptr<cCourse> SetTypeCourse(QString *lien = nullptr);

    // Builds the race from its row under the key "<number>_<event>_<competition>_6"
    // and adds its node with its results nodes (their counts written). Throws,
    // with nothing added, for a key already in use.
    cCourse &Add(const rules::CourseRow &row, qint32 number);
    // Adds a copy of another race's settings and key.
    cCourse &Add(const cCourse &copy);

    // Inserts a new race with the collection's defaults and the given fields
    // (lower-case tCourse names; "coursescinder" = -1 makes the race the main
    // race of its own split group), builds it and returns its key. Throws
    // message 816 when the event may take no further race, with nothing
    // written.
    QString AddNew(const OrderedDict &fields = OrderedDict(KeyMode::LowerCase));

    // Takes the race out of the tree (with its result nodes) and out of the
    // collection; the object is destroyed and a selection of it cleared.
    void Remove(cCourse &course);

    // Writes the race's name into its node; sets its image from its split state.
    void UpdateTxtNode(const QString &key);
    void UpdateImgNode(const QString &key);

    // The races of an event in tree order: the main races by print order,
    // each followed by the races split from it.
    static QList<rules::CourseRow> lireCourses(Database &db, TypeGestion typeGestion, qint32 noEpreuve);

private:
    cCourse &insert(std::unique_ptr<cCourse> course);
    void AddNodeCourse(cCourse &course);

    events::cEpreuve &m_parent;
    competition::KeyedCollection<cCourse> m_items;
    cCourse *m_selected = nullptr;
};

} // namespace qp::races
