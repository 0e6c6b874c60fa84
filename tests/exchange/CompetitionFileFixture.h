/*
 * Fills an open database with sample competitions and turns stored rows back into text lines that
 * tests can compare. The two fill functions insert parent rows first and pass the key each insert
 * returns to the rows that point at it, so their statements can't be freely reordered. One reader
 * opens a file by path and replaces keys and links with ranks, using the shared link table to know
 * which fields hold them. The other reads a database that is already open and keeps the raw keys,
 * so it suits comparing one database with itself at two moments.
 */
#pragma once

// Competitions written row by row for the tests of the exchange file, and a
// view of a file's rows in which every key and link is the rank of the row
// it names (so two files with other keys compare equal when their rows and
// links are the same).

#include "database/Catalogue.h"
#include "database/SchemaSql.h"
#include "exchange/FichierCompetition.h"
#include "platform/Database.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace kzbttest
{

using qp::Database;

// The links of each table to the table whose key they hold.
inline const QHash<QString, QHash<QString, QString>> &liensFichier()
{
    // Table and field names used for lookup are in lower case, and callers must lower theirs
    // first; the target names keep their capitals and are lowered when used. Being listed here
    // also says that the table's first column is its own key, which is why tCompetition stands
    // here with no links. Fields such as noclub are left out, so club codes are compared as plain
    // values. The target can't be told from the field name: noresultat2 holds the key of a
    // tEngagementEkiden row, not of a result.
    static const QHash<QString, QHash<QString, QString>> liens = {
        {"tcompetition", {}},
        {"tjury", {{"nocompetition", "tCompetition"}}},
        {"tepreuvecompetitionind", {{"nocompetition", "tCompetition"}}},
        {"tepreuvecompetitionek", {{"nocompetition", "tCompetition"}}},
        {"tathlete", {{"nocompetition", "tCompetition"}}},
        {"tequipe", {{"nocompetition", "tCompetition"}}},
        {"tcourse",
         {{"noepreuvecompetitionind", "tEpreuveCompetitionInd"},
          {"noepreuvecompetitionek", "tEpreuveCompetitionEk"},
          {"coursescinder", "tCourse"}}},
        {"tqualifcourse", {{"nocourse", "tCourse"}, {"noepreuvecompetition", "tEpreuveCompetitionEk"}}},
        {"tengagement_individuel",
         {{"noepreuvecompetition", "tEpreuveCompetitionInd"}, {"noathlete", "tAthlete"}, {"noequipe", "tEquipe"}}},
        {"tengagementekiden", {{"noepreuvecompetition", "tEpreuveCompetitionEk"}, {"noequipe", "tEquipe"}}},
        {"tcompositionrelais", {{"noengagement", "tEngagementEkiden"}, {"noathlete", "tAthlete"}}},
        {"tresultat",
         {{"noengagement", "tEngagement_Individuel"},
          {"nocourse", "tCourse"},
          {"nocompositionrelais", "tCompositionRelais"},
          {"noresultatequipe", "tResultatEquipe"}}},
        {"tfiltreequipe", {{"nocourse", "tCourse"}}},
        {"tfiltreindiv", {{"nocourse", "tCourse"}}},
        {"tresultatequipe", {{"nocourse", "tCourse"}, {"noequipe", "tEquipe"}, {"nofiltre", "tFiltreEquipe"}}},
        {"tresultatdetailindcrduree", {{"noresultat", "tResultat"}}},
        {"trecordathlete", {{"noresultat1", "tResultat"}, {"noresultat2", "tEngagementEkiden"}}},
        {"tpodium",
         {{"noresultat1", "tResultat"}, {"noresultat2", "tEngagementEkiden"}, {"noresultat3", "tResultatEquipe"}}},
        {"tgestionreseau",
         {{"noepreuvecompetitionind", "tEpreuveCompetitionInd"},
          {"noepreuvecompetitionek", "tEpreuveCompetitionEk"},
          {"nocourse", "tCourse"}}},
    };
    // The static table is built on the first call and lives until the program ends, so the
    // returned reference stays valid.
    return liens;
}

// The rows of the competition's tables in `db` (an exchange file, or the
// working database restricted to the tables' rows listed in `lignes`), one
// text line per row: keys and links as ranks, the other fields as values.
// `ignores` leaves fields out of the comparison.
inline QStringList vueFichier(const QString &chemin, const QStringList &ignores = {})
{
    // Works in two passes: the first gives ranks to the keys of the listed tables, the second
    // writes the lines. They can't be merged, because a link may name a row of its own table
    // (coursescinder) or of a table that comes later in the list.
    Database db;
    db.openReadOnly(chemin);
    QHash<QString, QHash<qint64, int>> rangs;
    const auto cle = qp::exchange::tablesFichierCompetition();
    for (const QString &t : cle) {
        // Tables without an entry in the links get no ranks, and their first column is later shown
        // as it is. A table absent from the file adds no line, so it looks the same as an empty
        // one.
        if (!liensFichier().contains(t.toLower()) || !db.tableExists(t))
            continue;
        const qp::schema::TableDef &def = qp::schema::table(t);
        // Ranks follow ascending key order. Two files therefore give the same view only if
        // matching rows have their keys in the same relative order, even when the numbers differ.
        QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                                   .arg(qp::schema::sql::quoteId(def.fields.first().name), qp::schema::nomSql(def)));
        int n = 0;
        // Ranks start at 1: keys 12, 15 and 40 become 1, 2 and 3, so a link holding 15 is later
        // written "->2".
        while (q.next())
            rangs[t.toLower()].insert(q.value(0).toLongLong(), ++n);
    }
    QStringList vue;
    for (const QString &t : cle) {
        if (!db.tableExists(t))
            continue;
        const qp::schema::TableDef &def = qp::schema::table(t);
        const auto liens = liensFichier().value(t.toLower());
        // True for tCompetition as well, whose entry exists but is empty; testing the links for
        // emptiness instead would print its raw key.
        const bool avecCle = liensFichier().contains(t.toLower());
        // In tables with a key of their own the first column gives the same order as the ranks. In
        // the others its values may repeat, and the second column then settles the order.
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(qp::schema::nomSql(def)));
        while (q.next()) {
            QStringList champs;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                // Lowered to match the names in the link table. Entries of `ignores` must be
                // written the same way, as "table.field" in lower case; one with capitals would
                // match nothing.
                const QString nom = r.fieldName(i).toLower();
                // The search keys follow the names, whoever wrote the row.
                if (ignores.contains(t.toLower() + QLatin1Char('.') + nom) || nom == u"nomrecherche" ||
                    nom == u"prenomrecherche")
                    continue;
                const QVariant v = r.value(i);
                // Null gets its own mark, so a field that went from Null to an empty string shows
                // up as a difference.
                QString texte = v.isNull() ? QStringLiteral("<null>") : v.toString();
                // Relies on the first column of SELECT * being the catalogue's first field, the
                // one the ranks were read from.
                if (avecCle && i == 0)
                    texte = QStringLiteral("#%1").arg(rangs[t.toLower()].value(v.toLongLong()));
                else if (liens.contains(nom) && !v.isNull())
                    texte = QStringLiteral("->%1").arg(rangs[liens.value(nom).toLower()].value(v.toLongLong(), -1));
                // The field name goes in front of the value, so two views also differ when a
                // column is missing, added or moved.
                champs << nom + QLatin1Char('=') + texte;
            }
            vue << t + QStringLiteral(": ") + champs.join(QStringLiteral(", "));
        }
    }
    // Lines are grouped by table in the order of the exchange file's table list, so two views can
    // be compared position by position.
    return vue;
}

