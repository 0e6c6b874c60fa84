#pragma once

// Small helpers of the grids, lists and windows that need no widget.

#include "platform/Database.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

namespace qp
{

// The field a grid sorts on for a column bound to `champ` (exact
// comparison): "performance" sorts on "performancen", "libtour" and "cumul"
// on "notour", and so on; any other field sorts on itself.
QString GetChampTriNumerique(const QString &champ);

// Sorts the entries (keys[i], values[i]) by key, ascending; equal keys keep
// their order. Keys of 0 or below sort like any other key.
void TrierTableau(QList<qint32> &keys, QList<qint32> &values);

// Whether the record has a field of that name, letter case ignored.
bool IsChampExiste(const QSqlRecord &record, const QString &champ);

// Key of a control in the page control collection: its name without the
// three-letter type prefix, in lower case ("txtNomCourse" -> "nomcourse").
QString CleControlePage(const QString &nomControle);

// New Left and Top that centre a window on the screen; an axis where the
// window is as large as the screen or larger keeps its value.
struct Position {
    double left = 0;
    double top = 0;
};
Position CentrerForm(const Position &current, double width, double height, double screenWidth, double screenHeight);

// Index of the first item whose first `n` characters (its whole text when
// `n` is 0) equal the value, letter case ignored; nothing when none does.
// An empty value finds only an empty item, a value shorter than `n` only an
// item that short.
std::optional<int> IndexItemPremiersCaracteres(const QStringList &items, const QString &valeur, int n);

// A team of a competition, known by its name (and by its index when the
// index is a number).
struct EquipeCherchee {
    QString nomEquipe;
    QVariant indiceEquipe;
    qint32 noCompetition = 0;
};

// League and department of the team. Nothing when no team.
struct LigueDept {
    QString noLigue;
    QString noDept;
};
std::optional<LigueDept> LireLigueDeptEquipe(Database &db, const EquipeCherchee &equipe);

// Whether the table has a field of that name, letter case ignored.
bool IsChampExisteTable(Database &db, const QString &champ, const QString &table);
} // namespace qp
