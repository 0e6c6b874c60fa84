#pragma once

// The criteria imports: the team-ranking criteria (tClassementEquipe) and
// the qualification criteria (tClassementQualif) are replaced whole by the
// rows of an exchange text file, inside the import's transaction.

#include "exchange/ImportDriver.h"
#include "reference_import/ReferenceCommands.h"

namespace qp::exchange
{

enum class TableCriteres { ClassementEquipe, ClassementQualif };

class ImportCriteres : public TextImporter
{
public:
    explicit ImportCriteres(TableCriteres table) : m_table(table) {}
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override;
    ResultatImporteur importer(ImportRun &run) override;

private:
    TableCriteres m_table;
};

// The "Mise à jour" menu's criteria imports: the file chosen as the
// reference imports choose theirs, then the import with its texts.
void importerCriteres(reference_import::ReferenceContext ctx, TableCriteres table);

} // namespace qp::exchange
