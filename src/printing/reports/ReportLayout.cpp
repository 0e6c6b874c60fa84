#include "printing/reports/ReportLayout.h"

#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportPainter.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace qp::reports
{

namespace
{

struct Stopped {
};

// One pass of a design over its rows: the main report, or the rows of a
// subreport tied to one row of the report that holds it.
struct Run {
    const ReportDesign *design = nullptr;
    int table = -1;
    QVector<int> rows; // rows of the detail table, in print order
    int xOffset = 0;
    bool main = false;
    int pos = -1;       // position in `rows` being printed
    int openGroups = 0; // groups whose headers are printed and footers not yet
    // Groups: where each group starts at each position, and where it ends.
    QVector<int> breakLevel;
    QVector<QVector<int>> groupStart;
    QVector<QVector<int>> groupEnd;
    // Sections by band, in the design's order.
    QList<const Section *> reportHeaders, pageHeaders, details, pageFooters, reportFooters;
    QList<QList<const Section *>> groupHeaders, groupFooters;

    EvalContext context(const ReportData &data, int at) const
    {
        EvalContext ctx;
        ctx.data = &data;
        ctx.detailTable = table;
        ctx.row = at >= 0 && at < rows.size() ? rows.at(at) : -1;
        ctx.formulas = &design->formulas();
        return ctx;
    }
};

class Layouter
{
public:
    Layouter(const ReportDesign &design, const ReportData &data, const LayoutOptions &options)
        : m_design(design), m_data(data), m_options(options)
    {
        m_model.name = design.name();
        m_model.paperSize = design.paperSize();
        m_model.orientation = design.PaperOrientation();
    }

    PageModel layout()
    {
        Run main = makeRun(m_design, allRows(m_design), 0);
        main.main = true;
        m_main = &main;
        m_runs = {&main};
        double footer = 0;
        for (const Section *s : main.pageFooters)
            if (!s->suppress)
                footer += s->height;
        m_bottom = int(m_model.paperSize.height() - m_design.BottomMargin - footer);
        m_left = int(m_design.LeftMargin);

        step(0);
        if (m_design.labels())
            layoutLabels(main);
        else
            layoutBands(main);
        finishPage();
        step(main.rows.size());
        return std::move(m_model);
    }

private:
    QVector<int> allRows(const ReportDesign &design) const
    {
        const int t = m_data.tableIndex(design.dataTable());
        QVector<int> rows;
        if (t >= 0) {
            const qsizetype n = m_data.table(t).rows.size();
            rows.reserve(n);
            for (qsizetype i = 0; i < n; ++i)
                rows << int(i);
        }
        return rows;
    }

    Run makeRun(const ReportDesign &design, QVector<int> rows, int xOffset) const
    {
        Run run;
        run.design = &design;
        run.table = m_data.tableIndex(design.dataTable());
        run.rows = std::move(rows);
        run.xOffset = xOffset;
        const int groups = int(design.groups().size());
        run.groupHeaders.resize(groups);
        run.groupFooters.resize(groups);
        for (const Section &s : design.sections()) {
            switch (s.band) {
            case Band::ReportHeader:
                run.reportHeaders << &s;
                break;
            case Band::PageHeader:
                run.pageHeaders << &s;
                break;
            case Band::GroupHeader:
                run.groupHeaders[s.group] << &s;
                break;
            case Band::Detail:
                run.details << &s;
                break;
            case Band::GroupFooter:
                run.groupFooters[s.group] << &s;
                break;
            case Band::PageFooter:
                run.pageFooters << &s;
                break;
            case Band::ReportFooter:
                run.reportFooters << &s;
                break;
            }
        }
        planGroups(run);
        return run;
    }

    void planGroups(Run &run) const
    {
        const int groups = int(run.design->groups().size());
        const int n = int(run.rows.size());
        QVector<QVector<QString>> keys(groups, QVector<QString>(n));
        for (int g = 0; g < groups; ++g)
            for (int p = 0; p < n; ++p)
                keys[g][p] = displayText(run.design->groups().at(g).on.evaluate(run.context(m_data, p)));
        run.breakLevel.resize(n);
        for (int p = 0; p < n; ++p) {
            int level = p == 0 ? 0 : groups;
            for (int g = 0; p > 0 && g < groups; ++g)
                if (keys[g][p] != keys[g][p - 1]) {
                    level = g;
                    break;
                }
            run.breakLevel[p] = level;
        }
        run.groupStart = QVector<QVector<int>>(groups, QVector<int>(n));
        run.groupEnd = QVector<QVector<int>>(groups, QVector<int>(n));
        for (int g = 0; g < groups; ++g) {
            int start = 0;
            for (int p = 0; p < n; ++p) {
                if (run.breakLevel[p] <= g)
                    start = p;
                run.groupStart[g][p] = start;
            }
            int end = n;
            for (int p = n - 1; p >= 0; --p) {
                run.groupEnd[g][p] = end;
                if (run.breakLevel[p] <= g)
                    end = p;
            }
        }
    }

    void step(qsizetype done)
    {
        if (m_options.progress && !m_options.progress(done, m_main->rows.size()))
            throw Stopped{};
    }

    // --- pages ---------------------------------------------------------

    void startPage(bool withHeader)
    {
        m_model.pages.append(Page{});
        m_page = &m_model.pages.last();
        m_y = int(m_design.TopMargin);
        m_pageFirst = m_main->pos < 0 ? 0 : m_main->pos;
        m_pageLast = m_pageFirst - 1;
        m_detailSurPage = false;
        m_entetesDetail.clear();
        if (withHeader)
            placePageHeaders();
        m_bodyTop = m_y;
    }

    void placePageHeaders()
    {
        for (const Section *s : m_main->pageHeaders) {
            const qsizetype debut = m_page->items.size();
            const int haut = m_y;
            placeFixed(*m_main, *s, m_main->pos < 0 ? 0 : m_main->pos);
            if (s->detailPagesOnly && m_y > haut)
                m_entetesDetail.append({debut, m_page->items.size(), m_y - haut});
        }
        m_bodyTop = m_y;
    }

    // The page headers printed for detail rows leave a page that printed
    // none: what follows them moves up into their room.
    void retirerEntetesSansDetail()
    {
        if (m_detailSurPage)
            return;
        for (qsizetype i = m_entetesDetail.size() - 1; i >= 0; --i) {
            const EnteteDetail &e = m_entetesDetail.at(i);
            for (qsizetype k = e.fin; k < m_page->items.size(); ++k)
                m_page->items[k].rect.translate(0, -e.hauteur);
            m_page->items.remove(e.debut, e.fin - e.debut);
        }
        m_entetesDetail.clear();
    }

    void finishPage()
    {
        if (!m_page)
            return;
        retirerEntetesSansDetail();
        m_y = m_bottom;
        const int at = m_pageLast >= 0 ? m_pageLast : qMax(m_main->pos, 0);
        for (const Section *s : m_main->pageFooters)
            placeFixed(*m_main, *s, at, Band::PageFooter);
        // Every page is held until the last one gives the number of pages:
        // none keeps the room its list grew by.
        m_page->items.squeeze();
    }

    void newPage()
    {
        finishPage();
        startPage(true);
        // A table running onto this page is headed again: the headers of the
        // groups still running, the report's and those of the subreport
        // being printed, outermost first.
        if (!m_design.labels())
            for (Run *run : std::as_const(m_runs))
                for (int g = 0; g < run->openGroups; ++g)
                    if (run->design->groups().at(g).repeatHeader)
                        for (const Section *s : run->groupHeaders.at(g))
                            placeFixed(*run, *s, run->pos, Band::GroupHeader);
        m_bodyTop = m_y;
        m_breakPending = false;
    }

    bool hidden(const Section &s, const EvalContext &ctx) const
    {
        return s.suppress || (!s.suppressIf.isEmpty() && s.suppressIf.test(ctx));
    }

    // A page band: no page break around it.
    void placeFixed(Run &run, const Section &s, int at, Band as = Band::PageHeader)
    {
        const EvalContext ctx = run.context(m_data, at);
        if (hidden(s, ctx))
            return;
        emitObjects(run, s, ctx, at, m_left + run.xOffset, m_y, as);
        m_y += heightOf(s, ctx);
    }

    // A body band: on this page when it fits, else on the next one.
    void place(Run &run, const Section &s, int at)
    {
        const EvalContext ctx = run.context(m_data, at);
        if (hidden(s, ctx))
            return;
        const int height = heightOf(s, ctx);
        const bool rupture = m_breakPending || (!s.newPageBefore.isEmpty() && s.newPageBefore.test(ctx));
        if (m_y > m_bodyTop && !rupture && m_y + height > m_bottom && !montreQuelqueChose(s, ctx)) {
            // Room that prints nothing (a blank footer closing a table)
            // opens no page of its own: it takes what is left of this one,
            // and what follows starts the next page.
            m_y = m_bottom;
            m_breakPending = m_breakPending || s.newPageAfter;
            return;
        }
        if (m_y > m_bodyTop && (rupture || m_y + height > m_bottom))
            newPage();
        emitObjects(run, s, ctx, at, m_left + run.xOffset, m_y, s.band);
        m_y += height;
        if (run.main && s.band == Band::Detail)
            m_detailSurPage = true;
        if (s.newPageAfter)
            m_breakPending = true;
        for (const ReportObject &o : s.objects)
            if (o.kind == ObjectKind::Subreport && !objectHidden(o, ctx))
                runSubreport(run, o, ctx);
    }

    // --- bands ---------------------------------------------------------

    void layoutBands(Run &main)
    {
        // Page 1: the report header, then the page header (as the report
        // runtimes the designs come from did).
        main.pos = 0;
        startPage(false);
        for (const Section *s : main.reportHeaders)
            place(main, *s, 0);
        placePageHeaders();
        runBody(main);
        for (const Section *s : main.reportFooters)
            place(main, *s, int(main.rows.size()) - 1);
    }

    void runBody(Run &run)
    {
        const int n = int(run.rows.size());
        const int groups = int(run.design->groups().size());
        for (int p = 0; p < n; ++p) {
            run.pos = p;
            const int level = run.breakLevel.at(p);
            if (p > 0)
                for (int g = groups - 1; g >= level; --g) {
                    for (const Section *s : run.groupFooters.at(g))
                        place(run, *s, p - 1);
                    run.openGroups = g;
                }
            if (level < groups)
                keepHeadingsWithRow(run, p, level);
            for (int g = level; g < groups; ++g) {
                run.openGroups = g;
                for (const Section *s : run.groupHeaders.at(g))
                    place(run, *s, p);
                run.openGroups = g + 1;
            }
            for (const Section *s : run.details)
                place(run, *s, p);
            if (run.main) {
                m_pageLast = p;
                if ((p & 255) == 255)
                    step(p + 1);
            }
        }
        if (n > 0)
            for (int g = groups - 1; g >= 0; --g) {
                for (const Section *s : run.groupFooters.at(g))
                    place(run, *s, n - 1);
                run.openGroups = g;
            }
        if (run.main)
            run.pos = n - 1;
    }

    // The headings of the groups starting at row `p` never end a page
    // alone: when they and the row's detail do not fit the rest of the page,
    // they start the next one.
    void keepHeadingsWithRow(Run &run, int p, int level)
    {
        const EvalContext ctx = run.context(m_data, p);
        int headings = 0;
        for (int g = level; g < int(run.groupHeaders.size()); ++g)
            for (const Section *s : run.groupHeaders.at(g))
                if (!hidden(*s, ctx))
                    headings += heightOf(*s, ctx);
        if (headings == 0)
            return;
        int row = 0;
        for (const Section *s : run.details)
            if (!hidden(*s, ctx))
                row += heightOf(*s, ctx);
        if (m_y > m_bodyTop && m_y + headings + row > m_bottom)
            newPage();
    }

    void runSubreport(const Run &parent, const ReportObject &o, const EvalContext &parentCtx)
    {
        const ReportDesign &sub = *o.subreport;
        QVector<int> rows = allRows(sub);
        if (!o.mainKey.isEmpty()) {
            const QVariant key = o.mainKey.evaluate(parentCtx);
            const QString keyText = displayText(key);
            EvalContext ctx;
            ctx.data = &m_data;
            ctx.detailTable = m_data.tableIndex(sub.dataTable());
            ctx.formulas = &sub.formulas();
            QVector<int> kept;
            for (int r : rows) {
                ctx.row = r;
                const QVariant v = o.subKey.evaluate(ctx);
                if (!key.isNull() && !v.isNull() && displayText(v) == keyText)
                    kept << r;
            }
            rows = std::move(kept);
        }
        Run run = makeRun(sub, std::move(rows), parent.xOffset + o.left);
        m_runs.append(&run);
        const auto fin = qScopeGuard([this] { m_runs.removeLast(); });
        for (const Section *s : run.reportHeaders)
            place(run, *s, 0);
        runBody(run);
        for (const Section *s : run.reportFooters)
            place(run, *s, int(run.rows.size()) - 1);
    }

    void layoutLabels(Run &main)
    {
        const LabelGrid &grid = *m_design.labels();
        const int perPage = grid.across * grid.down;
        main.pos = 0;
        startPage(true);
        const int n = int(main.rows.size());
        int cell = 0;
        for (int p = 0; p < n; ++p) {
            main.pos = p;
            if (cell == perPage) {
                newPage();
                cell = 0;
            }
            const int x = m_left + grid.left + (cell % grid.across) * (grid.width + grid.gapX);
            int y = m_bodyTop + grid.top + (cell / grid.across) * (grid.height + grid.gapY);
            const EvalContext ctx = main.context(m_data, p);
            for (const Section *s : main.details) {
                if (hidden(*s, ctx))
                    continue;
                emitObjects(main, *s, ctx, p, x, y, Band::Detail);
                y += s->height;
                m_detailSurPage = true;
            }
            ++cell;
            m_pageLast = p;
            if ((p & 255) == 255)
                step(p + 1);
        }
    }

    // --- objects -------------------------------------------------------

    bool objectHidden(const ReportObject &o, const EvalContext &ctx) const
    {
        return o.suppress || (!o.suppressIf.isEmpty() && o.suppressIf.test(ctx));
    }

    // Whether the section shows an object for the row (a subreport counts).
    bool montreQuelqueChose(const Section &s, const EvalContext &ctx) const
    {
        return std::any_of(s.objects.cbegin(), s.objects.cend(),
                           [&](const ReportObject &o) { return !objectHidden(o, ctx); });
    }

    // The height a growing text needs in its box's width; its box's own
    // height for any other object.
    int objectHeight(const ReportObject &o, const QString &text) const
    {
        if (!o.grow || text.isEmpty())
            return o.height;
        return qMax(o.height, linesHeight(o.font, textLines(o.font, text, o.width, true).size()));
    }

    QString objectText(const ReportObject &o, const EvalContext &ctx) const
    {
        QString text = o.kind == ObjectKind::Text ? o.text : displayText(o.value.evaluate(ctx), o.format);
        // A carriage return in a value starts a new line, as in the report
        // runtimes the designs come from (a level's heading: "A", CR, "10pt").
        if (text.contains(u'\r'))
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        return text;
    }

    // How a section's growing texts shape it for one row: each object's
    // move down (below a grown text, by what that text grew and moved) and
    // height, and the section's height.
    struct Growth {
        QVector<int> down;
        QVector<int> height;
        int section = 0;
    };

    Growth growthOf(const Section &s, const EvalContext &ctx) const
    {
        Growth g;
        g.section = s.height;
        const qsizetype n = s.objects.size();
        bool grows = false;
        for (const ReportObject &o : s.objects)
            grows = grows || o.grow;
        if (!grows)
            return g;
        g.down.fill(0, n);
        g.height.resize(n);
        QVector<qsizetype> order(n);
        for (qsizetype i = 0; i < n; ++i) {
            const ReportObject &o = s.objects.at(i);
            order[i] = i;
            g.height[i] = o.grow && !objectHidden(o, ctx) ? objectHeight(o, objectText(o, ctx)) : o.height;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&s](qsizetype a, qsizetype b) { return s.objects.at(a).top < s.objects.at(b).top; });
        int extra = 0;
        for (qsizetype a = 0; a < n; ++a) {
            const qsizetype j = order.at(a);
            const ReportObject &o = s.objects.at(j);
            for (qsizetype b = 0; b < a; ++b) {
                const qsizetype i = order.at(b);
                const ReportObject &above = s.objects.at(i);
                if (o.top >= above.top + above.height)
                    g.down[j] = qMax(g.down[j], g.down[i] + g.height[i] - above.height);
            }
            extra = qMax(extra, g.down[j] + g.height[j] - o.height);
        }
        g.section = s.height + extra;
        return g;
    }

    // The section's height for this row: taller where a growing text needs it.
    int heightOf(const Section &s, const EvalContext &ctx) const { return growthOf(s, ctx).section; }

    // The style of the object's items; a shrunk text has its own font.
    int styleOf(const ReportObject &o, const FontSpec &font)
    {
        const bool own = font == o.font;
        if (own) {
            const auto it = m_styles.constFind(&o);
            if (it != m_styles.cend())
                return *it;
        }
        ItemStyle style;
        style.font = font;
        style.color = o.color;
        style.fill = o.fill;
        style.alignment = int(o.align);
        style.wrap = o.wrap;
        style.lineWidth = o.lineWidth;
        style.barcodeText = o.barcodeText;
        const int index = m_model.styleIndex(style);
        if (own)
            m_styles.insert(&o, index);
        return index;
    }

    // The rows a count or a sum covers, as positions of the run.
    std::pair<int, int> summaryRange(const Run &run, const Section &s, int at, Band as) const
    {
        const int n = int(run.rows.size());
        if (n == 0 || at < 0)
            return {0, 0};
        switch (as) {
        case Band::GroupHeader:
        case Band::GroupFooter:
            return {run.groupStart[s.group][at], run.groupEnd[s.group][at]};
        case Band::Detail: {
            // The running count within the innermost group.
            const int groups = int(run.groupStart.size());
            return {groups > 0 ? run.groupStart[groups - 1][at] : 0, at + 1};
        }
        case Band::PageFooter:
            return {m_pageFirst, m_pageLast + 1};
        default:
            return {0, n};
        }
    }

    QString summary(const Run &run, const ReportObject &o, const Section &s, int at, Band as) const
    {
        const auto [from, to] = summaryRange(run, s, at, as);
        if (o.kind == ObjectKind::Count && o.value.isEmpty())
            return QString::number(qMax(0, to - from));
        qlonglong count = 0;
        double sum = 0;
        bool whole = true;
        for (int p = from; p < to; ++p) {
            const QVariant v = o.value.evaluate(run.context(m_data, p));
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                continue;
            ++count;
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                whole = false;
            sum += v.toDouble();
        }
        if (o.kind == ObjectKind::Count)
            return QString::number(count);
        return whole ? QString::number(qlonglong(sum)) : displayText(sum, o.format);
    }

    int pictureIndex(const ReportObject &o)
    {
        QString path = o.picture;
        if (path.compare(QLatin1String("ImgEtatg"), Qt::CaseInsensitive) == 0)
            path = m_options.pictures.gauche;
        else if (path.compare(QLatin1String("ImgEtatd"), Qt::CaseInsensitive) == 0)
            path = m_options.pictures.droite;
        else if (path.compare(QLatin1String("ImgEtatp"), Qt::CaseInsensitive) == 0)
            path = m_options.pictures.pied;
        // " " is the settings' mark of no picture; the test is exact.
        if (path.isEmpty() || path == QLatin1String(" "))
            return -1;
        const auto it = m_pictures.constFind(path);
        if (it != m_pictures.cend())
            return *it;
        // A picture that cannot be read prints blank; it never stops a print.
        int index = -1;
        if (QFileInfo(path).isFile()) {
            QImageReader reader(path);
            const QImage image = reader.read();
            if (!image.isNull()) {
                m_model.pictures.append(image);
                index = int(m_model.pictures.size() - 1);
            }
        }
        m_pictures.insert(path, index);
        return index;
    }

    void emitObjects(const Run &run, const Section &s, const EvalContext &ctx, int at, int x, int y, Band as)
    {
        const Growth growth = growthOf(s, ctx);
        for (qsizetype index = 0; index < s.objects.size(); ++index) {
            const ReportObject &o = s.objects.at(index);
            if (o.kind == ObjectKind::Subreport || objectHidden(o, ctx))
                continue;
            PageItem item;
            item.rect = QRect(x + o.left, y + o.top, o.width, o.height);
            if (!growth.down.isEmpty())
                item.rect.adjust(0, growth.down.at(index), 0,
                                 growth.down.at(index) + growth.height.at(index) - o.height);
            switch (o.kind) {
            case ObjectKind::Text:
            case ObjectKind::Field:
                item.text = objectText(o, ctx);
                break;
            case ObjectKind::Count:
            case ObjectKind::Sum:
                item.text = summary(run, o, s, at, as);
                break;
            case ObjectKind::PageNumber:
                item.kind = PageItem::Kind::PageNumber;
                item.text = o.text.isEmpty() ? QStringLiteral("{n}") : o.text;
                break;
            case ObjectKind::Picture:
                item.kind = PageItem::Kind::Picture;
                item.picture = pictureIndex(o);
                if (item.picture < 0)
                    continue;
                break;
            case ObjectKind::Barcode:
                item.kind = PageItem::Kind::Barcode;
                item.text = displayText(o.value.evaluate(ctx)).toUpper();
                if (item.text.isEmpty())
                    continue;
                break;
            case ObjectKind::Line:
                item.kind = PageItem::Kind::Line;
                break;
            case ObjectKind::Box:
                item.kind = PageItem::Kind::Box;
                break;
            case ObjectKind::Subreport:
                continue;
            }
            if (item.kind == PageItem::Kind::Text && item.text.isEmpty())
                continue;
            const FontSpec font = o.shrink && item.kind == PageItem::Kind::Text
                                      ? fittedFont(o.font, item.text, item.rect.size(), o.wrap)
                                      : o.font;
            item.style = styleOf(o, font);
            m_page->items.append(std::move(item));
        }
    }

    const ReportDesign &m_design;
    const ReportData &m_data;
    const LayoutOptions &m_options;
    PageModel m_model;
    Run *m_main = nullptr;
    Page *m_page = nullptr;
    int m_y = 0;
    int m_bodyTop = 0;
    int m_bottom = 0;
    int m_left = 0;
    // The report's run and the subreports' being printed, outermost first.
    QList<Run *> m_runs;
    int m_pageFirst = 0;
    int m_pageLast = -1;
    // The page's headers printed for detail rows: their items and height.
    struct EnteteDetail {
        qsizetype debut = 0;
        qsizetype fin = 0;
        int hauteur = 0;
    };
    QList<EnteteDetail> m_entetesDetail;
    bool m_detailSurPage = false; // a detail row of the report printed on the page
    bool m_breakPending = false;
    QHash<const ReportObject *, int> m_styles;
    QHash<QString, int> m_pictures;
};

} // namespace

