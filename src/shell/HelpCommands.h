#pragma once

#include <QString>

class QWidget;

namespace qp
{

struct AppContext;
class Interaction;
class WorkingDatabase;

namespace mMain
{
// The keyboard-shortcut help: six lines joined by CR LF.
QString GetTexteRaccourciClavier();
} // namespace mMain

namespace mCommun_Registre
{
// Opens a document with the desktop's handler; kind 0 help document, 1 text
// file (the import error log), 2 program. -1 when opened, else the number
// given after the message of a missing file or of a refusal.
qint32 OuvrirDocument(Interaction &ui, const QString &path, int kind);
} // namespace mCommun_Registre

namespace mSpecifique
{
// The about box, filled with this program's texts and the working database.
void AfficherAPropos(QWidget *parent, AppContext &ctx, WorkingDatabase &base);
} // namespace mSpecifique

} // namespace qp
