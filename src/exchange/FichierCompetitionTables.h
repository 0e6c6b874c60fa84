#pragma once

// The tables of the competition exchange file and how they hang together,
// shared by its writer and its reader.

#include <QList>
#include <QString>
#include <QStringList>

namespace qp::exchange
{

// The tables whose rows are known by a counter key (their first field),
// numbered as the file's primary keys are named (PK0...).
const QStringList &tablesCles();

// A relation of the file: the key of `table` named in `tableFille.champFille`.
struct RelationFichier {
    QString nom;
    QString table;
    QString tableFille;
    QString champFille;
};
const QList<RelationFichier> &relationsFichier();

// What a failure of the database engine means for the file, from the
// engine's own (English) text, in the user's words ("l'espace disque
// manque"...).
QString raisonMoteur(const QString &texteMoteur);

} // namespace qp::exchange
