#pragma once

// The files the program writes and reads back: every export kind, and for
// each the import kinds that take its file, in an individual or an Ekiden
// competition. A file the program writes is read back by at least one
// import: a new export kind is added here with the imports that read it.

#include "exchange/ImportDriver.h"
#include "exchange/TextExport.h"

#include <QList>

namespace qp::exchange
{

// Every export kind, in number order: every value of TypeExportation.
const QList<TypeExportation> &typesExportation();

// The competitions whose file an import reads back.
enum class Gestion {
    Individuelle,
    Ekiden,
    Toutes, // the file does not depend on the competition's management
};

// An export kind and one import kind that reads its file back.
struct Relecture {
    TypeExportation exportation;
    TypeImportation importation;
    Gestion gestion;
};

// The imports that read back a file of `type`: none for a kind whose file
// the program does not read.
QList<Relecture> relectures(TypeExportation type);

} // namespace qp::exchange
