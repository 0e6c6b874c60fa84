#include "grid/TypingHelp.h"

namespace qp::grid
{

bool usesTypedText(HelpKind kind)
{
    switch (kind) {
    case HelpKind::Athletes:
    case HelpKind::Teams:
    case HelpKind::Clubs:
    case HelpKind::Licensees:
    case HelpKind::Nationalities:
        return true;
    default:
        return false;
    }
}

TypingHelp::TypingHelp(QObject *parent) : QObject(parent)
{
    m_timer.setObjectName(QStringLiteral("timAideSaisie"));
    connect(&m_timer, &QTimer::timeout, this, &TypingHelp::tick);
}

void TypingHelp::setAutoSearch(bool on)
{
    m_interval = on ? kPauseMs : 0;
    applyTimer();
}

void TypingHelp::setPageShown(bool shown)
{
    m_pageShown = shown;
    applyTimer();
}

void TypingHelp::applyTimer()
{
    if (m_interval != 0 && m_pageShown) {
        m_timer.setInterval(m_interval);
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

void TypingHelp::arm(Grille grid, HelpKind kind)
{
    // One cell is edited at a time: arming it drops the arming another grid
    // kept. A team name's edit ends without disarming its grid, and that
    // grid, first in order, then took every list asked for afterwards (a
    // cell button clicked on another page showed nothing): a wrong result.
    for (auto it = m_arms.begin(); it != m_arms.end(); ++it)
        if (it.key() != grid)
            it->armed = false;
    Arm &a = m_arms[grid];
    a.armed = true;
    if (kind != HelpKind::None)
        a.kind = kind;
}

void TypingHelp::editStarted(Grille grid, HelpKind kind)
{
    if (kind == HelpKind::Athletes || kind == HelpKind::Teams)
        arm(grid, kind);
}

void TypingHelp::textChanged(Grille grid, HelpKind kind, const QString &text)
{
    if (m_interval != 0 && kind == HelpKind::Athletes && isArmed(grid))
        m_openNow = text.size() >= kMinimumTyped;
}

void TypingHelp::buttonClicked(Grille grid, HelpKind kind, bool gridLocked)
{
    if (gridLocked)
        return;
    arm(grid, kind);
    m_openNow = true;
    tick();
}

void TypingHelp::askNow(Grille grid, HelpKind kind)
{
    m_openNow = true;
    if (kind != HelpKind::None)
        arm(grid, kind);
    tick();
}

void TypingHelp::editEnded(Grille grid, HelpKind kind, bool focusInListOfGrid)
{
    if (kind != HelpKind::Athletes)
        return;
    Arm &a = m_arms[grid];
    a.armed = focusInListOfGrid;
    a.kind = HelpKind::Athletes;
}

void TypingHelp::tick()
{
    auto it = m_arms.begin();
    while (it != m_arms.end() && !it->armed)
        ++it;
    if (it == m_arms.end() || !m_openNow)
        return;
    const Grille grid = it.key();
    const HelpKind kind = it->kind;
    // Cleared before the list opens, so that the list opens once per arming.
    m_openNow = false;
    it->armed = false;
    emit openRequested(grid, kind);
}

} // namespace qp::grid
