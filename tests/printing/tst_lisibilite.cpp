// Every report design printed by the program with the names a real race
// brings (long French names with accents and hyphens, foreign
// nationalities, one club with two teams, times over an hour, DNF, DQ,
// hors-concours) and read back as a reader sees the PDF: no word over
// another, no word cut by its field, the long names whole, the columns
// apart. The program's printed objects prepare each print from a working
// database; the PDF is read with poppler (pdftotext, pdftoppm), not with the
// layout's own measures.

#include "platform/Error.h"
#include "printing/Impression.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/LongNamePrints.h"
#include "testsupport/PageText.h"
#include "testsupport/PdfLegibility.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace qp;
using namespace qp::reports;
using namespace qp::test;

namespace
{

// 1.5 mm between the texts of two columns.
constexpr double kEcartColonnesPoints = 85 / 20.0;

using Paires = QList<std::pair<QString, QString>>;

} // namespace

class TestLisibilite : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ImpressionsNomsLongs> m_impressions;

    // The print prepared by the program and laid out; nothing, and why,
    // when the program printed nothing or the design does not match.
    std::optional<PageModel> imprimer(const QString &nom, QString &faute, const LayoutOptions &options = {})
    {
        try {
            ReportDesign *etat = m_impressions->preparer(nom, faute);
            if (!etat)
                return std::nullopt;
            return layoutReport(*etat, ReportData::load(m_impressions->moteur().base().bdd(), etat->tablesRead()),
                                options);
        } catch (const Error &e) {
            faute = nom + QStringLiteral(" : ") + e.description();
            return std::nullopt;
        }
    }

private slots:
    void initTestCase();
    void laLectureVoitDeuxMotsQuiSeCouvrent_data();
    void laLectureVoitDeuxMotsQuiSeCouvrent();
    void chaqueImpressionSeLitEntiere_data();
    void chaqueImpressionSeLitEntiere();
    void chaqueEtatImprimeSesDonnees_data();
    void chaqueEtatImprimeSesDonnees();
    void lesToursSuiventLeurAthlete();
    void unRelaisSeLitDansLaLangueDuPoste_data();
    void unRelaisSeLitDansLaLangueDuPoste();
    void litigesSousLesQuatreLignesDeLaCompetition();
    void pageParEquipeAvecSesImages();
    void lApercuMontreLesTextesEntiers_data();
    void lApercuMontreLesTextesEntiers();
};

void TestLisibilite::initTestCase()
{
    // Without poppler or the designs' font the reading would prove nothing.
    const QString manque = outilsImpressionManquants();
    QVERIFY2(manque.isEmpty(), qPrintable(manque));
    m_impressions = std::make_unique<ImpressionsNomsLongs>();
}

void TestLisibilite::laLectureVoitDeuxMotsQuiSeCouvrent_data()
{
    // The second word, 8 pt high like the first, placed that far to the
    // right of the first one's start and that far below its baseline.
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("chevauche");
    QTest::newRow("sur la même ligne") << 20.0 << 0.0 << true;
    QTest::newRow("3 pt plus bas") << 20.0 << 3.0 << true;
    QTest::newRow("3 pt plus haut") << 20.0 << -3.0 << true;
    QTest::newRow("6 pt plus bas") << 20.0 << 6.0 << true;
    QTest::newRow("ligne suivante") << 0.0 << 10.0 << false;
    QTest::newRow("lignes serrées qui se touchent") << 0.0 << 8.0 << false;
    QTest::newRow("à côté") << 60.0 << 0.0 << false;
}

// The reading itself: two words over each other are seen, on one line or a
// few points apart; words of consecutive lines, however close, are not.
void TestLisibilite::laLectureVoitDeuxMotsQuiSeCouvrent()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, chevauche);
    const QString pdf = m_dir.filePath(QStringLiteral("deux-mots.pdf"));
    {
        QPdfWriter ecrivain(pdf);
        ecrivain.setResolution(72); // one unit a point
        QPainter p(&ecrivain);
        QFont police(QStringLiteral("DejaVu Sans"));
        police.setPointSizeF(8);
        p.setFont(police);
        p.drawText(QPointF(72, 200), QStringLiteral("Athlétisme"));
        p.drawText(QPointF(72 + dx, 200 + dy), QStringLiteral("Boulogne"));
    }
    const QStringList lus = defautsPdf(pdf);
    if (chevauche)
        QCOMPARE(lus, QStringList{QStringLiteral("page 1: « Athlétisme » chevauche « Boulogne »")});
    else
        QCOMPARE(lus, QStringList());
}

