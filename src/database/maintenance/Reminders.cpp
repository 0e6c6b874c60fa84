/*
 * Asks the user, when the stored dates call for it, whether to refresh the licensee or club file
 * or to archive the database for a new season, and starts the operation on Yes. The Controler
 * functions read the settings and the clock, then hand plain values to functions that compare
 * dates and ask. Those return false both when nothing is due and when the user refuses.
 */
#include "database/maintenance/Reminders.h"

#include "core/Clock.h"
#include "core/ProgramSettings.h"
#include "core/Runtime.h"
#include "database/maintenance/Archive.h"
#include "database/maintenance/WorkingDatabase.h"

namespace qp::maintenance
{

namespace
{
// A stored date that is not a date is a conversion failure, as the old
// runtime's conversion raised it.
QDate lireDate(const QString &text, const QDate &today)
{
    const QDate d = parseDate(text, today);
    if (!d.isValid())
        throw rt::error(rt::kTypeMismatch);
    return d;
}

} // namespace

namespace
{

// `jamais` is a whole sentence, while `derniere` is only the start of one, which the formatted
// date completes.
bool demanderMaj(Interaction &ui, int intervalle, const QString &dateStockee, const QDate &today, const QString &jamais,
                 const QString &derniere)
{
    QString question;
    if (dateStockee.isEmpty()) {
        question = jamais;
    } else {
        const QDate date = lireDate(dateStockee, today);
        // An age equal to the interval is not yet due: with 30 days and a stored date of 1 March,
        // 31 March returns false and 1 April asks. A stored date after today gives a negative age.
        if (date.daysTo(today) <= intervalle)
            return false;
        question = derniere + formatDate(date);
    }
    question += QStringLiteral("\r\nVoulez-vous mettre à jour le fichier ?");
    return ui.message(question, Buttons::YesNo, Icon::Question, DefaultButton::First) == Answer::Yes;
}

} // namespace

bool DemanderMajFichierLicencie(Interaction &ui, int intervalleJours, const QString &dateStockee, const QDate &today)
{
    return demanderMaj(ui, intervalleJours, dateStockee, today,
                       QStringLiteral("Votre fichier licenciés n'a jamais été mis à jour."),
                       QStringLiteral("La dernière mise à jour de votre fichier licenciés a été effectuée avec des "
                                      "données du "));
}

bool DemanderMajFichierClub(Interaction &ui, int intervalleJours, const QString &dateStockee, const QDate &today)
{
    return demanderMaj(ui, intervalleJours, dateStockee, today,
                       QStringLiteral("Votre fichier clubs n'a jamais été mis à jour."),
                       QStringLiteral("La dernière mise à jour de votre fichier clubs a été effectuée avec des "
                                      "données du "));
}

QDate dernierDebutSaison(int jourDebut, int moisDebut, const QDate &today)
{
    // Built by adding to 1 January, because QDate(year, month, day) is invalid for a day the month
    // lacks: day 31 of month 2 becomes 1 February plus 30 days, which is 3 March in a common year.
    const auto debut = [&](int year) { return QDate(year, 1, 1).addMonths(moisDebut - 1).addDays(jourDebut - 1); };
    const QDate cetteAnnee = debut(today.year());
    // With a start on 1 November and today 15 March 2024, this year's start is still ahead, so 1
    // November 2023 is returned.
    return today >= cetteAnnee ? cetteAnnee : debut(today.year() - 1);
}

bool IsChangementSaison(Interaction &ui, int jourDebut, int moisDebut, const QDate &dernierArchivage,
                        const QDate &today)
{
    // An archive made on the first day of the season already counts for that season, hence `<=`.
    if (dernierDebutSaison(jourDebut, moisDebut, today) <= dernierArchivage)
        return false;
    return ui.message(QStringLiteral("La saison d'athlétisme a changé. Un archivage de la base de données actuelle "
                                     "est nécessaire afin de mémoriser toutes vos compétitions et de repartir sur une "
                                     "base vierge intégrant les nouvelles catégories de cette nouvelle saison.\r\n"
                                     "Voulez-vous archiver la base de données ?"),
                      Buttons::YesNo, Icon::Question, DefaultButton::First) == Answer::Yes;
}

namespace
{

int intervalle(const ProgramSettings &settings)
{
    return CInt(val(settings.GetIntervalMaj()));
}

// Empty when no date is stored.
QString dateStockee(const QString &value)
{
    // Blank text becomes empty so that it leads to the "never updated" question instead of the
    // date conversion; other text is passed on untrimmed.
    return value.trimmed().isEmpty() ? QString() : value;
}

} // namespace

void ControlerMajLicencie(const ProgramSettings &settings, const Clock &clock, Interaction &ui,
                          const std::function<void(bool)> &importerLicencie)
{
    if (!importerLicencie)
        return;
    if (DemanderMajFichierLicencie(ui, intervalle(settings), dateStockee(settings.GetMajLicence()), clock.today()))
        importerLicencie(true);
}

void ControlerMajClub(const ProgramSettings &settings, const Clock &clock, Interaction &ui,
                      const std::function<void()> &importerClub)
{
    if (!importerClub)
        return;
    if (DemanderMajFichierClub(ui, intervalle(settings), dateStockee(settings.GetMajClub()), clock.today()))
        importerClub();
}

void ControlerChangementSaison(WorkingDatabase &base, ProgramSettings &settings, const Clock &clock, Interaction &ui)
{
    // Read once, so that the conversion and the season test use the same day even around midnight.
    const QDate today = clock.today();
    const QDate archive = lireDate(settings.GetDateArchivage(), today);
    if (IsChangementSaison(ui, settings.GetDebutSaisonJour(), settings.GetDebutSaisonMois(), archive, today))
        ArchiverBdd(base, settings, clock, ui);
}

} // namespace qp::maintenance
