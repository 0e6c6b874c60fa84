#include "database/maintenance/Compaction.h"

#include "core/ProgramSettings.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/maintenance/WorkingDatabase.h"
#include "platform/Database.h"
#include "platform/FileReplace.h"
#include "platform/Interaction.h"
#include "platform/SharedRights.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <optional>

namespace qp::maintenance
{

namespace
{

const QString kTitre = QStringLiteral("Compactage de la base de données");

// The engine is asked whether to stop every kPas steps of its work; a copy
// takes a few steps per row, and so about one check for every four pages of
// the file (an estimate: the bar moves towards it and stops short of the end
// until the copy is done).
constexpr int kPas = 1000;
constexpr qint64 kPagesParEtape = 4;
int etapesAttendues(WorkingDatabase &base)
{
    const qint64 pages = base.db().scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    return static_cast<int>(std::clamp<qint64>(pages / kPagesParEtape, 1, std::numeric_limits<int>::max()));
}

// Runs the engine's compaction, asking `stop` now and then; stopped, the
// engine has undone its work.
void vacuum(WorkingDatabase &base, const QString &sql, const QVariantList &params, const std::function<bool()> &stop)
{
    const StopCheck arret(base.db(), stop, kPas);
    try {
        base.db().exec(sql, params);
    } catch (const Error &) {
        if (arret.stopped())
            throw CompactageAnnule{};
        throw;
    }
}

// A compacted copy is only trusted once the engine has read it through.
void verifierCopie(const QString &path)
{
    Database copy;
    copy.open(path);
    const QString check = copy.scalar(QStringLiteral("PRAGMA quick_check")).toString();
    copy.close();
    if (check != QLatin1String("ok"))
        throw Error(kDatabaseErrorNumber, QStringLiteral("La copie compactée est endommagée : %1").arg(check),
                    QStringLiteral("CompacterFichierBdd"), check);
}

// The working file compacted where it lies, under the engine's own locking:
// same file, owner and permissions, and the change is atomic (the engine's
// journal). Another connection, of this program or not, waits or makes the
// engine refuse, which is said as the file being in use.
void compacterSurPlace(WorkingDatabase &base, const std::function<bool()> &stop)
{
    // Another session of the program keeps its marker while it has the file.
    if (!base.tryExclusive())
        throw Error(kFileInUseNumber, QString(), QStringLiteral("CompacterFichierBdd"));
    try {
        supprimer(base.path() + QStringLiteral(".compact")); // left over by an earlier version's compaction
        vacuum(base, QStringLiteral("VACUUM"), {}, stop);
    } catch (const Error &e) {
        base.releaseExclusive();
        if (e.number() == kDatabaseBusyNumber)
            throw Error(kFileInUseNumber, e.description(), QStringLiteral("CompacterFichierBdd"));
        throw;
    } catch (const CompactageAnnule &) {
        base.releaseExclusive();
        throw;
    }
    base.releaseExclusive();
}

// A compacted copy in a new file: written beside the target, read through,
// and renamed over it only once complete.
void compacterVers(WorkingDatabase &base, const QString &target, const CompactionHooks &hooks)
{
    if (memeFichier(target, base.path()))
        throw Error(kDatabaseErrorNumber,
                    QStringLiteral("La copie ne peut pas remplacer la base de données elle-même."),
                    QStringLiteral("CompacterFichierBdd"));
    const QString work = target + QStringLiteral(".compact");
    try {
        supprimer(work); // left over by an interrupted archive
        vacuum(base, QStringLiteral("VACUUM INTO ?"), {work}, hooks.stop);
        verifierCopie(work);
        // An archive any user of the installation may load and work in.
        partagerFichier(work);
        synchroniser(work);
        if (hooks.afterCopy)
            hooks.afterCopy();
        remplacer(work, target);
    } catch (...) {
        QFile::remove(work);
        throw;
    }
}

} // namespace

qint64 CompacterFichierBdd(WorkingDatabase &base, const QString &target, const CompactionHooks &hooks)
{
    if (base.db().transactionDepth() > 0)
        throw Error(kDatabaseErrorNumber, QStringLiteral("Une transaction est en cours sur la base de données."),
                    QStringLiteral("CompacterFichierBdd"));
    if (target.isEmpty())
        compacterSurPlace(base, hooks.stop);
    else
        compacterVers(base, target, hooks);
    return QFileInfo(base.path()).size();
}

int croissancePourcent(qint64 referenceSize, qint64 currentSize)
{
    if (referenceSize <= 0)
        return 0;
    const double growth = static_cast<double>(currentSize - referenceSize) / static_cast<double>(referenceSize) * 100.0;
    // The old program held the growth in a 16-bit integer and gave up on an
    // overflow, so a file grown beyond that was never offered a compaction.
    const auto rounded = static_cast<qint64>(roundHalfEven(growth));
    constexpr qint64 low = std::numeric_limits<qint16>::min();
    constexpr qint64 high = std::numeric_limits<qint16>::max();
    return static_cast<int>(std::clamp(rounded, low, high));
}

BesoinCompactage IsCompactageNecessaire(WorkingDatabase &base, Interaction &ui, qint64 referenceSize)
{
    BesoinCompactage besoin;
    if (!base.isOpen())
        return besoin;
    const QFileInfo info(base.path());
    if (!info.exists())
        return besoin;
    besoin.tailleActuelle = info.size();
    if (croissancePourcent(referenceSize, besoin.tailleActuelle) < 25)
        return besoin;
    besoin.necessaire = ui.message(QStringLiteral("La base de données contient beaucoup d'espace perdu.\r\n"
                                                  "Voulez-vous la compacter pour récupérer l'espace perdu ?"),
                                   Buttons::YesNo, Icon::Question, DefaultButton::First) == Answer::Yes;
    return besoin;
}

bool CompacterBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui, const QString &target,
                  const CompactionHooks &hooks)
{
    if (!base.isOpen())
        return false;
    AfficheMessageStatut(ui, QStringLiteral("Compactage de la base de données en cours."), true);
    const QString dbPath = base.path();
    bool fait = false;
    bool annule = false;
    std::optional<Error> echec;
    {
        // Cancel or Escape interrupts the engine: the file stays as it was.
        ui.resetEscape();
        const BusyProgress progression(ui, 100);
        ui.setProgress(0);
        const int attendus = etapesAttendues(base);
        int etapes = 0;
        CompactionHooks suivi = hooks;
        suivi.stop = [&ui, &hooks, &etapes, attendus] {
            ui.setProgress(std::min(99, ++etapes * 100 / attendus));
            return ui.escapePressed() || (hooks.stop && hooks.stop());
        };
        try {
            const qint64 size = CompacterFichierBdd(base, target, suivi);
            EnregistrerTailleBdd(settings, ui, size);
            fait = true;
        } catch (const Error &e) {
            echec = e;
        } catch (const CompactageAnnule &) {
            annule = true;
        }
    }
    ui.setPointer(Pointer::Default);
    AfficheMessageStatut(ui, pret(), false);
    if (fait) {
        ui.message(QStringLiteral("Compactage de la base de données terminé avec succès."), Buttons::Ok,
                   Icon::Information);
    } else if (annule) {
        ui.message(kCompactageAnnule, Buttons::Ok, Icon::Information, DefaultButton::First, kTitre);
    } else if (echec) {
        const QString text = echec->number() == kFileInUseNumber
                                 ? QStringLiteral("La base de données %1 est en cours d'utilisation...").arg(dbPath)
                                 : QStringLiteral("Erreur : %1  ;  %2").arg(echec->number()).arg(echec->description());
        ui.message(text, Buttons::Ok, Icon::Critical, DefaultButton::First, kTitre);
    }
    return fait;
}

void EnregistrerTailleBdd(ProgramSettings &settings, Interaction &ui, qint64 size)
{
    settings.SetTailleBdd(ui, QString::number(size));
}

} // namespace qp::maintenance
