#pragma once

// The check that runs before a performance export: has record detection been
// run on every race to export, and how many record candidates are there?

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qp
{
class Interaction;
struct Session;
} // namespace qp

namespace qp::records
{

class JournalTexte;

// One race (or Ekiden event) of the object to export.
struct EpreuveDetection {
    QVariant noCourse;
    QVariant nomCourse;
    QVariant detectionRecord; // non-zero once a detection visited it
};

// Where the check reads: the races of the object (nothing when the object
// has no race query) and the `statutih` of each record candidate. A
// competition number of 0 or an object number of 0 as the queries take them.
struct SourceDetection {
    std::function<std::optional<QList<EpreuveDetection>>(qint32 noCompetition, qint32 noObjet)> epreuves;
    std::function<QList<QVariant>(qint32 noCompetition, qint32 noObjet)> statutsCandidats;
};

// The question asked before the export: which races went through record
// detection, how many candidates and how many pending ratification, then
// "Voulez-vous continuer ?". For the whole competition (`noObjet` 0) the
// races left out are listed in the log, created anew. A failure is shown in
// a warning box and gives the empty text.
QString ControlerDetectionRecord(Interaction &ui, const SourceDetection &source, const QString &cheminJournal,
                                 qint32 noCompetition, qint32 noObjet);
// The same, writing into `journal` (created anew on its first line unless it
// was written already).
QString ControlerDetectionRecord(Interaction &ui, const SourceDetection &source, JournalTexte &journal,
                                 qint32 noCompetition, qint32 noObjet);

// The check with the program's messages, listing the races left out in the
// import error log of the session's program folder.
QString ControlerDetectionRecord(Interaction &ui, const Session &session, const SourceDetection &source,
                                 qint32 noCompetition, qint32 noObjet);

} // namespace qp::records
