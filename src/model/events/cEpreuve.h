#pragma once

#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "grid/Declaration.h"
#include "model/athletes/EpreuveEngagements.h"
#include "model/competition/NodeCounter.h"
#include "model/competition/Possede.h"
#include "model/competition/TypeGestion.h"
#include "model/events/ListeReseau.h"
#include "rules/AffectationDossards.h"
#include "rules/Dossards.h"
#include "rules/EpreuveRow.h"
#include "rules/GestionReseau.h"
#include "rules/RequetesRecord.h"
#include "rules/Validation.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace qp::competition
{
class cCompetition;
class WorkspaceState;
} // namespace qp::competition
namespace qp::athletes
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

    // From a row of the query (its columns nomepreuve, nomcourse, nocoursec,
    // nocourser, place, performance, nomequipe, indiceequipe).
    static LigneResultatAthlete fromRow(const QVariantMap &row);
    static QList<LigneResultatAthlete> fromRows(const QList<QVariantMap> &rows);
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
// What needs the races is defined in races/Parents.cpp.
class cEpreuve : public competition::NodeCounter, public athletes::EpreuveEngagements
{
public:
    explicit cEpreuve(cEpreuves &container);
    ~cEpreuve() override;
    cEpreuve(const cEpreuve &) = delete;
    cEpreuve &operator=(const cEpreuve &) = delete;

    virtual TypeGestion typeGestion() const = 0;
    virtual const TablesEpreuve &tables() const = 0;

    // Stored properties, set by the events collection.
    qint32 NoEpreuveCompetition() const { return m_row.noEpreuveCompetition; }
    QString NomEpreuve() const { return m_row.nomEpreuve; }
    QString Commentaire() const { return m_row.commentaire; }
    QString CodeAppel() const { return m_row.codeAppel; } // Ekiden events
    QString key;
    QString KeyEngagement() const { return m_keyEngagement; }
    QString KeyResultatEkiden() const { return m_keyResultatEkiden; } // Ekiden events only
    // This workstation's bib entry range as last read, and whether input is
    // limited to it.
    bool PlageSaisieDefined() const { return m_plageSaisie.has_value(); }
    qint32 PlageSaisieInf() const { return m_plageSaisie ? m_plageSaisie->inf : 0; }
    qint32 PlageSaisieSup() const { return m_plageSaisie ? m_plageSaisie->sup : 0; }
    bool PlageSaisieActive() const { return m_plageSaisieActive; }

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
    // The number of entries the entries list shows, which its count and
    // the entries node say: every entry of the event, or only those of this
    // workstation's bib range while it is in force.
    virtual qint32 NbEngagementsListe() const { return GetNbEntiteEngage(); }
    // Writes the text of the Ekiden team-results node (Ekiden events).
    virtual void SetNomResultat() {}
    // This workstation's bib entry range on the event, when it holds one.
    std::optional<rules::PlageDossards> IsPlageSaisieDefined() const;

    // Shows the event page.
    virtual void AfficheParam();
    // Saves the event page's name and comment (and, for Ekiden, the official
    // flag) in one statement, then renames the event's nodes. When the row is
    // gone (deleted by another workstation), a new row of the competition is
    // added with them and its number answered: the caller puts an event of
    // that row in this one's place. Given
    // `lue`, the row the page showed, only what the user changed since is
    // written, while the row still holds what was read of it: else the
    // collision is thrown (schema::collisionOf).
    struct Lue {
        rules::EpreuveRow montre;  // as the page shows it
        schema::FieldValues ligne; // as stored
    };
    std::optional<qint32> Update(const rules::EpreuveRow &saisie, const std::optional<Lue> &lue = std::nullopt);
    // The event's row as stored now; nothing when it is gone.
    std::optional<Lue> Lire() const;
    // Shows the entries page in use (list or form for individual events), on
    // the entry of that number when not 0.
    virtual void AfficheEngagement(qint32 noEngagement);

    // --- Entries (the individual event; an Ekiden event has its own) ----------

