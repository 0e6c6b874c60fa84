/*
 * Sums five sweeps for abandoned folders, one prefix at a time: the competition import's prefix is
 * looked for in the base folder, the other four in the temporary folder.
 */
#include "exchange/Leftovers.h"

#include "platform/PrivateFolder.h"

namespace qp::exchange
{

int SupprimerRestesEchanges(const QString &dossierBase, const QString &dossierTemporaire)
{
    return removeAbandonedFolders(dossierBase, kPrefixeImportCompetition) +
           removeAbandonedFolders(dossierTemporaire, kPrefixeExportPerf) +
           removeAbandonedFolders(dossierTemporaire, kPrefixeExtractionPerf) +
           removeAbandonedFolders(dossierTemporaire, kPrefixeImportTexte) +
           removeAbandonedFolders(dossierTemporaire, kPrefixeExportCompetition);
}

} // namespace qp::exchange
