/*
 * Checks four things: splitting paths, turning a title into a file name, opening documents and
 * completing the name of a file to save. The tests that show or choose something go through a
 * ScriptedInteraction, which answers in place of the desktop and records the messages, texts and
 * documents it was given, so a test acts first and then reads those lists. RefusingInteraction
 * makes the desktop's opening fail, and UtilisateurOrdinaire drops root's rights where a refused
 * permission must really bite. Many tests are tables, whose rows hold both the input and the exact
 * result expected.
 */
#include "platform/Documents.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "testsupport/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include <unistd.h>

using namespace qp;

namespace
{
// The desktop refuses every document.
class RefusingInteraction : public test::ScriptedInteraction
{
public:
    // The path is recorded before the refusal, so a test can tell a desktop that was asked and
    // said no from one that was never asked.
    bool openDocument(const QString &path) override
    {
        openedDocuments << path;
        return false;
    }
};
} // namespace

class TestPathsDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs a slot ending in _data first, then calls its namesake once for each row; a slot
    // without such a partner runs once.
    void pathParts_data();
    void pathParts();
    void fileNameOfATitle_data();
    void fileNameOfATitle();
    void missingDocument_data();
    void missingDocument();
    void refusedDocument_data();
    void refusedDocument();
    void acceptedDocument();
    void unreadableLogIsSaid_data();
    void unreadableLogIsSaid();
    void textFileWithoutEditor();
    void saveNameTakesTheFilterExtension_data();
    void saveNameTakesTheFilterExtension();
};

void TestPathsDocuments::pathParts_data()
{
    // The folder keeps its closing separator, so folder and name put together give the path back,
    // except in the row with a trailing separator.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::newRow("windows") << "C:\\Quorel\\Export\\perf.zip"
                             << "perf.zip"
                             << "C:\\Quorel\\Export\\";
    QTest::newRow("drive root") << "C:\\perf.zip"
                                << "perf.zip"
                                << "C:\\";
    QTest::newRow("unix") << "/home/u/perf.zip"
                          << "perf.zip"
                          << "/home/u/";
    QTest::newRow("unix root") << "/perf.zip"
                               << "perf.zip"
                               << "/";
    // Both kinds of separator count within one path, and the last of either kind makes the cut;
    // the earlier ones stay as typed.
    QTest::newRow("mixed") << "C:/a\\b/c.txt"
                           << "c.txt"
                           << "C:/a\\b/";
    QTest::newRow("bare name") << "c.txt"
                               << "c.txt"
                               << "";
    // The name is the last part that is not empty, "a", while the folder is the whole path: here
    // the two overlap.
    QTest::newRow("trailing separator") << "C:\\a\\"
                                        << "a"
                                        << "C:\\a\\";
    QTest::newRow("network share") << "\\\\serveur\\base\\Vindar.db"
                                   << "Vindar.db"
                                   << "\\\\serveur\\base\\";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestPathsDocuments::pathParts()
{
    QFETCH(QString, path);
    QTEST(ExtraireNomFichier(path), "name");
    QTEST(ExtraireRepertoire(path), "folder");
}

void TestPathsDocuments::fileNameOfATitle_data()
{
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("nom");
    QTest::newRow("plain") << "Nombre d'engagé(e)s par épreuve et par catégories"
                           << "Nombre d'engagé(e)s par épreuve et par catégories";
    // A colon becomes a dash, so the two halves of the title stay apart; the other forbidden
    // characters act as spaces.
    QTest::newRow("colon") << "Résultats individuels : Cross court"
                           << "Résultats individuels - Cross court";
    QTest::newRow("separators and wildcards") << "Cross 1/2 \\ course* \"A\" <B>|C?"
                                              << "Cross 1 2 course A B C";
    QTest::newRow("line ends and tabs") << "Ligne 1\r\nLigne\t2"
                                        << "Ligne 1 Ligne 2";
    QTest::newRow("dots and spaces at the ends") << "  ..Résultats... "
                                                 << "Résultats";
    // Windows reserves device names whatever their case, so the name gets an underscore in front.
    QTest::newRow("device name") << "con"
                                 << "_con";
    // An extension does not lift the reservation, but the part before it must match in full:
    // "Console" only begins like a device and is left alone.
    QTest::newRow("device name with extension") << "LPT1.txt"
                                                << "_LPT1.txt";
    QTest::newRow("device-like name") << "Console"
                                      << "Console";
    // Nothing usable remains, and the result is empty rather than a made-up name.
    QTest::newRow("only forbidden") << "?*<>"
                                    << "";
    // The title has 120 characters. A cut at 100 would keep the 99 letters and the space after
    // them, and a name must not end with a space.
    QTest::newRow("long, no space left at the cut") << QString(99, 'a') + " " + QString(20, 'b') << QString(99, 'a');
}

// A print's title gives the name of its PDF file, on any file system.
void TestPathsDocuments::fileNameOfATitle()
{
    QFETCH(QString, titre);
    QTEST(NomFichierDuTitre(titre), "nom");
}

void TestPathsDocuments::missingDocument_data()
{
    // The kind is the numeric value of a TypeDocument, cast back in the test: reordering that
    // enumeration changes which document a row asks for.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::newRow("help") << 0 << QString("Fichier d'aide introuvable !\r\n(%1)") << int(Icon::Information);
    QTest::newRow("error log") << 1 << QString("Aucun fichier d'erreur n'a été généré.") << int(Icon::Information);
    QTest::newRow("program") << 2 << QString("Fichier exécutable introuvable !\r\n(%1)") << int(Icon::Exclamation);
}

void TestPathsDocuments::missingDocument()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("absent.pdf");
    test::ScriptedInteraction ui;
    QVERIFY(!OuvrirDocument(ui, path, TypeDocument(kind)));
    QCOMPARE(ui.messages.size(), 1);
    // Only some texts carry the path. QString::arg() needs a place marker and warns when there is
    // none, hence the test before the call.
    QCOMPARE(ui.messages[0].text, text.contains("%1") ? text.arg(path) : text);
    QTEST(int(ui.messages[0].icon), "icon");
    // A missing file is found out before the desktop is asked.
    QVERIFY(ui.openedDocuments.isEmpty());
}

