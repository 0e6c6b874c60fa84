#pragma once

#include <QString>
#include <QVariantList>
#include <map>
#include <optional>

namespace qp::shell
{

// What the menu state changes on one menu or item; an empty value leaves
// that side as it was.
struct EtatMenu {
    std::optional<bool> enabled;
    std::optional<bool> visible;
    bool operator==(const EtatMenu &) const = default;
};
// By object name (menu::...).
using EtatsMenus = std::map<QString, EtatMenu>;

// The main menus for a menu level (0 no usable database, 2 usable), a list
// (first element 1: a report preview is open) and the management type of the
// open competitions (0 none, 1 individual, 2 Ekiden). Only the changes are
// given: what the rules leave alone is absent.
EtatsMenus GestionMenuPrincipal(int niveau, const QVariantList &liste, int typeGestion);

} // namespace qp::shell
