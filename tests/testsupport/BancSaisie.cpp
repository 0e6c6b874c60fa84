/*
 * Supports tests that type awkward values into the program and look at what reaches the database.
 * Instantane copies the tables and sets triggers that note the tables written to, so that it can
 * list the changes row by row and then put the old contents back; prendre has to run before its
 * other methods. valeurIllisible judges a stored value against the definition of its field.
 * BancCompetitions starts the program, fills a cross-country or an Ekiden competition partly
 * through its commands and partly by SQL, and clicks in its tree.
 */
#include "testsupport/BancSaisie.h"

#include "core/Performance.h"
#include "database/Catalogue.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/ProgramRun.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace qp::test
{

// Each entry pairs a label with the text to type. The last one also sets the third member: it is
// the licensed athlete's name in lower case with a blank after it, so both the case and the blank
// differ from kNomLicencie.
QList<ValeurHostile> valeursHostiles()
{
    return {{"vide", ""},
            {"blanc", " "},
            {"0", "0"},
            {"000000", "000000"},
            {"-1", "-1"},
            {"+5", "+5"},
            {"1e3", "1e3"},
            {"4b", "4b"},
            {"12,7", "12,7"},
            {"99999999", "99999999"},
            {"99999999999", "99999999999"},
            {"3000000000", "3000000000"},
            {"300 caracteres", QString(300, QLatin1Char('x'))},
            {"X", "X"},
            {"19x8", "19x8"},
            {"nom propre", kNomLicencie.toLower() + QLatin1Char(' '), true}};
}

// Accepts unsigned digits with at most one decimal part, after a comma or a point: "12,7" and
// "000000" pass, while "", "-1", "+5", "1e3" and "4b" do not. The pattern is static, so it is
// built once.
bool nombreSeul(const QString &s)
{
    static const QRegularExpression nombre(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    return nombre.match(s).hasMatch();
}

bool entierSeul(const QString &s)
{
    static const QRegularExpression entier(QStringLiteral("^[0-9]+$"));
    return entier.match(s).hasMatch();
}

double lireNombre(const QString &s)
{
    return QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// True for a number that rounds to zero, such as "000000" or "0,4", and for exactly "99999999".
// The nombreSeul test comes first, since lireNombre would also give 0 for "" or "X".
bool tempsNul(const QString &s)
{
    return nombreSeul(s) && (qRound64(lireNombre(s)) == 0 || s == QLatin1String("99999999"));
}

// Replaces any earlier copy with the present contents of the tables, then arms the triggers that
// modifiees relies on. It can be called again on the same connection: the table and triggers are
// created only if they do not exist.
void Instantane::prendre()
{
    m_tables.clear();
    for (const QString &t : m_db.tables()) {
        // SQLite's internal tables are left out except sqlite_sequence, which holds the
        // AUTOINCREMENT counters that restaurer must put back.
        if (t.startsWith(QLatin1String("sqlite_")) && t != QLatin1String("sqlite_sequence"))
            continue;
        Table table;
        // The rowid is asked for first, so it is column 0 and the table's own columns start at 1.
        // The loops below start at 1 for that reason, and the rowids go into a list parallel to
        // the rows.
        QSqlQuery q = m_db.query(QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(t));
        const QSqlRecord r = q.record();
        for (int i = 1; i < r.count(); ++i)
            table.colonnes << r.fieldName(i);
        while (q.next()) {
            QVariantList ligne;
            for (int i = 1; i < r.count(); ++i)
                ligne << q.value(i);
            table.lignes << ligne;
            table.rowids << q.value(0).toLongLong();
        }
        m_tables.insert(t, table);
    }
    // A TEMP table belongs to this connection and stays out of the main database's schema. The
    // primary key, with INSERT OR IGNORE in the triggers, keeps one row per table however many
    // writes it gets.
    m_db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS qp_modifiees (nom TEXT PRIMARY KEY)"));
    for (const QString &t : m_tables.keys()) {
        // SQLite does not allow triggers on its own system tables.
        if (t == QLatin1String("sqlite_sequence"))
            continue;
        // Three triggers for each table, named for instance "qp_tCourse_INSERT". They must be
        // TEMP, as a trigger of the main schema could not write to a temporary table.
        for (const char *quoi : {"INSERT", "UPDATE", "DELETE"})
            m_db.exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS \"qp_%1_%2\" AFTER %2 ON main.\"%1\" "
                                     "BEGIN INSERT OR IGNORE INTO qp_modifiees VALUES ('%1'); END")
                          .arg(t, QLatin1String(quoi)));
    }
    // On a second call the triggers are already there and may have noted earlier writes; the new
    // copy starts with no table marked.
    m_db.exec(QStringLiteral("DELETE FROM qp_modifiees"));
}

// Lists tables that were written to, which is wider than tables that differ: an UPDATE that stores
// the same value marks its table here, yet changements reports nothing for it.
QStringList Instantane::modifiees()
{
    return colonne(QStringLiteral("SELECT nom FROM qp_modifiees ORDER BY nom"));
}

// Rereads only the marked tables and matches old and new rows by rowid. A new row or a removed row
// gives one entry for the whole row; a row found on both sides gives one entry for each field that
// differs.
QList<Changement> Instantane::changements()
{
    QList<Changement> out;
    for (const QString &t : modifiees()) {
        const Table &avant = m_tables[t];
        // Maps a rowid to its position in the copy, so each current row finds its old version
        // without a search through the list.
        QHash<qint64, qsizetype> indices;
        for (qsizetype i = 0; i < avant.rowids.size(); ++i)
            indices.insert(avant.rowids[i], i);
        QSet<qint64> vues;
        QSqlQuery q = m_db.query(QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(t));
        const QSqlRecord r = q.record();
        while (q.next()) {
            const qint64 rowid = q.value(0).toLongLong();
            // Rowids met in the table now; the old ones absent from this set after the loop are
            // the removed rows.
            vues.insert(rowid);
            const auto i = indices.constFind(rowid);
            if (i == indices.constEnd()) {
                out.append({.table = t, .ligne = rowid, .ajoutee = true});
                continue;
            }
            const QVariantList &l = avant.lignes[*i];
            for (int c = 1; c < r.count(); ++c) {
                const QVariant v = q.value(c);
                // The copied row has no rowid in it, so column c of the query is at c - 1 there.
                const QVariant &a = l.value(c - 1);
                // Null is compared apart because a null and an empty text both give "" as a
                // string. The rest is compared as text, so the number 5 and the text "5" count as
                // equal.
                if (v.isNull() != a.isNull() || v.toString() != a.toString())
                    out.append({.table = t, .ligne = rowid, .champ = r.fieldName(c), .avant = a, .apres = v});
            }
        }
        for (const qint64 rowid : avant.rowids)
            if (!vues.contains(rowid))
                out.append({.table = t, .ligne = rowid, .otee = true});
    }
    return out;
}

// Puts the marked tables back to the copy taken by prendre, by emptying and refilling them.
// Returns false without touching the database if no table was marked, true after a refill.
bool Instantane::restaurer()
{
    const QStringList tables = modifiees();
    if (tables.isEmpty())
        return false;
    m_db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    m_db.begin();
    // sqlite_sequence goes last: refilling a table that has AUTOINCREMENT moves its counter, and
    // this final pass sets the old counters back.
    for (const QString &t : tables + QStringList{QStringLiteral("sqlite_sequence")}) {
        const Table &table = m_tables[t];
        m_db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(t));
        QStringList marques;
        for (qsizetype i = 0; i < table.colonnes.size(); ++i)
            marques << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
                                .arg(t, table.colonnes.join(QStringLiteral("\", \"")), marques.join(", "));
        for (const QVariantList &ligne : table.lignes)
            m_db.exec(sql, ligne);
    }
    m_db.commit();
    m_db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // The deletes and inserts above fired the triggers too; without this, the next modifiees would
    // list the tables just restored.
    m_db.exec(QStringLiteral("DELETE FROM qp_modifiees"));
    return true;
}

