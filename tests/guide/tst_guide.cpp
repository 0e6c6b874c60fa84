// The user guide: the PDF the build makes (every chapter's title in it, a
// table of contents giving each chapter's page, the pictures it refers to),
// the captions it names checked against the program's own menus, and
// "Sommaire..." opening it where the installation keeps it.

#include "guide/GuidePdf.h"
#include "guide/GuidePictures.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/TextFile.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::test;

namespace
{

QString guidePdf()
{
    return qEnvironmentVariable("QP_GUIDE_PDF");
}

QString guideImages()
{
    return qEnvironmentVariable("QP_GUIDE_IMAGES");
}

QString chapitresDuDepot()
{
    return qEnvironmentVariable("QP_SOURCE_DIR") + QStringLiteral("/docs/guide");
}

void ecrire(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The pages of a PDF's text, as pdftotext separates them.
QStringList pagesDe(const QString &pdf)
{
    // The compatibility form undoes the ligatures ("ﬁ") of the bold fonts.
    QStringList pages = pdfText(pdf).normalized(QString::NormalizationForm_KC).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A caption as a menu shows it: without the accelerator's ampersand and
// without the shortcut after a tab.
QString sansAccelerateur(QString texte)
{
    texte = texte.section(QLatin1Char('\t'), 0, 0);
    texte.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texte.remove(QLatin1Char('&'));
    texte.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return texte;
}

void ajouterMenu(const QMenu *menu, QSet<QString> &out)
{
    out.insert(sansAccelerateur(menu->title()));
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        out.insert(sansAccelerateur(a->text()));
        if (a->menu())
            ajouterMenu(a->menu(), out);
    }
}

// Every caption of the menus and popup menus the program builds: the main
// window's menu bar, the popup menus it owns, and the menus of the windows
// that the main menus open.
QSet<QString> legendesDuProgramme(shell::Application &app)
{
    QSet<QString> out;
    // The bar holds menus and items of its own ("Fermer l'impression").
    for (const QAction *a : app.mainWindow().menuBar()->actions()) {
        out.insert(sansAccelerateur(a->text()));
        if (a->menu())
            ajouterMenu(a->menu(), out);
    }
    for (const QWidget *fenetre : QApplication::topLevelWidgets()) {
        if (const auto *menu = qobject_cast<const QMenu *>(fenetre))
            ajouterMenu(menu, out);
        for (const QMenu *m : fenetre->findChildren<QMenu *>())
            ajouterMenu(m, out);
    }
    out.remove(QString());
    return out;
}

// The example of a file layout the guide gives as a table after a heading:
// one row per column of the file, numbered from 1, its last `exemples`
// cells the values of the examples. Answers the file's lines.
QStringList lignesDuTableau(const QString &chapitre, const QString &titre, int exemples, int colonnes)
{
    QStringList lignes(exemples);
    for (const guide::Chapitre &c : guide::lireChapitres(chapitresDuDepot())) {
        if (c.fichier != chapitre)
            continue;
        const QStringList texte = c.markdown.split(QLatin1Char('\n'));
        qsizetype i = texte.indexOf(titre);
        if (i < 0)
            return {};
        while (i < texte.size() && !texte[i].startsWith(QLatin1Char('|')))
            ++i;
        i += 2; // its titles and the line under them
        int numero = 0;
        for (; i < texte.size() && texte[i].startsWith(QLatin1Char('|')); ++i) {
            QStringList cases = texte[i].split(QLatin1Char('|'));
            cases = cases.mid(1, cases.size() - 2);
            // The rows give the file's columns in order.
            if (cases.value(0).trimmed().section(QLatin1Char(' '), 0, 0).toInt() != ++numero ||
                cases.size() < exemples + 1)
                return {};
            for (int e = 0; e < exemples; ++e) {
                if (numero > 1)
                    lignes[e] += QLatin1Char('\t');
                lignes[e] += cases[cases.size() - exemples + e].trimmed();
            }
        }
        return numero == colonnes ? lignes : QStringList();
    }
    return {};
}

// Every «caption» of a text.
QStringList legendesCitees(const QString &texte)
{
    static const QRegularExpression guillemets(QStringLiteral("«([^»]*)»"));
    QStringList out;
    for (auto it = guillemets.globalMatch(texte); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

} // namespace

class TestGuide : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chaptersReadInOrder();
    void chapterWithoutTitleRefused();
    void contentsGiveEachChapterItsPage();
    void missingPictureListed();
    void builtGuideHasEveryChapter();
    void builtGuideHasItsPictures();
    void guideInstalledWhereTheProgramLooks();
    void captionsNamedAreMenuItems();
    void fileExamplesOfTheGuideImport();
    void sommaireOpensTheInstalledGuide_data();
    void sommaireOpensTheInstalledGuide();
};

void TestGuide::chaptersReadInOrder()
{
    QTemporaryDir dir;
    ecrire(dir.filePath("02-b.md"), "# Deuxième\n\nTexte.\n");
    ecrire(dir.filePath("01-a.md"), "\xEF\xBB\xBF# Premier chapitre  \r\nTexte.\n");
    ecrire(dir.filePath("notes.txt"), "pas un chapitre\n");
    const QList<guide::Chapitre> c = guide::lireChapitres(dir.path());
    QCOMPARE(c.size(), 2);
    QCOMPARE(c[0].fichier, QString("01-a.md"));
    QCOMPARE(c[0].titre, QString("Premier chapitre"));
    QCOMPARE(c[1].titre, QString("Deuxième"));
}

void TestGuide::chapterWithoutTitleRefused()
{
    QTemporaryDir dir;
    ecrire(dir.filePath("01-a.md"), "Texte sans titre.\n# Titre trop tard\n");
    try {
        guide::lireChapitres(dir.path());
        QFAIL("a chapter without its title was read");
    } catch (const Error &e) {
        QVERIFY2(e.description().contains("01-a.md"), qPrintable(e.description()));
    }
}

// Three chapters, the second long enough for several pages: each chapter
// starts on a page of its own, and the contents give that page's number,
// as does the footer.
void TestGuide::contentsGiveEachChapterItsPage()
{
    QTemporaryDir dir;
    QByteArray long_ = "# Chapitre long\n\n";
    for (int i = 1; i <= 12; ++i) {
        long_ += "## Section " + QByteArray::number(i) + "\n\n";
        for (int p = 0; p < 6; ++p)
            long_ += "Un paragraphe qui dit ce que fait le secrétariat, assez long pour remplir la page. "
                     "Il revient plusieurs fois pour que le chapitre passe sur plusieurs pages.\n\n";
    }
    const QList<guide::Chapitre> chapitres{
        {"01-a.md", "Chapitre court", "# Chapitre court\n\nUne ligne.\n"},
        {"02-b.md", "Chapitre long", QString::fromUtf8(long_)},
        {"03-c.md", "Chapitre final", "# Chapitre final\n\n- un\n- deux\n\n| A | B |\n|---|---|\n| 1 | 2 |\n"}};
    const QString pdf = dir.filePath("guide.pdf");
    const guide::BilanGuide bilan = guide::ecrireGuide(chapitres, pdf, {.dossierImages = dir.path()});
    QVERIFY(bilan.imagesManquantes.isEmpty());
    const QStringList pages = pagesDe(pdf);
    QCOMPARE(pages.size(), bilan.pages);
    QVERIFY(pages.size() > 5);
    QVERIFY(pages[0].contains("Guide de l'utilisateur"));
    QVERIFY(pages[1].contains("Sommaire"));
    // The contents run up to the first chapter's page.
    const int premier = QRegularExpression("Chapitre court[ .]*(\\d+)").match(pages[1]).captured(1).toInt();
    QVERIFY(premier >= 3);
    const QString sommaire = pages.mid(1, premier - 2).join(QLatin1Char('\n'));
    for (const QString &titre : {QString("Chapitre court"), QString("Chapitre long"), QString("Chapitre final")}) {
        const QRegularExpression ligne("^\\s*" + QRegularExpression::escape(titre) + "[ .]*(\\d+)\\s*$",
                                       QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = ligne.match(sommaire);
        QVERIFY2(m.hasMatch(), qPrintable(titre + " not in the contents: " + sommaire));
        const int numero = m.captured(1).toInt();
        QVERIFY2(numero >= premier && numero <= pages.size(), qPrintable(titre));
        const QString page = pages[numero - 1];
        QVERIFY2(page.trimmed().startsWith(titre), qPrintable(titre + " not on its page: " + page.left(200)));
        QVERIFY2(page.contains(QString("Page %1 sur %2").arg(numero).arg(pages.size())), qPrintable(page.right(200)));
    }
    // Lists and tables are laid out, not left as their Markdown text.
    QVERIFY(!pages.last().contains("|---"));
    QVERIFY(!pages.last().contains("| A |"));
    // A section's entry gives the page its heading is on.
    const QRegularExpression section("^\\s*Section 12[ .]*(\\d+)\\s*$", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = section.match(sommaire);
    QVERIFY(m.hasMatch());
    QVERIFY(pages[m.captured(1).toInt() - 1].contains("Section 12"));
}

void TestGuide::missingPictureListed()
{
    QTemporaryDir dir;
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(QDir().mkpath(dir.filePath("images")));
    QVERIFY(image.save(dir.filePath("images/presente.png")));
    const QString texte = "# Images\n\n![La fenêtre](images/presente.png)\n\n![Absente](images/absente.png)\n";
    QCOMPARE(guide::imagesCitees(texte), (QStringList{"images/presente.png", "images/absente.png"}));
    const QString pdf = dir.filePath("guide.pdf");
    const guide::BilanGuide bilan =
        guide::ecrireGuide({{"01-images.md", "Images", texte}}, pdf, {.dossierImages = dir.filePath("images")});
    QCOMPARE(bilan.imagesManquantes, QStringList{"01-images.md: images/absente.png"});
    const QString lu = pdfText(pdf);
    QVERIFY(lu.contains("[image manquante : images/absente.png]"));
    // The caption is printed under the picture, the Markdown is not.
    QVERIFY(lu.contains("La fenêtre"));
    QVERIFY(!lu.contains("!["));
}

// Each chapter is in the contents with a page number, and that page starts
// with its title.
void TestGuide::builtGuideHasEveryChapter()
{
    const QList<guide::Chapitre> chapitres = guide::lireChapitres(chapitresDuDepot());
    QVERIFY(!chapitres.isEmpty());
    QVERIFY2(QFileInfo::exists(guidePdf()), qPrintable(guidePdf()));
    const QStringList pages = pagesDe(guidePdf());
    QVERIFY(pages.size() > 2);
    QVERIFY(pages[1].contains("Sommaire"));
    // pdftotext lays the text out: titles that wrap are compared on their
    // words.
    const auto entree = [](const QString &titre) {
        return QRegularExpression("^\\s*" + QRegularExpression::escape(titre) + "[ .]*(\\d+)\\s*$",
                                  QRegularExpression::MultilineOption);
    };
    const int premier = entree(chapitres.first().titre).match(pages[1]).captured(1).toInt();
    QVERIFY2(premier >= 3, qPrintable(pages[1]));
    const QString sommaire = pages.mid(1, premier - 2).join(QLatin1Char('\n'));
    for (const guide::Chapitre &c : chapitres) {
        const QRegularExpressionMatch m = entree(c.titre).match(sommaire);
        QVERIFY2(m.hasMatch(), qPrintable(c.fichier + ": " + c.titre + " not in the contents"));
        const int numero = m.captured(1).toInt();
        QVERIFY2(numero >= premier && numero <= pages.size(), qPrintable(c.titre));
        QVERIFY2(pages[numero - 1].simplified().startsWith(c.titre.simplified()),
                 qPrintable(c.fichier + ": page " + QString::number(numero) + " starts with " +
                            pages[numero - 1].simplified().left(80)));
    }
    QVERIFY2(!pages.join(QLatin1Char(' ')).contains("[image manquante"), "a picture of the guide is missing");
}

void TestGuide::builtGuideHasItsPictures()
{
    const QDir images(guideImages());
    for (const QString &nom : guide::nomsImages())
        QVERIFY2(images.exists(nom + ".png"), qPrintable("picture not produced: " + nom));
    QStringList manquantes;
    for (const guide::Chapitre &c : guide::lireChapitres(chapitresDuDepot()))
        for (const QString &image : guide::imagesCitees(c.markdown))
            if (!images.exists(image.mid(QStringLiteral("images/").size())))
                manquantes << c.fichier + ": " + image;
    QVERIFY2(manquantes.isEmpty(), qPrintable(manquantes.join('\n')));
}

// The build puts the program in <build>/bin and the guide in <build>/Aide,
// where the program looks for it (its folder, "..", "Aide").
void TestGuide::guideInstalledWhereTheProgramLooks()
{
    const QString programme = qEnvironmentVariable("QP_PROGRAM_DIR");
    QVERIFY(!programme.isEmpty());
    QCOMPARE(QFileInfo(guidePdf()).absoluteFilePath(),
             QDir::cleanPath(programme + QStringLiteral("/../Aide/DocQuorelPD.pdf")));
}

void TestGuide::captionsNamedAreMenuItems()
{
    TempInstall install;
    ScriptedInteraction ui;
    auto app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 11, 16), QTime(10, 0)); });
    // The windows whose menus the guide names are opened from the program's
    // own menus and commands.
    app->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
    app->mainWindow().action(shell::menu::chronometre(0))->trigger();
    app->mainWindow().action(shell::menu::competition(6))->trigger();
    app->mainWindow().action(shell::menu::competition(4))->trigger();
    app->workspace().commandes().run(QStringLiteral("GestionJury"));
    app->workspace().commandes().run(QStringLiteral("GestionRecordCompet"), {false});
    const QSet<QString> legendes = legendesDuProgramme(*app);
    // Main menus, a submenu, the bar's own item, a tree popup's item and
    // an item of a window's menu.
    for (const char *connue :
         {"?", "Sommaire...", "Nouvelle compétition", "Cross", "Fermer l'impression", "Imprimer les résultats ...",
          "Décaler les temps vers la fin", "Format Quorel pedral..."})
        QVERIFY2(legendes.contains(QString::fromUtf8(connue)), connue);
    QVERIFY(!legendes.contains("Sommaire"));

