/*
 * Represents an open competition through its loaded row and creates its events, teams and athletes
 * objects the first time they are asked for. Questions about records or real times go to the
 * events in turn and stop at the first one that settles them. Deletion goes to the database first,
 * then to the container, which destroys the object. The federation list and its lookups are static
 * and need no open competition.
 */
#include "model/competition/cCompetition.h"

#include "model/athletes/cInfoAthlete.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetitions.h"
#include "model/ekiden/cEquipeEk.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/teams/cEquipe.h"
#include "platform/Database.h"

namespace qp::competition
{

cCompetition::cCompetition(cCompetitions &container, rules::CompetitionRow row, QString key)
    : m_container(container), m_row(std::move(row)), m_key(std::move(key))
{
}

cCompetition::~cCompetition() = default;

WorkspaceState &cCompetition::state() const
{
    return m_container.state();
}

events::cEpreuves &cCompetition::epreuves()
{
    // Creation happens here, so even a question such as IsCourseWithTempsReel builds the
    // collection; epreuvesIfCreated avoids that.
    if (!m_epreuves)
        m_epreuves = std::make_unique<events::cEpreuves>(*this);
    return *m_epreuves;
}

bool cCompetition::IsCourseWithTempsReel()
{
    events::cEpreuves &e = epreuves();
    // Item is numbered from 1, so the loop includes Count().
    for (int i = 1; i <= e.Count(); ++i)
        if (e.Item(i).IsCourseWithTempsReel())
            return true;
    return false;
}

teams::cEquipe &cCompetition::equipe()
{
    if (!m_equipe) {
        // The variant is chosen once, at first access, and a later change of typeGestion does not
        // replace it. Any type other than Ekiden, Aucune included, gets the individual one.
        if (state().isEkiden())
            m_equipe = std::make_unique<ekiden::cEquipeEk>(*this);
        else
            m_equipe = std::make_unique<teams::cEquipeInd>(*this);
        m_equipe->key = nodeKey(m_key, NodeType::Teams);
    }
    return *m_equipe;
}

athletes::cInfoAthlete &cCompetition::infoAthlete()
{
    if (!m_infoAthlete) {
        m_infoAthlete = std::make_unique<athletes::cInfoAthlete>(*this);
        m_infoAthlete->key = nodeKey(m_key, NodeType::Athletes);
    }
    return *m_infoAthlete;
}

namespace
{
template <typename Question> std::optional<SqlStatement> premiereReponse(events::cEpreuves &epreuves, Question question)
{
    // Events after the first that answers are not asked.
    for (const events::cEpreuve *e : epreuves.items())
        if (std::optional<SqlStatement> s = question(*e))
            return s;
    return std::nullopt;
}
} // namespace

std::optional<SqlStatement> cCompetition::GetRequeteRecord(rules::OptionsRequeteRecord options)
{
    // Overwrites whatever scope the caller set; options is a copy, so the caller's own stays as it
    // was.
    options.noCompetition = NoCompetition();
    options.noResultat = 0;
    return premiereReponse(epreuves(), [&options](const events::cEpreuve &e) { return e.GetRequeteRecord(options); });
}

std::optional<SqlStatement> cCompetition::GetRequeteResForRecord()
{
    const qint32 no = NoCompetition();
    return premiereReponse(epreuves(), [no](const events::cEpreuve &e) { return e.GetRequeteResForRecord(no); });
}

std::optional<SqlStatement> cCompetition::GetReqEpreuveRecord()
{
    const qint32 no = NoCompetition();
    return premiereReponse(epreuves(), [no](const events::cEpreuve &e) { return e.GetReqEpreuveRecord(no); });
}

void cCompetition::AfficheParam()
{
    state().pages().show(Page::Competition);
}

void cCompetition::Delete()
{
    state().db().exec(QStringLiteral("DELETE FROM tCompetition WHERE NoCompetition = ?"), {m_row.noCompetition});
    // Must stay the last statement, since the object no longer exists when Remove returns. If exec
    // throws, this is not reached and the competition stays open.
    m_container.Remove(m_key);
}

const OrderedMap<QString> &cCompetition::GetListeFederation()
{
    static const OrderedMap<QString> liste{
        {QString(), QStringLiteral("ZAT")},
        {QStringLiteral("UNSS"), QStringLiteral("UNS SCOLAIRE")},
        {QStringLiteral("FFSU"), QStringLiteral("FFS UNIVERSITAIRE")},
        {QStringLiteral("UGSEL"), QStringLiteral("UGSEL")},
        {QStringLiteral("USEP"), QStringLiteral("USE PRIMAIRE")},
        {QStringLiteral("FSGT"), QStringLiteral("FSG TRAVAIL")},
        {QStringLiteral("FSCF"), QStringLiteral("FSCF")},
        {QStringLiteral("UFOLEP"), QStringLiteral("UFOLEP")},
        {QStringLiteral("ENTR"), QStringLiteral("ENTREPRISE")},
    };
    return liste;
}

ComboState cCompetition::ChargerComboFederation(const QString &code)
{
    ComboState combo;
    const OrderedMap<QString> &liste = GetListeFederation();
    for (qsizetype i = 0; i < liste.size(); ++i) {
        combo.items << liste.at(i).second;
        // The test on currentIndex keeps the first match: UNSS selects index 1, and an unknown
        // code leaves -1.
        if (combo.currentIndex < 0 && liste.at(i).first == code)
            combo.currentIndex = static_cast<int>(i);
    }
    return combo;
}

QString cCompetition::GetCodeFederation(const QString &label)
{
    // The comparison is exact, case included: "UNS SCOLAIRE" gives UNSS, while "uns scolaire"
    // gives an empty code.
    for (const auto &[code, libelle] : GetListeFederation())
        if (libelle == label)
            return code;
    return {};
}

} // namespace qp::competition
