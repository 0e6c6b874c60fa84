#pragma once

// The search of the reference records that a performance equals or beats.

#include "core/HelpersSql.h"
#include "platform/Database.h"
#include "records/RecordLabels.h"

#include <QHash>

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

// The performance whose beaten records are searched.
struct RecordCherche {
    QString codeAppel;
    QString categorie; // "VE": VE, SE and the given veteran and master categories
    QString sexe;
    qint32 performance = 0; // already signed: smaller is better
    QString noLigue;        // attachment of the regional records
    QString noDept;         // attachment of the departmental records
    QString chrono;         // timing kind "E" or "M"; anything else compares every record
    QString categorieVx;
    QString categorieMx;
};

struct RecordsBattus {
    bool trouve = false; // some query returned a row
    QList<InfoRecordBattu> records;
};

// The records of tRecord for the event and sex whose signed PerformanceN is
// greater than or equal to the performance, level by level (D, R, N, E, M;
// the department is the attachment of D, the league that of R), in the
// official categories from the given one on. One record per category and
// level: the first row of each category, the categories by their Ordre in
// tCategorie, then by performance. Timing kind "E" or "M" compares records
// of the other kind after a scaling by 10, except in short events (call code
// below "145", or "300" to "350"). A scaling beyond 32 bits raises the
// overflow error (6).
RecordsBattus RechercherRecordBattu(Database &db, const RecordCherche &cherche);

// The same search for many performances (a whole race's detection): the
// records of each event are read once and searched in memory, the official
// categories of each search category once. Made for one run: records
// changed meanwhile are not seen.
class RechercheRecords
{
public:
    explicit RechercheRecords(Database &db) : m_db(db) {}
    RecordsBattus rechercher(const RecordCherche &cherche);

private:
    struct Ligne {
        InfoRecordBattu info; // its level left empty
        QString niveau;
        QString sexe;
        QString rattachement;
        QVariant performanceN;
    };
    // The records of an event by level, sex and attachment (case folded), in
    // the search's order.
    using Groupes = QHash<QString, QList<Ligne>>;
    const Groupes &recordsEpreuve(const QString &codeAppel);
    const QStringList &categoriesOfficielles(const QString &categorie);

    Database &m_db;
    QHash<QString, Groupes> m_epreuves;
    QHash<QString, QStringList> m_categories;
    const QStringList m_niveaux = GetDicoNiveauRecord(false).keys();
};

} // namespace qp::records
