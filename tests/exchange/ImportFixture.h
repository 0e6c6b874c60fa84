#pragma once

// A working database, an installation folder for the files and the log, and
// the scripted port, for the tests of the text imports.

#include "exchange/ImportDriver.h"
#include "model/athletes/Athlete.h"
#include "platform/Database.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QUuid>

#include <functional>

namespace importtest
{

// The scripted port, with a look at the world each time a box is shown.
struct ProbedInteraction : qp::test::ScriptedInteraction {
    using ScriptedInteraction::message;
    std::function<void(const qp::MessageBox &)> pendantMessage;
    qp::Answer message(const qp::MessageBox &box) override
    {
        if (pendantMessage)
            pendantMessage(box);
        return ScriptedInteraction::message(box);
    }
};

// Whether another workstation could write into the database file now: a
// second connection that does not wait writes a row of its own and commits.
inline bool autrePosteEcrit(const QString &path)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(path);
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (other.open()) {
            QSqlQuery q(other);
            ok = q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                 q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tAutrePoste (n INTEGER)")) &&
                 q.exec(QStringLiteral("INSERT INTO tAutrePoste (n) VALUES (1)")) && q.exec(QStringLiteral("COMMIT"));
            if (!ok)
                q.exec(QStringLiteral("ROLLBACK"));
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The athlete context of an import into the competition, whose categories
// are those of its start.
inline qp::athletes::AthleteContext context(qp::Database &db, qp::Interaction &ui, qint32 noCompetition,
                                            QDate debut = QDate(2025, 3, 15))
{
    qp::athletes::CompetitionRules r;
    r.noCompetition = noCompetition;
    r.debutCompetition = debut;
    r.categories.aujourdhui = QDate(2025, 3, 1);
    return {db, ui, r};
}

// One line of random cells for the fuzzing of an import: numbers below
// `maxNombre`, names (`nom` and a digit), one random byte, long texts,
// negative numbers, and with a seventh kind numbers beyond 32 bits; some
// cells empty.
struct CellulesAleatoires {
    int maxCellules = 12;
    int sortes = 6;
    int maxNombre = 50;
    QByteArray nom{};
};
inline QByteArray ligneAleatoire(QRandomGenerator &rng, const CellulesAleatoires &c)
{
    QByteArray bytes;
    const int fields = int(rng.bounded(c.maxCellules));
    for (int j = 0; j < fields; ++j) {
        if (j)
            bytes += '\t';
        const int k = int(rng.bounded(c.sortes));
        if (k == 0)
            bytes += QByteArray::number(rng.bounded(c.maxNombre));
        else if (k == 1)
            bytes += c.nom + QByteArray::number(rng.bounded(3));
        else if (k == 2)
            bytes += char(rng.bounded(256));
        else if (k == 3)
            bytes += QByteArray(int(rng.bounded(300)), 'Z');
        else if (k == 4)
            bytes += "-5";
        else if (k == 5)
            bytes += "99999999999";
    }
    return bytes + "\r\n";
}

struct Fixture {
    qp::test::DatabaseCopies copies;
    std::unique_ptr<qp::test::TempInstall> install;
    qp::Database db;
    ProbedInteraction ui;

    void createTemplate() { copies.create(); }
    void open()
    {
        install = std::make_unique<qp::test::TempInstall>();
        db.open(copies.copy());
        ui = ProbedInteraction();
        ecrituresPossibles.clear();
    }
    void close() { db.close(); }

    // Every box from now on notes whether another workstation could write.
    QList<bool> ecrituresPossibles;
    void sonderEcritures()
    {
        ui.pendantMessage = [this](const qp::MessageBox &) { ecrituresPossibles.append(autrePosteEcrit(db.path())); };
    }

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
    // The log as the user reads it (it is written in Windows-1252).
    QString logText() const
    {
        QStringDecoder decoder("windows-1252");
        return decoder(log());
    }

    // Runs one import with the user's answer at the count box.
    qp::exchange::IssueImport run(qp::exchange::TextImporter &importer, const QString &path,
                                  qp::exchange::ContexteFichier *out = nullptr,
                                  qp::exchange::OptionsImport options = {})
    {
        qp::exchange::ContexteFichier c;
        c.Fichier = path;
        c.MsgFin = QStringLiteral("Importation terminée.");
        options.fichierLog = logPath();
        const auto issue = qp::exchange::ImporterFichierTexte(db, ui, c, importer, options);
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
