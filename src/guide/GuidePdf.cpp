/*
 * Turns a folder of Markdown chapters into one A4 PDF: a title page, a table of contents, then the
 * chapters. The chapters are read first, then laid out one by one as text documents in the PDF's
 * own device units. Their page counts and section positions give the numbers in the contents, so
 * the layout is finished before anything is painted. Drawing then follows the same page geometry
 * and the same line heights that the counting used. The result is written under a temporary name
 * and takes the final name once it is complete.
 */
#include "guide/GuidePdf.h"

#include "platform/Error.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>

#include <memory>
#include <vector>

namespace qp::guide
{

namespace
{

// Same number as the program uses for a file it cannot write.
constexpr qint32 kGuideIllisible = 75;

constexpr int kResolution = 300; // dots per inch of the PDF's device units
// 20 mm turned into device units: 20 / 25.4 * 300 is about 236. The footer's 14 mm give about 165
// in the same way.
constexpr qreal kMarge = 20.0 / 25.4 * kResolution;
constexpr qreal kPied = 14.0 / 25.4 * kResolution; // the footer's band under the text
const QString kPolice = QStringLiteral("DejaVu Sans");
const QString kProgramme = QStringLiteral("Quorel Pedral");

// The page and its text area, in device units.
struct Page {
    qreal largeur = 0;
    qreal hauteur = 0;
    QRectF corps;
};

// Relies on the writer's resolution and page layout being set already. A4 at 300 dots per inch is
// 2480 by 3508 units, which leaves a text area of about 2008 by 2870 once the margins and the
// footer's band are taken off.
Page pageDe(const QPdfWriter &writer)
{
    const QRect r = writer.pageLayout().fullRectPixels(kResolution);
    Page p;
    p.largeur = r.width();
    p.hauteur = r.height();
    p.corps = QRectF(kMarge, kMarge, p.largeur - 2 * kMarge, p.hauteur - 2 * kMarge - kPied);
    return p;
}

// The images folder in the options stands for "images/" itself, so that prefix (7 characters)
// goes: "images/plan.png" becomes "plan.png". Another reference is kept as it is.
QString nomImage(const QString &reference)
{
    return reference.startsWith(QLatin1String("images/")) ? reference.mid(7) : reference;
}

// One entry of the table of contents.
struct Entree {
    QString titre;
    int niveau = 1; // 1 chapter, 2 section
    int page = 0;   // page of the chapter's document, from 0
    // Index of the chapter in the list given to ecrireGuide, used to look up its first page number
    // in `debuts`.
    int chapitre = 0;
};

// A chapter laid out on the PDF's pages.
struct ChapitreMisEnPage {
    std::unique_ptr<QTextDocument> document;
    int pages = 0;
};

// Pictures fitted to the text width (and to two thirds of its height), read
// from the images folder; a missing one becomes a line of text saying so.
void placerImages(QTextDocument &doc, const Chapitre &chapitre, const OptionsGuide &options, const Page &page,
                  QStringList &manquantes)
{
    struct Image {
        int position = 0;
        int longueur = 0;
        QTextImageFormat format;
    };
    // The pictures are listed before any is changed: the edits below alter the very blocks and
    // fragments this loop walks through.
    std::vector<Image> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextFragment f = it.fragment(); f.isValid() && f.charFormat().isImageFormat())
                images.push_back({f.position(), f.length(), f.charFormat().toImageFormat()});
    // The image handler reads sizes in units of 96 dots per inch.
    const qreal unite = 96.0 / kResolution;
    // With a text area of about 2008 by 2870 units, the limits are about 642 wide and 612 high.
    const qreal largeurMax = page.corps.width() * unite;
    const qreal hauteurMax = page.corps.height() * unite * 2 / 3;
    // From last to first: a missing picture is replaced by a text of another length, which shifts
    // what comes after it but leaves the positions still to be handled valid. The missing pictures
    // of a chapter are therefore reported last first.
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        const QString reference = it->format.name();
        QTextCursor c(&doc);
        c.setPosition(it->position);
        c.setPosition(it->position + it->longueur, QTextCursor::KeepAnchor);
        const QImage image(QDir(options.dossierImages).filePath(nomImage(reference)));
        if (image.isNull()) {
            manquantes << chapitre.fichier + QStringLiteral(": ") + reference;
            QTextCharFormat texte;
            texte.setFontItalic(true);
            c.insertText(QStringLiteral("[image manquante : %1]").arg(reference), texte);
            continue;
        }
        // Registered under the name the format carries, by which the layout looks the picture up
        // when it measures and draws it.
        doc.addResource(QTextDocument::ImageResource, QUrl(reference), image);
        // The 1.0 keeps a small picture from being enlarged. One of 1200 by 800 pixels gets min(1,
        // 0.535, 0.765) = 0.535 and so is about 642 by 428; using one factor for both sides keeps
        // its proportions.
        const qreal echelle = std::min({1.0, largeurMax / image.width(), hauteurMax / image.height()});
        QTextImageFormat format = it->format;
        format.setWidth(image.width() * echelle);
        format.setHeight(image.height() * echelle);
        c.setCharFormat(format);
    }
}

