#include "testsupport/PageText.h"

#include "printing/Impression.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "testsupport/TestFiles.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace qp::test
{

namespace
{

constexpr int kTwipsParColonne = 100;

// The lines of a text as the layout breaks them, each with its top.
QList<std::pair<int, QString>> lignesDe(const reports::ItemStyle &style, const QString &texte, const QRect &boite)
{
    const QStringList lignes = reports::textLines(style.font, texte, boite.width(), style.wrap);
    if (lignes.size() == 1)
        return {{boite.top(), texte}};
    const QFontMetricsF metrics(reports::fontOf(style.font), &reports::twipDevice());
    QList<std::pair<int, QString>> out;
    for (qsizetype i = 0; i < lignes.size(); ++i)
        out.append({boite.top() + int(std::lround(double(i) * metrics.lineSpacing())), lignes.at(i)});
    return out;
}

} // namespace

QString pageText(const reports::PageModel &pages)
{
    QString out;
    for (int p = 0; p < pages.pageCount(); ++p) {
        out += QStringLiteral("=== page %1 ===\n").arg(p + 1);
        QMap<int, QMap<int, QString>> lignes; // top -> left -> text
        for (const reports::PageItem &item : pages.pages.at(p).items) {
            if (item.kind != reports::PageItem::Kind::Text && item.kind != reports::PageItem::Kind::PageNumber)
                continue;
            const reports::ItemStyle &style = pages.styles.at(item.style);
            const QString entier = pages.itemText(p, item);
            const bool tient = reports::textFits(style.font, entier, item.rect.size(), style.wrap);
            const QList<std::pair<int, QString>> morceaux = lignesDe(style, entier, item.rect);
            for (qsizetype i = 0; i < morceaux.size(); ++i) {
                QString texte = morceaux.at(i).second;
                if (style.font.italic)
                    texte = QLatin1Char('_') + texte + QLatin1Char('_');
                if (style.font.bold)
                    texte = QLatin1Char('*') + texte + QLatin1Char('*');
                if (!tient && i == morceaux.size() - 1)
                    texte += QStringLiteral("[...]");
                QString &place = lignes[morceaux.at(i).first][item.rect.left()];
                place = place.isEmpty() ? texte : place + QLatin1Char(' ') + texte;
            }
        }
        for (const QMap<int, QString> &ligne : lignes) {
            QString texte;
            for (auto it = ligne.cbegin(); it != ligne.cend(); ++it) {
                const int colonne = it.key() / kTwipsParColonne;
                if (!texte.isEmpty())
                    texte += QLatin1Char(' ');
                if (texte.size() < colonne)
                    texte += QString(colonne - texte.size(), QLatin1Char(' '));
                texte += it.value();
            }
            while (texte.endsWith(QLatin1Char(' ')))
                texte.chop(1);
            out += texte + QLatin1Char('\n');
        }
    }
    return out;
}

namespace
{

// Where the letters of one line of a text sit on the page.
struct Encre {
    QRectF rect;
    QString texte;
};

QList<Encre> encresDe(const reports::PageModel &pages, int page, const reports::PageItem &item)
{
    const reports::ItemStyle &style = pages.styles.at(item.style);
    const QString texte = pages.itemText(page, item);
    const QStringList lignes = reports::textLines(style.font, texte, item.rect.width(), style.wrap);
    const QFontMetricsF metrics(reports::fontOf(style.font), &reports::twipDevice());
    const double hauteur = reports::linesHeight(style.font, lignes.size());
    double y = item.rect.top() + (item.rect.height() - hauteur) / 2;
    if (style.alignment & Qt::AlignTop)
        y = item.rect.top();
    else if (style.alignment & Qt::AlignBottom)
        y = item.rect.bottom() + 1 - hauteur;
    QList<Encre> encres;
    for (const QString &ligne : lignes) {
        const double largeur = std::min<double>(metrics.horizontalAdvance(ligne), item.rect.width());
        double x = item.rect.left();
        if (style.alignment & Qt::AlignRight)
            x = item.rect.right() + 1 - largeur;
        else if (style.alignment & Qt::AlignHCenter)
            x = item.rect.left() + (item.rect.width() - largeur) / 2;
        if (!ligne.trimmed().isEmpty())
            encres.append({QRectF(x, y, largeur, metrics.height()), ligne});
        y += metrics.lineSpacing();
    }
    return encres;
}

} // namespace

QStringList defautsLisibilite(const reports::PageModel &pages, int ecart)
{
    QStringList defauts;
    for (int p = 0; p < pages.pageCount(); ++p) {
        QList<Encre> encres;
        for (const reports::PageItem &item : pages.pages.at(p).items) {
            if (item.kind != reports::PageItem::Kind::Text && item.kind != reports::PageItem::Kind::PageNumber)
                continue;
            const reports::ItemStyle &style = pages.styles.at(item.style);
            const QString texte = pages.itemText(p, item);
            if (!reports::textFits(style.font, texte, item.rect.size(), style.wrap))
                defauts << QStringLiteral("page %1: « %2 » coupé par sa boîte").arg(p + 1).arg(texte);
            encres += encresDe(pages, p, item);
        }
        std::sort(encres.begin(), encres.end(),
                  [](const Encre &a, const Encre &b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype i = 0; i < encres.size(); ++i)
            for (qsizetype j = i + 1; j < encres.size(); ++j) {
                const QRectF &a = encres.at(i).rect;
                const QRectF &b = encres.at(j).rect;
                if (b.left() >= a.right() + ecart)
                    break;
                // On one line: they share most of their height.
                const double commun = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
                if (commun < 0.5 * std::min(a.height(), b.height()))
                    continue;
                const double distance = b.left() - a.right();
                defauts << (distance < 0 ? QStringLiteral("page %1: « %2 » et « %3 » se chevauchent")
                                               .arg(p + 1)
                                               .arg(encres.at(i).texte, encres.at(j).texte)
                                         : QStringLiteral("page %1: « %2 » et « %3 » à %4 twips")
                                               .arg(p + 1)
                                               .arg(encres.at(i).texte, encres.at(j).texte)
                                               .arg(qRound(distance)));
            }
    }
    return defauts;
}

QString compareGolden(const QString &actual, const QString &relative)
{
    const QString chemin = dataPath(relative);
    QFile attendu(chemin);
    QString golden;
    if (attendu.open(QIODevice::ReadOnly))
        golden = QString::fromUtf8(attendu.readAll());
    if (golden == actual)
        return {};
    QFile sortie(chemin + QStringLiteral(".actual"));
    if (sortie.open(QIODevice::WriteOnly | QIODevice::Truncate))
        sortie.write(actual.toUtf8());
    const QStringList a = golden.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    return QStringLiteral("%1 differs from %2.actual at line %3:\n  expected: %4\n  actual:   %5")
        .arg(chemin, chemin)
        .arg(i + 1)
        .arg(a.value(i), b.value(i));
}

std::optional<reports::PageModel> mettreEnPage(printing::cImpression &moteur, const reports::ReportDesign &etat)
{
    const reports::ReportData donnees = reports::ReportData::load(moteur.base().bdd(), etat.tablesRead());
    return reports::layoutReport(etat, donnees);
}

QString textePdf(const QString &dossier, const reports::PageModel &pages)
{
    const QString chemin = dossier + QStringLiteral("/etat.pdf");
    reports::ReportPainter(pages).writePdf(chemin);
    return pdfText(chemin);
}

} // namespace qp::test
