#pragma once

// The official events file into tEpreuve: a header, then one event a line
// in 17 fields. The official events are replaced; the events made in the
// program (call code ending with "M") stay. A file of its header alone, or
// whose lines give no official event (events made in the program alone), is
// an empty file: taken as the whole list, it would delete every official
// event and put none back.

#include "reference_import/ImportRun.h"

#include <QSet>
#include <QVariant>
#include <array>
#include <memory>
#include <variant>

namespace qp::reference_import
{

inline constexpr int kChampsEpreuve = 17;

// An accepted event line: the 17 columns of tEpreuve after NoEpreuve.
struct LigneEpreuve {
    std::array<QVariant, kChampsEpreuve> valeurs;
};

class EpreuveFormat : public ReferenceFormat
{
public:
    EpreuveFormat();
    ~EpreuveFormat() override;

    int headerLines() const override { return 1; }
    qsizetype fields() const override { return kChampsEpreuve; }
    // An official event's line (a call code of three digits): the rows the
    // file replaces.
    bool givesRow(const TabLine &line) const override;
    QString noRowText() const override;
    void beginPass(Database &db) override;
    LineCheck importLine(const TabLine &line) override;
    // Throws Error for a value its column cannot hold (a text longer than
    // its field, an adjustment that is no number): the whole
    // import fails.
    std::variant<LigneEpreuve, LineCheck> parse(const TabLine &line) const;

private:
    QStringList m_colonnes;
    QSet<QString> m_cles;
    std::unique_ptr<Statement> m_ecriture;
};

// Imports an official events file; the partial-import text is built from
// its own path and log. Any number of lines: a valid long file is not
// refused for its length. Throws Error as runImport.
ImportOutcome ImporterEpreuves(Database &db, Interaction &ui, const QString &path, const QString &logPath);

} // namespace qp::reference_import