const QImage &twipDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(1440 / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

int textWidth(const FontSpec &font, const QString &text)
{
    return static_cast<int>(std::ceil(QFontMetricsF(fontOf(font), &twipDevice()).horizontalAdvance(text)));
}

namespace
{

// Blanks at the end of a wrapped line take no room.
QString withoutTrailingBlanks(QString line)
{
    qsizetype n = line.size();
    while (n > 0 && line.at(n - 1).isSpace())
        --n;
    line.truncate(n);
    return line;
}

// A hyphen joining two words ("Jean-Édouard", "BOULOGNE-BILLANCOURT"), not
// a code ("SE-V1M"): three letters before it, two after it.
bool hyphenBetweenWords(const QString &text, qsizetype at)
{
    for (qsizetype k = 1; k <= 3; ++k)
        if (at - k < 0 || !text.at(at - k).isLetter())
            return false;
    for (qsizetype k = 1; k <= 2; ++k)
        if (at + k >= text.size() || !text.at(at + k).isLetter())
            return false;
    return true;
}

// The pieces of a paragraph a line may end after: each runs to a blank (the
// blanks with it) or to a hyphen between two words. Unless `splitBrackets`,
// a bracket stays with what it follows: "26 (7)", "François-Xavier (Mar)".
QStringList breakablePieces(const QString &paragraph, bool splitBrackets)
{
    QStringList pieces;
    qsizetype start = 0;
    const qsizetype n = paragraph.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = paragraph.at(i);
        bool end = false;
        if (c.isSpace())
            end = i + 1 == n || (!paragraph.at(i + 1).isSpace() && (splitBrackets || paragraph.at(i + 1) != u'('));
        else if (c == u'-')
            end = hyphenBetweenWords(paragraph, i);
        if (end) {
            pieces << paragraph.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < n)
        pieces << paragraph.mid(start);
    return pieces;
}

} // namespace

QStringList textLines(const FontSpec &font, const QString &text, int width, bool wrap)
{
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    if (!wrap)
        return paragraphs;
    const QFontMetricsF metrics(fontOf(font), &twipDevice());
    auto fits = [&metrics, width](const QString &line) {
        return metrics.horizontalAdvance(withoutTrailingBlanks(line)) <= width;
    };
    QStringList lines;
    QString line;
    // Greedy: each line takes the pieces that fit.
    auto place = [&](const QString &piece) {
        if (fits(line + piece)) {
            line += piece;
            return false;
        }
        if (!line.isEmpty())
            lines << withoutTrailingBlanks(line);
        line = piece;
        return true;
    };
    for (const QString &paragraph : paragraphs) {
        // Most texts fit on one line: no line breaking to do.
        if (fits(paragraph)) {
            lines << paragraph;
            continue;
        }
        line.clear();
        for (const QString &piece : breakablePieces(paragraph, false)) {
            if (!place(piece) || fits(line))
                continue;
            // Wider than a whole line: apart from its bracket, else cut where
            // the box ends.
            line.clear();
            for (const QString &part : breakablePieces(piece, true)) {
                place(part);
                while (!fits(line)) {
                    qsizetype cut = 1;
                    while (cut < line.size() && fits(line.left(cut + 1)))
                        ++cut;
                    lines << line.left(cut);
                    line = line.mid(cut);
                }
            }
        }
        lines << withoutTrailingBlanks(line);
    }
    return lines;
}

int linesHeight(const FontSpec &font, qsizetype lines)
{
    if (lines <= 0)
        return 0;
    const QFontMetricsF metrics(fontOf(font), &twipDevice());
    return static_cast<int>(std::ceil(double(lines) * metrics.height() + double(lines - 1) * metrics.leading()));
}

bool textFits(const FontSpec &font, const QString &text, const QSize &box, bool wrap)
{
    const QStringList lines = textLines(font, text, box.width(), wrap);
    const QFontMetricsF metrics(fontOf(font), &twipDevice());
    for (const QString &line : lines)
        if (metrics.horizontalAdvance(line) > box.width())
            return false;
    return linesHeight(font, lines.size()) <= box.height();
}

namespace
{

// Whether every word of a wrapped text fits a line whole: a word is cut
// only when no smaller print can keep it whole.
bool wordsFit(const FontSpec &font, const QString &text, int width)
{
    const QFontMetricsF metrics(fontOf(font), &twipDevice());
    for (const QString &paragraph : text.split(QLatin1Char('\n')))
        for (const QString &piece : breakablePieces(paragraph, true))
            if (metrics.horizontalAdvance(withoutTrailingBlanks(piece)) > width)
                return false;
    return true;
}

} // namespace

FontSpec fittedFont(const FontSpec &font, const QString &text, const QSize &box, bool wrap)
{
    FontSpec fitted = font;
    while (fitted.size - 0.5 >= kSmallestShrunkPoints &&
           (!textFits(fitted, text, box, wrap) || (wrap && !wordsFit(fitted, text, box.width()))))
        fitted.size -= 0.5;
    return fitted;
}

std::optional<PageModel> layoutReport(const ReportDesign &design, const ReportData &data, const LayoutOptions &options)
{
    design.Verify(data);
    try {
        return Layouter(design, data, options).layout();
    } catch (const Stopped &) {
        return std::nullopt;
    }
}

} // namespace qp::reports
