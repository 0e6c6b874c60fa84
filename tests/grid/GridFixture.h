/*
 * Writes a known set of rows into a database and supplies the declaration and the query through
 * which a grid model reads them back. fill comes first: the event key in the Data it returns is
 * what entryQuery takes to select the entries. The field list, the EntryCol enumerators and the
 * SELECT describe the same columns, so a column added to one has to be added to the others. Test
 * expectations rest on the exact names, bibs, teams and performances generated here.
 */
#pragma once

// A small entry list for the grid tests and the grid benchmark: a competition
// with one event, two teams and its entries, and the declaration of a grid
// over them (entries with their athlete and team shown beside).

#include "database/NewDatabase.h"
#include "grid/Declaration.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>

namespace gridtest
{

// The columns: the entry, its athlete's and team's names beside it.
#define QP_TEST_ENTRY_COLUMNS(X)                                                                                       \
    X(tEngagement_Individuel, dossard, .caption = "Dossard", .width = 60, .writable = true)                            \
    X(tAthlete, nolicence, .caption = "Licence", .width = 80)                                                          \
    X(tAthlete, nom, .caption = "Nom", .width = 120, .help = HelpKind::Athletes, .name = true)                         \
    X(tAthlete, prenom, .caption = "Prénom", .width = 100, .name = true)                                               \
    X(tAthlete, sexe, .caption = "Sexe", .width = 40)                                                                  \
    X(tAthlete, categorie, .caption = "Cat.", .width = 50, .help = HelpKind::Categories)                               \
    X(tEquipe, nomequipe, .caption = "Equipe", .width = 120, .help = HelpKind::Teams, .name = true)                    \
    X(tEngagement_Individuel, hc, .caption = "Hc", .width = 40, .writable = true, .format = Format::YesNo)             \
    X(tEngagement_Individuel, perfengagement, .caption = "Perf", .width = 70, .writable = true, .editDigits = true)    \
    X(tEngagement_Individuel, perfengagementn, .visible = false, .writable = true)                                     \
    X(tEngagement_Individuel, commentaire, .caption = "Info. libre", .width = 120, .writable = true)                   \
    X(tEngagement_Individuel, noathlete, .visible = false, .writable = true)                                           \
    X(tEngagement_Individuel, noequipe, .visible = false, .writable = true)                                            \
    X(tEngagement_Individuel, noepreuvecompetition, .visible = false, .writable = true)                                \
    X(tEngagement_Individuel, noengagement, .visible = false, .locked = true)

using qp::grid::Format;
using qp::grid::HelpKind;
// The enumerators follow the order of the list and serve as column indexes: nom, third in the
// list, is column 2. Moving a row of the list renumbers the columns after it.
QP_GRID_COLUMNS(EntryCol, QP_TEST_ENTRY_COLUMNS)

inline qp::grid::Declaration entryGrid()
{
    using namespace qp::grid;
    // Each call builds a fresh declaration, so a test can change its own copy without touching
    // another's.
    Declaration d;
    setColumns<EntryCol>(d);
    // The table the grid writes and the key that finds a row in it; the key must be one of the
    // columns and must not be writable.
    d.base = {"tEngagement_Individuel", "noengagement"};
    // Ascending bib order. It is set here because the query has no ORDER BY.
    d.defaultSort = {"dossard", false};
    return d;
}

inline qp::grid::Query entryQuery(qlonglong noEpreuve)
{
    // The fields stand in the same order as in QP_TEST_ENTRY_COLUMNS. The left joins keep an entry
    // that has no athlete or team yet, such as a newly inserted one, with Null in the joined
    // columns.
    return {QStringLiteral("SELECT E.dossard, A.nolicence, A.nom, A.prenom, A.sexe, A.categorie, Q.nomequipe, E.hc, "
                           "E.perfengagement, E.perfengagementn, E.commentaire, E.noathlete, E.noequipe, "
                           "E.noepreuvecompetition, E.noengagement "
                           "FROM tEngagement_Individuel E "
                           "LEFT JOIN tAthlete A ON A.noathlete = E.noathlete "
                           "LEFT JOIN tEquipe Q ON Q.noequipe = E.noequipe "
                           "WHERE E.noepreuvecompetition = ?"),
            {noEpreuve}};
}

// Keys of the rows fill inserted, 0 until it sets them.
struct Data {
    qlonglong competition = 0;
    qlonglong event = 0;
    qlonglong team1 = 0;
    qlonglong team2 = 0;
};

// The names of the first entries, in bib order: bib i+1 is athlete names[i].
inline const QStringList kNames = {"MARTIN", "BERNARD", "DUBOIS", "THOMAS", "ROBERT"};

// A competition with `entries` entries (bibs 1..n, every second one in team
// 1, the others in team 2, performances counting down).
inline Data fill(qp::Database &db, int entries)
{
    Data d;
    // One transaction spans all the inserts, so a long list is not committed row by row.
    qp::Transaction t(db);
    d.competition = db.query("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross test', 1)")
                        .lastInsertId()
                        .toLongLong();
    d.event = db.query("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross court')",
                       {d.competition})
                  .lastInsertId()
                  .toLongLong();
    d.team1 = db.query("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Bayonne', 1)",
                       {d.competition})
                  .lastInsertId()
                  .toLongLong();
    d.team2 = db.query("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Pau')", {d.competition})
                  .lastInsertId()
                  .toLongLong();
    // Both statements are prepared once and bound again on each pass; values go in by position, so
    // the addBindValue calls must keep the order of the placeholders.
    QSqlQuery athlete(db.connection());
    athlete.prepare("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, categorie, anneenaissance) "
                    "VALUES (?, ?, ?, ?, ?, 'SE', '1990')");
    QSqlQuery entry(db.connection());
    entry.prepare("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, "
                  "typeengagement, hc, perfengagement, perfengagementn) VALUES (?, ?, ?, ?, 'E', 0, ?, ?)");
    for (int i = 0; i < entries; ++i) {
        // Past the five fixed names the number is padded to six digits, so i = 5 gives NOM000005
        // and names sort as their numbers do.
        const QString name = i < kNames.size() ? kNames[i] : QStringLiteral("NOM%1").arg(i, 6, 10, QLatin1Char('0'));
        athlete.addBindValue(d.competition);
        // Licences count from 0 and bibs from 1: bib 1 holds L0.
        athlete.addBindValue(QStringLiteral("L%1").arg(i));
        athlete.addBindValue(name);
        athlete.addBindValue(QStringLiteral("Prénom"));
        athlete.addBindValue(i % 2 ? "F" : "M");
        athlete.exec();
        // Falls as the bib rises, without ties: with 5 entries bib 1 gets 10005 and bib 5 gets
        // 10001, so sorting by performance reverses the bib order.
        const int perf = 10000 + (entries - i);
        entry.addBindValue(d.event);
        // Read before the next athlete is inserted, this is the key of the one just added, which
        // ties the entry to its athlete.
        entry.addBindValue(athlete.lastInsertId());
        entry.addBindValue(i % 2 ? d.team2 : d.team1);
        entry.addBindValue(i + 1);
        // The same performance is stored twice, as text for display (10005'') and as the number
        // the grid sorts on.
        entry.addBindValue(QStringLiteral("%1''").arg(perf));
        entry.addBindValue(perf);
        entry.exec();
    }
    t.commit();
    return d;
}

} // namespace gridtest
