/*
 * Empties a list and refills it from an open query, which must still stand before its first row
 * because reading starts with next().
 */
#include "reference/FillerSteps.h"

#include <QSqlQuery>

namespace qp::reference
{

void remplirDepuisRequete(PickList &o, QSqlQuery &q, bool choixVide, std::optional<int> dataChoixVide,
                          const std::function<EntreeListe(const QSqlQuery &)> &entree)
{
    o.clear();
    if (choixVide)
        o.addText(QString(""), dataChoixVide);
    while (q.next()) {
        const EntreeListe e = entree(q);
        o.addText(e.texte, e.itemData);
    }
}

} // namespace qp::reference
