#pragma once

// The reference rows the athlete writers read for each athlete they write
// (its club or master club, its department's league, the category table),
// read once each for an operation that writes many athletes: an import of
// thousands of lines reads each club once.

#include "model/athletes/Athlete.h"
#include "reference/CategoryCalculation.h"
#include "reference/ReferenceRows.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

namespace qp::athletes
{

class ReferencesLues
{
public:
    // `clubMaitre`: the competition attaches its athletes to master clubs.
    ReferencesLues(Database &db, bool clubMaitre) : m_db(db), m_clubMaitre(clubMaitre) {}

    // The club of that number, or its master club when the competition
    // attaches athletes to master clubs; null when the club does not exist.
    // The club stays where it is for the references' life. Failures throw
    // qp::Error.
    const reference::Club *club(const QVariant &noClub);
    // The department's league; nothing when the department does not exist.
    std::optional<QString> ligueDepartement(const QString &noDept);
    const reference::TableCategories &categories();
    // The category of a birth text and a sex under those rules (the
    // competition's, the same for the references' life), as
    // reference::CategorieCalcul gives it (an unreadable birth text throws
    // message 628), each text computed once.
    std::optional<QString> categorie(const QString &naissance, const QString &sexe,
                                     const reference::OptionsCategorieCalcul &regles);

private:
    Database &m_db;
    bool m_clubMaitre = false;
    void lireClubs();
    // The club table by number (its comparison key), read at the first club
    // asked for; each club where it is for good.
    std::optional<QHash<QString, std::shared_ptr<const reference::Club>>> m_tableClubs;
    QHash<QString, std::optional<QString>> m_departements;
    std::optional<reference::TableCategories> m_categories;
    struct Categorie {
        std::optional<QString> code;
        bool illisible = false; // the birth text could not be read
    };
    QHash<QString, Categorie> m_parNaissance;
    // The last answers, compared field by field before any key is made: a
    // new athlete asks for the same birth text and sex two or three times
    // in a row (its own values, then its licensee's).
    struct Derniere {
        QString naissance;
        QString sexe;
        int regles = -1; // none yet
        Categorie categorie;
    };
    std::array<Derniere, 2> m_dernieres;
    std::size_t m_prochaineDerniere = 0;
};

// A text as the database compares a text column (COLLATE NOCASE: ASCII
// letters without case), for keys of rows held in memory.
QString cleSansCasse(const QString &texte);

// The same look-ups through the context's references when it has them,
// else read from the database now.
std::optional<reference::Club> clubAvecMaitre(const AthleteContext &context, const QVariant &noClub);
// The number of that club (or of its master club), without a copy of the
// club: nothing when the club does not exist.
std::optional<QString> noClubAvecMaitre(const AthleteContext &context, const QVariant &noClub);
std::optional<QString> ligueDepartement(const AthleteContext &context, const QString &noDept);
// The competition's category rules, with the category table read once when
// the context has references.
reference::OptionsCategorieCalcul reglesCategorie(const AthleteContext &context);
// reference::CategorieCalcul, through the context's references when it has
// them.
std::optional<QString> categorieCalculee(const AthleteContext &context, const QString &naissance, const QString &sexe,
                                         const reference::OptionsCategorieCalcul &regles);

} // namespace qp::athletes
