#include "core/FileDialogs.h"

#include "core/ProgramSettings.h"

#include <QDir>

namespace qp
{

QString choisirFichierEchange(ProgramSettings &settings, Interaction &ui, SensEchange sens, FileRequest request)
{
    const bool import = sens == SensEchange::Import;
    // The default folder exists before the first file is put there.
    QDir().mkpath(request.folder);
    // A missing setting reads as " ".
    const QString dernier = import ? settings.GetRepertoireDefaultImport() : settings.GetRepertoireDefaultExport();
    if (!dernier.trimmed().isEmpty())
        request.folder = dernier;
    const QString chemin = import ? ui.chooseOpenFile(request) : ui.chooseSaveFile(request);
    if (!chemin.isEmpty()) {
        if (import)
            settings.SetRepertoireDefaultImport(ui, chemin);
        else
            settings.SetRepertoireDefaultExport(ui, chemin);
    }
    return chemin;
}

} // namespace qp