QStringList Instantane::colonne(const QString &sql)
{
    QStringList out;
    QSqlQuery q = m_db.query(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The names of a person or a team, stored without their blanks.
const QStringList kNomsDePersonneSaisis{QStringLiteral("nom"), QStringLiteral("prenom"), QStringLiteral("nomequipe")};

// Returns an empty string when the value suits the field, otherwise a French message saying why
// not. With tapee set, text of blanks alone is refused as well; with nom set too, so are blanks
// around a person's or team's name. Null is accepted for every type.
QString valeurIllisible(const schema::FieldDef &f, const QVariant &v, bool tapee, bool nom)
{
    if (v.isNull())
        return {};
    using schema::FieldType;
    // Checks a whole number against bounds, both included. A value held as text is refused even if
    // it reads as a number, so "12" stored as text in a number column is reported.
    const auto horsBornes = [&](qint64 bas, qint64 haut) -> QString {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (v.typeId() == QMetaType::QString || !ok)
            return QStringLiteral("« %1 » n'est pas un nombre entier").arg(v.toString().left(20));
        if (n < bas || n > haut)
            return QStringLiteral("%1 hors de %2..%3").arg(n).arg(bas).arg(haut);
        return {};
    };
    switch (f.type) {
    case FieldType::Boolean:
        // True is stored as -1, so a 1 is reported as "booléen 1".
        return v.toLongLong() == 0 || v.toLongLong() == -1 ? QString() : QStringLiteral("booléen %1").arg(v.toString());
    case FieldType::Byte:
        // For example 300 gives "300 hors de 0..255".
        return horsBornes(0, 255);
    case FieldType::Integer:
        return horsBornes(-32768, 32767);
    case FieldType::Long:
        // The bounds are those of 32 bits: 99999999 fits, but 3000000000 is above 2147483647 and
        // is reported.
        return horsBornes(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case FieldType::Double: {
        bool ok = false;
        v.toDouble(&ok);
        // As with whole numbers, text is refused even when it converts to a number.
        return ok && v.typeId() != QMetaType::QString ? QString()
                                                      : QStringLiteral("« %1 » n'est pas un nombre").arg(v.toString());
    }
    case FieldType::Date:
        return {};
    case FieldType::Text:
    case FieldType::Memo: {
        const QString s = v.toString();
        // Only a Text field with a positive size has a limit; a Memo has none. The 300 characters
        // of valeursHostiles in a field of 50 would give "300 caractères pour 50".
        if (f.type == FieldType::Text && f.size > 0 && s.size() > f.size)
            return QStringLiteral("%1 caractères pour %2").arg(s.size()).arg(f.size);
        // What was typed: never blanks alone; a name without its blanks.
        if (tapee && !s.isEmpty() && s.trimmed().isEmpty())
            return QStringLiteral("« %1 » : des blancs seuls").arg(s);
        if (tapee && nom && kNomsDePersonneSaisis.contains(f.name.toLower()) && s != s.trimmed())
            return QStringLiteral("« %1 » a des blancs autour").arg(s.left(20));
        return {};
    }
    }
    return {};
}

// Installed on the application object, the filter sees the events of every object in the main
// thread, and stays in force for as long as this object lives.
SansDessin::SansDessin()
{
    qApp->installEventFilter(this);
}

SansDessin::~SansDessin()
{
    qApp->removeEventFilter(this);
}

// Returning true stops the event before it reaches its target, so widgets are neither repainted
// nor asked to flush their pending updates. Other events go on as usual, so clicks and keys still
// work.
bool SansDessin::eventFilter(QObject *objet, QEvent *event)
{
    return event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest ||
           QObject::eventFilter(objet, event);
}

BancCompetitions::BancCompetitions()
{
    // The function passed last answers 9:00 on 10 March 2025 at each call, whatever the real date.
    app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
}

BancCompetitions::~BancCompetitions() = default;

// Reached through the running program at each call, like the workspace and the window below, so
// the tests work on the program's own database object.
Database &BancCompetitions::db()
{
    return app->context().session.database;
}

workspace::Workspace &BancCompetitions::ws()
{
    return app->workspace();
}

workspace::CompetitionWindow *BancCompetitions::compet()
{
    return app->competitionWindow();
}

QVariant BancCompetitions::scalar(const QString &sql, const QVariantList &params)
{
    return db().scalar(sql, params);
}

// croisement and ekiden use the returned number as the key of the new row when they write the rows
// that refer to it.
qint64 BancCompetitions::insert(const QString &sql, const QVariantList &params)
{
    return db().insert(sql, params);
}

// Clicks the tree node with this key as a user would. If there is no such node, QVERIFY2 marks the
// test as failed and leaves this method only; the caller carries on.
void BancCompetitions::cliquer(const QString &key)
{
    QTreeWidget *arbre = compet()->tree();
    QTreeWidgetItem *i = compet()->item(key);
    QVERIFY2(i, qPrintable(key));
    // Its branch opened, as a user opens it to reach it.
    for (QTreeWidgetItem *p = i->parent(); p; p = p->parent())
        p->setExpanded(true);
    // The click is aimed at coordinates within the viewport, so the item must first be scrolled
    // into it.
    arbre->scrollToItem(i);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(i).center());
}

// Returns the keys of the nodes level by level: the roots, then their children, and so on down.
// The tree is left fully expanded.
QStringList BancCompetitions::noeuds()
{
    QTreeWidget *arbre = compet()->tree();
    arbre->expandAll();
    QStringList out;
    QList<QTreeWidgetItem *> parcours;
    for (int i = 0; i < arbre->topLevelItemCount(); ++i)
        parcours << arbre->topLevelItem(i);
    // The list grows while it is walked, so it is read by index and its size is checked again at
    // each turn; iterators would not survive the appends.
    for (qsizetype i = 0; i < parcours.size(); ++i) {
        out << compet()->keyOf(parcours[i]);
        for (int c = 0; c < parcours[i]->childCount(); ++c)
            parcours << parcours[i]->child(c);
    }
    return out;
}

void BancCompetitions::ouvrirCompetition(qint32 no)
{
    // Does nothing if that competition is already the current one. The null test comes first, as
    // there may be no competition open.
    if (!ws().competition() || ws().competition()->NoCompetition() != no)
        app->ouvrirEspace({no}, 0);
}

// A cross-country competition: one event of two races, the first run
// over a distance, the second over an hour; two teams; a licensed
// athlete first of the first race, two others behind him, one entered
// without result.
void BancCompetitions::croisement()
{
    // The competition, event and race come from the program's own commands, which also makes them
    // current in the workspace; the lines below read their numbers from there.
    app->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
    QVERIFY(ws().commandes().run("AddEpreuve"));
    QVERIFY(ws().commandes().run("AddCourse"));
    cross = ws().competition()->NoCompetition();
    // Kept now because the second AddCourse further down makes another race current.
    const qint32 course = ws().course()->NoCourse();
    noCourse = course;
    cleCourse = ws().course()->key;
    const QVariant epreuve = scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {course});
    const qint64 lyon = insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept, typeparticipant, "
                               "categorie, sexe) VALUES (?, 'AC LYON', 'ARA', '069', 'CLUB', 'SE', 'M')",
                               {cross});
    // This team stays without entrants: the four athletes below are all entered for AC LYON.
    insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept) VALUES (?, 'US NANTES', 'PDL', '044')",
           {cross});
    // The licence number is the one DUPONT's athlete row carries below, which ties the two
    // together.
    insert("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe) "
           "VALUES ('445566', ?, 'Jean', '069001', '1990-05-01', 'SE', 'M')",
           {kNomLicencie});
    struct Coureur {
        const char *nom, *prenom, *licence;
        int dossard;
        int perf;
    };
    // A last figure of 0 means entered without result. Bib 4 also marks the only woman, and the
    // timed race below finds her entry by that bib.
    const QList<Coureur> coureurs{{"DUPONT", "Jean", "445566", 1, 3000},
                                  {"MARTIN", "Paul", "", 2, 3100},
                                  {"DURAND", "Luc", "", 3, 3200},
                                  {"PETIT", "Léa", "", 4, 0}};
    int place = 0;
    for (const Coureur &c : coureurs) {
        // An empty licence is stored as NULL, not as an empty text.
        const qint64 athlete =
            insert("INSERT INTO tAthlete (nocompetition, nom, prenom, nolicence, anneenaissance, categorie, sexe, "
                   "nationalite, nodept, noligue, noclub) VALUES (?, ?, ?, ?, '1990', 'SE', ?, 'FRA', '069', "
                   "'ARA', '069001')",
                   {cross, QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom),
                    *c.licence ? QVariant(QString::fromLatin1(c.licence)) : QVariant(), c.dossard == 4 ? "F" : "M"});
        const qint64 engagement =
            insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, hc, "
                   "typeengagement, perfengagement, perfengagementn, commentaire) "
                   "VALUES (?, ?, ?, ?, 0, 'E', '30''00''''', 3000, 'Note')",
                   {epreuve, athlete, lyon, c.dossard});
        // The place goes up only for those who have a time, so the three runners get 1, 2 and 3,
        // and the fourth gets no row.
        if (c.perf)
            insert("INSERT INTO tResultat (nocourse, noengagement, place, performance, performancen) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {course, engagement, ++place,
                    FormaterPerformance(QStringLiteral("xxhxx'xx''"), QString::number(c.perf)).texte, c.perf});
    }
    // The race's teams ranked on places with their points typed, as an
    // adapted youth event's are.
    db().exec("UPDATE tCourse SET epadaptejeune = -1, classementpt = 'P', codeappel = '261' WHERE nocourse = ?",
              {course});
    // The UPDATE goes past the race object already loaded, so the same settings are made on it by
    // hand; otherwise memory and database would disagree.
    ws().course()->param().epAdapteJeune = true;
    ws().course()->param().classementPlace = true;
    // The total of 6 is the sum of the places of the team's three runners, 1 + 2 + 3.
    insert("INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, place, placecumul, placecumuln) "
           "VALUES (?, ?, 'AC LYON', 1, '6', 6)",
           {course, lyon});
    // The winner on the race's podium; the references his time beats.
    insert("INSERT INTO tPodium (noresultat1, niveaupodium, placepodium, categoriepodium, statutvalid, libpodium) "
           "SELECT noresultat, 'D', 1, 'SE', 0, 'Podium' FROM tResultat WHERE place = 1");
    // The code '261' is the one given to the race above, and the record below carries it too. That
    // record stands at 3100, so the winner's 3000 beats it.
    db().exec("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, typerecord, codefamille, formatperf, "
              "ordreedit) VALUES ('261', '10 km route', 'C', 'Rd', 'Fo', 'xxhxx''xx''''', 1)");
    db().exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, performance, "
              "performancen, nom, prenom) VALUES ('261', 'SE', 'M', 'N', '', 'E', '3100', 3100, 'ANCIEN', 'Paul')");
    // A second race of the event run over a fixed time: the woman
    // entered ran three laps in it.
    QVERIFY(ws().commandes().run("AddCourse"));
    const qint32 heure = ws().course()->NoCourse();
    db().exec("UPDATE tCourse SET epreuveduree = -1, ordretri = 'D', distancedepart = 400, distancetour = 1000, "
              "duree = 10000 WHERE nocourse = ?",
              {heure});
    // Same values as in the UPDATE, for the loaded object, as for the first race.
    ws().course()->param().epreuveDuree = true;
    ws().course()->param().ordreTri = QStringLiteral("D");
    ws().course()->param().distanceDepart = 400;
    ws().course()->param().distanceTour = 1000;
    ws().course()->param().duree = 10000;
    // The distance follows from the race's settings: 400 at the start plus 3 laps of 1000 make
    // 3400, or 3km400m. This row also has place 1, so it must come after the podium insert, which
    // takes the results with that place.
    const qint64 tours =
        insert("INSERT INTO tResultat (nocourse, noengagement, place, performance, performancen) SELECT ?, "
               "noengagement, 1, '3km400m', 3400 FROM tEngagement_Individuel WHERE dossard = 4",
               {heure});
    // The lap times add up from the start: 300, 600 and 900, written 3'00'', 6'00'' and 9'00''.
    for (int tour = 1; tour <= 3; ++tour)
        insert("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour, performance, performancen) "
               "VALUES (?, ?, 1, ?, ?)",
               {tours, tour, QStringLiteral("%1'00''").arg(3 * tour), 300 * tour});
    // The race's qualifying minimum, a filter of its results, a
    // qualifiable athlete.
    insert("INSERT INTO tQualifCourse (nocourse, categorie, sexe, perfmin, perfminn) "
           "VALUES (?, 'SE', 'M', '40''00''''', 4000)",
           {course});
    // The limit of 4500, like the minimum of 4000 above, leaves room for the first race's three
    // times, 3000 to 3200.
    insert("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, sexe, performance, performancen, unitelimitation) "
           "VALUES (?, 'Seniors', 'M', '45''00''''', 4500, 'temps maxi')",
           {course});
    insert("INSERT INTO tQualifiable (nolicence, nom, prenom, sexe, categorie, codeappel, nomcourse, "
           "performancen, performance, epreuveduree, lieucompetition, niveaucompet, debutcompetition) VALUES "
           "('445566', 'DUPONT', 'Jean', 'M', 'SE', 'CRO', 'Cross long', 3000, '30''00''''', 0, 'Lille', '0', "
           "'2025-01-12')");
    // Most rows were written by SQL behind the window's back, so the refresh comes last, once they
    // are all there.
    QTest::mouseClick(compet()->refresh(), Qt::LeftButton);
}

