#pragma once

#include "database/RowWriter.h"
#include "reference/ReferenceRows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace qp
{
class Clock;
class Database;
} // namespace qp

namespace qp::reference
{

// A code and its name in a pick list (league, department, club).
struct RefNommee {
    QString numero;
    QString nom;
};

// What the club window's tab holds.
struct ClubSaisie {
    QString nomClub;
    QString sigleClub;
    QString nature;
    QString noLigue;        // empty: none chosen
    bool clubMaitre = true; // a master club, else a sub-section of noClubMaitre
    QString noClubMaitre;
    bool clubActif = false;
    QString dateRadiation; // typed date, used while the club is not active
    bool clubEtranger = false;
    ClubInfo contact; // its noClub and noDept are not typed
};

// The contact fields of tClubInfo, in the club window's order: the column
// and the member that holds its text.
struct ChampContact {
    const char *colonne;
    QString ClubInfo::*valeur;
};
inline constexpr ChampContact kChampsContact[] = {{"Correspondant", &ClubInfo::correspondant},
                                                  {"Adresse1", &ClubInfo::adresse1},
                                                  {"Adresse2", &ClubInfo::adresse2},
                                                  {"Ville", &ClubInfo::ville},
                                                  {"CodePostal", &ClubInfo::codePostal},
                                                  {"Tel", &ClubInfo::tel},
                                                  {"Fax", &ClubInfo::fax},
                                                  {"Email", &ClubInfo::email}};

// A club as the club window read it when it showed it: what its boxes gave
// then, and its rows as stored (none: no contact row).
struct ClubLu {
    ClubSaisie montre;
    schema::FieldValues club;
    std::optional<schema::FieldValues> contact;
};
// The boxes of the club window as they read, each caption with its value.
schema::ShownValues valeursAffichees(const ClubSaisie &saisie);

// A club with its contact row, as stored.
struct ClubFiche {
    Club club;
    std::optional<ClubInfo> contact; // when there is a row
};

// The stored side of the club window: local numbering, the club and contact
// rows and the print labels of a club and of a master club's sub-sections.
// Each save or deletion is one transaction; failures are thrown (qp::Error).
class ClubEditor
{
public:
    ClubEditor(Database &db, const Clock &clock) : m_db(db), m_clock(clock) {}

    QList<Ligue> ligues() const;                                 // the table's order
    QList<RefNommee> departements(const QString &noLigue) const; // by name
    QList<RefNommee> clubsMaitres(const QString &noLigue) const; // master clubs of the league, by name
    QList<RefNommee> clubs() const;                              // every club, by name
    std::optional<ClubFiche> fiche(const QString &noClub) const;

    // Creates a club numbered after `prefixe` (department, or three blanks)
    // with its own contact row; returns its number.
    QString creer(const QString &prefixe, const ClubSaisie &saisie);
    // The club's rows as stored now, with `montre`, what the window shows of
    // them; nothing when the club is gone.
    std::optional<ClubLu> lu(const QString &noClub, const ClubSaisie &montre) const;
    // Stores the edits of a club and its contact row (created when missing).
    // Given `lu`, only the values changed since are written, while the rows
    // still hold what was read of them: else the collision is thrown
    // (schema::collisionOf), nothing written.
    void modifier(const QString &noClub, const ClubSaisie &saisie, const std::optional<ClubLu> &lu = std::nullopt);
    // Deletes a club and its contact row; its sub-sections and the numbers
    // held by athletes, teams and licensees are left as they are. Given `lu`,
    // only while the club still holds what was read of it.
    void supprimer(const QString &noClub, const std::optional<ClubLu> &lu = std::nullopt);

    // A typed radiation date: nothing for an empty text, an invalid date for
    // a text that is not a date (a date without its year is of this year).
    std::optional<QDate> dateRadiation(const QString &texte) const;

private:
    void ecrire(const QString &noClub, const ClubSaisie &saisie, bool nouveau, const std::optional<ClubLu> &lu = {});
    // The values of the club's row a saisie gives (its inter-region and
    // label looked up).
    schema::FieldValues valeursClub(const QString &noClub, const ClubSaisie &s) const;
    Database &m_db;
    const Clock &m_clock;
};

} // namespace qp::reference
