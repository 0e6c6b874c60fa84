// The report runtime against the plain painting it stands on: 20,000 rows of
// a flat result list laid out (bands, page breaks, page numbers) and written
// to PDF, beside the same texts painted at the same places by a loop that
// knows the geometry in advance. Goal: within 2 times the plain painting.

#include "RunBenchmarks.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

using namespace qp::reports;

// Sends the same rows to a PDF by two routes: the report library lays out an XML design and paints
// the pages, or a hand-written loop draws the texts with QPainter. Banc prepares both forms of the
// data in one pass, once, so the texts agree. The sizes here and in kChamps repeat those in
// kDesign and have to change together with them, or the two routes no longer do the same work.
// Both publish their page count, which shows whether the geometries match.
constexpr int kRows = 20'000;
// 1440 twips make an inch, so a row is 15 points high. This is the height of the detail band in
// kDesign.
constexpr int kLigne = 300;  // twips
constexpr int kHaut = 567;   // top and left margins
constexpr int kEntete = 600; // page header
constexpr int kPied = 400;   // page footer
const QString kFamille = QStringLiteral("DejaVu Sans");

// The names in braces are table.column and must match the table and columns that Banc fills.
// Positions count from the margins, which is why the painting loop adds kHaut to them.
const char *kDesign = R"(<report name="resultats" data="tImprime1" margins="567 567 567 567">
  <font family="DejaVu Sans" size="9"/>
  <section band="pageHeader" height="600">
    <text left="0" top="0" width="10000" height="400" size="12" bold="true">Résultats individuels</text>
  </section>
  <section band="detail" height="300">
    <field value="{tImprime1.place}" left="0" top="0" width="600" height="300" align="right"/>
    <field value="{tImprime1.Performance}" left="700" top="0" width="1200" height="300"/>
    <field value="{tImprime1.NomPrenom}" left="2000" top="0" width="3500" height="300"/>
    <field value="{tImprime1.NomEquipe}" left="5600" top="0" width="3000" height="300"/>
    <field value="{tImprime1.CategorieSexe}" left="8700" top="0" width="800" height="300"/>
    <field value="{tImprime1.Dossard}" left="9600" top="0" width="1100" height="300" align="right"/>
  </section>
  <section band="pageFooter" height="400">
    <page left="7000" top="0" width="3700" height="300" align="right">Page {n} / {N}</page>
  </section>
</report>)";

// left and width are in twips from the left margin.
struct Champ {
    int left;
    int width;
    int align;
};
// One entry per column, in the order of the texts in Banc::lignes; the painting loop uses the same
// index for both.
const Champ kChamps[] = {{0, 600, Qt::AlignRight},    {700, 1200, Qt::AlignLeft}, {2000, 3500, Qt::AlignLeft},
                         {5600, 3000, Qt::AlignLeft}, {8700, 800, Qt::AlignLeft}, {9600, 1100, Qt::AlignRight}};

struct Banc {
    QTemporaryDir dir;
    std::shared_ptr<ReportDesign> design;
    ReportData data;
    QList<QStringList> lignes; // the texts of each row, as printed

