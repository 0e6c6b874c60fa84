#include "model/teams/PageResultatsEquipe.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "database/RowWriter.h"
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
// Points typed for a team: digits, with a decimal point or comma ("12.5" is
// kept as "12,5"), below the mark of an incomplete team; an empty text
// leaves the team without points. Anything else is refused without a
// message, the text left in the cell to be corrected: read as the runtime
// reads a number, "1e3" became 1000 points, "-5" ranked last and "inf" or
// "nan" ranked the team first with no points at all.
grid::CellVerdict verifierPointsEquipe(grid::RowEdit &row, const grid::CellEdit &cell)
{
    if (cell.field != QLatin1String("placecumul"))
        return grid::CellVerdict::accept();
    const NombreCellule points = lireDecimalCellule(nzText(cell.typed), double(kPerformanceVide - 1));
    if (points.vide()) {
        row.setValue(QStringLiteral("placecumuln"), QVariant());
        return grid::CellVerdict::accept();
    }
    if (points.refusee())
        return grid::CellVerdict::refuse();
    row.setValue(QStringLiteral("placecumul"), QString(points.texte).replace(QLatin1Char('.'), QLatin1Char(',')));
    row.setValue(QStringLiteral("placecumuln"), points.valeur);
    return grid::CellVerdict::accept();
}
} // namespace

grid::CellVerdict VerifierPlaceEquipeTapee(const grid::CellEdit &cell)
{
    // Read as the runtime reads a number, "1e3" became place 1000 and "-5" a
    // place before the winner's; so did a place of 0.
    if (cell.field != QLatin1String("place") || !placeSaisieRefusee(nzText(cell.typed)))
        return grid::CellVerdict::accept();
    return grid::CellVerdict::refuse(
        Finding{.message = schema::kMessageValeurIncorrecte, .field = QStringLiteral("place")});
}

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
    d.cellCheck = [](grid::RowEdit &row, const grid::CellEdit &cell) {
        return cell.field == QLatin1String("place") ? VerifierPlaceEquipeTapee(cell) : verifierPointsEquipe(row, cell);
    };
    d.inWrite = [this](grid::RowEdit &row, const QVariant &) {
        // Points changed rank the teams again; a place emptied types none.
        const bool points = row.changed(row.column(QStringLiteral("placecumul")));
        if (!points && !row.givenNewValue(row.column(QStringLiteral("place"))))
            return;
        if (points)
            m_constatsEcriture = rules::CalculerPlace(m_db, m_regles, couche(), m_vue->criteres).findings;
        // The podiums followed the places now changed.
        records::SupprimerPodiumsCourse(m_db, records::GroupePodium::EquipesCourse, m_regles.noCourse);
    };
    return d;
}

namespace
{
// The performances a ranking could not write, each told once its write is over.
void montrerConstatsClassement(Interaction &ui, const QList<Finding> &constats)
{
    for (const Finding &f : constats)
        TraiteErreur(ui, messageError(f.message), {.contexte = f.context});
}
} // namespace

void PageResultatsEquipe::AfficherConstatsEcriture()
{
    montrerConstatsClassement(m_ui, std::exchange(m_constatsEcriture, {}));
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
    montrerConstatsClassement(m_ui, bilan.findings);
    return fait;
}

bool PageResultatsEquipe::CalculQualif(bool modeTempsReel, const rules::TriQualif &triCriteres)
{
    // The athletes follow their teams: marking only the teams would leave
    // the athletes' "qe" of the previous ranking.
    return rapporter([&] {
        m_ui.setPointer(Pointer::Busy);
        rules::CalculQualif(m_db, m_regles.noCourse,
                            {.calculEquipes = true,
                             .modeTempsReel = modeTempsReel,
                             .noFiltre = m_vue->noFiltre,
                             .criteres = m_vue->criteres,
                             .triCriteres = triCriteres});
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
    m_filtreLu.clear();
    if (!choix)
        return;
    const std::optional<rules::FiltreEquipeRow> f =
        *choix != 0 ? rules::GetFiltre(m_db, m_regles.noCourse, *choix) : std::nullopt;
    m_vue->criteres = f ? f->criteres : rules::CriteresFiltreEquipe{};
    if (f) {
        m_vue->noFiltre = f->noFiltre;
        m_filtreLu =
            schema::readRow(m_db, QStringLiteral("tFiltreEquipe"), f->noFiltre).value_or(schema::FieldValues{});
    }
}

bool PageResultatsEquipe::AjouterFiltre(const rules::CriteresFiltreEquipe &lus)
{
    // The new filter's ranking tells what it could not write, as "Calcul place" does.
    QList<Finding> constats;
    const bool fait = rapporter([&] {
        m_ui.setPointer(Pointer::Busy);
        const rules::FiltreAjoute ajoute = rules::AjouterFiltre(m_db, m_regles, lus);
        constats = ajoute.bilan.findings;
        SetFiltre(ajoute.noFiltre);
    });
    montrerConstatsClassement(m_ui, constats);
    return fait;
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
    bool changeAilleurs = false;
    const bool supprime = rapporter([&] {
        try {
            rules::SupprimerFiltre(m_db, *m_vue->noFiltre, m_filtreLu);
        } catch (const Error &e) {
            changeAilleurs = e.number() == schema::kRecordChangedNumber;
            throw;
        }
        SetFiltre(0);
    });
    return supprime || changeAilleurs;
}

bool PageResultatsEquipe::UpdateNomFiltre()
{
    if (!m_vue->noFiltre)
        return false;
    const std::optional<QString> nom = m_ui.input(QStringLiteral("Entrer le nouveau nom de filtre"), QString());
    if (!nom || nom->isEmpty())
        return false;
    std::optional<schema::RowCollision> collision;
    const bool renomme = rapporter([&] {
        try {
            rules::RenommerFiltre(m_db, *m_vue->noFiltre, *nom, m_filtreLu);
            // The name it holds now is this workstation's.
            m_filtreLu = schema::readRow(m_db, QStringLiteral("tFiltreEquipe"), *m_vue->noFiltre)
                             .value_or(schema::FieldValues{});
        } catch (const Error &e) {
            collision = schema::collisionOf(e);
            throw;
        }
    });
    // Gone elsewhere: the plain ranking, as after "Supprimer".
    if (collision && collision->deleted())
        SetFiltre(0);
    return renomme || collision;
}

bool PageResultatsEquipe::UpdateFiltre()
{
    // The ranking shown stays the current one: left on the last filter
    // rebuilt, the qualification and the prints would work on another
    // ranking than the one the list and the grid show.
    QList<Finding> constats;
    const bool fait = rapporter([&] {
        m_ui.setPointer(Pointer::Busy);
        constats = rules::UpdateFiltre(m_db, m_regles).findings;
    });
    montrerConstatsClassement(m_ui, constats);
    return fait;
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
