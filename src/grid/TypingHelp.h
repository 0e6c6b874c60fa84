#pragma once

#include "grid/Grille.h"
#include "grid/HelpKind.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace qp::grid
{

// When the typing-help list of the grids opens. A grid is "armed" for a
// kind when the list is wanted for the cell being edited; the "open now"
// flag says the list may open at the next run of the routine. The routine
// runs at each tick of the pause timer (1.5 s, only with automatic name
// search on and while a page with grids is shown), and at once for the cell
// button and F3. It opens the list once per arming, for the first armed grid
// in the order of Grille.
//
// No widget here: the grid view reports the editing steps, the list widget
// listens to openRequested(). Tests run the routine with tick() instead of
// waiting for the timer.
class TypingHelp : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPauseMs = 1500;
    // Name cells open the list from this many typed characters.
    static constexpr int kMinimumTyped = 3;

    explicit TypingHelp(QObject *parent = nullptr);

    // "activer la recherche automatique des noms": the timer waits 1.5 s, or
    // is stopped (interval 0) when off.
    void setAutoSearch(bool on);
    bool autoSearch() const { return m_interval != 0; }
    int interval() const { return m_interval; }
    // The timer runs only while a page with typing help is shown.
    void setPageShown(bool shown);
    bool isTimerRunning() const { return m_timer.isActive(); }
    const QTimer &timer() const { return m_timer; }

    bool isArmed(Grille grid) const { return m_arms.value(grid).armed; }
    HelpKind kind(Grille grid) const { return m_arms.value(grid).kind; }
    bool openNow() const { return m_openNow; }

    // --- Steps reported by the grids ---------------------------------------
    // Editing started in a cell whose column has that kind: name and team
    // cells arm their grid.
    void editStarted(Grille grid, HelpKind kind);
    // The text of the cell being edited changed: with automatic search on, a
    // name cell of an armed grid may open the list from the third character.
    void textChanged(Grille grid, HelpKind kind, const QString &text);
    // The cell's button: the list opens at once, whatever is typed; nothing
    // on a grid whose columns are locked.
    void buttonClicked(Grille grid, HelpKind kind, bool gridLocked = false);
    // F3: the list opens at once; a column without a list leaves the grid's
    // kind as it was.
    void askNow(Grille grid, HelpKind kind);
    // Editing of a cell ended; a name cell stays armed only when the user
    // went from the cell into the list of the same grid.
    void editEnded(Grille grid, HelpKind kind, bool focusInListOfGrid);

    // The routine: opens the list for the first armed grid when the open-now
    // flag is set, then clears both.
    void tick();

    // The grid the list is shown for, none when hidden (set by the list widget).
    std::optional<Grille> shownFor() const { return m_shownFor; }
    bool isShown() const { return m_shownFor.has_value(); }
    void setShownFor(std::optional<Grille> grid) { m_shownFor = grid; }

signals:
    void openRequested(qp::grid::Grille grid, qp::grid::HelpKind kind);

private:
    struct Arm {
        bool armed = false;
        HelpKind kind = HelpKind::None;
    };
    void arm(Grille grid, HelpKind kind);
    void applyTimer();

    QTimer m_timer;
    int m_interval = 0;
    bool m_pageShown = false;
    QMap<Grille, Arm> m_arms; // by grid, so the first armed grid is found in order
    bool m_openNow = false;
    std::optional<Grille> m_shownFor;
};

} // namespace qp::grid
