#pragma once

#include "core/HelpersSql.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace qp::printing
{

// The tables of the print database; no other name occurs in it.
enum class TableImpression { tTitre, tTitre2, tImprime1, tImprime12, tImprime2, tImptemp, tImptemp2, tStat };
QString nomTable(TableImpression table);

// The competition whose standard heading lines a print carries.
struct EnteteCompetition {
    QString nomCompetition;
    QDate debutCompetition;
    QString lieuCompetition;
    QString titreCompetition;
    QString organisateur;

    // Competition `noCompetition` of the working database; empty lines
    // when there is none.
    static EnteteCompetition lire(Database &db, qint32 noCompetition);
};

// A column of an ORDER BY of the print database.
struct ColonneTri {
    QString colonne;
    bool decroissant = false;
    // A name: French order, accents and case aside.
    bool nom = false;
    // Rows without a value after the others (a result without a place).
    bool videsEnDernier = false;
};

// One row writer of a print table: the columns are bound once, each row is
// given by field name (letter case ignored); names the table does not have
// are left out, as a row copied from a wider query is.
class EcritureImpression
{
public:
    EcritureImpression(Database &db, const QString &table);
    ~EcritureImpression();
    EcritureImpression(EcritureImpression &&) noexcept;
    void ajouter(const QVariantMap &valeurs);
    // Values in the table's column order; the statement is prepared once.
    void ajouterLigne(const QVariantList &valeurs);
    // Rows given column by column (indexes in colonnes()), each written by
    // ecrireLigne(): a column keeps its value from one row to the next until
    // given again, and is Null after viderLigne(). A column copied from a
    // reading statement keeps the engine's value as it is, without conversion.
    void viderLigne();
    void poser(int colonne, const QVariant &valeur);
    void copier(int colonne, const Statement &source, int colonneSource);
    void ecrireLigne();
    const QStringList &colonnes() const { return m_colonnes; }

private:
    QStringList m_colonnes;
    std::unique_ptr<Statement> m_insert;
    QVariantList m_ligne;
    QVariant m_vide;
};

// The workstation's print database, built anew for every print: a small
// SQLite file of its own (<base folder>/base/<workstation>Impr.db) whose
// tables have the shape of the report printed. Reports never read the
// working database.
class BaseImpression
{
public:
    // Attempts at removing the previous print's file before giving up.
    static constexpr int kEssaisSuppression = 3;

    explicit BaseImpression(QString chemin);
    ~BaseImpression();
    BaseImpression(const BaseImpression &) = delete;
    BaseImpression &operator=(const BaseImpression &) = delete;

    // <base folder>/base/<file name> (the file name from
    // NomPoste::GetNomBaseTemp(2)).
    static QString cheminPour(const QString &baseFolder, const QString &nomFichier);
    const QString &chemin() const { return m_chemin; }
    // The pause between two attempts at removing the previous file.
    void setAttenteEssai(int millisecondes) { m_attenteEssai = millisecondes; }

    // Removes the previous print's file and creates an empty one, open. A
    // file that cannot be removed after a few attempts, or a file that cannot
    // be created, raises qp::Error naming it; the database is then closed.
    void CreerBaseImpression();
    bool isOpen() const;
    Database &bdd() { return m_db; }
    // Rolls back what is left open and closes the file.
    void fermer();

    // The print column of a model column: Text becomes Text 255, Boolean
    // Text 3 (the preparations write "Oui", "HC"...), both allowing the empty
    // text; any other type stays, with no other property of the model.
    static schema::FieldDef colonneImpression(const schema::FieldDef &modele);
    // Drops the table when it exists and creates it with the print columns
    // of the model, then the extra columns as given (text fields such as
    // dossardtxt).
    void CreerTableImpression(TableImpression table, const QList<schema::FieldDef> &modele,
                              const QList<schema::FieldDef> &extra = {});
    // The heading table: Text 255 fields titre1, titre2..., one row. With a
    // competition its four standard lines come first and the lines follow
    // from titre5; without one they start at titre1.
    void CreerTableTitre(TableImpression table, const std::optional<EnteteCompetition> &standard,
                         const QStringList &lignes);
    // The print's own title: the first line of the first heading table made
    // since CreerBaseImpression that gives one after the standard lines
    // ("Résultats individuels : Cross court"); empty when none did.
    const QString &titreEtat() const { return m_titreEtat; }
    // The standard titre2: the start day written out in French, " - ", the
    // place as stored (the dash stands when one of them is missing).
    static QString titreDate(const EnteteCompetition &competition);

    std::unique_ptr<EcritureImpression> ecrire(TableImpression table);
    // Every row written to the table in one transaction.
    void ecrireLignes(TableImpression table, const QList<QVariantMap> &lignes);

    // Staging copy: `cible` is made anew with the columns of tImptemp and
    // receives its rows that meet the condition, in the order given; it is
    // read back ORDER BY rowid.
    void copierEtape(TableImpression cible, const SqlStatement &condition, const QList<ColonneTri> &ordre);
    // Re-sort in place: tImprime1 keeps its definition and gets its rows
    // back in the order given (through tImptemp2), in one transaction.
    void retrierImprime1(const QList<ColonneTri> &ordre);

private:
    void creerTable(const QString &nom, const QList<schema::FieldDef> &champs);
    static QString orderBy(const QList<ColonneTri> &ordre);

    QString m_chemin;
    Database m_db;
    QString m_titreEtat;
    int m_attenteEssai = 50;
};

} // namespace qp::printing
