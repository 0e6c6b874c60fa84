#pragma once

// A working database, an installation folder for the files and the log, and
// the scripted port, for the tests of the text imports.

#include "exchange/ImportDriver.h"
#include "platform/Database.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace importtest
{

struct Fixture {
    qp::test::DatabaseCopies copies;
    std::unique_ptr<qp::test::TempInstall> install;
    qp::Database db;
    qp::test::ScriptedInteraction ui;

    void createTemplate() { copies.create(); }
    void open()
    {
        install = std::make_unique<qp::test::TempInstall>();
        db.open(copies.copy());
        ui = {};
    }
    void close() { db.close(); }

    QString logPath() const { return install->path("ErrImport.log"); }
    QString file(const QString &name) const { return install->path(name); }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    QByteArray log() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs one import with the user's answer at the count box.
    qp::exchange::IssueImport run(qp::exchange::TextImporter &importer, const QString &path,
                                  qp::exchange::ContexteFichier *out = nullptr)
    {
        qp::exchange::ContexteFichier c;
        c.Fichier = path;
        c.MsgFin = QStringLiteral("Importation terminée.");
        const auto issue = qp::exchange::ImporterFichierTexte(db, ui, c, importer, {.fichierLog = logPath()});
        if (out)
            *out = c;
        return issue;
    }

    // Every row of the tables, in key order: what an undone import must leave.
    QByteArray snapshot(const QStringList &tables)
    {
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (const QString &t : tables) {
            QSqlQuery q = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
            while (q.next()) {
                for (int i = 0; i < q.record().count(); ++i)
                    h.addData(q.value(i).toString().toUtf8() + '\x1f');
                h.addData("\n");
            }
            h.addData(t.toUtf8());
        }
        return h.result();
    }
};

} // namespace importtest
