#include "core/HelpersZip.h"

#include "core/ErrorHandler.h"
#include "core/ImportLog.h"
#include "core/MessageTable.h"
#include "core/Runtime.h"
#include "platform/DetailedError.h"
#include "platform/Zip.h"

namespace qp
{

namespace
{
bool report(Interaction &ui, const zip::Result &r, const QString &context, const QString &fichierLog = {})
{
    if (r.ok)
        return true;
    const DetailedError e(Error(kErreurZip, r.error, rt::kSource), r.detail);
    QString contexte = context;
    if (const QString note = noterDetailErreur(e, fichierLog); !note.isEmpty())
        contexte += kCrLf + note;
    TraiteErreur(ui, e, {.contexte = contexte});
    return false;
}
} // namespace

bool CompresserFichier(Interaction &ui, const QString &fichier, const QString &archive, const QString &motDePasse)
{
    return report(ui, zip::compressFile(fichier, archive, motDePasse),
                  QStringLiteral("Le fichier n'a pas pu être compressé"));
}

bool DecompresserFichier(Interaction &ui, const QString &archive, const QString &fichier, const QString &dossier,
                         const QString &motDePasse, qint64 tailleMax, const QString &fichierLog)
{
    return report(ui, zip::extractFile(archive, fichier, dossier, motDePasse, tailleMax),
                  QStringLiteral("Le fichier n'a pas pu être décompressé"), fichierLog);
}

bool IsFichierDansZip(const QString &archive, const QString &fichier, const QString &motDePasse)
{
    const zip::Result r = zip::containsFile(archive, fichier, motDePasse);
    return r.ok && r.found;
}

} // namespace qp
