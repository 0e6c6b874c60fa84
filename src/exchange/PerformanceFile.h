#pragma once

// The qualifiable athletes of a performance export file (XML): each result
// of each athlete becomes one row of the import table, with the columns of
// the qualifiable athletes' table.

#include "exchange/ImportTable.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

namespace qp::exchange
{

// The lower-case fields of tQualifiable in table order, then "duree" (once).
QStringList GetChampsQualifiable();

// Reads the file whole. The competition of section CC, the athletes of
// section PA, their results in section RST and the races of section EE give
// one row per result, in athlete order then file order; a row counts its
// number from 1. A row whose value cannot be read (a performance that is no
// number, a value beyond the table's size) is refused with its number.
// Throws Error when the file is no XML, or misses its root, a section, an
// element or an attribute it needs, naming what is missing. Numbers are read
// as `locale` writes them (the workstation's regional settings, as the export
// writes them), else with a point before their decimals.
std::unique_ptr<ImportTable> ChargerFichierExportPerf(const QString &path, const QLocale &locale = QLocale::system());

} // namespace qp::exchange
