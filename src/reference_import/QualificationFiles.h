#pragma once

// Two small reference files: the officials' qualifications (DEO) into tDEO,
// whose rows created in the program stay, and the nationalities into
// tNationalite, replaced as a whole.

#include "reference_import/ImportRun.h"

#include <QSet>
#include <QVariant>
#include <memory>
#include <variant>

namespace qp::reference_import
{

// An accepted qualification line: licence number, short label, label.
struct LigneDeo {
    QString noLicence;
    QVariant libQualifReduit;
    QVariant libQualif;
};

// A value its column refuses (an empty licence number) fails the import; a
// label too long refuses its line. Every valid line gives its row.
class DeoFormat : public ReferenceFormat
{
public:
    // The licence, fields the import passes over, the short label, the label.
    qsizetype fields() const override { return 11; }
    void beginPass(Database &db) override;
    LineCheck importLine(const TabLine &line) override;
    std::variant<LigneDeo, LineCheck> parse(const TabLine &line) const;

private:
    std::unique_ptr<Statement> m_ecriture;
};

// An accepted nationality line: the code and its label.
struct LigneNationalite {
    QString code;
    QVariant libelle;
};

// A value its column refuses (an empty code) fails the import; a label too
// long refuses its line, so does a code given twice.
class NationaliteFormat : public ReferenceFormat
{
public:
    qsizetype fields() const override { return 2; }
    void beginPass(Database &db) override;
    LineCheck importLine(const TabLine &line) override;
    std::variant<LigneNationalite, LineCheck> parse(const TabLine &line) const;

private:
    QSet<QString> m_codes;
    std::unique_ptr<Statement> m_ecriture;
};

// The two imports; each builds its partial-import text from its own path
// and log. Any number of lines: a long file is not refused for its length.
// Throws Error as runImport.
ImportOutcome ImporterDEO(Database &db, Interaction &ui, const QString &path, const QString &logPath);
ImportOutcome ImporterNationalites(Database &db, Interaction &ui, const QString &path, const QString &logPath);

} // namespace qp::reference_import