// A picture alone on its line gets its caption under it, in italics: the
// text document keeps no alternative text of its own.
QString avecLegendes(const QString &markdown)
{
    // Group 1 is the whole picture markup, group 2 its alternative text. A picture within a
    // sentence, or one whose alternative text is empty, does not match and gets no caption.
    static const QRegularExpression seule(QStringLiteral(R"(^([ \t]*!\[([^\]]+)\]\([^)]*\))[ \t\r]*$)"),
                                          QRegularExpression::MultilineOption);
    QString out = markdown;
    // The blank line makes the caption a paragraph of its own: "![Plan](images/a.png)" is followed
    // by an empty line and "*Plan*".
    return out.replace(seule, QStringLiteral("\\1\n\n*\\2*"));
}

// Tables across the text width, their cells padded, a thin grey grid.
void formaterTableaux(QTextFrame *cadre)
{
    // Goes down into the child frames as well, so that a table nested in another frame is
    // formatted too.
    for (QTextFrame *enfant : cadre->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(enfant)) {
            QTextTableFormat f = table->format();
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            // Lengths of the layout in units of 96 dots per inch, as images.
            f.setCellPadding(4);
            f.setCellSpacing(0);
            f.setBorder(1);
            f.setTopMargin(2);
            f.setBottomMargin(6);
            f.setBorderBrush(QColor(0x99, 0x99, 0x99));
            table->setFormat(f);
        }
        formaterTableaux(enfant);
    }
}

ChapitreMisEnPage mettreEnPage(const Chapitre &chapitre, QPdfWriter &writer, const OptionsGuide &options,
                               const Page &page, QStringList &manquantes)
{
    ChapitreMisEnPage out{std::make_unique<QTextDocument>(), 0};
    QTextDocument &doc = *out.document;
    // Set before any text is laid out, so that fonts are measured at the writer's resolution: 10
    // points come to about 42 units, on the same scale as the page size given below.
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultFont(QFont(kPolice, 10));
    // GitHub's dialect for its tables; HTML is not part of the guide's text.
    doc.setMarkdown(
        avecLegendes(chapitre.markdown),
        QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    placerImages(doc, chapitre, options, page, manquantes);
    formaterTableaux(doc.rootFrame());
    // Comes after the pictures and tables, whose sizes decide where pages break. The document is
    // cut into pages exactly as high as the text area, which is what lets ecrireGuide draw page i
    // as the slice starting at i times that height.
    doc.setPageSize(page.corps.size());
    out.pages = doc.pageCount();
    return out;
}

void dessinerPied(QPainter &p, const Page &page, int numero, int total)
{
    p.save();
    p.setFont(QFont(kPolice, 8));
    p.setPen(Qt::darkGray);
    // The rule runs through the middle of the footer's band, half a band below the text; the two
    // texts share the half under it, down to the bottom margin.
    const qreal y = page.hauteur - kMarge - kPied / 2;
    p.drawLine(QPointF(kMarge, y), QPointF(page.largeur - kMarge, y));
    const QRectF bande(kMarge, y, page.largeur - 2 * kMarge, kPied / 2);
    p.drawText(bande, Qt::AlignLeft | Qt::AlignVCenter, kProgramme + QStringLiteral(" — Guide de l'utilisateur"));
    p.drawText(bande, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1 sur %2").arg(numero).arg(total));
    p.restore();
}

void dessinerTitre(QPainter &p, const Page &page, const OptionsGuide &options)
{
    p.save();
    QRectF r = page.corps;
    r.setTop(page.hauteur * 0.3);
    p.setFont(QFont(kPolice, 32, QFont::Bold));
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, kProgramme);
    // The font still set is the one of the line just drawn, so the step down is measured from that
    // line and not from the next.
    r.setTop(r.top() + QFontMetricsF(p.font(), p.device()).height() * 1.5);
    p.setFont(QFont(kPolice, 20));
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, options.titre);
    r.setTop(r.top() + QFontMetricsF(p.font(), p.device()).height() * 2);
    p.setFont(QFont(kPolice, 12));
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Le secrétariat des cross, des courses sur route et des Ekiden"));
    if (!options.version.isEmpty()) {
        r.setTop(r.top() + QFontMetricsF(p.font(), p.device()).height() * 2);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Version %1").arg(options.version));
    }
    p.restore();
}

