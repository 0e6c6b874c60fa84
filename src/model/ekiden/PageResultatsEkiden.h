#pragma once

// What the buttons of an Ekiden event's team results page do, without
// widgets: the grid of the team entries under the page's filters, the
// ranking ("Calcul place"), the renumbering in the order shown and the
// qualification, with the messages the user meets.

#include "core/HelpersSql.h"
#include "grid/Declaration.h"
#include "rules/CriteresQualif.h"
#include "rules/ReglesEquipe.h"

#include <QList>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::ekiden
{

// The columns of the Ekiden team results grid, read only but for the places.
#define QP_EKIDEN_RESULT_COLUMNS(X)                                                                                    \
    X(tEngagementEkiden, place, .caption = "Place", .width = 50, .writable = true, .emptyLast = true)                  \
    X(tEngagementEkiden, performancecumul, .caption = "Temps cumul", .width = 90, .locked = true,                      \
      .sortField = "performancecumuln")                                                                                \
    X(tEngagementEkiden, qualif, .caption = "Qualif", .width = 45, .locked = true)                                     \
    X(tEquipe, nomequipe, .caption = "Equipe", .width = 160, .locked = true, .name = true)                             \
    X(tEquipe, indiceequipe, .caption = "N°", .width = 35, .locked = true)                                             \
    X(tEngagementEkiden, detailc, .caption = "Détail", .width = 320, .locked = true)                                   \
    X(tEngagementEkiden, record, .caption = "Rec.", .width = 40, .locked = true)                                       \
    X(tEngagementEkiden, performancecumuln, .visible = false, .locked = true)                                          \
    X(tEngagementEkiden, noengagement, .visible = false, .locked = true)
QP_GRID_COLUMNS(ResEkCol, QP_EKIDEN_RESULT_COLUMNS)

class PageResultatsEkiden
{
public:
    PageResultatsEkiden(Database &db, Interaction &ui, qint32 noEpreuveEk);

    qint32 noEpreuve() const { return m_noEpreuve; }
    // The filters of the page ("classer toutes les équipes" among them).
    rules::CriteresFiltreEquipe criteres;

    grid::Declaration grille() const;
    // The team entries under the page's filters (the grid adds the order).
    SqlStatement requeteGrille() const;

    // The comments of the event's team entries, each once, in order: the
    // choices of the comment filter.
    QStringList commentaires() const;

    // "Calcul place": the teams ranked, then the event's team podiums
    // deleted. False when it failed (the error was shown).
    bool CalculPlace();
    // Ctrl+R: places 1, 2, 3 ... in the order shown, the event's team
    // podiums deleted with them.
    bool Renumeroter(const QList<qint32> &noEngagements);
    // "Calcul qualif.", the event's criteria met in `triCriteres`.
    bool CalculQualif(const rules::TriQualif &triCriteres);

private:
    template <typename F> bool rapporterEk(F &&operation);
    Database &m_db;
    Interaction &m_ui;
    qint32 m_noEpreuve = 0;
};

} // namespace qp::ekiden
