#pragma once

// The athletes of a competition that differ from their licensee record, the
// differing fields of one of them, and their update from the licensee table.

#include "database/RowWriter.h"
#include "model/athletes/Athlete.h"
#include "platform/Error.h"

#include <QList>
#include <QString>
#include <functional>

namespace qp::athletes
{

// One athlete listed for the update.
struct AthleteAMettreAJour {
    qint32 noAthlete = 0;
    QString nom, prenom, sexe, naissance, licence, nomClub;
    // Its row as the list read it (lower-case fields): the update writes the
    // athlete only while the row still holds it.
    schema::FieldValues lu{};
    // The list's key of the row ("512_A").
    QString key() const { return QString::number(noAthlete) + QStringLiteral("_A"); }
};

// One compared field of an athlete: the licensee's value, and the athlete's
// when it differs ("[Vide]" for an empty one).
struct LigneDetail {
    QString champ;
    QString refLicence;
    QString competition{};
    bool differe = false;
};

// What the loading of the list tells as it goes.
struct SuiviChargement {
    // Each athlete that differs, as soon as it is found.
    std::function<void(const AthleteAMettreAJour &)> trouve{};
    // After each athlete: the share of the athletes read (whole percent,
    // halves to even).
    std::function<void(int percent)> progression{};
    // The comparison of one athlete failed: told here, and the loading goes
    // on with the next athlete. Without it the failure ends the loading.
    std::function<void(const Error &)> echecAthlete{};
};

// ChargerListeAthletes: the athletes of the context's competition, in number
// order, whose licensee record (same licence, same name) differs from them.
// A failure of the reading throws; what was found before it has been told.
QList<AthleteAMettreAJour> ChargerListeAthletes(const AthleteContext &context, const QString &champNaissance,
                                                const SuiviChargement &suivi = {});

// AfficherDetail: the compared fields of one listed athlete, in the order the
// comparison gives them; empty when it is no longer comparable.
QList<LigneDetail> DetailAthlete(const AthleteContext &context, const AthleteAMettreAJour &athlete);

// The athlete rewritten from its licensee record, only while its row still
// holds what the list read of it (`lu`, when given): a row another
// workstation deleted or changed meanwhile is not written, and the collision
// is thrown naming the athlete. Failures throw.
void MettreAJourAthlete(const AthleteContext &context, const AthleteAMettreAJour &athlete);

} // namespace qp::athletes
