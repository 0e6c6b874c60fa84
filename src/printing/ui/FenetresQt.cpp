/*
 * Ties the print engine's model to the real windows. The constructor hands the model callbacks
 * that show or hide the options dialog, choose a printer and edit label formats; the viewer gets
 * callbacks that lead back here to print, save and clean up. One viewer and one filter window are
 * kept and reused while they exist. The place a print was asked from is noted before windows are
 * disabled, moved to m_retour when the viewer opens, and given back when it closes. The printer
 * dialog and the printing share m_imprimante, so a choice made in one holds for the other.
 */
#include "printing/ui/FenetresQt.h"

#include "core/ErrorHandler.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/Impression.h"
#include "printing/reports/ReportPainter.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/EnregistrementPdf.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetreFiltreResultat.h"
#include "printing/ui/FenetreFormatEtiquette.h"
#include "reference/ui/PlacementEcran.h"

#include <utility>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinterInfo>

namespace qp::printing
{

namespace
{
// "Erreur d'imprimante" of the runtime.
constexpr qint32 kErreurImprimante = 482;
} // namespace

FenetresQt::FenetresQt(Database &db, Interaction &ui, cImpression &moteur, QMdiArea *mdi, QWidget *fenetrePrincipale)
    : m_db(db), m_ui(ui), m_mdi(mdi), m_principale(fenetrePrincipale),
      m_modele(std::make_unique<ConfigImpression>(db, ui, moteur)), m_filtres(db)
{
    // Built on the model, which therefore has to exist first; the callbacks below then let the
    // model drive this dialog.
    m_dialogue = new DialogueImpression(*m_modele, fenetrePrincipale);
    ConfigImpression &m = *m_modele;
    m.fenetreActive = [this] { return m_mdi && m_mdi->currentSubWindow() != nullptr; };
    m.activerFenetre = [this](bool actif) {
        if (!actif) {
            // Noted before the child is disabled: Qt takes the focus from a disabled widget, and
            // the place to return to would be lost.
            noterOrigine();
            // Activated again over another child (the preview of an earlier
            // print), the dialog disables it too and keeps the first: one
            // forgotten stayed disabled once the dialog was closed.
            QMdiSubWindow *courante = m_mdi ? m_mdi->currentSubWindow() : nullptr;
            if (courante && !m_desactivees.contains(courante))
                m_desactivees << courante;
            if (courante)
                courante->setEnabled(false);
        } else {
            // The list is emptied as it is taken, ready for the next round. A child destroyed
            // meanwhile has become a null pointer and is passed over.
            for (const QPointer<QMdiSubWindow> &w : std::exchange(m_desactivees, {}))
                if (w)
                    w->setEnabled(true);
        }
    };
    m.afficher = [this] { m_dialogue->ouvrir(); };
    m.masquer = [this] { m_dialogue->hide(); };
    m.choisirImprimante = [this] {
        // A replacement dialog, when set, works on the same m_imprimante as Qt's, so imprimerEtat
        // sees the choice either way.
        if (dialogueImprimante)
            return dialogueImprimante(m_imprimante);
        QPrintDialog dialogue(&m_imprimante, m_dialogue);
        return dialogue.exec() == QDialog::Accepted;
    };
    m.editerFormats = [this]() -> std::optional<qint32> {
        FenetreFormatEtiquette editeur(m_db, m_ui, m_dialogue);
        // On the main window, as the program's other windows, not on the
        // print dialog wherever it was moved.
        reference::ui::centrerSur(editeur, m_principale);
        // The last format goes in as the default and comes back unchanged when none is chosen, so
        // the next opening starts from it.
        m_formatChoisi = editeur.InitForm(m_formatChoisi);
        return m_formatChoisi;
    };
}

FenetresQt::~FenetresQt()
{
    // The viewer can outlive this object, and its destructor calls `fermee`, which uses `this`.
    if (m_visualiseur)
        m_visualiseur->fermee = nullptr;
    // If the parent window has already deleted these two, the guarded pointers are null and the
    // deletes do nothing.
    delete m_dialogue.data();
    delete m_fenetreFiltres.data();
}

DialogueImpression *FenetresQt::dialogue() const
{
    return m_dialogue;
}

FenetreEtat *FenetresQt::visualiseur() const
{
    return m_visualiseur;
}

void FenetresQt::ouvrirOptions(Imprimable &objet, const PrintRequest &demande)
{
    m_modele->Init(objet, demande);
}

void FenetresQt::fermerOptions()
{
    m_modele->CloseConfigImpression();
}

void FenetresQt::noterOrigine()
{
    m_origine =
        Origine{QApplication::activeWindow(), m_mdi ? m_mdi->currentSubWindow() : nullptr, QApplication::focusWidget()};
}

void FenetresQt::afficherEtat(std::shared_ptr<const reports::PageModel> pages)
{
    QMdiSubWindow *cadre = nullptr;
    if (!m_visualiseur) {
        // The preview gives the focus back where the print was asked from:
        // else the child window the area picks (the chronometer, where the
        // next click would take a top) would get it.
        if (!m_origine)
            noterOrigine();
        // Taking the snapshot out makes the next viewer note its own origin. The dereference
        // relies on the test just above, which fills an empty one.
        m_retour = *std::exchange(m_origine, std::nullopt);
        m_visualiseur = new FenetreEtat(m_ui);
        // The member is read when the user saves, so a dialog set after the viewer was opened is
        // still used.
        m_visualiseur->choisirFichierPdf = [this](const FileRequest &demande) {
            return choisirFichierPdf ? choisirFichierPdf(demande) : m_ui.chooseSaveFile(demande);
        };
        // Runs from the viewer's destructor, so the pointer is reset before anything else can
        // reach for it. The rest goes from the outside in: window, child window, then focus
        // widget, because activating a window can itself move the focus.
        m_visualiseur->fermee = [this] {
            m_visualiseur = nullptr;
            // Only the minimized bit is cleared, so a window that was maximized before comes back
            // maximized.
            for (const QPointer<QWidget> &w : std::exchange(m_enRetrait, {}))
                if (w)
                    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            const Origine retour = std::exchange(m_retour, {});
            if (retour.fenetre && retour.fenetre->isVisible()) {
                retour.fenetre->raise();
                retour.fenetre->activateWindow();
            }
            if (m_mdi && retour.sousFenetre && retour.sousFenetre->isVisible())
                m_mdi->setActiveSubWindow(retour.sousFenetre);
            if (retour.focus && retour.focus->isVisible() && retour.focus->isEnabled())
                retour.focus->setFocus(Qt::OtherFocusReason);
            if (visualiseurOuvert)
                visualiseurOuvert(false);
        };
        // Without an installed printer the dialog is skipped and imprimerEtat offers the PDF
        // instead. With one, a cancelled dialog ends the print here.
        m_visualiseur->imprimer = [this](const reports::PageModel &p) {
            // The printer dialog, when there is a printer to choose.
            if (imprimanteDisponible() && (!m_modele->choisirImprimante || !m_modele->choisirImprimante()))
                return;
            try {
                if (imprimerEtat(p) == IssueImpression::Interrompue)
                    m_ui.message(AttenteImpression::interrompue(), Buttons::Ok, Icon::Information);
            } catch (const Error &e) {
                TraiteErreur(m_ui, e);
            }
        };
        if (m_mdi) {
            cadre = m_mdi->addSubWindow(m_visualiseur, Qt::FramelessWindowHint);
            // Closing the frame deletes it together with the viewer inside, whose destructor then
            // runs `fermee`. Without this attribute the frame would only be hidden and the focus
            // never given back.
            cadre->setAttribute(Qt::WA_DeleteOnClose);
            cadre->showMaximized();
        } else {
            m_visualiseur->setAttribute(Qt::WA_DeleteOnClose);
            m_visualiseur->show();
        }
        if (visualiseurOuvert)
            visualiseurOuvert(true);
    }
    // Also reached with the viewer already open: the pages are replaced, while m_retour still
    // names the origin noted when it was opened.
    m_visualiseur->afficher(std::move(pages));
    // The preview opens inside the main window: the windows of their own that
    // stand above it (the podium window that asked for it) would hide it.
    if (m_mdi)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_principale && w != m_dialogue && w->windowType() == Qt::Window && w->isVisible() &&
                !w->isMinimized() && w->parentWidget() && w->parentWidget()->window() == m_principale) {
                // Remembered so that `fermee` can restore it. A window the user had already
                // minimized fails the test above, is not remembered, and so stays minimized
                // afterwards.
                m_enRetrait << w;
                w->showMinimized();
            }
    if (m_mdi) {
        // Still null when the viewer was open before this call; its frame is then its parent
        // widget.
        if (!cadre)
            cadre = qobject_cast<QMdiSubWindow *>(m_visualiseur->parentWidget());
        if (cadre)
            m_mdi->setActiveSubWindow(cadre);
    }
}

