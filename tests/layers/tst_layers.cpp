// The layers the build keeps: outside the window folders (shell, any ui/
// folder, app) no source file includes a Qt Widgets or Qt PrintSupport
// header, nor a header of a window folder.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>

class TestLayers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void domainFoldersIncludeNoWidget();
};

namespace
{

QString sourceDir()
{
    return qEnvironmentVariable("QP_SOURCE_DIR");
}

// Folders whose code may use widgets, relative to src/.
bool isWindowFolder(const QString &relative)
{
    const QStringList parts = relative.split(u'/');
    return parts.first() == QLatin1String("shell") || parts.first() == QLatin1String("app") ||
           parts.contains(QLatin1String("ui"));
}

// The header belongs to Qt Widgets or Qt PrintSupport, or to a window folder.
bool isWindowHeader(const QString &header)
{
    if (header.startsWith(QLatin1String("QtWidgets/")) || header.startsWith(QLatin1String("QtPrintSupport/")))
        return true;
    if (!header.contains(u'/')) {
        const QString qtHeaders = QLibraryInfo::path(QLibraryInfo::HeadersPath);
        for (const char *module : {"QtWidgets", "QtPrintSupport"})
            if (QFileInfo::exists(qtHeaders + u'/' + QLatin1String(module) + u'/' + header))
                return true;
        return false;
    }
    return isWindowFolder(header);
}

// Every offending include of the tree, "file: header".
QStringList offences(const QString &src)
{
    // "#" and "include" kept apart: the text is read by moc too.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*") + QStringLiteral("include") +
                                                QStringLiteral("\\s*[<\"]([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    QStringList out;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(src).relativeFilePath(path);
        if (isWindowFolder(relative))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto matches = include.globalMatch(text);
        while (matches.hasNext()) {
            const QString header = matches.next().captured(1);
            if (isWindowHeader(header))
                out << relative + QStringLiteral(": ") + header;
        }
    }
    return out;
}

} // namespace

void TestLayers::domainFoldersIncludeNoWidget()
{
    const QString src = sourceDir() + QStringLiteral("/src");
    QVERIFY2(QFileInfo(src).isDir(), qPrintable(src));
    // The check itself sees a widget header.
    QVERIFY(isWindowHeader(QStringLiteral("QComboBox")));
    QVERIFY(isWindowHeader(QStringLiteral("QPrinter")));
    QVERIFY(isWindowHeader(QStringLiteral("reference/ui/ClubWindow.h")));
    QVERIFY(!isWindowHeader(QStringLiteral("QSqlQuery")));
    QVERIFY(!isWindowHeader(QStringLiteral("QPdfWriter")));
    const QStringList found = offences(src);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
