#pragma once

#include "model/competition/NodeCounter.h"
#include "model/competition/TypeGestion.h"
#include "model/events/EpreuveRow.h"

#include <QString>
#include <memory>
#include <optional>

namespace qp::competition
{
class cCompetition;
class WorkspaceState;
} // namespace qp::competition
namespace qp::races
{
class cCourses;
class cCourse;
} // namespace qp::races

namespace qp::events
{

class cEpreuves;

// This workstation's bib entry range on an event.
struct PlageDossards {
    qint32 inf = 0;
    qint32 sup = 0;
};

// The tables that an event variant reads and writes.
struct TablesEpreuve {
    QString epreuve;    // the event rows
    QString engagement; // the entries
    QString lienCourse; // the field of tCourse that names the event
};

// An event (an entry list, "liste d'engagé(e)s") of a competition: the
// interface of the individual and Ekiden variants and the part they share.
// The events collection creates it from its row, gives it its keys and adds
// its nodes; the event owns its races collection, created on first access.
class cEpreuve : public competition::NodeCounter
{
public:
    explicit cEpreuve(cEpreuves &container);
    ~cEpreuve() override;
    cEpreuve(const cEpreuve &) = delete;
    cEpreuve &operator=(const cEpreuve &) = delete;

    virtual TypeGestion typeGestion() const = 0;
    virtual const TablesEpreuve &tables() const = 0;

    // Stored properties, set by the events collection.
    qint32 NoEpreuveCompetition = 0;
    QString NomEpreuve;
    QString Commentaire;
    QString CodeAppel; // Ekiden events
    QString key;
    QString KeyEngagement;
    QString KeyResultatEkiden; // Ekiden events only
    bool PlageSaisieDefined = false;
    bool PlageSaisieActive = false;
    qint32 PlageSaisieInf = 0;
    qint32 PlageSaisieSup = 0;

    cEpreuves &container() const { return m_container; }
    competition::cCompetition &competition() const;
    competition::WorkspaceState &state() const;

    // The races collection, created on first access.
    races::cCourses &courses();
    // The races collection when it exists (an event whose races were never
    // asked for has none).
    races::cCourses *coursesIfCreated() const { return m_courses.get(); }

    // The number of entries: writing it rewrites the entries node,
    // "Engagement (12)".
    qint32 AthleteCount() const { return count(); }
    void setAthleteCount(qint32 n) { setCount(n); }
    // The number of entries of the event in the database.
    virtual qint32 GetNbEntiteEngage() const;
    // Writes the text of the Ekiden team-results node (Ekiden events).
    virtual void SetNomResultat() {}
    // This workstation's bib entry range on the event, when it holds one.
    virtual std::optional<PlageDossards> IsPlageSaisieDefined() const { return std::nullopt; }

    // Shows the event page.
    virtual void AfficheParam();
    // Shows the entries page in use (list or form for individual events), on
    // the entry of that number when not 0.
    virtual void AfficheEngagement(qint32 noEngagement);

    // Deletes the event's row (its races, entries and ranges go with it by the
    // database's cascades) and takes it out of its collection and the tree;
    // the object is destroyed. Throws when the row cannot be deleted.
    virtual void Delete();

    // The race of the event whose name is `nom` exactly (ordre <= 0), or
    // whose print order is `ordre`; nothing when no race matches.
    races::cCourse *IsCourseExists(const QString &nom, int ordre = 0) const;

    qint32 countItself() const override { return GetNbEntiteEngage(); }

protected:
    competition::WorkspaceState &counterState() const override { return state(); }
    QString counterNodeKey() const override { return KeyEngagement; }

private:
    cEpreuves &m_container;
    std::unique_ptr<races::cCourses> m_courses;
};

} // namespace qp::events
