/*
 * Strips an open database of a few fields, indexes and one table, then narrows five name fields,
 * testing that each table exists before touching it.
 */
#include "testsupport/PlainStructure.h"

#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "platform/Database.h"

namespace qp::test
{

void removeOwnAdditions(Database &db)
{
    using namespace qp::schema;
    const auto present = [&](const char *table) { return tableExists(db, QString::fromLatin1(table)); };
    if (present("tChrono")) {
        // The index goes before the field of the same name; the search keys below keep that order
        // too.
        dropIndex(db, "tChrono", "poste");
        dropField(db, "tChrono", "poste");
    }
    if (present("tChronoEtat"))
        dropTable(db, "tChronoEtat");
    for (const char *table : {"tLicencie", "tAthlete"}) {
        if (!present(table))
            continue;
        const QString t = QString::fromLatin1(table);
        dropIndex(db, t, "nomrecherche");
        dropIndex(db, t, "prenomrecherche");
        dropField(db, t, "nomrecherche");
        dropField(db, t, "prenomrecherche");
    }
    struct Narrow {
        const char *table;
        const char *field;
        int size;
    };
    // A table with two fields to narrow has two rows here, so its presence is tested once per row.
    for (const Narrow &n :
         {Narrow{"tEquipe", "nomequipe", 30}, Narrow{"tAthlete", "nom", 20}, Narrow{"tAthlete", "prenom", 15},
          Narrow{"tJury", "nom", 20}, Narrow{"tJury", "prenom", 15}}) {
        if (present(n.table))
            changeField(db, QString::fromLatin1(n.table), QString::fromLatin1(n.field),
                        FieldDef::text(QString::fromLatin1(n.field), n.size));
    }
}

} // namespace qp::test
