#pragma once

#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// Small building blocks of the upgrade steps: field definitions named as the
// steps create them, placements, and data statements that behave as the
// original engine's default execution did while foreign keys are switched
// off for the structure changes (rows a key or a relation refuses are left
// out, cascades are carried out here).
namespace qp::upgrade
{

using schema::FieldDef;
using schema::FieldType;

// A field as the steps create it: its name upper-cased.
FieldDef champ(const QString &nom, FieldType type, int taille = 0, bool zeroLength = false);
FieldDef booleen(const QString &nom);
FieldDef entierLong(const QString &nom);
FieldDef texte(const QString &nom, int taille, bool zeroLength);
// The Long auto-increment key of a new table.
FieldDef compteur(const QString &nom);
// A table's primary index.
schema::IndexDef indexPrimaire(const QString &nom, const QStringList &champs);

// Adds a field at the end of the table's field order.
void ajouterFin(Database &db, const QString &table, const FieldDef &f);
// Adds a field right after another one.
void ajouterApres(Database &db, const QString &table, const FieldDef &f, const QString &apres);
// Sets the order of every field of the table.
void ordonner(Database &db, const QString &table, const QStringList &ordre);
// The catalogue's field order of a table, from its first field to `dernier`:
// the order a step sets while the fields after it do not exist yet.
QStringList ordreDuCatalogue(const QString &table, const QString &dernier);
// The field that replaces another.
struct NouveauChamp {
    FieldType type = FieldType::Text;
    // 0 sets no size (Text gets the default size and refuses the empty text);
    // otherwise Text takes this size and `texteVideAutorise`.
    int taille = 0;
    bool texteVideAutorise = false;
    QString nouveauNom; // empty: the field keeps its name as written
    // An index of the table to re-make (kept with its name and flags); it
    // follows the field in any case, this only checks that it is there.
    std::optional<schema::IndexDef> index;
};
// Re-creates a field with a new type, size and zero-length flag at its place,
// values kept.
void modifierChamp(Database &db, const QString &table, const QString &champ, const NouveauChamp &nouveau);

// A data statement of a step, run with the engine's default options.
int executer(Database &db, const QString &sql, const QVariantList &params = {});

// The table and field names of the data helpers below come from the
// catalogue: `table` is one of its tables (schema::table) and every field a
// field of it.

// Inserts one row unless a key or an enforced relation refuses it (then the
// row is left out without an error). Returns whether it was inserted.
bool insererSiPossible(Database &db, const schema::TableDef &table, const QStringList &champs,
                       const QVariantList &valeurs);
// Inserts one row as a recordset does: a row that a key or an enforced
// relation refuses fails with the engine's error.
void insererEnregistrement(Database &db, const schema::TableDef &table, const QStringList &champs,
                           const QVariantList &valeurs);
// A key value that changes, with further "col = ?" assignments.
struct ChangementCle {
    QString champ;
    QVariant ancien;
    QVariant nouveau;
    QStringList autresChamps;
    QVariantList autresValeurs;
};
// Changes the key of the rows where it holds the old value, skipping a row
// that a key refuses, and carries the new key value into the rows of
// dependent tables along the relations that cascade updates. Returns the
// number of rows changed.
int majCle(Database &db, const schema::TableDef &table, const ChangementCle &changement);

// The rows a deletion takes: those whose field equals the value, is above
// it, or is set.
struct Filtre {
    enum class Test { Egal, Superieur, Renseigne };
    QString champ;
    Test test = Test::Egal;
    QVariant valeur;
};
// Deletes the rows of `table` (those of the filter when given), and first
// their dependent rows along the relations that cascade deletes. Returns the
// number of rows of `table` deleted.
int supprimer(Database &db, const schema::TableDef &table, const std::optional<Filtre> &filtre = std::nullopt);

} // namespace qp::upgrade
