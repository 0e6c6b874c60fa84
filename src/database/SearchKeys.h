#pragma once

#include <QVariant>

namespace qp
{
class Database;
}

// The licensees carry their names without accents and case, `nomrecherche`
// and `prenomrecherche` (names::fold of `nom` and `prenom`), each indexed, so
// that a typed prefix finds "Émile" from "em" among 300,000 licensees within
// a keystroke: names::startsWith(u"nomrecherche", typed) (core/Names.h).
//
// SQLite cannot compute them itself without a function of ours in the
// stored schema, so the program keeps them: every writer of tLicencie names
// calls refreshLicenseeSearchKeys after its writes (with the licence for one
// row typed, without it after an import), and the working database is
// brought in step when it is opened, which catches rows written by other
// tools in between.
namespace qp::schema
{

// Sets the keys of the licensee `noLicence` (every licensee when Null) where
// they differ from the names. Returns the number of rows changed.
int refreshLicenseeSearchKeys(Database &db, const QVariant &noLicence = {});

} // namespace qp::schema