void TestLisibilite::chaqueImpressionSeLitEntiere_data()
{
    QTest::addColumn<QString>("nom");
    // The columns that ran together: a place (in the category, or the real
    // place with a filter) and the performance after it.
    QTest::addColumn<Paires>("paires");
    // Texts that must read whole on the pages.
    QTest::addColumn<QStringList>("presents");
    const Paires placePerf = {
        {QStringLiteral(R"(\d+|HC)"), QStringLiteral(R"(\d+h\d\d'\d\d''|\d+'\d\d''|DNF|DQ|\d+km\d+m?)")}};
    for (const QString &nom : m_impressions->noms()) {
        const QString etat = nom.section(QLatin1Char(','), 0, 0);
        const bool resultats =
            etat.startsWith(QLatin1String("crptResultat_Ind")) || etat == QLatin1String("crptResultat_Detail");
        QStringList presents;
        if (resultats || etat.startsWith(QLatin1String("CrptEngagement")) || etat == QLatin1String("crptRecord") ||
            etat == QLatin1String("crptQualifiable") || etat == QLatin1String("crptEngagement_Ind_Litige"))
            presents << nomslongs::kNomFontaine << nomslongs::kPrenomFontaine << nomslongs::kNomLeveque
                     << nomslongs::kPrenomLeveque;
        if (etat == QLatin1String("crptResultat_Eq") || etat == QLatin1String("crptResultat_Ekiden"))
            presents << nomslongs::kClubBoulogne;
        QTest::newRow(qPrintable(nom)) << nom << (resultats ? placePerf : Paires{}) << presents;
    }
}

