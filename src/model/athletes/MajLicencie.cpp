/*
 * Finds the athletes of a competition whose stored row differs from their licensee row, details
 * the differences of one of them, and rewrites one on request. All three go through
 * UpdateAthleteFromLicencie, with a request built in one place; only the rewriting asks it to
 * write. The loading keeps in `lu` the row it read, and the rewriting hands it back, so that a row
 * changed in between raises a collision, told here with the athlete's name.
 */
#include "model/athletes/MajLicencie.h"

#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "model/athletes/LicenseeUpdate.h"
#include "platform/Database.h"

#include <QDate>

namespace qp::athletes
{

namespace
{

// The request points into `a` rather than copying its row, so `a` must outlive it. The row goes
// along only for a write; an empty one is passed as null, and the write is then not tied to what
// was read.
LicenseeUpdate demande(const AthleteAMettreAJour &a, bool write)
{
    return {.licence = a.licence,
            .noAthlete = a.noAthlete,
            .nom = a.nom,
            .write = write,
            .lu = write && !a.lu.isEmpty() ? &a.lu : nullptr};
}

// What the list shows of an athlete, as its row holds it.
schema::ShownValues affiche(const schema::FieldValues &ligne)
{
    // Both sides of a collision pass through here, so a change outside these five fields is not
    // among the changes listed.
    const auto texte = [&ligne](const char *champ) { return nzText(schema::valueOf(ligne, QLatin1String(champ))); };
    return {{QStringLiteral("Nom"), texte("nom")},
            {QStringLiteral("Prénom"), texte("prenom")},
            {QStringLiteral("Sexe"), texte("sexe")},
            {QStringLiteral("Date naissance"), texte("anneenaissance")},
            {QStringLiteral("N° licence"), texte("nolicence")}};
}

} // namespace

QList<AthleteAMettreAJour> ChargerListeAthletes(const AthleteContext &context, const QString &champNaissance,
                                                const SuiviChargement &suivi)
{
    // The left join keeps the athletes whose club is not in tClub.
    const QList<QVariantMap> rows = context.db.rows(
        QStringLiteral("SELECT a.*, c.nomclub AS nomclubref FROM tAthlete a LEFT JOIN tClub c ON c.noclub = a.noclub "
                       "WHERE a.nocompetition = ? ORDER BY a.noathlete"),
        {context.rules.noCompetition});
    QList<AthleteAMettreAJour> list;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantMap &r = rows[i];
        AthleteAMettreAJour a{.noAthlete = r.value(QStringLiteral("noathlete")).toInt(),
                              .nom = nzText(r.value(QStringLiteral("nom"))),
                              .prenom = nzText(r.value(QStringLiteral("prenom"))),
                              .sexe = nzText(r.value(QStringLiteral("sexe"))),
                              .naissance = nzText(r.value(champNaissance.toLower())),
                              .licence = nzText(r.value(QStringLiteral("nolicence"))),
                              .nomClub = nzText(r.value(QStringLiteral("nomclubref")))};
        // An athlete without a licence is not compared, but still counts in the progress.
        if (!a.licence.isEmpty()) {
            std::optional<LicenseeComparison> c;
            try {
                c = UpdateAthleteFromLicencie(context, demande(a, false));
            } catch (const Error &e) {
                if (!suivi.echecAthlete)
                    throw;
                suivi.echecAthlete(e);
            }
            // Empty after a failure that was told, as for a licence or name that does not match:
            // the athlete is not listed.
            if (c && c->differs) {
                const schema::TableDef &athletes = schema::table(QStringLiteral("tAthlete"));
                // The club name joined for display is no part of the row to compare at the write.
                for (auto it = r.cbegin(); it != r.cend(); ++it)
                    if (athletes.hasField(it.key()))
                        a.lu.append({it.key(), it.value()});
                list << a;
                if (suivi.trouve)
                    suivi.trouve(a);
            }
        }
        // Eight rows give 12 after the first (12.5) and 38 after the third (37.5); the last gives
        // 100.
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
            // A held "1990" agrees with "12/05/1990"; a licensee date that cannot be read counts
            // as a difference.
            if (champ == QLatin1String("anneenaissance") && toNumber(held)) {
                // A birth year against the licensee's birth date.
                const QDate date = QDate::fromString(line.refLicence, QStringLiteral("dd/MM/yyyy"));
                line.differe = !date.isValid() || date.year() != static_cast<int>(*toNumber(held));
            } else {
                // "DUPONT" equals "Dupont", but "Elise" differs from "Élise".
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
    try {
        UpdateAthleteFromLicencie(context, demande(athlete, true));
    } catch (const Error &e) {
        // Only a collision is reworded; other failures go up unchanged.
        const std::optional<schema::RowCollision> c = schema::collisionOf(e);
        if (!c)
            throw;
        // Told with the athlete as the list showed it, and what another
        // workstation changed of it since.
        const schema::ShownValues avant = affiche(athlete.lu);
        QList<schema::ChangedField> changes;
        // A deleted row has nothing to compare, so the list of changes stays empty.
        if (!c->deleted())
            if (const std::optional<schema::FieldValues> maintenant =
                    schema::readRow(context.db, QStringLiteral("tAthlete"), athlete.noAthlete))
                changes = schema::changedBetween(avant, affiche(*maintenant));
        // simplified() closes the double blank an empty first name leaves.
        const QString ligne = QStringLiteral("Athlète « %1 %2 », licence %3 : il n'a pas été mis à jour.")
                                  .arg(athlete.nom, athlete.prenom, athlete.licence)
                                  .simplified();
        throw Error(e.number(), schema::collisionText(*c, ligne, changes, {}, schema::TypedKept::Dropped), e.source());
    }
}

} // namespace qp::athletes