    QStringList inconnues;
    for (const guide::Chapitre &c : guide::lireChapitres(chapitresDuDepot()))
        for (const QString &legende : legendesCitees(c.markdown))
            if (!legendes.contains(legende))
                inconnues << c.fichier + ": «" + legende + "»";
    QVERIFY2(inconnues.isEmpty(), qPrintable("not a menu item of the program:\n" + inconnues.join('\n')));
}

// The licensee and club files built as the guide lays them out are imported
// whole, from the menus the guide names: its examples are read from its
// text, so that the guide and the program cannot part.
void TestGuide::fileExamplesOfTheGuideImport()
{
    const QStringList clubs = lignesDuTableau("13-imports-exports.md", "### Le fichier des clubs", 3, 18);
    const QStringList licencies = lignesDuTableau("13-imports-exports.md", "### Le fichier des licenciés", 3, 25);
    QCOMPARE(clubs.size(), 3);
    QCOMPARE(licencies.size(), 3);
    TempInstall install;
    ScriptedInteraction ui;
    auto app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 11, 16), QTime(10, 0)); });
    const auto importer = [&](const QString &action, const QString &nom, const QStringList &lignes) {
        QFile f(install.path(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(toWindows1252(lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        f.close();
        ui.answerFile(f.fileName());
        ui.answer(Answer::Yes);
        app->mainWindow().action(action)->trigger();
    };
    importer(shell::menu::maj(1), "clubs.txt", clubs);
    QCOMPARE(ui.lastMessage(),
             QString("Importation du fichier terminée.\r\nTous les clubs ont été importés avec succès."));
    importer(shell::menu::majLicencies(0), "licencies.txt", licencies);
    QCOMPARE(ui.lastMessage(),
             QString("Importation du fichier terminée.\r\nTous les licenciés ont été importés avec succès."));
    Database &db = app->context().session.database;
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tClub").toInt(), 3);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tLicencie").toInt(), 3);
    // Each licensee's club is one of the file of clubs.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tLicencie l JOIN tClub c ON c.noclub = l.noclub").toInt(), 3);
}

// "Sommaire..." asks the desktop to open <base folder>/Aide/DocQuorelPD.pdf;
// when the desktop cannot, or the file is missing, the box says so (the
// missing file's box names the path where it was looked for).
void TestGuide::sommaireOpensTheInstalledGuide_data()
{
    QTest::addColumn<bool>("installe");
    QTest::addColumn<bool>("lecteur");
    QTest::addColumn<bool>("demande");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icone");
    QTest::newRow("opened") << true << true << true << QString() << 0;
    QTest::newRow("no PDF viewer") << true << false << true
                                   << QString("Le fichier d'aide ne peut être affiché !\r"
                                              "Acrobat Reader n'est peut-être pas installé sur votre machine\r"
                                              "Lancer Setup.exe dans le dossier Acrobat à la racine du Cdrom de "
                                              "Quorel")
                                   << int(Icon::Exclamation);
    QTest::newRow("guide missing") << false << true << false << QString("Fichier d'aide introuvable !\r\n(%1)")
                                   << int(Icon::Information);
}

void TestGuide::sommaireOpensTheInstalledGuide()
{
    QFETCH(bool, installe);
    QFETCH(bool, lecteur);
    QFETCH(bool, demande);
    QFETCH(QString, message);
    QFETCH(int, icone);
    TempInstall install;
    ScriptedInteraction ui;
    if (!lecteur)
        ui.refuseDocuments();
    auto app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 11, 16), QTime(10, 0)); });
    const QString aide = install.path("Aide/DocQuorelPD.pdf");
    if (installe)
        ecrire(aide, "%PDF-1.4\n");
    ui.messages.clear();
    QAction *sommaire = app->mainWindow().action(shell::menu::aide(0));
    QVERIFY(sommaire && sommaire->isEnabled());
    sommaire->trigger();
    QCOMPARE(ui.openedDocuments, demande ? QStringList{QFileInfo(aide).absoluteFilePath()} : QStringList());
    if (message.isEmpty()) {
        QVERIFY(ui.messages.isEmpty());
        return;
    }
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.lastMessage(), message.contains("%1") ? message.arg(QDir::toNativeSeparators(aide)) : message);
    QCOMPARE(int(ui.messages.last().icon), icone);
}

QP_PROGRAM_TEST_MAIN(TestGuide)
#include "tst_guide.moc"
