#pragma once

namespace qp::shell
{

// Keeps a second command from starting while a long one runs: a long
// operation lets window events through (progress, repaint), so a click on
// another menu item would otherwise start a command in the middle of it.
class CommandGuard
{
public:
    bool busy() const { return m_depth > 0; }

    // Holds the guard for one command; `acquired()` is false when another
    // command is running, and the caller then does nothing.
    class Scope
    {
    public:
        explicit Scope(CommandGuard &guard) : m_guard(guard), m_acquired(!guard.busy())
        {
            if (m_acquired)
                ++m_guard.m_depth;
        }
        ~Scope()
        {
            if (m_acquired)
                --m_guard.m_depth;
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        bool acquired() const { return m_acquired; }

    private:
        CommandGuard &m_guard;
        bool m_acquired;
    };

private:
    int m_depth = 0;
};

} // namespace qp::shell
