#pragma once

#include <QString>

class QWidget;

namespace qp
{

class ProgramSettings;
class WorkingDatabase;

namespace mMain
{
// The keyboard-shortcut help: six lines joined by CR LF.
QString GetTexteRaccourciClavier();
} // namespace mMain

namespace mSpecifique
{
// The about box, filled with this program's texts and the working database.
void AfficherAPropos(QWidget *parent, const ProgramSettings &settings, WorkingDatabase &base);
} // namespace mSpecifique

} // namespace qp
