#pragma once

// One row of an entries or results file to an athlete and a team of the
// competition: the athlete found among the competition's, or made from the
// row and brought in line with its licensee in one write; the team found by
// name and index, or named after the club, else made. What the rows of one
// import read again and again (the competition's athletes by licence and
// its teams, the clubs, the departments, the category table) is read once.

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

namespace qp::events
{

// A row's value as text, Null when empty.
QVariant texteOuNull(const exchange::ImportRow &row, const QString &column);

// The athlete and team of one row (nothing when the row names none).
struct AthleteEtEquipe {
    std::optional<qint32> noAthlete{};
    std::optional<qint32> noEquipe{};
    // What a new athlete was written without (a refused value, a category
    // not computed), each an indented line of the import log.
    QStringList remarques{};
    // A new athlete whose category the row gives none of, nor lets compute.
    bool categorieNonCalculee = false;
    // The athlete's licence type as stored.
    QString typeLicence{};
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
    // The individual event the row enters: a row without licence then finds
    // the athlete of its names not entered in it yet.
    std::optional<qint32> noEpreuveInd{};
    // An athlete without club, whose row names no team, joins the
    // competition's team of those without licence (an individual entry).
    bool equipeSansClub = false;
};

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

    // One row to an athlete and a team. The athlete is found among the
    // competition's athletes by its licence when the row's names are its
    // own or its licensee's (else the licence is another's: a new athlete
    // is made without it), else (a row without licence, with `noEpreuveInd`)
    // by its names, accents and case aside; else it is made, what the row
    // leaves unsaid taken from the licensee file (its nationality "Fra" when
    // none is known), its category computed when the row gives none ("?"
    // when it cannot be), brought in line with its licensee (names, club,
    // department and league, category), and the remarks say what it was
    // written without. The team is found by name and index, or named after
    // the club, else created; with `equipeSansClub` an athlete without club
    // whose row names no team takes the team of those without licence.
    AthleteEtEquipe importer(const exchange::ImportRow &row, const OptionsLigne &options = {});

    EquipesConnues &equipes() { return m_equipes; }

private:
    struct ClubResolu {
        QVariant noClub{};
        QVariant noDept{};
        QVariant noLigue{};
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
    AthleteDesigne designer(const exchange::ImportRow &row, std::optional<qint32> noEpreuveInd);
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
                const QVariant &clubReutilise, AthleteEtEquipe &out);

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
    std::optional<Statement> m_parNoms;
    schema::RowInserter m_nouveaux;
};

} // namespace qp::events
