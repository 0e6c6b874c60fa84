#pragma once

#include "printing/reports/Expression.h"
#include "printing/reports/Formulas.h"

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::reports
{

class ReportData;

// Bands of a report, in the order a page meets them.
enum class Band { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

enum class ObjectKind {
    Text,       // a fixed text (SetText changes it)
    Field,      // the value of an expression
    Count,      // number of detail rows of the enclosing group or report (or page, in a page footer)
    Sum,        // sum of an expression over the same rows
    PageNumber, // a text where {n} is the page number and {N} the number of pages
    Picture,    // a report picture setting (ImgEtatg, ImgEtatd, ImgEtatp) or a file
    Barcode,    // Code 39 of the value, framed by its start and stop character
    Line,
    Box,
    Subreport // another design, its rows tied to the current row by a key
};

struct FontSpec {
    QString family;
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &) const = default;
};

class ReportDesign;

struct ReportObject {
    QString name;
    ObjectKind kind = ObjectKind::Text;
    // Twips, from the top-left corner of the section (of the label cell).
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    // A wrapped text taller than its box makes its section taller (the
    // following sections move down); the box never shrinks.
    bool grow = false;
    // A text wider (or, wrapped, taller) than its box prints smaller, as
    // large as it fits (see fittedFont).
    bool shrink = false;
    QColor color = Qt::black;
    QColor fill; // box: invalid for none
    int lineWidth = 15;
    bool suppress = false;
    Expression suppressIf;
    QString text;             // Text; PageNumber: its pattern
    Expression value;         // Field, Sum, Count (rows where it is not Null), Barcode
    QString format;           // "0.0", a date pattern
    QString picture;          // Picture: ImgEtatg, ImgEtatd, ImgEtatp, or a file path
    bool barcodeText = false; // Barcode: the value printed under the bars
    // Subreport: the design and the key that ties its rows to the row printed.
    std::shared_ptr<ReportDesign> subreport;
    Expression mainKey;
    Expression subKey;
};

struct Section {
    QString name;
    Band band = Band::Detail;
    int group = -1; // group headers and footers: index into groups(), outermost 0
    int height = 0;
    bool suppress = false;
    Expression suppressIf;
    Expression newPageBefore; // a new page before the section when true (not at the top of a page)
    bool newPageAfter = false;
    // A page header printed only on the pages that print a detail row (the
    // columns' captions, which would head nothing over a page that holds the
    // group footers alone).
    bool detailPagesOnly = false;
    QList<ReportObject> objects;
};

struct Group {
    Expression on; // a new group starts where its value changes
    // Its headers head its rows: printed again at the top of each page the
    // group runs onto, unless the design says otherwise.
    bool repeatHeader = true;
};

// Label sheets: the detail sections print once per row in a grid of cells,
// across then down, a new page once every cell is used.
struct LabelGrid {
    int across = 1;
    int down = 1;
    int width = 0; // of a cell, twips
    int height = 0;
    int left = 0; // of the first cell, from the top-left margin corner
    int top = 0;
    int gapX = 0;
    int gapY = 0;
};

// A table a design reads and the fields it expects of it.
struct TableDecl {
    QString name;
    QStringList fields;
};

// A report design loaded from its file (see data/reports/README.md): paper,
// margins, tables, formulas, groups, sections and their objects. Sections
// and objects are addressed by name; a subreport's objects by the
// subreport's name, "_" and their own name (Subreport1_Texte5).
class ReportDesign
{
public:
    // Reads a design file; a subreport's design is found beside it. Throws
    // qp::Error (kErreurEtat) naming the file and line of a fault.
    static std::shared_ptr<ReportDesign> load(const QString &path);
    // A design of the program by name ("crptJury"), from the designs built
    // into the program (data/reports).
    static std::shared_ptr<ReportDesign> loadNamed(const QString &name);

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // Paper: A4, portrait unless the design says landscape.
    QPageLayout::Orientation PaperOrientation() const { return m_orientation; }
    void setPaperOrientation(QPageLayout::Orientation o) { m_orientation = o; }
    QSizeF paperSize() const; // twips, oriented

    // Margins in twips (a margin set from 2.5 cm is 1417.5).
    double LeftMargin = 567;
    double RightMargin = 567;
    double TopMargin = 567;
    double BottomMargin = 567;

    const QString &dataTable() const { return m_dataTable; }
    void setDataTable(const QString &table) { m_dataTable = table; }
    const QList<TableDecl> &tables() const { return m_tables; }
    void addTable(TableDecl table) { m_tables.append(std::move(table)); }
    // Every table read: declared, named by an expression, or read by a subreport.
    QStringList tablesRead() const;

    Formulas &formulas() { return m_formulas; }
    const Formulas &formulas() const { return m_formulas; }
    // FormulaFields("Rupture").Text = ...: throws for a text that cannot be read.
    void setFormula(const QString &name, const QString &text) { m_formulas.set(name, text); }

    QList<Section> &sections() { return m_sections; }
    const QList<Section> &sections() const { return m_sections; }
    QList<Group> &groups() { return m_groups; }
    const QList<Group> &groups() const { return m_groups; }
    std::optional<LabelGrid> &labels() { return m_labels; }
    const std::optional<LabelGrid> &labels() const { return m_labels; }

    // Named access. Each setter throws qp::Error when the design has no such
    // name, so that a preparation that names a missing object is told.
    Section *section(const QString &name);
    ReportObject *object(const QString &name);
    void setSuppress(const QString &name, bool suppress);
    bool suppress(const QString &name) const;
    void SetText(const QString &name, const QString &text);
    QString Text(const QString &name) const;
    void setLeft(const QString &name, int twips);
    void setWidth(const QString &name, int twips);
    void setFontSize(const QString &name, double points);

    // Checks the design against the data: every declared table and field
    // and every one an expression names must exist. Throws qp::Error
    // (kErreurEtat) listing what is missing; binds the expressions.
    void Verify(const ReportData &data) const;
    // The same against the print database itself.
    void Verify(Database &printDatabase) const;

private:
    ReportDesign *owner(const QString &name, QString &local);
    const ReportDesign *owner(const QString &name, QString &local) const;
    ReportObject &requireObject(const QString &name);

    QString m_name;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QString m_dataTable;
    QList<TableDecl> m_tables;
    Formulas m_formulas;
    QList<Section> m_sections;
    QList<Group> m_groups;
    std::optional<LabelGrid> m_labels;
};

// Twips in a centimetre, as the program rounds it (1440 to the inch).
inline constexpr double kTwipsParCm = 567;

} // namespace qp::reports
