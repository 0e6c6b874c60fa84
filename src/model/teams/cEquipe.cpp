#include "model/teams/cEquipe.h"

#include "core/ErrorHandler.h"
#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "model/athletes/CellCheck.h"
#include "model/athletes/Contextes.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/teams/Equipes.h"
#include "platform/Database.h"
#include "reference/ReferenceAdapter.h"
#include "rules/EquipesSaisie.h"

namespace qp::teams
{

namespace
{
constexpr grid::Grille kGrille = grid::Grille::Equipes;
} // namespace

cEquipe::cEquipe(competition::cCompetition &parent) : NodeCounter(QStringLiteral("Equipe"), true), m_parent(parent) {}

cEquipe::~cEquipe() = default;

competition::WorkspaceState &cEquipe::counterState() const
{
    return m_parent.state();
}

qint32 cEquipe::GetNbEquipeEngage() const
{
    return m_parent.state()
        .db()
        .scalar(QStringLiteral("SELECT count(*) FROM tEquipe WHERE NoCompetition = ?"), {m_parent.NoCompetition()})
        .toInt();
}

grid::GridModel &cEquipe::liste()
{
    if (m_liste)
        return *m_liste;
    grid::Declaration d = equipesGrid(typeGestion());
    d.cellCheck = [this](grid::RowEdit &row, grid::CellEdit &cell) {
        // The team's own fields need the team's row (refused, the typed value
        // stays in its cell); an empty sex is a mixed team.
        if (cell.field != QLatin1String("nomequipe") && row.record(QStringLiteral("noequipe")).isNull())
            return grid::CellVerdict::refuse();
        // A team's name typed again in other letters or with blanks around
        // it is no change; another is kept without those blanks.
        if (cell.field == QLatin1String("nomequipe")) {
            athletes::nomEquipeSaisi(row, cell.column);
            return grid::CellVerdict::accept();
        }
        if (cell.field == QLatin1String("noclub") ||
            (cell.field == QLatin1String("sexe") && row.text(cell.column).isEmpty()))
            return grid::CellVerdict::accept();
        return athletes::ControleSaisieCellule(athletes::contexteCellule(m_parent, std::nullopt), row, cell);
    };
    m_liste = std::make_unique<grid::GridModel>(m_parent.state().db(), std::move(d));
    // A written team hands its league and department to the athletes entered with it.
    QObject::connect(m_liste.get(), &grid::GridModel::rowWritten, m_liste.get(), [this](int row) {
        if (typeGestion() != TypeGestion::Individuel)
            return;
        try {
            UpdateLigueDeptAthFromEq(m_parent.state().db(), m_liste->key(row).toInt());
        } catch (const Error &e) {
            // The team is written; the user hears that its athletes kept their league.
            TraiteErreur(m_parent.state().ui(), e);
        }
    });
    return *m_liste;
}

int cEquipe::currentRow() const
{
    const competition::DataControls &d = m_parent.state().donnees();
    return m_liste && d.model(kGrille) == m_liste.get() ? d.currentRow(kGrille) : -1;
}

QList<int> cEquipe::lignesChoisies() const
{
    const QList<int> selected = m_parent.state().donnees().selectedRows(kGrille);
    if (!selected.isEmpty() && m_liste && m_parent.state().donnees().model(kGrille) == m_liste.get())
        return selected;
    const int row = currentRow();
    return row >= 0 ? QList<int>{row} : QList<int>{};
}

void cEquipe::Affiche()
{
    competition::WorkspaceState &s = m_parent.state();
    s.pages().InitFramePropriete();
    s.pages().setCaption(competition::Page::Teams,
                         QStringLiteral("Equipes de la compétition : ") + m_parent.NomCompetition());
    s.pages().show(competition::Page::Teams);
    Refresh(0);
    s.donnees().focus(kGrille);
}

void cEquipe::Refresh(qint32 selected)
{
    grid::GridModel &m = liste();
    m.setQuery(equipesQuery(m_parent.NoCompetition()));
    m.setSort({m.column(m_tri.field) >= 0 ? m_tri.field : QStringLiteral("nomequipe"), m_tri.descending});
    int row = m.reload(selected != 0 ? QVariant(selected) : QVariant());
    if (row < 0 && m.rowCount() > 0)
        row = 0;
    competition::DataControls &d = m_parent.state().donnees();
    d.bind(kGrille, &m);
    d.moveTo(kGrille, row);
    setEquipeCount(m.rowCount());
}

void cEquipe::Add()
{
    competition::WorkspaceState &s = m_parent.state();
    try {
        if (!s.donnees().leaveRow(kGrille))
            return;
        OrderedDict values(KeyMode::LowerCase);
        values.insert(QStringLiteral("nocompetition"), m_parent.NoCompetition());
        const auto no = static_cast<qint32>(schema::writeRow(s.db(), QStringLiteral("tEquipe"), values, std::nullopt));
        Refresh(no);
        s.donnees().moveTo(kGrille, liste().rowOfKey(no), QStringLiteral("nomequipe"));
        s.donnees().focus(kGrille);
    } catch (const Error &e) {
        TraiteErreur(s.ui(), e);
    }
}

qint32 cEquipe::GetNbAthlete(const QList<int> &rows) const
{
    if (!m_liste)
        return 0;
    qint32 n = 0;
    for (int row : rows) {
        const QVariant no = m_liste->key(row);
        if (!no.isNull())
            n += teams::GetNbAthlete(m_parent.state().db(), no.toInt(), typeGestion());
    }
    return n;
}

void cEquipe::Delete(const QList<int> &rows)
{
    competition::WorkspaceState &s = m_parent.state();
    grid::GridModel &m = liste();
    if (rows.isEmpty())
        return;
    try {
        m.revertRow();
        // A team another workstation changed since the grid read it is not
        // deleted unseen: nothing is, and that is told; one it deleted is
        // gone as asked.
        m.deleteRows(rows, [this, &s](const QVariant &no) { DetacherEquipe(s.db(), no.toInt(), typeGestion()); });
    } catch (const Error &e) {
        TraiteErreur(s.ui(), e);
    }
    // The grid read again on its first team.
    Refresh(0);
}

bool cEquipe::AffecteClub(const QString &noClub)
{
    const int row = currentRow();
    if (row < 0)
        return false;
    // A number that names no club fills nothing: the team stays as it was.
    if (noClub.trimmed().isEmpty())
        return true;
    const std::optional<reference::Club> club = reference::GetClubAvecMaitre(m_parent.state().db(), noClub.trimmed(),
                                                                             std::nullopt, m_parent.param().clubMaitre);
    if (!club)
        return true;
    grid::GridModel &m = liste();
    auto nullIfEmpty = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    m.setValue(row, m.column(EquipeCol::nomequipe), club->nomClub.trimmed());
    m.setValue(row, m.column(EquipeCol::noligue), nullIfEmpty(club->noLigue));
    m.setValue(row, m.column(EquipeCol::noclub), club->noClub);
    m.setValue(row, m.column(EquipeCol::nodept), nullIfEmpty(club->noClub.left(3)));
    return true;
}

bool cEquipe::AffecteEquipe(const QString &nom, const QString &indice)
{
    const int row = currentRow();
    if (row < 0 || nom.trimmed().isEmpty())
        return false;
    const QList<rules::Equipe> equipes =
        rules::GetRstEquipe(m_parent.state().db(), rules::TeamLookup::ByName, nom.trimmed(), m_parent.NoCompetition(),
                            isNumeric(indice) ? QVariant(indice) : QVariant());
    if (equipes.isEmpty())
        return false;
    const rules::Equipe &e = equipes.first();
    grid::GridModel &m = liste();
    m.setValue(row, m.column(EquipeCol::nomequipe), e.nomEquipe);
    m.setValue(row, m.column(EquipeCol::noligue), e.noLigue);
    m.setValue(row, m.column(EquipeCol::typeparticipant), e.typeParticipant);
    m.setValue(row, m.column(EquipeCol::indiceequipe), isNumeric(e.indiceEquipe) ? e.indiceEquipe : QVariant());
    m.setValue(row, m.column(EquipeCol::noclub), e.noClub);
    // The department is the club's when the team has a club; a team of a
    // league or a department keeps its own (the club's three first
    // characters of no club would empty it).
    const QString club = nzText(e.noClub);
    m.setValue(row, m.column(EquipeCol::nodept), club.isEmpty() ? e.noDept : QVariant(club.left(3)));
    return true;
}

} // namespace qp::teams
