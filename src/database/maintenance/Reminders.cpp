#include "database/maintenance/Reminders.h"

#include "core/AppContext.h"
#include "database/maintenance/Archive.h"
#include "database/maintenance/Reglages.h"
#include "database/maintenance/WorkingDatabase.h"

namespace qp {

namespace mCommun {

namespace {

bool demanderMaj(Interaction &ui, int intervalle, const QString &dateStockee, const QDate &today,
                 const QString &jamais, const QString &derniere)
{
    QString question;
    if (dateStockee.isEmpty()) {
        question = jamais;
    } else {
        const QDate date = reglages::lireDate(dateStockee);
        if (date.daysTo(today) <= intervalle)
            return false;
        question = derniere + reglages::formatDate(date);
    }
    question += QStringLiteral("\nVoulez-vous mettre à jour le fichier ?");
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
    const auto debut = [&](int year) { return QDate(year, 1, 1).addMonths(moisDebut - 1).addDays(jourDebut - 1); };
    const QDate cetteAnnee = debut(today.year());
    return today >= cetteAnnee ? cetteAnnee : debut(today.year() - 1);
}

bool IsChangementSaison(Interaction &ui, int jourDebut, int moisDebut, const QDate &dernierArchivage,
                        const QDate &today)
{
    if (dernierDebutSaison(jourDebut, moisDebut, today) <= dernierArchivage)
        return false;
    return ui.message(QStringLiteral("La saison d'athlétisme a changé. Un archivage de la base de données actuelle "
                                     "est nécessaire afin de mémoriser toutes vos compétitions et de repartir sur une "
                                     "base vierge intégrant les nouvelles catégories de cette nouvelle saison.\n"
                                     "Voulez-vous archiver la base de données ?"),
                      Buttons::YesNo, Icon::Question, DefaultButton::First) == Answer::Yes;
}

} // namespace mCommun

namespace mSpecifique {

namespace {

int intervalle(const Settings &settings)
{
    return static_cast<int>(
        reglages::arrondiPair(reglages::valeurNumerique(reglages::lire(settings, QStringLiteral("IntervalMaj")))));
}

QString dateStockee(const Settings &settings, const QString &name)
{
    const QString v = reglages::lire(settings, name);
    return v == reglages::absent() ? QString() : v;
}

} // namespace

void ControlerMajLicencie(WorkingDatabase &base, const std::function<void(bool)> &importerLicencie)
{
    if (!importerLicencie)
        return;
    AppContext &ctx = base.ctx();
    if (mCommun::DemanderMajFichierLicencie(ctx.ui(), intervalle(*ctx.settings),
                                            dateStockee(*ctx.settings, QStringLiteral("MajLicence")),
                                            ctx.now().date()))
        importerLicencie(true);
}

void ControlerMajClub(WorkingDatabase &base, const std::function<void()> &importerClub)
{
    if (!importerClub)
        return;
    AppContext &ctx = base.ctx();
    if (mCommun::DemanderMajFichierClub(ctx.ui(), intervalle(*ctx.settings),
                                        dateStockee(*ctx.settings, QStringLiteral("MajClub")), ctx.now().date()))
        importerClub();
}

void ControlerChangementSaison(WorkingDatabase &base)
{
    AppContext &ctx = base.ctx();
    const Settings &s = *ctx.settings;
    const int jour = static_cast<int>(reglages::valeurNumerique(reglages::lire(s, QStringLiteral("DebutSaison_Jour"))));
    const int mois = static_cast<int>(reglages::valeurNumerique(reglages::lire(s, QStringLiteral("DebutSaison_Mois"))));
    const QDate archive = reglages::lireDate(reglages::lire(s, QStringLiteral("DateArchivage")));
    if (mCommun::IsChangementSaison(ctx.ui(), jour, mois, archive, ctx.now().date()))
        mSpecifique::ArchiverBdd(base);
}

} // namespace mSpecifique
} // namespace qp
