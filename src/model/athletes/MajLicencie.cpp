#include "model/athletes/MajLicencie.h"

#include "core/Runtime.h"
#include "model/athletes/LicenseeUpdate.h"
#include "platform/Database.h"

#include <QDate>

namespace qp::athletes
{

namespace
{

LicenseeUpdate demande(const AthleteAMettreAJour &a, bool write)
{
    return {.licence = a.licence, .noAthlete = a.noAthlete, .nom = a.nom, .write = write};
}

} // namespace

QList<AthleteAMettreAJour> ChargerListeAthletes(const AthleteContext &context, const QString &champNaissance,
                                                const SuiviChargement &suivi)
{
    const QList<QVariantMap> rows = context.db.rows(
        QStringLiteral("SELECT a.*, c.nomclub AS nomclubref FROM tAthlete a LEFT JOIN tClub c ON c.noclub = a.noclub "
                       "WHERE a.nocompetition = ? ORDER BY a.noathlete"),
        {context.rules.noCompetition});
    QList<AthleteAMettreAJour> list;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantMap &r = rows[i];
        const AthleteAMettreAJour a{.noAthlete = r.value(QStringLiteral("noathlete")).toInt(),
                                    .nom = nzText(r.value(QStringLiteral("nom"))),
                                    .prenom = nzText(r.value(QStringLiteral("prenom"))),
                                    .sexe = nzText(r.value(QStringLiteral("sexe"))),
                                    .naissance = nzText(r.value(champNaissance.toLower())),
                                    .licence = nzText(r.value(QStringLiteral("nolicence"))),
                                    .nomClub = nzText(r.value(QStringLiteral("nomclubref")))};
        if (!a.licence.isEmpty()) {
            std::optional<LicenseeComparison> c;
            try {
                c = UpdateAthleteFromLicencie(context, demande(a, false));
            } catch (const Error &e) {
                if (!suivi.echecAthlete)
                    throw;
                suivi.echecAthlete(e);
            }
            if (c && c->differs) {
                list << a;
                if (suivi.trouve)
                    suivi.trouve(a);
            }
        }
        if (suivi.progression)
            suivi.progression(static_cast<int>(roundHalfEven(100.0 * double(i + 1) / double(rows.size()))));
    }
    return list;
}

QList<LigneDetail> DetailAthlete(const AthleteContext &context, const AthleteAMettreAJour &athlete)
{
    const std::optional<LicenseeComparison> c = UpdateAthleteFromLicencie(context, demande(athlete, false));
    QList<LigneDetail> lines;
    if (!c)
        return lines;
    for (const auto &[champ, valeur] : c->newValues) {
        LigneDetail line{.champ = champ, .refLicence = nzText(valeur)};
        if (c->oldValues.contains(champ)) {
            const QString held = nzText(c->oldValues.value(champ));
            if (champ == QLatin1String("anneenaissance") && toNumber(held)) {
                // A birth year against the licensee's birth date.
                const QDate date = QDate::fromString(line.refLicence, QStringLiteral("dd/MM/yyyy"));
                line.differe = !date.isValid() || date.year() != static_cast<int>(*toNumber(held));
            } else {
                line.differe = held.compare(line.refLicence, Qt::CaseInsensitive) != 0;
            }
            if (line.differe)
                line.competition = held.isEmpty() ? QStringLiteral("[Vide]") : held;
        }
        lines << line;
    }
    return lines;
}

void MettreAJourAthlete(const AthleteContext &context, const AthleteAMettreAJour &athlete)
{
    UpdateAthleteFromLicencie(context, demande(athlete, true));
}

} // namespace qp::athletes