QFont policeSommaire(int niveau)
{
    QFont f(kPolice, niveau == 1 ? 11 : 10);
    f.setBold(niveau == 1);
    return f;
}

// Used both to share out the entries between pages and to draw them; a different height in either
// place would make the drawn lines overrun their page.
qreal hauteurLigne(const QPaintDevice &device, int niveau)
{
    return QFontMetricsF(policeSommaire(niveau), &device).height() * (niveau == 1 ? 1.8 : 1.3);
}

// The entries on each page of the table of contents.
QList<QList<Entree>> paginerSommaire(const QList<Entree> &entrees, const QPaintDevice &device, const Page &page)
{
    // Starts with one empty page, so there is a contents page even without entries.
    QList<QList<Entree>> pages{{}};
    // Room for the heading of the first page. It must match the font and the factor of 2 in
    // dessinerSommaire; later pages start at 0 because they have no heading.
    qreal y = QFontMetricsF(QFont(kPolice, 18, QFont::Bold), &device).height() * 2;
    for (const Entree &e : entrees) {
        const qreal h = hauteurLigne(device, e.niveau);
        if (y + h > page.corps.height()) {
            pages.append(QList<Entree>());
            y = 0;
        }
        pages.last().append(e);
        y += h;
    }
    return pages;
}

void dessinerSommaire(QPainter &p, const Page &page, const QList<Entree> &entrees, bool premiere,
                      const QList<int> &debuts)
{
    p.save();
    qreal y = page.corps.top();
    if (premiere) {
        p.setFont(QFont(kPolice, 18, QFont::Bold));
        p.drawText(QRectF(page.corps.left(), y, page.corps.width(), page.corps.height()), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Sommaire"));
        y += QFontMetricsF(p.font(), p.device()).height() * 2;
    }
    for (const Entree &e : entrees) {
        p.setFont(policeSommaire(e.niveau));
        const QFontMetricsF m(p.font(), p.device());
        const qreal h = hauteurLigne(*p.device(), e.niveau);
        const qreal retrait = e.niveau == 1 ? 0 : m.height() * 1.5;
        // The entry's page counts from 0 within its chapter: a section on page 2 of a chapter that
        // starts at 4 is printed as 6.
        const QString numero = QString::number(debuts.at(e.chapitre) + e.page);
        // Centres the text in its line: with a height of 100, an ascent of 40 and a descent of 10,
        // the baseline is at 65 and the text spans 25 to 75.
        const qreal base = y + (h + m.ascent() - m.descent()) / 2;
        const qreal xNumero = page.corps.right() - m.horizontalAdvance(numero);
        // A long title is cut with an ellipsis, leaving a gap of one text height before the
        // number, so an entry takes a single line.
        const QString titre = m.elidedText(e.titre, Qt::ElideRight, xNumero - page.corps.left() - retrait - m.height());
        p.drawText(QPointF(page.corps.left() + retrait, base), titre);
        p.drawText(QPointF(xNumero, base), numero);
        // Dot leaders from the title to the number.
        const qreal pas = m.horizontalAdvance(QStringLiteral(". "));
        for (qreal x = page.corps.left() + retrait + m.horizontalAdvance(titre) + pas; x + pas < xNumero; x += pas)
            p.drawText(QPointF(x, base), QStringLiteral("."));
        y += h;
    }
    p.restore();
}

} // namespace

QList<Chapitre> lireChapitres(const QString &dossier)
{
    QList<Chapitre> out;
    const QDir dir(dossier);
    // The file names set the order of the chapters, compared as text: "10.md" comes before "2.md",
    // while "02.md" comes before "10.md".
    for (const QString &nom : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(nom));
        if (!f.open(QIODevice::ReadOnly))
            throw Error(kGuideIllisible, QStringLiteral("Le chapitre %1 ne peut être lu.").arg(f.fileName()));
        Chapitre c{nom, {}, QString::fromUtf8(f.readAll())};
        // An editor's byte order mark is not part of the title.
        if (c.markdown.startsWith(QChar(0xFEFF)))
            c.markdown.remove(0, 1);
        const QString premiere = c.markdown.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!premiere.startsWith(QLatin1String("# ")))
            throw Error(kGuideIllisible,
                        QStringLiteral("Le chapitre %1 ne commence pas par son titre (« # Titre »).").arg(nom));
        // The title line also stays in the Markdown, so it is printed at the head of the chapter
        // as well as in the contents.
        c.titre = premiere.mid(2).trimmed();
        out.append(std::move(c));
    }
    return out;
}

