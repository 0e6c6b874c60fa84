#include "core/Layout.h"

#include "platform/Error.h"

namespace qp::layout
{

namespace
{

// The runtime's numbers for a control array member and a control missing.
constexpr qint32 kNoSuchArrayMember = 340;
constexpr qint32 kNoSuchControl = 730;

// "dbgDonnee(6)" for an array member, the name alone otherwise.
QString keyOf(const QString &name, int index)
{
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

bool matches(const Control &c, const QString &name, int index)
{
    return c.index == index && c.name.compare(name, Qt::CaseInsensitive) == 0;
}

template <typename List> auto findIn(List &list, const QString &name, int index) -> decltype(&list.front())
{
    for (auto &c : list) {
        if (matches(c, name, index))
            return &c;
        if (auto *found = findIn(c.children, name, index))
            return found;
    }
    return nullptr;
}

// The list that holds `target`, and its container (nullptr: the window).
bool locate(std::list<Control> &list, Control *owner, const Control *target, std::list<Control> *&holder,
            Control *&container)
{
    for (auto &c : list) {
        if (&c == target) {
            holder = &list;
            container = owner;
            return true;
        }
        if (locate(c.children, &c, target, holder, container))
            return true;
    }
    return false;
}

} // namespace

QString Control::key() const
{
    return keyOf(name, index);
}

Control *Window::find(const QString &name, int index)
{
    return findIn(controls, name, index);
}

const Control *Window::find(const QString &name, int index) const
{
    return findIn(controls, name, index);
}

Control &Window::at(const QString &name, int index)
{
    if (Control *c = find(name, index))
        return *c;
    const QString key = keyOf(name, index);
    if (index >= 0)
        throw Error(kNoSuchArrayMember, QStringLiteral("L'élément de groupe de contrôles '%1' n'existe pas").arg(key),
                    this->name);
    throw Error(kNoSuchControl, QStringLiteral("Contrôle '%1' introuvable").arg(key), this->name);
}

Control *Window::containerOf(const Control &control)
{
    std::list<Control> *holder = nullptr;
    Control *container = nullptr;
    locate(controls, nullptr, &control, holder, container);
    return container;
}

void Window::moveInto(Control &control, Control &container)
{
    std::list<Control> *holder = nullptr;
    Control *current = nullptr;
    if (!locate(controls, nullptr, &control, holder, current) || current == &container)
        return;
    for (auto it = holder->begin(); it != holder->end(); ++it) {
        if (&*it == &control) {
            container.children.splice(container.children.end(), *holder, it);
            return;
        }
    }
}

Metrics Metrics::forScreen(qint32 widthPixels, qint32 heightPixels)
{
    Metrics m;
    m.w = widthPixels;
    m.h = heightPixels;
    m.fx = widthPixels > 800 ? widthPixels / 800.0 : 1.0;
    m.fy = heightPixels > 600 ? heightPixels / 600.0 : 1.0;
    m.W = widthPixels * kTwipsPerPixel;
    m.H = heightPixels * kTwipsPerPixel;
    return m;
}

} // namespace qp::layout
