/*
 * Prepares and runs the reads of reference records, official categories and events. Some functions
 * only assemble a statement with its values and leave running it to the caller; others run it and
 * copy out what they need. Placeholders are positional, so a condition and its value have to be
 * added in the same order. The category list made here also sets which categories the record
 * search looks at.
 */
#include "records/RecordQueries.h"

#include "core/Runtime.h"
#include "records/RecordLabels.h"

#include <QSqlRecord>

namespace qp::records
{

QString GetTypeRecordEpreuve(Database &db, const QString &codeAppel)
{
    // Should several rows carry the same call code, the one with the lowest rowid decides, which
    // keeps the answer stable from one call to the next.
    QSqlQuery q =
        db.query(QStringLiteral("SELECT TypeRecord FROM tEpreuve WHERE CodeAppel = ? ORDER BY rowid"), {codeAppel});
    return q.next() ? nzText(q.value(0)) : QString("");
}

SqlStatement GetRequeteRecordEpreuve(const RecordsEpreuve &r)
{
    const QString &niveau = r.niveau;
    SqlStatement s;
    s.sql = QStringLiteral("SELECT * FROM tRecord WHERE CodeAppel = ? AND Categorie = ? AND Sexe = ? AND Record = ?");
    s.params = {r.codeAppel, r.categorie, r.sexe, niveau};
    // Only these two levels are tied to a place. For the others no condition on Rattachement is
    // added, so their rows come back whatever attachment they hold.
    if (niveau == QLatin1String("D")) {
        s.sql += QStringLiteral(" AND Rattachement = ?");
        s.params << r.noDept;
    } else if (niveau == QLatin1String("R")) {
        s.sql += QStringLiteral(" AND Rattachement = ?");
        s.params << r.noLigue;
    }
    s.sql += QStringLiteral(" ORDER BY Chrono");
    return s;
}

QStringList ListeCategOfficielle(Database &db, const QString &categorie)
{
    // "VE" is left out of the rows, so a list asked from "VE" on stays empty; the record search
    // handles that category by itself. The sort by Ordre gives "from this category on" its
    // meaning: with rows CA, JU, ES, SE, the category "es" takes ES and SE.
    QSqlQuery q = db.query(QStringLiteral("SELECT Categorie FROM tCategorie WHERE CategOfficiel <> 0 AND Vx = 0 "
                                          "AND Mx = 0 AND Categorie <> ? ORDER BY Ordre, Categorie"),
                           {QStringLiteral("VE")});
    QStringList taken;
    // An empty category starts taking at the first row; otherwise rows are passed over until the
    // category is met, that row included.
    bool taking = categorie.isEmpty();
    while (q.next()) {
        const QString c = nzText(q.value(0));
        // Categories compare as the file's NOCASE text does: an athlete's
        // "es" starts at ES.
        if (!taking && c.compare(categorie, Qt::CaseInsensitive) == 0)
            taking = true;
        // One row per category and sex: each category is listed once.
        if (taking && !taken.contains(c))
            taken << c;
    }
    return taken;
}

SqlInList GetListeCategOfficielle(Database &db, const QString &categorie)
{
    const QStringList list = ListeCategOfficielle(db, categorie);
    return SqlInList::of(list.isEmpty() ? QStringList{QString("")} : list);
}

SqlStatement RequeteEpreuveFamille(int famille, bool nonModifiablesSeulement)
{
    SqlStatement s;
    s.sql = QStringLiteral("SELECT * FROM tEpreuve");
    if (famille == kToutesFamilles) {
        if (nonModifiablesSeulement)
            s.sql += QStringLiteral(" WHERE Modifiable = 0");
    } else {
        // A number absent from the families leaves this text empty, but the condition is still
        // added: an unknown family does not widen the query to all the events.
        QString code;
        for (const FamilleEpreuve &f : FamillesEpreuve())
            if (f.numero == famille)
                code = f.code;
        s.sql += QStringLiteral(" WHERE CodeFamille = ?");
        s.params << code;
        if (nonModifiablesSeulement)
            s.sql += QStringLiteral(" AND Modifiable = 0");
    }
    s.sql += QStringLiteral(" ORDER BY OrdreEdit");
    return s;
}

std::optional<EpreuveAffichee> FiltrerEpreuveFamille(Database &db, int famille, bool nonModifiablesSeulement)
{
    const SqlStatement s = RequeteEpreuveFamille(famille, nonModifiablesSeulement);
    QSqlQuery q = db.query(s.sql, s.params);
    if (!q.next())
        return std::nullopt;
    // The query selects all columns, so the two needed are found by name. QSqlRecord::indexOf
    // ignores case, which lets the lower-case names match.
    const QSqlRecord r = q.record();
    return EpreuveAffichee{nzText(q.value(r.indexOf(QStringLiteral("nomepreuve")))),
                           nzText(q.value(r.indexOf(QStringLiteral("codeappel"))))};
}

} // namespace qp::records
