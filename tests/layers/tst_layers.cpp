// The layers the build keeps, read from the sources' include lines:
// - outside the window folders (shell, any ui/ folder, app) no source file
//   includes a Qt Widgets or Qt PrintSupport header, nor a header of a window
//   folder;
// - the folders of src/ stand on floors, and a folder includes only its own
//   floor and the floors below it;
// - the rules library reaches neither the object tree nor the interaction
//   port, not even through another header;
// - the model's sub-folders include each other in one order only;
// - the windows hold no SQL, in any case and in any folder of theirs: they
//   ask the layers below.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestLayers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void domainFoldersIncludeNoWidget();
    void floorOf_data();
    void floorOf();
    void foldersIncludeOnlyFloorsBelow();
    void rulesReachNeitherTreeNorPort();
    void modelFoldersInOneOrder();
    void onlyTheClockReadsTheSystemClock();
    void windowsHoldNoSql();
};

namespace
{

QString sourceDir()
{
    return qEnvironmentVariable("QP_SOURCE_DIR");
}

// The floors of src/, from the ground. A window folder (ui/) is a floor of
// its own above the domain: it may use its subsystem and anything below.
const QStringList &floors()
{
    static const QStringList list = {
        QStringLiteral("platform"),     QStringLiteral("core"),
        QStringLiteral("database"),     QStringLiteral("reference"),
        QStringLiteral("grid"),         QStringLiteral("records"),
        QStringLiteral("rules"),        QStringLiteral("reference_import"),
        QStringLiteral("exchange"),     QStringLiteral("printing"),
        QStringLiteral("timing"),       QStringLiteral("qualification"),
        QStringLiteral("model"),        QStringLiteral("jury"),
        QStringLiteral("workspace"),    QStringLiteral("reference/ui"),
        QStringLiteral("grid/ui"),      QStringLiteral("printing/ui"),
        QStringLiteral("workspace/ui"), QStringLiteral("timing/ui"),
        QStringLiteral("jury/ui"),      QStringLiteral("qualification/ui"),
        QStringLiteral("shell"),        QStringLiteral("guide"),
        QStringLiteral("app"),
    };
    return list;
}

// The model's sub-folders, from the ground: the competition (and the tree's
// own pieces: keys, collections, node counts, the workspace's state), then
// the objects under it, each above those it hangs from.
const QStringList &modelOrder()
{
    static const QStringList list = {
        QStringLiteral("competition"), QStringLiteral("athletes"), QStringLiteral("events"), QStringLiteral("races"),
        QStringLiteral("results"),     QStringLiteral("teams"),    QStringLiteral("ekiden"),
    };
    return list;
}

// The floor of a path relative to src/ (a file, or a header as included):
// its index in floors(), or -1 when it is none of src/.
int floorOf(const QString &relative)
{
    const QStringList parts = relative.split(u'/');
    if (parts.size() > 2 && parts.contains(QLatin1String("ui")))
        return floors().indexOf(parts.first() + QStringLiteral("/ui"));
    return parts.size() > 1 ? floors().indexOf(parts.first()) : -1;
}

// Folders whose code may use widgets, relative to src/.
bool isWindowFolder(const QString &relative)
{
    const QStringList parts = relative.split(u'/');
    return parts.first() == QLatin1String("shell") || parts.first() == QLatin1String("guide") ||
           parts.first() == QLatin1String("app") || parts.contains(QLatin1String("ui"));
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

// Every source file of the tree (relative to src/) and the headers it
// includes, as written.
using Includes = QHash<QString, QStringList>;

Includes readIncludes(const QString &src)
{
    // "#" and "include" kept apart: the text is read by moc too.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*") + QStringLiteral("include") +
                                                QStringLiteral("\\s*[<\"]([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    Includes out;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        QStringList headers;
        auto matches = include.globalMatch(text);
        while (matches.hasNext())
            headers << matches.next().captured(1);
        out.insert(QDir(src).relativeFilePath(path), headers);
    }
    return out;
}

const Includes &sources()
{
    static const Includes all = readIncludes(sourceDir() + QStringLiteral("/src"));
    return all;
}

// Every offending include of the tree, "file: header".
QStringList widgetOffences(const Includes &all)
{
    QStringList out;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (isWindowFolder(it.key()))
            continue;
        for (const QString &header : it.value())
            if (isWindowHeader(header))
                out << it.key() + QStringLiteral(": ") + header;
    }
    out.sort();
    return out;
}

QStringList floorOffences(const Includes &all)
{
    QStringList out;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const int own = floorOf(it.key());
        if (own < 0) {
            out << it.key() + QStringLiteral(": on no floor");
            continue;
        }
        for (const QString &header : it.value())
            if (floorOf(header) > own)
                out << it.key() + QStringLiteral(": ") + header + QStringLiteral(" (") + floors().at(floorOf(header)) +
                           QStringLiteral(" is above ") + floors().at(own) + u')';
    }
    out.sort();
    return out;
}

