#include "reference/ReferenceAdapter.h"

#include "core/AppContext.h"
#include "core/DatesNaissance.h"
#include "core/ErrorHandler.h"
#include "core/ProgramSettings.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "reference/CategoryCalculation.h"
#include "reference/Clubs.h"
#include "reference/LicenceTypes.h"

#include <QSqlQuery>

namespace qp
{

namespace
{

// A typed birth date or year as a date (1 January for a year alone); an
// invalid date when the text is neither.
QDate dateNaissance(const QString &saisie)
{
    qint32 anneeSeule = 0;
    QDate date;
    if (mFonction::ConvertirDateNaissance(saisie, anneeSeule, date).isEmpty())
        return {};
    return date;
}

} // namespace

SeasonCalendar calendrierSaison(const AppContext &ctx)
{
    SeasonCalendar c;
    if (ctx.debutSaisonJour != 0)
        c.seasonStartDay = ctx.debutSaisonJour;
    if (ctx.debutSaisonMois != 0)
        c.seasonStartMonth = ctx.debutSaisonMois;
    if (ctx.chgtCategJour != 0)
        c.categoryChangeDay = ctx.chgtCategJour;
    if (ctx.chgtCategMois != 0)
        c.categoryChangeMonth = ctx.chgtCategMois;
    return c;
}

namespace mSpecifique
{

QVariant GetCategorieCalcul(Database &db, Interaction &ui, const SeasonCalendar &calendar, const QString &naissance,
                            const QDate &reference, bool nonOfficielPrioritaire, bool vx, bool mx, const QString &sexe,
                            bool &trouve)
{
    trouve = false;
    QVariant categorie;
    if (naissance.trimmed().isEmpty())
        return categorie;
    try {
        const QDate date = dateNaissance(naissance);
        if (!date.isValid())
            raiseMessage(628);
        const CategoryMode mode = vx ? CategoryMode::Veteran : mx ? CategoryMode::Master : CategoryMode::Plain;
        qint32 r = mCommun::CalculCategorie(db, date, reference, nonOfficielPrioritaire, calendar, mode, sexe,
                                            categorie, trouve);
        // An athlete too young for any master category gets a plain one.
        if (mx && !trouve)
            r = mCommun::CalculCategorie(db, date, reference, nonOfficielPrioritaire, calendar, CategoryMode::Plain,
                                         sexe, categorie, trouve);
        if (r != -1)
            throw Error(r, rt::standardDescription(r), QStringLiteral("GetCategorieCalcul"),
                        r == kDatabaseErrorNumber || r == kDatabaseBusyNumber ? db.lastEngineError() : QString());
        return categorie;
    } catch (const Error &e) {
        mError::TraiteErreur(ui, e, {}, true, true, QStringLiteral("GetCategorieCalcul"),
                             mError::GetLibErreur(customError(1163)));
        return QVariant();
    }
}

QVariant GetCategorieCalcul(AppContext &ctx, const QString &naissance, const QDate &reference,
                            bool nonOfficielPrioritaire, bool vx, bool mx, const QString &sexe, bool &trouve)
{
    return GetCategorieCalcul(ctx.database, ctx.ui(), calendrierSaison(ctx), naissance, reference,
                              nonOfficielPrioritaire, vx, mx, sexe, trouve);
}

bool IsCategorieVxMx(AppContext &ctx, const QString &categorie, bool veteran, const QString &sexe)
{
    return mCommun::IsCategorieVxMx(ctx.database, categorie, veteran, sexe);
}

bool IsClubMaitreActif(const AppContext &ctx, const QString &fenetreActive, std::optional<bool> clubMaitreCompetition)
{
    if (fenetreActive == QLatin1String("fQualifiable") || !clubMaitreCompetition)
        return mMain::IsClubMaitre(ctx);
    return *clubMaitreCompetition;
}

qint32 GetClubAvecMaitre(Database &db, const QVariant &noClub, QVariantMap &row, std::optional<bool> clubLuiMeme,
                         bool clubMaitreActif)
{
    const bool luiMeme = clubLuiMeme ? *clubLuiMeme : !clubMaitreActif;
    return mCommun::GetClub(db, noClub, row, luiMeme);
}

bool IsTypeLicenceAutoriseeCompet(Database &db, const QString &typeLicence, qint32 noCompetition)
{
    const auto rows =
        db.rows(QStringLiteral("SELECT TypeLicenceAut FROM tCompetition WHERE NoCompetition = ?"), {noCompetition});
    if (rows.isEmpty())
        return false;
    const QVariant masque = rows.first().value(QStringLiteral("typelicenceaut"));
    return mCommun::IsTypeLicenceAutorise(db, typeLicence, masque.isNull() ? 0 : masque.toInt());
}

qint32 ControlerNoLicence(Interaction &ui, const QString &noLicence, bool afficher, QString &message, int &maxLongueur)
{
    maxLongueur = kLongueurLicence;
    if (mCommun::VerifierSaisieTexte(noLicence, kLongueurLicence) == -1)
        return -1;
    const Error e = messageError(626);
    mError::TraiteErreur(ui, e, {}, afficher);
    message = mError::GetLibErreur(e.number());
    return 0;
}

qint32 MajClubAthleteCompet(Database &db, qint32 noCompetition, bool clubMaitre)
{
    return mCommun::RemplacerClubParClubMaitre(db, clubMaitre, noCompetition);
}

qint32 RechercherLicencie(Database &db, ModeRecherche mode, const QVariant &valeur, bool dansCompetition,
                          bool dansLicencies, QList<QVariantMap> &lignes, qint32 noCompetition)
{
    return mCommun::RechercherAthlete(
        db, mode, valeur, dansCompetition, dansLicencies, lignes, noCompetition,
        QStringLiteral("SELECT *, DateNaissance AS anneenaissance FROM tLicencie WHERE "));
}

QString GetTypeLicenceDefaut()
{
    return QStringLiteral("COMP");
}

qint32 MajLibelleClubMaitre(AppContext &ctx)
{
    return mCommun::MajLibelleClubMaitre(ctx.database, ctx.ui());
}

qint32 MajClubReelAthlete(AppContext &ctx, qint32 noCompetition)
{
    const qint32 r = mCommun::MajNoClubReel(ctx.database, noCompetition);
    if (r == -1)
        return r;
    mError::TraiteErreur(ctx.ui(), Error(r, rt::standardDescription(r), QStringLiteral("MajClubReelAthlete"),
                                         ctx.database.lastEngineError()));
    return 0;
}

QString GetListeTypeLicenceAut(AppContext &ctx, qint32 masque)
{
    return mCommun::GetListeTypeLicenceAut(ctx.database, masque);
}

void EvenementFormCommun(bool) {}

} // namespace mSpecifique

namespace mFonction
{

void MajCategorieAthletes(AppContext &ctx, TableAthletes table, std::optional<qint32> noCompetition,
                          const std::optional<OptionsCategorie> &competition, const QSet<QString> *selection)
{
    Interaction &ui = ctx.ui();
    Database &db = ctx.database;
    const bool athletes = table == TableAthletes::Athlete;
    const QString nomTable = athletes ? QStringLiteral("tAthlete") : QStringLiteral("tQualifiable");
    const QString cle = athletes ? QStringLiteral("NoAthlete") : QStringLiteral("NoQualifiable");

    ui.setPointer(Pointer::Busy);
    ui.setStatusText(QStringLiteral("Operation"),
                     QStringLiteral("Modification de la catégorie des athlètes.  Veuillez patienter ..."));

    const SeasonCalendar calendar = calendrierSaison(ctx);
    const bool ordre = competition ? competition->nonOfficielPrioritaire : false;
    const bool vx = competition ? competition->vx : mMain::IsGestionCategVx(ctx);
    const bool mx = competition ? competition->mx : mMain::IsGestionCategMx(ctx);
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
            bool trouve = false;
            const QVariant categorie = mSpecifique::GetCategorieCalcul(
                db, ui, calendar, naissance.toString(), reference, ordre, vx, mx, sexe.toString(), trouve);
            db.exec(QStringLiteral("UPDATE %1 SET Categorie = ? WHERE %2 = ?").arg(nomTable, cle),
                    {categorie.isNull() ? QVariant() : categorie, numero});
        }
        t.commit();
    } catch (const Error &e) {
        mError::TraiteErreur(ui, e);
    }
    ui.setPointer(Pointer::Default);
    ui.setStatusText(QStringLiteral("Operation"), QStringLiteral("Prêt"));
}

} // namespace mFonction
} // namespace qp
