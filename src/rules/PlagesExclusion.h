#pragma once

#include "core/Finding.h"

#include <QList>
#include <QString>
#include <optional>

namespace qp::rules
{

// Message numbers of the bib assignment dialog's checks.
inline constexpr int kMessageFormatDossard = 629;
inline constexpr int kMessagePlageExclusion = 1014;
// The run went past the highest bib a 32-bit field holds.
inline constexpr int kMessageDossardTropGrand = 1195;
// Highest bib a bib field holds.
inline constexpr qint64 kDossardMax = 2147483647;

// The bibs an assignment run skips, from the text typed in the dialog
// ("5;10-20;45": 5, 10 to 20 and 45). Read once per run; the ranges are kept
// sorted by their lower bound (equal lower bounds in the order of the text),
// and a range whose lower bound is 0 or less is left out.
class PlagesExclusion
{
public:
    struct Plage {
        qint64 inf = 0;
        qint64 sup = 0; // as typed: may lie below `inf`, which then ends the range
        qint64 fin() const { return sup < inf ? inf : sup; }
        bool operator==(const Plage &) const = default;
    };

    // Items separated by ";"; an item is a number n (n alone) or "a-b" (a to
    // b). The lower bound is the number that begins the item, the upper bound
    // the number that begins the text after its first "-"; a missing or
    // non-numeric part reads as 0.
    static PlagesExclusion depuisTexte(const QString &texte);

    // GetDossardSuivant: the smallest number above `precedent` that lies in
    // no range.
    qint64 GetDossardSuivant(qint64 precedent) const;

    const QList<Plage> &plages() const { return m_plages; }

private:
    QList<Plage> m_plages;
};

// Which box of the assignment dialog a refusal concerns.
inline const QString kChampPremierDossard = QStringLiteral("dossfirst");
inline const QString kChampPlageExclusion = QStringLiteral("dossplage");

// IsSaisieValide of the dialog: "n° du 1er dossard" is a whole number of at
// most 2147483647 (629), the exclusion text is empty or begins with a digit
// from 1 to 9, does not end with ";" or "-", and is digits once every ";" and
// "-" is taken out, each number fitting a bib (1014). The finding's field
// names the box at fault.
std::optional<Finding> IsSaisieValide(const QString &premierDossard, const QString &plageExclusion);

} // namespace qp::rules
