/*
 * Computes athletes' categories and writes them in bulk, and wraps club, licence and athlete
 * lookups with the program's choices. CategorieCalcul is the core: GetCategorieCalcul adds error
 * display, RecalculerCategories applies it to a whole table in one transaction, and
 * AthletesChangeantDeCategorie compares its results at two dates without writing. The
 * MajCategorieAthletes overloads gather options and go through majCategories, which shows progress
 * and reports at the end. Message 628, an unreadable birth text, is the one error the bulk
 * functions absorb for each athlete; others end the run.
 */
#include "reference/ReferenceAdapter.h"

#include "core/AppContext.h"
#include "core/DatesNaissance.h"
#include "core/ErrorHandler.h"
#include "core/ProgramSettings.h"
#include "core/Runtime.h"
#include "core/Session.h"
#include "database/Catalogue.h"
#include "platform/Database.h"
#include "reference/CategoryCalculation.h"
#include "reference/Clubs.h"
#include "reference/LicenceTypes.h"

#include <QSqlQuery>

namespace qp::reference
{

namespace
{

// A typed birth date or year as a date (1 January for a year alone); an
// invalid date when the text is neither.
QDate dateNaissance(const QString &saisie, const QDate &today)
{
    const std::optional<DateNaissance> naissance = ConvertirDateNaissance(saisie, today);
    return naissance ? naissance->date : QDate();
}

} // namespace

// Each setting is taken on its own: a 0 means not set and leaves the default of SeasonCalendar for
// that day or month.
SeasonCalendar calendrierSaison(const StartupSettings &copies)
{
    SeasonCalendar c;
    if (copies.debutSaisonJour != 0)
        c.seasonStartDay = copies.debutSaisonJour;
    if (copies.debutSaisonMois != 0)
        c.seasonStartMonth = copies.debutSaisonMois;
    if (copies.chgtCategJour != 0)
        c.categoryChangeDay = copies.chgtCategJour;
    if (copies.chgtCategMois != 0)
        c.categoryChangeMonth = copies.chgtCategMois;
    return c;
}

// Has three outcomes: a category, nothing when the birth text is empty or no category fits, and
// error 628 when the text cannot be read as a date. The bulk functions depend on that number to
// tell a bad birth text from a real failure.
std::optional<QString> CategorieCalcul(Database &db, const QString &naissance, const QString &sexe,
                                       const OptionsCategorieCalcul &options)
{
    // Only an empty text means no birth date: blanks are an unreadable one.
    if (naissance.isEmpty())
        return std::nullopt;
    const QDate date = dateNaissance(naissance, options.aujourdhui);
    if (!date.isValid())
        raiseMessage(628);
    ReglesCategorie regles;
    regles.calendrier = options.calendrier;
    regles.nonOfficielPrioritaire = options.nonOfficielPrioritaire;
    // vx wins when both options are set.
    regles.mode = options.vx ? CategoryMode::Veteran : options.mx ? CategoryMode::Master : CategoryMode::Plain;
    std::optional<QString> categorie = CalculCategorie(db, date, options.reference, sexe, regles, options.table);
    // An athlete too young for any master category gets a plain one.
    if (options.mx && !categorie) {
        regles.mode = CategoryMode::Plain;
        categorie = CalculCategorie(db, date, options.reference, sexe, regles, options.table);
    }
    return categorie;
}

// Shows the error instead of passing it on. An empty result can therefore mean a failure already
// reported as well as an athlete without a category.
std::optional<QString> GetCategorieCalcul(Database &db, Interaction &ui, const QString &naissance, const QString &sexe,
                                          const OptionsCategorieCalcul &options)
{
    try {
        return CategorieCalcul(db, naissance, sexe, options);
    } catch (const Error &e) {
        TraiteErreur(ui, e,
                     {.affichage = Affichage::Dialogue,
                      .procedure = QStringLiteral("GetCategorieCalcul"),
                      .commentaire = GetLibErreur(customError(1163))});
        return std::nullopt;
    }
}

bool IsClubMaitreActif(const ProgramSettings &settings, const QString &fenetreActive,
                       std::optional<bool> clubMaitreCompetition)
{
    // The competition's own choice applies when there is one, except in the window fQualifiable,
    // where the program setting decides regardless.
    if (fenetreActive == QLatin1String("fQualifiable") || !clubMaitreCompetition)
        return settings.IsClubMaitre();
    return *clubMaitreCompetition;
}

std::optional<Club> GetClubAvecMaitre(Database &db, const QVariant &noClub, std::optional<bool> clubLuiMeme,
                                      bool clubMaitreActif)
{
    // An explicit choice wins; otherwise the club itself is asked for exactly when master clubs
    // are not active.
    const bool luiMeme = clubLuiMeme ? *clubLuiMeme : !clubMaitreActif;
    return GetClub(db, noClub, luiMeme);
}

bool IsTypeLicenceAutoriseeCompet(Database &db, const QString &typeLicence, qint32 noCompetition)
{
    const auto rows =
        db.rows(QStringLiteral("SELECT TypeLicenceAut FROM tCompetition WHERE NoCompetition = ?"), {noCompetition});
    // An unknown competition authorises nothing, whereas a null mask is passed on as 0 for
    // IsTypeLicenceAutorise to judge.
    if (rows.isEmpty())
        return false;
    // Row maps are read with lower-case column names, whatever the spelling in the SELECT.
    const QVariant masque = rows.first().value(QStringLiteral("typelicenceaut"));
    return IsTypeLicenceAutorise(db, typeLicence, masque.isNull() ? 0 : masque.toInt());
}

// Nothing returned means the number is accepted. On refusal the message text is returned in both
// cases; afficher only decides whether a box shows it too.
std::optional<QString> ControlerNoLicence(Interaction &ui, const QString &noLicence, bool afficher)
{
    if (VerifierSaisieTexte(noLicence, kLongueurLicence))
        return std::nullopt;
    const Error e = messageError(626);
    TraiteErreur(ui, e, {.affichage = afficher ? Affichage::Boite : Affichage::Aucun});
    return GetLibErreur(e.number());
}

void MajClubAthleteCompet(Database &db, qint32 noCompetition, bool clubMaitre)
{
    RemplacerClubParClubMaitre(db, clubMaitre, noCompetition);
}

AthletesTrouves RechercherLicencie(Database &db, ModeRecherche mode, const QVariant &valeur,
                                   OptionsRechercheAthlete options)
{
    // The options came in by value, so forcing this one leaves the caller's copy as it was.
    options.naissanceLicencie = true;
    return RechercherAthlete(db, mode, valeur, options);
}

AthletesTrouves RechercherLicencePanneau(Database &db, const QString &licence, qint32 noCompetition)
{
    return RechercherLicencie(db, ModeRecherche::Licence, licence,
                              {.dansCompetition = true, .dansLicencies = true, .noCompetition = noCompetition});
}

QString GetTypeLicenceDefaut()
{
    return QStringLiteral("COMP");
}

bool MajClubReelAthlete(Database &db, Interaction &ui, qint32 noCompetition)
{
    try {
        MajNoClubReel(db, noCompetition);
        return true;
    } catch (const Error &e) {
        // The error is rebuilt with the same number, texts and engine code, but with this
        // function's name as its source.
        TraiteErreur(ui, Error(e.number(), e.description(), QStringLiteral("MajClubReelAthlete"), e.databaseText(),
                               e.engineCode()));
        return false;
    }
}

void EvenementFormCommun(bool) {}

// Returns the unreadable birth texts as findings rather than showing them, so that no dialogue
// waits on the user while the transaction is open.
QList<Finding> RecalculerCategories(Database &db, OptionsCategorieCalcul options, const RecalculCategories &quoi)
{
    const bool athletes = quoi.table == TableAthletes::Athlete;
    // Identifiers from the catalogue.
    const schema::TableDef &def = schema::table(athletes ? QStringLiteral("tAthlete") : QStringLiteral("tQualifiable"));
    const QString nomTable = schema::nomSql(def);
    const QString champCle = athletes ? QStringLiteral("noathlete") : QStringLiteral("noqualifiable");
    const QString cle = schema::nomSql(def, champCle);
    // A given competition overrides the three options set by the caller and later supplies the
    // reference date for every row.
    if (quoi.competition) {
        options.nonOfficielPrioritaire = quoi.competition->nonOfficielPrioritaire;
        options.vx = quoi.competition->vx;
        options.mx = quoi.competition->mx;
    }
    QList<Finding> illisibles;
    Transaction t(db);
    const TableCategories table = TableCategories::lire(db);
    // The categories are read once for the whole run. The pointer refers to a local, which is fine
    // because options is this function's own copy.
    options.table = &table;
    // Without a given competition, each row must bring its own start date, hence the extra column.
    QString sql = QStringLiteral("SELECT %1, AnneeNaissance, Sexe, Nom, Prenom%2 FROM %3")
                      .arg(cle, quoi.competition ? QString() : QStringLiteral(", DebutCompetition"), nomTable);
    QVariantList params;
    if (quoi.noCompetition) {
        sql += QStringLiteral(" WHERE NoCompetition = ?");
        params << *quoi.noCompetition;
    }
    sql += QStringLiteral(" ORDER BY ") + cle;
    // The rows are all in memory before the first UPDATE, so the loop does not write to a table it
    // is still reading.
    const QList<QVariantMap> lignes = db.rows(sql, params);
    for (const QVariantMap &ligne : lignes) {
        const QVariant naissance = ligne.value(QStringLiteral("anneenaissance"));
        const QVariant sexe = ligne.value(QStringLiteral("sexe"));
        // A null birth or sex leaves the stored category untouched. An empty birth text is
        // different: it passes this test, gives no category, and null is written.
        if (naissance.isNull() || sexe.isNull())
            continue;
        const QVariant numero = ligne.value(champCle);
        // Selection keys are the athlete's number followed by C, so athlete 42 is looked up as
        // "42C".
        if (quoi.selection && !quoi.selection->contains(numero.toString() + QLatin1Char('C')))
            continue;
        if (quoi.competition) {
            options.reference = quoi.competition->reference;
        } else {
            const QVariant debut = ligne.value(QStringLiteral("debutcompetition"));
            // Without a start date there is no reference to compute from, so the row keeps its
            // category.
            if (debut.isNull())
                continue;
            options.reference = debut.toDate();
        }
        std::optional<QString> categorie;
        try {
            categorie = CategorieCalcul(db, naissance.toString(), sexe.toString(), options);
        } catch (const Error &e) {
            // Any other error leaves the function before the commit, giving up the whole run.
            if (e.number() != customError(628))
                throw;
            const QString nom = (nzText(ligne.value(QStringLiteral("nom"))) + QLatin1Char(' ') +
                                 nzText(ligne.value(QStringLiteral("prenom"))))
                                    .trimmed();
            illisibles << Finding{.message = 628,
                                  .field = QStringLiteral("anneenaissance"),
                                  .row = numero.toInt(),
                                  .context = QStringLiteral("%1 : %2").arg(nom, naissance.toString())};
        }
        // Also reached after an unreadable birth text: categorie is still empty then, so the old
        // category is replaced by null.
        db.exec(QStringLiteral("UPDATE %1 SET Categorie = ? WHERE %2 = ?").arg(nomTable, cle),
                {categorie ? QVariant(*categorie) : QVariant(), numero});
    }
    t.commit();
    return illisibles;
}

// Returns keys in the "42C" form that RecalculerCategories expects as a selection. Athletes with
// an unreadable birth text are left out.
QSet<QString> AthletesChangeantDeCategorie(Database &db, OptionsCategorieCalcul options, qint32 noCompetition,
                                           const OptionsCategorie &competition, const QDate &avant)
{
    options.nonOfficielPrioritaire = competition.nonOfficielPrioritaire;
    options.vx = competition.vx;
    options.mx = competition.mx;
    const TableCategories table = TableCategories::lire(db);
    options.table = &table;
    // Copied only after the flags and the category table are set, so that the two sets of options
    // differ in nothing but the reference date.
    OptionsCategorieCalcul ancienne = options;
    ancienne.reference = avant;
    options.reference = competition.reference;
    QSet<QString> changent;
    const QList<QVariantMap> lignes =
        db.rows(QStringLiteral("SELECT NoAthlete, AnneeNaissance, Sexe FROM tAthlete WHERE NoCompetition = ? "
                               "AND AnneeNaissance IS NOT NULL AND Sexe IS NOT NULL"),
                {noCompetition});
    for (const QVariantMap &ligne : lignes) {
        const QString naissance = ligne.value(QStringLiteral("anneenaissance")).toString();
        const QString sexe = ligne.value(QStringLiteral("sexe")).toString();
        try {
            const std::optional<QString> categorie = CategorieCalcul(db, naissance, sexe, options);
            // An invalid earlier date gives nothing to compare with, so the athlete counts as
            // changed. The current category is computed first, so a bad birth text still goes to
            // the handler.
            if (!avant.isValid() || categorie != CategorieCalcul(db, naissance, sexe, ancienne))
                changent.insert(ligne.value(QStringLiteral("noathlete")).toString() + QLatin1Char('C'));
        } catch (const Error &e) {
            if (e.number() != customError(628))
                throw;
        }
    }
    return changent;
}

void AfficherNaissancesIllisibles(Interaction &ui, const QList<Finding> &illisibles)
{
    // One dialogue for each finding, worded like the one GetCategorieCalcul shows.
    for (qsizetype i = 0; i < illisibles.size(); ++i)
        TraiteErreur(ui, messageError(628),
                     {.affichage = Affichage::Dialogue,
                      .procedure = QStringLiteral("GetCategorieCalcul"),
                      .commentaire = GetLibErreur(customError(1163))});
}

namespace
{

// The recomputation as a command: the status text and busy pointer while it
// runs, then, the write ended, its failure or the unreadable birth texts.
void majCategories(Database &db, Interaction &ui, const OptionsCategorieCalcul &options, const RecalculCategories &quoi)
{
    ui.setPointer(Pointer::Busy);
    ui.setStatusText(QStringLiteral("Operation"),
                     QStringLiteral("Modification de la catégorie des athlètes.  Veuillez patienter ..."));
    QList<Finding> illisibles;
    // The error is held until the pointer and status text are restored, so its dialogue does not
    // open under a busy pointer.
    std::optional<Error> echec;
    try {
        illisibles = RecalculerCategories(db, options, quoi);
    } catch (const Error &e) {
        echec = e;
    }
    ui.setPointer(Pointer::Default);
    ui.setStatusText(QStringLiteral("Operation"), QStringLiteral("Prêt"));
    if (echec)
        TraiteErreur(ui, *echec);
    else
        AfficherNaissancesIllisibles(ui, illisibles);
}

} // namespace

void MajCategorieAthletes(AppContext &ctx, TableAthletes table, std::optional<qint32> noCompetition,
                          const std::optional<OptionsCategorie> &competition, const QSet<QString> *selection)
{
    OptionsCategorieCalcul options;
    options.calendrier = calendrierSaison(ctx.settings.startup);
    options.aujourdhui = ctx.clock.today();
    // These two settings count only when no competition is given; otherwise RecalculerCategories
    // replaces them with the competition's own.
    options.vx = ctx.settings.IsGestionCategVx();
    options.mx = ctx.settings.IsGestionCategMx();
    majCategories(ctx.session.database, ctx.ui(), options,
                  {.table = table, .noCompetition = noCompetition, .competition = competition, .selection = selection});
}

// Works without the program's settings: calendar and date come from the caller, and the vx and mx
// flags from the competition, which is required here.
void MajCategorieAthletes(Database &db, Interaction &ui, const SeasonCalendar &calendrier, const QDate &aujourdhui,
                          qint32 noCompetition, const OptionsCategorie &competition)
{
    OptionsCategorieCalcul options;
    options.calendrier = calendrier;
    options.aujourdhui = aujourdhui;
    majCategories(db, ui, options,
                  {.table = TableAthletes::Athlete, .noCompetition = noCompetition, .competition = competition});
}

} // namespace qp::reference
