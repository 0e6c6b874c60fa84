#include "workspace/Commandes.h"

#include "core/ErrorHandler.h"
#include "platform/Interaction.h"

#include <QScopedValueRollback>

namespace qp::workspace
{

bool Commandes::run(const QString &name, const QVariantList &args) const
{
    const auto it = m_commands.constFind(name);
    if (it == m_commands.cend())
        return false;
    // Refused, the command is there but does not run: the refusal is told.
    if (m_profondeur == 0 && m_avant && !m_avant(garde(name)))
        return true;
    const QScopedValueRollback profondeur(m_profondeur, m_profondeur + 1);
    reportFailure(m_ui, [&] { (*it)(args); });
    return true;
}

} // namespace qp::workspace