    // A new entry of the event with that bib, or the automatic one (Null),
    // made current on the entries page; `vide`: without the values kept from
    // the previous entry. Its number, 0 when none was made (the failure has
    // been shown).
    qint32 AddEngagement(const QVariant &dossard, bool vide);
    // The same, silent: a failure is thrown (qp::Error), for a caller whose
    // write is still open; 0 when the event makes no entries.
    virtual qint32 AjouterEngagement(const QVariant &dossard, bool vide);
    // An entry inserted at the bib of the current entry, the bibs from there
    // on moved up by one.
    virtual void InsereEngagement() {}
    // Deletes the selected entries of the entries page (`several`) or its
    // current one; an entry that has a result is never deleted.
    virtual void DeleteEngagement(bool several);
    // Deletes every entry of the event that has no result, in one
    // transaction; the entries grid is read again. Throws message 764 when
    // entries with results were kept.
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
    qint32 UpdateEngagementAth(const OrderedDict &fields, const QVariant &noEngagement, const QVariant &noAthlete,
                               const QVariant &noEquipe) override;
    // The team of one of the athlete's entries that has one; Null when none.
    QVariant GetFirstEquipeAthlete(qint32 noAthlete) const override;
    // What the athlete runs in the event.
    virtual QList<LigneResultatAthlete> GetReqResFromAthlete(qint32 noAthlete) const;
    // Binds the entries page's grid to the entries, on entry `selected`.
    void RefreshEngagement(qint32 selected, bool usePlageSaisie = true) override;
    // The entries grid of the page in use, bound by RefreshEngagement.
    virtual grid::GridModel *engagements() { return nullptr; }
    // ChampTri and TriDecroissant of the entries grid, set by a header click:
    // the entries pages show that order from then on.
    void setTriEngagements(const grid::Sort &tri) { m_triEngagements = tri; }
    const grid::Sort &triEngagements() const { return m_triEngagements; }
    // Takes the athlete and team off the current entry (its bib stays).
    virtual void DeleteEngagementAthlete();
    // Enters the ticked athletes of the search list, asking each bib when
    // `manualBibs`.
    virtual void EngageAthleteFromListe(QList<athletes::AthleteTrouve> &items, bool manualBibs);
    // Clears the mark "-" that team scoring puts on entries.
    virtual void InitTypeEngage() {}

    // Deletes the event's row (its races, entries and ranges go with it by the
    // database's cascades) and takes it out of its collection and the tree;
    // the object is destroyed. Throws when the row cannot be deleted.
    virtual void Delete();

    // --- Record detection: the queries of the event's races, or of
    // competition `noCompetition`; nothing when the event cannot answer.
    virtual std::optional<SqlStatement> GetRequeteRecord(const rules::OptionsRequeteRecord &) const
    {
        return std::nullopt;
    }
    virtual std::optional<SqlStatement> GetRequeteResForRecord(qint32 = 0) const { return std::nullopt; }
    virtual std::optional<SqlStatement> GetReqEpreuveRecord(qint32 = 0) const { return std::nullopt; }

    // The race of the event whose name is `nom` exactly (ordre <= 0), or
    // whose print order is `ordre`; nothing when no race matches.
    races::cCourse *IsCourseExists(const QString &nom, int ordre = 0) const;
    // One of the event's races is ranked on real times (an event whose races
    // were never read has none).
    bool IsCourseWithTempsReel() const;

    qint32 countItself() const override { return NbEngagementsListe(); }

    // --- Bibs (an Ekiden event has its own bibs on the relay legs: these do
    // nothing there and answer nothing).

    // AffectDossard: one automatic bib assignment run with the dialog's
    // options, over this event (`noCompet` 0) or every event of competition
    // `noCompet`, with the status message, the progress bar and the report of
    // a failure (nothing is then changed); the entries grid of a run on this
    // event is refreshed, also when the dialog was cancelled.
    virtual void AffectDossard(qint32 noCompet, const rules::OptionsAffectation &options);
    // DeleteDossard: the bibs of this event or of competition `noCompet` are
    // removed; a failure is reported; the entries grid is refreshed.
    virtual void DeleteDossard(qint32 noCompet);
    // IsDossardUnique: no other entry of the uniqueness scope holds the bib.
    // Throws qp::Error when the database cannot tell.
    virtual bool IsDossardUnique(const QVariant &dossard, qint32 noEngagement) const;
    // TestUniciteDossard: the duplicate report of the event, or "".
    virtual QString TestUniciteDossard() const;
    // GetMaxDossard / GetMinDossard of this event (`noCompet` 0) or of the
    // competition, inside this workstation's range while it is in force.
    virtual std::optional<qint32> GetMaxDossard(qint32 noCompet) const;
    virtual std::optional<qint32> GetMinDossard(qint32 noCompet) const;
    // The bib of a new entry when the competition gives bibs automatically
    // (within this workstation's range when it holds one: error 656 when the
    // range is full); nothing when it does not.
    virtual std::optional<qint32> DossardNouvelEngagement() const;
    // What the central field validation checks of a typed bib: this
    // workstation's range, read afresh (a database failure throws, and the
    // bib is refused), and the uniqueness.
    rules::BibRules reglesDossards() override;

