#pragma once

// The check that runs before a performance export: are the detected podiums
// of the competition (or of one race) all validated?

#include "core/Runtime.h"
#include "platform/TextFile.h"
#include "records/TypePodium.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace qp::records
{

// One row of the podium print query of a kind, as the check reads it.
struct LignePodium {
    QVariant lien;          // the kind's result link (noresultat1/3/2): Null when no podium
    QVariant statutValid;   // validated (non-zero)
    QString cleGroupe;      // listerupt: the race (and print filter), or the Ekiden event
    QString nomGroupe;      // nomrupt
    bool sansPlace = false; // its place emptied (placepodium Null or 0)
};

// A podium counted as validated, by this check and by the podium window's
// counter alike: validated and holding a place. A podium whose place was
// emptied is not exported, validated or not.
bool compteValide(const QVariant &statutValid, bool aPlace);

// The podium rows of a kind for a competition and a race (0: all races).
using SourcePodiums = std::function<QList<LignePodium>(TypePodium, qint32 noCompetition, qint32 noCourse)>;

// The log of an export's checks: Windows-1252 text, CRLF line ends. The
// first line written creates the file, replacing any earlier one; the next
// ones, from this check or a later one of the same export, follow it, so
// that one export's checks share one log. Nothing written, nothing touched.
class JournalTexte
{
public:
    explicit JournalTexte(QString path);
    ~JournalTexte();
    // Raises qp::Error when the file cannot be created or written.
    void ecrireLigne(const QString &line);
    // Closes the file; a later line is added after what it holds.
    void fermer();
    const QString &chemin() const { return m_path; }
    bool ecrit() const { return m_cree; }

private:
    QString m_path;
    std::unique_ptr<TextWriter> m_writer;
    bool m_cree = false;
};

// The log that lists the groups holding a podium not validated.
struct JournalPodiums {
    QString chemin;
    QString entete;
    bool fermer = false;                  // close the log once this kind is written
    std::unique_ptr<JournalTexte> ouvert; // the log an earlier kind left open; created when empty
    JournalTexte *partage = nullptr;      // the export's log, when the checks share one
};

// The podiums of a kind: how many have a result, how many of them are
// validated, and the groups holding a podium not validated ("_C" + group key
// -> group name, in the order met).
struct PodiumsNonValides {
    qint32 detectes = 0;
    qint32 valides = 0;
    OrderedMap<QString> groupes;
};

// Counts the podiums of a kind. When a group holds a podium not validated,
// writes the header, an empty line and one line per group name to the log
// and closes it when asked.
PodiumsNonValides ListerPodiumsNonValides(const SourcePodiums &source, TypePodium type, qint32 noCompetition,
                                          qint32 noCourse, JournalPodiums &journal);

// The outcome of the podium check: the summary, and whether every detected
// podium is validated.
struct ValidationPodiums {
    bool tousValides = true;
    QString texte;
};

// Management type 1 checks the individual then the team podiums, 2 the
// Ekiden podiums, writing the races with a podium not validated to the log.
// Nothing for another management type.
std::optional<ValidationPodiums> ControlerValidationPodium(const SourcePodiums &source, const QString &cheminJournal,
                                                           int typeGestion, qint32 noCompetition, qint32 noCourse);
// The same, writing into the export's log shared with the record check.
std::optional<ValidationPodiums> ControlerValidationPodium(const SourcePodiums &source, JournalTexte &journal,
                                                           int typeGestion, qint32 noCompetition, qint32 noCourse);

} // namespace qp::records
