#pragma once

#include "reference/PickList.h"

#include <QString>
#include <functional>
#include <optional>

class QSqlQuery;

namespace qp::reference
{

// One entry of a combo or list box: its text and, where the filler sets one,
// its item data.
struct EntreeListe {
    QString texte;
    std::optional<int> itemData;
};

// The steps that the combo and list fillers share, on a query already open:
// the target is emptied, a blank first choice is added when asked (with
// `dataChoixVide` as item data when given), then one entry per row in query
// order.
void remplirDepuisRequete(PickList &o, QSqlQuery &q, bool choixVide, std::optional<int> dataChoixVide,
                          const std::function<EntreeListe(const QSqlQuery &)> &entree);

} // namespace qp::reference