// Every row of every table of the database, as text (the working database
// compared before and after a refused import).
inline QStringList dump(Database &db)
{
    // Keys are written as stored and no field is left out. A row deleted and written again under
    // another number therefore counts as a change, which the ranked view could hide.
    QStringList lignes;
    QStringList tables = db.tables();
    // Sorting makes the result independent of the order in which the database lists its tables.
    tables.sort();
    for (const QString &t : tables) {
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t));
        while (q.next()) {
            QStringList v;
            // As in the ranked view, Null is kept apart from an empty string.
            for (int i = 0; i < q.record().count(); ++i)
                v << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            lignes << t + QLatin1Char(':') + v.join(QLatin1Char('|'));
        }
    }
    return lignes;
}

// An individual competition of every kind of row: two events, a race split
// in two and a third race, athletes of two clubs, teams, entries, results
// with laps, team results with and without filter, filters, criteria,
// record candidates, podiums, network ranges and officials. `nom` names it;
// the types are 1 cross, 3 road race. Returns its number.
inline qint64 remplirIndividuelle(Database &db, const QString &nom, int type = 3)
{
    // `type` only sets notypecompet; the rows that follow are the same for either type. Doubled
    // quotes in the SQL text stand for one, so the stored formatperf is xxhxx'xx''.
    const qint64 c = db.insert("INSERT INTO tCompetition (notypecompet, nodept, nomcompetition, debutcompetition, "
                               "nbjour, multiposte, formatperf, categorievx) VALUES (?, '001', ?, '2026-03-01', 1, "
                               "'Multiposte', 'xxhxx''xx''''', -1)",
                               {type, nom});
    // Clubs belong to no single competition, so a second call on the same database meets them
    // again; OR IGNORE then skips the rows whose key already exists instead of failing.
    db.exec("INSERT OR IGNORE INTO tClub (noclub, sigleclub, nomclub, noligue) VALUES ('07501A', 'CA', 'Club "
            "Alpha', 'ZZ9'), ('001001', 'ESB', 'Entente Sud Bugey', 'ARA')");
    db.exec("INSERT OR IGNORE INTO tClubInfo (noclub, correspondant, ville) VALUES ('07501A', 'Mme Lune', 'Paris')");
    // Two officials, one with its optional fields filled and one with them Null, so both cases go
    // through the file.
    db.exec("INSERT INTO tJury (nocompetition, nolicence, noclub, nom, prenom, fonction, qualite, datejury) VALUES "
            "(?, '900001', '07501A', 'JUGE', 'Anne', 'Juge arrivée', 'R', '2026-03-01'), (?, NULL, NULL, 'STARTER', "
            "'Paul', 'Starter', NULL, NULL)",
            {c, c});
    const qint64 e1 =
        db.insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve, commentaire) VALUES (?, 'Seniors', "
                  "'Boucle de 10 km')",
                  {c});
    const qint64 e2 =
        db.insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Jeunes')", {c});
    const qint64 r1 = db.insert("INSERT INTO tCourse (noepreuvecompetitionind, codeappel, nomcourse, categorie, sexe, "
                                "distancecourse, ordreedit, duree, epreuveduree) VALUES (?, '001', 'Course H', 'SE', "
                                "'M', 10000, 3, 3600, -1)",
                                {e1});
    // The first race of the split points at itself, and its key is known only once the row is
    // inserted, hence the separate update. The second part points at the same race; in a file
    // holding just this competition both links read "->1".
    db.exec("UPDATE tCourse SET coursescinder = nocourse WHERE nocourse = ?", {r1});
    const qint64 r2 = db.insert("INSERT INTO tCourse (noepreuvecompetitionind, coursescinder, nomcourse, ordreedit) "
                                "VALUES (?, ?, 'Course H - 2', 7)",
                                {e1, r1});
    // The ordreedit values 3, 7 and 9 have gaps, so a copy that renumbered the races 1, 2, 3 would
    // not compare equal.
    const qint64 r3 = db.insert(
        "INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, ordreedit) VALUES (?, 'Poussins', 9)", {e2});
    // Here the criteria hang on the race through nocourse; the Ekiden competition fills
    // noepreuvecompetition instead.
    db.exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind) VALUES (?, 'SE', 'M', 10), (?, "
            "'VE', 'M', 5)",
            {r1, r1});
    const qint64 a1 = db.insert("INSERT INTO tAthlete (nocompetition, nolicence, noclub, categorie, sexe, nom, prenom, "
                                "anneenaissance, typelicence) VALUES (?, '123456', '07501A', 'SE', 'M', 'Martin', "
                                "'Émile', '1990', 'COMP')",
                                {c});
    // No licence number, unlike the other two athletes, so this one can be recognised only by the
    // remaining fields.
    const qint64 a2 = db.insert("INSERT INTO tAthlete (nocompetition, nolicence, noclub, categorie, sexe, nom, prenom, "
                                "anneenaissance) VALUES (?, NULL, '001001', 'SE', 'M', 'Durand', 'Léo', '1992')",
                                {c});
    const qint64 a3 = db.insert("INSERT INTO tAthlete (nocompetition, nolicence, noclub, categorie, sexe, nom, prenom) "
                                "VALUES (?, '654321', '001001', 'PO', 'F', 'Petit', 'Zoé')",
                                {c});
    const qint64 t1 = db.insert("INSERT INTO tEquipe (nocompetition, noclub, nomequipe, indiceequipe) VALUES (?, "
                                "'07501A', 'Club Alpha', 1)",
                                {c});
    const qint64 t2 = db.insert("INSERT INTO tEquipe (nocompetition, noclub, nomequipe, indiceequipe) VALUES (?, "
                                "'001001', 'Entente Sud Bugey', 1)",
                                {c});
    const qint64 g1 = db.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, "
                                "dossard, typeengagement) VALUES (?, ?, ?, 12, 'E')",
                                {e1, a1, t1});
    const qint64 g2 = db.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, "
                                "dossard) VALUES (?, ?, ?, 7)",
                                {e1, a2, t2});
    // An entry without a team, in the second event; its result further down is in the race of that
    // same event.
    const qint64 g3 = db.insert(
        "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 301)", {e2, a3});
    const qint64 f1 = db.insert(
        "INSERT INTO tFiltreEquipe (nocourse, nomfiltre, categories, sexe) VALUES (?, 'Vétérans', 'V1;V2', 'M')", {r1});
    db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, categories, sexe) VALUES (?, 'Femmes', 'SE', 'F')", {r1});
    // Inserted before the individual results because the first of them carries this key in
    // noresultatequipe. The next statement adds the same team in the same race again, this time
    // tied to the filter.
    const qint64 q1 = db.insert("INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, place, performancecumul) "
                                "VALUES (?, ?, 'Club Alpha', 1, '3')",
                                {r1, t1});
    db.exec("INSERT INTO tResultatEquipe (nocourse, noequipe, nofiltre, nomequipe, place) VALUES (?, ?, ?, 'Club "
            "Alpha', 1)",
            {r1, t1, f1});
    // The time is stored twice and the two must agree: 31'05'' is 1865 seconds, written as 186500
    // in hundredths. The next result follows suit, with 32'00'' as 192000.
    const qint64 s1 = db.insert("INSERT INTO tResultat (noengagement, nocourse, noresultatequipe, performance, "
                                "performancen, place) VALUES (?, ?, ?, '31''05''''', 186500, 1)",
                                {g1, r1, q1});
    db.insert("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) VALUES (?, ?, "
              "'32''00''''', 192000, 2)",
              {g2, r1});
    db.insert("INSERT INTO tResultat (noengagement, nocourse, place) VALUES (?, ?, 1)", {g3, r3});
    db.exec("INSERT INTO tResultatDetailIndCrDuree (noresultat, performance, performancen, notour, typetour) VALUES "
            "(?, '1000', 1000, 1, 1), (?, '2000', 2000, 2, 1)",
            {s1, s1});
    db.exec("INSERT INTO tRecordAthlete (noresultat1, performanceref, record, librecord) VALUES (?, '30''00''''', "
            "'RD', 'Record départemental')",
            {s1});
    // A podium row fills one of its three result fields, and which one tells the table it points
    // at: noresultat1 an individual result, noresultat3 a team result. The Ekiden competition
    // covers noresultat2.
    db.exec("INSERT INTO tPodium (noresultat1, niveaupodium, placepodium, statutvalid) VALUES (?, 'D', 1, -1)", {s1});
    db.exec("INSERT INTO tPodium (noresultat3, niveaupodium, placepodium, statutvalid) VALUES (?, 'D', 1, 0)", {q1});
    // One network range is tied to an event and the next to a race, so both kinds of link are
    // present.
    db.exec("INSERT INTO tGestionReseau (noepreuvecompetitionind, poste, plageinf, plagesup) VALUES (?, 'PC1', 1, "
            "500)",
            {e1});
    db.exec("INSERT INTO tGestionReseau (nocourse, poste, plageinf, plagesup, noplageresultat, plageresultatcloture) "
            "VALUES (?, 'PC2', 1, 100, 1, -1)",
            {r2});
    (void)g3;
    return c;
}

