// The report runtime: the formula language, design files, the layout into
// pages (groups, page breaks, counts, page numbers, pictures, label grids,
// subreports), the check against the data, and the PDF read back.

#include "core/Runtime.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "printing/reports/Code39.h"
#include "printing/reports/Formulas.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "testsupport/TestFiles.h"

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::reports;

namespace
{

// Builds an in-memory table, so that tests can lay out reports without a database. The cells of a
// row are matched to the columns by position, and a row's length is not checked here: write as
// many values as there are columns, in the same order.
TableData table(const QString &name, const QStringList &columns, const QList<QVariantList> &rows)
{
    TableData t;
    t.name = name;
    t.columns = columns;
    for (const QVariantList &r : rows)
        t.rows.append(QVector<QVariant>(r.begin(), r.end()));
    return t;
}

// 30 seniors then 30 juniors, bibs 1 to 60.
ReportData donneesListe()
{
    ReportData data;
    // The title table has a single row. titre3 and titre4 are empty texts, not nulls, so they are
    // present but have nothing to show.
    data.addTable(table(QStringLiteral("tTitre"),
                        {QStringLiteral("titre1"), QStringLiteral("titre2"), QStringLiteral("titre3"),
                         QStringLiteral("titre4"), QStringLiteral("titre5")},
                        {{QStringLiteral("Cross de Vincennes"), QStringLiteral("samedi 15 mars 2008 - Vincennes"),
                          QString(""), QString(""), QStringLiteral("Engagements : Cross long")}}));
    QList<QVariantList> rows;
    // The number is padded to two digits, so i = 1 gives "ATHLETE 01" and i = 28 gives "ATHLETE
    // 28". The category changes between i = 30 and i = 31, which is the one group break in the
    // data.
    for (int i = 1; i <= 60; ++i)
        rows << QVariantList{i, QStringLiteral("ATHLETE %1").arg(i, 2, 10, QLatin1Char('0')),
                             i <= 30 ? QStringLiteral("SE") : QStringLiteral("JU")};
    data.addTable(table(QStringLiteral("tImprime1"),
                        {QStringLiteral("DOSSARD"), QStringLiteral("NomPrenom"), QStringLiteral("CATEGORIE")}, rows));
    return data;
}

// Loads a design from the test data folder by its bare name: "liste_categories" reads
// reports/liste_categories.xml. Tests that rename, hide or move objects work on the design
// returned here.
std::shared_ptr<ReportDesign> fixture(const QString &name)
{
    return ReportDesign::load(test::dataPath(QStringLiteral("reports/%1.xml").arg(name)));
}

// Lines of detail (bibs) on a page.
int lignes(const PageModel &m, int page)
{
    // A detail line is recognised by the athlete's name, which starts with "ATHLETE" in the test
    // rows. Bibs, captions and totals do not have that prefix and are not counted.
    int n = 0;
    for (const QString &t : m.texts(page))
        if (t.startsWith(QLatin1String("ATHLETE")))
            ++n;
    return n;
}

// Counts the items of one kind on a page, for things that carry no text to search for, such as
// pictures and bar codes. The page is numbered from 0 and must exist.
int items(const PageModel &m, int page, PageItem::Kind kind)
{
    int n = 0;
    for (const PageItem &item : m.pages.at(page).items)
        if (item.kind == kind)
            ++n;
    return n;
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared. A slot whose name ends in _data
// is not a test itself: it fills the table of cases, and the slot of the same name without the
// suffix then runs once per row. A new test must therefore be declared here, and its data slot
// must keep the matching name.
class TestReports : public QObject
{
    Q_OBJECT

private slots:
    void formula_data();
    void formula();
    void formulaFaults_data();
    void formulaFaults();
    void designFaults_data();
    void designFaults();
    void pagesGroupsAndCounts();
    void loadedRowsShareEqualTexts();
    void picturesMissingOrNonePrintBlank();
    void namedObjectsShapeTheDesign();
    void missingFieldOrTableFailsTheCheck();
    void escapeStopsTheLayout();
    void pdfReadsBackAndAppearsOnlyComplete();
    void labelGrid();
    void subreportOnKey();
    void growingTextPushesWhatFollows();
    void growingTextMovesWhatLiesBelowIt();
    void wrappedLinesBreakWhereAReaderExpects_data();
    void wrappedLinesBreakWhereAReaderExpects();
    void shrinkingTextPrintsWholeInItsBox();
    void groupHeadingNeverEndsAPage();
    void roomThatPrintsNothingOpensNoPage_data();
    void roomThatPrintsNothingOpensNoPage();
    void tableRunningOntoAnotherPageIsHeadedThere();
    void decimalsOfTheWorkstation_data();
    void decimalsOfTheWorkstation();
    void code39();
};

// Each row pairs a formula with the text it must print. The values come from the one-row tables
// built in formula(): prenom "Jean", nom "DUPONT", vide null and n 10.
void TestReports::formula_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("join") << R"({t.prenom} & " " & {t.nom})"
                          << "Jean DUPONT";
    // The blank after the closing brace lies outside any quoted text, so it is not part of the
    // result.
    QTest::newRow("trailing blank") << "{t.nom} "
                                    << "DUPONT";
    QTest::newRow("null joins as empty") << R"({t.vide} & "x")"
                                         << "x";
    // Multiplication binds tighter than addition: 1 + 6 - 10 gives -3. Read strictly from left to
    // right it would give -1.
    QTest::newRow("arithmetic") << "1 + 2 * 3 - {t.n}"
                                << "-3";
    // 10 / 4 is 2.5, not a whole-number division. The comma in the expected text comes from the
    // French locale that formula() sets while the value is turned into text.
    QTest::newRow("division") << "{t.n} / 4"
                              << "2,5";
    QTest::newRow("plus joins texts") << R"({t.nom} + "!")"
                                      << "DUPONT!";
    // n is 10, so the first comparison already holds at its limit. A true result prints as "Oui"
    // and a false one as "Non".
    QTest::newRow("comparison") << R"({t.n} >= 10 or {t.nom} = "DUPONT")"
                                << "Oui";
    QTest::newRow("not and isnull") << "not IsNull({t.vide}) and true"
                                    << "Non";
    // Three rules of quoting in one row: a text in single quotes may hold double quotes as they
    // are, two single quotes inside a double-quoted text stay two, and a doubled double quote
    // inside a double-quoted text stands for one. The last operand, four double quotes, is thus a
    // text of one quote.
    QTest::newRow("quotes inside texts") << R"('dit "Jo"' & " l''un" & """")"
                                         << R"(dit "Jo" l''un")";
    // LowerCase keeps the leading blank of " X", while Trim drops the blanks on both sides of "  y
    // ". The parts are "JEAN", " x" and "y", hence "JEAN xy".
    QTest::newRow("functions") << R"(UpperCase({t.prenom}) & LowerCase(" X") & Trim("  y "))"
                               << "JEAN xy";
    // A status place written as text compares as the number it holds.
    QTest::newRow("number of a text") << R"(ToNumber(" 9999991") >= 9999991 and IsNull(ToNumber("HC")))"
                                      << "Oui";
    // The name after @ is looked up among the formulas. formula() defines Rupture as "{t.NOM} ",
    // so this row also shows that a column is found whatever the case of its name, here nom.
    QTest::newRow("formula reference") << "{@Rupture}"
                                       << "DUPONT";
    // h is a second table beside t, with a row of its own. Its field is read in the same
    // evaluation as those of t.
    QTest::newRow("heading table reads its row") << "{h.titre1}"
                                                 << "Titre";
    // 10 > 5 chooses "grand". The second IIf finds vide null and adds an empty text, so nothing
    // follows.
    QTest::newRow("iif") << R"(IIf({t.n} > 5, "grand", "petit") & IIf(IsNull({t.vide}), "", "?"))"
                         << "grand";
    // A part joined with its dash only when there is one: no dangling " -".
    QTest::newRow("iif joins a part") << R"({t.nom} & IIf(Trim({t.vide}) = "", "", " - " & {t.vide}))"
                                      << "DUPONT";
    // An empty formula is valid and prints as an empty text; it is not a parsing fault.
    QTest::newRow("empty") << ""
                           << "";
}

// Takes a formula through its three steps in the order they need: parse the source, bind the names
// to tables and formulas, then evaluate on a row and turn the value into text.
void TestReports::formula()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    ReportData data;
    data.addTable(table(QStringLiteral("t"),
                        {QStringLiteral("prenom"), QStringLiteral("nom"), QStringLiteral("vide"), QStringLiteral("n")},
                        {{QStringLiteral("Jean"), QStringLiteral("DUPONT"), QVariant(), 10}}));
    // Column names here are matched without regard to case, as the Rupture formula below relies on
    // by writing NOM for nom.
    data.addTable(table(QStringLiteral("h"), {QStringLiteral("titre1")}, {{QStringLiteral("Titre")}}));
    Formulas formulas;
    formulas.set(QStringLiteral("Rupture"), QStringLiteral("{t.NOM} "));
    const Expression e = Expression::parse(source);
    // Binding does not stop at an unknown name but adds it to this list, so a list still empty
    // afterwards means every name was found.
    QStringList missing;
    e.bind(data, formulas, missing);
    // Rupture, the single formula of the set, is an expression of its own with its own field to
    // bind. It must be bound before the "{@Rupture}" row evaluates through it.
    formulas.expression(0).bind(data, formulas, missing);
    QVERIFY(missing.isEmpty());
    EvalContext ctx{&data, 0, 0, &formulas};
    // A French workstation: its decimal comma.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString lu = displayText(e.evaluate(ctx));
    // The default locale belongs to the whole process, so it is put back before the comparison. A
    // failing QCOMPARE leaves the function at once, and a reset placed after it would be skipped,
    // leaving later tests in French.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(lu, expected);
}

// Sources the parser must refuse, one kind of mistake per row.
void TestReports::formulaFaults_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("unclosed field") << "{t.a";
    // A field reference needs both a table and a column, as in {t.a}; a single name is not enough.
    QTest::newRow("field without table") << "{a}";
    QTest::newRow("unclosed text") << "\"abc";
    QTest::newRow("missing term") << "1 +";
    QTest::newRow("unknown function") << "Foo(1)";
    QTest::newRow("unclosed parenthesis") << "(1 + 2";
    // After a complete expression a second term is refused, whereas the trailing blank of "{t.nom}
    // " in formula_data is accepted.
    QTest::newRow("trailing text") << "1 2";
    QTest::newRow("iif without its second value") << "IIf(true, 1)";
}

void TestReports::formulaFaults()
{
    QFETCH(QString, source);
    try {
        // The result is dropped because only the exception matters. If parsing succeeds, QFAIL
        // records the failure instead of letting the test pass in silence.
        Expression::parse(source);
        QFAIL("accepted");
    } catch (const Error &e) {
        QCOMPARE(e.number(), kErreurEtat);
        // The message must quote the faulty formula, so that a person reading it can find the
        // formula in a design that holds many.
        QVERIFY2(e.description().contains(source), qPrintable(e.description()));
    }
}

// Each row pairs a faulty design with a fragment its error message must contain. The fragments are
// kept short, so the rest of the wording can change without touching the tests.
void TestReports::designFaults_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a design") << "<etat/>"
                                  << "<report>";
    // The attribute is misspelt on purpose. An unknown attribute is an error rather than being
    // ignored, so a typing mistake cannot quietly leave a section at some other height.
    QTest::newRow("unknown attribute") << R"(<report><section band="detail" heigth="10"/></report>)"
                                       << "attribut « heigth » inconnu";
    QTest::newRow("unknown band") << R"(<report><section band="corps"/></report>)"
                                  << "band « corps »";
    // The band name is a known one, but it is written directly under <report>. The fault lies in
    // its place, not its spelling.
    QTest::newRow("group band outside a group") << R"(<report><section band="groupHeader"/></report>)"
                                                << "se place dans <group>";
    // A formula is parsed when the design is loaded, so its fault shows before there are any data.
    // The fragment is the closing brace the parser was waiting for.
    QTest::newRow("bad formula") << R"(<report><formula name="Rupture">{t.a</formula></report>)"
                                 << "« } »";
    QTest::newRow("field without value")
        << "<report>\n<section band=\"detail\">\n<field name=\"Champ1\"/></section></report>"
        << "ligne 3";
    QTest::newRow("bad number") << R"(<report><section band="detail" height="dix"/></report>)"
                                << "dix";
    // A text grows by taking more lines, so grow is refused unless wrap is set as well.
    QTest::newRow("growing text that does not wrap")
        << R"(<report><section band="detail"><text name="Texte1" grow="true">x</text></section></report>)"
        << "grow sans wrap";
    // Grow enlarges the box to suit the text and shrink reduces the text to suit the box. A design
    // asking for both is refused.
    QTest::newRow("growing text that shrinks")
        << R"(<report><section band="detail"><text name="Texte1" wrap="true" grow="true" shrink="true">x</text></section></report>)"
        << "shrink";
    QTest::newRow("shrinking line")
        << R"(<report><section band="detail"><line name="Ligne1" shrink="true"/></section></report>)"
        << "shrink";
}

void TestReports::designFaults()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);
    // This check does not depend on the row's XML, so it is tied to one row and runs once instead
    // of once per case.
    if (QTest::currentDataTag() == QLatin1String("not a design")) {
        // A design the program does not carry is named.
        try {
            ReportDesign::loadNamed(QStringLiteral("crptInconnu"));
            QFAIL("loaded");
        } catch (const Error &e) {
            QVERIFY(e.description().contains(QLatin1String("crptInconnu")));
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faute.xml"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    // The file is closed before it is loaded, so that the bytes still held in the buffer are on
    // disk when the loader opens it.
    f.close();
    try {
        ReportDesign::load(path);
        QFAIL("accepted");
    } catch (const Error &e) {
        QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        // Whatever the fault, the message also names the design file, so this holds for every row
        // of the table.
        QVERIFY(e.description().contains(QLatin1String("faute.xml")));
    }
}

void TestReports::pagesGroupsAndCounts()
{
    auto design = fixture(QStringLiteral("liste_categories"));
    const ReportData data = donneesListe();
    const std::optional<PageModel> m = layoutReport(*design, data);
    QVERIFY(m);
    // Body of 14000 twips in 500-twip lines: the group header and 27 lines;
    // then the header again over the 3 lines left, the footer, the next
    // header and 22 lines; then the header again over the rest.
    QCOMPARE(m->pageCount(), 3);
    // 27 + 25 + 8 makes the 60 rows, none lost or printed twice at a page break. Page 1 holds bibs
    // 1 to 27, page 2 bibs 28 to 30 and 31 to 52, page 3 bibs 53 to 60.
    QCOMPARE(lignes(*m, 0), 27);
    QCOMPARE(lignes(*m, 1), 25);
    QCOMPARE(lignes(*m, 2), 8);
    const QStringList p1 = m->texts(0);
    QCOMPARE(p1.mid(0, 4), (QStringList{"Cross de Vincennes", "Engagements : Cross long", "Catégorie", "SE"}));
    // The total number of pages appears on page 1, although it is not known until the last page
    // has been laid out.
    QCOMPARE(p1.last(), QStringLiteral("Page 1 / 3"));
    const QStringList p2 = m->texts(1);
    QVERIFY(p2.contains(QStringLiteral("Total SE :")));
    // The group's count is the text right after its label. It covers the whole group, 27 rows from
    // page 1 and 3 from page 2, not just the rows of the page where it prints.
    QCOMPARE(p2.at(p2.indexOf(QStringLiteral("Total SE :")) + 1), QStringLiteral("30"));
    QVERIFY(p2.contains(QStringLiteral("JU")));
    QCOMPARE(p2.last(), QStringLiteral("Page 2 / 3"));
    const QStringList p3 = m->texts(2);
    // The juniors' count is 30 and not 60, so the count starts again with each group, while the
    // report's total runs over both.
    QCOMPARE(p3.mid(p3.size() - 5), (QStringList{"Total JU :", "30", "Total :", "60", "Page 3 / 3"}));
    // The heading is on every page, a group running onto a page is headed
    // there again; the rows keep the order written.
    QCOMPARE(m->texts(2).first(), QStringLiteral("Cross de Vincennes"));
    // The first two texts are the titles at the head of the page, so index 2 is where the repeated
    // group header starts, followed by the bib and name of the first row.
    QCOMPARE(m->texts(1).mid(2, 4), (QStringList{"Catégorie", "SE", "28", "ATHLETE 28"}));
    QCOMPARE(m->texts(2).mid(2, 4), (QStringList{"Catégorie", "JU", "53", "ATHLETE 53"}));
    // Every page is held until the last is laid out: none keeps spare room.
    for (const Page &page : m->pages)
        QCOMPARE(page.items.capacity(), page.items.size());
}

void TestReports::loadedRowsShareEqualTexts()
{
    // A race's name on each of thousands of rows is held once; nulls stay
    // nulls beside empty texts, and texts that all differ are read as they are.
    QTemporaryDir dir;
    Database db;
    // A real database file in a temporary folder, because this test is about how ReportData::load
    // reads rows, which the in-memory tables of the other tests bypass.
    db.open(dir.filePath(QStringLiteral("impr.db")), true);
    db.exec(QStringLiteral("CREATE TABLE tImprime1 (NomCourse TEXT(255), Qualif TEXT(255), NomPrenom TEXT(255))"));
    constexpr int kRows = 600;
    // The 600 inserts share one transaction, which spares a separate commit for each row.
    db.begin();
    // Even rows get a null in Qualif and odd rows an empty text, so the two kinds alternate and
    // one being taken for the other would show from one row to the next.
    for (int i = 0; i < kRows; ++i)
        db.exec(QStringLiteral("INSERT INTO tImprime1 VALUES (?, ?, ?)"),
                {QStringLiteral("10 km"), i % 2 == 0 ? QVariant() : QVariant(QStringLiteral("")),
                 QStringLiteral("ATHLETE %1").arg(i)});
    db.commit();
    const ReportData data = ReportData::load(db, {QStringLiteral("tImprime1")});
    const TableData &t = *data.table(QStringLiteral("tImprime1"));
    QCOMPARE(t.rows.size(), kRows);
    for (int i = 0; i < kRows; ++i) {
        const QVector<QVariant> &row = t.rows.at(i);
        QCOMPARE(row.at(0).toString(), QStringLiteral("10 km"));
        // Compares the addresses of the characters, not the characters. QString shares its buffer
        // between copies, so equal addresses on all 600 rows prove that the text is held once;
        // comparing the texts would pass even with 600 separate copies.
        QCOMPARE(row.at(0).toString().constData(), t.rows.at(0).at(0).toString().constData());
        QCOMPARE(row.at(1).isNull(), i % 2 == 0);
        // A null and an empty text both read back as an empty string, and QString treats null and
        // empty as equal. This line alone could not tell them apart, hence the isNull check before
        // it.
        QCOMPARE(row.at(1).toString(), QString());
        QCOMPARE(row.at(2).toString(), QStringLiteral("ATHLETE %1").arg(i));
    }
}

// The three entries of options.pictures go by position: left, right and foot of the page. A bad
// entry must cost no more than its own picture, not the whole print.
void TestReports::picturesMissingOrNonePrintBlank()
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(logo));
    auto design = fixture(QStringLiteral("liste_categories"));
    const ReportData data = donneesListe();
    LayoutOptions options;
    options.pictures = {logo, dir.filePath(QStringLiteral("absente.png")), QStringLiteral(" ")};
    const std::optional<PageModel> m = layoutReport(*design, data, options);
    QVERIFY(m);
    // The left picture on each page; the missing right one and the foot one
    // (" ": none) print nothing, and the print goes on.
    for (int p = 0; p < m->pageCount(); ++p)
        QCOMPARE(items(*m, p, PageItem::Kind::Picture), 1);
    // The logo is drawn on three pages, but the model holds it once and the items share it.
    QCOMPARE(m->pictures.size(), 1);
    // A folder or a file that is not a picture prints blank as well.
    QFile pasImage(dir.filePath(QStringLiteral("texte.png")));
    // The name ends in .png but the contents are plain text, so the picture can only be refused on
    // its contents, not on its name.
    QVERIFY(pasImage.open(QIODevice::WriteOnly));
    pasImage.write("pas une image");
    pasImage.close();
    options.pictures = {dir.path(), pasImage.fileName(), logo};
    const std::optional<PageModel> m2 = layoutReport(*design, data, options);
    // The folder and the text file give nothing. The one picture left is the logo, now in the
    // third place, which shows that a bad entry does not shift the others.
    QCOMPARE(items(*m2, 0, PageItem::Kind::Picture), 1);
}

// Changes a loaded design through the names of its objects, as a program does before printing,
// then checks that the layout follows each change.
void TestReports::namedObjectsShapeTheDesign()
{
    auto design = fixture(QStringLiteral("liste_categories"));
    const ReportData data = donneesListe();
    design->setSuppress(QStringLiteral("Section3"), true);
    QVERIFY(design->suppress(QStringLiteral("Section3")));
    design->SetText(QStringLiteral("Texte27"), QStringLiteral("Engagés :"));
    QCOMPARE(design->Text(QStringLiteral("Texte27")), QStringLiteral("Engagés :"));
    design->setSuppress(QStringLiteral("Champ7"), true);
    design->setLeft(QStringLiteral("Champ25"), 3000);
    design->setWidth(QStringLiteral("Champ25"), 800);
    design->setFontSize(QStringLiteral("Champ25"), 14);
    // The replaced formula is parsed and bound like the one from the file. Its value still changes
    // between seniors and juniors: "SE-" then "JU-".
    design->setFormula(QStringLiteral("Rupture"), QStringLiteral("{tImprime1.CATEGORIE} & \"-\""));
    const std::optional<PageModel> m = layoutReport(*design, data);
    const QStringList tout = m->texts(0) + m->texts(1) + m->texts(2);
    QVERIFY(!tout.contains(QStringLiteral("Catégorie")));
    QVERIFY(tout.contains(QStringLiteral("Engagés :")));
    // The group count hidden: the footer's text is followed by the next line.
    QCOMPARE(tout.at(tout.indexOf(QStringLiteral("Total SE :")) + 1), QStringLiteral("31"));
    // The loop has no break on purpose: the last page holds "60" twice, first as the bib of the
    // last athlete and then as the report's total. Keeping the last match selects the total, which
    // is the field that was moved.
    const PageItem *total = nullptr;
    for (const PageItem &item : m->pages.last().items)
        if (item.text == QLatin1String("60"))
            total = &item;
    QVERIFY(total);
    // The left set on an object is counted from the page's left margin. With a margin of 567 twips
    // and a left of 3000, the item lies at 3567 on the page.
    QCOMPARE(total->rect.left(), 567 + 3000);
    QCOMPARE(total->rect.width(), 800);
    QCOMPARE(m->styles.at(total->style).font.size, 14.0);
    // Without group headers the pages hold more lines.
    QCOMPARE(lignes(*m, 0), 28);
    // An unknown name is an error, so a misspelt object cannot be silently ignored. The second
    // name has the form that reaches an object inside a subreport, and this design has no such
    // object.
    for (const char *inconnu : {"Texte99", "Subreport1_Texte5"}) {
        try {
            design->SetText(QString::fromLatin1(inconnu), QStringLiteral("x"));
            QFAIL("unknown name accepted");
        } catch (const Error &e) {
            QVERIFY(e.description().contains(QString::fromLatin1(inconnu)));
        }
    }
}

void TestReports::missingFieldOrTableFailsTheCheck()
{
    auto design = fixture(QStringLiteral("liste_categories"));
    const ReportData data = donneesListe();
    // The formula is well formed, so setFormula accepts it. The missing column shows when the
    // design is checked against the data, which layoutReport does itself.
    design->setFormula(QStringLiteral("Rupture"), QStringLiteral("{tImprime1.EQUIPE}"));
    try {
        layoutReport(*design, data);
        QFAIL("a missing field was accepted");
    } catch (const Error &e) {
        QCOMPARE(e.number(), kErreurEtat);
        // The message names both the design and the field, since the same field may be used in
        // several reports.
        QVERIFY2(e.description().contains(QLatin1String("liste_categories")), qPrintable(e.description()));
        QVERIFY(e.description().contains(QLatin1String("tImprime1.EQUIPE")));
    }
    ReportData sansTitre;
    sansTitre.addTable(*data.table(QStringLiteral("tImprime1")));
    // A second design is loaded because the first one still carries the formula on the missing
    // EQUIPE column. With this one, the title table is what the data lack.
    auto autre = fixture(QStringLiteral("liste_categories"));
    try {
        // Verify makes the check on its own, without laying out any page.
        autre->Verify(sansTitre);
        QFAIL("a missing table was accepted");
    } catch (const Error &e) {
        QVERIFY(e.description().contains(QLatin1String("tTitre")));
    }
}

void TestReports::escapeStopsTheLayout()
{
    auto design = fixture(QStringLiteral("liste_categories"));
    ReportData data;
    QList<QVariantList> rows;
    for (int i = 0; i < 2000; ++i)
        rows << QVariantList{i, QStringLiteral("ATHLETE"), QStringLiteral("SE")};
    // The pointer returned by table() leads into a temporary ReportData that lives until the end
    // of this statement. Keeping the pointer in a variable for later use would leave it dangling.
    data.addTable(*donneesListe().table(QStringLiteral("tTitre")));
    data.addTable(table(QStringLiteral("tImprime1"),
                        {QStringLiteral("DOSSARD"), QStringLiteral("NomPrenom"), QStringLiteral("CATEGORIE")}, rows));
    QList<qsizetype> vus;
    LayoutOptions options;
    // Returning false stops the layout. The callback also returns false if the total is not 2000,
    // in which case the list would end at the first call and the comparison below would fail.
    options.progress = [&vus](qsizetype fait, qsizetype total) {
        vus << fait;
        return fait < 512 && total == 2000;
    };
    // A stopped layout gives an empty optional, not the pages done so far, so a partial report
    // cannot be printed by mistake.
    QVERIFY(!layoutReport(*design, data, options));
    // Progress is reported every 256 rows, starting at 0. The call at 512 returns false, and the
    // absence of a later value shows that the layout stopped there.
    QCOMPARE(vus, (QList<qsizetype>{0, 256, 512}));
}

void TestReports::pdfReadsBackAndAppearsOnlyComplete()
{
    auto design = fixture(QStringLiteral("liste_categories"));
    // The data are a temporary that is gone after this line, yet the model is painted several
    // times below. The page model must therefore hold what it prints and not refer back to the
    // data.
    const std::optional<PageModel> m = layoutReport(*design, donneesListe());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    QVERIFY(ReportPainter(*m).writePdf(pdf));
    // The texts are read back out of the finished file, which shows that they were written as
    // text, accents included, and not as mere shapes.
    const QString texte = qp::test::pdfText(pdf);
    for (const char *attendu :
         {"Cross de Vincennes", "Catégorie", "ATHLETE 01", "Total SE :", "Page 1 / 3", "Page 3 / 3", "Total :"})
        QVERIFY2(texte.contains(QString::fromUtf8(attendu)), attendu);

    // Stopped after the first page: the file already there stays whole.
    const QByteArray avant = [&pdf] {
        QFile f(pdf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The callback receives the number of pages done and asks to stop once the first is finished.
    // writePdf then returns false; it does not throw, since stopping is not an error.
    QVERIFY(!ReportPainter(*m).writePdf(pdf, [](int fait, int) { return fait < 1; }));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The whole file is compared byte for byte with what it held before, so neither a truncated
    // nor a partly replaced file would pass.
    QCOMPARE(f.readAll(), avant);
    const QString nouveau = dir.filePath(QStringLiteral("nouveau.pdf"));
    QVERIFY(!ReportPainter(*m).writePdf(nouveau, [](int, int) { return false; }));
    QVERIFY(!QFile::exists(nouveau));
    // Listing the folder catches more than the target's name: a working file left behind by either
    // stopped print would appear here too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"liste.pdf"});
    // A file that cannot be written is named in the failure.
    try {
        // The folder "absent" does not exist, so the file cannot be created. Unlike a print
        // stopped by the user, this is reported by an exception.
        ReportPainter(*m).writePdf(dir.filePath(QStringLiteral("absent/x.pdf")));
        QFAIL("written");
    } catch (const Error &e) {
        QVERIFY(e.description().contains(QLatin1String("x.pdf")));
    }
}

// A sheet holds 3 labels across and 8 down, 24 in all, so 30 rows fill one page and leave 6 labels
// for the second.
void TestReports::labelGrid()
{
    auto design = fixture(QStringLiteral("etiquettes_3_8"));
    ReportData data;
    QList<QVariantList> rows;
    for (int i = 1; i <= 30; ++i)
        rows << QVariantList{100 + i, QStringLiteral("NOM %1").arg(i), QString::number(100 + i)};
    data.addTable(table(QStringLiteral("tImprime1"),
                        {QStringLiteral("DOSSARD"), QStringLiteral("NomPrenom"), QStringLiteral("dossardtxt")}, rows));
    std::optional<PageModel> m = layoutReport(*design, data);
    QCOMPARE(m->pageCount(), 2);
    QCOMPARE(items(*m, 0, PageItem::Kind::Barcode), 24);
    QCOMPARE(items(*m, 1, PageItem::Kind::Barcode), 6);
    // Across then down: label 2 one cell to the right, label 4 one row lower.
    QList<QRect> noms;
    for (const PageItem &item : m->pages.at(0).items)
        if (item.text.startsWith(QLatin1String("NOM ")))
            noms << item.rect;
    // Items are listed in the order they are laid out. Index 1 is the next cell across, so only x
    // changes; index 3 is the first cell of the second row, so only y changes.
    QCOMPARE(noms.at(1).topLeft() - noms.at(0).topLeft(), QPoint(3968, 0));
    QCOMPARE(noms.at(3).topLeft() - noms.at(0).topLeft(), QPoint(0, 2104));
    // The bib text 101 is printed between the asterisks that start and end a Code 39 symbol.
    QVERIFY(m->texts(0).contains(QStringLiteral("*101*")));
    // The bar-code section hidden, as the labels without bar code have it.
    design->setSuppress(QStringLiteral("Section2"), true);
    m = layoutReport(*design, data);
    QCOMPARE(items(*m, 0, PageItem::Kind::Barcode), 0);
}

// Under each race the subreport prints the tImprime2 rows with the same race number. The rows are
// given out of race order, 1, 2, 1, so the test fails if they are taken in sequence instead of by
// key.
void TestReports::subreportOnKey()
{
    auto design = fixture(QStringLiteral("resultats_course"));
    ReportData data;
    data.addTable(table(QStringLiteral("tImprime1"),
                        {QStringLiteral("NOCOURSE"), QStringLiteral("NomCourse"), QStringLiteral("place"),
                         QStringLiteral("NomPrenom"), QStringLiteral("imprimeeq")},
                        {{1, QStringLiteral("Cadets"), QStringLiteral("1"), QStringLiteral("A"), -1},
                         {1, QStringLiteral("Cadets"), QStringLiteral("2"), QStringLiteral("B"), -1},
                         {2, QStringLiteral("Minimes"), QStringLiteral("1"), QStringLiteral("C"), 0}}));
    data.addTable(table(QStringLiteral("tImprime2"),
                        {QStringLiteral("nocourse"), QStringLiteral("Place"), QStringLiteral("nomequipe")},
                        {{1, 1, QStringLiteral("AC Paris 1")},
                         {2, 1, QStringLiteral("US Ivry 1")},
                         {1, 2, QStringLiteral("CA Rosny 1")}}));
    // The prefix before the underscore names the subreport and the rest an object in its design,
    // so the main design gives access to both.
    design->SetText(QStringLiteral("Subreport1_Texte5"), QStringLiteral("Equipes"));
    const std::optional<PageModel> m = layoutReport(*design, data);
    // Race 1 gets both its teams, including the one stored after race 2's. Race 2 has imprimeeq at
    // 0, so its team US Ivry 1 is absent although its row matches the key.
    QCOMPARE(m->texts(0), (QStringList{"Course Cadets", "1", "A", "2", "B", "Equipes", "1", "AC Paris 1", "2",
                                       "CA Rosny 1", "Course Minimes", "1", "C"}));
    // The subreport's rows are shifted by its left.
    for (const PageItem &item : m->pages.at(0).items)
        if (item.text == QLatin1String("AC Paris 1"))
            QCOMPARE(item.rect.left(), 567 + 500 + 700);
}

// A wrapped text taller than its box makes its section taller: the next
// row starts below the whole text; a short text keeps the section's height.
void TestReports::growingTextPushesWhatFollows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grandit.xml"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The box is 250 high in a section of 300, which leaves 50 twips below it. The fixed "x"
    // beside it appears on each row and must not be affected.
    f.write(R"(<report data="t"><table name="t" fields="texte"/>
  <section name="Section1" band="detail" height="300">
    <field name="Champ1" value="{t.texte}" left="0" top="0" width="1500" height="250" wrap="true" grow="true"/>
    <text name="Texte1" left="2000" top="0" width="500" height="250">x</text>
  </section></report>)");
    f.close();
    const auto design = ReportDesign::load(path);
    ReportData data;
    const QString long_ = QStringLiteral("un texte assez long pour passer à la ligne plusieurs fois dans sa boîte");
    data.addTable(table(QStringLiteral("t"), {QStringLiteral("texte")},
                        {{long_}, {QStringLiteral("court")}, {QStringLiteral("fin")}}));
    const std::optional<PageModel> m = layoutReport(*design, data);
    QVERIFY(m);
    // Keeps the boxes of the growing field, one per row, and skips the "x" beside it.
    QList<QRect> boites;
    for (const PageItem &item : m->pages.at(0).items)
        if (item.text != QLatin1String("x"))
            boites << item.rect;
    QCOMPARE(boites.size(), 3);
    QVERIFY2(boites[0].height() > 500, qPrintable(QString::number(boites[0].height())));
    // The section grows by what the box gained over its 250 twips, and the 50 twips below it are
    // kept. With a box of 1000, the next row would start 300 + 750 = 1050 twips below this one.
    QCOMPARE(boites[1].top(), boites[0].top() + 300 + boites[0].height() - 250);
    QCOMPARE(boites[1].height(), 250);
    QCOMPARE(boites[2].top(), boites[1].top() + 300);
}

namespace
{

// Writes a small design to a file and loads it as any other, so the test exercises the real
// loader. The result is null if the file cannot be opened. The file name is fixed, so a second
// call with the same folder overwrites the first design.
std::shared_ptr<ReportDesign> designDe(QTemporaryDir &dir, const QByteArray &xml)
{
    const QString path = dir.filePath(QStringLiteral("etat.xml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(xml);
    f.close();
    return ReportDesign::load(path);
}

// Gives the first item of the page whose text is exactly this one, or null if there is none. The
// pointer leads into the model's own list, so it is valid while that model lives unchanged.
const PageItem *itemDe(const PageModel &m, int page, const QString &texte)
{
    for (const PageItem &item : m.pages.at(page).items)
        if (item.text == texte)
            return &item;
    return nullptr;
}

} // namespace

// The objects below a grown text, in its section, move down with it; those
// beside it stay; the section grows by what the lowest one moved.
void TestReports::growingTextMovesWhatLiesBelowIt()
{
    QTemporaryDir dir;
    // Texte2 starts at 300, lower than the bottom of the field's box at 250, but stands to its
    // right: 2000 against a right edge of 1500. It must move all the same, so height on the page
    // decides and not what lies straight above.
    const auto design = designDe(dir, R"(<report data="t"><table name="t" fields="texte"/>
  <section name="Section1" band="detail" height="600">
    <field name="Champ1" value="{t.texte}" left="0" top="0" width="1500" height="250" wrap="true" grow="true"/>
    <text name="Texte1" left="2000" top="0" width="500" height="250">beside</text>
    <text name="Texte2" left="2000" top="300" width="500" height="250">below</text>
  </section></report>)");
    ReportData data;
    data.addTable(table(
        QStringLiteral("t"), {QStringLiteral("texte")},
        {{QStringLiteral("un texte assez long pour passer à la ligne plusieurs fois")}, {QStringLiteral("court")}}));
    const PageModel m = *layoutReport(*design, data);
    const QList<PageItem> &items = m.pages.at(0).items;
    // Two rows of three objects in the order of the design: indexes 0 to 2 are the field, "beside"
    // and "below" of the first row, and 3 to 5 those of the second.
    QCOMPARE(items.size(), 6);
    const int grown = items.at(0).rect.height() - 250;
    QVERIFY(grown > 0);
    QCOMPARE(items.at(1).rect.top(), items.at(0).rect.top());
    QCOMPARE(items.at(2).rect.top(), items.at(0).rect.top() + 300 + grown);
    // The next row starts below the moved object.
    QCOMPARE(items.at(3).rect.top(), items.at(0).rect.top() + 600 + grown);
    // The second row's text is short, so its "below" is back at the 300 of the design: the shift
    // of one row does not carry over to the next.
    QCOMPARE(items.at(5).rect.top(), items.at(3).rect.top() + 300);
}

// A wrapped text breaks at a blank or after a hyphen, inside a word only
// when the word alone is wider than the box; every line fits the box.
void TestReports::wrappedLinesBreakWhereAReaderExpects_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QStringList>("lignes");
    QTest::newRow("fits") << "ATHLÉTIC CLUB 1" << 5000 << QStringList{"ATHLÉTIC CLUB 1"};
    QTest::newRow("at a blank") << "ATHLÉTIC CLUB DE BOULOGNE-BILLANCOURT 1" << 2450
                                << QStringList{"ATHLÉTIC CLUB DE", "BOULOGNE-BILLANCOURT 1"};
    QTest::newRow("after a hyphen") << "LÉVÊQUE-DUPONT-MONTMORENCY François-Xavier (Mar)" << 2000
                                    << QStringList{"LÉVÊQUE-DUPONT-", "MONTMORENCY", "François-Xavier (Mar)"};
    // The pieces written here show the idea and are not compared, since the exact place of the cut
    // depends on the font.
    QTest::newRow("a word wider than the box")
        << "COUREURAVECUNNOMLONG5 Jean" << 1200 << QStringList{"COUREURAVECU", "NNOMLONG5", "Jean"};
    QTest::newRow("a bracket stays with what it follows")
        << "50 (1), 45 (2), 40 (3)" << 1500 << QStringList{"50 (1), 45 (2),", "40 (3)"};
    // The hyphen in "SE-V1M" is not taken as a place to break: the whole bracket goes to the
    // second line.
    QTest::newRow("not inside a code") << "Résultats (SE-V1M)" << 1200 << QStringList{"Résultats", "(SE-V1M)"};
    // The box is wide enough for both parts, so the two lines come from the line break in the text
    // alone.
    QTest::newRow("its own line breaks") << "A\n10pt" << 5000 << QStringList{"A", "10pt"};
}

void TestReports::wrappedLinesBreakWhereAReaderExpects()
{
    QFETCH(QString, texte);
    QFETCH(int, largeur);
    QFETCH(QStringList, lignes);
    FontSpec police;
    police.family = QStringLiteral("DejaVu Sans");
    police.size = 8;
    const QStringList lues = textLines(police, texte, largeur, true);
    // Holds for every case, whatever the breaks: no line may be wider than the box.
    for (const QString &l : lues)
        QVERIFY2(textWidth(police, l) <= largeur, qPrintable(l));
    if (QTest::currentDataTag() == QLatin1String("a word wider than the box")) {
        // Where a word breaks depends on the font's letters: put together,
        // the pieces give the text back.
        QVERIFY(lues.size() >= 2);
        // The word has 21 characters, so a first line shorter than that proves it was cut.
        QVERIFY(lues.first().size() < 21);
        // Blanks are taken out on both sides because the one at a line break is dropped. What
        // remains must be equal, so cutting a word neither loses nor repeats a letter.
        QCOMPARE(lues.join(QString()).remove(QLatin1Char(' ')), QString(texte).remove(QLatin1Char(' ')));
    } else {
        QCOMPARE(lues, lignes);
    }
    // Ties the three functions together: a box exactly as high as the lines found is enough, and
    // one 10 twips lower is not. If textFits and textLines broke lines differently, one of these
    // two checks would fail.
    QVERIFY(textFits(police, texte, QSize(largeur, linesHeight(police, lues.size())), true));
    QVERIFY(!textFits(police, texte, QSize(largeur, linesHeight(police, lues.size()) - 10), true));
}

// A shrinking text too wide for its box prints smaller, as large as it fits;
// one that fits keeps the design's size.
void TestReports::shrinkingTextPrintsWholeInItsBox()
{
    QTemporaryDir dir;
    // Both rows go through the same field, a box of 1200 by 250 at 10 points. The first text fits
    // as it is and the second does not.
    const auto design = designDe(dir, R"(<report data="t"><table name="t" fields="texte"/>
  <section name="Section1" band="detail" height="300">
    <field name="Champ1" value="{t.texte}" left="0" top="0" width="1200" height="250" size="10" shrink="true"/>
  </section></report>)");
    ReportData data;
    data.addTable(table(QStringLiteral("t"), {QStringLiteral("texte")},
                        {{QStringLiteral("1h02'30''")}, {QStringLiteral("Pl. réelle et au-delà")}}));
    const PageModel m = *layoutReport(*design, data);
    const PageItem *court = itemDe(m, 0, QStringLiteral("1h02'30''"));
    const PageItem *long_ = itemDe(m, 0, QStringLiteral("Pl. réelle et au-delà"));
    QVERIFY(court && long_);
    // Both items come from one field but can have different styles, so shrinking one row's text
    // must not change the size used for the other.
    QCOMPARE(m.styles.at(court->style).font.size, 10.0);
    const FontSpec &reduite = m.styles.at(long_->style).font;
    // Shrinking has a lower limit, kSmallestShrunkPoints. The test text is short enough to fit
    // above it.
    QVERIFY(reduite.size < 10 && reduite.size >= kSmallestShrunkPoints);
    QVERIFY(textFits(reduite, long_->text, long_->rect.size(), false));
    FontSpec plusGrande = reduite;
    // Half a point more must no longer fit. This guards against shrinking too far, which the check
    // that the text fits would not notice.
    plusGrande.size += 0.5;
    QVERIFY(!textFits(plusGrande, long_->text, long_->rect.size(), false));
}

// A group's heading that would end a page alone goes to the next page with
// the group's first row.
void TestReports::groupHeadingNeverEndsAPage()
{
    QTemporaryDir dir;
    // A4: 16838 twips, margins 567: a body of 15704 twips. A's heading and
    // 30 rows of 500 leave 504 twips: room for B's heading (200), none for
    // its first row.
    const auto design = designDe(dir, R"(<report data="t"><table name="t" fields="groupe ligne"/>
  <group on="{t.groupe}">
    <section name="Section1" band="groupHeader" height="200">
      <field name="Champ1" value="{t.groupe}" left="0" top="0" width="2000" height="200"/>
    </section>
  </group>
  <section name="Section2" band="detail" height="500">
    <field name="Champ2" value="{t.ligne}" left="0" top="0" width="2000" height="250"/>
  </section></report>)");
    QList<QVariantList> rows;
    for (int i = 1; i <= 30; ++i)
        rows << QVariantList{QStringLiteral("Groupe A"), QStringLiteral("A%1").arg(i)};
    // B's heading and first row need 200 + 500 = 700 twips together, more than the 504 left. The
    // heading alone would fit, which is just the case to be refused.
    rows << QVariantList{QStringLiteral("Groupe B"), QStringLiteral("B1")};
    ReportData data;
    data.addTable(table(QStringLiteral("t"), {QStringLiteral("groupe"), QStringLiteral("ligne")}, rows));
    const PageModel m = *layoutReport(*design, data);
    QCOMPARE(m.pageCount(), 2);
    QVERIFY(!m.texts(0).contains(QStringLiteral("Groupe B")));
    QCOMPARE(m.texts(1), (QStringList{"Groupe B", "B1"}));
}

// Each row gives the footer sections to add to a common design and the texts expected on a second
// page. An empty list means that there must be no second page.
void TestReports::roomThatPrintsNothingOpensNoPage_data()
{
    QTest::addColumn<QByteArray>("pied");
    QTest::addColumn<QStringList>("page2"); // the texts of a second page; none: one page
    QTest::newRow("blank footer") << QByteArray(R"(<section name="Section3" band="reportFooter" height="300"/>)")
                                  << QStringList();
    QTest::newRow("footer whose text is hidden")
        << QByteArray(R"(<section name="Section3" band="reportFooter" height="300">
      <text name="Texte1" left="0" top="0" width="2000" height="250" suppressIf="true">Fin</text></section>)")
        << QStringList();
    QTest::newRow("footer that prints") << QByteArray(R"(<section name="Section3" band="reportFooter" height="300">
      <text name="Texte1" left="0" top="0" width="2000" height="250">Fin</text></section>)")
                                        << QStringList{"Fin"};
    // A blank footer between two tables: the next one starts the next page
    // at its top.
    QTest::newRow("blank footer before a table")
        << QByteArray(R"(<section name="Section3" band="reportFooter" height="300"/>
      <section name="Section4" band="reportFooter" height="300">
      <text name="Texte1" left="0" top="0" width="2000" height="250">Fin</text></section>)")
        << QStringList{"Fin"};
}

// A4: a body of 15704 twips; 31 rows of 500 leave 204 twips, too few for a
// footer of 300. Room that prints nothing is not carried onto a page of its
// own, which would hold only the page's headings.
void TestReports::roomThatPrintsNothingOpensNoPage()
{
    QFETCH(QByteArray, pied);
    QFETCH(QStringList, page2);
    QTemporaryDir dir;
    // The design is put together from a fixed part and the row's footer, so the cases differ in
    // nothing but what follows the 31 detail rows.
    const auto design = designDe(dir, R"(<report data="t"><table name="t" fields="ligne"/>
  <section name="Section1" band="detail" height="500">
    <field name="Champ1" value="{t.ligne}" left="0" top="0" width="2000" height="250"/>
  </section>)" + pied + "</report>");
    QVERIFY(design);
    QList<QVariantList> rows;
    for (int i = 1; i <= 31; ++i)
        rows << QVariantList{QStringLiteral("L%1").arg(i)};
    ReportData data;
    data.addTable(table(QStringLiteral("t"), {QStringLiteral("ligne")}, rows));
    const PageModel m = *layoutReport(*design, data);
    QCOMPARE(m.pageCount(), page2.isEmpty() ? 1 : 2);
    // The detail rows alone fill page 1, with 31 texts, so no footer text was squeezed in at the
    // bottom.
    QCOMPARE(m.texts(0).size(), 31);
    if (!page2.isEmpty()) {
        QCOMPARE(m.texts(1), page2);
        // The text starts at the top margin. Had the blank footer of 300 been carried over, it
        // would start at 867 instead.
        QCOMPARE(m.pages.at(1).items.first().rect.top(), 567);
    }
}

namespace
{
// A table of the design's declaration, every field Null but those given.
TableData tableDeclaree(const ReportDesign &design, const QString &nom, const QList<QVariantMap> &lignes)
{
    TableData t;
    t.name = nom;
    for (const TableDecl &d : design.tables())
        if (d.name == nom)
            for (const QString &f : d.fields)
                t.columns << f.section(QLatin1Char(':'), 0, 0);
    for (const QVariantMap &l : lignes) {
        QVector<QVariant> row(t.columns.size());
        // Columns are looked up in lower case, so the maps must have lower-case keys. A column
        // without a key gets an invalid QVariant, which counts as null, and a key that matches no
        // column is ignored without notice.
        for (qsizetype i = 0; i < t.columns.size(); ++i)
            row[i] = l.value(t.columns.at(i).toLower());
        t.rows.append(row);
    }
    return t;
}
} // namespace

// The individual results of the competition: a race's results, then its
// team results, run over several pages. Each page they run onto is headed
// again, the race and the captions of the table that goes on.
void TestReports::tableRunningOntoAnotherPageIsHeadedThere()
{
    const auto design = ReportDesign::loadNamed(QStringLiteral("crptResultat_Ind"));
    // Sets the sections explicitly before the layout, so the test does not depend on which of them
    // the design hides by default.
    for (const char *section : {"Section3", "Section17", "Section12", "Section15", "Section2", "Section4"})
        design->setSuppress(QLatin1String(section), false);
    design->setSuppress(QStringLiteral("Section11"), true);
    QList<QVariantMap> resultats;
    for (int i = 1; i <= 90; ++i)
        resultats << QVariantMap{{"nocourse", 1},
                                 {"nomcourse", "Cross long"},
                                 {"distance", "10km000m"},
                                 {"heurecourse", ""},
                                 {"commentaire", "Départ en ligne"},
                                 {"place", QString::number(i)},
                                 {"nomprenom", QStringLiteral("ATHLETE %1").arg(i)},
                                 {"nomfiltre", ""},
                                 {"imprimeeq", -1}};
    QList<QVariantMap> equipes;
    for (int i = 1; i <= 60; ++i)
        equipes << QVariantMap{{"nocourse", 1},
                               {"place", i},
                               {"placerupture", i},
                               {"nomequipe", QStringLiteral("EQUIPE %1").arg(i)},
                               {"cumul", QStringLiteral("%1 pt").arg(10 * i)},
                               {"libperfcumul", "Nb points"},
                               {"detailc", "1 (1), 2 (2)"}};
    ReportData data;
    data.addTable(tableDeclaree(*design, QStringLiteral("tTitre"), {{{"titre5", "Résultats sur la compétition"}}}));
    // The team table's design is loaded just for its declarations: tTitre2 and tImprime2 are
    // declared there and not in the main design. The layout below still starts from the main
    // design.
    const auto sousEtat = ReportDesign::loadNamed(QStringLiteral("crptResultat_Eq"));
    // The inner braces are an empty map, which makes one row with every field null, not a table
    // without rows.
    data.addTable(tableDeclaree(*sousEtat, QStringLiteral("tTitre2"), {{}}));
    data.addTable(tableDeclaree(*design, QStringLiteral("tImprime1"), resultats));
    data.addTable(tableDeclaree(*sousEtat, QStringLiteral("tImprime2"), equipes));
    const PageModel m = *layoutReport(*design, data);
    QVERIFY(m.pageCount() >= 3);
    int pagesEquipes = 0;
    for (int p = 0; p < m.pageCount(); ++p) {
        const QStringList t = m.texts(p);
        // The race's heading, without a dash left by its empty start time,
        // and its comment.
        QVERIFY2(t.contains(QStringLiteral("Cross long - 10km000m")), qPrintable(t.join('|')));
        QVERIFY(t.contains(QStringLiteral("Départ en ligne")));
        // Gives the position of the first text on the page with this beginning, or -1. The -1 is
        // written as a qsizetype because both returns of the lambda must have the same type.
        const auto premiere = [&t](const QString &debut) {
            for (qsizetype i = 0; i < t.size(); ++i)
                if (t.at(i).startsWith(debut))
                    return i;
            return qsizetype(-1);
        };
        // A page that holds no athlete is not asked for the captions of their table. Where there
        // are some, the captions must come before the first one, not merely somewhere on the page.
        if (const qsizetype athlete = premiere(QStringLiteral("ATHLETE")); athlete >= 0) {
            const qsizetype legende = t.indexOf(QStringLiteral("Nom Prénom"));
            QVERIFY2(legende >= 0 && legende < athlete, qPrintable(QStringLiteral("page %1").arg(p + 1)));
        }
        if (const qsizetype equipe = premiere(QStringLiteral("EQUIPE")); equipe >= 0) {
            ++pagesEquipes;
            const qsizetype legende = t.indexOf(QStringLiteral("Classement par équipe"));
            // The title of the team table must come before the first team, and its caption
            // "Equipe" is the second text after that title. This checks that the captions are
            // repeated and not just the title.
            QVERIFY2(legende >= 0 && legende < equipe && t.at(legende + 2) == QStringLiteral("Equipe"),
                     qPrintable(QStringLiteral("page %1").arg(p + 1)));
        }
    }
    // Without at least two pages of teams, the table would not run over a page break and the
    // checks above would prove nothing about repeated headings.
    QVERIFY(pagesEquipes >= 2);
}

void TestReports::decimalsOfTheWorkstation_data()
{
    QTest::addColumn<QLocale>("poste");
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("attendu");
    const QLocale francais(QLocale::French, QLocale::France);
    const QLocale anglais(QLocale::English, QLocale::UnitedKingdom);
    QTest::newRow("French fraction") << francais << 2.5 << ""
                                     << "2,5";
    QTest::newRow("English fraction") << anglais << 2.5 << ""
                                      << "2.5";
    QTest::newRow("French speed") << francais << 17.84 << "0.0"
                                  << "17,8";
    QTest::newRow("English speed") << anglais << 17.84 << "0.0"
                                   << "17.8";
    // French usage would group the digits of 12345 in thousands; the print must leave them
    // together.
    QTest::newRow("no thousands separator") << francais << 12345.25 << ""
                                            << "12345,25";
    // A whole number held as a double prints without separator or zeros.
    QTest::newRow("whole number") << anglais << 3.0 << ""
                                  << "3";
}

// A number with decimals prints with the workstation's decimal separator,
// in every print: the engine's fields and the prints' own texts alike.
void TestReports::decimalsOfTheWorkstation()
{
    QFETCH(QLocale, poste);
    QFETCH(double, valeur);
    QFETCH(QString, format);
    QFETCH(QString, attendu);
    QLocale::setDefault(poste);
    const QString champ = displayText(valeur, format);
    // localDecimal takes a number of decimals instead of a format. -1 matches the empty format,
    // and 1 matches "0.0", the one other format in the table. Adding a format with more decimals
    // means changing this choice.
    const QString texte = localDecimal(valeur, format.isEmpty() ? -1 : 1);
    // Restored before the comparisons, which leave the function when they fail.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(champ, attendu);
    QCOMPARE(texte, attendu);
}

void TestReports::code39()
{
    // The 44 characters of Code 39: ten digits, 26 capital letters and eight others, among them
    // the asterisk used as start and stop mark.
    for (QChar c : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%")) {
        const auto p = code39::pattern(c);
        // A character without a pattern gives an empty optional, so this must be checked before p
        // is dereferenced below.
        QVERIFY(p);
        QCOMPARE(p->size(), 9);
        QCOMPARE(p->count(3), 2 * 1 + 1); // three wide elements of nine
    }
    QVERIFY(!code39::pattern(QLatin1Char('#')));
    // "*12*": four characters of nine elements and three gaps.
    const QList<int> e = code39::elements(QStringLiteral("12"));
    QCOMPARE(e.size(), 4 * 9 + 3);
    QCOMPARE(e.mid(0, 9), *code39::pattern(QLatin1Char('*')));
    // Code 39 has no lower-case letters, so "a" is encoded as "A" rather than refused.
    QCOMPARE(code39::elements(QStringLiteral("a")), code39::elements(QStringLiteral("A")));
}

// QTEST_MAIN supplies main() and creates the application object, which Qt needs before it can
// measure fonts. The .moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
