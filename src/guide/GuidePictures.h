#pragma once

#include <QString>
#include <QStringList>

namespace qp::guide
{

// The pictures of the guide: the program started on a new installation in a
// temporary folder, a cross and an Ekiden competition made there through its
// own commands, and each window or page drawn offscreen at a fixed size into
// "<folder>/<name>.png". Answers the names written; a window that could not
// be shown is said on the error output and left out.
QStringList dessinerImages(const QString &dossier);

// The names of every picture the guide may show.
const QStringList &nomsImages();

} // namespace qp::guide
