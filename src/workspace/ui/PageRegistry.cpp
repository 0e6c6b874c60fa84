/*
 * Turns a page index into the widget that shows it. standardPages() fills a registry with one
 * factory per page built, and create() later looks the index up and runs its factory. No widget is
 * kept here, so each call to create() builds a new one.
 */
#include "workspace/ui/PageRegistry.h"

#include "workspace/ui/AthletesPage.h"
#include "workspace/ui/EntryFormPage.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/EventPage.h"
#include "workspace/ui/PageCompetition.h"
#include "workspace/ui/PageCourse.h"
#include "workspace/ui/PageEngagementsEkiden.h"
#include "workspace/ui/PageResultatsEkiden.h"
#include "workspace/ui/PageResultatsEquipe.h"
#include "workspace/ui/PageResultatsInd.h"
#include "workspace/ui/TeamsPage.h"

#include <QWidget>

namespace qp::workspace
{

QWidget *PageRegistry::create(competition::Page page, Workspace &workspace, QWidget *parent) const
{
    // Looked up with find(), as operator[] would insert an empty factory and make has() answer
    // true for a page nobody added.
    const auto it = m_factories.find(page);
    QWidget *w = it != m_factories.end() ? it->second(workspace, parent) : new QWidget(parent);
    // Set after the factory has run, so it replaces a name the page's constructor gave itself; the
    // number is the enum's value, so renumbering Page renames the widgets.
    w->setObjectName(QStringLiteral("fraPropriete(%1)").arg(static_cast<int>(page)));
    return w;
}

PageRegistry standardPages()
{
    // add() assigns by index: a second factory for the same page silently replaces the first.
    PageRegistry pages;
    // Each page adds itself here as its subsystem is built.
    pages.add(competition::Page::Competition, [](Workspace &w, QWidget *p) { return new PageCompetition(w, p); });
    pages.add(competition::Page::Event, [](Workspace &w, QWidget *p) { return new EventPage(w, p); });
    pages.add(competition::Page::Race, [](Workspace &w, QWidget *p) { return new PageCourse(w, p); });
    pages.add(competition::Page::TeamResults, [](Workspace &w, QWidget *p) { return new PageResultatsEquipe(w, p); });
    pages.add(competition::Page::EntryList, [](Workspace &w, QWidget *p) { return new EntryListPage(w, p); });
    pages.add(competition::Page::Athletes, [](Workspace &w, QWidget *p) { return new AthletesPage(w, p); });
    pages.add(competition::Page::EntryForm, [](Workspace &w, QWidget *p) { return new EntryFormPage(w, p); });
    pages.add(competition::Page::IndividualResults,
              [](Workspace &w, QWidget *p) { return new PageResultatsInd(w, p); });
    pages.add(competition::Page::Teams, [](Workspace &w, QWidget *p) { return new TeamsPage(w, p); });
    pages.add(competition::Page::EkidenEntries,
              [](Workspace &w, QWidget *p) { return new PageEngagementsEkiden(w, p); });
    // Like the TeamResults page, this one is created empty and calls charger() when visibleChanged
    // finds it visible.
    pages.add(competition::Page::EkidenTeamResults,
              [](Workspace &w, QWidget *p) { return new PageResultatsEkiden(w, p); });
    return pages;
}

} // namespace qp::workspace
