#include "database/OwnAdditions.h"

#include "database/Catalogue.h"
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/SearchKeys.h"
#include "platform/Database.h"

#include <QHash>

#include <optional>

namespace qp::schema
{

namespace
{

struct Champ {
    const char *table;
    const char *field;
};

// The names as wide as the names they are taken from.
constexpr Champ kNomsLarges[] = {
    {"tEquipe", "nomequipe"}, {"tAthlete", "nom"}, {"tAthlete", "prenom"}, {"tJury", "nom"}, {"tJury", "prenom"}};

// The stored table, when the database has it.
std::optional<TableDef> lue(Database &db, const QString &name)
{
    if (!tableExists(db, name))
        return std::nullopt;
    return readTable(db, name);
}

// Whether a name field of the database is narrower than the catalogue's.
bool tropEtroit(const std::optional<TableDef> &stored, const QString &nomChamp)
{
    if (!stored)
        return false;
    const FieldDef *f = stored->field(nomChamp);
    return f && f->type == FieldType::Text && f->size < field(stored->name, nomChamp).size;
}

bool chronoIncomplet(Database &db, const std::optional<TableDef> &chrono)
{
    if (!chrono)
        return false;
    return !chrono->hasField(QStringLiteral("poste")) || !chrono->index(QStringLiteral("poste")) ||
           !tableExists(db, QStringLiteral("tChronoEtat"));
}

} // namespace

void ensureOwnAdditions(Database &db)
{
    QList<std::pair<QString, QString>> aElargir;
    // Each table read once, however many of its fields are looked at.
    QHash<QString, std::optional<TableDef>> lues;
    for (const Champ &c : kNomsLarges) {
        const QString nomTable = QString::fromLatin1(c.table);
        const QString nomChamp = QString::fromLatin1(c.field);
        auto stockee = lues.find(nomTable);
        if (stockee == lues.end())
            stockee = lues.insert(nomTable, lue(db, nomTable));
        if (tropEtroit(*stockee, nomChamp))
            aElargir.append({nomTable, nomChamp});
    }
    const QString tChrono = QStringLiteral("tChrono");
    const std::optional<TableDef> chrono = lue(db, tChrono);
    if (!aElargir.isEmpty() || chronoIncomplet(db, chrono)) {
        // A wider field rebuilds its table: foreign keys stay off meanwhile.
        ForeignKeysOff sansCles(db);
        Transaction t(db);
        for (const auto &[nomTable, nomChamp] : aElargir)
            changeField(db, nomTable, nomChamp, schema::field(nomTable, nomChamp));
        if (chrono) {
            const TableDef &attendue = table(tChrono);
            if (!chrono->hasField(QStringLiteral("poste")))
                addField(db, tChrono, *attendue.field(QStringLiteral("poste")));
            if (!chrono->index(QStringLiteral("poste")))
                createIndex(db, tChrono, *attendue.index(QStringLiteral("poste")));
            if (!tableExists(db, QStringLiteral("tChronoEtat")))
                createTable(db, table(QStringLiteral("tChronoEtat")));
        }
        t.commit();
    }
    ensureSearchKeys(db);
}

} // namespace qp::schema
