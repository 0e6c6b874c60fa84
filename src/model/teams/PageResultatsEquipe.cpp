#include "model/teams/PageResultatsEquipe.h"

#include "core/ErrorHandler.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "records/SuppressionPodiums.h"
#include "rules/ClassementEquipe.h"
#include "rules/QualifCourse.h"

namespace qp::teams
{

PageResultatsEquipe::PageResultatsEquipe(Database &db, Interaction &ui, qint32 noCourse, bool modeTempsReel)
    : m_db(db), m_ui(ui), m_regles(rules::LireReglesEquipe(db, noCourse, modeTempsReel))
{
}

// Runs an operation; a failure is shown and answers false.
template <typename F> bool PageResultatsEquipe::rapporter(F &&operation)
{
    try {
        operation();
        m_ui.setPointer(Pointer::Default);
        return true;
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return false;
    }
}

QList<rules::ResultatEquipeRow> PageResultatsEquipe::lignes()
{
    return rules::LireResultatsEquipe(m_db, m_regles, couche(), criteres,
                                      {.filtreUtilisateur = true,
                                       .ordre = rules::OrdreResEq::Tri,
                                       .champTri = champTri,
                                       .triDecroissant = triDecroissant});
}

grid::Declaration PageResultatsEquipe::grille() const
{
    // Points are shown for a ranking by place, the cumulated time otherwise;
    // an adapted youth event ranked by place has its points typed, under its
    // own unit.
    const bool jeunes = m_regles.epAdapteJeune && m_regles.classementPlace;
    grid::Declaration d;
    grid::setColumns<ResEqCol>(d);
    grid::Column &points = d.column(ResEqCol::placecumul);
    points.visible = m_regles.classementPlace;
    points.locked = !jeunes;
    points.caption = jeunes ? m_regles.uniteResEquipe : QStringLiteral("point");
    d.column(ResEqCol::performancecumul).visible = !m_regles.classementPlace;
    d.base = {QStringLiteral("tResultatEquipe"), QStringLiteral("noresultatequipe")};
    d.defaultSort = {QStringLiteral("place"), false};
    return d;
}

SqlStatement PageResultatsEquipe::requeteGrille() const
{
    return rules::GetReqResEq(m_regles, couche(), criteres,
                              {.filtreUtilisateur = true, .ordre = rules::OrdreResEq::Aucun});
}

bool PageResultatsEquipe::supprimerNonFiltresVisible()
{
    return !m_noFiltre && !lignes().isEmpty();
}

bool PageResultatsEquipe::Update()
{
    return rapporter([this] { rules::RemplirResultatEquipe(m_db, m_regles, {m_regles.noCourse, std::nullopt}, {}); });
}

bool PageResultatsEquipe::CalculPlace()
{
    return rapporter([this] {
        m_ui.setPointer(Pointer::Busy);
        const rules::BilanClassementEquipe bilan = rules::CalculerPlace(m_db, m_regles, couche(), criteres);
        // The race's team podiums followed the places now replaced.
        records::SupprimerPodiumsCourse(m_db, records::GroupePodium::EquipesCourse, m_regles.noCourse);
        for (const Finding &f : bilan.findings)
            TraiteErreur(m_ui, messageError(f.message), {.contexte = f.context});
    });
}

bool PageResultatsEquipe::CalculQualif(bool modeTempsReel)
{
    // The athletes follow their teams: marking only the teams would leave
    // the athletes' "qe" of the previous ranking.
    return rapporter([&] {
        m_ui.setPointer(Pointer::Busy);
        rules::CalculQualif(
            m_db, m_regles.noCourse,
            {.calculEquipes = true, .modeTempsReel = modeTempsReel, .noFiltre = m_noFiltre, .criteres = criteres});
    });
}

QList<rules::FiltreEquipeRow> PageResultatsEquipe::filtres()
{
    return rules::GetFiltres(m_db, m_regles.noCourse);
}

void PageResultatsEquipe::SetFiltre(std::optional<qint32> noFiltre)
{
    m_noFiltre = std::nullopt;
    criteres = {};
    if (!noFiltre)
        return;
    if (const std::optional<rules::FiltreEquipeRow> f = rules::GetFiltre(m_db, m_regles.noCourse, *noFiltre)) {
        m_noFiltre = f->noFiltre;
        criteres = f->criteres;
    }
}

bool PageResultatsEquipe::AjouterFiltre()
{
    return rapporter([this] {
        m_ui.setPointer(Pointer::Busy);
        const rules::FiltreAjoute ajoute = rules::AjouterFiltre(m_db, m_regles, criteres);
        SetFiltre(ajoute.noFiltre);
    });
}

bool PageResultatsEquipe::DelteFiltre()
{
    if (!m_noFiltre)
        return false;
    const Answer a =
        m_ui.message(QStringLiteral("Vous allez supprimer le filtre sélectionné.\nVoulez-vous continuer ?"),
                     Buttons::YesNo, Icon::Question);
    if (a != Answer::Yes)
        return false;
    return rapporter([this] {
        rules::SupprimerFiltre(m_db, *m_noFiltre);
        SetFiltre(std::nullopt);
    });
}

bool PageResultatsEquipe::UpdateNomFiltre()
{
    if (!m_noFiltre)
        return false;
    const std::optional<QString> nom = m_ui.input(QStringLiteral("Entrer le nouveau nom de filtre"), QString());
    if (!nom || nom->isEmpty())
        return false;
    bool renomme = false;
    rapporter([&] { renomme = rules::RenommerFiltre(m_db, *m_noFiltre, *nom); });
    return renomme;
}

bool PageResultatsEquipe::UpdateFiltre()
{
    return rapporter([this] {
        m_ui.setPointer(Pointer::Busy);
        rules::UpdateFiltre(m_db, m_regles);
    });
}

bool PageResultatsEquipe::SupprimerNonFiltres()
{
    return rapporter([this] {
        Transaction transaction(m_db);
        rules::DeleteResEquipe(m_db, m_regles.noCourse, 0);
        rules::RemplirResultatEquipe(m_db, m_regles, {m_regles.noCourse, std::nullopt}, {});
        transaction.commit();
    });
}

} // namespace qp::teams
