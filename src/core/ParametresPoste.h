#pragma once

#include "core/Finding.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace qp
{

class Interaction;
class ProgramSettings;

// One default Ekiden race (relay leg): its name and its distance in metres,
// as typed.
struct CourseEkidenParam {
    QString nom;
    QString distance;
    bool operator==(const CourseEkidenParam &) const = default;
};

// The workstation's parameters of the "Paramètres" dialog: the report
// pictures (left, right, footer; "" for none), the season start and the
// category change (day and month as typed), the default Ekiden legs in order.
struct ParametresPoste {
    std::array<QString, 3> images;
    QString saisonJour;
    QString saisonMois;
    QString chgtCategJour;
    QString chgtCategMois;
    QList<CourseEkidenParam> courses;
};

// Message numbers of the dialog's refusals, and the field each names.
inline constexpr int kMessageSaison = 644;
inline constexpr int kMessageChgtCateg = 658;
// "Valeur incorrecte.": a leg distance that is no number of metres (the
// finding's field "distanceekiden", the row's position in `row`).
inline constexpr int kMessageDistanceEkiden = 893;
inline const QString kChampDistanceEkiden = QStringLiteral("distanceekiden");
// An Ekiden leg name holding "_", which the settings use to separate the name
// from the distance (the row's position in `row`).
inline const QString kNomEkidenSouligne =
    QStringLiteral("Le nom d'une course Ekiden ne doit pas contenir le caractère « _ ».");

ParametresPoste ChargerParametres(const ProgramSettings &settings);

// Writes the values in their order (the pictures, the season start, the
// category change, the legs), each once its check passes, and loads the
// start-up copies again, so that the new values apply at once. The season
// start and the category change must be a day and month of `today`'s year,
// the day written without a leading zero, the month its digits alone; no leg
// name holds "_", and a leg distance is its digits alone or empty (read as
// 0). The first refusal (message 0 with its text in the context for a leg
// name), the values of the steps before it written; nothing when all is
// saved.
std::optional<Finding> EnregistrerParametres(ProgramSettings &settings, Interaction &ui, const ParametresPoste &p,
                                             const QDate &today);

} // namespace qp
