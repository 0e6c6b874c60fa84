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
#include <QTextLayout>
#include <cmath>

namespace qp::test
{

namespace
{

constexpr int kTwipsParColonne = 100;

// Texts are measured as the layout measures them.
bool tientDansSaBoite(const reports::ItemStyle &style, const QString &texte, const QRect &boite)
{
    const QFontMetricsF metrics(reports::fontOf(style.font), &reports::twipDevice());
    if (!style.wrap)
        return metrics.horizontalAdvance(texte) <= boite.width() + 1;
    const QRectF besoin =
        metrics.boundingRect(QRectF(0, 0, boite.width(), 1e7), style.alignment | Qt::TextWordWrap, texte);
    return std::ceil(besoin.height()) <= boite.height() + 1;
}

// The lines a wrapped text takes in its box's width, each with its top.
QList<std::pair<int, QString>> lignesDe(const reports::ItemStyle &style, const QString &texte, const QRect &boite)
{
    if (!style.wrap)
        return {{boite.top(), texte}};
    QTextLayout mise(texte, reports::fontOf(style.font), &reports::twipDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    mise.setTextOption(option);
    QList<std::pair<int, QString>> lignes;
    double y = 0;
    mise.beginLayout();
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
        ligne.setLineWidth(boite.width());
        lignes.append({boite.top() + int(std::lround(y)), texte.mid(ligne.textStart(), ligne.textLength()).trimmed()});
        y += ligne.height();
    }
    mise.endLayout();
    return lignes;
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
            const bool tient = tientDansSaBoite(style, entier, item.rect);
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
