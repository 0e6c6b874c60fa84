#pragma once

#include "reference/PickList.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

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

// An athlete to find among a competition's athletes.
struct AthleteCherche {
    QString nom;
    QString prenom;
    QVariant noLicence;      // Null: not searched by licence
    QVariant anneeNaissance; // Null: not compared
    QString categorie;
    QString sexe;
    QVariant noClub;          // Null: not compared
    qint32 noCompetition = 0; // 0: every competition
};

// The athlete's NoAthlete: by licence number when one is given and matches,
// else by name, first name, category, sex, the club when given and the
// birth text when given. Nothing when none. Database failures are thrown.
std::optional<qint32> RechercherAthleteCompetition(Database &db, const AthleteCherche &athlete);

// Where RechercherAthlete found its rows.
enum class OrigineAthlete { Aucune, Competition, Licencies, AutreCompetition };

struct OptionsRechercheAthlete {
    bool dansCompetition = false; // the competition's athletes first, then those of the others
    bool dansLicencies = false;   // the licensees (never by athlete number)
    qint32 noCompetition = 0;
    // The licensee rows carry their birth date as `anneenaissance`, as the
    // athlete rows carry their birth text.
    bool naissanceLicencie = false;
};

struct AthletesTrouves {
    OrigineAthlete origine = OrigineAthlete::Aucune;
    QList<QVariantMap> lignes; // the rows of the last search made (lower-case field names)

    bool trouve() const { return origine != OrigineAthlete::Aucune && !lignes.isEmpty(); }
    // The row a fill-in takes: the first one found, empty when none.
    QVariantMap premiere() const { return trouve() ? lignes.first() : QVariantMap(); }
};

// Searches the competition's athletes, then the licensees, then, when the
// competition was searched, the athletes of the other competitions. Database
// failures are thrown.
AthletesTrouves RechercherAthlete(Database &db, ModeRecherche mode, const QVariant &valeur,
                                  const OptionsRechercheAthlete &options);

// Index of the first entry of a combo matching the value: by item data, by
// whole text, or by its first n characters (its first length - n characters
// with `saufDerniers`), without regard to case; nothing when none.
std::optional<int> RechercherIndexListe(const PickList &combo, const QVariant &valeur, bool parItemData, int n = 0,
                                        bool saufDerniers = false);

// The event's performance mask, "" when the event is not in tEpreuve (or has none).
QString GetFormatPerfEpreuve(Database &db, const QString &codeAppel);

// Whether the text is at most `maxLongueur` long and holds neither an
// apostrophe nor a double quote.
bool VerifierSaisieTexte(const QString &texte, int maxLongueur);

} // namespace qp::reference
