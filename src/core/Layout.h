#pragma once

// Screen-resolution layout of the windows, as plain geometry: a window is a
// tree of named controls with their Left/Top/Width/Height in twips, relative
// to their container. The rules move and size them for the screen; the
// window layer copies a widget tree in and the result back out.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <list>

namespace qp::layout
{

struct Control {
    QString name;
    int index = -1; // member of a control array, -1 when not in one
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
    // std::list: a control moved to another container keeps its address.
    std::list<Control> children;

    // "dbgDonnee(6)" or "tvwCompet".
    QString key() const;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

enum class WindowState { Normal, Minimized, Maximized };

struct Window {
    QString name;
    double width = 0; // outer size of the window, twips
    double height = 0;
    WindowState state = WindowState::Normal;
    std::list<Control> controls;

    // The control of that name (letter case ignored) and array index,
    // anywhere in the tree; nullptr when absent.
    Control *find(const QString &name, int index = -1);
    const Control *find(const QString &name, int index = -1) const;
    // Same, but a missing control raises qp::Error (a window that bears one
    // of the laid-out names must hold the controls its rules name).
    Control &at(const QString &name, int index = -1);
    // The container of a control: nullptr for a control of the window itself.
    Control *containerOf(const Control &control);
    // Moves a control (with its children) into another container.
    void moveInto(Control &control, Control &container);
};

// Screen values the rules work with. Extents are held in 32 bits: a screen
// wider than 2184 pixels does not fit 16-bit twips.
struct Metrics {
    qint32 w = 0;  // screen width, pixels
    qint32 h = 0;  // screen height, pixels
    double fx = 1; // w / 800 above 800, else 1
    double fy = 1; // h / 600 above 600, else 1
    qint32 W = 0;  // w x 15 twips
    qint32 H = 0;  // h x 15 twips

    static Metrics forScreen(qint32 widthPixels, qint32 heightPixels);
};

inline constexpr int kTwipsPerPixel = 15;

// Layout of the record windows (fRecord, fGestionRecord, fGestionPodium);
// any other window is left untouched.
void RedimensionnerFormRecord(layout::Window &window, qint32 screenWidthTwips, qint32 screenHeightTwips, double fx,
                              double fy);
// Adapts a window to the screen. `arguments` empty: the rules of the
// window's name (fOuvrir, fEtat, fCompet, fQualifiable; the record windows
// always). Otherwise element 0 is the option (1: individual results page of
// the workspace) and element 1 the race's `EpreuveDuree` flag (Null counts
// as False). `typeGestion` is the workspace's management type (1 individual,
// 2 Ekiden). Errors (a missing control or argument) raise qp::Error.
void RedimensionnerForm(layout::Window &window, const layout::Metrics &screen, int typeGestion,
                        const QVariantList &arguments = {});
} // namespace qp::layout
