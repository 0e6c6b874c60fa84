#include "model/events/EngageFromList.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "model/athletes/AthleteSearch.h"
#include "model/athletes/AthleteWriter.h"
#include "model/athletes/ConstatsAthlete.h"
#include "model/athletes/Contextes.h"
#include "model/athletes/LicenceCheck.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuveInd.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/ReferenceAdapter.h"
#include "rules/EquipesSaisie.h"

// Entering the athletes ticked in the athlete search list into the event.
namespace qp::events
{

namespace
{

constexpr int kDossardAttribue = 632;
constexpr int kDejaEngages = 636;

// The team of the athlete's club: the competition's team of the club's name
// shown in the list, else a new team of the athlete's club (or master club).
struct Equipe {
    QVariant noEquipe, noLigue, noDept, noClub;
};

Equipe equipeDe(const athletes::AthleteContext &ctx, const QString &nomClub, const QVariant &noClub)
{
    if (nomClub.isEmpty())
        return {};
    const QList<rules::Equipe> found =
        rules::GetRstEquipe(ctx.db, rules::TeamLookup::ByName, nomClub, ctx.rules.noCompetition);
    if (!found.isEmpty()) {
        const rules::Equipe &e = found.first();
        return {e.noEquipe, e.noLigue, e.noDept, e.noClub};
    }
    const std::optional<reference::Club> club =
        reference::GetClubAvecMaitre(ctx.db, noClub, std::nullopt, ctx.rules.clubMaitre);
    if (!club)
        return {};
    const QString numero = club->noClub;
    const QVariant noLigue = club->noLigue.isEmpty() ? QVariant() : QVariant(club->noLigue);
    OrderedDict fields(KeyMode::LowerCase);
    fields.insert(QStringLiteral("nomequipe"), club->nomClub.trimmed());
    fields.insert(QStringLiteral("noligue"), noLigue);
    fields.insert(QStringLiteral("nodept"), numero.left(3));
    fields.insert(QStringLiteral("noclub"), numero);
    const qint32 no = rules::UpdateEquipe(ctx.db, rules::TeamKey::ByName, fields, ctx.rules.noCompetition);
    return {no, noLigue, numero.left(3), numero};
}

athletes::SavedAthlete nouvelAthlete(const athletes::AthleteContext &ctx, const QVariantMap &row, const Equipe &equipe)
{
    return NouvelAthleteDeListe(ctx, row, {equipe.noLigue, equipe.noDept, equipe.noClub});
}

// Whether an entry of the event is an athlete's of that licence (blanks
// around it and letter case aside). No licence, no runner to know him by.
bool licenceEngagee(Database &db, qint32 noEpreuve, const QVariant &licence)
{
    const QString l = nzText(licence).trimmed();
    if (l.isEmpty())
        return false;
    return !db.scalar(QStringLiteral("SELECT 1 FROM tEngagement_Individuel E JOIN tAthlete A ON A.noathlete = "
                                     "E.noathlete WHERE E.noepreuvecompetition = ? AND upper(trim(A.nolicence)) = "
                                     "upper(?)"),
                      {noEpreuve, l})
                .isNull();
}

} // namespace

athletes::SavedAthlete NouvelAthleteDeListe(const athletes::AthleteContext &ctx, const QVariantMap &row,
                                            const ClubAthlete &club)
{
    const schema::TableDef &athletes = schema::table(QStringLiteral("tAthlete"));
    OrderedDict fields(KeyMode::LowerCase);
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const QString name = it.key().toLower();
        if (name == QLatin1String("noathlete") || name == QLatin1String("noepreuvecompetition") ||
            name == QLatin1String("noligue") || name == QLatin1String("nodept") ||
            name == QLatin1String("noclubreel") || name == QLatin1String("nocompetition") || !athletes.hasField(name))
            continue;
        if (name == QLatin1String("noclub"))
            fields.insert(QStringLiteral("noclubreel"), it.value());
        else if (name == QLatin1String("anneenaissance"))
            fields.insert(name, athletes::texteNaissance(it.value()));
        else
            fields.insert(name, it.value());
    }
    // The writer computes the category from the birth and the sex (and
    // keeps the row's own when it has no birth).
    fields.insert(QStringLiteral("noligue"), club.noLigue);
    fields.insert(QStringLiteral("nodept"), club.noDept);
    fields.insert(QStringLiteral("noclub"), club.noClub);
    return athletes::UpdateAthleteFromDico(ctx, fields, std::nullopt);
}

std::optional<PersonneDeListe> TrouverPersonneDeListe(competition::cCompetition &competition,
                                                      const athletes::AthleteTrouve &item)
{
    Database &db = competition.state().db();
    const qint32 noCompetition = competition.NoCompetition();
    const reference::AthletesTrouves found =
        item.estLicencie() ? reference::RechercherLicencie(
                                 db, reference::ModeRecherche::Licence, item.numero(),
                                 {.dansCompetition = true, .dansLicencies = true, .noCompetition = noCompetition})
                           : reference::RechercherLicencie(
                                 db, reference::ModeRecherche::NoAthlete, item.numero(),
                                 {.dansCompetition = true, .dansLicencies = false, .noCompetition = noCompetition});
    // An athlete or licensee gone since the search is not entered.
    if (found.origine == reference::OrigineAthlete::Aucune || found.lignes.isEmpty())
        return std::nullopt;
    const QVariantMap &row = found.lignes.first();
    const auto v = [&row](const char *f) { return row.value(QLatin1String(f)); };
    athletes::DonneesLicence licence{v("pratiquant"), nzText(v("typelicence")), v("datevalidlicence"),
                                     nzText(v("nom")) + QLatin1Char(' ') + nzText(v("prenom")) + QLatin1Char(' ') +
                                         nzText(v("nolicence"))};
    if (athletes::TestValidEngagementOnAthlete(competition, QVariant(), licence) == athletes::LicenceVerdict::Refuse)
        return std::nullopt;
    return PersonneDeListe{row, found.origine == reference::OrigineAthlete::Competition};
}