// An Ekiden competition: one event with its criteria, a race per leg, two
// team entries with their legs, results of the legs, a record candidate and
// a podium on a team entry. Returns its number.
inline qint64 remplirEkiden(Database &db, const QString &nom)
{
    // The type is fixed at 2 here, where the individual competition takes it from its caller.
    const qint64 c = db.insert(
        "INSERT INTO tCompetition (notypecompet, nomcompetition, multiposte) VALUES (2, ?, 'Monoposte')", {nom});
    const qint64 e = db.insert("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve, codeappel) VALUES (?, "
                               "'Ekiden de la ville', '296')",
                               {c});
    db.exec("INSERT INTO tQualifCourse (noepreuvecompetition, categorie, nbqeq) VALUES (?, 'SE', 3)", {e});
    const qint64 r1 =
        db.insert("INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit) VALUES (?, 'Relais 1', 1)", {e});
    const qint64 r2 =
        db.insert("INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit) VALUES (?, 'Relais 2', 2)", {e});
    const qint64 t1 =
        db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Les Rapides', 1)", {c});
    const qint64 t2 =
        db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Les Lents', 1)", {c});
    // The position in this list decides the team and the leg: the first two runners go to the
    // first team entry, the last two to the second.
    QList<qint64> athletes;
    for (int i = 0; i < 4; ++i)
        athletes << db.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe) VALUES (?, ?, "
                              "'Relayeur', 'SE', 'M')",
                              {c, QStringLiteral("Coureur%1").arg(i)});
    const qint64 k1 = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, performancecumul, "
                                "place) VALUES (?, ?, '2h10', 1)",
                                {e, t1});
    const qint64 k2 =
        db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, place) VALUES (?, ?, 2)", {e, t2});
    int dossard = 1;
    // For i = 0 to 3 the entries are k1, k1, k2, k2, the legs 1, 2, 1, 2 and the bib numbers 1 to
    // 4. Runner 2, for example, opens the second team with bib 3.
    for (int i = 0; i < 4; ++i) {
        const qint64 k = i < 2 ? k1 : k2;
        const qint64 leg = db.insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) "
                                     "VALUES (?, ?, ?, ?)",
                                     {k, athletes[i], i % 2 + 1, dossard++});
        // The result hangs on the leg, not on an entry as in the individual competition. Even i
        // runs in the first race and odd i in the second, matching the leg order, and i / 2 + 1
        // gives the places 1, 1, 2, 2, the same as those of the team entries.
        db.exec("INSERT INTO tResultat (nocompositionrelais, nocourse, performance, place) VALUES (?, ?, '20''00''''', "
                "?)",
                {leg, i % 2 == 0 ? r1 : r2, i / 2 + 1});
    }
    // The record candidate and the podium both take the team entry's key in noresultat2, so k1
    // must come from tEngagementEkiden and not from a result.
    db.exec("INSERT INTO tRecordAthlete (noresultat2, record, librecord) VALUES (?, 'RC', 'Record du club')", {k1});
    db.exec("INSERT INTO tPodium (noresultat2, niveaupodium, placepodium) VALUES (?, 'R', 1)", {k1});
    return c;
}

} // namespace kzbttest
