#include "database/maintenance/FileCheck.h"

#include "platform/HandedInDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace qp::maintenance
{

namespace
{

// Tables that every structure of the program has had, from its first version on.
const QStringList kTablesDeBase = {QStringLiteral("tCompetition"), QStringLiteral("tLicencie"),
                                   QStringLiteral("tClub")};

Error refus(const QString &text, const QString &source, const QString &detail = {})
{
    return Error(kDatabaseErrorNumber, text, source, detail);
}

} // namespace

void controlerFichierBdd(const QString &path, const QString &source)
{
    const QString nom = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        throw databaseFileNotFound(nom, source);
    Database probe;
    try {
        probe.openReadOnly(path);
    } catch (const Error &) {
        throw refus(QStringLiteral("Le fichier %1 n'est pas une base de données.").arg(nom), source);
    }
    bool complete = true;
    QString verdict;
    try {
        // The tables make the file the program's; a file without a structure
        // version is of the first structure, which the version check upgrades.
        for (const QString &table : kTablesDeBase)
            complete = complete && probe.tableExists(table);
        if (complete)
            verdict = probe.scalar(QStringLiteral("PRAGMA quick_check")).toString();
    } catch (const Error &e) {
        verdict = e.description(); // the engine could not even read it through
        complete = true;
    }
    if (!complete)
        throw refus(QStringLiteral("Le fichier %1 n'est pas une base de données de QUOREL.").arg(nom), source);
    if (verdict != QLatin1String("ok"))
        throw refus(QStringLiteral("La base de données %1 est endommagée : %2").arg(nom, verdict), source, verdict);
    refuserSchemaEtranger(probe, nom, source);
    probe.close();
    // The engine writes its journal beside the file: both must be writable.
    const QFileInfo info(path);
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        throw refus(QStringLiteral("La base de données %1 est en lecture seule : elle ne peut pas servir de base "
                                   "de travail.")
                        .arg(nom),
                    source);
}

} // namespace qp::maintenance
