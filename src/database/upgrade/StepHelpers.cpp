/*
 * Gives the upgrade steps their building blocks: field definitions, field changes, and row
 * inserts, key changes and deletes that respect the enforced relations. Inserts look for the
 * parent rows first; key changes and deletes follow the cascade relations from table to table by
 * recursion. Table and field names go into the SQL text quoted or through the catalogue, while row
 * values are bound as parameters.
 */
#include "database/upgrade/StepHelpers.h"

#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/SchemaSql.h"

namespace qp::upgrade
{

namespace
{

// Relation chains deeper than this would be a cycle.
constexpr int kProfondeurMax = 16;

// Relations that are declared but not enforced are left out, so they neither block an insert nor
// carry a cascade.
QList<schema::RelationDef> relationsImposees(Database &db)
{
    QList<schema::RelationDef> out;
    for (const schema::RelationDef &r : schema::readRelations(db))
        if (r.enforced())
            out << r;
    return out;
}

// The row's values refer to rows that exist, along the enforced relations
// into `table`.
bool parentsPresents(Database &db, const QString &table, const QStringList &champs, const QVariantList &valeurs)
{
    for (const schema::RelationDef &r : relationsImposees(db)) {
        // Only relations in which this table is the child matter here; those in which it is the
        // parent ask nothing of a new row.
        if (!schema::sameName(r.foreignTable, table))
            continue;
        for (int i = 0; i < champs.size(); ++i) {
            // A null refers to no row and passes. So does a field beyond the end of `valeurs`,
            // since value(i) then gives an invalid QVariant, which counts as null.
            if (!schema::sameName(champs[i], r.foreignField) || valeurs.value(i).isNull())
                continue;
            const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                    .arg(schema::sql::quoteId(r.table), schema::sql::quoteId(r.field));
            if (db.scalar(sql, {valeurs.value(i)}).toInt() == 0)
                return false;
        }
    }
    return true;
}

// Placeholders follow the order of `champs`, so the values must be bound in that same order: two
// fields a and b with INSERT give "INSERT INTO t (a,b) VALUES (?,?)".
QString insertion(const QString &verbe, const schema::TableDef &table, const QStringList &champs)
{
    QStringList colonnes;
    QStringList marques;
    for (const QString &c : champs) {
        colonnes << schema::nomSql(table, c);
        marques << QStringLiteral("?");
    }
    return QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
        .arg(verbe, schema::nomSql(table), colonnes.join(QLatin1Char(',')), marques.join(QLatin1Char(',')));
}

// Changes the key in this table first, then in the child tables by calling itself, and returns the
// count for this table alone.
int majCleProfondeur(Database &db, const QList<schema::RelationDef> &relations, const QString &table,
                     const QString &champCle, const QVariant &ancien, const QVariant &nouveau,
                     const QStringList &autresChamps, const QVariantList &autresValeurs, int profondeur)
{
    // The first call has depth 0, so 16 levels below it are accepted and the next one throws.
    if (profondeur > kProfondeurMax)
        throw Error(kDatabaseErrorNumber, QStringLiteral("Relations en boucle sur %1").arg(table),
                    QStringLiteral("majCle"));
    using schema::sql::quoteId;
    // Parameters must follow the order of the question marks: new key, other values, old key.
    // Changing 5 to 9 with one other value v binds 9, v, 5.
    QStringList affectations{QStringLiteral("%1 = ?").arg(quoteId(champCle))};
    QVariantList params{nouveau};
    for (int i = 0; i < autresChamps.size(); ++i) {
        affectations << QStringLiteral("%1 = ?").arg(quoteId(autresChamps[i]));
        params << autresValeurs.value(i);
    }
    params << ancien;
    // OR IGNORE leaves a row unchanged when the new key would break a uniqueness rule, instead of
    // failing the statement.
    const int n = db.exec(QStringLiteral("UPDATE OR IGNORE %1 SET %2 WHERE %3 = ?")
                              .arg(quoteId(table), affectations.join(QStringLiteral(", ")), quoteId(champCle)),
                          params);
    // With no row changed, the children must keep the old key, which may still be in use; this
    // also ends the recursion.
    if (n == 0)
        return 0;
    // The children receive only the key change; the other fields belong to the first table.
    for (const schema::RelationDef &r : relations)
        if (r.cascadeUpdate() && schema::sameName(r.table, table) && schema::sameName(r.field, champCle))
            majCleProfondeur(db, relations, r.foreignTable, r.foreignField, ancien, nouveau, {}, {}, profondeur + 1);
    return n;
}

// Deletes the dependent rows before the rows themselves, to any depth up to the limit, and returns
// the count for this table alone.
int supprimerProfondeur(Database &db, const QList<schema::RelationDef> &relations, const QString &table,
                        const QString &condition, const QVariantList &params, int profondeur)
{
    // The descent does not look at whether rows match, so a cycle of cascade relations runs on to
    // this limit.
    if (profondeur > kProfondeurMax)
        throw Error(kDatabaseErrorNumber, QStringLiteral("Relations en boucle sur %1").arg(table),
                    QStringLiteral("supprimer"));
    using schema::sql::quoteId;
    // An empty condition means every row of the table.
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    for (const schema::RelationDef &r : relations) {
        if (!r.cascadeDelete() || !schema::sameName(r.table, table) || !schema::tableExists(db, r.foreignTable))
            continue;
        // The parent's condition is nested in the child's: deleting from T where K = ? gives the
        // child "F IN (SELECT K FROM T WHERE K = ?)". The condition appears once at each level, so
        // the same parameters serve all the way down. The subquery reads the parent rows, which is
        // why they must still exist at this point.
        const QString sous = QStringLiteral("%1 IN (SELECT %2 FROM %3%4)")
                                 .arg(quoteId(r.foreignField), quoteId(r.field), quoteId(table), where);
        supprimerProfondeur(db, relations, r.foreignTable, sous, params, profondeur + 1);
    }
    return db.exec(QStringLiteral("DELETE FROM %1%2").arg(quoteId(table), where), params);
}

} // namespace

// Arguments that do not fit the type are dropped: a Long given a size of 50 gets 0, and only text
// types can allow the empty text. The name is put in upper case.
FieldDef champ(const QString &nom, FieldType type, int taille, bool zeroLength)
{
    FieldDef f;
    f.name = nom.toUpper();
    f.type = type;
    f.size = type == FieldType::Text ? taille : 0;
    f.allowZeroLength = schema::isTextType(type) && zeroLength;
    return f;
}

FieldDef booleen(const QString &nom)
{
    return champ(nom, FieldType::Boolean);
}
FieldDef entierLong(const QString &nom)
{
    return champ(nom, FieldType::Long);
}
FieldDef texte(const QString &nom, int taille, bool zeroLength)
{
    return champ(nom, FieldType::Text, taille, zeroLength);
}

FieldDef compteur(const QString &nom)
{
    FieldDef f = entierLong(nom);
    f.autoIncrement = true;
    return f;
}

schema::IndexDef indexPrimaire(const QString &nom, const QStringList &champs)
{
    return schema::IndexDef{.name = nom, .fields = champs, .primary = true, .unique = true};
}

void ajouterFin(Database &db, const QString &table, const FieldDef &f)
{
    schema::addField(db, table, f);
}

void ajouterApres(Database &db, const QString &table, const FieldDef &f, const QString &apres)
{
    schema::addFieldAfter(db, table, f, apres);
}

void ordonner(Database &db, const QString &table, const QStringList &ordre)
{
    schema::setFieldOrder(db, table, ordre);
}

// Returns the catalogue's fields from the first up to and including `dernier`: for A, B, C, D and
// C, the index is 2 and the first 3 names are returned. The name must match the catalogue's
// spelling, case included.
QStringList ordreDuCatalogue(const QString &table, const QString &dernier)
{
    const QStringList champs = schema::table(table).fieldNames();
    const qsizetype fin = champs.indexOf(dernier);
    if (fin < 0)
        throw Error(kDatabaseErrorNumber,
                    QStringLiteral("Le champ %1 de la table %2 n'existe pas.").arg(dernier, table),
                    QStringLiteral("ordreDuCatalogue"));
    return champs.first(fin + 1);
}

void modifierChamp(Database &db, const QString &table, const QString &nomChamp, const NouveauChamp &nouveau)
{
    const FieldType type = nouveau.type;
    const int taille = nouveau.taille;
    const bool zeroLength = nouveau.texteVideAutorise;
    FieldDef f;
    // An empty new name keeps the present one.
    f.name = nouveau.nouveauNom.isEmpty() ? nomChamp : nouveau.nouveauNom;
    f.type = type;
    // Without a size a Text field takes the default size and refuses the empty text.
    if (type == FieldType::Text) {
        f.size = taille != 0 ? taille : schema::kDefaultTextSize;
        f.allowZeroLength = taille != 0 && zeroLength;
    } else if (type == FieldType::Memo) {
        // A Memo gets no size; here `taille` only decides whether the permission for empty text is
        // taken into account.
        f.allowZeroLength = taille != 0 && zeroLength;
    }
    schema::changeField(db, table, nomChamp, f);
}

int executer(Database &db, const QString &sql, const QVariantList &params)
{
    return db.exec(sql, params);
}

// False means that no row was added, either because a parent row is lacking or because the engine
// ignored the insert, as for a duplicate key. The parents are looked up first since OR IGNORE does
// not cover foreign keys in SQLite.
bool insererSiPossible(Database &db, const schema::TableDef &table, const QStringList &champs,
                       const QVariantList &valeurs)
{
    if (!parentsPresents(db, table.name, champs, valeurs))
        return false;
    return db.exec(insertion(QStringLiteral("INSERT OR IGNORE"), table, champs), valeurs) > 0;
}

// The strict counterpart of insererSiPossible: a missing parent throws, and the plain INSERT lets
// a duplicate key fail as an engine error.
void insererEnregistrement(Database &db, const schema::TableDef &table, const QStringList &champs,
                           const QVariantList &valeurs)
{
    if (!parentsPresents(db, table.name, champs, valeurs))
        throw Error(schema::kErrIntegrity,
                    QStringLiteral("Impossible d'ajouter ou de modifier l'enregistrement : un enregistrement "
                                   "associé est requis dans une autre table."),
                    table.name);
    db.exec(insertion(QStringLiteral("INSERT"), table, champs), valeurs);
}

int majCle(Database &db, const schema::TableDef &table, const ChangementCle &c)
{
    // Checked against the catalogue before the statement is made.
    schema::nomSql(table, c.champ);
    // Called only for its check; the returned name is not used.
    for (const QString &autre : c.autresChamps)
        schema::nomSql(table, autre);
    // Data statements leave the relations as they are: read them once.
    return majCleProfondeur(db, relationsImposees(db), table.name, c.champ, c.ancien, c.nouveau, c.autresChamps,
                            c.autresValeurs, 0);
}

int supprimer(Database &db, const schema::TableDef &table, const std::optional<Filtre> &filtre)
{
    QString condition;
    QVariantList params;
    // Without a filter the condition stays empty and the whole table is emptied, along with the
    // rows that depend on it by cascade.
    if (filtre) {
        const QString champ = schema::nomSql(table, filtre->champ);
        // A null `valeur` selects nothing with "=" or ">", as an SQL comparison with NULL is not
        // true.
        switch (filtre->test) {
        case Filtre::Test::Egal:
            condition = champ + QStringLiteral(" = ?");
            params << filtre->valeur;
            break;
        case Filtre::Test::Superieur:
            condition = champ + QStringLiteral(" > ?");
            params << filtre->valeur;
            break;
        // This test has no placeholder, so nothing may be added to the parameters.
        case Filtre::Test::Renseigne:
            condition = champ + QStringLiteral(" IS NOT NULL");
            break;
        }
    }
    return supprimerProfondeur(db, relationsImposees(db), table.name, condition, params, 0);
}

} // namespace qp::upgrade
