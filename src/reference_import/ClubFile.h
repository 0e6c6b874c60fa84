#pragma once

// The federation's club file into tClub and tClubInfo. The official clubs
// (numbers ending with a digit) are replaced; the clubs created in the
// program (numbers ending with a letter) stay.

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
    // What the log says of the values the database refused (each column then
    // stays empty, the line is invalid, its rows are written).
    QString refus;
};

class ClubFormat : public ReferenceFormat
{
public:
    ClubFormat();
    ~ClubFormat() override;

    bool hexadecimalLines() const override { return true; }
    qsizetype fields() const override { return kChampsClub; }
    void beginPass(Database &db) override;
    LineCheck importLine(const TabLine &line) override;

    // The checks of one line (its number in the file), field by field up to
    // the first refused one.
    std::variant<LigneClub, LineCheck> parse(const TabLine &line) const;

private:
    std::array<int, kChampsClub> m_tailles{};
    QStringList m_noms;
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
