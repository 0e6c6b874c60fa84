/*
 * Runs the zip operations and turns their results into plain booleans. Compression and extraction
 * pass through report, which sends a failure to the central handler with a text chosen by
 * operation. The membership test bypasses report and so shows nothing.
 */
#include "core/HelpersZip.h"

#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/Runtime.h"
#include "platform/Zip.h"

namespace qp
{

namespace
{
QString contexte(OperationZip operation)
{
    return operation == OperationZip::Compression ? QStringLiteral("Le fichier n'a pas pu être compressé")
                                                  : QStringLiteral("Le fichier n'a pas pu être décompressé");
}

// The failure goes to the handler before false is returned, so callers need not report it again.
bool report(Interaction &ui, const zip::Result &r, OperationZip operation)
{
    if (r.ok)
        return true;
    SignalerEchecZip(ui, operation, r.error);
    return false;
}
} // namespace

void SignalerEchecZip(Interaction &ui, OperationZip operation, const QString &raison)
{
    TraiteErreur(ui, Error(kErreurZip, raison, rt::kSource), {.contexte = contexte(operation)});
}

bool CompresserFichier(Interaction &ui, const QString &fichier, const QString &archive, const QString &motDePasse)
{
    return report(ui, zip::compressFile(fichier, archive, motDePasse), OperationZip::Compression);
}

bool DecompresserFichier(Interaction &ui, const QString &archive, const QString &fichier, const QString &dossier,
                         const QString &motDePasse, qint64 tailleMax)
{
    return report(ui, zip::extractFile(archive, fichier, dossier, motDePasse, tailleMax), OperationZip::Decompression);
}

bool IsFichierDansZip(const QString &archive, const QString &fichier, const QString &motDePasse)
{
    const zip::Result r = zip::containsFile(archive, fichier, motDePasse);
    // A failed read and an absent member both end as false; a caller cannot tell them apart.
    return r.ok && r.found;
}

} // namespace qp
