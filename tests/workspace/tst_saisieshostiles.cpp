// The same hostile values typed into every cell a user can type into, on
// every grid of the program (taken from the program's list of its grids and
// from their declarations, so that a grid or a column added later is swept
// without being named), driven through the pages and windows that show
// them. For each value and cell: no error leaves a handler, nothing is
// stored that does not read whole, a refused value keeps the stored one and
// is told, and no row nobody typed is placed.

#include "core/Performance.h"
#include "database/Catalogue.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "shell/Application.h"
#include "shell/GrillesProgramme.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryListPage.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cxxabi.h>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

using namespace qp;
using namespace qp::test;
using grid::ui::GridView;

namespace
{

// --- The values --------------------------------------------------------------

// A value of the sweep: its name in the rows' names and what is typed. The
// own name is the cell's own stored text in small letters with a blank after
// it in a name's cell, a licensed athlete's name so written elsewhere.
struct Valeur {
    QString nom;
    QString texte;
    bool nomPropre = false;
};

const QString kNomLicencie = QStringLiteral("DUPONT");

QList<Valeur> valeurs()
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
            {"99999999999", "99999999999"},
            {"3000000000", "3000000000"},
            {"300 caracteres", QString(300, QLatin1Char('x'))},
            {"X", "X"},
            {"19x8", "19x8"},
            {"nom propre", kNomLicencie.toLower() + QLatin1Char(' '), true}};
}

// --- The base as it was ------------------------------------------------------

// Every table's rows as the fixture left them, and the tables a case changed
// (logged by triggers of the connection, which the file never holds): what a
// case wrote is put back before the next one.
class Instantane
{
public:
    explicit Instantane(Database &db) : m_db(db) {}

    void prendre()
    {
        m_tables.clear();
        for (const QString &t : m_db.tables()) {
            if (t.startsWith(QLatin1String("sqlite_")) && t != QLatin1String("sqlite_sequence"))
                continue;
            Table table;
            QSqlQuery q = m_db.query(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                table.colonnes << r.fieldName(i);
            while (q.next()) {
                QVariantList ligne;
                for (int i = 0; i < r.count(); ++i)
                    ligne << q.value(i);
                table.lignes << ligne;
            }
            m_tables.insert(t, table);
        }
        m_db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS qp_modifiees (nom TEXT PRIMARY KEY)"));
        for (const QString &t : m_tables.keys()) {
            if (t == QLatin1String("sqlite_sequence"))
                continue;
            for (const char *quoi : {"INSERT", "UPDATE", "DELETE"})
                m_db.exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS \"qp_%1_%2\" AFTER %2 ON main.\"%1\" "
                                         "BEGIN INSERT OR IGNORE INTO qp_modifiees VALUES ('%1'); END")
                              .arg(t, QLatin1String(quoi)));
        }
        m_db.exec(QStringLiteral("DELETE FROM qp_modifiees"));
    }

    QStringList modifiees() { return colonne(QStringLiteral("SELECT nom FROM qp_modifiees ORDER BY nom")); }

    // The rows of a table as the fixture left them.
    QList<QVariantList> lignes(const QString &table) const { return m_tables.value(table).lignes; }
    QStringList colonnes(const QString &table) const { return m_tables.value(table).colonnes; }

    // Puts back every table a case changed; answers whether any was.
    bool restaurer()
    {
        const QStringList tables = modifiees();
        if (tables.isEmpty())
            return false;
        m_db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        m_db.begin();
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
        m_db.exec(QStringLiteral("DELETE FROM qp_modifiees"));
        return true;
    }

