#pragma once

// A temporary installation with a working database of the catalogue's
// structure, the settings and the scripted port, for the reference imports.

#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "database/NewDatabase.h"
#include "platform/TextFile.h"
#include "platform/Zip.h"
#include "reference_import/ReferenceCommands.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        schema::createDatabase(p);
        return p;
    }();
    return chemin;
}

// A reason of a rejected line, with its five leading spaces.
inline QString raison(const QString &texte)
{
    return QStringLiteral("     ") + texte;
}

// The hexadecimal line form of a text line (its Windows-1252 bytes).
inline QString hexa(const QString &ligne)
{
    return QString::fromLatin1(toWindows1252(ligne).toHex().toUpper());
}

// Writes a Windows-1252 file of these lines, each ended by `fin`.
inline QString ecrireFichier(const QString &chemin, const QStringList &lignes, const QByteArray &fin = "\r\n")
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString &l : lignes)
        f.write(toWindows1252(l) + fin);
    return chemin;
}

// The member files of an official package: name -> lines.
using Membres = QMap<QString, QStringList>;

// A package whose every reference imports cleanly into a new database.
inline Membres paquetPropre()
{
    QStringList grille = {"296", "M", "SE", "E"};
    QStringList points = {"", "", "", ""};
    for (int i = 0; i < 24; ++i) {
        grille << QString::number(1000 + i);
        points << QString::number(100 - i);
    }
    return {
        {"Ref_EpreuveOff.txt",
         {"entête", "296\t10 KM ROUTE\t10 KM\tRe\tSMSF\tC\txxhxx'xx''\tE\t0\tN\t1\t\t10\tN\t\t10000\tR"}},
        {"Ref_Niveau_2010.txt", {"entête", points.join('\t'), grille.join('\t')}},
        {"Ref_TypeLicence.txt",
         {"entête", "COMP\tCompétition\t0\tN\t", "LOIS\tLoisirs\t1\tO\tcomp", "TP365\tTitre participation 365\t2\tN\t",
          "ENCA\tEncadrement\t3\tN\t"}},
        {"Ref_TypeLicence_Autorisation.txt", {"entête", "0\t1\tO\tN", "0\t2\tO\tN", "2\t3\tO\tO"}},
        {"ligue.txt",
         {"_HF\tHors France\t_HF\t5", "ARA\tAuvergne-Rhône-Alpes\t", "MAY\tMayotte\tO-M", "P-F\tPolynésie\tO-M",
          "W-F\tWalis et Futuna\tO-M", "IDF\tIle-de-France\t"}},
        {"Departement.txt",
         {"000\tHors France\t_HF\t3", "001\tAin\tARA", "976\tMayotte\tMAY", "987\tPolynésie\tP-F", "075\tParis\tIDF"}},
        {"ParamAppQuorel.txt", {"1\tMode temps réel\tO", "2\tautre\tx"}},
    };
}

// Writes the package into the program's folder, its members first into
// `brouillon`, protected by that password.
inline QString ecrirePaquet(const QString &dossierProgramme, const QString &brouillon, const Membres &membres,
                            const QString &motDePasse = kMotDePasseReferentielDefaut)
{
    QStringList chemins;
    for (auto it = membres.cbegin(); it != membres.cend(); ++it)
        chemins << ecrireFichier(brouillon + "/" + it.key(), it.value());
    const QString paquet = dossierProgramme + "/" + reference_import::kFichierReferentiel;
    if (!zip::compressFiles(chemins, paquet, motDePasse))
        qFatal("package not written");
    return paquet;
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

    // A Windows-1252 file of the installation.
    QString fichier(const QString &nom, const QStringList &lignes, const QByteArray &fin = "\r\n")
    {
        return ecrireFichier(install.path(nom), lignes, fin);
    }
    QString paquet(const Membres &membres, const QString &motDePasse = kMotDePasseReferentielDefaut)
    {
        return ecrirePaquet(session.programFolder, install.path("membres"), membres, motDePasse);
    }

    // A log as text.
    static QString lire(const QString &chemin)
    {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return fromWindows1252(f.readAll());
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

// Every row of `tables`, field by field: two equal snapshots mean nothing
// was added, changed or deleted.
inline QString instantane(Database &db, const QStringList &tables)
{
    QString out;
    for (const QString &t : tables)
        for (const QVariantMap &row : db.rows(QString("SELECT * FROM %1 ORDER BY rowid").arg(t)))
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                out += it.key() + "=" + it.value().toString() + ";";
    return out;
}

} // namespace qp::test::refimport
