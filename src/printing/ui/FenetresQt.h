#pragma once

#include "printing/ConfigImpression.h"
#include "printing/FenetresImpression.h"
#include "printing/FiltresResultat.h"
#include "printing/ui/EnregistrementPdf.h"

#include <QList>
#include <QPointer>
#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::printing
{
class cImpression;
}

namespace qp::printing
{

class DialogueImpression;
class FenetreEtat;
class FenetreFiltreResultat;

// The print windows of the program: the options dialog (loaded once, hidden
// between requests), the report viewer as a child of the main window, the
// printer the dialog's "Imprimante ..." chooses, and the two editors: the
// label formats (modal over the dialog, from its "..." button) and the
// stored filters of a race's results (one modeless window).
class FenetresQt : public FenetresImpression
{
public:
    FenetresQt(Database &db, Interaction &ui, cImpression &moteur, QMdiArea *mdi, QWidget *fenetrePrincipale);
    ~FenetresQt() override;
    FenetresQt(const FenetresQt &) = delete;
    FenetresQt &operator=(const FenetresQt &) = delete;

    ConfigImpression &modele() { return *m_modele; }
    DialogueImpression *dialogue() const;
    FenetreEtat *visualiseur() const;
    QPrinter &imprimante() { return m_imprimante; }

    // The menu item "Fermer l'impression" follows the viewer.
    std::function<void(bool ouvert)> visualiseurOuvert;
    // The printer dialog (tests put their own); true when a printer was chosen.
    std::function<bool(QPrinter &)> dialogueImprimante;
    // Whether the system has a printer (tests put their own): without one a
    // print offers to save the report as a PDF file instead.
    std::function<bool()> imprimanteInstallee;
    // The save dialog of a PDF file (the program opens it where the exports
    // go); the port's when none.
    ChoixFichierPdf choisirFichierPdf;
    void fermerVisualiseur();

    // The label format chosen in the editor, kept for the run (0 until one is).
    qint32 formatChoisi() const { return m_formatChoisi; }

    // The stored print filters of the race's individual results (the
    // results page's "Filtre impression..."): the one editor window, opened
    // on that race; `fermee` runs when it closes (the page shows the new
    // number of filters).
    void afficherFiltresResultat(const CourseFiltres &course, std::function<void()> fermee = {});
    FenetreFiltreResultat *filtresResultat() const;
    // Closes the filter editor, its edited row written first, when the
    // program ends or another working database is loaded; false when the
    // write was refused (shown) and the editor stays open.
    bool fermerEditeurs();
    cFiltreRes &filtres() { return m_filtres; }

    void ouvrirOptions(Imprimable &objet, const PrintRequest &demande) override;
    void fermerOptions() override;
    void afficherEtat(std::shared_ptr<const reports::PageModel> pages) override;
    IssueImpression imprimerEtat(const reports::PageModel &pages) override;

private:
    bool imprimanteDisponible() const;

    Database &m_db;
    Interaction &m_ui;
    QMdiArea *m_mdi;
    QWidget *m_principale;
    std::unique_ptr<ConfigImpression> m_modele;
    QPointer<DialogueImpression> m_dialogue;
    QPointer<FenetreEtat> m_visualiseur;
    // The child windows disabled while the dialog is open: each one that was
    // the current one at an activation.
    QList<QPointer<QMdiSubWindow>> m_desactivees;
    // The windows of their own (the podium window) that stepped aside while
    // the preview is shown; they come back when it closes.
    QList<QPointer<QWidget>> m_enRetrait;
    // Where the print was asked from (noted when its dialog opens): the
    // window, the child window and the control that get the focus back when
    // the preview closes.
    struct Origine {
        QPointer<QWidget> fenetre;
        QPointer<QMdiSubWindow> sousFenetre;
        QPointer<QWidget> focus;
    };
    void noterOrigine();
    std::optional<Origine> m_origine;
    Origine m_retour; // the preview's
    QPrinter m_imprimante;
    qint32 m_formatChoisi = 0;
    cFiltreRes m_filtres;
    QPointer<FenetreFiltreResultat> m_fenetreFiltres;
};

} // namespace qp::printing