// The headers of src/ a file reaches, through any number of includes.
QSet<QString> reached(const Includes &all, const QString &file)
{
    QSet<QString> seen;
    QStringList todo = all.value(file);
    while (!todo.isEmpty()) {
        const QString header = todo.takeLast();
        if (!all.contains(header) || seen.contains(header))
            continue;
        seen.insert(header);
        todo << all.value(header);
    }
    return seen;
}

QStringList rulesOffences(const Includes &all)
{
    QStringList out;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("rules/")))
            continue;
        for (const QString &header : reached(all, it.key()))
            if (header.startsWith(QLatin1String("model/")) || header == QLatin1String("platform/Interaction.h"))
                out << it.key() + QStringLiteral(" reaches ") + header;
    }
    out.sort();
    return out;
}

// Includes against the model's order, "folder/file: header".
QStringList modelOffences(const Includes &all)
{
    QStringList out;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("model/")))
            continue;
        const QString file = it.key().mid(6);
        const int own = modelOrder().indexOf(file.section(u'/', 0, 0));
        if (own < 0) {
            out << file + QStringLiteral(": in no sub-folder of the order");
            continue;
        }
        for (const QString &header : it.value()) {
            if (!header.startsWith(QLatin1String("model/")))
                continue;
            if (modelOrder().indexOf(header.section(u'/', 1, 1)) > own)
                out << file + QStringLiteral(": ") + header;
        }
    }
    out.sort();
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
    const QStringList found = widgetOffences(sources());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

void TestLayers::floorOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("floor");
    QTest::newRow("platform") << "platform/Interaction.h"
                              << "platform";
    QTest::newRow("sub-folder of a floor") << "database/upgrade/UpgradeDriver.h"
                                           << "database";
    QTest::newRow("report runtime") << "printing/reports/ReportData.h"
                                    << "printing";
    QTest::newRow("model sub-folder") << "model/teams/cEquipe.h"
                                      << "model";
    QTest::newRow("window folder") << "reference/ui/ClubWindow.h"
                                   << "reference/ui";
    QTest::newRow("rules") << "rules/Numerotation.h"
                           << "rules";
    QTest::newRow("Qt header") << "QtCore/QString"
                               << "";
    QTest::newRow("beside the file") << "ReportData.h"
                                     << "";
}

void TestLayers::floorOf()
{
    QFETCH(QString, path);
    QFETCH(QString, floor);
    const int found = ::floorOf(path);
    QCOMPARE(found < 0 ? QString() : floors().at(found), floor);
    // The order the build keeps.
    QVERIFY(::floorOf(QStringLiteral("rules/X.h")) > ::floorOf(QStringLiteral("records/X.h")));
    QVERIFY(::floorOf(QStringLiteral("rules/X.h")) < ::floorOf(QStringLiteral("model/races/X.h")));
    QVERIFY(::floorOf(QStringLiteral("workspace/ui/X.h")) > ::floorOf(QStringLiteral("workspace/X.h")));
}

