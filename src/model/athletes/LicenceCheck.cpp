/*
 * Decides whether a licence allows an entry in the selected competition. The licence data come
 * from the athlete's row or from the caller, then pass the practising test, the licence type test
 * and the validity date test in that order. A failed test becomes a yes/no question, and a refusal
 * ends the check at once.
 */
#include "model/athletes/LicenceCheck.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "model/athletes/Athlete.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/ReferenceAdapter.h"

namespace qp::athletes
{

namespace
{
constexpr int kNonPratiquant = 649;
constexpr int kNonAutorise = 635;

// The label, when there is one, goes in brackets on its own line before the question. Any answer
// other than Yes counts as a refusal.
bool demander(Interaction &ui, const QString &texte, const QString &libelle)
{
    QString t = texte;
    if (!libelle.isEmpty())
        t += kCrLf + QLatin1Char('(') + libelle + QLatin1Char(')');
    t += kCrLf + QStringLiteral("Voulez-vous engager l'athlète ?");
    return ui.message(t, Buttons::YesNo, Icon::Question, DefaultButton::First) == Answer::Yes;
}
} // namespace

LicenceVerdict TestValidEngagementOnAthlete(const competition::cCompetition &c, const QVariant &noAthlete,
                                            const DonneesLicence &donnees)
{
    return TestValidEngagementOnAthlete(c, c.state().ui(), noAthlete, donnees);
}

LicenceVerdict TestValidEngagementOnAthlete(const competition::cCompetition &c, Interaction &ui,
                                            const QVariant &noAthlete, const DonneesLicence &donnees)
{
    // With the competition's licence control switched off, nothing is read and nothing is asked.
    const rules::CompetitionRow &p = c.param();
    if (!p.controleLicenceAut)
        return LicenceVerdict::Valide;
    Database &db = c.state().db();
    QVariant pratiquant = donnees.pratiquant;
    QString type = donnees.typeLicence;
    QVariant date = donnees.dateValidLicence;
    // A Null, empty or zero number means that there is no row to read, and the caller's data are
    // used.
    if (!noAthlete.isNull() && !nzText(noAthlete).isEmpty() && noAthlete.toLongLong() != 0) {
        const QList<QVariantMap> rows = db.rows(
            QStringLiteral("SELECT pratiquant, datevalidlicence, typelicence FROM tAthlete WHERE noathlete = ?"),
            {noAthlete});
        if (rows.isEmpty())
            return LicenceVerdict::Valide;
        pratiquant = rows.first().value(QStringLiteral("pratiquant"));
        type = nzText(rows.first().value(QStringLiteral("typelicence")));
        date = rows.first().value(QStringLiteral("datevalidlicence"));
    } else if (pratiquant.isNull()) {
        return LicenceVerdict::Valide;
    }
    if (type.isEmpty())
        return LicenceVerdict::Valide;
    // A Null flag counts as practising.
    if (!pratiquant.isNull() && !Database::fromStored(pratiquant)) {
        // A Yes here does not end the check: the type and date are still tested and may bring a
        // second question. If they pass, the verdict is Valide, not Accepte.
        if (!demander(ui,
                      GetLibErreur(customError(kNonPratiquant)) + QStringLiteral(" (type de licence: ") + type +
                          QLatin1Char(')'),
                      donnees.libelle))
            return LicenceVerdict::Refuse;
    }
    if (reference::IsTypeLicenceAutoriseeCompet(db, type, c.NoCompetition())) {
        // The start day itself is still covered: for a start on 10 May, a licence valid until 10
        // May passes and one until 9 May is asked about. A date that cannot be read sets no limit.
        const QDate valide = dateStockee(date);
        if (date.isNull() || !valide.isValid() || valide >= p.debutCompetition)
            return LicenceVerdict::Valide;
    }
    return demander(ui, GetLibErreur(customError(kNonAutorise)), donnees.libelle) ? LicenceVerdict::Accepte
                                                                                  : LicenceVerdict::Refuse;
}

} // namespace qp::athletes
