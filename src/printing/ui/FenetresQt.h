#pragma once

#include "printing/ConfigImpression.h"
#include "printing/FenetresImpression.h"

#include <QPointer>
#include <QPrinter>
#include <functional>
#include <memory>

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

// The print windows of the program: the options dialog (loaded once, hidden
// between requests), the report viewer as a child of the main window, and
// the printer the dialog's "Imprimante ..." chooses.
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
    void fermerVisualiseur();

    void ouvrirOptions(Imprimable &objet) override;
    void fermerOptions() override;
    void afficherEtat(std::shared_ptr<const reports::PageModel> pages) override;
    bool imprimerEtat(const reports::PageModel &pages) override;

private:
    Interaction &m_ui;
    QMdiArea *m_mdi;
    QWidget *m_principale;
    std::unique_ptr<ConfigImpression> m_modele;
    QPointer<DialogueImpression> m_dialogue;
    QPointer<FenetreEtat> m_visualiseur;
    QPointer<QMdiSubWindow> m_desactivee; // the child window disabled while the dialog is open
    QPrinter m_imprimante;
};

} // namespace qp::printing