void TestLayers::foldersIncludeOnlyFloorsBelow()
{
    QVERIFY(!sources().isEmpty());
    const QStringList found = floorOffences(sources());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

void TestLayers::rulesReachNeitherTreeNorPort()
{
    // The walk itself follows headers: a core header that includes the port
    // is seen from a file that includes it.
    const Includes planted = {{QStringLiteral("rules/A.cpp"), {QStringLiteral("core/B.h")}},
                              {QStringLiteral("core/B.h"), {QStringLiteral("platform/Interaction.h")}},
                              {QStringLiteral("platform/Interaction.h"), {}}};
    QCOMPARE(rulesOffences(planted), QStringList{QStringLiteral("rules/A.cpp reaches platform/Interaction.h")});
    const QStringList found = rulesOffences(sources());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

void TestLayers::modelFoldersInOneOrder()
{
    // The check itself sees a parent reaching up, in an implementation file
    // as in a header, and lets a child include its parent.
    const Includes planted = {
        {QStringLiteral("model/competition/A.cpp"), {QStringLiteral("model/events/B.h")}},
        {QStringLiteral("model/races/C.h"), {QStringLiteral("model/results/D.h"), QStringLiteral("model/events/B.h")}},
        {QStringLiteral("model/ekiden/E.cpp"), {QStringLiteral("model/competition/F.h")}}};
    QCOMPARE(modelOffences(planted), (QStringList{QStringLiteral("competition/A.cpp: model/events/B.h"),
                                                  QStringLiteral("races/C.h: model/results/D.h")}));
    const QStringList found = modelOffences(sources());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

// Every "today" and "now" comes from the context's clock, so that a test can
// set the date. The clock itself reads the system's; a private folder's age
// compares the file's time with the file system's own clock.
void TestLayers::onlyTheClockReadsTheSystemClock()
{
    const QStringList readers = {QStringLiteral("QDate::currentDate"), QStringLiteral("QDateTime::currentDateTime"),
                                 QStringLiteral("QTime::currentTime")};
    const QStringList allowed = {QStringLiteral("core/Clock.cpp"), QStringLiteral("platform/PrivateFolder.cpp")};
    const QString src = sourceDir() + QStringLiteral("/src/");
    QStringList found;
    int read = 0;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(src.size());
        if (allowed.contains(relative))
            continue;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        ++read;
        for (const QString &reader : readers)
            if (text.contains(reader))
                found << relative + QStringLiteral(": ") + reader;
    }
    QVERIFY(read > 100);
    found.sort();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

namespace
{

// The string literals of a C++ source text outside its comments, each with
// the line it starts on: plain, raw (R"x(...)x") and prefixed ones (u8, u,
// L...), adjacent pieces apart. A digit separator (1'000) opens no
// character literal.
QList<std::pair<int, QString>> stringLiterals(const QString &text)
{
    QList<std::pair<int, QString>> out;
    int line = 1;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto skipTo = [&](qsizetype end) {
        line += int(text.mid(i, end - i).count(u'\n'));
        i = end;
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            ++line;
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = text.indexOf(u'\n', i);
            i = end < 0 ? n : end;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            skipTo(end < 0 ? n : end + 2);
        } else if (c == u'\'' &&
                   !(i > 0 && i + 1 < n && text.at(i - 1).isDigit() && text.at(i + 1).isLetterOrNumber())) {
            qsizetype j = i + 1;
            while (j < n && text.at(j) != u'\'' && text.at(j) != u'\n')
                j += text.at(j) == u'\\' ? 2 : 1;
            skipTo(qMin(j + 1, n));
        } else if (c == u'"') {
            const int start = line;
            const bool raw = i > 0 && text.at(i - 1) == u'R';
            if (raw) {
                const qsizetype open = text.indexOf(u'(', i);
                const QString close = u')' + text.mid(i + 1, open - i - 1) + u'"';
                const qsizetype end = text.indexOf(close, open);
                const qsizetype stop = end < 0 ? n : end;
                out.append({start, text.mid(open + 1, stop - open - 1)});
                skipTo(qMin(stop + close.size(), n));
            } else {
                QString literal;
                qsizetype j = i + 1;
                while (j < n && text.at(j) != u'"' && text.at(j) != u'\n') {
                    const qsizetype len = text.at(j) == u'\\' ? 2 : 1;
                    literal += text.mid(j, len);
                    j += len;
                }
                out.append({start, literal});
                skipTo(qMin(j + 1, n));
            }
        } else {
            ++i;
        }
    }
    return out;
}

// The string literals of a source text that hold SQL, in any case ("SELECT
// ...", "select x from t", "... WHERE ...", "UPDATE t SET ...", " AND x =
// ?"), "line: literal".
QStringList sqlLines(const QString &text)
{
    static const QRegularExpression statement(
        QStringLiteral("\\b(SELECT|UPDATE|INSERT\\s+INTO|DELETE\\s+FROM|FROM|WHERE|ORDER\\s+BY|GROUP\\s+BY)\\s|"
                       "\\b(AND|OR)\\s+\\w+(\\.\\w+)?\\s*(=|<>|<=|>=|<|>|\\bIN\\b|\\bIS\\b|\\bLIKE\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const auto &[line, literal] : stringLiterals(text))
        if (statement.match(literal).hasMatch())
            out << QString::number(line) + QStringLiteral(": ") + literal.trimmed();
    return out;
}

} // namespace

void TestLayers::windowsHoldNoSql()
{
    // The check itself sees a statement in either case, alone, wrapped
    // around another, raw or split over pieces, and neither a message, a
    // comment nor a character literal.
    QCOMPARE(sqlLines(QStringLiteral("db.exec(QStringLiteral(\"UPDATE tResultat SET Record = 'R' WHERE n = ?\"));\n"
                                     "x = QStringLiteral(\"select q.*, NULL AS v from (\") + s; // \"from the rows\"\n"
                                     "m(QStringLiteral(\"Sélectionner une équipe.\")); /* \"SELECT a FROM b\"\n"
                                     "   */ c = '\"'; d = u'\"'; n = 1'000; r = QStringLiteral(R\"(Delete From t)\");\n"
                                     "w = u\"Nom\" \" and nocourse = ?\";\n"
                                     "// select the rows from the grid\n"
                                     "v = QStringLiteral(\"Mise à jour depuis la liste\");")),
             (QStringList{QStringLiteral("1: UPDATE tResultat SET Record = 'R' WHERE n = ?"),
                          QStringLiteral("2: select q.*, NULL AS v from ("), QStringLiteral("4: Delete From t"),
                          QStringLiteral("5: and nocourse = ?")}));
    // Every folder of windows, at any depth, but the guide's: the guide is
    // no window, its pictures are taken of a sample competition it writes
    // itself, as a test writes its rows.
    const QString src = sourceDir() + QStringLiteral("/src/");
    QStringList found;
    int read = 0;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(src.size());
        if (!isWindowFolder(relative) || relative.startsWith(QLatin1String("guide/")))
            continue;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ++read;
        for (const QString &line : sqlLines(QString::fromUtf8(f.readAll())))
            found << relative + u':' + line;
    }
    QVERIFY(read > 100);
    found.sort();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
