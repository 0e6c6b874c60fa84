#pragma once

#include "core/Finding.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "platform/Error.h"
#include "reference/PickList.h"
#include "rules/CriteresEquipe.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::races
{

// The official events the race page offers: those of the families "Fo",
// "Mo" and "Tr" but the Ekiden event (296), by call code; each entry has the
// code as its number and, as its key, the code as stored.
reference::PickList ChargerCodesEpreuveOff(Database &db);

// What choosing an official event puts into the race page.
struct DefautsEpreuveOfficielle {
    bool epreuveDuree = false;
    QString distance; // distance box
    QString duree;    // duration box, in the competition's performance mask
    // The duration the mask refused (1013, or the overflow): the box is then
    // empty, the flag and the distance set all the same.
    std::optional<Error> refusDuree{};
};

// The defaults of the official event `codeAppel` (tEpreuve): an event run over
// a duration ("D") gives its distance as the duration in the competition's
// mask; another gives its distance. An unknown or empty code clears the three.
// Database failures are thrown.
DefautsEpreuveOfficielle defautsEpreuveOfficielle(Database &db, const QString &codeAppel, const QString &formatPerf);

// GetInfoEpreuveOff: the name, family and sort order of the official event
// of a call code, copied in that order. The first error ends the copy and is
// answered beside the fields copied before it: no event of that code is the
// engine's 3021, a Null field 94 ("Utilisation incorrecte de Null"). Database
// failures are answered the same way.
struct InfoEpreuveOff {
    QString nom;
    QString codeFamille;
    QString ordreTri;
    bool operator==(const InfoEpreuveOff &) const = default;
};
struct ReponseInfoEpreuveOff {
    InfoEpreuveOff info;
    std::optional<Error> erreur; // none: the three fields were copied
};
ReponseInfoEpreuveOff GetInfoEpreuveOff(Database &db, const QString &codeAppel);

// Whether the chosen official event locks the race name, and its distance.
struct VerrouEpreuveOfficielle {
    bool nonModifiable = false;
    bool distanceNonModifiable = false;
    bool operator==(const VerrouEpreuveOfficielle &) const = default;
};
// Nothing is locked unless the race is codified and an event is chosen.
VerrouEpreuveOfficielle IsEpreuveOfficielleNonModifiable(Database &db, bool codifiee, const QString &codeAppel);

// The race page's values, as typed.
struct SaisieCourse {
    std::optional<QString> nomCourse{}; // only while the free name box is shown
    QString distance{};
    bool epAdapteJeune = false;
    bool codifiee = false;  // "épreuve codifiée"
    QString codeAppel{};    // the code of the chosen official event, "" for none
    QString libelleAppel{}; // the chosen official event's name
    bool epreuveDuree = false;
    QString distanceDepart{};
    QString distanceTour{};
    std::optional<QString> typeCross{}; // only while the cross type list is shown: its code
    QString duree{};
    // The mask the duration box writes its time with (the competition's).
    QString formatPerf = kMasqueTemps;
    QString categorie{};
    QString sexe{};
    QString jour{};
    QString heure{};
    QString commentaire{};
    QString ordreEdit{};
    QString uniteResEquipe{};
    bool controleCategorie = false;
    // Team-ranking criteria as typed.
    bool classementPlace = true;
    QString nbAthleteInd{};
    QString nbAthleteEq{};
    QString nbHInd{};
    QString nbFInd{};
    QString nbEtrangerAut{};
    QString nbQEq{};
    QVariant categorieAut{}; // category list text of the ticked items
};

// The checks of the race page in their order (the shared field check); the
// first refusal, its field naming the control that holds the value. A
// duration that is no time (a text the box refused when it was left, a time
// of zero in a race run over a duration) is refused with 659.
std::optional<Finding> ControleParamCourse(Database &db, const SaisieCourse &saisie);

// The number boxes of the page that the shared check does not read: the team
// criteria, the print order and the number of qualified teams. Each is its
// digits alone, or empty (each field says what empty stores); the first that
// is not is refused with "Valeur incorrecte.", its field naming the box. A
// category longer than its field is refused first ("La valeur saisie est trop
// longue").
std::optional<Finding> ControleNombresCourse(const SaisieCourse &saisie);

enum class EnregistrementCourse { Enregistree, Recreee, Supprimee };

// What a save did: the row written, or the race found deleted; and, when new
// lap distances recomputed the laps of its results, a 1013 for each lap whose
// time came out negative.
struct CourseEnregistree {
    EnregistrementCourse etat = EnregistrementCourse::Enregistree;
    QList<Finding> negatifs;
    qint32 nouvelle = 0; // Recreee: the number of the row added
};

// The event a race belongs to: its table, its number and the race's field
// that links to it.
struct EpreuveDeCourse {
    QString table;
    qint32 numero = 0;
    QString lien;
};

// Writes the checked page into the race's row, in one statement. A race that
// another workstation deleted meanwhile is added again as a new row of its
// event `epreuve`, with what the page holds (Recreee, its number answered);
// without an event, or when the event is gone too, nothing is written
// (Supprimee): a race whose event no longer exists is a race of no list. `nomCourse` is the
// official event's name when its event locks the name.
// The race's row as the page read it when it filled itself, as stored.
struct CourseLue {
    schema::FieldValues ligne;
};
// The values of the race's row the page's boxes give; throws a box that
// holds no number.
OrderedDict valeursCourse(const SaisieCourse &saisie, bool nomVerrouille);
// Given `lue`, only the values that differ from the row read are written,
// and only while the row still holds what was read of them: another
// workstation's value there throws the collision (schema::collisionOf).
CourseEnregistree EnregistrerCourse(Database &db, qint32 noCourse, const SaisieCourse &saisie, bool nomVerrouille,
                                    const std::optional<CourseLue> &lue = std::nullopt,
                                    const std::optional<EpreuveDeCourse> &epreuve = std::nullopt);

} // namespace qp::races
