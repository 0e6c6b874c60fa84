#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qp::test
{

// Folder of the small fixture files of the tests (tests/data).
QString dataPath(const QString &relative = {});

// Writes `bytes` as the whole file at `path` (created or emptied); answers
// the path.
QString writeFile(const QString &path, const QByteArray &bytes);

// The text of a PDF file as pdftotext reads it, laid out; empty when it
// cannot be read (the reason in the test's log).
QString pdfText(const QString &path);

// What the tests that read prints back lack on this machine: the designs'
// font (DejaVu Sans, of fonts-dejavu-core) and poppler's pdftotext and
// pdftoppm (poppler-utils); one sentence naming each thing missing and its
// package, empty when nothing is. `pdf` false: the font alone.
QString outilsImpressionManquants(bool pdf = true);
// Stops the test program with that sentence when something is missing: a
// print laid out with another font, or a PDF not read, would prove nothing.
void exigerOutilsImpression(bool pdf = true);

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

// The system's temporary folder (QDir::tempPath(), TMPDIR) made a folder of
// this test alone while the object lives: what a test compares in it is
// what the code under test left there, not the files of another test, of
// another run of the same program or of another program. The former folder
// is given back at the end.
class OwnTempFolder
{
public:
    OwnTempFolder();
    ~OwnTempFolder();
    OwnTempFolder(const OwnTempFolder &) = delete;
    OwnTempFolder &operator=(const OwnTempFolder &) = delete;
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_before;
    bool m_hadBefore;
};

} // namespace qp::test

namespace qp::test
{

// A new working database made once per test program (the catalogue's
// structure and seed rows), and a fresh copy of it for each test.
class DatabaseCopies
{
public:
    // Makes the database the copies are taken from (in initTestCase).
    void create();
    // The path of a fresh copy.
    QString copy();

private:
    QTemporaryDir m_dir;
    QString m_template;
    int m_copies = 0;
};

} // namespace qp::test
