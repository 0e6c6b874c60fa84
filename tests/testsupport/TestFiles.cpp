#include "testsupport/TestFiles.h"

#include "core/Runtime.h"
#include "database/NewDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace qp::test
{

QString dataPath(const QString &relative)
{
    const QString root = qEnvironmentVariable("QP_TEST_DATA");
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TempInstall::TempInstall()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("prog"));
    QDir(m_dir.path()).mkpath(QStringLiteral("base"));
}

void DatabaseCopies::create()
{
    m_template = m_dir.filePath(QStringLiteral("template.db"));
    schema::createDatabase(m_template);
}

QString DatabaseCopies::copy()
{
    const QString path = m_dir.filePath(QStringLiteral("copy%1.db").arg(++m_copies));
    if (!QFile::copy(m_template, path))
        throw Error(rt::kFileNotFound, QStringLiteral("Copie impossible de %1").arg(m_template));
    return path;
}

} // namespace qp::test