void TestLisibilite::chaqueImpressionSeLitEntiere()
{
    QFETCH(QString, nom);
    QFETCH(Paires, paires);
    QFETCH(QStringList, presents);
    QString faute;
    const std::optional<PageModel> pages = imprimer(nom, faute);
    QVERIFY2(pages, qPrintable(faute));
    QVERIFY(pages->pageCount() > 0);

    // QP_LISIBILITE_PDF names a folder that keeps the files, to look at them.
    const QString dossier = qEnvironmentVariable("QP_LISIBILITE_PDF", m_dir.path());
    const QString pdf = QDir(dossier).filePath(
        QString(nom).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")) + QStringLiteral(".pdf"));
    QVERIFY(ReportPainter(*pages).writePdf(pdf));
    LecturePdf lecture;
    lecture.paires = paires;
    lecture.presents = presents;
    lecture.ecart = kEcartColonnesPoints;
    const QStringList lus = defautsPdf(pdf, lecture);
    // Every fault on its own line: a failure message is cut short.
    for (const QString &m : lus)
        qWarning("%s", qPrintable(m));
    QVERIFY2(lus.isEmpty(), qPrintable(QStringLiteral("%1 défauts à la lecture du PDF").arg(lus.size())));
}

void TestLisibilite::chaqueEtatImprimeSesDonnees_data()
{
    QTest::addColumn<QString>("nom");
    // Texts of the working database that the print shows, read whole.
    QTest::addColumn<QStringList>("presents");
    // Words it has no room for (another list prints them).
    QTest::addColumn<QStringList>("absents");
    // The long-name athlete's birth typed as a whole date, his licence, his
    // league and department, the hors-concours athlete's marks (fee not
    // paid, invited) and comment, the address, the challenge, the event's
    // comment.
    const QStringList naissance = {QStringLiteral("13/07/1992")};
    const QStringList athlete = {QStringLiteral("1101234"), QStringLiteral("IDF"), QStringLiteral("092")};
    const QString commentaireEpreuve = QStringLiteral("Retrait des dossards au gymnase Paul-Souriau");
    // (Words read without the punctuation that ends some in the PDF.)
    const QStringList marques = {QStringLiteral("Oui"), QStringLiteral("Non"),
                                 QStringLiteral("présenter au retrait du"), QStringLiteral("dernier")};
    const QStringList adresse = {QStringLiteral("Résidence Les Jardins de"),
                                 QStringLiteral("127 boulevard Jean-Jaurès"),
                                 QStringLiteral("92100 BOULOGNE-BILLANCOURT CEDEX")};
    const QStringList sansAdresse = {QStringLiteral("CEDEX"), QStringLiteral("prolongé")};
    const QStringList sansMarques = {QStringLiteral("Non"), QStringLiteral("présenter")};
    QTest::newRow("liste des engagés") << "CrptEngagement_Ind, une épreuve"
                                       << naissance + athlete + marques + adresse +
                                              QStringList{QStringLiteral("092012"), QStringLiteral("CLUB"),
                                                          QStringLiteral("E"), commentaireEpreuve}
                                       << QStringList();
    QTest::newRow("liste des engagés par équipe: l'épreuve de chacun")
        << "CrptEngagement_Ind, engagés absents des résultats"
        << QStringList{QStringLiteral("Épreuve :"), commentaireEpreuve, QStringLiteral("Oui")} << QStringList();
    QTest::newRow("liste pour affichage") << "CrptEngagement_Ind_Affich"
                                          << naissance + athlete +
                                                 QStringList{QStringLiteral("CLUB"), QStringLiteral("Hors concours"),
                                                             QStringLiteral("E"), commentaireEpreuve}
                                          << sansAdresse + sansMarques;
    QTest::newRow("litiges") << "crptEngagement_Ind_Litige"
                             << naissance + athlete + marques +
                                    QStringList{QStringLiteral("CLUB"), QStringLiteral("Épreuve :"), commentaireEpreuve}
                             << sansAdresse;
    // The team's club, category and challenge; each runner's own club
    // (092034, 092045), league, department and address.
    QTest::newRow("engagés d'un Ekiden") << "crptEngagement_Ek"
                                         << naissance + athlete +
                                                QStringList{
                                                    QStringLiteral("092012"),      QStringLiteral("SEM"),
                                                    QStringLiteral("CORPO"),       QStringLiteral("092034"),
                                                    QStringLiteral("092045"),      QStringLiteral("12 allée des"),
                                                    QStringLiteral("92310 SÈVRES")}
                                         << QStringList();
    // The league, the department, the entry type and the qualification.
    const QStringList resultat = {QStringLiteral("IDF"), QStringLiteral("092"), QStringLiteral("E"),
                                  QStringLiteral("qi")};
    QTest::newRow("résultats d'une course") << "crptResultat_Ind, une course" << resultat << QStringList();
    QTest::newRow("résultats par catégorie") << "crptResultat_Ind_Categ, par catégorie" << resultat << QStringList();
    const QStringList equipeEkiden = {QStringLiteral("092012"), QStringLiteral("IDF"), QStringLiteral("092"),
                                      QStringLiteral("SEM"), QStringLiteral("CORPO")};
    QTest::newRow("Ekiden, simple") << "crptResultat_Ekiden, simple" << equipeEkiden << QStringList();
    QTest::newRow("Ekiden, détaillé: la licence de chaque relayeur")
        << "crptResultat_Ekiden, détaillé" << equipeEkiden + QStringList{QStringLiteral("1101234")} << QStringList();
    // After the second leg each team is still told by its first leg's bib.
    QTest::newRow("Ekiden après le 2e relais")
        << "crptResultat_Ekiden, après le 2e relais"
        << equipeEkiden + QStringList{QStringLiteral("101"), QStringLiteral("201"), QStringLiteral("301")}
        << QStringList{QStringLiteral("102"), QStringLiteral("202"), QStringLiteral("302")};
    // Every leg of the Ekiden under the competition's title: its heading
    // and its runners' bibs, the last leg's too.
    QTest::newRow("Ekiden sur la compétition: chaque relais")
        << "crptResultat_Ind, un Ekiden sur la compétition"
        << QStringList{QStringLiteral("Résultats individuels : sur la compétition"), QStringLiteral("Sixième relais"),
                       QStringLiteral("101"), QStringLiteral("205"), QStringLiteral("306")}
        << QStringList();
    QTest::newRow("qualifiables") << "crptQualifiable" << naissance << QStringList();
}

// What each design prints is its table's data the design Part names: every
// such text of the long-name competition reads whole on the pages (none cut
// by its box), and a list meant for other eyes leaves out what it must not
// carry.
void TestLisibilite::chaqueEtatImprimeSesDonnees()
{
    QFETCH(QString, nom);
    QFETCH(QStringList, presents);
    QFETCH(QStringList, absents);
    QVERIFY2(m_impressions->noms().contains(nom), qPrintable(nom));
    QString faute;
    const std::optional<PageModel> pages = imprimer(nom, faute);
    QVERIFY2(pages, qPrintable(faute));
    const QString pdf = m_dir.filePath(QStringLiteral("donnees.pdf"));
    QVERIFY(ReportPainter(*pages).writePdf(pdf));
    LecturePdf lecture;
    lecture.presents = presents;
    lecture.ecart = kEcartColonnesPoints;
    const QStringList lus = defautsPdf(pdf, lecture);
    for (const QString &m : lus)
        qWarning("%s", qPrintable(m));
    QVERIFY2(lus.isEmpty(), qPrintable(QStringLiteral("%1 défauts à la lecture du PDF").arg(lus.size())));
    const QStringList mots = pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &absent : absents)
        QVERIFY2(!mots.contains(absent), qPrintable(absent));
}