private:
    struct Table {
        QStringList colonnes;
        QList<QVariantList> lignes;
    };
    QStringList colonne(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = m_db.query(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    Database &m_db;
    QHash<QString, Table> m_tables;
};

// --- What a stored value must be ----------------------------------------------

bool chiffresSeuls(const QString &s)
{
    static const QRegularExpression chiffres(QStringLiteral("^[0-9]+$"));
    return chiffres.match(s).hasMatch();
}

// What is wrong with a value stored in a field, for its type: "" when it
// reads whole (a number within its type, a text within its size and without
// blanks around it, a date).
QString valeurIllisible(const schema::FieldDef &f, const QVariant &v)
{
    if (v.isNull())
        return {};
    using schema::FieldType;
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
        return v.toLongLong() == 0 || v.toLongLong() == -1 ? QString() : QStringLiteral("booléen %1").arg(v.toString());
    case FieldType::Byte:
        return horsBornes(0, 255);
    case FieldType::Integer:
        return horsBornes(-32768, 32767);
    case FieldType::Long:
        return horsBornes(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case FieldType::Double: {
        bool ok = false;
        v.toDouble(&ok);
        return ok && v.typeId() != QMetaType::QString ? QString()
                                                      : QStringLiteral("« %1 » n'est pas un nombre").arg(v.toString());
    }
    case FieldType::Date:
        return {};
    case FieldType::Text:
    case FieldType::Memo: {
        const QString s = v.toString();
        if (f.type == FieldType::Text && f.size > 0 && s.size() > f.size)
            return QStringLiteral("%1 caractères pour %2").arg(s.size()).arg(f.size);
        if (s != s.trimmed())
            return QStringLiteral("« %1 » a des blancs autour").arg(s.left(20));
        return {};
    }
    }
    return {};
}

QString typeName(std::type_index t)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> nom(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                                    &std::free);
    return status == 0 ? QString::fromLatin1(nom.get()) : QString::fromLatin1(t.name());
}

// --- The program and its fixture -------------------------------------------------

// A grid of the program as the sweep reaches it: shown by `ouvrir`, which
// answers its view with the row typed over current.
struct Surface {
    QString nom;
    std::type_index colonnes;
    std::function<GridView *()> ouvrir;
};

struct Banc {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<shell::Application> app;
    std::unique_ptr<Instantane> instantane;
    qint32 cross = 0;
    QList<Surface> surfaces;
    // The types of every cell over which a value was typed, for the report.
    QSet<std::type_index> balayees;

    Banc()
    {
        app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    }
    ~Banc() { app.reset(); }

