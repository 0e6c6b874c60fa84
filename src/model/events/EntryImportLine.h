#pragma once

// One row of an entries or results file to an athlete and a team of the
// competition: the athlete found among the competition's, or made from the
// row and brought in line with its licensee in one write; the team found by
// name and index, or named after the club, else made. What the rows of one
// import read again and again (the competition's athletes by licence and
// its teams, the clubs, the departments, the category table) is read once.

#include "core/Finding.h"
#include "exchange/ImportTable.h"
#include "model/athletes/AthleteWriter.h"
#include "model/athletes/ReferencesLues.h"
#include "platform/Database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <span>
#include <utility>

namespace qp::events
{

// A row's value as text, Null when empty.
QVariant texteOuNull(const exchange::ImportRow &row, const QString &column);
// A row's value for a number field, Null when empty; a text that is no
// number, or a number the field cannot hold, throws Error 3421 naming the
// column and the line, as the field would refuse it.
QVariant nombreOuNull(const exchange::ImportRow &row, const QString &column);

// ", ligne N du fichier" for a row read from a file, empty otherwise.
QString ligneDuFichier(const exchange::ImportRow &row);
// A yes/no cell: yes/no words, or digits alone (0 no, any other yes);
// nothing for an empty cell or one that is neither.
std::optional<bool> lireOuiNonCellule(const QString &texte);
// Why a yes/no cell that does not read refuses its line.
QString refusOuiNon(const exchange::ImportRow &row, const QString &colonne);
// Why a cell its field refuses refuses its line: the first line of the
// message, then its column, its value and its line in the file.
QString raisonCellule(const exchange::ImportRow &row, int message, const QString &colonne);
// A row's column and the field whose size its text must fit.
using TexteAMesurer = std::pair<QString, const schema::FieldDef *>;
// Why the row is refused for the first of `textes` longer than its field;
// nothing when all fit.
std::optional<QString> refusTexteTropLong(const exchange::ImportRow &row, std::span<const TexteAMesurer> textes);

// The athlete and team of one row (nothing when the row names none).
struct AthleteEtEquipe {
    std::optional<qint32> noAthlete{};
    std::optional<qint32> noEquipe{};
    // What the athlete writer reports of a new athlete, for the user once
    // the import's write has ended: the row's licence refused by the licence
    // check, a birth value no category can be computed from.
    QList<Finding> constats{};
    // The athlete's licence type and licence number as stored.
    QString typeLicence{};
    QString licence{};
    // Why the row is refused (a cell of its new athlete that its field
    // refuses: a sex neither M nor F, a licence number the licence check
    // refuses, a birth value no category can be computed from, a yes/no that
    // does not read, a text longer than its field; a team's text longer than
    // its field): nothing of it was stored, neither athlete nor team.
    std::optional<QString> refus{};
};

// The competition's teams by name (accents and case aside, as names are
// compared everywhere) and index, read once for an import and completed with
// the teams it makes: a row finds its team without reading the teams again.
class EquipesConnues
{
public:
    EquipesConnues(Database &db, qint32 noCompetition);
    // The first team (by number) of that name, and of that index when the
    // index is a number; nothing when none.
    std::optional<qint32> trouver(const QString &nom, const QVariant &indice) const;
    // Whether a team of the competition has that name, whatever its index.
    bool nomConnu(const QString &nom) const;
    // A team the import made (or found otherwise), as stored.
    void ajouter(qint32 noEquipe);
    // Writes the team's participant type when it is not the one it has.
    void changerTypeParticipant(qint32 noEquipe, const QVariant &type);

private:
    struct Equipe {
        qint32 no = 0;
        QVariant indice;
    };
    static QString cle(const QString &nom);
    void garder(qint32 no, const QString &nom, const QVariant &indice, const QVariant &typeParticipant);
    // The key of a name, kept for the names the rows repeat.
    const QString &cleDe(const QString &nom) const;
    Database &m_db;
    qint32 m_noCompetition = 0;
    QHash<QString, QList<Equipe>> m_parNom;
    mutable QHash<QString, QString> m_cles;
    QHash<qint32, QVariant> m_typeParticipant;
};

// How a row finds its athlete and team.
struct OptionsLigne {
    // The file's columns: a column a step reads that the file lacks stops
    // the row with error 3265 (naming the column). Not given: a missing
    // column reads as empty.
    const QStringList *colonnes = nullptr;
    // The steps that run: an individual entry takes both; an Ekiden team
    // entry its team alone, a relay runner its athlete alone.
    bool athlete = true;
    bool equipe = true;
};

// A name, first name or team name of a row as stored: cut to its field's
// size in the base.
QString nomImporte(const exchange::ImportRow &row);
QString prenomImporte(const exchange::ImportRow &row);
QString nomEquipeImporte(const exchange::ImportRow &row);

// The rows of one import (one run of it) to athletes and teams.
class ImporteurLignes
{
public:
    // `types`: the licence types the import knows, completed with the
    // unknown ones met.
    ImporteurLignes(const athletes::AthleteContext &context, athletes::LicenceTypes &types);
    ~ImporteurLignes();
    ImporteurLignes(const ImporteurLignes &) = delete;
    ImporteurLignes &operator=(const ImporteurLignes &) = delete;

