#include "model/events/cEpreuves.h"

#include "database/RowWriter.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/cEpreuveInd.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"

namespace qp::events
{

using competition::NodeType;

namespace
{
// Call code of the Ekiden event.
const QString kCodeAppelEkiden = QStringLiteral("296");
} // namespace

cEpreuves::cEpreuves(competition::cCompetition &parent) : m_parent(parent) {}

cEpreuves::~cEpreuves() = default;

competition::WorkspaceState &cEpreuves::state() const
{
    return m_parent.state();
}

std::unique_ptr<cEpreuve> cEpreuves::SetTypeEpreuve()
{
    switch (state().typeGestion) {
    case TypeGestion::Individuel:
        return std::make_unique<cEpreuveInd>(*this);
    case TypeGestion::Ekiden:
        return std::make_unique<ekiden::cEpreuveEk>(*this);
    case TypeGestion::Aucune:
        break;
    }
    return nullptr;
}

const TablesEpreuve &cEpreuves::tables() const
{
    switch (state().typeGestion) {
    case TypeGestion::Individuel:
        return cEpreuveInd::tablesInd();
    case TypeGestion::Ekiden:
        return ekiden::cEpreuveEk::tablesEk();
    case TypeGestion::Aucune:
        break;
    }
    throw rt::error(91);
}

cEpreuve &cEpreuves::insert(std::unique_ptr<cEpreuve> e)
{
    e->KeyEngagement = competition::nodeKey(e->key, NodeType::Entries);
    if (state().isEkiden())
        e->KeyResultatEkiden = competition::nodeKey(e->key, NodeType::EkidenTeamResults);
    const QString key = e->key;
    cEpreuve &added = m_items.add(key, std::move(e));
    AddNodeEpreuve(added);
    return added;
}

cEpreuve &cEpreuves::Add(const rules::EpreuveRow &row, qint32 number)
{
    std::unique_ptr<cEpreuve> e = SetTypeEpreuve();
    if (!e)
        throw rt::error(91);
    e->NoEpreuveCompetition = row.noEpreuveCompetition;
    e->NomEpreuve = row.nomEpreuve;
    e->Commentaire = row.commentaire;
    e->CodeAppel = row.codeAppel;
    if (const auto plage = e->IsPlageSaisieDefined()) {
        e->PlageSaisieDefined = true;
        e->PlageSaisieInf = plage->inf;
        e->PlageSaisieSup = plage->sup;
    }
    e->key = competition::objectKey(number, NodeType::Event, m_parent.key());
    return insert(std::move(e));
}

cEpreuve &cEpreuves::Add(const cEpreuve &copy)
{
    std::unique_ptr<cEpreuve> e = SetTypeEpreuve();
    if (!e)
        throw rt::error(91);
    e->NoEpreuveCompetition = copy.NoEpreuveCompetition;
    e->NomEpreuve = copy.NomEpreuve;
    e->Commentaire = copy.Commentaire;
    e->CodeAppel = copy.CodeAppel;
    e->PlageSaisieDefined = copy.PlageSaisieDefined;
    e->PlageSaisieActive = copy.PlageSaisieActive;
    e->PlageSaisieInf = copy.PlageSaisieInf;
    e->PlageSaisieSup = copy.PlageSaisieSup;
    e->key = copy.key;
    return insert(std::move(e));
}

void cEpreuves::AddNodeEpreuve(cEpreuve &e)
{
    competition::NodeTree &tree = state().tree();
    tree.add(m_parent.key(), e.key, e.NomEpreuve, QStringLiteral("Epreuve"));
    tree.add(e.key, e.KeyEngagement, {}, QStringLiteral("Engagement"));
    e.setAthleteCount(e.GetNbEntiteEngage());
    if (state().isEkiden()) {
        tree.add(e.key, e.KeyResultatEkiden, {}, QStringLiteral("ResultatEq"));
        e.SetNomResultat();
    }
}

std::optional<rules::EpreuveRow> cEpreuves::GetParam(qint32 noEpreuve) const
{
    const QList<QVariantMap> rows = state().db().rows(
        QStringLiteral("SELECT * FROM %1 WHERE NoEpreuveCompetition = ?").arg(tables().epreuve), {noEpreuve});
    if (rows.isEmpty())
        return std::nullopt;
    return rules::EpreuveRow::fromFields(rows.first());
}

NouvelleEpreuve cEpreuves::AddNew(const QString &nom)
{
    OrderedDict values(KeyMode::LowerCase);
    values.insert(QStringLiteral("nocompetition"), m_parent.NoCompetition());
    if (state().isEkiden())
        values.insert(QStringLiteral("codeappel"), kCodeAppelEkiden);
    if (!nom.isEmpty())
        values.insert(QStringLiteral("nomepreuve"), nom);
    const qint32 number = static_cast<qint32>(schema::writeRow(state().db(), tables().epreuve, values, std::nullopt));
    const std::optional<rules::EpreuveRow> row = GetParam(number);
    if (!row)
        throw rt::error(rt::kInvalidCall);
    cEpreuve &e = Add(*row, number);

    NouvelleEpreuve out{e.key, {}};
    if (state().isEkiden()) {
        for (const competition::EkidenLeg &leg : state().ekidenLegs()) {
            OrderedDict fields(KeyMode::LowerCase);
            fields.insert(QStringLiteral("nomcourse"), leg.libelle);
            fields.insert(QStringLiteral("distancecourse"), leg.distance);
            try {
                e.courses().AddNew(fields);
            } catch (const Error &refus) {
                out.refus << refus;
            }
        }
    }
    return out;
}

void cEpreuves::Remove(const QString &key)
{
    std::unique_ptr<cEpreuve> gone = m_items.take(key);
    if (m_selected == gone.get())
        m_selected = nullptr;
    competition::NodeTree &tree = state().tree();
    if (tree.contains(key))
        tree.remove(key);
}

} // namespace qp::events
