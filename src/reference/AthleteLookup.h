#pragma once

#include "reference/PickList.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qp
{
class Database;
} // namespace qp

namespace qp::reference
{

// How RechercherAthlete reads its value.
enum class ModeRecherche : int {
    Licence = 0,         // licence number
    NomPrenom = 1,       // name and first name joined by one blank
    NoAthlete = 2,       // athlete number (Null or empty: 0)
    LicenceNomPrenom = 4 // licence, name and first name joined by "__"
};

// Results of RechercherAthlete.
inline constexpr qint32 kAthleteDansCompetition = -1;
inline constexpr qint32 kAthleteLicencie = -2;
inline constexpr qint32 kAthleteAutreCompetition = -3;

// Default head of the licensee search.
inline const QString kTeteRechercheLicencie = QStringLiteral("SELECT * FROM tLicencie WHERE ");

// The athlete of a competition (0: every competition): by licence number
// when one is given and matches, else by name, first name, category, sex,
// the club when given and the birth text when given. NoAthlete, or 0.
// Database failures are thrown.
qint32 RechercherAthleteCompetition(const QString &nom, const QString &prenom, const QVariant &noLicence,
                                    const QVariant &anneeNaissance, const QString &categorie, const QString &sexe,
                                    const QVariant &noClub, qint32 noCompetition, Database &db);

// Searches the competition's athletes (`dansCompetition`), then the licensees
// (`dansLicencies`, never in mode NoAthlete), then, when the competition was
// searched, the athletes of the other competitions. -1, -2, -3 by where the
// rows were found, 0 when not found, else the error number. `lignes` holds
// the rows of the last search made (lower-case field names). `teteLicencie`
// is a fixed head such as kTeteRechercheLicencie (empty: that one).
qint32 RechercherAthlete(Database &db, ModeRecherche mode, const QVariant &valeur, bool dansCompetition,
                         bool dansLicencies, QList<QVariantMap> &lignes, qint32 noCompetition,
                         const QString &teteLicencie = {});

// Index of the first entry of a combo matching the value: by item data, by
// whole text, or by its first n characters (its first length - n characters
// with `saufDerniers`), without regard to case; -1 when none.
int RechercherIndexListe(const PickList &combo, const QVariant &valeur, bool parItemData, int n = 0,
                         bool saufDerniers = false);

// The event's performance mask, "" when the event is not in tEpreuve (or has none).
QString GetFormatPerfEpreuve(Database &db, const QString &codeAppel);

// -1 when the text is at most `maxLongueur` long and holds neither an
// apostrophe nor a double quote, else 0.
int VerifierSaisieTexte(const QString &texte, int maxLongueur);

} // namespace qp::reference
