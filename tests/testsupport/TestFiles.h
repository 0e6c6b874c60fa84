#pragma once

#include <QString>
#include <QTemporaryDir>

namespace qp::test
{

// Folder of the small fixture files of the tests (tests/data).
QString dataPath(const QString &relative = {});

// A temporary folder laid out like an installation: <root>/prog (the
// program's folder) and <root>/base; removed at the end of the test.
class TempInstall
{
public:
    TempInstall();
    QString root() const { return m_dir.path(); }
    QString programFolder() const { return m_dir.path() + QStringLiteral("/prog"); }
    QString baseFolder() const { return m_dir.path() + QStringLiteral("/base"); }
    QString path(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    // A settings file private to this test.
    QString settingsFile() const { return m_dir.path() + QStringLiteral("/settings.ini"); }

private:
    QTemporaryDir m_dir;
};

} // namespace qp::test
