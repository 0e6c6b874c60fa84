#include "database/maintenance/Compaction.h"

#include "core/ProgramSettings.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/maintenance/FileReplace.h"
#include "database/maintenance/WorkingDatabase.h"
#include "platform/Database.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace qp::maintenance
{

namespace
{

const QString kTitre = QStringLiteral("Compactage de la base de données");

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

} // namespace

qint64 CompacterFichierBdd(WorkingDatabase &base, const QString &target, const CompactionHooks &hooks)
{
    const QString dbPath = base.path();
    const bool inPlace = target.isEmpty();
    const QString finalPath = inPlace ? dbPath : target;
    // The work file lies beside the file it will replace, so that the
    // replacement is one rename on one file system.
    const QString work = finalPath + QStringLiteral(".compact");
    bool exclusive = false;
    try {
        if (base.db().transactionDepth() > 0)
            throw Error(kDatabaseErrorNumber, QStringLiteral("Une transaction est en cours sur la base de données."),
                        QStringLiteral("CompacterFichierBdd"));
        if (!inPlace && memeFichier(target, dbPath))
            throw Error(kDatabaseErrorNumber,
                        QStringLiteral("La copie ne peut pas remplacer la base de données elle-même."),
                        QStringLiteral("CompacterFichierBdd"));
        if (inPlace) {
            // Replacing the file under another workstation would lose its work.
            if (!base.tryExclusive())
                throw Error(kFileInUseNumber, QString(), QStringLiteral("CompacterFichierBdd"));
            exclusive = true;
        }
        supprimer(work); // left over by an interrupted compaction
        base.db().exec(QStringLiteral("VACUUM INTO ?"), {work});
        verifierCopie(work);
        synchroniser(work);
        if (hooks.afterCopy)
            hooks.afterCopy();
        if (inPlace)
            base.closeConnection();
        remplacer(work, finalPath);
        if (inPlace)
            base.reopenConnection();
        if (exclusive)
            base.releaseExclusive();
        return QFileInfo(dbPath).size();
    } catch (const Error &) {
        QFile::remove(work);
        try {
            base.reopenConnection();
        } catch (...) {
        }
        if (exclusive)
            base.releaseExclusive();
        throw;
    }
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
                                                  "Voulez-vous la compacter pour réccupérer l'espace perdu ?"),
                                   Buttons::YesNo, Icon::Question, DefaultButton::First) == Answer::Yes;
    return besoin;
}

bool CompacterBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui, const QString &target,
                  const CompactionHooks &hooks)
{
    if (!base.isOpen())
        return false;
    ui.setPointer(Pointer::Busy);
    AfficheMessageStatut(ui, QStringLiteral("Compactage de la base de données en cours."), true);
    const QString dbPath = base.path();
    bool fait = false;
    try {
        const qint64 size = CompacterFichierBdd(base, target, hooks);
        ui.message(QStringLiteral("Compactage de la base de données terminé avec succés."), Buttons::Ok,
                   Icon::Information);
        EnregistrerTailleBdd(settings, ui, size);
        fait = true;
    } catch (const Error &e) {
        const QString text = e.number() == kFileInUseNumber
                                 ? QStringLiteral("La base de données %1 est en cours d'utilisation...").arg(dbPath)
                                 : QStringLiteral("Erreur : %1  ;  %2").arg(e.number()).arg(e.description());
        ui.message(text, Buttons::Ok, Icon::Critical, DefaultButton::First, kTitre);
    }
    ui.setPointer(Pointer::Default);
    AfficheMessageStatut(ui, pret(), false);
    return fait;
}

void EnregistrerTailleBdd(ProgramSettings &settings, Interaction &ui, qint64 size)
{
    settings.SetTailleBdd(ui, QString::number(size));
}

} // namespace qp::maintenance
