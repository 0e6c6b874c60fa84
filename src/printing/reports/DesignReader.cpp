// Reading a report design file: the XML form documented in
// data/reports/README.md. Every fault names the file and the line, and an
// attribute the format does not know is a fault, so that a typing slip in a
// hand-written design is found at its first load rather than on paper.

#include "platform/Error.h"
#include "printing/reports/ReportDesign.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace qp::reports
{

namespace
{

// Used until a <font> element or an object's own attribute names another family.
const QString kDefaultFamily = QStringLiteral("DejaVu Sans");

// Reads one design in a single forward pass. Each element's method starts with the stream on its
// start tag and must leave it on the matching end tag, or the parent's loop loses its place. The
// design being filled and the default font are shared by these methods, so the order of elements
// in the file counts.
class Reader
{
public:
    Reader(const QString &path, QXmlStreamReader &xml) : m_path(path), m_xml(xml) {}

    std::shared_ptr<ReportDesign> read()
    {
        // The local pointer owns the design; m_design only borrows it, so the element methods must
        // run from within this call.
        auto design = std::make_shared<ReportDesign>();
        m_design = design.get();
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("l'élément <report> est attendu"));
        readReport();
        // The reading loops stop in the same way at an end tag and at malformed XML. Without this
        // test a broken file would pass for a shorter design.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return design;
    }

    // The line is where the stream stands now, so an attribute is best checked before the
    // element's text is read: afterwards the line would be that of the end tag. Since it never
    // returns, callers need no value after it.
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(kErreurEtat,
                    QStringLiteral("Etat %1, ligne %2 : %3")
                        .arg(QFileInfo(m_path).fileName())
                        .arg(m_xml.lineNumber())
                        .arg(what),
                    QStringLiteral("Etat"));
    }

private:
    using Attributes = QHash<QString, QString>;

    // The element's attributes, refusing any that `allowed` does not name.
    Attributes attributes(std::initializer_list<const char *> allowed) const
    {
        // The names are gathered first, so that each attribute found costs one lookup; one that is
        // allowed but absent is simply missing from the answer.
        QSet<QString> names;
        for (const char *a : allowed)
            names.insert(QString::fromLatin1(a));
        Attributes out;
        for (const QXmlStreamAttribute &a : m_xml.attributes()) {
            const QString name = a.name().toString();
            if (!names.contains(name))
                fail(QStringLiteral("attribut « %1 » inconnu sur <%2>").arg(name, m_xml.name().toString()));
            out.insert(name, a.value().toString());
        }
        return out;
    }

    // An absent or empty attribute gives the fallback. "12.5", letters, blanks alone or a number
    // too large for an int are faults; a negative number passes, and the caller checks the range.
    int integer(const Attributes &a, const char *name, int fallback = 0) const
    {
        const QString text = a.value(QString::fromLatin1(name));
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (!ok)
            fail(QStringLiteral("« %1 » n'est pas un nombre entier (%2)").arg(text, QString::fromLatin1(name)));
        return v;
    }

    // Takes the text rather than the attributes and has no fallback: an empty text is a fault, so
    // callers with an optional attribute test its presence first.
    double number(const QString &text, const char *name) const
    {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("« %1 » n'est pas un nombre (%2)").arg(text, QString::fromLatin1(name)));
        return v;
    }

    // Blank text counts as absent here, as the trim comes before the test. "True" is accepted in
    // any case; "1" or "yes" is a fault.
    bool flag(const Attributes &a, const char *name, bool fallback = false) const
    {
        const QString text = a.value(QString::fromLatin1(name)).trimmed().toLower();
        if (text.isEmpty())
            return fallback;
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        fail(QStringLiteral("« %1 » : true ou false attendu (%2)").arg(text, QString::fromLatin1(name)));
    }

    // The parser knows nothing of the file, so its error is raised again through fail() to gain
    // the file name and line. An absent attribute arrives as empty text; callers that require an
    // expression test isEmpty() on the result.
    Expression expression(const QString &text) const
    {
        try {
            return Expression::parse(text);
        } catch (const Error &e) {
            fail(e.description());
        }
    }

    void readReport()
    {
        // Read before the loop below, which moves the stream off the <report> tag and its
        // attributes.
        const Attributes a = attributes({"name", "data", "orientation", "margins"});
        m_design->setName(a.value(QStringLiteral("name")));
        m_design->setDataTable(a.value(QStringLiteral("data")));
        const QString orientation = a.value(QStringLiteral("orientation"), QStringLiteral("portrait"));
        if (orientation == QLatin1String("landscape"))
            m_design->setPaperOrientation(QPageLayout::Landscape);
        else if (orientation != QLatin1String("portrait"))
            fail(QStringLiteral("orientation « %1 » : portrait ou landscape attendu").arg(orientation));
        // Left, right, top, bottom: "36 36 40 50" sets the top margin to 40 and the bottom one to
        // 50. Without the attribute the design keeps the margins it was created with.
        if (a.contains(QStringLiteral("margins"))) {
            const QStringList m = a.value(QStringLiteral("margins")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (m.size() != 4)
                fail(QStringLiteral("margins : quatre nombres attendus (gauche droite haut bas)"));
            m_design->LeftMargin = number(m.at(0), "margins");
            m_design->RightMargin = number(m.at(1), "margins");
            m_design->TopMargin = number(m.at(2), "margins");
            m_design->BottomMargin = number(m.at(3), "margins");
        }
        // Set before any section is read, since each object copies the default font as it stands
        // at that moment.
        m_font.family = kDefaultFamily;
        while (m_xml.readNextStartElement()) {
            // A view into the reader, not a copy: it must not be used once a branch has moved the
            // stream on.
            const auto name = m_xml.name();
            if (name == QLatin1String("font"))
                readDefaultFont();
            else if (name == QLatin1String("table"))
                readTable();
            else if (name == QLatin1String("formula"))
                readFormula();
            else if (name == QLatin1String("labels"))
                readLabels();
            else if (name == QLatin1String("section"))
                readSection(-1);
            else if (name == QLatin1String("group"))
                readGroup();
            else
                fail(QStringLiteral("élément <%1> inconnu dans <report>").arg(name.toString()));
        }
    }

    // Changes the default for the objects that follow; those already read keep their own copy. A
    // <font> placed after a section therefore has no effect on that section.
    void readDefaultFont()
    {
        const Attributes a = attributes({"family", "size", "bold", "italic"});
        m_font.family = a.value(QStringLiteral("family"), m_font.family);
        if (a.contains(QStringLiteral("size")))
            m_font.size = number(a.value(QStringLiteral("size")), "size");
        // Unlike family and size, which keep their current value when absent, bold and italic go
        // back to false.
        m_font.bold = flag(a, "bold");
        m_font.italic = flag(a, "italic");
        // Moves to the end tag. Left on the start tag, the loop of readReport() would meet </font>
        // next, take it for the end of the report and drop the rest without a fault.
        m_xml.skipCurrentElement();
    }

    void readTable()
    {
        const Attributes a = attributes({"name", "fields"});
        // Blanks and commas both separate the fields, and what stands before the first colon is
        // kept: "NOM:Text255, DOSSARD:Long" gives NOM and DOSSARD.
        TableDecl t;
        t.name = a.value(QStringLiteral("name"));
        if (t.name.isEmpty())
            fail(QStringLiteral("<table> sans nom"));
        // "NOM:Text255 DOSSARD:Long": the kind after the colon documents the
        // field; only its presence is checked.
        for (const QString &f :
             a.value(QStringLiteral("fields")).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts))
            t.fields << f.section(QLatin1Char(':'), 0, 0);
        m_design->addTable(std::move(t));
        m_xml.skipCurrentElement();
    }

    void readFormula()
    {
        const Attributes a = attributes({"name"});
        const QString name = a.value(QStringLiteral("name"));
        if (name.isEmpty())
            fail(QStringLiteral("<formula> sans nom"));
        // This moves the stream to </formula>, so the name had to be read first and no skip is
        // needed after. A child element inside the formula is an error of the reader.
        const QString text = m_xml.readElementText();
        try {
            m_design->setFormula(name, text);
        } catch (const Error &e) {
            // The fault carries the line where the formula ends, as its text has been read by now.
            fail(e.description());
        }
    }

    // A later <labels> replaces the whole grid of an earlier one, values it leaves out included.
    void readLabels()
    {
        const Attributes a = attributes({"across", "down", "width", "height", "left", "top", "gapx", "gapy"});
        LabelGrid g;
        g.across = integer(a, "across", 1);
        g.down = integer(a, "down", 1);
        g.width = integer(a, "width");
        g.height = integer(a, "height");
        g.left = integer(a, "left");
        g.top = integer(a, "top");
        g.gapX = integer(a, "gapx");
        g.gapY = integer(a, "gapy");
        // Width and height fall back to 0, so this test also makes them mandatory, while across
        // and down may be left out and count as 1. The offsets and gaps are not checked.
        if (g.across < 1 || g.down < 1 || g.width <= 0 || g.height <= 0)
            fail(QStringLiteral("<labels> : across, down, width et height doivent être positifs"));
        m_design->labels() = g;
        m_xml.skipCurrentElement();
    }

    // Groups are numbered by their order in the file, from 0, and their sections refer to them by
    // that number. A group cannot hold another: only <section> is accepted inside.
    void readGroup()
    {
        const Attributes a = attributes({"on", "repeatHeader"});
        Group g;
        g.on = expression(a.value(QStringLiteral("on")));
        if (g.on.isEmpty())
            fail(QStringLiteral("<group> sans expression « on »"));
        g.repeatHeader = flag(a, "repeatHeader", true);
        // Taken before the append, so the size is the new group's own index: with two groups
        // already read, this one is 2.
        const int index = int(m_design->groups().size());
        m_design->groups().append(g);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("section"))
                fail(QStringLiteral("élément <%1> inconnu dans <group>").arg(m_xml.name().toString()));
            readSection(index);
        }
    }

    // The group is an index into the design's groups, or -1 for a section placed directly in
    // <report>.
    void readSection(int group)
    {
        const Attributes a = attributes(
            {"name", "band", "height", "suppress", "suppressIf", "newPageBefore", "newPageAfter", "detailPagesOnly"});
        Section s;
        s.name = a.value(QStringLiteral("name"));
        const QString band = a.value(QStringLiteral("band"));
        static const QHash<QString, Band> bands = {
            {QStringLiteral("reportHeader"), Band::ReportHeader}, {QStringLiteral("pageHeader"), Band::PageHeader},
            {QStringLiteral("groupHeader"), Band::GroupHeader},   {QStringLiteral("detail"), Band::Detail},
            {QStringLiteral("groupFooter"), Band::GroupFooter},   {QStringLiteral("pageFooter"), Band::PageFooter},
            {QStringLiteral("reportFooter"), Band::ReportFooter}};
        // Tested before the lookup, because value() on an unknown name would give a default band
        // instead of a fault. Names match in their exact case.
        if (!bands.contains(band))
            fail(QStringLiteral("band « %1 » inconnue").arg(band));
        s.band = bands.value(band);
        const bool groupBand = s.band == Band::GroupHeader || s.band == Band::GroupFooter;
        // The band and the place must agree both ways: a groupHeader directly in <report> (group
        // -1) is a fault, and so is a detail inside a <group>.
        if (groupBand != (group >= 0))
            fail(groupBand ? QStringLiteral("une section de groupe se place dans <group>")
                           : QStringLiteral("seules les sections groupHeader et groupFooter vont dans <group>"));
        s.group = group;
        s.height = integer(a, "height");
        s.suppress = flag(a, "suppress");
        s.suppressIf = expression(a.value(QStringLiteral("suppressIf")));
        // A condition, whereas newPageAfter is a plain true or false.
        s.newPageBefore = expression(a.value(QStringLiteral("newPageBefore")));
        s.newPageAfter = flag(a, "newPageAfter");
        s.detailPagesOnly = flag(a, "detailPagesOnly");
        if (s.detailPagesOnly && s.band != Band::PageHeader)
            fail(QStringLiteral("detailPagesOnly ne vaut que pour une section pageHeader"));
        while (m_xml.readNextStartElement())
            s.objects.append(readObject());
        // Added once its objects are in. All sections share one list in file order, those of
        // groups included, and the group index tells them apart.
        m_design->sections().append(std::move(s));
    }

    // Checks the attributes while the stream is still on the start tag, so that faults give its
    // line, and reads the content last.
    ReportObject readObject()
    {
        static const QHash<QString, ObjectKind> kinds = {
            {QStringLiteral("text"), ObjectKind::Text},       {QStringLiteral("field"), ObjectKind::Field},
            {QStringLiteral("count"), ObjectKind::Count},     {QStringLiteral("sum"), ObjectKind::Sum},
            {QStringLiteral("page"), ObjectKind::PageNumber}, {QStringLiteral("picture"), ObjectKind::Picture},
            {QStringLiteral("barcode"), ObjectKind::Barcode}, {QStringLiteral("line"), ObjectKind::Line},
            {QStringLiteral("box"), ObjectKind::Box},         {QStringLiteral("subreport"), ObjectKind::Subreport}};
        const QString element = m_xml.name().toString();
        if (!kinds.contains(element))
            fail(QStringLiteral("objet <%1> inconnu").arg(element));
        // One list serves every kind, so an attribute known to the format but of no use to this
        // kind raises no fault.
        const Attributes a =
            attributes({"name",   "left",   "top",       "width",     "height",   "family",     "size",
                        "bold",   "italic", "underline", "align",     "valign",   "wrap",       "grow",
                        "shrink", "color",  "fill",      "thickness", "suppress", "suppressIf", "value",
                        "of",     "format", "picture",   "text",      "design",   "mainKey",    "subKey"});
        ReportObject o;
        o.kind = kinds.value(element);
        o.name = a.value(QStringLiteral("name"));
        o.left = integer(a, "left");
        o.top = integer(a, "top");
        o.width = integer(a, "width");
        o.height = integer(a, "height");
        // Starts from the default font, then each attribute given replaces its part: size="12"
        // alone keeps the default family, bold and italic.
        o.font = m_font;
        o.font.family = a.value(QStringLiteral("family"), m_font.family);
        if (a.contains(QStringLiteral("size")))
            o.font.size = number(a.value(QStringLiteral("size")), "size");
        o.font.bold = flag(a, "bold", m_font.bold);
        o.font.italic = flag(a, "italic", m_font.italic);
        // Not inherited: <font> has no underline attribute, so each object asks for its own.
        o.font.underline = flag(a, "underline");
        o.align = alignment(a);
        o.wrap = flag(a, "wrap");
        o.grow = flag(a, "grow");
        // Growing needs wrapped lines, and only a text or a field has them.
        if (o.grow && (!o.wrap || (o.kind != ObjectKind::Text && o.kind != ObjectKind::Field)))
            fail(QStringLiteral("grow sans wrap : seul un texte ou un champ qui passe à la ligne peut grandir"));
        o.shrink = flag(a, "shrink");
        // Shrinking and growing exclude each other. Wrap is not needed here, unlike for grow.
        if (o.shrink && (o.grow || (o.kind != ObjectKind::Text && o.kind != ObjectKind::Field)))
            fail(QStringLiteral("shrink : seul un texte ou un champ qui ne grandit pas peut rétrécir"));
        o.color = color(a, "color", QColor(Qt::black));
        // The fallback is an invalid colour, so that no fill stays distinct from a black or white
        // one.
        o.fill = color(a, "fill", QColor());
        o.lineWidth = integer(a, "thickness", 15);
        o.suppress = flag(a, "suppress");
        o.suppressIf = expression(a.value(QStringLiteral("suppressIf")));
        o.format = a.value(QStringLiteral("format"));
        o.picture = a.value(QStringLiteral("picture"));
        o.barcodeText = flag(a, "text");
        // "value" wins when both are given, by its presence alone: value="" with of="X" gives an
        // empty expression, which a field, a sum or a barcode refuses.
        const QString value =
            a.contains(QStringLiteral("value")) ? a.value(QStringLiteral("value")) : a.value(QStringLiteral("of"));
        o.value = expression(value);
        // Only these kinds have something they cannot do without; a count, for one, may come
        // without a value.
        switch (o.kind) {
        case ObjectKind::Field:
        case ObjectKind::Sum:
        case ObjectKind::Barcode:
            if (o.value.isEmpty())
                fail(QStringLiteral("<%1> sans valeur (value)").arg(element));
            break;
        case ObjectKind::Picture:
            if (o.picture.isEmpty())
                fail(QStringLiteral("<picture> sans image (picture)"));
            break;
        case ObjectKind::Subreport:
            readSubreport(o, a);
            break;
        default:
            break;
        }
        // Both ways end on the object's end tag, as the section's loop needs. Content inside
        // <subreport> is dropped; elsewhere the text is kept and that of child elements left out.
        if (o.kind == ObjectKind::Subreport)
            m_xml.skipCurrentElement();
        else
            o.text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        return o;
    }

    // Loads the other design at once, so a fault in it stops this load too.
    void readSubreport(ReportObject &o, const Attributes &a)
    {
        QString design = a.value(QStringLiteral("design"));
        if (design.isEmpty())
            fail(QStringLiteral("<subreport> sans état (design)"));
        if (!design.endsWith(QLatin1String(".xml")))
            design += QStringLiteral(".xml");
        // Looked up beside the current design: "detail" named in :/reports/liste.xml gives
        // :/reports/detail.xml.
        const QString path = QFileInfo(m_path).dir().filePath(design);
        // Canonical paths see through a spelling such as "../reports/liste.xml". Loading itself
        // would recurse without end. A file that does not exist has an empty canonical path,
        // passes here and is reported by load().
        if (QFileInfo(path).canonicalFilePath() == QFileInfo(m_path).canonicalFilePath())
            fail(QStringLiteral("un état ne peut pas être son propre sous-état"));
        // The nested design gets a reader of its own: the default font here does not carry over,
        // and its faults name its own file.
        o.subreport = ReportDesign::load(path);
        o.mainKey = expression(a.value(QStringLiteral("mainKey")));
        o.subKey = expression(a.value(QStringLiteral("subKey")));
        // Both keys or neither: one alone would leave nothing to match it with.
        if (o.mainKey.isEmpty() != o.subKey.isEmpty())
            fail(QStringLiteral("<subreport> : mainKey et subKey vont ensemble"));
    }

    Qt::Alignment alignment(const Attributes &a) const
    {
        Qt::Alignment h = Qt::AlignLeft;
        // The default stands for an absent attribute only; align="" matches none of the names and
        // is a fault.
        const QString align = a.value(QStringLiteral("align"), QStringLiteral("left"));
        if (align == QLatin1String("center"))
            h = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            h = Qt::AlignRight;
        else if (align != QLatin1String("left"))
            fail(QStringLiteral("align « %1 » : left, center ou right attendu").arg(align));
        // The vertical default is the centre, not the top.
        Qt::Alignment v = Qt::AlignVCenter;
        const QString valign = a.value(QStringLiteral("valign"), QStringLiteral("center"));
        if (valign == QLatin1String("top"))
            v = Qt::AlignTop;
        else if (valign == QLatin1String("bottom"))
            v = Qt::AlignBottom;
        else if (valign != QLatin1String("center"))
            fail(QStringLiteral("valign « %1 » : top, center ou bottom attendu").arg(valign));
        return h | v;
    }

    // Takes what QColor reads, such as "#ff0000" or "red". Absent or empty text gives the
    // fallback, and an unreadable one is a fault rather than a silent default.
    QColor color(const Attributes &a, const char *name, const QColor &fallback) const
    {
        const QString text = a.value(QString::fromLatin1(name));
        if (text.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(text);
        if (!c.isValid())
            fail(QStringLiteral("couleur « %1 » incorrecte").arg(text));
        return c;
    }

    // Serves the fault messages and the search for nested designs.
    QString m_path;
    // Borrowed from load(), which keeps the stream and its file alive during the read.
    QXmlStreamReader &m_xml;
    ReportDesign *m_design = nullptr;
    FontSpec m_font;
};

} // namespace

std::shared_ptr<ReportDesign> ReportDesign::load(const QString &path)
{
    QFile file(path);
    // No reader exists yet, so this fault gives the path alone, without a line. A missing nested
    // design is reported here as well.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(kErreurEtat, QStringLiteral("L'état %1 est introuvable.").arg(path), QStringLiteral("Etat"));
    QXmlStreamReader xml(&file);
    std::shared_ptr<ReportDesign> design = Reader(path, xml).read();
    // A design without a name takes that of its file up to the last dot: "liste.club.xml" gives
    // "liste.club".
    if (design->name().isEmpty())
        design->setName(QFileInfo(path).completeBaseName());
    return design;
}

std::shared_ptr<ReportDesign> ReportDesign::loadNamed(const QString &name)
{
    // The ":/" prefix is Qt's resource system: these designs are built into the program, not
    // looked up on disk.
    return load(QStringLiteral(":/reports/%1.xml").arg(name));
}

} // namespace qp::reports