    Database &db() { return app->context().session.database; }
    workspace::Workspace &ws() { return app->workspace(); }
    workspace::CompetitionWindow *compet() { return app->competitionWindow(); }
    QVariant scalar(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params); }
    qint64 insert(const QString &sql, const QVariantList &params = {}) { return db().insert(sql, params); }

    // The names of the athletes who hold a licence, with it.
    QStringList licencies()
    {
        QStringList out;
        QSqlQuery q = db().query(QStringLiteral("SELECT nolicence || ':' || COALESCE(nom, '') || ':' || "
                                                "COALESCE(prenom, '') FROM tAthlete WHERE nolicence IS NOT NULL "
                                                "ORDER BY noathlete"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Every value the case stored (a row of a table it wrote that the
    // fixture did not hold) that does not read whole for its field; empty
    // when none.
    QString valeursIllisibles()
    {
        QStringList fautes;
        for (const QString &t : instantane->modifiees()) {
            const schema::TableDef *td = schema::catalogue().table(t);
            if (!td)
                continue;
            const auto empreinte = [](const QVariantList &l) {
                QStringList s;
                for (const QVariant &x : l)
                    s << (x.isNull() ? QStringLiteral("\\N") : x.toString());
                return s.join(QChar(1));
            };
            QSet<QString> avant;
            for (const QVariantList &l : instantane->lignes(t))
                avant.insert(empreinte(l));
            QSqlQuery q = db().query(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
            const QSqlRecord r = q.record();
            while (q.next()) {
                QVariantList l;
                for (int i = 0; i < r.count(); ++i)
                    l << q.value(i);
                if (avant.contains(empreinte(l)))
                    continue;
                for (int i = 0; i < r.count(); ++i)
                    if (const schema::FieldDef *f = td->field(r.fieldName(i)))
                        if (const QString faute = valeurIllisible(*f, l[i]); !faute.isEmpty())
                            fautes << QStringLiteral("%1.%2 : %3").arg(t, f->name, faute);
            }
        }
        return fautes.join(QStringLiteral("; "));
    }

    void cliquer(const QString &key)
    {
        QTreeWidget *arbre = compet()->tree();
        QTreeWidgetItem *i = compet()->item(key);
        QVERIFY2(i, qPrintable(key));
        arbre->scrollToItem(i);
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(i).center());
    }

    // The keys of every node of the tree, parents first.
    QStringList noeuds()
    {
        QTreeWidget *arbre = compet()->tree();
        arbre->expandAll();
        QStringList out;
        QList<QTreeWidgetItem *> parcours;
        for (int i = 0; i < arbre->topLevelItemCount(); ++i)
            parcours << arbre->topLevelItem(i);
        for (qsizetype i = 0; i < parcours.size(); ++i) {
            out << compet()->keyOf(parcours[i]);
            for (int c = 0; c < parcours[i]->childCount(); ++c)
                parcours << parcours[i]->child(c);
        }
        return out;
    }

    // A cross-country competition: one event of two races, the first run
    // over a distance, the second over an hour; two teams; a licensed
    // athlete first of the first race, two others behind him, one entered
    // without result.
    void croisement()
    {
        app->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
        QVERIFY(ws().commandes().run("AddEpreuve"));
        QVERIFY(ws().commandes().run("AddCourse"));
        cross = ws().competition()->NoCompetition();
        const qint32 course = ws().course()->NoCourse();
        const QVariant epreuve = scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {course});
        const qint64 lyon = insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept, typeparticipant, "
                                   "categorie, sexe) VALUES (?, 'AC LYON', 'ARA', '069', 'CLUB', 'SE', 'M')",
                                   {cross});
        insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept) VALUES (?, 'US NANTES', 'PDL', '044')",
               {cross});
        insert("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe) "
               "VALUES ('445566', ?, 'Jean', '069001', '1990-05-01', 'SE', 'M')",
               {kNomLicencie});
        struct Coureur {
            const char *nom, *prenom, *licence;
            int dossard;
            int perf;
        };
        const QList<Coureur> coureurs{{"DUPONT", "Jean", "445566", 1, 3000},
                                      {"MARTIN", "Paul", "", 2, 3100},
                                      {"DURAND", "Luc", "", 3, 3200},
                                      {"PETIT", "Léa", "", 4, 0}};
        int place = 0;
        for (const Coureur &c : coureurs) {
            const qint64 athlete = insert(
                "INSERT INTO tAthlete (nocompetition, nom, prenom, nolicence, anneenaissance, categorie, sexe, "
                "nationalite, nodept, noligue, noclub) VALUES (?, ?, ?, ?, '1990', 'SE', ?, 'FRA', '069', "
                "'ARA', '069001')",
                {cross, QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom),
                 *c.licence ? QVariant(QString::fromLatin1(c.licence)) : QVariant(), c.dossard == 4 ? "F" : "M"});
            const qint64 engagement =
                insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, hc, "
                       "typeengagement, perfengagement, perfengagementn, commentaire) "
                       "VALUES (?, ?, ?, ?, 0, 'E', '30''00''''', 3000, 'Note')",
                       {epreuve, athlete, lyon, c.dossard});
            if (c.perf)
                insert("INSERT INTO tResultat (nocourse, noengagement, place, performance, performancen) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {course, engagement, ++place,
                        FormaterPerformance(QStringLiteral("xxhxx'xx''"), QString::number(c.perf)).texte, c.perf});
        }
        QTest::mouseClick(compet()->refresh(), Qt::LeftButton);
    }

    // Every grid shown by a node of the tree: each node clicked, the grids
    // its page shows taken, the entries page in both its modes.
    void surfacesDeLArbre(const QString &competition, qint32 no)
    {
        QSet<QString> vues;
        for (const QString &key : noeuds()) {
            cliquer(key);
            QWidget *page = compet()->currentPage();
            if (!page)
                continue;
            const auto prendre = [&](QWidget *p, bool fiche) {
                for (GridView *v : p->findChildren<GridView *>()) {
                    if (!v->isVisibleTo(p) || !v->gridModel())
                        continue;
                    const std::type_index type = *v->gridModel()->declaration().columnEnum;
                    const QString nom = competition + QStringLiteral(" : ") + shell::proprietaireGrille(type);
                    if (vues.contains(nom))
                        continue;
                    vues.insert(nom);
                    const QString objet = v->objectName();
                    qDebug() << "surface" << nom << key << objet << v->gridModel()->rowCount();
                    surfaces.append({nom, type, [this, no, key, fiche, objet]() -> GridView * {
                                         return montrer(no, key, fiche, objet);
                                     }});
                }
            };
            prendre(page, false);
            if (auto *liste = qobject_cast<workspace::EntryListPage *>(page)) {
                QTest::mouseClick(liste->button(1), Qt::LeftButton);
                prendre(compet()->currentPage(), true);
                QTest::mouseClick(liste->button(1), Qt::LeftButton);
            }
        }
    }

    // Shows the grid of that name on the page of the node (the entries in
    // their form mode), its first row current.
    GridView *montrer(qint32 competition, const QString &key, bool fiche, const QString &objet)
    {
        if (!ws().competition() || ws().competition()->NoCompetition() != competition)
            return nullptr;
        cliquer(key);
        QWidget *page = compet()->currentPage();
        if (auto *liste = qobject_cast<workspace::EntryListPage *>(page); liste && fiche) {
            QTest::mouseClick(liste->button(1), Qt::LeftButton);
            page = compet()->currentPage();
        }
        if (!page)
            return nullptr;
        for (GridView *v : page->findChildren<GridView *>(objet))
            if (v->isVisibleTo(page) && v->gridModel() && v->gridModel()->rowCount() > 0) {
                v->setFocus();
                v->setCurrentCell(0, 0);
                return v;
            }
        return nullptr;
    }
};

} // namespace

class TestSaisiesHostiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void everyGridIsListed();
    void everyGridIsSwept();
    void valueTyped_data();
    void valueTyped();

private:
    std::unique_ptr<Banc> m_banc;
};

void TestSaisiesHostiles::initTestCase()
{
    m_banc = std::make_unique<Banc>();
    Banc &b = *m_banc;
    b.croisement();
    b.surfacesDeLArbre(QStringLiteral("Cross"), b.cross);
    b.instantane = std::make_unique<Instantane>(b.db());
    b.instantane->prendre();
}

void TestSaisiesHostiles::cleanupTestCase()
{
    m_banc.reset();
}

void TestSaisiesHostiles::init()
{
    // An error that leaves a handler is told by the program's application
    // object: here it fails the row that let it out.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Erreur non traitée")));
}

// Every column table of the sources is in the program's list of its grids.
void TestSaisiesHostiles::everyGridIsListed()
{
    const QString sources = qEnvironmentVariable("QP_SOURCE_DIR") + QStringLiteral("/src");
    QVERIFY(QDir(sources).exists());
    QStringList listees;
    for (const shell::GrilleProgramme &g : shell::grillesProgramme())
        listees << typeName(g.colonnes);
    static const QRegularExpression table(QStringLiteral(R"(^QP_GRID_COLUMNS\((\w+),)"),
                                          QRegularExpression::MultilineOption);
    QStringList manquantes;
    int trouvees = 0;
    QDirIterator it(sources, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(f.readAll());
        for (auto m = table.globalMatch(texte); m.hasNext();) {
            const QString enumeration = m.next().captured(1);
            ++trouvees;
            const bool listee = std::any_of(listees.begin(), listees.end(), [&](const QString &l) {
                return l.endsWith(QStringLiteral("::") + enumeration);
            });
            if (!listee)
                manquantes << enumeration + QStringLiteral(" (") + it.fileName() + QStringLiteral(")");
        }
    }
    QVERIFY2(manquantes.isEmpty(), qPrintable("not listed: " + manquantes.join(", ")));
    QCOMPARE(trouvees, shell::grillesProgramme().size());
}

// Every grid of the program's list was reached by the sweep.
void TestSaisiesHostiles::everyGridIsSwept()
{
    QStringList nonAtteintes;
    for (const shell::GrilleProgramme &g : shell::grillesProgramme()) {
        const bool atteinte = std::any_of(m_banc->surfaces.begin(), m_banc->surfaces.end(),
                                          [&](const Surface &s) { return s.colonnes == g.colonnes; });
        if (!atteinte)
            nonAtteintes << g.proprietaire;
    }
    QVERIFY2(nonAtteintes.isEmpty(), qPrintable("not driven: " + nonAtteintes.join(", ")));
}

void TestSaisiesHostiles::valueTyped_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<int>("valeur");
    Banc &b = *m_banc;
    const QList<Valeur> vs = valeurs();
    for (int s = 0; s < b.surfaces.size(); ++s) {
        GridView *v = b.surfaces[s].ouvrir();
        if (!v) {
            QTest::newRow(qPrintable(b.surfaces[s].nom + " : not driven")) << s << -1 << -1;
            continue;
        }
        const grid::GridModel &m = *v->gridModel();
        for (int c = 0; c < m.columnCount(); ++c) {
            if (v->isColumnHidden(c) || !(m.flags(m.index(0, c)) & Qt::ItemIsEditable))
                continue;
            for (int i = 0; i < vs.size(); ++i)
                QTest::newRow(qPrintable(b.surfaces[s].nom + " / " + m.columnDef(c).field + " / « " + vs[i].nom + " »"))
                    << s << c << i;
        }
    }
}

