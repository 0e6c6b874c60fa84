#pragma once

// The check that runs before a performance export: are the detected podiums
// of the competition (or of one race) all validated?

#include "core/Runtime.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace qp::records
{

// Podium kinds: individual, team, Ekiden.
enum class TypePodium : quint8 { Individuel = 0, Equipe = 2, Ekiden = 3 };

// One row of the podium print query of a kind, as the check reads it.
struct LignePodium {
    QVariant lien;        // the kind's result link (noresultat1/3/2): Null when no podium
    QVariant statutValid; // validated (non-zero)
    QString cleGroupe;    // listerupt: the race (and print filter), or the Ekiden event
    QString nomGroupe;    // nomrupt
};

// The podium rows of a kind for a competition and a race (0: all races).
using SourcePodiums = std::function<QList<LignePodium>(TypePodium, qint32 noCompetition, qint32 noCourse)>;

// The log written by one check: Windows-1252 text, CRLF line ends.
class JournalTexte
{
public:
    // Creates the file, replacing any earlier one; raises qp::Error when it
    // cannot be created.
    explicit JournalTexte(const QString &path);
    void ecrireLigne(const QString &line);
    void fermer();

private:
    std::unique_ptr<TextWriter> m_writer;
};

// Adds to `detectes` the podium rows that have a result and to `valides`
// those of them validated; returns the groups holding a podium not
// validated ("_C" + group key -> group name, in the order met). When there
// is one, writes the header, an empty line and one line per group name to
// the log (created when `journal` is empty) and closes it when asked.
OrderedMap<QString> ListerPodiumsNonValides(const SourcePodiums &source, TypePodium type, const QString &cheminJournal,
                                            const QString &entete, bool fermer, qint32 &detectes, qint32 &valides,
                                            qint32 noCompetition, qint32 noCourse,
                                            std::unique_ptr<JournalTexte> &journal);

// Management type 1 checks the individual then the team podiums, 2 the
// Ekiden podiums, writing the races with a podium not validated to the log.
// Sets `texte` to the summary (left as it was for another type); true when
// every detected podium is validated.
bool ControlerValidationPodium(const SourcePodiums &source, const QString &cheminJournal, int typeGestion,
                               QString &texte, qint32 noCompetition, qint32 noCourse);

} // namespace qp::records
