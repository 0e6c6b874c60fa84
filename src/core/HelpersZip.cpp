#include "core/HelpersZip.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "platform/Zip.h"

namespace qp
{

namespace
{
bool report(Interaction &ui, const zip::Result &r, const QString &context)
{
    if (r.ok)
        return true;
    TraiteErreur(ui, Error(kErreurZip, r.error, rt::kSource), {.contexte = context});
    return false;
}
} // namespace

bool CompresserFichier(Interaction &ui, const QString &fichier, const QString &archive, const QString &motDePasse)
{
    return report(ui, zip::compressFile(fichier, archive, motDePasse),
                  QStringLiteral("Le fichier n'a pas pu être compressé"));
}

bool DecompresserFichier(Interaction &ui, const QString &archive, const QString &fichier, const QString &dossier,
                         const QString &motDePasse, qint64 tailleMax)
{
    return report(ui, zip::extractFile(archive, fichier, dossier, motDePasse, tailleMax),
                  QStringLiteral("Le fichier n'a pas pu être décompressé"));
}

bool IsFichierDansZip(const QString &archive, const QString &fichier, const QString &motDePasse)
{
    const zip::Result r = zip::containsFile(archive, fichier, motDePasse);
    return r.ok && r.found;
}

} // namespace qp
