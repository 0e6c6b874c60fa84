#pragma once

// The criteria imports: the team-ranking criteria (tClassementEquipe) and
// the qualification criteria (tClassementQualif) are replaced whole by the
// rows of an exchange text file, inside the import's transaction.

#include "exchange/ImportDriver.h"

namespace qp::exchange
{

enum class TableCriteres { ClassementEquipe, ClassementQualif };

class ImportCriteres : public TextImporter
{
public:
    explicit ImportCriteres(TableCriteres table) : m_table(table) {}
    ResultatImporteur importer(ImportRun &run) override;

private:
    TableCriteres m_table;
};

} // namespace qp::exchange
