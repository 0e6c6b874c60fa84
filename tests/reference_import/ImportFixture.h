#pragma once

// A temporary installation with a working database of the catalogue's
// structure, the settings and the scripted port, for the reference imports.

#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "database/NewDatabase.h"
#include "platform/TextFile.h"
#include "reference_import/ReferenceCommands.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariantMap>

namespace qp::test::refimport
{

// One new database per test executable, copied for every test.
inline QString modeleBase()
{
    static QTemporaryDir dossier;
    static const QString chemin = [] {
        const QString p = dossier.path() + QStringLiteral("/modele.db");
        createDatabase(p);
        return p;
    }();
    return chemin;
}

// The hexadecimal line form of a text line (its Windows-1252 bytes).
inline QString hexa(const QString &ligne)
{
    return QString::fromLatin1(textfile::toWindows1252(ligne).toHex().toUpper());
}

struct Fixture {
    TempInstall install;
    ScriptedInteraction ui;
    Session session;
    ProgramSettings settings;

    Fixture()
    {
        session.programFolder = install.programFolder();
        session.baseFolder = install.baseFolder();
        session.databasePath = install.path(QStringLiteral("base/Vindar.db"));
        QFile::copy(modeleBase(), session.databasePath);
        QFile(session.databasePath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        session.database.open(session.databasePath);
        settings.open(install.settingsFile());
    }

    Database &db() { return session.database; }
    reference_import::ReferenceContext context() { return {session, settings, ui}; }
    QString errImport() const { return session.fichierErrImport(); }
    QString errImportRefOff() const { return session.fichierErrImportRefOff(); }

    // Writes a Windows-1252 file of these lines, each ended by `fin`.
    QString fichier(const QString &nom, const QStringList &lignes, const QByteArray &fin = "\r\n")
    {
        const QString chemin = install.path(nom);
        QFile f(chemin);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const QString &l : lignes)
            f.write(textfile::toWindows1252(l) + fin);
        return chemin;
    }

    // A log as text.
    static QString lire(const QString &chemin)
    {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return textfile::fromWindows1252(f.readAll());
    }

    qint64 compter(const QString &sql, const QVariantList &valeurs = {})
    {
        return db().scalar(sql, valeurs).toLongLong();
    }
    QVariantMap ligne(const QString &sql, const QVariantList &valeurs = {})
    {
        const QList<QVariantMap> r = db().rows(sql, valeurs);
        return r.isEmpty() ? QVariantMap() : r.first();
    }
};

} // namespace qp::test::refimport
