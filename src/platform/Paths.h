#pragma once

#include <QString>

// Folder and file-name parts of a path. Paths may come from Windows ('\')
// or from this system ('/'): both separate components.
namespace qp
{

// The last component of the path ("C:\a\b.txt" -> "b.txt"); a trailing
// separator is ignored ("C:\a\" -> "a"); a root gives the empty text.
QString ExtraireNomFichier(const QString &path);

// The path less its file-name part: the folder with its trailing separator
// ("C:\a\b.txt" -> "C:\a\", "C:\b.txt" -> "C:\", "/b.txt" -> "/"); a bare
// name gives the empty text.
QString ExtraireRepertoire(const QString &path);

// A file name (without extension) made of a title, that every file system
// takes: the characters none takes replaced (":" by "-", the others by a
// space), spaces run together, no dot or space at either end, at most
// `longueurMax` characters, a device name of Windows ("CON", "LPT1"...)
// preceded by "_". Empty when nothing of the title is left.
QString NomFichierDuTitre(const QString &titre, qsizetype longueurMax = 100);

} // namespace qp
