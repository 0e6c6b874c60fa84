#pragma once

// A new working database (the program's own structure and seed rows) copied
// for each test: what the rules work on.

#include "platform/Database.h"
#include "testsupport/TestFiles.h"

namespace rulestest
{

class Base
{
public:
    Base() { m_copies.create(); }

    // A fresh copy of the new database, opened.
    void fresh()
    {
        db.close();
        db.open(m_copies.copy());
    }

    qlonglong insert(const QString &sql, const QVariantList &params = {})
    {
        db.exec(sql, params);
        return db.scalar("SELECT last_insert_rowid()").toLongLong();
    }
    int count(const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toInt(); }

    qp::Database db;

private:
    qp::test::DatabaseCopies m_copies;
};

} // namespace rulestest
