#include "workspace/ui/Raccourcis.h"

#include "grid/ui/GridView.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "workspace/SaisieDonnee.h"
#include "workspace/Workspace.h"
#include "workspace/ui/AthletesPage.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryFormPage.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/PageCourse.h"
#include "workspace/ui/PageEngagementsEkiden.h"
#include "workspace/ui/PageResultatsEkiden.h"
#include "workspace/ui/PageResultatsInd.h"
#include "workspace/ui/TeamsPage.h"

#include <QApplication>
#include <QPushButton>

namespace qp::workspace
{

namespace
{

using competition::NodeType;
using competition::Page;

constexpr int kToucheF6 = kToucheF1 + 5;

// This workstation has a bib range for the current event that is not in force.
bool verrouEngagement(Workspace &ws)
{
    const competition::cCompetition *c = ws.competition();
    const events::cEpreuve *e = ws.epreuve();
    return c && e && c->UtilisationReseau() && e->PlageSaisieDefined() && !e->PlageSaisieActive();
}

// The same for the result range of the selected race.
bool verrouResultats(Workspace &ws)
{
    const competition::cCompetition *c = ws.competition();
    const races::cCourse *course = ws.course();
    return c && course && c->UtilisationReseau() && course->PlageSaisieDefined() && !course->PlageSaisieActive();
}

template <typename P> P *page(CompetitionWindow &w, Page p)
{
    return qobject_cast<P *>(w.page(p));
}

// A button of a page, as a click: nothing when it is disabled (its page's
// input lock) or missing.
bool cliquer(QPushButton *b)
{
    if (b && b->isEnabled())
        b->click();
    return true;
}

// The grid's own handling of the key pressed with Ctrl (F3, the page's keys).
bool toucheGrille(grid::ui::GridView *grille, int keyCode)
{
    if (!grille)
        return false;
    const int qtKey = keyCode >= kToucheF1 ? Qt::Key_F1 + (keyCode - kToucheF1) : keyCode;
    // Ctrl+N first leaves the cell for its neighbour, which ends its edit;
    // a value its check refuses stays in edit, and no row is asked for.
    if (keyCode == Qt::Key_N && !grille->moveForNewRow())
        return true;
    return grille->raccourci(qtKey, Qt::ControlModifier);
}

// Ctrl+E from any grid: the athlete of the entries page's current row
// erased, the bib kept.
bool effacerEngagement(Workspace &ws)
{
    if (!verrouEngagement(ws))
        ws.commandes().run(QStringLiteral("DeleteEngagement_Athlete"));
    return true;
}

bool listeEngagements(CompetitionWindow &w, int keyCode)
{
    Workspace &ws = w.workspace();
    auto *liste = page<EntryListPage>(w, Page::EntryList);
    if (!liste)
        return false;
    if (keyCode == kToucheF6)
        return cliquer(liste->button(1));
    if (verrouEngagement(ws))
        return true;
    if (toucheGrille(liste->grid(), keyCode))
        return true;
    switch (keyCode) {
    case Qt::Key_N:
        return cliquer(liste->button(0));
    case Qt::Key_S:
        ws.commandes().run(QStringLiteral("DeleteEngagement"));
        return true;
    case Qt::Key_E:
        return effacerEngagement(ws);
    case Qt::Key_L:
        // The team being typed is dropped with the row's other changes: written
        // first, it would make a team the row then leaves unused.
        if (liste->grid()->currentField() == QLatin1String("nomequipe")) {
            liste->grid()->cancelEdit();
            ws.saisieDonnee().AffecteEquipeNonLicencie(grid::Grille::EngagementListe);
        }
        return true;
    default:
        return false;
    }
}

bool ficheEngagement(CompetitionWindow &w, int keyCode)
{
    Workspace &ws = w.workspace();
    auto *fiche = page<EntryFormPage>(w, Page::EntryForm);
    if (!fiche)
        return false;
    const auto bouton = [fiche](int index) {
        return cliquer(fiche->button(QStringLiteral("cmdActionInfoAthleteEngagement(%1)").arg(index)));
    };
    if (keyCode == kToucheF6)
        return cliquer(fiche->button(QStringLiteral("cmdActionEgagementFiche(1)")));
    switch (keyCode) {
    case Qt::Key_N:
        return bouton(0);
    case Qt::Key_I:
        return bouton(5);
    case Qt::Key_S:
        return bouton(3);
    case Qt::Key_M:
        return bouton(1);
    case Qt::Key_E:
        return bouton(4);
    case Qt::Key_L:
        if (!verrouEngagement(ws))
            ws.saisieDonnee().AffecteEquipeNonLicencie(grid::Grille::EngagementFiche);
        return true;
    default:
        return false;
    }
}

bool resultats(CompetitionWindow &w, int keyCode)
{
    Workspace &ws = w.workspace();
    auto *p = page<PageResultatsInd>(w, Page::IndividualResults);
    if (!p)
        return false;
    // Under the result lock, nothing is typed, added or numbered here.
    if (verrouResultats(ws))
        return true;
    // A new result or the places numbered again show other laps: the lap
    // being typed is written first (refused, told, it stays to be mended).
    if ((keyCode == Qt::Key_N || keyCode == Qt::Key_R) && !ws.state().donnees().leaveRow(grid::Grille::DetailTours))
        return true;
    if (toucheGrille(&p->grille(), keyCode))
        return true;
    return keyCode == Qt::Key_E && effacerEngagement(ws);
}

// The grid of a page whose keys are Ctrl+N (a button), Ctrl+S (a command) and Ctrl+E.
bool grilleSimple(CompetitionWindow &w, grid::ui::GridView *grille, int keyCode, QPushButton *nouveau,
                  const QString &suppression)
{
    Workspace &ws = w.workspace();
    if (toucheGrille(grille, keyCode))
        return true;
    switch (keyCode) {
    case Qt::Key_N:
        return nouveau && cliquer(nouveau);
    case Qt::Key_S:
        if (suppression.isEmpty())
            return false;
        ws.commandes().run(suppression);
        return true;
    case Qt::Key_E:
        return effacerEngagement(ws);
    default:
        return false;
    }
}

// The Ekiden entries: the keys of the relay grid when it has the focus,
// else those of the team entries (Ctrl+N a new one, Ctrl+S deletes); Ctrl+E
// on either, as on every grid.
bool engagementsEkiden(CompetitionWindow &w, int keyCode)
{
    Workspace &ws = w.workspace();
    auto *p = page<PageEngagementsEkiden>(w, Page::EkidenEntries);
    if (!p)
        return false;
    grid::ui::GridView *relais = p->grilleRelais();
    if (QWidget *focus = QApplication::focusWidget(); focus && (focus == relais || relais->isAncestorOf(focus)))
        return toucheGrille(relais, keyCode) || (keyCode == Qt::Key_E && effacerEngagement(ws));
    if (toucheGrille(p->grilleEquipes(), keyCode))
        return true;
    switch (keyCode) {
    case Qt::Key_N:
        return cliquer(p->findChild<QPushButton *>(QStringLiteral("cmdActionEngagementEk(0)")));
    case Qt::Key_S:
        ws.commandes().run(QStringLiteral("DeleteEngagement"));
        return true;
    case Qt::Key_E:
        return effacerEngagement(ws);
    default:
        return false;
    }
}

} // namespace

bool GestionRaccourcis(CompetitionWindow &w, int keyCode)
{
    Workspace &ws = w.workspace();
    const auto type = competition::nodeType(ws.state().tree().selected());
    if (!type || !ws.competitions())
        return false;
    switch (*type) {
    case NodeType::Entries:
        switch (ws.competitions()->PageEngagement().value_or(Page::EntryList)) {
        case Page::EntryList:
            return listeEngagements(w, keyCode);
        case Page::EntryForm:
            return ficheEngagement(w, keyCode);
        case Page::EkidenEntries:
            return engagementsEkiden(w, keyCode);
        default:
            return false;
        }
    case NodeType::IndividualResults:
        return resultats(w, keyCode);
    case NodeType::Teams: {
        auto *p = page<TeamsPage>(w, Page::Teams);
        return p && grilleSimple(w, p->grid(), keyCode, p->button(0), QStringLiteral("DeleteEquipe"));
    }
    case NodeType::Athletes: {
        auto *p = page<AthletesPage>(w, Page::Athletes);
        return p && grilleSimple(w, p->grid(), keyCode, nullptr, QStringLiteral("DeleteAthlete"));
    }
    case NodeType::Race: {
        auto *p = page<PageCourse>(w, Page::Race);
        return p && grilleSimple(w, &p->grilleQualif(), keyCode, nullptr, {});
    }
    case NodeType::EkidenTeamResults: {
        auto *p = page<PageResultatsEkiden>(w, Page::EkidenTeamResults);
        return p && grilleSimple(w, p->grille(), keyCode, nullptr, {});
    }
    default:
        // The competition, event and race team results nodes have no shortcut.
        return false;
    }
}

} // namespace qp::workspace
