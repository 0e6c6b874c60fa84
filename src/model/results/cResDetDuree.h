#pragma once

#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "rules/ContexteCourse.h"
#include "rules/DetailTours.h"

#include <QObject>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::results
{

// The columns of the lap grid, in design order; the lap's label and its
// cumulated time are computed by the query. The pace and the speed sort on
// their value (as text, 10'05'' came before 9'58'', and 9,5 km/h after
// 16,4).
#define QP_LAP_COLUMNS(X)                                                                                              \
    X(, libtour, .caption = "Tour", .width = 80, .locked = true)                                                       \
    X(tResultatDetailIndCrDuree, performance, .caption = "Temps", .width = 80, .writable = true, .editDigits = true)   \
    X(tResultatDetailIndCrDuree, allurevitesse, .caption = "km/h", .width = 60, .locked = true, .writable = true,      \
      .sortField = "allurevitessen", .builtFrom = {"performancen", "notour", "typetour"})                              \
    X(tResultatDetailIndCrDuree, alluretemps, .caption = "tp/1000", .width = 70, .locked = true, .writable = true,     \
      .sortField = "alluretempsn", .builtFrom = {"performancen", "notour", "typetour"})                                \
    X(, cumul, .caption = "Cumul", .width = 70, .locked = true)                                                        \
    X(tResultatDetailIndCrDuree, commentaire, .caption = "Commentaire", .width = 160, .writable = true)                \
    X(tResultatDetailIndCrDuree, noresultat, .caption = "_noresultat", .visible = false, .locked = true,               \
      .writable = true)                                                                                                \
    X(tResultatDetailIndCrDuree, noresultatdetail, .caption = "_noresultatdetail", .visible = false, .locked = true)   \
    X(tResultatDetailIndCrDuree, notour, .caption = "_notour", .visible = false, .locked = true, .writable = true)     \
    X(tResultatDetailIndCrDuree, performancen, .caption = "_performancen", .visible = false, .locked = true,           \
      .writable = true)                                                                                                \
    X(, cumuln, .caption = "_cumuln", .visible = false, .locked = true)                                                \
    X(, allurevitessen, .caption = "_allurevitessen", .visible = false, .locked = true)                                \
    X(tResultatDetailIndCrDuree, typetour, .caption = "_typetour", .visible = false, .locked = true, .writable = true) \
    X(tResultatDetailIndCrDuree, alluretempsn, .caption = "_alluretempsn", .visible = false, .locked = true,           \
      .writable = true, .builtFrom = {"performancen", "notour", "typetour"})

QP_GRID_COLUMNS(ColTour, QP_LAP_COLUMNS)

// The lap frame's buttons, by index.
enum class BoutonTour { NouveauTour, DernierTour, Supprimer, Imprimer, MajAllure };

// The laps of one result at a time of a race run over a fixed duration, as
// the lap frame under the results grid shows and edits them, without
// widgets. A lap row written recomputes its pace and the result's overall
// performance; perfGlobaleEcrite() then tells the results grid to re-read
// the result.
class cResDetDuree : public QObject
{
    Q_OBJECT

public:
    // `tri`: the sort the user chose for the race's laps (kept by the race's
    // results object from one showing of its page to the next).
    cResDetDuree(Database &db, rules::ContexteCourse course, const grid::Sort &tri = triInitial());
    ~cResDetDuree() override;

    // The laps in lap order, as they are first shown.
    static grid::Sort triInitial() { return {QStringLiteral("notour"), false}; }

    grid::GridModel &grille() { return *m_grille; }
    const rules::ContexteCourse &contexte() const { return m_course; }

    // The result whose laps are shown; nothing when no result row is current.
    std::optional<qint64> NoResultat() const { return m_noResultat; }
    // The frame's caption.
    QString caption() const { return m_caption; }
    // The competition's pace unit is km/h: the speed column shows, else the
    // time-per-1000-m column.
    bool uniteVitesse() const;
    // The frame takes edits (not while this workstation's range is defined
    // and switched off).
    bool actif() const;

    // Shows the laps of the result (nothing: none) of the given bib; answers
    // the row made current (none when the grid is empty). `resultatLu`: what
    // the results grid read of the result's row; a lap is added to it only
    // while it still holds its runner as read.
    std::optional<int> Affiche(std::optional<qint64> noResultat, const QVariant &dossard = {},
                               const schema::FieldValues &resultatLu = {});
    // Reads the laps again and answers the row of the lap `selection` (the
    // first row when 0 or absent; none when the grid is empty).
    std::optional<int> Refresh(qint64 selection = 0);

    // "Nouveau tour" (`fin` false) and the final partial lap: a lap after the
    // last one stored, written at once; answers its row (none when none was
    // added). After a final lap, 1018 and nothing added; the result deleted
    // or given another runner elsewhere, the collision (schema::collisionOf);
    // the laps are then shown as they stand.
    // Every function below throws when the database refuses the change.
    std::optional<int> Add(bool fin);
    // "Dernier tour": the last lap without a time becomes the final lap, else
    // a final lap is added. Answers the row made current.
    std::optional<int> AddLastTour();
    // "Supprimer": deletes the lap of the row (no other lap is renumbered)
    // and rewrites the overall performance. Answers the row made current.
    std::optional<int> Delete(int row);
    // The lap shifts from the lap of the row, the result's overall
    // performance written again from its laps. Answers the row made current.
    std::optional<int> DecaleTour(int row, bool versLaFin);
    // "Maj allure": the laps of the result shown (or of every result of the
    // race when none is) recomputed, comments of the speed check rewritten.
    // Answers the row made current and a 1013 for each lap whose time came
    // out negative.
    struct MajAllure {
        std::optional<int> row;
        QList<Finding> negatifs;
    };
    MajAllure UpdateAllure(bool resEnCours);

    bool boutonActif(BoutonTour b, int currentRow) const;

signals:
    // The overall performance of the result was rewritten from its laps.
    void perfGlobaleEcrite(qint64 noResultat);

private:
    grid::Declaration declaration();
    grid::CellVerdict verifierCellule(grid::RowEdit &row, grid::CellEdit &cell);
    grid::RowVerdict verifierLigne(grid::RowEdit &row);
    void ecrirePerfGlobale();
    // Back to the lap order before a lap is added.
    void trierParTour();
    // Leaves the edited row; false when it stays pending.
    bool quitterLigne();
    // Inside a lap's write: the result still holds its runner as read, and
    // has no final lap yet (1018).
    void resultatTelQueLu();
    // After a refused lap write: the laps as they stand (none when the
    // result is gone), the lap `selection` current.
    void apresRefus(const Error &e, qint64 selection = 0);

    Database &m_db;
    rules::ContexteCourse m_course;
    std::unique_ptr<grid::GridModel> m_grille;
    std::optional<qint64> m_noResultat;
    schema::RowAsRead m_resultatLu;
    QString m_caption;
};

} // namespace qp::results
