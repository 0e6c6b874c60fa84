#pragma once

#include <QString>

namespace qp::maintenance
{

// Checks, reading only, that a file can become the working database: an
// SQLite file that is a database of the program (its structure version and
// the tables every version has had), that passes the engine's quick check,
// whose schema holds no trigger or view of its own, and that may be written. Throws Error with the message to show
// otherwise; nothing is ever written into the file.
void controlerFichierBdd(const QString &path, const QString &source);

} // namespace qp::maintenance
