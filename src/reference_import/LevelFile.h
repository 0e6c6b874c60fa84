#pragma once

// The performance-level file into tNiveau2010 and tNiveauPoint: a header,
// the points line (points of the 24 level codes), then one grid line per
// call code, sex and authorised categories. The grid rows made in the
// program (call code ending with "M") stay.

#include "reference_import/ImportRun.h"

#include <QSet>
#include <QVariant>
#include <array>
#include <memory>
#include <variant>

namespace qp::reference_import
{

// The 24 level codes, IA to D8, in the order of the file and of the grid.
const QStringList &codesNiveau();

inline constexpr int kChampsNiveau = 28;

// An accepted grid line: the 28 columns of tNiveau2010 (Null where empty).
struct LigneNiveau {
    std::array<QVariant, kChampsNiveau> valeurs;
};

// A points line: level code and points of each field it gives, up to the
// first field that is no number, and then that field's reason.
struct LignePoints {
    QList<std::pair<QString, double>> points;
    QString refus;
};

class NiveauFormat : public ReferenceFormat
{
public:
    NiveauFormat();
    ~NiveauFormat() override;

    int headerLines() const override { return 1; }
    qsizetype fields() const override { return kChampsNiveau; }
    bool missingHeaderFails() const override { return true; }
    // Line 2 is the points line whatever it holds: a blank one is read, not
    // passed over (a spreadsheet's empty points row is refused at its first
    // empty point, not taken as a file without points).
    qint64 positionalLines() const override { return 2; }
    // The points line is no row of the grid: a file that gives points and
    // no grid line would empty the official grid for nothing.
    bool givesRow(const TabLine &line) const override;
    QString noRowText() const override;
    void beginPass(Database &db) override;
    LineCheck importLine(const TabLine &line) override;
    void lineRefused(const TabLine &line) override;

    static LignePoints parsePoints(const TabLine &line);
    // Throws Error for a value its column cannot hold (categories longer
    // than the field, a threshold past 32 bits): the whole import fails.
    static std::variant<LigneNiveau, LineCheck> parseGrille(const TabLine &line);

private:
    QSet<QString> m_cles;
    std::unique_ptr<Statement> m_grille;
    std::unique_ptr<Statement> m_points;
    // The points table as it stood before the pass emptied it.
    QList<std::pair<QVariant, QVariant>> m_anciensPoints;
    // The levels the points line gave points to.
    QSet<QString> m_pointsDonnes;
};

// Imports a levels file (the points line included). Throws Error as runImport.
ImportOutcome ImporterNiveaux(Database &db, Interaction &ui, const QString &path, const QString &partialText,
                              const QString &logPath);

} // namespace qp::reference_import
