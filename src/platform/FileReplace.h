#pragma once

#include <QString>

namespace qp
{

// Flushes a written file to the disk. Throws Error.
void synchroniser(const QString &path);
// Puts `source` in the place of `destination` in one rename (the folder is
// flushed afterwards), so that the destination is at every moment either the
// old file or the new one. Throws Error.
void remplacer(const QString &source, const QString &destination);
// Removes a file when it exists. Throws Error when it cannot.
void supprimer(const QString &path);
// Whether two paths name the same file.
bool memeFichier(const QString &a, const QString &b);

} // namespace qp
