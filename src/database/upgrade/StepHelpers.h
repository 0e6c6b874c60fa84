#pragma once

#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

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
// A relation: the primary table's field and the dependent table's field.
schema::RelationDef relation(const QString &nom, const QString &table, const QString &champ,
                             const QString &tableEtrangere, const QString &champEtranger,
                             int attributs = schema::kRelationCascade);

// Adds a field at the end of the table's field order.
void ajouterFin(Database &db, const QString &table, const FieldDef &f);
// Adds a field right after another one.
void ajouterApres(Database &db, const QString &table, const FieldDef &f, const QString &apres);
// Sets the order of every field of the table.
void ordonner(Database &db, const QString &table, const QStringList &ordre);
// Re-creates a field with a new type, size and zero-length flag at its place,
// values kept, under `nouveauNom` when given (else `champ` as written).
void modifierChamp(Database &db, const QString &table, const QString &champ, FieldType type, int taille,
                   bool zeroLength, const QString &nouveauNom = {});

// A data statement run with the engine's default options.
int executer(Database &db, const QString &sql, const QVariantList &params = {});
// Inserts one row unless a key or an enforced relation refuses it (then the
// row is left out without an error). Returns whether it was inserted.
bool insererSiPossible(Database &db, const QString &table, const QStringList &champs, const QVariantList &valeurs);
// Inserts one row as a recordset does: a row that a key or an enforced
// relation refuses fails with the engine's error.
void insererEnregistrement(Database &db, const QString &table, const QStringList &champs, const QVariantList &valeurs);
// Changes the key `champCle` of the rows where it equals `ancien` (with
// further "col = ?" assignments), skipping a row that a key refuses, and
// carries the new key value into the rows of dependent tables along the
// relations that cascade updates. Returns the number of rows changed.
int majCle(Database &db, const QString &table, const QString &champCle, const QVariant &ancien, const QVariant &nouveau,
           const QStringList &autresChamps = {}, const QVariantList &autresValeurs = {});
// Deletes the rows of `table` matching `condition` (SQL with bound
// parameters), and first their dependent rows along the relations that
// cascade deletes. Returns the number of rows of `table` deleted.
int supprimer(Database &db, const QString &table, const QString &condition = {}, const QVariantList &params = {});

} // namespace qp::upgrade
