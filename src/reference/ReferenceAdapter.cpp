#include "reference/ReferenceAdapter.h"

#include "core/AppContext.h"
#include "core/DatesNaissance.h"
#include "core/ErrorHandler.h"
#include "core/ProgramSettings.h"
#include "core/Runtime.h"
#include "core/Session.h"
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
    qint32 anneeSeule = 0;
    QDate date;
    if (ConvertirDateNaissance(saisie, anneeSeule, date, today).isEmpty())
        return {};
    return date;
}

} // namespace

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

std::optional<QString> GetCategorieCalcul(Database &db, Interaction &ui, const QString &naissance,
                                          const QDate &reference, const QString &sexe,
                                          const OptionsCategorieCalcul &options)
{
    if (naissance.trimmed().isEmpty())
        return std::nullopt;
    try {
        const QDate date = dateNaissance(naissance, options.aujourdhui);
        if (!date.isValid())
            raiseMessage(628);
        const CategoryMode mode = options.vx   ? CategoryMode::Veteran
                                  : options.mx ? CategoryMode::Master
                                               : CategoryMode::Plain;
        QVariant categorie;
        bool trouve = false;
        qint32 r = CalculCategorie(db, date, reference, options.nonOfficielPrioritaire, options.calendrier, mode, sexe,
                                   categorie, trouve);
        // An athlete too young for any master category gets a plain one.
        if (options.mx && !trouve)
            r = CalculCategorie(db, date, reference, options.nonOfficielPrioritaire, options.calendrier,
                                CategoryMode::Plain, sexe, categorie, trouve);
        if (r != -1)
            throw Error(r, rt::standardDescription(r), QStringLiteral("GetCategorieCalcul"),
                        r == kDatabaseErrorNumber || r == kDatabaseBusyNumber ? db.lastEngineError() : QString());
        if (!trouve)
            return std::nullopt;
        return categorie.toString();
    } catch (const Error &e) {
        TraiteErreur(ui, e, {}, true, true, QStringLiteral("GetCategorieCalcul"), GetLibErreur(customError(1163)));
        return std::nullopt;
    }
}

bool IsClubMaitreActif(const ProgramSettings &settings, const QString &fenetreActive,
                       std::optional<bool> clubMaitreCompetition)
{
    if (fenetreActive == QLatin1String("fQualifiable") || !clubMaitreCompetition)
        return settings.IsClubMaitre();
    return *clubMaitreCompetition;
}

qint32 GetClubAvecMaitre(Database &db, const QVariant &noClub, QVariantMap &row, std::optional<bool> clubLuiMeme,
                         bool clubMaitreActif)
{
    const bool luiMeme = clubLuiMeme ? *clubLuiMeme : !clubMaitreActif;
    return GetClub(db, noClub, row, luiMeme);
}

bool IsTypeLicenceAutoriseeCompet(Database &db, const QString &typeLicence, qint32 noCompetition)
{
    const auto rows =
        db.rows(QStringLiteral("SELECT TypeLicenceAut FROM tCompetition WHERE NoCompetition = ?"), {noCompetition});
    if (rows.isEmpty())
        return false;
    const QVariant masque = rows.first().value(QStringLiteral("typelicenceaut"));
    return IsTypeLicenceAutorise(db, typeLicence, masque.isNull() ? 0 : masque.toInt());
}

qint32 ControlerNoLicence(Interaction &ui, const QString &noLicence, bool afficher, QString &message, int &maxLongueur)
{
    maxLongueur = kLongueurLicence;
    if (VerifierSaisieTexte(noLicence, kLongueurLicence) == -1)
        return -1;
    const Error e = messageError(626);
    TraiteErreur(ui, e, {}, afficher);
    message = GetLibErreur(e.number());
    return 0;
}

qint32 MajClubAthleteCompet(Database &db, qint32 noCompetition, bool clubMaitre)
{
    return RemplacerClubParClubMaitre(db, clubMaitre, noCompetition);
}

