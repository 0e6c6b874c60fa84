#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace qp::shell::artwork
{

// The program's colour (the name in the about box).
inline QColor couleurProgramme()
{
    return QColor(145, 61, 111);
}

// ICO_ZAT, the window icon.
QIcon iconeProgramme();
// The picture of the about box and of the splash window, drawn at the size asked.
QPixmap image(const QSize &size);

} // namespace qp::shell::artwork
