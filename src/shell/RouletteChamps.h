#pragma once

#include <QObject>

namespace qp::shell
{

// The mouse wheel over a combo box or a spin box changes its value only
// while it has the focus; on a page that scrolls, only while the user types
// in it (a spin box, an editable list): a list chosen from changes by the
// wheel over its own list, opened. Otherwise the wheel goes on to what holds
// the box (the page scrolls), and the wheel never gives such a box the
// focus. One filter for the whole application, from its creation to its end.
class RouletteChamps : public QObject
{
public:
    RouletteChamps();
    ~RouletteChamps() override;
    RouletteChamps(const RouletteChamps &) = delete;
    RouletteChamps &operator=(const RouletteChamps &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace qp::shell