    // One row to an athlete and a team. A row with a licence number or a
    // name finds the athlete of its licence among the competition's athletes
    // when the row's names are its own or its licensee's (else the licence
    // is another's: a new athlete is made without it); else the athlete is
    // made from the row (a row without licence always makes one), what the
    // row leaves unsaid taken from the licensee of its licence when it is
    // the row's person, its category computed from the birth year and sex,
    // brought in line with its licensee. A row with neither gets no athlete. The team is
    // found by name and index, or named after the athlete's or the row's
    // club, else created; a row without team name nor known club gets none.
    // A team made without the athlete step takes its club from the row's
    // team club (`noclubequipe`, through the master-club rule), its
    // department and league from that club. A cell of a new athlete its field
    // refuses refuses the row (`refus`), nothing of it stored. Throws Error
    // 3265 for a column `options.colonnes` lacks, before anything of the row
    // is stored.
    AthleteEtEquipe importer(const exchange::ImportRow &row, const OptionsLigne &options = {});

    // Whether the row names the competition's athlete of that number: its
    // names, or those of the licensee of the row's licence (a name the row
    // leaves empty says nothing against it).
    bool designe(const exchange::ImportRow &row, qint32 noAthlete);

    EquipesConnues &equipes() { return m_equipes; }

private:
    struct ClubResolu {
        QVariant noClub{};
        QVariant noDept{};
        QVariant noLigue{};
        // The department of the club number is one of the base's: the
        // department and the club's league are the athlete's.
        bool departementConnu = false;
    };
    struct AthleteConnu {
        qint32 no = 0;
        QVariant nom;
        QVariant prenom;
        QVariant noClub;
        QVariant typeLicence;
    };
    struct AthleteDesigne {
        std::optional<AthleteConnu> athlete{};
        bool licenceDUnAutre = false;
    };
    // The competition's athlete of a number, as stored.
    AthleteConnu athlete(qint32 no);
    AthleteDesigne designer(const exchange::ImportRow &row);
    // A licensee row: its values in the order of the fields read.
    struct Licencie {
        QStringList champs;
        QList<QVariant> valeurs;
        QVariant value(QLatin1StringView name) const;
    };
    // The licensee row of a licence (valid until the next read); null when
    // the licensee table has none.
    const Licencie *licencie(const QString &licence);
    std::optional<ClubResolu> resoudreClub(const QVariant &noClub);
    void nouvelAthlete(const exchange::ImportRow &row, const QString &licence, bool licenceDUnAutre,
                       AthleteEtEquipe &out, std::optional<ClubResolu> &resolu);
    void equipe(const exchange::ImportRow &row, const OptionsLigne &options, const std::optional<ClubResolu> &resolu,
                AthleteEtEquipe &out);

    athletes::ReferencesLues m_references;
    athletes::AthleteContext m_context;
    athletes::LicenceTypes &m_types;
    EquipesConnues m_equipes;
    // The competition's athletes by licence (the first of each, by number):
    // their numbers only, a big race's athletes would otherwise be held
    // whole; the few a later row names again are read back by number.
    QHash<QString, qint32> m_parLicence;
    QStringList m_champsLicencie;
    Statement m_lectureLicencie;
    Statement m_athleteParNo;
    Licencie m_licencie; // the licensee row last read
    schema::RowInserter m_nouveaux;
};

} // namespace qp::events
