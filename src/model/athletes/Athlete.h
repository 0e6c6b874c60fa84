#pragma once

#include "model/athletes/CompetitionRules.h"

#include <QDate>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::athletes
{

// A row of tAthlete: an athlete exists once per competition, and its entries,
// team members and results point to it by its number.
struct Athlete {
    qint32 noAthlete = 0;
    qint32 noCompetition = 0;
    QVariant noLicence{}; // at most 10 characters, may be empty
    QVariant noClub{};    // the club, or its master club when the competition uses master clubs
    QVariant noDept{};
    QVariant noLigue{};
    QVariant categorie{};      // "?" when unknown
    QVariant sexe{};           // "M" or "F"
    QVariant nom{};            // upper case
    QVariant prenom{};         // proper case
    QVariant anneeNaissance{}; // a year or a date, as text
    QVariant anPremLicence{};
    QVariant dateValidLicence{};
    QVariant dateMutation{};
    QVariant codeMute{};
    QVariant niveauClasseAn1{};
    QVariant nationalite{}; // three letters in proper case ("Fra"), "?" when unknown
    QVariant codeEtranger{};
    QVariant dateCarteSejour{};
    QVariant datePremLicenceClub{};
    QVariant dateMaj{};
    QVariant officiel{};
    QVariant entraineur{};
    QVariant adresse1{};
    QVariant adresse2{};
    QVariant codePostal{};
    QVariant ville{};
    QVariant tel{};
    QVariant email{};
    bool pratiquant = true; // the licence allows taking part in competitions
    QVariant typeLicence{};
    QVariant noClubReel{}; // the athlete's own club, beside a master club in noClub

    static Athlete fromRow(const QVariantMap &row); // lower-case field names
};

// A date as the database gives it (a date, or its ISO text); invalid when
// the value is none.
QDate dateStockee(const QVariant &value);
// A birth value as an athlete stores it: a stored date (a licensee's birth
// date) as dd/MM/yyyy, any other value (a year, a typed date) as its text.
QVariant texteNaissance(const QVariant &value);

// The athlete of that number, in any competition.
std::optional<Athlete> GetAthlete(Database &db, qint32 noAthlete);

class ReferencesLues;

// What the athlete writers work with: the database, the port (for the
// category computation's own error dialog) and the selected competition;
// with `references`, the reference rows read once for all the athletes an
// operation writes.
struct AthleteContext {
    Database &db;
    Interaction &ui;
    CompetitionRules rules{};
    ReferencesLues *references = nullptr;
};

} // namespace qp::athletes
