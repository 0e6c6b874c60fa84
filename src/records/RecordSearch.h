#pragma once

// The search of the reference records that a performance equals or beats.

#include "platform/Database.h"

#include <QList>
#include <QString>

namespace qp::records
{

// One record found: its performance (text and signed value), category,
// holder and the level under which it was found.
struct InfoRecordBattu {
    QString performance;
    qint32 performanceN = 0;
    QString categorie;
    QString nom;
    QString prenom;
    QString niveau;
};

// The records of tRecord for the event and sex whose signed PerformanceN is
// greater than or equal to `performance` (already signed: smaller is better),
// level by level (D, R, N, E, M; the department is the attachment of D, the
// league that of R), in the official categories from `categorie` on ("VE":
// VE, SE and the given veteran and master categories). One record per
// category and level: the first row of each category in the query's order.
// `jointure`, `ordre` and `ordreManuel` are fixed program texts (a join
// condition on tCategorie, "ORDER BY ..."); an empty `ordreManuel` uses
// `ordre`. Timing kind "E" or "M" compares records of the other kind after a
// scaling by 10, except in short events (call code below "145", or "300" to
// "350"). `records` is refilled at each call. True when some query returned
// a row. A scaling beyond 32 bits raises the overflow error (6).
bool RechercherRecordBattu(Database &db, const QString &codeAppel, const QString &categorie, const QString &sexe,
                           qint32 performance, const QString &noLigue, const QString &noDept,
                           QList<InfoRecordBattu> &records, const QString &jointure, const QString &ordre,
                           const QString &ordreManuel, const QString &chrono, const QString &categorieVx,
                           const QString &categorieMx);

inline const QString kJointureRecordCategorie = QStringLiteral(" AND tCategorie.Categorie = tRecord.Categorie");
inline const QString kOrdreRecordBattu = QStringLiteral("ORDER BY Ordre, PerformanceN");

// The search joined to tCategorie and ordered by the category's Ordre, then
// by performance.
bool RechercherRecordBattu(Database &db, const QString &codeAppel, const QString &categorie, const QString &sexe,
                           qint32 performance, const QString &noLigue, const QString &noDept,
                           QList<InfoRecordBattu> &records, const QString &chrono, const QString &categorieVx,
                           const QString &categorieMx);

} // namespace qp::records