    // --- Multi-station ranges.

    // The link of the event's bib ranges and whether they follow the tens rule.
    virtual rules::LienReseau lienReseau() const { return rules::LienReseau::Individuel; }
    virtual bool regleDizaines() const { return false; }
    // The ranges of this workstation's name.
    rules::GestionReseau gestionReseau() const;
    // The ranges list of the event page.
    ListeReseau &listeReseau() { return m_listeReseau; }
    // RefreshParamReseau: fills the ranges list from the table and sets the
    // range properties of the event and its races. Throws qp::Error when the
    // table cannot be read (the list then stays as it was).
    void RefreshParamReseau();
    // AddReseauPlageSaisie: on a bib line, asks the bounds and defines (or,
    // with `noModifier`, changes) a bib range; on a race line, asks the number
    // and defines a result range. Refusals are reported; the list is refreshed
    // after a change. True when something was written.
    bool AddReseauPlageSaisie(const LigneReseau &ligne, qint32 noModifier);
    // DeleteReseauPlageSaisie: deletes the line's range (1189 for a result
    // range in use); the list is refreshed.
    bool DeleteReseauPlageSaisie(const LigneReseau &ligne);
    // DeleteReseauAllPlageSaisie: after confirmation, deletes every range of
    // the list that no result uses; the list is refreshed.
    bool DeleteReseauAllPlageSaisie();
    // Result range life: claim, free, close, reopen (the reopening erases the
    // race's places, in the same transaction). Refusals reported; the list is
    // refreshed after a change. True when the change was made.
    bool UseReseauPlageResultat(const LigneReseau &ligne);
    bool FreeReseauPlageResultat(const LigneReseau &ligne);
    bool ClotureReseauPlageResultat(const LigneReseau &ligne);
    bool OpenReseauPlageResultat(const LigneReseau &ligne);
    // IsReseauPlageAlreadyDefined: this workstation holds a range of the
    // line's kind on the line's event or race (false on a line without range).
    bool IsReseauPlageAlreadyDefined(const LigneReseau &ligne) const;
    // UsePlageSaisie: bib input limited to this workstation's range (true)
    // or forbidden (false) on the entries page.
    void UsePlageSaisie(bool active);
    // What the entries page shows of the range: the switch and its label,
    // and whether the entries may be edited here.
    EtatPlageSaisie etatPlageSaisie() const;
    // The range that limits the entries list and the bibs: network use, a
    // range held here and input limited to it.
    std::optional<rules::PlageDossards> plageEnVigueur() const;

protected:
    competition::WorkspaceState &counterState() const override { return state(); }
    // The entry shown once the entry of `row` is deleted: the next one, the
    // one before after the last; 0 (the first) when none.
    static qint32 engagementApresSuppression(const grid::GridModel &m, int row);

    // The sort of the entries grid (a field of the grid) and its direction.
    grid::Sort m_triEngagements{QStringLiteral("dossard"), false};
    QString counterNodeKey() const override { return m_keyEngagement; }

private:
    friend class cEpreuves;

    // Reports a refusal of a range operation (the range or workstation at
    // fault on its second line) or refreshes the list after a change. With
    // a procedure named, a failure goes to the error dialog naming it, not
    // to a warning box.
    bool conclure(const std::optional<Finding> &refus, const QString &procedure = {});
    bool operationPlageResultat(const LigneReseau &ligne,
                                std::optional<Finding> (rules::GestionReseau::*operation)(qint32),
                                const QString &procedure = {});
    rules::PorteeDossards portee(qint32 noCompet) const;
    // The races' lines of the ranges list, and the races' range flags.
    void RefreshParamReseauCourses(const QList<rules::PlageReseau> &plages, QList<LigneReseau> &lignes);

    cEpreuves &m_container;
    rules::EpreuveRow m_row;
    QString m_keyEngagement;
    QString m_keyResultatEkiden;
    // This workstation's bib range as last read: every fresh read of it (a
    // bib drawn or checked) keeps it, so that the list shows what the bibs
    // were drawn for.
    mutable std::optional<rules::PlageDossards> m_plageSaisie;
    bool m_plageSaisieActive = false;
    competition::Possede<races::cCourses> m_courses = competition::aucun<races::cCourses>();
    ListeReseau m_listeReseau;
};

} // namespace qp::events
