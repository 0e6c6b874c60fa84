#include "database/NewDatabase.h"

#include "database/Catalogue.h"
#include "database/Properties.h"
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/SchemaSql.h"
#include "platform/Error.h"
#include "platform/SharedRights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Outside any namespace, as the resource macro requires.
static void initSeedResources()
{
    Q_INIT_RESOURCE(seed);
}

namespace qp::schema
{

namespace
{

const QString kSource = QStringLiteral("createDatabase");

// Reference tables filled at creation, parents before the tables that refer to them.
// A new base names France's departments with their leagues and the
// nationalities in the forms the federation's files give them, so that a
// competition has its real department and an entry its nationality before
// any reference file is imported; the imports replace them.
const char *const kSeedTables[] = {
    "tTypeCompetition", "tTypeLicence", "tAutorisationLicence", "tJuryQualif", "tVersion",
    "tLigue",           "tDept",        "tNationalite",         "tCategorie",  "tFormatEtiquette"};

QVariant seedValue(const QString &text, schema::FieldType type)
{
    if (text.isEmpty())
        return {};
    switch (type) {
    case schema::FieldType::Boolean:
    case schema::FieldType::Byte:
    case schema::FieldType::Integer:
    case schema::FieldType::Long:
        return text.toLongLong();
    case schema::FieldType::Double:
        return text.toDouble();
    default:
        return text;
    }
}

// A seed file: UTF-8, a header line of field names, then one row per line,
// values separated by TAB; an empty value is Null.
void seedTable(Database &db, const QString &tableName)
{
    QFile file(QStringLiteral(":/seed/%1.tsv").arg(tableName));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(3265, QStringLiteral("Données de référence absentes pour la table %1.").arg(tableName), kSource);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return;
    const schema::TableDef &def = schema::table(tableName);
    const QStringList header = lines.first().trimmed().split(QLatin1Char('\t'));
    QList<schema::FieldType> types;
    QStringList columns, marks;
    for (const QString &h : header) {
        const schema::FieldDef *f = def.field(h);
        if (!f)
            throw Error(3265, QStringLiteral("Le champ %1 de la table %2 n'existe pas.").arg(h, tableName), kSource);
        types << f->type;
        columns << f->name;
        marks << QStringLiteral("?");
    }
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(schema::sql::quoteId(def.name), schema::sql::quoteIds(columns), marks.join(QLatin1String(", ")));
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList cells = line.split(QLatin1Char('\t'));
        QVariantList values;
        for (int c = 0; c < header.size(); ++c)
            values << seedValue(c < cells.size() ? cells[c] : QString(), types[c]);
        db.exec(insert, values);
    }
}

} // namespace

void createTables(Database &db, const SchemaDef &s)
{
    Transaction t(db);
    for (const TableDef &table : s.tables) {
        QList<RelationDef> into;
        for (const RelationDef &r : s.relationsInto(table.name))
            if (r.enforced())
                into << r;
        db.exec(sql::createTableSql(table, table.name, into));
        for (const IndexDef &idx : table.indexes)
            if (!idx.primary)
                db.exec(sql::createIndexSql(table.name, idx));
    }
    t.commit();
}

void createSchema(Database &db)
{
    const SchemaDef &s = catalogue();
    Transaction t(db);
    createTables(db, s);
    for (const RelationDef &r : s.relations)
        if (!r.enforced())
            recordRelation(db, r);
    t.commit();
}

void seedDatabase(Database &db)
{
    initSeedResources();
    Transaction t(db);
    for (const char *table : kSeedTables)
        seedTable(db, QString::fromLatin1(table));
    setStructureVersion(db, QString::fromLatin1(kStructureVersion));
    t.commit();
}

void createDatabase(const QString &path)
{
    if (QFileInfo::exists(path))
        throw Error(3204, QStringLiteral("Le fichier %1 existe déjà.").arg(QDir::toNativeSeparators(path)), kSource);
    const QFileInfo info(path);
    // Every user of the installation works in its base folder and file,
    // whoever made them and whatever that user's umask.
    if (!creerDossierPartage(info.absolutePath()))
        throw Error(
            3044,
            QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(QDir::toNativeSeparators(info.absolutePath())),
            kSource);
    const QString work = path + QStringLiteral(".creation");
    QFile::remove(work);
    QFile::remove(work + QStringLiteral("-journal"));
    try {
        Database db;
        db.open(work, true);
        schema::createSchema(db);
        schema::seedDatabase(db);
        db.close();
        // Given its rights before it takes its name: nobody finds it narrower.
        partagerFichier(work);
    } catch (...) {
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
        throw;
    }
    if (!QFile::rename(work, path)) {
        QFile::remove(work);
        throw Error(3044, QStringLiteral("Le fichier %1 ne peut pas être créé.").arg(QDir::toNativeSeparators(path)),
                    kSource);
    }
}

} // namespace qp::schema
