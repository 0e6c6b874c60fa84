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

// What a record line needs of its event: the mask its performance is
// written in, and its order ("C" ranks times, "D" distances).
struct EpreuveDuRecord {
    QString masque;
    QString ordreTri;
};

class RecordFormat : public ReferenceFormat
{
public:
    explicit RecordFormat(bool ajout);
    ~RecordFormat() override;

    int headerLines() const override { return 1; }
    bool missingHeaderFails() const override { return true; }
    qsizetype fields() const override { return kChampsRecord; }
    // Added to the records, nothing is deleted.
    bool asksWithoutValidLine() const override { return m_ajout; }
    void beginPass(Database &db) override;
    LineCheck importLine(const TabLine &line) override;

    // `epreuves`: the events, by call code folded as keyFold does. Throws
    // Error for a value its column cannot hold (a text longer than its
    // field, a performance past 32 bits): the whole import fails.
    std::variant<LigneRecord, LineCheck> parse(const TabLine &line,
                                               const QHash<QString, EpreuveDuRecord> &epreuves) const;

private:
    bool m_ajout;
    QHash<QString, EpreuveDuRecord> m_epreuves;
    std::unique_ptr<Statement> m_ecriture;
};

// Imports a records file (`ajout`: add to the records, else replace them).
// Throws Error as runImport.
ImportOutcome ImporterRecords(Database &db, Interaction &ui, const QString &path, const QString &partialText,
                              const QString &logPath, bool ajout);

} // namespace qp::reference_import
