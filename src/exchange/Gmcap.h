#pragma once

// The results file of the outside timing program ("Format Gmcap..."): no
// header line of names, fixed column positions, times in whole seconds (or
// metres in a race run over a fixed duration). Each row is brought to the
// form of an exchange text row; the lines the import cannot take are
// refused with their reason, so that the log accounts for every line.

#include "core/TabFile.h"
#include "exchange/ImportTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qp::exchange
{

// The column of each position (29 positions, empty where nothing is read).
QStringList colonnesGmcap();

struct ReglesGmcap {
    bool epreuveDuree = false; // metres, not seconds
    // The category of a birth year and a sex (nothing when it cannot be
    // computed); the file's own category is never kept.
    std::function<std::optional<QString>(const QString &annee, const QString &sexe)> categorie{};
    // The seconds of a placed line that the mask cannot take (negative, or
    // not a whole number): told with message 1013 once the import is over;
    // the line is kept with the empty performance (99999999).
    std::function<void(qint64 ligne, const QString &valeur)> performanceNonValide{};
    // Each line dropped unsaved: without place (not a result).
    std::function<void(qint64 ligne)> ecartee{};
};

// Why a file's lines were all dropped, for the box that refuses it: the
// number of lines without place.
QString raisonLignesEcarteesGmcap(qint64 sansPlace);

// The rules of one file's rows, in file order: names in proper case, the
// licence cut to 10 characters, the category computed ("SE" without birth
// year or sex), the seconds of a placed row turned into a time. A row whose
// place, in text order, is below "1" (none, "0", "01") is dropped unsaved.
// A placed row whose licence was met on an earlier line (placed or not) is
// refused, told with that line. Seconds that are not digits alone refuse
// their row; a placed row without seconds (or of zero seconds, which the
// loader reads empty) has no time.
class LecteurGmcap
{
public:
    explicit LecteurGmcap(ReglesGmcap regles) : m_regles(std::move(regles)) {}
    std::optional<QString> operator()(ImportRow &row, bool &garder);

private:
    ReglesGmcap m_regles;
    // Each licence met, with the line that gave it first.
    FileKeys m_licences;
};

// The import table options of a Gmcap file with the rows' rules; `keyColumns`
// are added after the file's columns.
ImportTableOptions optionsGmcap(const QStringList &keyColumns, ReglesGmcap regles);

} // namespace qp::exchange
