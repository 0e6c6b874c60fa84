#pragma once

#include "core/Finding.h"
#include "reference/AthleteLookup.h"
#include "reference/CategoryCalculation.h"
#include "reference/ReferenceRows.h"
#include "reference/SeasonCalendar.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace qp
{
struct AppContext;
class Database;
class Interaction;
class ProgramSettings;
struct StartupSettings;
} // namespace qp

namespace qp::reference
{

// The season calendar of the start-up copies of the settings (1 November
// and 1 January where a copy is 0).
SeasonCalendar calendrierSaison(const StartupSettings &copies);

// How the category of a birth text is computed.
struct OptionsCategorieCalcul {
    QDate reference; // the date the age is taken at: the competition's start
    SeasonCalendar calendrier;
    QDate aujourdhui;                    // the clock's date: a date typed without its year is of its year
    bool nonOfficielPrioritaire = false; // non-official categories before the official ones
    bool vx = false;                     // veteran categories (Vx)
    bool mx = false;                     // master categories (Mx)
    // The category table read before (a long operation reads it once); read
    // at each computation when none.
    const TableCategories *table = nullptr;
};

// The entry points through which the program reaches the reference services
// with its working database, settings and messages.

// The age category of a typed birth date or year, silent: nothing for an
// empty text or when no category matches (in master mode, a plain category
// when no master one does). An unreadable birth text throws message 628;
// database failures are thrown.
std::optional<QString> CategorieCalcul(Database &db, const QString &naissance, const QString &sexe,
                                       const OptionsCategorieCalcul &options);

// The age category of a typed birth date or year, or nothing ("" gives
// nothing at once): veteran mode with `vx`, else master mode with `mx` (then
// plain categories when no master one matches). An unreadable birth text or
// a failure shows the error dialog ("GetCategorieCalcul", comment 1163) and
// gives nothing.
std::optional<QString> GetCategorieCalcul(Database &db, Interaction &ui, const QString &naissance, const QString &sexe,
                                          const OptionsCategorieCalcul &options);

// The club-maître option in force: the setting while the qualifiables window
// is the active child ("fQualifiable") or no competition is open (no
// `clubMaitreCompetition`), else the selected competition's ClubMaitre.
bool IsClubMaitreActif(const ProgramSettings &settings, const QString &fenetreActive,
                       std::optional<bool> clubMaitreCompetition);

// The club itself or its master club: `clubLuiMeme` when given, else the
// master club exactly when `clubMaitreActif`. Nothing when the club does not
// exist; database failures are thrown.
std::optional<Club> GetClubAvecMaitre(Database &db, const QVariant &noClub, std::optional<bool> clubLuiMeme,
                                      bool clubMaitreActif);

// True when the competition exists and authorises the licence type.
bool IsTypeLicenceAutoriseeCompet(Database &db, const QString &typeLicence, qint32 noCompetition);

// Checks a licence number (at most kLongueurLicence characters, neither '
// nor "): nothing when valid, else the text of message 626 (shown when
// `afficher`).
std::optional<QString> ControlerNoLicence(Interaction &ui, const QString &noLicence, bool afficher);

// Moves the competition's athletes to their master clubs (or back). Throws
// qp::Error.
void MajClubAthleteCompet(Database &db, qint32 noCompetition, bool clubMaitre);

// The athlete search with the licensee rows carrying their birth date as
// `anneenaissance`.
AthletesTrouves RechercherLicencie(Database &db, ModeRecherche mode, const QVariant &valeur,
                                   OptionsRechercheAthlete options);

// A licence typed in an athlete panel: this competition's athletes, then the
// licensees.
AthletesTrouves RechercherLicencePanneau(Database &db, const QString &licence, qint32 noCompetition);

// Licence type of a new entry row.
QString GetTypeLicenceDefaut();

// Fills the missing real clubs of a competition's athletes; false after a
// failure that was shown.
bool MajClubReelAthlete(Database &db, Interaction &ui, qint32 noCompetition);

// Hook called when a shared window opens (true) and closes (false).
void EvenementFormCommun(bool ouverture);

// The options of a competition for the category recomputation.
struct OptionsCategorie {
    bool nonOfficielPrioritaire = false; // CalculCategNOff
    bool vx = false;                     // CategorieVx
    bool mx = false;                     // CategorieMx
    QDate reference;                     // DebutCompetition
};

// Tables whose rows carry an athlete's birth text, sex and category.
enum class TableAthletes { Athlete, Qualifiable };

// What the category recomputation works on.
struct RecalculCategories {
    TableAthletes table = TableAthletes::Athlete;
    std::optional<qint32> noCompetition; // none: every row of the table
    // With a competition, its options and start date; without, the scheme
    // of `options` and each row's own DebutCompetition.
    std::optional<OptionsCategorie> competition;
    const QSet<QString> *selection = nullptr; // only the rows whose key followed by "C" is in it
};

// Recomputes and stores the category of the rows in one transaction,
// silently. A row whose birth text cannot be read gets Null and is answered
// as a finding (message 628, the row's key, its name and birth text as
// context); any other failure is thrown, and nothing is then changed.
QList<Finding> RecalculerCategories(Database &db, OptionsCategorieCalcul options, const RecalculCategories &quoi);

// The athletes of a competition whose category, under the competition's
// options, is another at its start date `competition.reference` than at
// `avant` (each key followed by "C", the selection RecalculCategories takes);
// without a former date, every athlete whose category can be computed. A
// birth text that cannot be read moves nobody. Database failures are thrown.
QSet<QString> AthletesChangeantDeCategorie(Database &db, OptionsCategorieCalcul options, qint32 noCompetition,
                                           const OptionsCategorie &competition, const QDate &avant);

// Shows each unreadable birth text of a recomputation in the error dialog
// ("GetCategorieCalcul", comment 1163), as the typed one is, once the write
// has ended.
void AfficherNaissancesIllisibles(Interaction &ui, const QList<Finding> &illisibles);

// Recomputes and stores the category of the rows of `table` (the athletes of
// `noCompetition`, or every row when none is given) in one transaction, on
// the session's database. With a competition, its options and start date;
// without, the settings' veteran scheme and each row's own DebutCompetition. With a selection, only the rows
// whose key value followed by "C" is in it. A row whose category cannot be
// computed gets Null, and those rows are shown in one error dialog after the
// commit; any other failure rolls everything back and is reported.
void MajCategorieAthletes(AppContext &ctx, TableAthletes table, std::optional<qint32> noCompetition,
                          const std::optional<OptionsCategorie> &competition, const QSet<QString> *selection = nullptr);
// The same for the athletes of a competition, on any database, with the
// season calendar and the date given.
void MajCategorieAthletes(Database &db, Interaction &ui, const SeasonCalendar &calendrier, const QDate &aujourdhui,
                          qint32 noCompetition, const OptionsCategorie &competition);

} // namespace qp::reference
