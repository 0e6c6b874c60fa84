#pragma once

// The reference records file into tRecord, replacing the records or adding
// to them: a header, then one record a line in 11 fields.

#include "reference_import/ImportRun.h"

#include <QHash>
#include <QVariant>
#include <array>
#include <memory>
#include <variant>

namespace qp::reference_import
{

inline constexpr int kChampsRecord = 11;

// An accepted record line: codeappel, categorie, sexe, record,
// rattachement, chrono, performance, performancen, nom, prenom, nomclub,
// daterecord (Null where the line gives nothing).
struct LigneRecord {
    std::array<QVariant, kChampsRecord + 1> valeurs;
};

class RecordFormat : public ReferenceFormat
{
public:
    explicit RecordFormat(bool ajout);
    ~RecordFormat() override;

    int headerLines() const override { return 1; }
    bool missingHeaderFails() const override { return true; }
    void beginPass(Database &db) override;
    LineCheck importLine(qint64 lineNumber, const QString &line) override;

    // `masques`: the performance mask of each event, by call code. Throws
    // Error for a value its column cannot hold (a text longer than its
    // field, a performance past 32 bits): the whole import fails.
    std::variant<LigneRecord, LineCheck> parse(const QString &line, const QHash<QString, QString> &masques) const;

private:
    bool m_ajout;
    QHash<QString, QString> m_masques;
    std::unique_ptr<Statement> m_ecriture;
};

// Imports a records file (`ajout`: add to the records, else replace them).
// Throws Error as runImport.
ImportOutcome ImporterRecords(Database &db, Interaction &ui, const QString &path, const QString &partialText,
                              const QString &logPath, bool ajout);

} // namespace qp::reference_import