bool FenetresQt::imprimanteDisponible() const
{
    // The callback, when set, replaces the question to the system entirely.
    return imprimanteInstallee ? imprimanteInstallee() : !QPrinterInfo::availablePrinterNames().isEmpty();
}

// The cases are tried in order: a PDF target, which needs no printer, then no printer at all, then
// a chosen printer that is gone, and last the print itself. A print that cannot be done throws;
// one the user stops is a normal result.
IssueImpression FenetresQt::imprimerEtat(const reports::PageModel &pages)
{
    // The printer dialog's "Print to File (PDF)": that file, complete or not at all.
    if (m_imprimante.outputFormat() == QPrinter::PdfFormat && !m_imprimante.outputFileName().isEmpty())
        return ecrirePdf(m_ui, pages, m_imprimante.outputFileName());
    if (!imprimanteDisponible()) {
        const Answer choix = m_ui.message(
            {.text = QStringLiteral("Aucune imprimante n'est installée sur ce poste : l'état « %1 » ne peut "
                                    "pas être imprimé.\nVous pouvez l'enregistrer en PDF, puis "
                                    "l'imprimer depuis un autre poste.")
                         .arg(libelleEtat(pages)),
             .buttons = Buttons::OkCancel,
             .icon = Icon::Exclamation,
             .captions = {QStringLiteral("Enregistrer en PDF"), QStringLiteral("Annuler")}});
        // Ok carries the caption "Enregistrer en PDF", so it means saving, not printing. The
        // outcome of the save is returned as it is, a stopped or abandoned one included.
        return choix == Answer::Ok ? enregistrerPdf(m_ui, pages, choisirFichierPdf) : IssueImpression::Abandonnee;
    }
    // Put into words once, for both error messages below; an empty name stands for the default
    // printer.
    const QString nom = m_imprimante.printerName();
    const QString imprimante =
        nom.isEmpty() ? QStringLiteral("l'imprimante par défaut") : QStringLiteral("l'imprimante « %1 »").arg(nom);
    // Tested before the wait starts, so a missing printer is told at once.
    if (!m_imprimante.isValid())
        throw Error(kErreurImprimante,
                    QStringLiteral("Impossible d'imprimer l'état « %1 » : %2 n'est plus installée sur ce poste. "
                                   "Choisissez-en une autre par « Imprimante ... », ou enregistrez l'état en PDF.")
                        .arg(libelleEtat(pages), imprimante),
                    QStringLiteral("Impression"));
    AttenteImpression attente(m_ui, QStringLiteral("Impression de l'état."));
    // Holds `attente` by reference, so the wait must live until paintAll returns.
    const reports::PageProgress progression = [&attente](int fait, int total) { return attente.avancer(fait, total); };
    // Puts the origin at the corner of the paper instead of that of the printable area.
    m_imprimante.setFullPage(true);
    m_imprimante.setDocName(libelleEtat(pages));
    bool fini = false;
    try {
        fini = reports::ReportPainter(pages).paintAll(m_imprimante, progression);
    } catch (const Error &) {
        // Replaces the painter's message with one that names the report and the printer and says
        // what to check. Exceptions of other types pass through unchanged.
        throw Error(
            kErreurImprimante,
            QStringLiteral("Impossible d'imprimer l'état « %1 » : %2 ne répond pas (éteinte, débranchée, ou son "
                           "service d'impression arrêté). Vérifiez-la, ou enregistrez l'état en PDF.")
                .arg(libelleEtat(pages), imprimante),
            QStringLiteral("Impression"));
    }
    if (!fini) {
        // Asks for the job to be dropped; pages already sent to the printer may still come out.
        m_imprimante.abort();
        return IssueImpression::Interrompue;
    }
    return IssueImpression::Imprimee;
}