void TestPathsDocuments::refusedDocument_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // Text files have no row here, since a refusing desktop does not stop them from being shown:
    // see textFileWithoutEditor.
    QTest::newRow("help") << 0
                          << QString("Le fichier d'aide ne peut être affiché !\rAcrobat Reader n'est peut-être pas "
                                     "installé sur votre machine\rLancer Setup.exe dans le dossier Acrobat à la racine "
                                     "du Cdrom de Quorel");
    QTest::newRow("program") << 2 << QString("Impossible de lancer l'exécutable !");
}

void TestPathsDocuments::refusedDocument()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.pdf");
    QFile f(path);
    // An empty file is enough: it only has to exist, so that the call gets past the missing
    // document message and reaches the desktop.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    RefusingInteraction ui;
    QVERIFY(!OuvrirDocument(ui, path, TypeDocument(kind)));
    QCOMPARE(ui.openedDocuments, QStringList{path});
    QCOMPARE(ui.messages.size(), 1);
    QTEST(ui.messages[0].text, "text");
    QCOMPARE(ui.messages[0].icon, Icon::Exclamation);
}

// The import log is shown by the program itself, even where the desktop says
// it took the file: its opener starts whether or not an editor shows it.
void TestPathsDocuments::acceptedDocument()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ErrImport.log");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Erreur d'importation, ligne 3\r\n");
    f.close();
    test::ScriptedInteraction ui;
    QVERIFY(OuvrirDocument(ui, path, TypeDocument::FichierTexte));
    // An empty list shows that the desktop was not even asked for a text file.
    QVERIFY(ui.openedDocuments.isEmpty());
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(ui.textsShown.size(), 1);
    // The line end that closes the file is dropped from the text shown.
    QCOMPARE(ui.textsShown[0].text, QString("Erreur d'importation, ligne 3"));
}