// An athlete's laps run over a page: the page they continue on opens with
// the athlete's heading again, never with a lap under nobody.
void TestLisibilite::lesToursSuiventLeurAthlete()
{
    for (const QString &nom :
         {QStringLiteral("crptResultat_Detail, km/h"), QStringLiteral("crptResultat_Detail, tp/1000")}) {
        QString faute;
        const std::optional<PageModel> pages = imprimer(nom, faute);
        QVERIFY2(pages, qPrintable(faute));
        const QStringList athletes =
            firstColumn(m_impressions->moteur().base().bdd(), "SELECT DISTINCT nom FROM tImprime1");
        QVERIFY(athletes.size() >= 6);
        QVERIFY2(pages->pageCount() >= 2, qPrintable(nom));
        for (int page = 0; page < pages->pageCount(); ++page) {
            const QStringList textes = pages->texts(page);
            const qsizetype premierTour = textes.indexOf(QRegularExpression(QStringLiteral("Tour n° \\d+")));
            QVERIFY2(premierTour >= 0, qPrintable(QStringLiteral("%1, page %2").arg(nom).arg(page + 1)));
            // The athlete's line comes before it on the page.
            bool nomme = false;
            for (const QString &t : textes.mid(0, premierTour))
                for (const QString &athlete : athletes)
                    nomme = nomme || t.startsWith(athlete);
            QVERIFY2(nomme, qPrintable(QStringLiteral("%1, page %2 : %3")
                                           .arg(nom)
                                           .arg(page + 1)
                                           .arg(textes.mid(0, premierTour + 1).join(QStringLiteral(" | ")))));
        }
    }
}

void TestLisibilite::unRelaisSeLitDansLaLangueDuPoste_data()
{
    QTest::addColumn<QString>("langue"); // the workstation's
    // The last leg's three runners: 10 km in 34'05'', 35'05'' and 36'05''.
    QTest::addColumn<QStringList>("vitesses");
    QTest::addColumn<QStringList>("absentes"); // the same in the other separator
    QTest::newRow("français") << "fr_FR" << QStringList{"17,6", "17,1", "16,6"} << QStringList{"17.6", "17.1", "16.6"};
    QTest::newRow("C") << "C" << QStringList{"17.6", "17.1", "16.6"} << QStringList{"17,6", "17,1", "16,6"};
}