    Banc()
    {
        // The design goes through a file because load is given a path. Closing the file before
        // load makes sure the buffered text has been written.
        QFile f(dir.filePath(QStringLiteral("resultats.xml")));
        f.open(QIODevice::WriteOnly);
        f.write(kDesign);
        f.close();
        design = ReportDesign::load(f.fileName());
        TableData t;
        t.name = QStringLiteral("tImprime1");
        t.columns = {QStringLiteral("place"),     QStringLiteral("Performance"),   QStringLiteral("NomPrenom"),
                     QStringLiteral("NomEquipe"), QStringLiteral("CategorieSexe"), QStringLiteral("Dossard")};
        for (int i = 1; i <= kRows; ++i) {
            // The order must follow t.columns. Row 725 gets the time 31'05'', from 30 + 725 / 600
            // = 31 and 725 % 60 = 5.
            const QStringList l = {QString::number(i),
                                   QStringLiteral("%1'%2''").arg(30 + i / 600).arg(i % 60, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("ATHLETE%1 Prénom").arg(i),
                                   QStringLiteral("Club athlétique %1").arg(i % 97),
                                   i % 2 ? QStringLiteral("SEM") : QStringLiteral("SEF"),
                                   QString::number(1000 + i)};
            lignes << l;
            QVector<QVariant> row;
            // Column 5, the bib, goes to the report as a number and the others as text. The
            // painting loop uses the string made from the same value, 1725 for row 725.
            for (int c = 0; c < l.size(); ++c)
                row << (c == 5 ? QVariant(1000 + i) : QVariant(l.at(c)));
            t.rows << row;
        }
        data.addTable(std::move(t));
    }
};

Banc &banc()
{
    static Banc b;
    return b;
}

void BM_MiseEnPageEtPdf(benchmark::State &state)
{
    Banc &b = banc();
    const QString pdf = b.dir.filePath(QStringLiteral("etat.pdf"));
    for (auto _ : state) {
        // Layout and PDF writing are timed together, since the painting loop also does its placing
        // and drawing inside the timed part.
        const std::optional<PageModel> pages = layoutReport(*b.design, b.data);
        ReportPainter(*pages).writePdf(pdf);
        state.counters["pages"] = pages->pageCount();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The same texts, fonts and places, with the page geometry worked out by hand.
void BM_PeintureSeule(benchmark::State &state)
{
    Banc &b = banc();
    const QString pdf = b.dir.filePath(QStringLiteral("peinture.pdf"));
    const QSizeF papier = b.design->paperSize();
    // Height left for rows once both margins, header and footer are taken off. A sheet 16838 twips
    // high leaves 16838 - 567 - 400 - 1167 = 14704.
    const int corps = int(papier.height()) - kHaut - kPied - (kHaut + kEntete);
    // Only whole rows fit: 14704 / 300 gives 49.
    const int parPage = corps / kLigne;
    // Rounds up so that a last, partly filled page counts: (20000 + 48) / 49 = 409.
    const int pages = (kRows + parPage - 1) / parPage;
    for (auto _ : state) {
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        QPdfWriter writer(&f);
        writer.setResolution(600);
        // Zero margins put the painter's origin at the corner of the sheet, so the margins come
        // from kHaut alone. Set before the painter opens, so that it holds from the first page.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        // Twips to device pixels at the resolution set above: a row of 300 twips is 125 pixels
        // high. Changing one 600 means changing the other.
        const double s = 600.0 / 1440.0;
        QFont titre(kFamille);
        titre.setPointSizeF(12);
        titre.setBold(true);
        QFont texte(kFamille);
        texte.setPointSizeF(9);
        for (int page = 0; page < pages; ++page) {
            // Opening the painter already starts the first page; a call for page 0 would leave a
            // blank sheet in front.
            if (page > 0)
                writer.newPage();
            p.setFont(titre);
            p.drawText(QRectF(kHaut * s, kHaut * s, 10000 * s, 400 * s), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Résultats individuels"));
            p.setFont(texte);
            int y = kHaut + kEntete;
            // qMin stops the last page at the end of the data: page index 408 starts at row 19992
            // and holds 8 rows.
            for (int r = page * parPage; r < qMin(kRows, (page + 1) * parPage); ++r, y += kLigne)
                for (int c = 0; c < 6; ++c)
                    p.drawText(QRectF((kHaut + kChamps[c].left) * s, y * s, kChamps[c].width * s, kLigne * s),
                               kChamps[c].align | Qt::AlignVCenter, b.lignes.at(r).at(c));
            p.drawText(QRectF((kHaut + 7000) * s, (papier.height() - kHaut - kPied) * s, 3700 * s, 300 * s),
                       Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1 / %2").arg(page + 1).arg(pages));
        }
        // Completes the PDF while the writer and its file still exist, and inside the timed part.
        p.end();
        state.counters["pages"] = pages;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A round is long, so at least two seconds of running give the average more than a handful of
// rounds where the speed allows it.
BENCHMARK(BM_MiseEnPageEtPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PeintureSeule)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // Qt needs a GUI application object before fonts can be used and text drawn.
    return qp::bench::runBenchmarks(argc, argv, {.application = qp::bench::Application::Gui});
}
