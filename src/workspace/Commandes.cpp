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
    try {
        (*it)(args);
    } catch (const Error &e) {
        m_ui.setPointer(Pointer::Default);
        TraiteErreur(m_ui, e);
    }
    return true;
}

} // namespace qp::workspace
