#pragma once

#include "core/Runtime.h"
#include "model/competition/NodeCounter.h"
#include "model/competition/TypeGestion.h"
#include "model/events/EpreuveRow.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace qp::competition
{
class cCompetition;
class WorkspaceState;
} // namespace qp::competition
namespace qp::competition
{
struct AthleteTrouve;
}
namespace qp::grid
{
class GridModel;
}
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

// A line of what an athlete runs in an event: one per race of the event and
// result of the athlete's entry (the race alone when the entry has none).
struct LigneResultatAthlete {
    QString nomEpreuve;
    QString nomCourse;
    qint32 noCourseC = 0; // the race of the line
    QVariant noCourseR{}; // the race of the result, Null without result
    QVariant place{};
    QVariant performance{};
    QVariant nomEquipe{};
    QVariant indiceEquipe{};
};

// What GetEngagement compares the value with.
enum class CleEngagement { Dossard, NoLicence, NoAthlete };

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

    // --- Entries (the individual event; an Ekiden event has its own) ----------
    // The sort of the entries grid (a field of the grid) and its direction.
    QString ChampTri = QStringLiteral("dossard");
    bool TriDecroissant = false;

    // A new entry of the event with that bib, or the automatic one (Null),
    // made current on the entries page; `vide`: without the values kept from
    // the previous entry. Its number, 0 when none was made (the failure has
    // been shown).
    virtual qint32 AddEngagement(const QVariant &dossard, bool vide);
    // An entry inserted at the bib of the current entry, the bibs from there
    // on moved up by one.
    virtual void InsereEngagement() {}
    // Deletes the selected entries of the entries page (`several`) or its
    // current one; an entry that has a result is never deleted.
    virtual void DeleteEngagement(bool several);
    virtual void DeleteAllEngagement() {}
    // Whether the athlete has an entry in the event, other than `excluded`.
    virtual bool IsAthleteEngager(const QVariant &noAthlete, const QVariant &excluded = {}) const;
    // The entry of the event (or of event `noEpreuve`) whose bib, licence or
    // athlete is the value; 0 when none.
    virtual qint32 GetEngagement(const QVariant &value, CleEngagement cle, qint32 noEpreuve = 0) const;
    // Writes the athlete and team of the entry (a new entry when it has
    // none); answers the entry's number.
    virtual qint32 UpdateEngagement(const QVariant &noEngagement, const QVariant &noAthlete, const QVariant &noEquipe);
    // Writes the entry fields the dictionary names, the athlete and the team
    // into the entry (a new one when it has none); answers its number.
    virtual qint32 UpdateEngagementAth(const OrderedDict &fields, const QVariant &noEngagement,
                                       const QVariant &noAthlete, const QVariant &noEquipe);
    // The team of one of the athlete's entries that has one; Null when none.
    virtual QVariant GetFirstEquipeAthlete(qint32 noAthlete) const;
    // What the athlete runs in the event.
    virtual QList<LigneResultatAthlete> GetReqResFromAthlete(qint32 noAthlete) const;
    // Whether no other entry than `noEngagement` holds the bib.
    virtual bool IsDossardUnique(const QVariant &dossard, qint32 noEngagement) const;
    // Highest and lowest bib of the event (or of competition `noCompet`),
    // inside this workstation's range while it is in force; Null when none.
    virtual QVariant GetMaxDossard(qint32 noCompet = 0) const;
    virtual QVariant GetMinDossard(qint32 noCompet = 0) const;
    // Binds the entries page's grid to the entries, on entry `selected`.
    virtual void RefreshEngagement(qint32 selected, bool usePlageSaisie = true);
    // The entries grid of the page in use, bound by RefreshEngagement.
    virtual grid::GridModel *engagements() { return nullptr; }
    // Takes the athlete and team off the current entry (its bib stays).
    virtual void DeleteEngagementAthlete();
    // Enters the ticked athletes of the search list, asking each bib when
    // `manualBibs`.
    virtual void EngageAthleteFromListe(QList<competition::AthleteTrouve> &items, bool manualBibs);
    // Clears the mark "-" that team scoring puts on entries.
    virtual void InitTypeEngage() {}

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
