#include "testsupport/TestFiles.h"

#include <QDir>

namespace qp::test
{

QString dataPath(const QString &relative)
{
    const QString root = qEnvironmentVariable("QP_TEST_DATA");
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

TempInstall::TempInstall()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("prog"));
    QDir(m_dir.path()).mkpath(QStringLiteral("base"));
}

} // namespace qp::test
