#pragma once

// A qualifiable typed in the grid completed from the reference tables: a
// licence number fills the athlete from the licensee table, an event code the
// race name and the duration flag from the official events.

#include "reference/ReferenceAdapter.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::qualification
{

struct OptionsCompletion {
    bool clubMaitre = false; // the master club in place of the club
    // The settings' veteran and master categories, season calendar and date.
    reference::OptionsCategorieCalcul categories{};
};

// A date as stored (ISO) or typed (day first); invalid when it is none.
QDate lireDate(const QVariant &valeur, const QDate &aujourdhui);

// The columns a licence fills (nom, prenom, sexe, anneenaissance, noclub,
// nodept, noligue, nationalite, categorie): the licensee's, or Null each when
// the licence is not in the licensee table. The category is computed at the
// row's competition date when it is known. `ui` carries only the category
// computation's own error dialog. Database failures are thrown.
QVariantMap AffecterLicencie(Database &db, Interaction &ui, const QVariant &noLicence, const QVariant &debutCompetition,
                             const OptionsCompletion &options);

// What an event code fills.
struct EpreuveQualifiable {
    QVariant nomCourse; // the official event's name, Null when the code is unknown
    bool epreuveDuree = false;
};
EpreuveQualifiable AffecterEpreuve(Database &db, const QString &codeAppel);

// The club of a licensee (or its master club): the club's number, department
// and league; a department unknown to tDept leaves both Null. Nothing when
// the club is unknown.
struct ClubQualifiable {
    QVariant noClub, noDept, noLigue;
};
std::optional<ClubQualifiable> clubQualifiable(Database &db, const QVariant &noClub, bool clubMaitre);

} // namespace qp::qualification
