/*
 * Gives tests their files, tool checks and isolated folders. Reading a PDF first passes through
 * the tool check, which ends the program if the font or a poppler tool is missing, so an empty
 * text means the PDF itself could not be read. DatabaseCopies needs create() before copy(), and
 * its copies vanish with its temporary folder.
 */
#include "testsupport/TestFiles.h"

#include "core/Runtime.h"
#include "database/NewDatabase.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>

namespace qp::test
{

QString dataPath(const QString &relative)
{
    const QString root = qEnvironmentVariable("QP_TEST_DATA");
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write is as fatal as a failed open, so no test runs on a truncated file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("%s not written", qPrintable(path));
    return path;
}

QString pdfText(const QString &path)
{
    exigerOutilsImpression();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("pdftotext n'a pas lu %s : %s", qPrintable(path),
                 qPrintable(p.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(p.readAllStandardError())));
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace
{
// The program answers its version: it is there and runs.
bool repond(const QString &programme)
{
    QProcess p;
    p.start(programme, {QStringLiteral("-v")});
    // A program that cannot start also makes waitForFinished() false, so absent and failing tools
    // are treated alike.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

QString outilsImpressionManquants(bool pdf)
{
    QStringList manque;
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        manque << QStringLiteral("la police « DejaVu Sans » des états (paquet fonts-dejavu-core)");
    if (pdf)
        for (const char *outil : {"pdftotext", "pdftoppm"})
            if (!repond(QString::fromLatin1(outil)))
                manque << QStringLiteral("%1 (paquet poppler-utils)").arg(QString::fromLatin1(outil));
    if (manque.isEmpty())
        return {};
    return QStringLiteral("Il manque %1 : installez-les (scripts/setup) pour relire les impressions.")
        .arg(manque.join(QStringLiteral(", ")));
}

void exigerOutilsImpression(bool pdf)
{
    // Checked once per process, and before the pdf test, so the font is required even by callers
    // that need no PDF tools.
    static const QString police = outilsImpressionManquants(false);
    static QString outils;
    static bool outilsVus = false;
    if (!police.isEmpty())
        qFatal("%s", qPrintable(police));
    if (!pdf)
        return;
    // The flag is separate because an empty sentence is also a valid result: nothing missing. The
    // tools are thus run only at the first call that needs them.
    if (!outilsVus) {
        outils = outilsImpressionManquants(true);
        outilsVus = true;
    }
    if (!outils.isEmpty())
        qFatal("%s", qPrintable(outils));
}

TempInstall::TempInstall()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("prog"));
    QDir(m_dir.path()).mkpath(QStringLiteral("base"));
}

// m_dir is declared first, so its folder is created under the former TMPDIR, before the variable
// changes.
OwnTempFolder::OwnTempFolder() : m_before(qgetenv("TMPDIR")), m_hadBefore(qEnvironmentVariableIsSet("TMPDIR"))
{
    if (m_dir.isValid())
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
}

OwnTempFolder::~OwnTempFolder()
{
    // An unset variable is not the same as an empty one, so it is removed rather than set to
    // nothing.
    if (m_hadBefore)
        qputenv("TMPDIR", m_before);
    else
        qunsetenv("TMPDIR");
}

void DatabaseCopies::create()
{
    m_template = m_dir.filePath(QStringLiteral("template.db"));
    schema::createDatabase(m_template);
}

QString DatabaseCopies::copy()
{
    // The counter rises before use, giving copy1.db, then copy2.db; QFile::copy never overwrites,
    // so each name must be new.
    const QString path = m_dir.filePath(QStringLiteral("copy%1.db").arg(++m_copies));
    if (!QFile::copy(m_template, path))
        throw Error(rt::kFileNotFound, QStringLiteral("Copie impossible de %1").arg(m_template));
    return path;
}

} // namespace qp::test
