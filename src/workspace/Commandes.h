#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

namespace qp
{
class Interaction;
}

namespace qp::workspace
{

// The workspace's public commands by name ("AddEpreuve", "DeleteCourse",
// "ImprimeResultatInd", ...), which the popup menus, the page buttons and the
// main window start. A subsystem adds its commands when it is built; an item
// whose command is not there stays disabled. A command reports its own
// failures: an error that escapes it is reported here, once.
class Commandes
{
public:
    using Run = std::function<void(const QVariantList &args)>;

    explicit Commandes(Interaction &ui) : m_ui(ui) {}

    void add(const QString &name, Run run) { m_commands.insert(name, std::move(run)); }
    bool has(const QString &name) const { return m_commands.contains(name); }
    QStringList names() const { return m_commands.keys(); }
    // Runs the command; false when there is none of that name. A command
    // started by the user (not from within another) is run only once
    // `avant` agrees: a row being typed written first.
    bool run(const QString &name, const QVariantList &args = {}) const;
    void setAvant(std::function<bool()> avant) { m_avant = std::move(avant); }

private:
    Interaction &m_ui;
    QHash<QString, Run> m_commands;
    std::function<bool()> m_avant;
    mutable int m_profondeur = 0;
};

} // namespace qp::workspace
