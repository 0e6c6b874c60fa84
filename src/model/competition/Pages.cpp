/*
 * Keeps the display state of the workspace's pages and emits a signal when a part of it changes;
 * setting a value already held emits nothing. Texts and form states are kept per page index,
 * buttons and input groups by name. WorkspaceDisabled shares a counter with Pages, so overlapping
 * holds give one signal at the first and one at the last.
 */
#include "model/competition/Pages.h"

#include "model/competition/FormState.h"

#include <utility>

namespace qp::competition
{

Pages::Pages(QObject *parent) : QObject(parent) {}

// Defined here because the header only declares FormState, and destroying the unique_ptr array
// needs the complete type.
Pages::~Pages() = default;

FormState &Pages::view(Page page)
{
    std::unique_ptr<FormState> &v = m_views[static_cast<size_t>(page)];
    if (!v)
        v = std::make_unique<FormState>();
    return *v;
}

// visibleChanged comes last, so its slots find both timers already stopped; slots of timersChanged
// find no page visible.
void Pages::InitFramePropriete()
{
    const bool changed = m_visible.has_value();
    m_visible.reset();
    setAideSaisie(false);
    setRefreshReseau(false);
    if (changed)
        Q_EMIT visibleChanged();
}

void Pages::show(Page page)
{
    if (m_visible == page)
        return;
    m_visible = page;
    Q_EMIT visibleChanged();
}

void Pages::setAideSaisie(bool running)
{
    if (m_aideSaisie == running)
        return;
    m_aideSaisie = running;
    Q_EMIT timersChanged();
}

void Pages::setRefreshReseau(bool running)
{
    if (m_refreshReseau == running)
        return;
    m_refreshReseau = running;
    Q_EMIT timersChanged();
}

void Pages::setButtonVisible(const QString &name, bool visible)
{
    if (visible == m_buttons.contains(name))
        return;
    if (visible)
        m_buttons.insert(name);
    else
        m_buttons.remove(name);
    Q_EMIT buttonChanged(name);
}

void Pages::setCaption(Page page, const QString &caption)
{
    // The contains test tells a caption never set from an empty one, so a first empty caption is
    // still signalled.
    if (m_captions.contains(static_cast<int>(page)) && m_captions.value(static_cast<int>(page)) == caption)
        return;
    m_captions.insert(static_cast<int>(page), caption);
    Q_EMIT captionChanged(page);
}

void Pages::setInputEnabled(const QString &name, bool enabled)
{
    // Only disabled names are stored, which makes an unknown name enabled.
    if (enabled == inputEnabled(name))
        return;
    if (enabled)
        m_disabled.remove(name);
    else
        m_disabled.insert(name);
    Q_EMIT inputEnabledChanged(name);
}

void Pages::setCountText(Page page, const QString &text)
{
    const int i = static_cast<int>(page);
    if (m_counts.contains(i) && m_counts.value(i) == text)
        return;
    m_counts.insert(i, text);
    Q_EMIT countTextChanged(page);
}

WorkspaceDisabled::WorkspaceDisabled(Pages &pages) : m_pages(&pages)
{
    // With two holds the counter goes 0, 1, 2, 1, 0, and only the first and last steps emit. The
    // Pages object must outlive the hold.
    if (pages.m_windowDisabled++ == 0)
        Q_EMIT pages.windowEnabledChanged(false);
}

void WorkspaceDisabled::release()
{
    if (!m_pages)
        return;
    // The pointer is emptied first, so the destructor after an early release does not count down
    // twice.
    Pages &pages = *std::exchange(m_pages, nullptr);
    if (--pages.m_windowDisabled == 0)
        Q_EMIT pages.windowEnabledChanged(true);
}

} // namespace qp::competition