namespace
{

// The process's effective user while it lives: an ordinary user when the
// tests run as root (as CI runs them), whom file permissions bind.
class UtilisateurOrdinaire
{
public:
    // Only root changes user. Since seteuid() leaves the real user as it was, the destructor can
    // take root back.
    UtilisateurOrdinaire()
    {
        if (geteuid() != 0)
            return;
        m_change = seteuid(kNobody) == 0;
        m_echec = !m_change;
    }
    // Gives root back only if this object gave it up; an ordinary user's process is left
    // untouched.
    ~UtilisateurOrdinaire()
    {
        if (m_change)
            (void)seteuid(0);
    }
    // A copy would carry m_change along, and its destructor would restore root while the first
    // object still counts on the ordinary user.
    UtilisateurOrdinaire(const UtilisateurOrdinaire &) = delete;
    UtilisateurOrdinaire &operator=(const UtilisateurOrdinaire &) = delete;
    // True only when root could not change user; a process that was not root to begin with reports
    // no failure.
    bool echec() const { return m_echec; }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_change = false;
    bool m_echec = false;
};

} // namespace

void TestPathsDocuments::unreadableLogIsSaid_data()
{
    QTest::addColumn<QString>("cas");
    QTest::newRow("no read permission") << "droits";
    // Opened, yet its bytes cannot be read, whoever asks.
    QTest::newRow("read fails") << "lecture";
}

// An import log that cannot be read is said, with its path.
void TestPathsDocuments::unreadableLogIsSaid()
{
    QFETCH(QString, cas);
    // In /tmp, which every user may go through: an ordinary user must reach
    // the file to be refused its bytes.
    QTemporaryDir dir(QStringLiteral("/tmp/qp_documents_XXXXXX"));
    QVERIFY(dir.isValid());
    // QTemporaryDir makes a folder for its owner alone. Without these rights the other user could
    // not reach the file, and the test would not meet a refused read.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
    QString path = dir.filePath("ErrImport.log");
    QString raison; // why the read failed, when the file opens
    if (cas == "droits") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Erreur d'importation, ligne 3\r\n");
        f.close();
        // No one keeps the right to read: the owner is refused when the tests run as an ordinary
        // user, and the substitute user when they run as root.
        QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
    } else {
        // The process's own memory: its owner, root or not, opens it, and
        // its first page, never mapped, fails every read.
        path = QStringLiteral("/proc/self/mem");
        if (!QFileInfo(path).isFile())
            QSKIP("This system has no /proc/self/mem, a file no one can read from its start");
        QFile memoire(path);
        QVERIFY2(memoire.open(QIODevice::ReadOnly), qPrintable(memoire.errorString()));
        char octet = 0;
        // The read is tried here first to obtain the system's own words for the failure, which the
        // message must contain further down.
        QCOMPARE(memoire.read(&octet, 1), qint64(-1));
        raison = memoire.errorString();
    }
    test::ScriptedInteraction ui;
    // Starts as true, so the check below passes only if OuvrirDocument really returned false.
    bool ouvert = true;
    {
        // Permissions bind an ordinary user only.
        std::optional<UtilisateurOrdinaire> ordinaire;
        // The user changes only for the permission case. The enclosing block ends that change
        // right after the call, so the checks and the removal of the folder run with the first
        // rights again.
        if (cas == "droits" && ordinaire.emplace().echec())
            QSKIP("Running as root, the test could not take an ordinary user's rights");
        ouvert = OuvrirDocument(ui, path, TypeDocument::FichierTexte);
    }
    QVERIFY(!ouvert);
    QVERIFY(ui.textsShown.isEmpty());
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].icon, Icon::Exclamation);
    QVERIFY2(ui.messages[0].text.startsWith("Le fichier " + QDir::toNativeSeparators(path) + " ne peut pas être lu :"),
             qPrintable(ui.messages[0].text));
    // The read's own failure is told, not a refused opening.
    if (!raison.isEmpty())
        QVERIFY2(ui.messages[0].text.contains(raison), qPrintable(ui.messages[0].text));
}

