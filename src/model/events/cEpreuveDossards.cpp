// The bib members of an event: the automatic assignment, the removal, the
// checks and the automatic bib of a new entry.

#include "core/ErrorHandler.h"
#include "core/StatusMessage.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

namespace qp::events
{

rules::PorteeDossards cEpreuve::portee(qint32 noCompet) const
{
    return rules::PorteeDossards{NoEpreuveCompetition(), noCompet};
}

void cEpreuve::AffectDossard(qint32 noCompet, const rules::OptionsAffectation &options)
{
    Interaction &ui = state().ui();
    ui.setPointer(Pointer::Busy);
    AfficheMessageStatut(ui, QStringLiteral("Affectation des dossards en cours."), true);
    ui.showProgress(100);
    ui.setProgress(0);
    if (options.affectation) {
        int pourcent = 0;
        const auto progression = [&ui, &pourcent](int fait, int total) {
            const int p = total > 0 ? fait * 100 / total : 100;
            if (p == pourcent)
                return;
            pourcent = p;
            ui.setProgress(p);
            ui.processEvents();
        };
        try {
            rules::AffecterDossards(
                state().db(),
                rules::DemandeAffectation{NoEpreuveCompetition(), noCompet, competition().param().dossardUnique},
                options, progression);
        } catch (const Error &e) {
            // Rolled back: every entry keeps the bib it had.
            TraiteErreur(ui, e);
        }
    }
    if (noCompet == 0)
        RefreshEngagement(0, true);
    ui.setPointer(Pointer::Default);
    AfficheMessageStatut(ui, QString(), false);
    ui.hideProgress();
}

void cEpreuve::DeleteDossard(qint32 noCompet)
{
    try {
        rules::DeleteDossard(state().db(), portee(noCompet));
    } catch (const Error &e) {
        TraiteErreur(state().ui(), e);
    }
    RefreshEngagement(0, true);
}

bool cEpreuve::IsDossardUnique(const QVariant &dossard, qint32 noEngagement) const
{
    const competition::cCompetition &c = competition();
    return rules::IsDossardUnique(
        state().db(), rules::PorteeUnicite{NoEpreuveCompetition(), c.NoCompetition(), c.param().dossardUnique}, dossard,
        noEngagement);
}

QString cEpreuve::TestUniciteDossard() const
{
    return rules::TestUniciteDossard(state().db(), NoEpreuveCompetition(), NomEpreuve());
}

std::optional<rules::PlageDossards> cEpreuve::plageEnVigueur() const
{
    if (competition().UtilisationReseau() && PlageSaisieDefined() && PlageSaisieActive())
        return rules::PlageDossards{PlageSaisieInf(), PlageSaisieSup()};
    return std::nullopt;
}

std::optional<qint32> cEpreuve::GetMaxDossard(qint32 noCompet) const
{
    return rules::GetMaxDossard(state().db(), portee(noCompet), plageEnVigueur());
}

std::optional<qint32> cEpreuve::GetMinDossard(qint32 noCompet) const
{
    return rules::GetMinDossard(state().db(), portee(noCompet), plageEnVigueur());
}

std::optional<qint32> cEpreuve::DossardNouvelEngagement() const
{
    const competition::cCompetition &c = competition();
    if (!c.param().affectDossardAuto)
        return std::nullopt;
    const rules::PorteeDossards scope = portee(c.param().dossardUnique ? c.NoCompetition() : 0);
    // The range is read afresh: another workstation may have changed its
    // bounds or deleted it. The list follows it: limited to a range deleted
    // meanwhile, it did not show the new entry, and what was typed next went
    // onto the entry the grid stayed on (runner 11 given bib 30).
    std::optional<rules::PlageDossards> plage;
    if (c.UtilisationReseau()) {
        plage = IsPlageSaisieDefined();
        m_plageSaisie = plage;
    }
    return rules::DossardAutomatique(state().db(), scope, plage);
}

rules::BibRules cEpreuve::reglesDossards()
{
    rules::BibRules regles;
    if (competition().UtilisationReseau()) {
        // Read afresh; a failing read throws, so that the bib is refused.
        const std::optional<rules::PlageDossards> plage = IsPlageSaisieDefined();
        m_plageSaisie = plage;
        if (plage)
            regles.inputRange = std::make_pair(plage->inf, plage->sup);
    }
    regles.isUnique = [this](qint32 dossard, qint32 noEngagement) { return IsDossardUnique(dossard, noEngagement); };
    return regles;
}

} // namespace qp::events
