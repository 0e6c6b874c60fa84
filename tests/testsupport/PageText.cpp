/*
 * Turns laid-out report pages into plain text that a test can compare with a stored golden file. A
 * design and the filled print database go through layout to a page model, which is then either
 * written out as rows of text straight from its items or painted to a PDF whose text is read back.
 * The comparison returns an empty string on a match, otherwise a message naming the first
 * differing line, with the actual text saved beside the golden file.
 */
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

// Integer division by this turns a left edge into a text column: 1250 twips gives column 12.
constexpr int kTwipsParColonne = 100;

// The lines of a text as the layout breaks them, each with its top.
QList<std::pair<int, QString>> lignesDe(const reports::ItemStyle &style, const QString &texte, const QRect &boite)
{
    const QStringList lignes = reports::textLines(style.font, texte, boite.width(), style.wrap);
    if (lignes.size() == 1)
        return {{boite.top(), texte}};
    const QFontMetricsF metrics(reports::fontOf(style.font), &reports::twipDevice());
    QList<std::pair<int, QString>> out;
    // Each top is rounded from the full offset, not added up line by line, so rounding errors do
    // not accumulate down a long text.
    for (qsizetype i = 0; i < lignes.size(); ++i)
        out.append({boite.top() + int(std::lround(double(i) * metrics.lineSpacing())), lignes.at(i)});
    return out;
}

} // namespace

QString pageText(const reports::PageModel &pages)
{
    exigerOutilsImpression(false);
    QString out;
    for (int p = 0; p < pages.pageCount(); ++p) {
        out += QStringLiteral("=== page %1 ===\n").arg(p + 1);
        QMap<int, QMap<int, QString>> lignes; // top -> left -> text
        for (const reports::PageItem &item : pages.pages.at(p).items) {
            if (item.kind != reports::PageItem::Kind::Text && item.kind != reports::PageItem::Kind::PageNumber)
                continue;
            const reports::ItemStyle &style = pages.styles.at(item.style);
            const QString entier = pages.itemText(p, item);
            // Judged on the whole text against its box; the overflow mark then goes on the last
            // broken line only.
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
                // Pieces with the same top and left are joined in item order, so neither
                // overwrites the other.
                QString &place = lignes[morceaux.at(i).first][item.rect.left()];
                place = place.isEmpty() ? texte : place + QLatin1Char(' ') + texte;
            }
        }
        // QMap iterates in key order, so rows come out top to bottom and pieces left to right,
        // whatever the order of the items.
        for (const QMap<int, QString> &ligne : lignes) {
            QString texte;
            for (auto it = ligne.cbegin(); it != ligne.cend(); ++it) {
                const int colonne = it.key() / kTwipsParColonne;
                if (!texte.isEmpty())
                    texte += QLatin1Char(' ');
                // Padding only ever adds: if 30 characters are already written and the next piece
                // belongs at column 20, just the single space above separates them.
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
    // A golden file that cannot be opened counts as empty, so a non-empty text is still reported
    // and saved.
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
    // Stops at the end of the shorter text; value() below then gives an empty string for the side
    // that ran out.
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    // Both lines go into one arg() call, so a "%5" inside the expected text is not taken for a
    // placeholder.
    return QStringLiteral("%1 differs from %2.actual at line %3:\n  expected: %4\n  actual:   %5")
        .arg(chemin, chemin)
        .arg(i + 1)
        .arg(a.value(i), b.value(i));
}

// Loads just the tables the design reads, as they stand at the call, so the print database must be
// filled first.
std::optional<reports::PageModel> mettreEnPage(printing::cImpression &moteur, const reports::ReportDesign &etat)
{
    exigerOutilsImpression(false);
    const reports::ReportData donnees = reports::ReportData::load(moteur.base().bdd(), etat.tablesRead());
    return reports::layoutReport(etat, donnees);
}

// The file name is fixed, so calls sharing a folder write to the same path.
QString textePdf(const QString &dossier, const reports::PageModel &pages)
{
    const QString chemin = dossier + QStringLiteral("/etat.pdf");
    reports::ReportPainter(pages).writePdf(chemin);
    return pdfText(chemin);
}

} // namespace qp::test
