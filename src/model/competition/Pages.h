#pragma once

#include "grid/Grille.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace qp::competition
{

class FormState;

// The property pages of the workspace, by their index: one page per kind of
// tree node, one visible at a time.
enum class Page : int {
    EntryList = 0,
    Event = 1,
    Competition = 2,
    Teams = 3,
    EntryForm = 4,
    Athletes = 5,
    IndividualResults = 6,
    Race = 7,
    TeamResults = 8,
    EkidenEntries = 9,
    EkidenTeamResults = 10, // an Ekiden event's team results
};
inline constexpr int kPageCount = 11;

// The grid of the entries on an entries page (the list, the form, an Ekiden
// event's team entries).
constexpr grid::Grille grilleEngagements(Page page)
{
    switch (page) {
    case Page::EntryForm:
        return grid::Grille::EngagementFiche;
    case Page::EkidenEntries:
        return grid::Grille::EngagementEkiden;
    default:
        return grid::Grille::EngagementListe;
    }
}

// The page area of the workspace without widgets: which page is shown, the
// two timers that the pages start (the typing-help pause and the network
// range refresh) and the save buttons that an edit shows. The domain objects
// switch pages here; the window follows.
class Pages : public QObject
{
    Q_OBJECT
public:
    explicit Pages(QObject *parent = nullptr);
    ~Pages() override;

    // Hides every page and stops both timers; run before a page is shown.
    void InitFramePropriete();
    void show(Page page);
    std::optional<Page> visible() const { return m_visible; }
    bool isVisible(Page page) const { return m_visible == page; }

    // timAideSaisie and timRefreshReseau (4 s while an event page of a
    // competition in network use is shown).
    void setAideSaisie(bool running);
    void setRefreshReseau(bool running);
    bool aideSaisie() const { return m_aideSaisie; }
    bool refreshReseau() const { return m_refreshReseau; }

    // A page button by its control name ("cmdActionCompet(0)" is the
    // competition page's "Enregistrer").
    void setButtonVisible(const QString &name, bool visible);
    bool buttonVisible(const QString &name) const { return m_buttons.contains(name); }

    // The controls of a page (the pages that have their view state: the
    // competition and race pages), created on first use.
    FormState &view(Page page);
    // A page's caption ("Liste des engagé(e)s : Cross court").
    void setCaption(Page page, const QString &caption);
    QString caption(Page page) const { return m_captions.value(static_cast<int>(page)); }

    // Whether a group of a page's controls takes input ("saisieEngagement":
    // the entries may be typed at this workstation); true until told.
    void setInputEnabled(const QString &name, bool enabled);
    bool inputEnabled(const QString &name) const { return !m_disabled.contains(name); }

    // The count a page shows beside its buttons ("12 engagements").
    void setCountText(Page page, const QString &text);
    QString countText(Page page) const { return m_counts.value(static_cast<int>(page)); }

Q_SIGNALS:
    void visibleChanged();
    void captionChanged(qp::competition::Page page);
    void inputEnabledChanged(const QString &name);
    void timersChanged();
    void buttonChanged(const QString &name);
    void countTextChanged(qp::competition::Page page);
    // The workspace window takes input again (true), or not while a
    // WorkspaceDisabled holds it (false).
    void windowEnabledChanged(bool enabled);

private:
    friend class WorkspaceDisabled;

    std::optional<Page> m_visible;
    bool m_aideSaisie = false;
    bool m_refreshReseau = false;
    QSet<QString> m_buttons;
    std::array<std::unique_ptr<FormState>, kPageCount> m_views;
    QHash<int, QString> m_captions;
    QSet<QString> m_disabled;
    QHash<int, QString> m_counts;
    int m_windowDisabled = 0;
};

// Keeps the workspace window from taking input while a bulk change lets the
// window's events through; the window takes input again when the last one
// goes, however the change ends. release() does it sooner (before the change
// reports what it met).
class WorkspaceDisabled
{
public:
    explicit WorkspaceDisabled(Pages &pages);
    ~WorkspaceDisabled() { release(); }
    WorkspaceDisabled(const WorkspaceDisabled &) = delete;
    WorkspaceDisabled &operator=(const WorkspaceDisabled &) = delete;
    void release();

private:
    Pages *m_pages;
};

} // namespace qp::competition
