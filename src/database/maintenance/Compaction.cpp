#include "database/maintenance/Compaction.h"

#include "core/MessageTable.h"
#include "core/ProgramSettings.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/maintenance/WorkingDatabase.h"
#include "platform/Database.h"
#include "platform/FileReplace.h"
#include "platform/Interaction.h"
#include "platform/SharedRights.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <limits>
#include <optional>

namespace qp::maintenance
{

namespace
{

const QString kTitre = QStringLiteral("Compactage de la base de données");

// The refusal of a file that another session has open, in the words shown.
Error enUtilisation(const QString &path)
{
    return Error(kFileInUseNumber, QStringLiteral("La base de données %1 est en cours d'utilisation...").arg(path),
                 QStringLiteral("CompacterFichierBdd"));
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
void compacterSurPlace(WorkingDatabase &base)
{
    // Another session of the program keeps its marker while it has the file.
    if (!base.tryExclusive())
        throw enUtilisation(base.path());
    try {
        supprimer(base.path() + QStringLiteral(".compact")); // left over by an earlier version's compaction
        base.db().exec(QStringLiteral("VACUUM"));
    } catch (const Error &e) {
        base.releaseExclusive();
        if (e.number() == kDatabaseBusyNumber)
            throw enUtilisation(base.path());
        throw;
    }
    base.releaseExclusive();
}

// A compacted copy in a new file: written beside the target, read through,
// and renamed over it only once complete. Like the compaction in place it
// needs the file alone: the copy is an archive, after which the working base
// may be emptied, and that never happens under another workstation. Nor is
// the target replaced while a workstation works in it: what it wrote there
// would be lost and its next write refused.
void compacterVers(WorkingDatabase &base, const QString &target, const CompactionHooks &hooks)
{
    if (memeFichier(target, base.path()))
        throw Error(kDatabaseErrorNumber,
                    QStringLiteral("La copie ne peut pas remplacer la base de données elle-même."),
                    QStringLiteral("CompacterFichierBdd"));
    if (!base.tryExclusive())
        throw enUtilisation(base.path());
    const auto partage = qScopeGuard([&base] { base.releaseExclusive(); });
    PresenceMarker cible;
    cible.acquireExclusive(target);
    const QString work = target + QStringLiteral(".compact");
    try {
        supprimer(work); // left over by an interrupted archive
        base.db().exec(QStringLiteral("VACUUM INTO ?"), {work});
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
        compacterSurPlace(base);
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
    bool fait = false;
    {
        const BusyPointer sablier(ui);
        AfficheMessageStatut(ui, QStringLiteral("Compactage de la base de données en cours."), true);
        std::optional<qint64> taille;
        std::optional<Error> echec;
        try {
            taille = CompacterFichierBdd(base, target, hooks);
        } catch (const Error &e) {
            echec = e;
        }
        // Told while the status still says the work is going on; "Prêt" comes
        // once the box is closed.
        if (taille) {
            ui.message(QStringLiteral("Compactage de la base de données terminé avec succès."), Buttons::Ok,
                       Icon::Information);
            EnregistrerTailleBdd(settings, ui, *taille);
            fait = true;
        } else if (echec) {
            // The file in use is the working one or the target.
            const QString text =
                echec->number() == kFileInUseNumber
                    ? echec->description()
                    : QStringLiteral("Erreur : %1  ;  %2").arg(echec->number()).arg(descriptionLisible(*echec));
            ui.message(text, Buttons::Ok, Icon::Critical, DefaultButton::First, kTitre);
        }
    }
    AfficheMessageStatut(ui, pret(), false);
    return fait;
}

void EnregistrerTailleBdd(ProgramSettings &settings, Interaction &ui, qint64 size)
{
    settings.SetTailleBdd(ui, QString::number(size));
}

} // namespace qp::maintenance
