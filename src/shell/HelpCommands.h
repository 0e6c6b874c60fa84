#pragma once

#include <QString>

class QWidget;

namespace qp
{
class ProgramSettings;
} // namespace qp

namespace qp::maintenance
{
class WorkingDatabase;
} // namespace qp::maintenance

namespace qp::shell
{

// The keyboard-shortcut help: six lines joined by CR LF.
QString GetTexteRaccourciClavier();

// The about box, filled with this program's texts and the working database.
void AfficherAPropos(QWidget *parent, const ProgramSettings &settings, maintenance::WorkingDatabase &base);

} // namespace qp::shell
