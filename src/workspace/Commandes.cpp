#include "workspace/Commandes.h"

#include "core/ErrorHandler.h"
#include "platform/Interaction.h"

namespace qp::workspace
{

bool Commandes::run(const QString &name, const QVariantList &args) const
{
    const auto it = m_commands.constFind(name);
    if (it == m_commands.cend())
        return false;
    reportFailure(m_ui, [&] { (*it)(args); });
    return true;
}

} // namespace qp::workspace
