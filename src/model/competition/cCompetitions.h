#pragma once

#include "model/competition/KeyedCollection.h"
#include "model/competition/Pages.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "rules/EquipesSaisie.h"

#include <QList>
#include <QObject>
#include <optional>

namespace qp::events
{
class cEpreuve;
}
namespace qp::races
{
class cCourse;
}

namespace qp::competition
{

// The default authorised licence types of a competition type, and the error
// met while adding them up (the mask then holds the types added before it).
struct MasqueLicences {
    qint32 masque = 0;
    std::optional<Error> erreur;
};

// What owns the records of a number: an event in an Ekiden competition, a
// race otherwise (at most one is set).
struct ObjetRecord {
    events::cEpreuve *epreuve = nullptr;
    races::cCourse *course = nullptr;
    bool found() const { return epreuve || course; }
};

// The team of the athletes without a licence, which every new competition gets.
inline const QString kEquipeNonLicencie = QStringLiteral("Non licencié(e)");

// The competition's team of the athletes without a licence: its first team
// of that name (whatever its index), made (index 1, out of the team ranking)
// when it has none; `cree` tells that it was made. Nothing when it cannot be
// read back. Throws qp::Error on a database failure.
struct EquipeNonLicencie {
    rules::Equipe equipe;
    bool cree = false;
};
std::optional<EquipeNonLicencie> equipeNonLicencie(Database &db, qint32 noCompetition);

// The management type of a competition type (tTypeCompetition); none for a
// type that the table does not hold.
TypeGestion GetTypeGestion(Database &db, quint8 typeCompetition);

// The competitions open in the workspace: the root of the object tree that
// mirrors the workspace tree. It builds each competition from its row and
// adds its nodes, inserts new competitions with their defaults, holds the
// current competition and finds open objects by number. One collection per
// load: reloading the open competitions replaces it.
class cCompetitions : public QObject
{
    Q_OBJECT
public:
    explicit cCompetitions(WorkspaceState &state);
    ~cCompetitions() override;

    WorkspaceState &state() const { return m_state; }
    NodeTree &ArbreElt() const { return m_state.tree(); }

    // The current competition; setting it (even to the same one or to none)
    // raises EVENTCompetSelectedChanged.
    cCompetition *CompetSelected() const { return m_selected; }
    void setCompetSelected(cCompetition *competition);

    // The entries page in use: on first read the entry list for individual
    // management, the Ekiden entries for Ekiden (none otherwise); later reads
    // keep the page chosen, whatever the management type has become.
    std::optional<Page> PageEngagement();
    void setPageEngagement(Page page) { m_pageEngagement = page; }

    cCompetition &Item(int position) const { return m_items.item(position); }
    cCompetition &Item(const QString &key) const { return m_items.item(key); }
    cCompetition *find(const QString &key) const { return m_items.find(key); }
    int Count() const { return m_items.count(); }
    std::vector<cCompetition *> items() const { return m_items.items(); }

    // Builds a competition from its row under the key "<number>_1" and adds
    // its node with its teams and athletes nodes (their counts written).
    // Throws, with nothing added, for a key already open.
    cCompetition &Add(const rules::CompetitionRow &row, qint32 number);
    // Adds a copy of another competition's settings and key.
    cCompetition &Add(const cCompetition &copy);

    // Inserts a new competition of the type with its defaults and its default
    // team "Non licencié(e)", in one transaction, then builds it; returns its
    // key. `findings` receives an error met on the default licence types
    // (the competition is created with the types added before it).
    QString AddNew(TypeCompetition type, QList<Error> *findings = nullptr);

    // Takes the competition out of the collection and its node (with its
    // children) out of the tree; the object is destroyed, so a selection that
    // pointed to it is cleared. Its row is the competition's own business.
    void Remove(const QString &key);

    // Deletes, in one statement, the athletes of the open competitions that
    // no entry (individual) or relay leg (Ekiden) refers to; returns how many.
    // A failure is shown in a warning box and nothing is deleted.
    // (events/Parents.cpp)
    int CleanAthlete();

    // Open objects by number, searched in collection order; null when none
    // (events/ and races/ Parents.cpp).
    cCompetition *GetObjCompet(qint32 number) const;
    events::cEpreuve *GetObjEpreuve(qint32 number) const;
    races::cCourse *GetObjCourse(qint32 number) const;
    ObjetRecord GetObjEpreuveForRecord(qint32 number) const;

    // Reloads the open competitions through the workspace's load (which
    // replaces this collection: nothing of it may be used afterwards), then
    // expands every competition, event and entries node. `renumerotee`: a
    // competition added again under a new number (old, new), loaded by it.
    void RefreshListeCompet(std::optional<std::pair<qint32, qint32>> renumerotee = std::nullopt);

    // The default authorised licence types of a competition type.
    static MasqueLicences GetTypeLicenceAutorisedefault(Database &db, quint8 type);

Q_SIGNALS:
    void EVENTCompetSelectedChanged();

private:
    // The competition's node with its teams and athletes nodes, these two
    // added in teams/Parents.cpp.
    void AddNodeCompetition(cCompetition &competition);
    void AddNodesEquipeAthlete(cCompetition &competition);

    WorkspaceState &m_state;
    KeyedCollection<cCompetition> m_items;
    cCompetition *m_selected = nullptr;
    std::optional<Page> m_pageEngagement;
    bool m_pageEngagementChosen = false;
};

} // namespace qp::competition
