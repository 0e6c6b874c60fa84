// Every report design printed with the names a real race brings (long French
// names with accents and hyphens, a foreign nationality, one club with two
// teams, times over an hour, DNF, DQ, hors-concours) and read back: on the
// layout's own measures (every text whole in its box, columns apart) and as a
// reader sees the PDF (no word over another, no word cut by its field).

#include "platform/Error.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "testsupport/LongNamePrints.h"
#include "testsupport/PageText.h"
#include "testsupport/PdfLegibility.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qp;
using namespace qp::reports;
using namespace qp::test;

namespace
{

// 1.5 mm between the texts of two columns.
constexpr int kEcartColonnes = 85;
constexpr double kEcartColonnesPoints = kEcartColonnes / 20.0;

using Paires = QList<std::pair<QString, QString>>;

const LongNamePrint &impression(const QString &nom)
{
    static const QList<LongNamePrint> toutes = longNamePrints();
    for (const LongNamePrint &p : toutes)
        if (p.nom == nom)
            return p;
    qFatal("impression inconnue");
}

// The print laid out as its preparation leaves it; nothing, and the
// engine's message, when the design does not load or match its tables.
std::optional<PageModel> mettreEnPage(const LongNamePrint &p, QString &faute)
{
    try {
        std::shared_ptr<ReportDesign> etat = ReportDesign::loadNamed(p.etat);
        p.faconner(*etat);
        return layoutReport(*etat, p.donnees);
    } catch (const Error &e) {
        faute = p.nom + QStringLiteral(" : ") + e.description();
        return std::nullopt;
    }
}

} // namespace

class TestLisibilite : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void chaqueImpressionSeLitEntiere_data();
    void chaqueImpressionSeLitEntiere();
    void lesToursSuiventLeurAthlete();
    void litigesSousLesQuatreLignesDeLaCompetition();
    void pageParEquipeAvecSesImages();
};

void TestLisibilite::chaqueImpressionSeLitEntiere_data()
{
    QTest::addColumn<QString>("nom");
    // The columns that ran together: a place (in the category, or the real
    // place with a filter) and the performance after it.
    QTest::addColumn<Paires>("paires");
    const Paires placePerf = {
        {QStringLiteral(R"(\d+|HC)"), QStringLiteral(R"(\d+h\d\d'\d\d''|\d+'\d\d''|DNF|DQ|\d+km\d+)")}};
    for (const LongNamePrint &p : longNamePrints())
        QTest::newRow(qPrintable(p.nom)) << p.nom
                                         << (p.etat.startsWith(QLatin1String("crptResultat_Ind")) ||
                                                     p.etat == QLatin1String("crptResultat_Detail")
                                                 ? placePerf
                                                 : Paires{});
}

void TestLisibilite::chaqueImpressionSeLitEntiere()
{
    QFETCH(QString, nom);
    QFETCH(Paires, paires);
    QString faute;
    const std::optional<PageModel> misEnPage = mettreEnPage(impression(nom), faute);
    QVERIFY2(misEnPage, qPrintable(faute));
    const PageModel &pages = *misEnPage;
    QVERIFY(pages.pageCount() > 0);

    const QStringList mesures = defautsLisibilite(pages, kEcartColonnes);
    // Every fault on its own line: a failure message is cut short.
    for (const QString &m : mesures)
        qWarning("%s", qPrintable(m));
    QVERIFY2(mesures.isEmpty(), qPrintable(QStringLiteral("%1 défauts de mise en page").arg(mesures.size())));

    // QP_LISIBILITE_PDF names a folder that keeps the files, to look at them.
    const QString dossier = qEnvironmentVariable("QP_LISIBILITE_PDF", m_dir.path());
    const QString pdf = QDir(dossier).filePath(
        QString(nom).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")) + QStringLiteral(".pdf"));
    QVERIFY(ReportPainter(pages).writePdf(pdf));
    LecturePdf lecture;
    lecture.paires = paires;
    lecture.ecart = kEcartColonnesPoints;
    const QStringList lus = defautsPdf(pdf, lecture);
    for (const QString &m : lus)
        qWarning("%s", qPrintable(m));
    QVERIFY2(lus.isEmpty(), qPrintable(QStringLiteral("%1 défauts à la lecture du PDF").arg(lus.size())));
}

// An athlete's laps run over a page: the page they continue on opens with
// the athlete's heading again, never with a lap under nobody.
void TestLisibilite::lesToursSuiventLeurAthlete()
{
    for (const QString &nom :
         {QStringLiteral("crptResultat_Detail, km/h"), QStringLiteral("crptResultat_Detail, tp/1000")}) {
        const LongNamePrint &p = impression(nom);
        const TableData *tours = p.donnees.table(QStringLiteral("tImprime1"));
        QStringList athletes;
        for (const QVector<QVariant> &ligne : tours->rows)
            athletes << ligne.at(tours->column(QStringLiteral("nom"))).toString();
        QString faute;
        const std::optional<PageModel> misEnPage = mettreEnPage(p, faute);
        QVERIFY2(misEnPage, qPrintable(faute));
        const PageModel &pages = *misEnPage;
        QVERIFY2(pages.pageCount() >= 2, qPrintable(nom));
        for (int page = 0; page < pages.pageCount(); ++page) {
            const QStringList textes = pages.texts(page);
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

// The disputed entries carry the competition's four heading lines.
void TestLisibilite::litigesSousLesQuatreLignesDeLaCompetition()
{
    const LongNamePrint &p = impression(QStringLiteral("crptEngagement_Ind_Litige"));
    QString faute;
    const std::optional<PageModel> misEnPage = mettreEnPage(p, faute);
    QVERIFY2(misEnPage, qPrintable(faute));
    const PageModel &pages = *misEnPage;
    const TableData *titres = p.donnees.table(QStringLiteral("tTitre"));
    QVERIFY(titres);
    for (int i = 1; i <= 5; ++i) {
        const QString titre = titres->rows.first().at(titres->column(QStringLiteral("titre%1").arg(i))).toString();
        for (int page = 0; page < pages.pageCount(); ++page)
            QVERIFY2(pages.texts(page).contains(titre),
                     qPrintable(QStringLiteral("page %1 : %2").arg(page + 1).arg(titre)));
    }
}

// A page per team: the team heading (Section6) is the one that prints, with
// the left and right report pictures, named as the program addresses them.
void TestLisibilite::pageParEquipeAvecSesImages()
{
    std::shared_ptr<ReportDesign> etat;
    const LongNamePrint &p = impression(QStringLiteral("CrptEngagement_Ind, par équipe, une page par équipe"));
    etat = ReportDesign::loadNamed(p.etat);
    const Section *section6 = etat->section(QStringLiteral("Section6"));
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
    p.faconner(*etat);
    const PageModel pages = *layoutReport(*etat, p.donnees, {.pictures = {image, image, QStringLiteral(" ")}});
    QVERIFY(pages.pageCount() >= 3);
    for (int page = 0; page < pages.pageCount(); ++page) {
        int n = 0;
        for (const PageItem &item : pages.pages.at(page).items)
            n += item.kind == PageItem::Kind::Picture ? 1 : 0;
        QCOMPARE(n, 2);
    }
}

QTEST_MAIN(TestLisibilite)
#include "tst_lisibilite.moc"