// No text editor on the desktop: the import log is shown by the program
// itself, read as the Windows-1252 text it is.
void TestPathsDocuments::textFileWithoutEditor()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ErrImport.log");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // In Windows-1252 each "é" is a single byte, which is not valid UTF-8 here: a wrong decoding
    // would show in the comparison below.
    f.write(toWindows1252(u"Ligne 3 : licence érronée\r\nNombre de lignes valides : 2\r\n"));
    f.close();
    RefusingInteraction ui;
    // Succeeds with the same refusing desktop that makes refusedDocument fail.
    QVERIFY(OuvrirDocument(ui, path, TypeDocument::FichierTexte));
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(ui.textsShown.size(), 1);
    QCOMPARE(ui.textsShown[0].title, QString("ErrImport.log"));
    // Line ends come out as a bare line feed, and the last one is dropped.
    QCOMPARE(ui.textsShown[0].text, QString("Ligne 3 : licence érronée\nNombre de lignes valides : 2"));
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPathsDocuments)
void TestPathsDocuments::saveNameTakesTheFilterExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");
    const QString base = "Base de données (*.db)";
    const QString texte = "Fichier texte (*.txt)";
    QTest::newRow("no extension") << "/a/Archive/Saison2026" << base << "/a/Archive/Saison2026.db";
    QTest::newRow("the right one") << "/a/Archive/Saison2026.db" << base << "/a/Archive/Saison2026.db";
    // An extension that was typed wins, even when the filter names another.
    QTest::newRow("another one kept") << "/a/Chrono.csv" << texte << "/a/Chrono.csv";
    // Only a dot in the last part of the path counts: "v1.2" gives Chrono no extension.
    QTest::newRow("dotted folder") << "/a/v1.2/Chrono" << texte << "/a/v1.2/Chrono.txt";
    // A lone final dot is no extension, and it is not doubled: "Chrono." becomes "Chrono.txt".
    QTest::newRow("trailing dot") << "/a/Chrono." << texte << "/a/Chrono.txt";
    QTest::newRow("windows folder") << "C:\\v1.2\\Chrono" << texte << "C:\\v1.2\\Chrono.txt";
    QTest::newRow("bare filter") << "/a/Saison"
                                 << "(*.db)"
                                 << "/a/Saison.db";
    // With several patterns and filters, the first pattern of the first filter decides.
    QTest::newRow("first pattern, first filter") << "/a/Liste"
                                                 << "Textes (*.txt *.csv);;Tous (*)"
                                                 << "/a/Liste.txt";
    // The pattern is taken from the parentheses, not from the description, hence ".zip" and not
    // ".Zip".
    QTest::newRow("pattern in the description") << "/a/Export"
                                                << "*.Zip (*.zip)"
                                                << "/a/Export.zip";
    // A wildcard names no extension, so the name stays as typed.
    QTest::newRow("wildcard only") << "/a/Liste"
                                   << "Tous (*.*)"
                                   << "/a/Liste";
    QTest::newRow("no filter") << "/a/Liste"
                               << ""
                               << "/a/Liste";
    // An empty answer stays empty instead of becoming ".db", so the caller can still tell that the
    // user gave up.
    QTest::newRow("cancelled") << "" << base << "";
}

// Whatever the port's dialog answers, a name without an extension is
// saved with the filter's.
void TestPathsDocuments::saveNameTakesTheFilterExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    test::ScriptedInteraction ui;
    ui.answerFile(typed);
    QCOMPARE(ui.chooseSaveFile({.title = "Enregistrer", .folder = {}, .fileName = {}, .filter = filter}), saved);
}

#include "tst_pathsdocuments.moc"
