#pragma once

// What the sweeps of typed values share: the hostile values, what a stored
// number must be, the base as the fixture left it (put back after each
// case), and the program with a cross and an Ekiden competition that both
// sweeps type into.

#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace qp
{
class Database;
namespace schema
{
struct FieldDef;
}
namespace shell
{
class Application;
}
namespace workspace
{
class CompetitionWindow;
class Workspace;
} // namespace workspace
} // namespace qp

namespace qp::test
{

// A value of the sweeps: its name in the rows' names and what is typed. The
// own name is the cell's own stored text in small letters with a blank after
// it in a name's cell, a licensed athlete's name so written elsewhere.
struct ValeurHostile {
    QString nom;
    QString texte;
    bool nomPropre = false;
};

// The licensed athlete of the fixture.
inline const QString kNomLicencie = QStringLiteral("DUPONT");

// The values typed into every cell of every grid.
QList<ValeurHostile> valeursHostiles();

// A number typed: its digits alone, with one decimal part at most.
bool nombreSeul(const QString &s);
// Digits alone, without a decimal part.
bool entierSeul(const QString &s);
double lireNombre(const QString &s);
// A time of zero, or the text that stands for no time: no time.
bool tempsNul(const QString &s);

// What is wrong with a value stored in a field, for its type: "" when it
// reads whole (a number within its type, a text within its size and, where
// it was typed, without blanks alone; a person's or team's name typed
// (`nom`) without blanks around it).
QString valeurIllisible(const schema::FieldDef &f, const QVariant &v, bool tapee, bool nom);

// One value of a row that a case changed, added or removed.
struct Changement {
    QString table;
    qint64 ligne = 0; // the row's rowid
    QString champ;    // empty for a row added or removed whole
    QVariant avant;   // Null for a row added
    QVariant apres;   // Null for a row removed
    bool ajoutee = false;
    bool otee = false;
};

// Every table's rows as the fixture left them, and the tables a case changed
// (logged by triggers of the connection, which the file never holds): what a
// case wrote is put back before the next one.
class Instantane
{
public:
    explicit Instantane(Database &db) : m_db(db) {}

    void prendre();
    QStringList modifiees();
    // The rows of a table as the fixture left them.
    QList<QVariantList> lignes(const QString &table) const { return m_tables.value(table).lignes; }
    QStringList colonnes(const QString &table) const { return m_tables.value(table).colonnes; }
    // Every value of the tables changed since the fixture, row by row (a
    // row added or removed once, whole).
    QList<Changement> changements();
    // Puts back every table a case changed; answers whether any was.
    bool restaurer();

private:
    struct Table {
        QStringList colonnes;
        QList<QVariantList> lignes;
        QList<qint64> rowids;
    };
    QStringList colonne(const QString &sql);
    Database &m_db;
    QHash<QString, Table> m_tables;
};

// The windows of the process left undrawn while it lives: nothing a sweep
// reads depends on their pixels, and drawing every page after each key is
// most of a sweep's time.
class SansDessin : public QObject
{
public:
    SansDessin();
    ~SansDessin() override;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
};

// The program with two competitions: a cross (one event of two races, the
// second over an hour, teams, a licensed winner, a podium, records) and an
// Ekiden (one event, its legs, a team of two runners).
struct BancCompetitions {
    SansDessin sansDessin;
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<shell::Application> app;
    qint32 cross = 0;
    qint32 ekidenNo = 0;
    qint32 noCourse = 0;
    QString cleCourse;

    BancCompetitions();
    ~BancCompetitions();

    Database &db();
    workspace::Workspace &ws();
    workspace::CompetitionWindow *compet();
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    qint64 insert(const QString &sql, const QVariantList &params = {});

    // The node of that key clicked in the tree.
    void cliquer(const QString &key);
    // The keys of every node of the tree, parents first.
    QStringList noeuds();
    // The workspace on that competition alone, as the program opens it.
    void ouvrirCompetition(qint32 no);

    void croisement();
    void ekiden();
};

} // namespace qp::test