qint32 RechercherLicencie(Database &db, ModeRecherche mode, const QVariant &valeur, bool dansCompetition,
                          bool dansLicencies, QList<QVariantMap> &lignes, qint32 noCompetition)
{
    return RechercherAthlete(db, mode, valeur, dansCompetition, dansLicencies, lignes, noCompetition,
                             QStringLiteral("SELECT *, DateNaissance AS anneenaissance FROM tLicencie WHERE "));
}

QString GetTypeLicenceDefaut()
{
    return QStringLiteral("COMP");
}

qint32 MajClubReelAthlete(Database &db, Interaction &ui, qint32 noCompetition)
{
    const qint32 r = MajNoClubReel(db, noCompetition);
    if (r == -1)
        return r;
    TraiteErreur(ui, Error(r, rt::standardDescription(r), QStringLiteral("MajClubReelAthlete"), db.lastEngineError()));
    return 0;
}

void EvenementFormCommun(bool) {}

void MajCategorieAthletes(AppContext &ctx, TableAthletes table, std::optional<qint32> noCompetition,
                          const std::optional<OptionsCategorie> &competition, const QSet<QString> *selection)
{
    Interaction &ui = ctx.ui();
    Database &db = ctx.session.database;
    const bool athletes = table == TableAthletes::Athlete;
    const QString nomTable = athletes ? QStringLiteral("tAthlete") : QStringLiteral("tQualifiable");
    const QString cle = athletes ? QStringLiteral("NoAthlete") : QStringLiteral("NoQualifiable");

    ui.setPointer(Pointer::Busy);
    ui.setStatusText(QStringLiteral("Operation"),
                     QStringLiteral("Modification de la catégorie des athlètes.  Veuillez patienter ..."));

    OptionsCategorieCalcul options;
    options.calendrier = calendrierSaison(ctx.settings.startup);
    options.aujourdhui = ctx.clock.today();
    options.nonOfficielPrioritaire = competition ? competition->nonOfficielPrioritaire : false;
    options.vx = competition ? competition->vx : ctx.settings.IsGestionCategVx();
    options.mx = competition ? competition->mx : ctx.settings.IsGestionCategMx();
    try {
        Transaction t(db);
        QString sql = QStringLiteral("SELECT %1, AnneeNaissance, Sexe%2 FROM %3")
                          .arg(cle, competition ? QString() : QStringLiteral(", DebutCompetition"), nomTable);
        QVariantList params;
        if (noCompetition) {
            sql += QStringLiteral(" WHERE NoCompetition = ?");
            params << *noCompetition;
        }
        sql += QStringLiteral(" ORDER BY ") + cle;
        const QList<QVariantMap> lignes = db.rows(sql, params);
        for (const QVariantMap &ligne : lignes) {
            const QVariant naissance = ligne.value(QStringLiteral("anneenaissance"));
            const QVariant sexe = ligne.value(QStringLiteral("sexe"));
            if (naissance.isNull() || sexe.isNull())
                continue;
            const QVariant numero = ligne.value(cle.toLower());
            if (selection && !selection->contains(numero.toString() + QLatin1Char('C')))
                continue;
            QDate reference;
            if (competition) {
                reference = competition->reference;
            } else {
                const QVariant debut = ligne.value(QStringLiteral("debutcompetition"));
                if (debut.isNull())
                    continue;
                reference = debut.toDate();
            }
            const std::optional<QString> categorie =
                GetCategorieCalcul(db, ui, naissance.toString(), reference, sexe.toString(), options);
            db.exec(QStringLiteral("UPDATE %1 SET Categorie = ? WHERE %2 = ?").arg(nomTable, cle),
                    {categorie ? QVariant(*categorie) : QVariant(), numero});
        }
        t.commit();
    } catch (const Error &e) {
        TraiteErreur(ui, e);
    }
    ui.setPointer(Pointer::Default);
    ui.setStatusText(QStringLiteral("Operation"), QStringLiteral("Prêt"));
}

} // namespace qp::reference
