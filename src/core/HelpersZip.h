#pragma once

// The zip operations as the rest of the program calls them: a failure is
// reported through the central error handler (error 10722 with the
// operation's context text) and returned to the caller as false.

#include "platform/Error.h"
#include "platform/Interaction.h"

#include <QString>

namespace qp
{

// A zip operation failed.
inline constexpr qint32 kErreurZip = customError(10722);

// Writes the file into a new archive under its own name, protected by the
// password when it is not empty. False after a reported failure.
bool CompresserFichier(Interaction &ui, const QString &fichier, const QString &archive, const QString &motDePasse);

// Extracts the member into the folder under its own name; a member larger
// than `tailleMax` bytes (the setting `TailleMaxDecompression`) is refused.
// False after a reported failure (no file is then left in the folder).
bool DecompresserFichier(Interaction &ui, const QString &archive, const QString &fichier, const QString &dossier,
                         const QString &motDePasse, qint64 tailleMax);

// Reports a failed zip operation as CompresserFichier and DecompresserFichier
// do, for the operations that work with an archive in their own way: error
// 10722 with the reason, a line break and the operation's context text.
enum class OperationZip { Compression, Decompression };
void SignalerEchecZip(Interaction &ui, OperationZip operation, const QString &raison);

// Whether the archive holds the member (and the password opens it); an
// archive that cannot be read, or a wrong password, gives false silently.
bool IsFichierDansZip(const QString &archive, const QString &fichier, const QString &motDePasse);

} // namespace qp
