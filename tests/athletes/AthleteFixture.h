#pragma once

// A new working database (with its categories, departments and leagues) and
// one competition, for the tests of athletes and entries.

#include "database/SearchKeys.h"
#include "model/athletes/CompetitionRules.h"
#include "platform/Database.h"
#include "testsupport/TestFiles.h"

namespace athletetest
{

struct Fixture {
    qp::test::DatabaseCopies copies;
    qp::Database db;
    qlonglong competition = 0;

    void createTemplate() { copies.create(); }

    // A fresh copy of the template with one competition starting 15/03/2025.
    void open()
    {
        db.open(copies.copy());
        competition = db.query("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition) "
                               "VALUES ('Cross test', 1, '2025-03-15')")
                          .lastInsertId()
                          .toLongLong();
    }

    void close() { db.close(); }

    qp::athletes::CompetitionRules rules() const
    {
        qp::athletes::CompetitionRules r;
        r.noCompetition = static_cast<qint32>(competition);
        r.debutCompetition = QDate(2025, 3, 15);
        r.categories.aujourdhui = QDate(2025, 3, 1);
        return r;
    }

    // Written as another tool would, then given its search keys as the
    // program does when it opens the file.
    qlonglong addAthlete(const QString &licence, const QString &nom, const QString &prenom, const QString &sexe,
                         qlonglong noCompetition = 0)
    {
        const qlonglong no =
            db.query("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, categorie, anneenaissance) "
                     "VALUES (?, ?, ?, ?, ?, 'SE', '1990')",
                     {noCompetition ? noCompetition : competition, licence, nom, prenom, sexe})
                .lastInsertId()
                .toLongLong();
        qp::schema::refreshAthleteSearchKeys(db, no);
        return no;
    }

    QVariant value(const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params); }
};

} // namespace athletetest
