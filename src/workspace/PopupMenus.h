#pragma once

#include "model/competition/TreeKey.h"
#include "model/competition/TypeGestion.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <map>
#include <optional>

namespace qp::competition
{
class cCompetition;
}

namespace qp::workspace
{

// One item of a popup menu: its object name (the name of its control array
// and its index, "mnuTvwCompetition_sm1(12)"), its caption, and the command
// it starts with its arguments; an item with items is a submenu.
struct PopupItem {
    QString name;
    QString caption;
    QString command;
    QVariantList args;
    // Arguments used instead when the open competitions are Ekiden ones.
    std::optional<QVariantList> argsEkiden;
    QList<PopupItem> items;

    bool isSubmenu() const { return !items.isEmpty(); }
    QVariantList argsFor(TypeGestion type) const
    {
        return type == TypeGestion::Ekiden && argsEkiden ? *argsEkiden : args;
    }
};

struct PopupMenu {
    QString name;    // "mnuTvwCompetition"
    QString caption; // the placeholder caption the user never sees
    QList<PopupItem> items;
};

// The eighteen popup menus of the main window, in their order, with every
// item: the grid menus, the opening dialog's, the category lists', the tree's
// and the network range list's.
const QList<PopupMenu> &popupMenus();
// A menu by name; throws for an unknown name.
const PopupMenu &popupMenu(const QString &name);
// An item (at any depth) by name; null when there is none.
const PopupItem *popupItem(const QString &name);

// What a tree popup depends on besides the node type.
struct ContextePopupArbre {
    TypeGestion typeGestion = TypeGestion::Individuel;
    int nbCoursesEpreuve = 0;   // races of the selected node's event
    bool multiCourse = false;   // the competition allows several races per entry list
    bool courseEnDuree = false; // the race of the selected results runs over a fixed duration
};

// The menu a right click in the tree shows for the selected node, with the
// visible state of its items by name. Nothing for the athletes node and any
// key that is not a node type.
struct PopupArbre {
    QString menu;
    std::map<QString, bool> visible;
};
std::optional<PopupArbre> popupArbre(competition::NodeType type, const ContextePopupArbre &contexte);

// The automatic bib assignment items of the competition's and the entries'
// popups, each with whether it is enabled: both disabled while the
// competition locks the automatic assignment. Nothing without a current
// competition.
std::optional<std::map<QString, bool>> ActiverMenuAffectDossard(const competition::cCompetition *courante);

// A line of the network range list of the event page and the state of the
// popup items it gives.
struct LigneReseau {
    QString key;                     // ends in _EP, _EV (bib lines) or _CP, _CV (race lines)
    QString poste;                   // the workstation holding the range, empty while free
    QString plage;                   // the result range number, as shown
    bool cloturee = false;           // the result range is closed (the line is dimmed)
    bool plageDejaDefinie = false;   // this workstation holds a range on the line's object
    bool resultatsDansPlage = false; // the race has individual results in that range
};
struct EtatItem {
    bool visible = true;
    bool enabled = true;
    bool operator==(const EtatItem &) const = default;
};
// Nothing for a key of another kind; `poste` is this workstation's name.
std::optional<std::map<QString, EtatItem>> popupReseau(const LigneReseau &ligne, const QString &poste);

} // namespace qp::workspace
