#pragma once

#include <QFile>
#include <QString>

namespace qp::bench
{

// A fresh, writable copy of a model database at `chemin`, for one run.
inline QString copieDeTravail(const QString &modele, const QString &chemin)
{
    QFile::remove(chemin);
    QFile::copy(modele, chemin);
    QFile(chemin).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return chemin;
}

} // namespace qp::bench
