#include "model/teams/PageResultatsEquipe.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "grid/RowEdit.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "records/SuppressionPodiums.h"
#include "rules/ClassementEquipe.h"
#include "rules/QualifCourse.h"

#include <utility>

namespace qp::teams
{

PageResultatsEquipe::PageResultatsEquipe(Database &db, Interaction &ui, rules::VueResultatsEquipe &vue, qint32 noCourse,
                                         bool modeTempsReel)
    : m_db(db), m_ui(ui), m_regles(rules::LireReglesEquipe(db, noCourse, modeTempsReel)), m_vue(&vue)
{
}

PageResultatsEquipe::PageResultatsEquipe(Database &db, Interaction &ui, qint32 noCourse, bool modeTempsReel)
    : m_db(db), m_ui(ui), m_regles(rules::LireReglesEquipe(db, noCourse, modeTempsReel)),
      m_vuePropre(std::make_unique<rules::VueResultatsEquipe>()), m_vue(m_vuePropre.get())
{
}

PageResultatsEquipe::~PageResultatsEquipe() = default;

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
    return rules::LireResultatsEquipe(m_db, m_regles, couche(), m_vue->criteres,
                                      {.filtreUtilisateur = true,
                                       .ordre = rules::OrdreResEq::Tri,
                                       .champTri = m_vue->champTri,
                                       .triDecroissant = m_vue->triDecroissant});
}

namespace
{
// Points typed for a team: a decimal point or comma ("12.5" is kept as
// "12,5"); anything but a number is refused without a word, an empty text
// leaves the team without points.
grid::CellVerdict verifierPointsEquipe(grid::RowEdit &row, const grid::CellEdit &cell)
{
    if (cell.field != QLatin1String("placecumul"))
        return grid::CellVerdict::accept();
    const QString texte = nzText(cell.typed).trimmed().replace(QLatin1Char('.'), QLatin1Char(','));
    if (texte.isEmpty()) {
        row.setValue(QStringLiteral("placecumuln"), QVariant());
        return grid::CellVerdict::accept();
    }
    bool nombre = false;
    const double points = QString(texte).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&nombre);
    if (!nombre)
        return grid::CellVerdict::refuse();
    row.setValue(QStringLiteral("placecumul"), texte);
    row.setValue(QStringLiteral("placecumuln"), points);
    return grid::CellVerdict::accept();
}
} // namespace

grid::Declaration PageResultatsEquipe::grille()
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
    d.cellCheck = verifierPointsEquipe;
    d.inWrite = [this](grid::RowEdit &row, const QVariant &) {
        const bool points = row.changed(row.column(QStringLiteral("placecumul")));
        if (!points && !row.changed(row.column(QStringLiteral("place"))))
            return;
        if (points)
            m_constatsEcriture = rules::CalculerPlace(m_db, m_regles, couche(), m_vue->criteres).findings;
        // The podiums followed the places now changed.
        records::SupprimerPodiumsCourse(m_db, records::GroupePodium::EquipesCourse, m_regles.noCourse);
    };
    return d;
}

void PageResultatsEquipe::AfficherConstatsEcriture()
{
    for (const Finding &f : std::exchange(m_constatsEcriture, {}))
        TraiteErreur(m_ui, messageError(f.message), {.contexte = f.context});
}

SqlStatement PageResultatsEquipe::requeteGrille() const
{
    return rules::GetReqResEq(m_regles, couche(), m_vue->criteres,
                              {.filtreUtilisateur = true, .ordre = rules::OrdreResEq::Aucun});
}

bool PageResultatsEquipe::supprimerNonFiltresVisible()
{
    return !m_vue->noFiltre && !lignes().isEmpty();
}

bool PageResultatsEquipe::Update()
{
    return rapporter([this] { rules::RemplirResultatEquipe(m_db, m_regles, {m_regles.noCourse, std::nullopt}, {}); });
}

bool PageResultatsEquipe::CalculPlace()
{
    rules::BilanClassementEquipe bilan;
    const bool fait = rapporter([&] {
        m_ui.setPointer(Pointer::Busy);
        // The places and the race's team podiums that followed the places
        // now replaced, together.
        Transaction transaction(m_db);
        bilan = rules::CalculerPlace(m_db, m_regles, couche(), m_vue->criteres);
        records::SupprimerPodiumsCourse(m_db, records::GroupePodium::EquipesCourse, m_regles.noCourse);
        transaction.commit();
    });
    for (const Finding &f : bilan.findings)
        TraiteErreur(m_ui, messageError(f.message), {.contexte = f.context});
    return fait;
}

bool PageResultatsEquipe::CalculQualif(bool modeTempsReel)
{
    // The athletes follow their teams: marking only the teams would leave
    // the athletes' "qe" of the previous ranking.
    return rapporter([&] {
        m_ui.setPointer(Pointer::Busy);
        rules::CalculQualif(m_db, m_regles.noCourse,
                            {.calculEquipes = true,
                             .modeTempsReel = modeTempsReel,
                             .noFiltre = m_vue->noFiltre,
                             .criteres = m_vue->criteres});
    });
}

QList<rules::FiltreEquipeRow> PageResultatsEquipe::filtres()
{
    return rules::GetFiltres(m_db, m_regles.noCourse);
}

void PageResultatsEquipe::Filtrer(const rules::CriteresFiltreEquipe &lus)
{
    m_vue->criteres = lus;
}

void PageResultatsEquipe::SetFiltre(std::optional<qint32> choix)
{
    m_vue->noFiltre = std::nullopt;
    if (!choix)
        return;
    const std::optional<rules::FiltreEquipeRow> f =
        *choix != 0 ? rules::GetFiltre(m_db, m_regles.noCourse, *choix) : std::nullopt;
    m_vue->criteres = f ? f->criteres : rules::CriteresFiltreEquipe{};
    if (f)
        m_vue->noFiltre = f->noFiltre;
}

bool PageResultatsEquipe::AjouterFiltre(const rules::CriteresFiltreEquipe &lus)
{
    return rapporter([&] {
        m_ui.setPointer(Pointer::Busy);
        const rules::FiltreAjoute ajoute = rules::AjouterFiltre(m_db, m_regles, lus);
        SetFiltre(ajoute.noFiltre);
    });
}

bool PageResultatsEquipe::DelteFiltre()
{
    if (!m_vue->noFiltre)
        return false;
    const Answer a =
        m_ui.message(QStringLiteral("Vous allez supprimer le filtre sélectionné.\nVoulez-vous continuer ?"),
                     Buttons::YesNo, Icon::Question);
    if (a != Answer::Yes)
        return false;
    return rapporter([this] {
        rules::SupprimerFiltre(m_db, *m_vue->noFiltre);
        SetFiltre(0);
    });
}

bool PageResultatsEquipe::UpdateNomFiltre()
{
    if (!m_vue->noFiltre)
        return false;
    const std::optional<QString> nom = m_ui.input(QStringLiteral("Entrer le nouveau nom de filtre"), QString());
    if (!nom || nom->isEmpty())
        return false;
    bool renomme = false;
    rapporter([&] { renomme = rules::RenommerFiltre(m_db, *m_vue->noFiltre, *nom); });
    return renomme;
}

bool PageResultatsEquipe::UpdateFiltre()
{
    // The ranking shown stays the current one: left on the last filter
    // rebuilt, the qualification and the prints would work on another
    // ranking than the one the list and the grid show.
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
