#pragma once

#include "printing/reports/PageModel.h"
#include "printing/ui/EnregistrementPdf.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace qp
{
class Interaction;
}

namespace qp::printing
{

class ApercuPage;

// fEtat, the report viewer: a child window of the main window, without
// title bar, that shows the pages of the last print with their number,
// a zoom, printing, saving as PDF and the button "Fermer".
class FenetreEtat : public QWidget
{
    Q_OBJECT
public:
    explicit FenetreEtat(Interaction &ui, QWidget *parent = nullptr);
    ~FenetreEtat() override;

    // Shows the pages (from the first one); a later print replaces them.
    void afficher(std::shared_ptr<const reports::PageModel> pages);
    const reports::PageModel *pages() const { return m_pages.get(); }
    int page() const { return m_page; }
    void allerPage(int page);
    // Zoom in percent of the paper's real size.
    int zoom() const { return m_zoom; }
    void setZoom(int pourcent);

    // "Enregistrer en PDF ...": asks for the file, then writes it.
    void enregistrerPdf();
    // Unloads the window (the button "Fermer", the menu "Fermer l'impression").
    void CloseImpression();

    // The print of the viewer's own button: the printer dialog, then the pages.
    std::function<void(const reports::PageModel &)> imprimer;
    // Called once the window is gone.
    std::function<void()> fermee;
    // The save dialog of "Enregistrer en PDF ..." (the port's when none).
    ChoixFichierPdf choisirFichierPdf;

private:
    void majPage();

    Interaction &m_ui;
    std::shared_ptr<const reports::PageModel> m_pages;
    int m_page = 0;
    int m_zoom = 100;
    ApercuPage *m_apercu = nullptr;
    QScrollArea *m_defilement = nullptr;
    QLabel *m_numero = nullptr;
    QComboBox *m_cboZoom = nullptr;
};

} // namespace qp::printing