// An Ekiden leg's results printed on a workstation in French: each runner's
// speed on the leg reads whole under "km/h", with the decimal comma,
// apart from the leg time beside it; the long names read whole.
void TestLisibilite::unRelaisSeLitDansLaLangueDuPoste()
{
    QFETCH(QString, langue);
    QFETCH(QStringList, vitesses);
    QFETCH(QStringList, absentes);
    const QLocale avant;
    QLocale::setDefault(QLocale(langue));
    const auto retour = qScopeGuard([avant] { QLocale::setDefault(avant); });
    QString faute;
    const std::optional<PageModel> pages =
        imprimer(QStringLiteral("crptResultat_Ind, dernier relais d'un Ekiden"), faute);
    QVERIFY2(pages, qPrintable(faute));
    const QString pdf = m_dir.filePath(QStringLiteral("relais-%1.pdf").arg(langue));
    QVERIFY(ReportPainter(*pages).writePdf(pdf));
    LecturePdf lecture;
    lecture.ecart = kEcartColonnesPoints;
    // The leg time, then the speed after it.
    lecture.paires = {{QStringLiteral(R"(\d+'\d\d'')"), QStringLiteral(R"(\d+[,.]\d)")}};
    lecture.presents = QStringList{QStringLiteral("km/h"), nomslongs::kNomFontaine, nomslongs::kPrenomFontaine,
                                   nomslongs::kNomLeveque, nomslongs::kPrenomLeveque} +
                       vitesses;
    const QStringList lus = defautsPdf(pdf, lecture);
    for (const QString &m : lus)
        qWarning("%s", qPrintable(m));
    QVERIFY2(lus.isEmpty(), qPrintable(QStringLiteral("%1 défauts à la lecture du PDF").arg(lus.size())));
    // Each speed on its runner's line, in the workstation's separator only.
    const QString texte = textePdf(m_dir.path(), *pages);
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    const QList<std::pair<QString, QString>> coureurs = {{QStringLiteral("MARTIN"), vitesses.at(0)},
                                                         {nomslongs::kNomFontaine, vitesses.at(1)},
                                                         {nomslongs::kNomLeveque, vitesses.at(2)}};
    for (const auto &[nom, vitesse] : coureurs) {
        // A long name wraps after a hyphen: its first line starts the row.
        const QString debut = nom.section(QLatin1Char('-'), 0, 0);
        const auto ligne = std::ranges::find_if(lignes, [&debut](const QString &l) { return l.contains(debut); });
        QVERIFY2(ligne != lignes.end(), qPrintable(nom));
        QVERIFY2(ligne->contains(vitesse), qPrintable(*ligne));
    }
    for (const QString &v : absentes)
        QVERIFY2(!texte.contains(v), qPrintable(v));
}

// The disputed entries carry the competition's four heading lines and their own.
void TestLisibilite::litigesSousLesQuatreLignesDeLaCompetition()
{
    QString faute;
    const std::optional<PageModel> pages = imprimer(QStringLiteral("crptEngagement_Ind_Litige"), faute);
    QVERIFY2(pages, qPrintable(faute));
    // The competition's name, its date and place, its title, its organiser,
    // then the print's own heading: the disputed entries of one event.
    const QStringList titres = {nomslongs::kCompetition,
                                QStringLiteral("dimanche 12 janvier 2025 - ") + nomslongs::kLieu, nomslongs::kTitre,
                                nomslongs::kOrganisateur, QStringLiteral("Litiges : ") + nomslongs::kEpreuve};
    for (const QString &titre : titres)
        for (int page = 0; page < pages->pageCount(); ++page)
            QVERIFY2(pages->texts(page).contains(titre),
                     qPrintable(QStringLiteral("page %1 : %2").arg(page + 1).arg(titre)));
}

