#pragma once

// The vocabulary of the performance export file: its sections, the
// attributes that carry the database fields.

#include "core/Runtime.h"

#include <QString>

namespace qp::exchange
{

// Section name -> section code, in writing order: VER 1, CC 2, EG 3, ESC 4,
// ECS 5, EE 6, ST 7, EQG 8, PA 9, EEG 10, RST 11, ENGER 12, POD 13, PRF 14,
// REC 15, RST-EEG 16, JURY 17. A new dictionary on each call.
OrderedMap<qint32> GetDictionnaireSectionsExport();

// The section name of a code ("PA" for 9), "" for a code not in the list.
// A section's wrapper element is "SECTION_" followed by that name.
QString GetCodeSectionExport(qint32 code);

// The attribute that carries a database field (lower-case name, compared
// exactly) in a section ("CCTITRE" for nomcompetition in section 2); "" for
// a pair the format does not list.
QString GetBaliseExport(qint32 code, const QString &champ);

} // namespace qp::exchange