// An Ekiden competition: one event, its legs; the team AC LYON entered
// with the licensed DUPONT on its first leg and MARTIN on its second,
// each with the leg he ran where the event has it.
void BancCompetitions::ekiden()
{
    app->ouvrirEspace({}, 2);
    QVERIFY(ws().commandes().run("AddEpreuve"));
    ekidenNo = ws().competition()->NoCompetition();
    events::cEpreuve *epreuve = ws().epreuve();
    QVERIFY(epreuve);
    const auto jambes = epreuve->courses().items();
    // No AddCourse is run here: the legs are expected to come with the new event, and the loop
    // below needs them for its results.
    QVERIFY(!jambes.empty());
    const qint64 lyon = insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept, typeparticipant, "
                               "categorie, sexe) VALUES (?, 'AC LYON', 'ARA', '069', 'CLUB', 'SE', 'M')",
                               {ekidenNo});
    // The team's total of 6000 is the cumulative time given to its second runner below.
    const qint64 entree = insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, commentaire, place, "
                                 "performancecumul, performancecumuln) VALUES (?, ?, 'Note', 1, '1h00''00''''', 6000)",
                                 {epreuve->NoEpreuveCompetition(), lyon});
    struct Relayeur {
        const char *nom, *licence;
        int ordre;
    };
    for (const Relayeur &r : {Relayeur{"DUPONT", "445566", 1}, Relayeur{"MARTIN", "", 2}}) {
        const qint64 athlete = insert(
            "INSERT INTO tAthlete (nocompetition, nom, prenom, nolicence, anneenaissance, categorie, sexe, "
            "nationalite, nodept, noligue, noclub) VALUES (?, ?, 'Jean', ?, '1990', 'SE', 'M', 'FRA', "
            "'069', 'ARA', '069001')",
            {ekidenNo, QString::fromUtf8(r.nom), *r.licence ? QVariant(QString::fromLatin1(r.licence)) : QVariant()});
        // Bibs are 11 and 12, from 10 plus the order in the team.
        const qint64 relais = insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, "
                                     "dossard) VALUES (?, ?, ?, ?)",
                                     {entree, athlete, r.ordre, 10 + r.ordre});
        // With fewer legs than runners, the runner stays in the team but gets no result, and the
        // at() below is never asked for a leg that does not exist.
        if (std::size_t(r.ordre) > jambes.size())
            continue;
        // performance is cumulative and performanceind is the runner's own: both run 3000, so the
        // first has 3000 in total and the second 6000, or 1h00'00''. Orders start at 1 and the
        // legs at 0, hence the - 1.
        insert("INSERT INTO tResultat (nocourse, nocompositionrelais, place, performance, performancen, "
               "performanceind, performanceindn) VALUES (?, ?, 1, ?, ?, '30''00''''', 3000)",
               {jambes.at(r.ordre - 1)->NoCourse(), relais,
                r.ordre == 1 ? QStringLiteral("30'00''") : QStringLiteral("1h00'00''"), 3000 * r.ordre});
    }
    QTest::mouseClick(compet()->refresh(), Qt::LeftButton);
}

} // namespace qp::test