// A page per team: the team heading (Section6) is the one that prints, with
// the left and right report pictures, named as the program addresses them.
void TestLisibilite::pageParEquipeAvecSesImages()
{
    const std::shared_ptr<ReportDesign> modele = ReportDesign::loadNamed(QStringLiteral("CrptEngagement_Ind"));
    const Section *section6 = modele->section(QStringLiteral("Section6"));
    QVERIFY(section6);
    QStringList images;
    for (const ReportObject &o : section6->objects)
        if (o.kind == ObjectKind::Picture)
            images << o.name + QLatin1Char('=') + o.picture;
    QCOMPARE(images,
             (QStringList{QStringLiteral("ImageGaucheEquipe=ImgEtatg"), QStringLiteral("ImageDroiteEquipe=ImgEtatd")}));

    // With pictures set, every page of the team heading prints both.
    QImage carre(40, 40, QImage::Format_RGB32);
    carre.fill(Qt::red);
    const QString image = m_dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(carre.save(image));
    QString faute;
    const std::optional<PageModel> pages =
        imprimer(QStringLiteral("CrptEngagement_Ind, par équipe, une page par équipe"), faute,
                 {.pictures = {image, image, QStringLiteral(" ")}});
    QVERIFY2(pages, qPrintable(faute));
    QVERIFY(pages->pageCount() >= 3);
    for (int page = 0; page < pages->pageCount(); ++page) {
        int n = 0;
        for (const PageItem &item : pages->pages.at(page).items)
            n += item.kind == PageItem::Kind::Picture ? 1 : 0;
        QCOMPARE(n, 2);
    }
}

namespace
{

// A page of one item drawn as the preview draws it, at 96 dots per inch,
// on a white sheet as large as the paper.
QImage apercu(const PageModel &modele, const PageItem &item)
{
    PageModel seul;
    seul.paperSize = modele.paperSize;
    seul.styles = modele.styles;
    seul.pictures = modele.pictures;
    seul.pages = {Page{{item}}};
    constexpr double kDpi = 96;
    QImage image(qRound(modele.paperSize.width() / 1440 * kDpi), qRound(modele.paperSize.height() / 1440 * kDpi),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    ReportPainter(seul).paintPage(p, 0, kDpi, kDpi);
    return image;
}

} // namespace

void TestLisibilite::lApercuMontreLesTextesEntiers_data()
{
    QTest::addColumn<QString>("nom");
    for (const char *nom : {"crptResultat_Eq, simple", "crptResultat_Ind, une course", "crptEngagement_Ek",
                            "crptResultat_Ekiden, détaillé"})
        QTest::newRow(nom) << QString::fromUtf8(nom);
}

// The preview (96 dots per inch at 100 %) shows each text of a page as the
// PDF does: drawn in its box, a text leaves the same ink as drawn with room
// to spare on its right, so none is cut at the box's edge (the long club
// and team names above all).
void TestLisibilite::lApercuMontreLesTextesEntiers()
{
    QFETCH(QString, nom);
    QVERIFY2(m_impressions->noms().contains(nom), qPrintable(nom));
    QString faute;
    const std::optional<PageModel> pages = imprimer(nom, faute);
    QVERIFY2(pages, qPrintable(faute));
    QStringList coupes;
    for (const PageItem &item : pages->pages.at(0).items) {
        const ItemStyle &style = pages->styles.at(item.style);
        if (item.kind != PageItem::Kind::Text || !(style.alignment & Qt::AlignLeft) || item.text.trimmed().isEmpty())
            continue;
        // The same lines, with room to spare.
        PageModel large = *pages;
        ItemStyle sansCoupure = style;
        sansCoupure.wrap = false;
        PageItem libre = item;
        libre.style = large.styleIndex(sansCoupure);
        libre.text = textLines(style.font, item.text, item.rect.width(), style.wrap).join(QLatin1Char('\n'));
        libre.rect.setWidth(item.rect.width() + 4000);
        const QImage dansSaBoite = apercu(*pages, item);
        const QImage auLarge = apercu(large, libre);
        const QRect boite(qFloor(item.rect.left() / 15.0), qFloor(item.rect.top() / 15.0),
                          qCeil(item.rect.width() / 15.0) + 1, qCeil(item.rect.height() / 15.0) + 1);
        int differents = 0;
        for (int y = boite.top(); y <= boite.bottom() && y < dansSaBoite.height(); ++y)
            for (int x = boite.left(); x <= boite.right() && x < dansSaBoite.width(); ++x)
                differents += dansSaBoite.pixel(x, y) != auLarge.pixel(x, y) ? 1 : 0;
        if (differents > 2)
            coupes << QStringLiteral("%1 (%2 points)").arg(item.text).arg(differents);
    }
    QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QStringLiteral(" ; "))));
}

QTEST_MAIN(TestLisibilite)
#include "tst_lisibilite.moc"
