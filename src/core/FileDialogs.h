#pragma once

// The file dialogs of imports and exports open in the folder of the last
// file chosen by one of their kind (the settings RepertoireDefaultImport and
// RepertoireDefaultExport), else in the default folder the caller gives, and
// remember the folder of the file chosen for the next one.

#include "platform/Interaction.h"

#include <QString>

namespace qp
{

class ProgramSettings;

enum class SensEchange { Import, Export };

// The filters of the exchange dialogs: each names its pattern as the
// description ("*.txt" for the files "*.txt").
inline const QString kFiltreFichierTexte = QStringLiteral("*.txt (*.txt)");
inline const QString kFiltreFichierZip = QStringLiteral("*.Zip (*.zip)");
inline const QString kFiltreFichierTexteOuZip = QStringLiteral("*.txt (*.txt);;*.Zip (*.zip)");
inline const QString kFiltreFichierCompetition = QStringLiteral("*.kzbt (*.kzbt)");

// The file chosen in the open (Import) or save (Export) dialog of `request`,
// whose folder is the kind's default; empty when the user cancelled.
QString choisirFichierEchange(ProgramSettings &settings, Interaction &ui, SensEchange sens, FileRequest request);

} // namespace qp
