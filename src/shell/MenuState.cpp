/*
 * Works out which menu entries change for a given level, list and management type, and returns
 * them as a map by object name. The three inputs are tested in that order: level 0 settles the
 * result before the list is looked at, and a non-empty list settles it before the type is. The map
 * is no full state: a name that is absent, or a side left empty, means no change there.
 */
#include "shell/MenuState.h"

#include "shell/MenuNames.h"

namespace qp::shell
{

namespace
{
// Indexing adds an empty EtatMenu for a new name, so setting one side leaves the other unset.
void enable(EtatsMenus &m, const QString &name, bool on)
{
    m[name].enabled = on;
}
void show(EtatsMenus &m, const QString &name, bool on)
{
    m[name].visible = on;
}
} // namespace

EtatsMenus GestionMenuPrincipal(int niveau, const QVariantList &liste, int typeGestion)
{
    EtatsMenus m;
    if (niveau == 0) {
        // Only the separator and "Quitter" of "Compétition"; "Base", "Fenêtre"
        // and "?" keep their state so that another database can be loaded.
        for (int i = 0; i <= 8; ++i)
            enable(m, menu::competition(i), false);
        enable(m, menu::kChronometre, false);
        enable(m, menu::kLecteurCodeBar, false);
        enable(m, menu::kMaj, false);
        return m;
    }
    if (!liste.isEmpty()) {
        bool numeric = false;
        // A non-empty list whose first element is not the number 1 gives an empty map, so nothing
        // changes.
        if (liste.first().toDouble(&numeric) == 1.0 && numeric)
            show(m, menu::kFermerImp, true);
        return m;
    }
    if (typeGestion != 0) {
        show(m, menu::competition(8), true);
        enable(m, menu::base(2), false);
        // Type 1 enables Cross and Hors Stade and disables Ekiden; type 2 does the reverse.
        enable(m, menu::nouvelleCompetition(0), typeGestion == 1);
        enable(m, menu::nouvelleCompetition(1), typeGestion == 2);
        enable(m, menu::nouvelleCompetition(2), typeGestion == 1);
    } else {
        show(m, menu::competition(8), false);
        enable(m, menu::base(2), true);
        for (int i = 0; i <= 2; ++i)
            enable(m, menu::nouvelleCompetition(i), true);
        for (int i = 0; i <= 10; ++i)
            enable(m, menu::competition(i), true);
    }
    show(m, menu::kFermerImp, false);
    enable(m, menu::competition(6), true);
    enable(m, menu::kChronometre, true);
    enable(m, menu::kLecteurCodeBar, true);
    enable(m, menu::kMaj, true);
    return m;
}

} // namespace qp::shell
