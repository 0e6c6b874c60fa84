#include "reference/FillerSteps.h"

#include <QSqlQuery>

namespace qp::reference
{

void etendreLongueur(int &maxLongueur, const QString &texte)
{
    if (texte.size() > maxLongueur)
        maxLongueur = static_cast<int>(texte.size());
}

void remplirDepuisRequete(PickList &o, QSqlQuery &q, bool choixVide, std::optional<int> dataChoixVide, int &maxLongueur,
                          const std::function<EntreeListe(const QSqlQuery &)> &entree)
{
    o.clear();
    if (choixVide)
        o.addText(QString(""), dataChoixVide);
    while (q.next()) {
        const EntreeListe e = entree(q);
        etendreLongueur(maxLongueur, e.texte);
        o.addText(e.texte, e.itemData);
    }
}

} // namespace qp::reference
