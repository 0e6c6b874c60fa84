#include "model/results/cResultat.h"

#include "core/ErrorHandler.h"
#include "model/competition/DataControls.h"
#include "model/competition/TypeGestion.h"
#include "model/competition/WorkspaceState.h"
#include "model/races/cCourse.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResDetDuree.h"
#include "platform/Database.h"
#include "rules/LignesClassees.h"
#include "rules/RequeteResultats.h"

namespace qp::results
{

competition::WorkspaceState &cResultat::counterState() const
{
    return m_parent.state();
}

cResultat::cResultat(races::cCourse &parent)
    : NodeCounter(QStringLiteral("Résultats individuels"), false), m_parent(parent),
      m_tri(PageResultatsInd::triInitial())
{
}

cResultat::~cResultat()
{
    // The results grid no longer shows this race's rows.
    competition::DataControls &d = m_parent.state().donnees();
    if (m_detail && d.model(grid::Grille::DetailTours) == &m_detail->grille())
        d.bind(grid::Grille::DetailTours, nullptr);
    if (m_saisie && d.model(grid::Grille::Resultats) == &m_saisie->grille())
        d.bind(grid::Grille::Resultats, nullptr);
}

void cResultat::Affiche()
{
    competition::WorkspaceState &s = m_parent.state();
    const rules::PlagePoste plage{.defined = m_parent.PlageSaisieDefined(),
                                  .active = m_parent.PlageSaisieActive(),
                                  .numero = m_parent.NoPlageSaisieRes(),
                                  .poste = s.nomPoste()};
    // The new rows are bound before the old ones go, so that the grid never
    // shows a model that no longer exists.
    std::unique_ptr<PageResultatsInd> ancienne = std::move(m_saisie);
    std::unique_ptr<cResDetDuree> ancienDetail = std::move(m_detail);
    // The page shown again starts from the sort it had.
    if (ancienne)
        m_tri = ancienne->grille().sort();
    try {
        m_saisie = std::make_unique<PageResultatsInd>(s.db(), s.ui(), m_parent.NoCourse(), plage, m_tri);
        m_saisie->setModeTempsReel(s.modeTempsReel());
        m_saisie->setTypingHelp(&s.typingHelp());
        m_saisie->setLignesOuvertes(&m_ouvertesIci);
        m_saisie->setCompetition(&m_parent.competition());
        // Typed bibs select and make the entries of the race's event.
        if (m_parent.typeGestion() == reference::TypeGestion::Individuel)
            m_saisie->setEpreuve(&m_parent.epreuve());
        // The laps keep the sort the user chose for as long as the race's
        // results object lives, its page shown again included.
        if (m_saisie->contexte().duree())
            m_detail = std::make_unique<cResDetDuree>(s.db(), m_saisie->contexte(),
                                                      ancienDetail ? ancienDetail->grille().sort()
                                                                   : cResDetDuree::triInitial());
    } catch (const Error &e) {
        TraiteErreur(s.ui(), e);
    }
    s.donnees().bind(grid::Grille::DetailTours, m_detail ? &m_detail->grille() : nullptr);
    s.donnees().bind(grid::Grille::Resultats, m_saisie ? &m_saisie->grille() : nullptr);
    s.pages().setCaption(competition::Page::IndividualResults, m_saisie ? m_saisie->titre() : QString());
    s.pages().show(competition::Page::IndividualResults);
    // The grid takes the keys at once, on its first row: the next finish is
    // typed without a click into the grid.
    if (m_saisie && m_saisie->grille().rowCount() > 0)
        s.donnees().moveTo(grid::Grille::Resultats, 0);
    s.donnees().focus(grid::Grille::Resultats);
}

qint32 cResultat::GetNbResultat() const
{
    // The rows the results page shows: only this workstation's range while
    // it is in force; a leg counts every row of the race, of every range.
    // A row nobody typed (no bib, no time) is no result.
    return rules::NbResultatsSaisis(m_parent.state().db(), m_parent.NoCourse(), m_parent.plageDesResultats());
}

} // namespace qp::results
