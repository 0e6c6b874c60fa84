#pragma once

// The placements that the window layouts repeat.

#include "core/Layout.h"

namespace qp::layout::terms
{

// grid Width = page Width - 2 x grid Left (equal margins left and right)
inline void fillsPageWidth(Control &grid, const Control &page)
{
    grid.width = page.width - 2 * grid.left;
}
// label Left = grid Left + grid Width - label Width
inline void rightAlignedWith(Control &label, const Control &grid)
{
    label.left = grid.left + grid.width - label.width;
}
// control Top = container Height - control Height - margin
inline void bottomAnchored(Control &c, double containerHeight, double margin)
{
    c.top = containerHeight - c.height - margin;
}
// control Left = X Left + X Width + gap
inline void after(Control &c, const Control &x, double gap)
{
    c.left = x.left + x.width + gap;
}
// control Top = X Top + X Height
inline void below(Control &c, const Control &x)
{
    c.top = x.top + x.height;
}
// control Top = X Top
inline void onLineOf(Control &c, const Control &x)
{
    c.top = x.top;
}
// window Width = W - 150 x fx, Height = H - 900 x fy
inline void fullScreen(Window &w, const Metrics &m)
{
    w.width = m.W - 150 * m.fx;
    w.height = m.H - 900 * m.fy;
}

} // namespace qp::layout::terms
