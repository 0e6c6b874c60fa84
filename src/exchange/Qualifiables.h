#pragma once

// The qualifiable athletes' file exchange: a file of the exchange text or a
// performance file read into the import table and handed to the owner of
// the qualifiable athletes, which checks and stores the rows; and the rows
// the owner shows written out in the exchange text.

#include "core/Runtime.h"
#include "exchange/ExchangeWriter.h"
#include "exchange/ImportDriver.h"
#include "exchange/ImportTable.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>

namespace qp::exchange
{

enum class FormatQualifiables { TexteEchange = 0, FichierExportPerf = 2 };

// The owner of table tQualifiable (the qualifiables window).
class ProprietaireQualifiables
{
public:
    virtual ~ProprietaireQualifiables() = default;
    // Checks each row of the table field by field and stores those it
    // accepts, inside the import's transaction and asking nothing. Counts
    // every row in `run.contexte` (NbValides / NbInvalides), appends to
    // `texteErreurs` one "Ligne: n -> field : description" line per refused
    // field, and adds the key "C" and the new NoQualifiable of every row it
    // stores to `enregistrements`.
    virtual void ImportDonnee(ImportRun &run, ImportTable &table, QString &texteErreurs,
                              QStringList &enregistrements) = 0;
    // The exported columns, field name -> label.
    virtual OrderedMap<QString> GetColChpExport() const;
    // Writes one line per row it shows (its filter), each valued by
    // valeursQualifiable, giving `progression` before each row the row's
    // position among them in percent; answers the number of rows written.
    virtual qint64 ExporterDonnee(ExchangeWriter &writer, const OrderedMap<QString> &colonnes,
                                  const std::function<void(int)> &progression) = 0;
};

// One exported line of a row of the owner's query: the team columns carry
// the athlete's club (ligueequipe noligue, nodeptequipe nodept, noclubequipe
// noclub, nomequipe nomclub), perfengagementn the performance, any other
// column the field of that name, empty when the row has none.
QStringList valeursQualifiable(const QSqlRecord &row, const OrderedMap<QString> &colonnes);

// Kind 15: the file read in the given format and handed to the owner. The
// owner's rejected-line text goes to the log as it stands. After a kept
// import, enregistrements() names the rows stored.
class ImportQualifiables : public TextImporter
{
public:
    ImportQualifiables(ProprietaireQualifiables &proprietaire, FormatQualifiables format)
        : m_proprietaire(proprietaire), m_format(format)
    {
    }
    // A file that gives no athlete is refused (nothing said to succeed).
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override;
    ResultatImporteur importer(ImportRun &run) override;
    const QStringList &enregistrements() const { return m_enregistrements; }

private:
    ProprietaireQualifiables &m_proprietaire;
    FormatQualifiables m_format;
    QStringList m_enregistrements;
};

enum class IssueExportQualifiables { Ecrit, RienAExporter, Abandonne };

// Kind 7: asks before replacing a file, writes the two header lines and the
// owner's rows, shows the end text or "Aucune donnée à exporter !" (the file
// then keeps its header lines). Throws Error when the file cannot be
// written; the chosen file is then left as it was.
IssueExportQualifiables ExporterQualifiables(Interaction &ui, const QString &fichier,
                                             ProprietaireQualifiables &proprietaire);

} // namespace qp::exchange
