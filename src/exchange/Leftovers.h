#pragma once

// The private folders the exchanges work in, and their removal at start-up
// when a killed program left them: the working copy of an imported
// competition file (in the base folder), the document of a performance
// export, the member taken out of a performance archive, the staging base of
// a text import and the competition exchange file being made (in the
// system's temporary folder). Only folders of these exact names whose lock
// no running program holds are removed.

#include <QString>

namespace qp::exchange
{

inline const QString kPrefixeImportCompetition = QStringLiteral("CompetTemp-");
inline const QString kPrefixeExportPerf = QStringLiteral("ExportPerf-");
inline const QString kPrefixeExtractionPerf = QStringLiteral("ImportPerf-");
inline const QString kPrefixeImportTexte = QStringLiteral("ImportTexte-");
inline const QString kPrefixeExportCompetition = QStringLiteral("ExportCompet-");

// Removes the abandoned folders of the exchanges; `dossierBase` is the
// folder where the competition import makes its copy. Returns how many.
int SupprimerRestesEchanges(const QString &dossierBase, const QString &dossierTemporaire);

} // namespace qp::exchange
