#pragma once

#include "grid/Grille.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace qp
{
class Interaction;
}

namespace qp::workspace
{

// What a command does with the rows being typed in the grids (cells changed,
// the row not yet left), which decides what is done with them before it
// starts.
enum class LignesEnCours {
    // It reads, reloads or changes rows: they are written first; a row that
    // is refused keeps its cursor, its refusal told, and the command does
    // not start.
    Ecrites,
    // It reads and changes none of them (the help, the about box): it starts
    // with the rows as they stand, a refused text left in its cell.
    Laissees,
    // It deletes rows: a row being typed that is one of them (or a detail
    // of one of them: a lap of a result, a leg of a team) is not written; it
    // goes with what was typed once the command's question is answered. The
    // other rows being typed are written first, as for Ecrites.
    Supprimees,
};

// The workspace's public commands by name ("AddEpreuve", "DeleteCourse",
// "ImprimeResultatInd", ...), which the popup menus, the page buttons and the
// main window start. A subsystem adds its commands when it is built; an item
// whose command is not there stays disabled. A command reports its own
// failures: an error that escapes it is reported here, once.
class Commandes
{
public:
    using Run = std::function<void(const QVariantList &args)>;
    // What a command does with the rows being typed; for a deletion, the
    // grids whose row being typed it deletes, asked as it starts.
    struct Garde {
        LignesEnCours lignes = LignesEnCours::Ecrites;
        std::function<QList<grid::Grille>()> lignesSupprimees;
    };

    explicit Commandes(Interaction &ui) : m_ui(ui) {}

    void add(const QString &name, Run run) { m_commands.insert(name, std::move(run)); }
    bool has(const QString &name) const { return m_commands.contains(name); }
    QStringList names() const { return m_commands.keys(); }
    // How the command meets the rows being typed (Ecrites unless set); kept
    // when the command itself is replaced.
    void setGarde(const QString &name, Garde garde) { m_gardes.insert(name, std::move(garde)); }
    Garde garde(const QString &name) const { return m_gardes.value(name); }
    // Runs the command; false when there is none of that name. A command
    // started by the user (not from within another) is run only once
    // `avant` agrees with its guard: a row being typed written first.
    bool run(const QString &name, const QVariantList &args = {}) const;
    void setAvant(std::function<bool(const Garde &)> avant) { m_avant = std::move(avant); }

private:
    Interaction &m_ui;
    QHash<QString, Run> m_commands;
    QHash<QString, Garde> m_gardes;
    std::function<bool(const Garde &)> m_avant;
    mutable int m_profondeur = 0;
};

} // namespace qp::workspace
