#pragma once

// A fresh working copy of a benchmark's model database, writable, taken
// before each run of a benchmark that writes.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace qp::bench
{

inline QString copieBase(const QTemporaryDir &dossier, const QString &modele)
{
    const QString chemin = dossier.filePath(QStringLiteral("travail.db"));
    QFile::remove(chemin);
    QFile::copy(modele, chemin);
    QFile(chemin).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return chemin;
}

} // namespace qp::bench
