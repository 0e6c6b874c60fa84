#pragma once

#include "core/HelpersSql.h"
#include "grid/Declaration.h"
#include "printing/FiltreIndiv.h"
#include "reference/PickList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::printing
{

using reference::PickItem;
using reference::PickList;
using reference::PickListKind;

// The columns of the filter editor's grid, in their design order: every
// field of the race's stored filters, written in place. The limitation is
// masked by the row's unit.
#define QP_FILTER_COLUMNS(X)                                                                                           \
    X(tFiltreIndiv, nomfiltre, .caption = "Libellé", .width = 170, .writable = true, .name = true)                     \
    X(tFiltreIndiv, sexe, .caption = "Sx.", .width = 35, .writable = true)                                             \
    X(tFiltreIndiv, typeparticipant, .caption = "Challenge", .width = 80, .writable = true,                            \
      .help = grid::HelpKind::ParticipantTypes)                                                                        \
    X(tFiltreIndiv, unitelimitation, .caption = "Type  limitation", .width = 100, .writable = true,                    \
      .help = grid::HelpKind::LimitUnits)                                                                              \
    X(tFiltreIndiv, performance, .caption = "Limitation", .width = 90, .writable = true, .editDigits = true,           \
      .editEmptyDigits = true, .builtFrom = {"unitelimitation"})                                                       \
    X(tFiltreIndiv, nofiltre, .caption = "_nofiltre", .visible = false, .locked = true)                                \
    X(tFiltreIndiv, nocourse, .caption = "_nocourse", .visible = false, .locked = true)                                \
    X(tFiltreIndiv, categories, .caption = "_catégories", .visible = false, .writable = true)                          \
    X(tFiltreIndiv, performancen, .caption = "_performancen", .visible = false, .writable = true)

QP_GRID_COLUMNS(ColFiltre, QP_FILTER_COLUMNS)

// The race whose filters are edited, as the editor needs it.
struct CourseFiltres {
    qint32 noCourse = 0;
    QString nomCourse;
    qint32 noCompetition = 0;
    bool categorieVx = false; // the competition lists its veteran categories
    bool categorieMx = false; // and its master categories
};

// The stored print filters of one race's individual results (tFiltreIndiv)
// and the rules of their editor: what a new filter holds, the categories
// ticked for the current filter, the checks of a typed cell and the forms
// of the limitation. One object serves the workspace; Parent changes with
// the race. Database failures are thrown (qp::Error); the editor reports
// them and keeps the user's edit.
class cFiltreRes
{
public:
    explicit cFiltreRes(Database &db) : m_db(db) {}

    bool TriDecroissant = false;
    ColFiltre ChampTri = ColFiltre::nomfiltre;

    void setParent(const CourseFiltres &course) { m_course = course; }
    const CourseFiltres &Parent() const { return m_course; }
    // "Filtre(s) d'impression des résultats individuels : " and the race's name.
    QString titreEditeur() const;

    // The race's filters in the editor's order (ChampTri, then the key).
    SqlStatement GetReqFiltre() const;
    QList<FiltreIndiv> Refresh() const;
    // The editor's grid over the same rows and order. A typed cell goes
    // through ControleSaisieCellule (a refusal brings the old value back);
    // the categories are written by the ticks, as a hidden column.
    grid::Declaration grille() const;
    grid::Query requeteGrille() const;
    // The filters of a race as the print dialog offers them: by event, race
    // order, race and name.
    static QList<FiltreIndiv> filtresCourse(Database &db, qint32 noCourse);

    // A new filter of the race: only nocourse is set.
    FiltreIndiv Add();
    void Delete(qint32 nofiltre);
    // Saves the row's cells; a value longer than its field (714), a sex
    // other than M or F (623) or a refusal of the database raises qp::Error.
    void enregistrer(const FiltreIndiv &filtre);

    // The categories of the current filter in the editor's list: every
    // category of tCategorie (veteran and master ones as the competition
    // uses them), the filter's ones ticked, the all-categories rule applied.
    PickList GetCategorieMultiple(const FiltreIndiv &courant); // a list view
    // A tick of the all-categories item greys and ticks the others.
    static void GestionCategMult(PickList &liste, qsizetype index);
    // Ticks or unticks every item, each through the all-categories rule.
    static void SelectionAllCategMult(PickList &liste, bool cocher);
    // Writes the ticks into the current filter when they differ from what
    // it holds; true when something was written.
    bool SavCategorieMultiple(const PickList &liste, FiltreIndiv &courant);
    // "SE-JU", "TC" or "".
    QString GetLibelleCategorieMultiple() const;

    // --- the editor's cell rules ---
    // The checked value of a typed cell (a sex comes back in upper case).
    static QVariant ControleSaisieCellule(const QString &champ, const QVariant &valeur);
    // The limitation as the user edits it: its digits as one number
    // (45'00'' gives 4500; no digit gives 99999999).
    static QString performanceEnEdition(const QVariant &performance);
    // The limitation typed, written with the mask of the row's unit: the
    // shown text into performance and the digits into performancen ("",
    // "0" and 99999999 empty both). Another unit leaves the limitation
    // Null. A text that is not a whole number's digits, or one too large
    // for the limit, throws "Format de performance non valide" (1013) and
    // leaves the filter as it was.
    static void affecterPerformance(FiltreIndiv &filtre, const QString &saisie);
    // A unit taken from the list: another unit than the stored one drops the limitation.
    static void changerUnite(FiltreIndiv &filtre, const QString &unite);
    // The units of the list, the empty one first.
    static QStringList unitesLimitation();
    // The participant types of the race's competition.
    PickList typesParticipant() const;

private:
    Database &m_db;
    CourseFiltres m_course;
    QVariant m_categories; // the categories of the current filter, as stored
};

} // namespace qp::printing