void FenetresQt::afficherFiltresResultat(const CourseFiltres &course, std::function<void()> fermee)
{
    // Created at the first request, then reused for whichever race is asked for.
    if (!m_fenetreFiltres)
        m_fenetreFiltres = new FenetreFiltreResultat(m_db, m_ui, m_filtres, m_principale);
    // Centred only when it is about to appear: a window already open stays where the user moved
    // it.
    if (!m_fenetreFiltres->isVisible())
        reference::ui::centrerSur(*m_fenetreFiltres, m_principale);
    m_fenetreFiltres->fermee = std::move(fermee);
    m_fenetreFiltres->Affiche(course);
}

FenetreFiltreResultat *FenetresQt::filtresResultat() const
{
    return m_fenetreFiltres;
}

bool FenetresQt::fermerEditeurs()
{
    // False only when the open filter window refuses to close, because its edited row could not be
    // left. No window, or a hidden one, counts as closed.
    return !m_fenetreFiltres || !m_fenetreFiltres->isVisible() || m_fenetreFiltres->close();
}

void FenetresQt::fermerVisualiseur()
{
    // Qt deletes a window closed this way later, from the event loop, so the viewer may still
    // exist when this returns; `fermee` runs at the deletion.
    if (m_visualiseur)
        m_visualiseur->CloseImpression();
}

} // namespace qp::printing
