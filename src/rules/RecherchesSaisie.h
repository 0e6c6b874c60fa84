#pragma once

// Small lookups beside the central check: who holds a licence number in a
// competition, the name of an event from its call code, whether a call code
// is a fixed-duration event, whether a category code exists.

#include <QString>
#include <QVariant>

#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// The person a licence number is being given to.
struct Person {
    QVariant nom{};
    QVariant prenom{};
    QVariant sexe{};
    qint32 noAthlete = 0; // the athlete being edited (0: none)
};

enum class LicenceHolder {
    Free,       // nobody else holds it in the competition (or only the same person)
    Other,      // another person holds it
    OtherShared // another person holds it, but it contains "?" and may be shared
};

// Who holds the licence number among the competition's athletes: the
// athlete being edited is skipped, and so is a row of exactly the same name,
// first name and sex (the same person entered twice; a Null on either side
// counts as equal).
LicenceHolder IsLicenceAttribuee(Database &db, const QString &licence, qint32 noCompetition, const Person &person);

// The name of the reference event of that call code (an empty text when its
// name is Null); nothing when no event has the code.
std::optional<QString> GetNomEpreuveFromCodeAppel(Database &db, const QString &codeAppel);

// Whether the call code is one of the events run over a fixed duration.
bool IsEpreuveDuree(const QString &codeAppel);

// Whether the category table has the code (an official one when asked).
bool IsCategorieExiste(Database &db, const QString &categorie, bool officielSeulement);

} // namespace qp::rules
