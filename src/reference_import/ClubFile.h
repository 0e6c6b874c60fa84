#pragma once

// The federation's club file into tClub and tClubInfo. The official clubs
// (numbers ending with a digit) are replaced; the clubs created in the
// program (numbers ending with a letter) stay. The rows go by number: a
// club of an accepted line takes the line's values, an official club that
// no line names goes, and a club whose line is refused (a value refused, a
// number given twice) stays as it was.

#include "reference_import/ImportRun.h"

#include <QSet>
#include <QVariant>
#include <array>
#include <memory>
#include <variant>

namespace qp::reference_import
{

// The 18 fields of a club line: 10 of tClub, then 8 of tClubInfo.
inline constexpr int kChampsClub = 18;

// One accepted line: the value of each field (Null where the line has none).
struct LigneClub {
    std::array<QVariant, kChampsClub> valeurs;
};

class ClubFormat : public ReferenceFormat
{
public:
    ClubFormat();
    ~ClubFormat() override;

    bool hexadecimalLines() const override { return true; }
    qsizetype fields() const override { return kChampsClub; }
    void beginPass(Database &db) override;
    void noteLine(const TabLine &line) override;
    LineCheck importLine(const TabLine &line) override;
    // The official clubs that no line names go.
    void endPass(Database &db) override;

    // The checks of one line, field by field up to the first refused one.
    std::variant<LigneClub, LineCheck> parse(const TabLine &line) const;

private:
    std::array<int, kChampsClub> m_tailles{};
    QStringList m_noms;
    // The numbers of the accepted lines, and those of every line.
    QSet<QString> m_pris;
    QSet<QString> m_nommes;
    std::unique_ptr<Statement> m_club;
    std::unique_ptr<Statement> m_info;
};

// Imports a club file, then recomputes the clubs' print labels when
// something was kept. Throws Error as runImport: a failure of the engine
// other than a key taken twice or a value too long (a busy or unwritable
// file) fails the whole import, rolled back, rather than being logged and
// passed over, which could keep the official clubs deleted and the file's
// clubs unwritten.
ImportOutcome ImporterClubs(Database &db, Interaction &ui, const QString &path, const QString &partialText,
                            const QString &logPath);

} // namespace qp::reference_import
