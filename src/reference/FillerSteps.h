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

// Raises the caller's longest length to the text's length; never lowers it.
void etendreLongueur(int &maxLongueur, const QString &texte);

// The steps that the combo and list fillers share, on a query already open:
// the target is emptied, a blank first choice is added when asked (with
// `dataChoixVide` as item data when given; it does not count for the
// length), then one entry per row in query order, each raising
// `maxLongueur`. A failure while reading leaves the entries added so far.
void remplirDepuisRequete(PickList &o, QSqlQuery &q, bool choixVide, std::optional<int> dataChoixVide, int &maxLongueur,
                          const std::function<EntreeListe(const QSqlQuery &)> &entree);

} // namespace qp::reference