void cEpreuveInd::EngageAthleteFromListe(QList<athletes::AthleteTrouve> &items, bool manualBibs)
{
    competition::WorkspaceState &s = state();
    Interaction &ui = s.ui();
    Database &db = s.db();
    const rules::CompetitionRow &p = competition().param();
    const athletes::AthleteContext ctx = athletes::contexteAthlete(competition());
    AfficheMessageStatut(ui, QStringLiteral("Engagement des athlètes."), true);
    ui.setPointer(Pointer::Busy);
    qsizetype ticked = 0;
    for (const athletes::AthleteTrouve &a : items)
        ticked += a.coche ? 1 : 0;
    const bool wasNotAffich = s.notAffichDonne;
    // The window takes no input while the events of the run go through.
    competition::WorkspaceDisabled fenetre(s.pages());
    s.notAffichDonne = true;
    ui.showProgress(100);
    ui.setProgress(0);
    ui.processEvents();
    if (!p.affectDossardAuto) {
        m_triEngagements.field = QStringLiteral("noengagement");
        m_triEngagements.descending = false;
    }
    bool dejaEngages = false;
    // The bib typed for an athlete: none when the box is cancelled or left
    // empty, or (bibs unique) when it is worn already. A bib is its digits
    // alone, blanks around them aside: any other text ("7.6", "1e3", "-5")
    // is refused and told as the grids tell it, and asked again (taken as no
    // bib, the entry was made without a word). One beyond a bib's range is
    // refused as its conversion refuses it ("99999999999" cut to 32 bits was
    // stored as a bib nobody typed).
    const auto dossardDemande = [&](const QString &nomPrenom) -> QVariant {
        for (;;) {
            const std::optional<QString> typed = ui.input(QStringLiteral("N° de dossard pour ") + nomPrenom,
                                                          QStringLiteral("Affection dossard"), QString());
            const NombreCellule lu = lireEntierCellule(typed.value_or(QString()));
            if (lu.tropGrand)
                rt::raise(rt::kOverflow);
            if (lu.refusee()) {
                TraiteErreur(ui, messageError(schema::kMessageValeurIncorrecte));
                continue;
            }
            if (!lu.lue())
                return {};
            const QVariant bib(static_cast<qint32>(lu.entier));
            if (p.dossardUnique && !IsDossardUnique(bib, 0)) {
                TraiteErreur(ui, messageError(kDossardAttribue));
                return {};
            }
            return bib;
        }
    };
    const auto finish = [&] {
        s.notAffichDonne = wasNotAffich;
        fenetre.release();
        ui.hideProgress();
        ui.setPointer(Pointer::Default);
        AfficheMessageStatut(ui, QString(), false);
    };
    try {
        double progress = 0;
        for (athletes::AthleteTrouve &item : items) {
            if (!item.coche)
                continue;
            progress += 100.0 / static_cast<double>(ticked);
            ui.setProgress(static_cast<int>(progress));
            ui.processEvents();
            const std::optional<PersonneDeListe> personne = TrouverPersonneDeListe(competition(), item);
            if (!personne)
                continue;
            const QVariantMap &row = personne->row;
            const auto v = [&row](const char *f) { return row.value(QLatin1String(f)); };
            const bool ici = personne->ici;
            // An athlete is entered once in an event: one of another
            // competition whose licence is entered here already is that
            // runner (copied, he was entered a second time).
            const auto dejaEngage = [&] {
                return ici ? IsAthleteEngager(v("noathlete"))
                           : licenceEngagee(db, NoEpreuveCompetition(), v("nolicence"));
            };
            if (dejaEngage()) {
                dejaEngages = true;
                continue;
            }
            QVariant noAthlete = ici ? v("noathlete") : QVariant();
            // The bib is asked before anything is written: no write waits on the user.
            std::optional<QVariant> typedBib;
            if (manualBibs)
                typedBib = dossardDemande(nzText(v("nom")) + QLatin1Char(' ') + nzText(v("prenom")));
            // The entry, its team and its athlete are written together, and
            // only while he is still not entered: another workstation may
            // have entered him while the bib was asked.
            Transaction t(db);
            if (dejaEngage()) {
                dejaEngages = true;
                continue;
            }
            const QVariant autoBib = bibOrAutomatic(QVariant());
            const qint32 noEngagement = insertEntry(autoBib, QVariant());
            const Equipe equipe = equipeDe(ctx, item.nomClub, v("noclub"));
            QList<Finding> constats;
            if (noAthlete.isNull()) {
                const athletes::SavedAthlete saved = nouvelAthlete(ctx, row, equipe);
                noAthlete = saved.noAthlete;
                constats = saved.findings;
            }
            item.key = nzText(noAthlete) + QStringLiteral("_A");
            const QVariant bib = typedBib ? *typedBib : autoBib;
            OrderedDict fields(KeyMode::LowerCase);
            fields.insert(QStringLiteral("dossard"), bib);
            UpdateEngagementAth(fields, noEngagement, noAthlete, equipe.noEquipe);
            t.commit();
            athletes::AfficherConstatsAthlete(ui, constats);
        }
    } catch (const Error &e) {
        finish();
        TraiteErreur(ui, e);
        return;
    }
    finish();
    // Refreshed once the grids follow their rows again: the entry form shows
    // the entry the grid is on.
    RefreshEngagement(0, true);
    setAthleteCount(engagements()->rowCount());
    if (dejaEngages)
        TraiteErreur(ui, messageError(kDejaEngages));
}

} // namespace qp::events