QStringList imagesCitees(const QString &markdown)
{
    // Matches paths under "images/" without spaces, and keeps that prefix in the result. A picture
    // cited twice is listed twice.
    static const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\(\s*(images/[^)\s]+)\s*\))"));
    QStringList out;
    for (auto it = image.globalMatch(markdown); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

BilanGuide ecrireGuide(const QList<Chapitre> &chapitres, const QString &pdf, const OptionsGuide &options)
{
    BilanGuide bilan;
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    const QString temporaire = pdf + QStringLiteral(".part");
    {
        QPdfWriter writer(temporaire);
        writer.setResolution(kResolution);
        // No margins in the writer, so the painter's origin is the corner of the sheet; pageDe
        // takes the margins off itself.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(kProgramme + QStringLiteral(" — ") + options.titre);
        writer.setCreator(kProgramme);
        const Page page = pageDe(writer);

        std::vector<ChapitreMisEnPage> docs;
        QList<Entree> entrees;
        for (int i = 0; i < chapitres.size(); ++i) {
            docs.push_back(mettreEnPage(chapitres[i], writer, options, page, bilan.imagesManquantes));
            const QTextDocument &doc = *docs.back().document;
            entrees.append({chapitres[i].titre, 1, 0, i});
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
                if (b.blockFormat().headingLevel() == 2)
                    entrees.append(
                        {b.text().trimmed(), 2,
                         static_cast<int>(doc.documentLayout()->blockBoundingRect(b).top() / page.corps.height()), i});
        }
        // The contents can be paged before the chapters' numbers are known, since the height of an
        // entry does not depend on its number. Their page count is then needed to number the
        // chapters.
        const QList<QList<Entree>> sommaire = paginerSommaire(entrees, writer, page);
        QList<int> debuts; // first page number of each chapter
        // The title is page 1 and the contents follow. With 2 contents pages the first chapter
        // starts at 4; chapters of 5 and 3 pages start at 4 and 9, and the total is 12 - 1 = 11.
        int numero = 1 + sommaire.size() + 1;
        for (const ChapitreMisEnPage &d : docs) {
            debuts << numero;
            numero += d.pages;
        }
        bilan.pages = numero - 1;

        QPainter p;
        if (!p.begin(&writer))
            throw Error(kGuideIllisible, QStringLiteral("Le guide %1 ne peut être écrit.").arg(pdf));
        dessinerTitre(p, page, options);
        // The title page counts as page 1 but has no footer. The number goes up before each footer
        // is drawn, in step with newPage, and so ends at the total.
        int courante = 1;
        for (int i = 0; i < sommaire.size(); ++i) {
            writer.newPage();
            dessinerSommaire(p, page, sommaire[i], i == 0, debuts);
            dessinerPied(p, page, ++courante, bilan.pages);
        }
        for (const ChapitreMisEnPage &d : docs)
            for (int i = 0; i < d.pages; ++i) {
                writer.newPage();
                p.save();
                // Moves the chapter up by the pages already drawn, so that slice i begins at the
                // top of the text area. The restore below undoes this before the footer, which is
                // placed in sheet coordinates.
                p.translate(page.corps.left(), page.corps.top() - i * page.corps.height());
                d.document->drawContents(&p,
                                         QRectF(0, i * page.corps.height(), page.corps.width(), page.corps.height()));
                p.restore();
                dessinerPied(p, page, ++courante, bilan.pages);
            }
        if (!p.end())
            throw Error(kGuideIllisible, QStringLiteral("Le guide %1 ne peut être écrit.").arg(pdf));
    }
    // The writer's scope has ended, so it no longer holds the temporary file. The old PDF has to
    // go first because QFile::rename does not overwrite; a failure while drawing throws before
    // this point and leaves it in place.
    QFile::remove(pdf);
    if (!QFile::rename(temporaire, pdf))
        throw Error(kGuideIllisible, QStringLiteral("Le guide %1 ne peut être écrit.").arg(pdf));
    return bilan;
}

} // namespace qp::guide
