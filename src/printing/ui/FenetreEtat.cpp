/*
 * Shows a report one page at a time under a row of buttons. Every change of page, zoom or report
 * ends in majPage, which rewrites the page number and has the page painted again into an image;
 * repaints of the window then only copy that image. The pages are shared and read-only, held for
 * as long as they are shown. Printing is left to the callback `imprimer`, while saving as PDF goes
 * through the free function of the same name as the method.
 */
#include "printing/ui/FenetreEtat.h"

#include "core/ErrorHandler.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/reports/ReportPainter.h"
#include "printing/ui/EnregistrementPdf.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qp::printing
{

// One page drawn by the report painter at the viewer's zoom.
class ApercuPage : public QWidget
{
public:
    // paintEvent fills its whole rectangle itself, so Qt need not erase the background first. A
    // paintEvent that left a part unfilled would show stale pixels there.
    explicit ApercuPage(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void montrer(const reports::PageModel *pages, int page, int zoom)
    {
        // Cleared first: without pages, or with an index out of range, the image stays null and
        // the widget shrinks to 1 x 1 instead of keeping the former page.
        m_image = QImage();
        if (pages && page >= 0 && page < pages->pageCount()) {
            // Dividing paperSize by 1440 gives inches. At 100 % the resolution is 96 dpi, so a
            // width of 11906 makes 794 pixels; at 150 % it is 144 dpi and 1191 pixels.
            const double dpi = 96.0 * zoom / 100.0;
            const QSize taille(qRound(pages->paperSize.width() / 1440.0 * dpi),
                               qRound(pages->paperSize.height() / 1440.0 * dpi));
            m_image = QImage(taille, QImage::Format_RGB32);
            // An inch is 0.0254 m, so 96 dpi is stored as 3780 dots per metre.
            const int parMetre = qRound(dpi / 0.0254);
            m_image.setDotsPerMeterX(parMetre);
            m_image.setDotsPerMeterY(parMetre);
            m_image.fill(Qt::white);
            QPainter p(&m_image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            reports::ReportPainter(*pages).paintPage(p, page, dpi, dpi);
        }
        setFixedSize(m_image.isNull() ? QSize(1, 1) : m_image.size());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_image.isNull())
            p.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

FenetreEtat::FenetreEtat(Interaction &ui, QWidget *parent) : QWidget(parent), m_ui(ui)
{
    setObjectName(QStringLiteral("fEtat"));
    setWindowTitle(QStringLiteral("Impression"));
    auto *outils = new QHBoxLayout;
    auto bouton = [this, outils](const char *nom, const QString &texte, auto action) {
        auto *b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        outils->addWidget(b);
        return b;
    };
    bouton("cmdPremierePage", QStringLiteral("|<"), [this] { allerPage(0); });
    // No bounds are tested here: allerPage limits the index, so a step back from the first page
    // stays on it.
    bouton("cmdPagePrecedente", QStringLiteral("<"), [this] { allerPage(m_page - 1); });
    m_numero = new QLabel(this);
    m_numero->setObjectName(QStringLiteral("lblPage"));
    outils->addWidget(m_numero);
    bouton("cmdPageSuivante", QStringLiteral(">"), [this] { allerPage(m_page + 1); });
    bouton("cmdDernierePage", QStringLiteral(">|"), [this] { allerPage(m_pages ? m_pages->pageCount() - 1 : 0); });
    m_cboZoom = new QComboBox(this);
    m_cboZoom->setObjectName(QStringLiteral("cboZoom"));
    for (int z : {50, 75, 100, 125, 150, 200})
        m_cboZoom->addItem(QStringLiteral("%1 %").arg(z), z);
    // Entry 2 is 100 %, which must agree with the initial value of m_zoom.
    m_cboZoom->setCurrentIndex(2);
    // `activated` comes from the user's choice alone, so setZoom can move the box without being
    // called back.
    connect(m_cboZoom, &QComboBox::activated, this, [this](int i) { setZoom(m_cboZoom->itemData(i).toInt()); });
    outils->addWidget(m_cboZoom);
    bouton("cmdImprimer", QStringLiteral("Imprimer ..."), [this] {
        if (m_pages && imprimer)
            imprimer(*m_pages);
    });
    bouton("cmdPdf", QStringLiteral("Enregistrer en PDF ..."), [this] { enregistrerPdf(); });
    outils->addStretch();

    m_defilement = new QScrollArea(this);
    m_defilement->setBackgroundRole(QPalette::Dark);
    m_defilement->setAlignment(Qt::AlignHCenter);
    m_apercu = new ApercuPage(m_defilement);
    m_defilement->setWidget(m_apercu);

    auto *bas = new QHBoxLayout;
    bas->addStretch();
    auto *fermer = new QPushButton(QStringLiteral("Fermer"), this);
    fermer->setObjectName(QStringLiteral("cmdFermer"));
    connect(fermer, &QPushButton::clicked, this, &FenetreEtat::CloseImpression);
    bas->addWidget(fermer);

    auto *colonne = new QVBoxLayout(this);
    colonne->addLayout(outils);
    colonne->addWidget(m_defilement, 1);
    colonne->addLayout(bas);
    // Last, because majPage uses the label and the page widget created above.
    majPage();
}

FenetreEtat::~FenetreEtat()
{
    // The owner can set `fermee` to null beforehand to hear nothing of the end.
    if (fermee)
        fermee();
}

void FenetreEtat::afficher(std::shared_ptr<const reports::PageModel> pages)
{
    m_pages = std::move(pages);
    m_page = 0;
    majPage();
}

void FenetreEtat::allerPage(int page)
{
    if (!m_pages)
        return;
    // Indexes start at 0: with 5 pages, 9 becomes 4 and -1 becomes 0. The inner qMax keeps the
    // upper bound at 0 for a report without pages, since qBound needs a maximum not below its
    // minimum.
    m_page = qBound(0, page, qMax(0, m_pages->pageCount() - 1));
    majPage();
}

void FenetreEtat::setZoom(int pourcent)
{
    // A zoom missing from the list, such as 110, is applied all the same; the box then keeps its
    // former entry.
    m_zoom = qBound(10, pourcent, 400);
    const int i = m_cboZoom->findData(m_zoom);
    if (i >= 0)
        m_cboZoom->setCurrentIndex(i);
    majPage();
}

void FenetreEtat::majPage()
{
    const int total = m_pages ? m_pages->pageCount() : 0;
    m_numero->setText(total > 0 ? QStringLiteral("Page %1 / %2").arg(m_page + 1).arg(total) : QString());
    m_apercu->montrer(m_pages.get(), m_page, m_zoom);
}

void FenetreEtat::enregistrerPdf()
{
    if (!m_pages)
        return;
    try {
        // The qualifier is needed: the bare name would find this method. Only an interrupted save
        // is told to the user; a dialog closed without a choice ends silently.
        if (printing::enregistrerPdf(m_ui, *m_pages, choisirFichierPdf) == IssueImpression::Interrompue)
            m_ui.message(AttenteImpression::interrompue(), Buttons::Ok, Icon::Information);
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
    }
}

void FenetreEtat::CloseImpression()
{
    // The window is the MDI child's widget: closing the child unloads both.
    if (QWidget *cadre = parentWidget(); cadre && cadre->inherits("QMdiSubWindow"))
        cadre->close();
    else
        close();
}

} // namespace qp::printing
