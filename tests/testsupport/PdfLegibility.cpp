#include "testsupport/PdfLegibility.h"

#include "testsupport/TestFiles.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qp::test
{

namespace
{

// The text of a word of pdftotext's page: its five escapes undone.
QString sansEchappements(QString texte)
{
    return texte.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

struct Mot {
    int page = 0; // from 1
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    QString texte;
};

// The words of the file and their boxes, in points, as pdftotext reads them.
std::optional<QList<Mot>> motsDe(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return std::nullopt;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression motOuPage(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"));
    QList<Mot> mots;
    int page = 0;
    for (auto it = motOuPage.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        mots.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble(), sansEchappements(m.captured(5))});
    }
    return mots;
}

// The pages drawn in gray at `dpi`, in page order.
QList<QImage> pagesDessinees(const QString &pdf, int dpi)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), pdf,
                                         dir.filePath(QStringLiteral("p"))});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    // p-1.pgm ... or p-01.pgm ...: the number after the dash orders them.
    QMap<int, QString> fichiers;
    for (const QString &f : QDir(dir.path()).entryList({QStringLiteral("p-*.pgm")}, QDir::Files))
        fichiers.insert(f.section(QLatin1Char('-'), -1).section(QLatin1Char('.'), 0, 0).toInt(), dir.filePath(f));
    QList<QImage> pages;
    for (const QString &f : fichiers) {
        const QImage image(f);
        if (image.isNull())
            return {};
        pages.append(image.convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

// The first column, from `debut` towards `fin`, holding a dark pixel
// between the rows r0 and r1; -1 when none.
int colonneEncree(const QImage &image, int debut, int fin, int r0, int r1)
{
    const int pas = debut <= fin ? 1 : -1;
    for (int c = debut; c != fin + pas; c += pas)
        for (int r = r0; r <= r1; ++r)
            if (image.constScanLine(r)[c] < 128)
                return c;
    return -1;
}

} // namespace

QStringList defautsPdf(const QString &pdf, const LecturePdf &lecture)
{
    exigerOutilsImpression();
    const std::optional<QList<Mot>> lus = motsDe(pdf);
    if (!lus)
        return {QStringLiteral("%1 illisible par pdftotext").arg(pdf)};
    const QList<Mot> &mots = *lus;
    QStringList defauts;

    QList<std::pair<QRegularExpression, QRegularExpression>> paires;
    for (const auto &[gauche, droite] : lecture.paires)
        paires.append({QRegularExpression(QRegularExpression::anchoredPattern(gauche)),
                       QRegularExpression(QRegularExpression::anchoredPattern(droite))});

    // Every two words of a page whose boxes overlap, whatever their lines: a
    // field moved over another a few points lower is on no line of the
    // other. Boxes of consecutive lines reach into each other by the font's
    // ascent and descent (by a seventh of their height when the lines are
    // set one font size apart): they overlap only when they share more than
    // a quarter of the smaller box's height, where letters meet.
    QMap<int, QList<const Mot *>> motsParPage;
    for (const Mot &m : mots)
        motsParPage[m.page].append(&m);
    for (auto it = motsParPage.begin(); it != motsParPage.end(); ++it) {
        QList<const Mot *> &page = it.value();
        std::sort(page.begin(), page.end(), [](const Mot *a, const Mot *b) { return a->x0 < b->x0; });
        for (qsizetype i = 0; i < page.size(); ++i) {
            const Mot &a = *page.at(i);
            for (qsizetype j = i + 1; j < page.size() && page.at(j)->x0 < a.x1 - 0.5; ++j) {
                const Mot &b = *page.at(j);
                const double commun = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                if (commun > std::min(a.y1 - a.y0, b.y1 - b.y0) / 4)
                    defauts << QStringLiteral("page %1: « %2 » chevauche « %3 »").arg(it.key()).arg(a.texte, b.texte);
            }
        }
    }

    // The words of each line, left to right.
    QMap<std::pair<int, long>, QList<const Mot *>> lignes;
    for (const Mot &m : mots)
        lignes[{m.page, std::lround((m.y0 + m.y1) / 2)}].append(&m);
    for (auto it = lignes.begin(); it != lignes.end(); ++it) {
        QList<const Mot *> &ligne = it.value();
        std::sort(ligne.begin(), ligne.end(), [](const Mot *a, const Mot *b) { return a->x0 < b->x0; });
        for (const auto &[gauche, droite] : paires)
            for (const Mot *l : ligne) {
                if (!gauche.match(l->texte).hasMatch())
                    continue;
                const Mot *suivant = nullptr;
                for (const Mot *r : ligne)
                    if (r != l && r->x0 >= l->x1 - 0.5 && droite.match(r->texte).hasMatch() &&
                        (!suivant || r->x0 < suivant->x0))
                        suivant = r;
                if (suivant && suivant->x0 - l->x1 < lecture.ecart)
                    defauts << QStringLiteral("page %1: « %2 » et « %3 » à %4 pt")
                                   .arg(it.key().first)
                                   .arg(l->texte, suivant->texte)
                                   .arg(suivant->x0 - l->x1, 0, 'f', 1);
            }
    }

    // Words whose letters stop short of either end of their box: cut by
    // the box of their field.
    constexpr int kDpi = 144;
    constexpr double kEchelle = kDpi / 72.0;
    const QList<QImage> pages = pagesDessinees(pdf, kDpi);
    // Without the pages drawn no cut word could be seen: that is a fault.
    int derniere = 0;
    for (const Mot &m : mots)
        derniere = std::max(derniere, m.page);
    if (pages.size() < derniere)
        defauts << QStringLiteral("%1 : pdftoppm n'a dessiné que %2 page(s) sur %3")
                       .arg(pdf)
                       .arg(pages.size())
                       .arg(derniere);
    for (const Mot &m : mots) {
        if (m.texte.size() < 3 || m.page < 1 || m.page > pages.size())
            continue;
        const QImage &image = pages.at(m.page - 1);
        const int c0 = std::max(0, int(m.x0 * kEchelle));
        const int c1 = std::min(image.width() - 1, int(m.x1 * kEchelle));
        const int r0 = std::max(0, int(m.y0 * kEchelle) + 1);
        const int r1 = std::min(image.height() - 1, int(m.y1 * kEchelle) - 1);
        if (c0 > c1 || r0 > r1)
            continue;
        const double tolerance = std::max(4.0, 1.2 * (m.x1 - m.x0) / double(m.texte.size()));
        const int droite = colonneEncree(image, c1, c0, r0, r1);
        const int gauche = colonneEncree(image, c0, c1, r0, r1);
        if (droite < 0 || m.x1 - droite / kEchelle > tolerance || gauche / kEchelle - m.x0 > tolerance)
            defauts << QStringLiteral("page %1: « %2 » tronqué").arg(m.page).arg(m.texte);
    }

    // A long name may wrap after a blank or a hyphen: its pieces are read.
    static const QRegularExpression separateurs(QStringLiteral("[\\s-]+"));
    QSet<QString> morceaux;
    for (const Mot &m : mots)
        for (const QString &morceau : m.texte.split(separateurs, Qt::SkipEmptyParts))
            morceaux.insert(morceau);
    for (const QString &present : lecture.presents)
        for (const QString &morceau : present.split(separateurs, Qt::SkipEmptyParts))
            if (!morceaux.contains(morceau)) {
                defauts << QStringLiteral("« %1 » absent (« %2 »)").arg(present, morceau);
                break;
            }
    return defauts;
}

} // namespace qp::test