void TestSaisiesHostiles::valueTyped()
{
    QFETCH(int, surface);
    QFETCH(int, colonne);
    QFETCH(int, valeur);
    QVERIFY2(colonne >= 0, "not driven");
    Banc &b = *m_banc;
    const auto remettre = qScopeGuard([&b] {
        b.ui.messages.clear();
        b.ui.errorDialogs.clear();
        b.instantane->restaurer();
    });
    GridView *v = b.surfaces[surface].ouvrir();
    QVERIFY(v);
    grid::GridModel &m = *v->gridModel();
    const grid::Column def = m.columnDef(colonne);
    const int ligne = 0;
    const QVariant cleLigne = m.key(ligne);
    const QString montre = m.data(m.index(ligne, colonne)).toString();
    Valeur val = valeurs().at(valeur);
    if (val.nomPropre && def.name && !montre.trimmed().isEmpty())
        val.texte = montre.toLower() + QLatin1Char(' ');
    const QStringList licencies = b.licencies();

    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    // Typed over the cell's text, as a user selects it and types; emptied
    // with Backspace (Delete clears the cell, as its key does). A cell
    // without editor (a Yes/No cell) takes its keys directly.
    v->setFocus();
    v->setCurrentCell(ligne, colonne);
    v->editCurrent();
    const bool editeur = v->cellEditor() != nullptr;
    if (QLineEdit *e = v->cellEditor()) {
        e->selectAll();
        if (val.texte.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, val.texte);
        QTest::keyClick(e, Qt::Key_Return);
    } else {
        QTest::keyClicks(v, val.texte);
    }
    // What the value starts once the edit has closed (a bib's fill-in).
    QCoreApplication::processEvents();
    if (v->isEditing())
        QTest::keyClick(v->cellEditor(), Qt::Key_Escape);
    if (!v->leaveRow())
        v->dropRowChanges();
    QCoreApplication::processEvents();

    // What the grid shows once it has read the base again.
    const int apres = m.reload(cleLigne);
    const QString stocke = apres >= 0 ? m.data(m.index(apres, colonne)).toString() : QStringLiteral("(ligne ôtée)");
    const bool change = stocke != montre;
    const bool dit = !b.ui.messages.isEmpty() || !b.ui.errorDialogs.isEmpty();
    const QString cas = QStringLiteral("« %1 » → « %2 » (avant « %3 »)%4")
                            .arg(val.texte.left(20), stocke.left(20), montre.left(20),
                                 dit ? " : " + b.ui.messageTexts().join(" | ").left(160) : QString());

    // Nothing stored that does not read whole, in any table the case wrote.
    const QString illisible = b.valeursIllisibles();
    QVERIFY2(illisible.isEmpty(), qPrintable(illisible + " — " + cas));
    // A refused value keeps the stored one and is told.
    const QString tape = val.texte.trimmed();
    if (!change && editeur) {
        const bool meme = tape.compare(montre.trimmed(), Qt::CaseInsensitive) == 0;
        QVERIFY2(meme || dit, qPrintable("refused without a word: " + cas));
    }
    // A changed value reads whole: the typed text, its digits for a number.
    if (change && editeur && !stocke.isEmpty() && !def.table.isEmpty()) {
        const schema::FieldDef &f = schema::field(def.table, def.field);
        if (def.editDigits) {
            QVERIFY2(chiffresSeuls(tape) && tape.toLongLong() > 0 && ExtraireNombre(stocke) == tape.toLongLong(),
                     qPrintable("stored from what is no performance: " + cas));
        } else if (f.isText()) {
            QVERIFY2(stocke.compare(tape, Qt::CaseInsensitive) == 0, qPrintable("stored otherwise: " + cas));
        } else if (def.format == grid::Format::Text || def.format == grid::Format::Place) {
            QVERIFY2(chiffresSeuls(tape) && stocke.toLongLong() == tape.toLongLong(),
                     qPrintable("stored from what is no number: " + cas));
        }
    }
    // A licensee keeps its name, whatever is typed over it.
    QCOMPARE(b.licencies(), licencies);
    // No row nobody typed is placed.
    QCOMPARE(b.scalar("SELECT count(*) FROM tResultat WHERE place IS NOT NULL AND noengagement IS NULL AND "
                      "nocompositionrelais IS NULL")
                 .toInt(),
             0);
}

QP_PROGRAM_TEST_MAIN(TestSaisiesHostiles)
#include "tst_saisieshostiles.moc"
