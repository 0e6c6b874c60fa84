#include "model/competition/cCompetition.h"

#include "model/competition/cCompetitions.h"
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

void cCompetition::AfficheParam()
{
    state().pages().show(Page::Competition);
}

void cCompetition::Delete()
{
    state().db().exec(QStringLiteral("DELETE FROM tCompetition WHERE NoCompetition = ?"), {m_row.noCompetition});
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
        if (combo.currentIndex < 0 && liste.at(i).first == code)
            combo.currentIndex = static_cast<int>(i);
    }
    return combo;
}

QString cCompetition::GetCodeFederation(const QString &label)
{
    for (const auto &[code, libelle] : GetListeFederation())
        if (libelle == label)
            return code;
    return {};
}

} // namespace qp::competition
