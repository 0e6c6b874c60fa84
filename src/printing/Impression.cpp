/*
 * Runs the print cycle between the workstation's print database, the report layout and the
 * windows. A preparation first fills the database, then LanceImpression loads it, lays the design
 * out and hands the pages to the viewer and printer, and CloseImpression closes the database.
 * Without a window layer, layout still runs but nothing is shown or printed.
 */
#include "printing/Impression.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"

namespace qp::printing
{

cImpression::cImpression(Interaction &ui, QString cheminBase) : m_ui(ui), m_base(std::move(cheminBase)) {}

// Defined here because the header only forward-declares AttenteImpression, and unique_ptr needs
// the complete type to destroy it.
cImpression::~cImpression() = default;

void cImpression::CreerBaseImpression()
{
    commencerAttente();
    m_base.CreerBaseImpression();
}

void cImpression::commencerAttente()
{
    // Does nothing when no wait was named or one is already shown, so each progress step can call
    // it.
    if (m_attenteNommee && !m_attente)
        m_attente = std::make_unique<AttenteImpression>(m_ui, *m_attenteNommee);
}

bool cImpression::avancerAttente(qsizetype fait, qsizetype total)
{
    commencerAttente();
    // With no wait there is nothing to interrupt, so the preparation goes on.
    return !m_attente || m_attente->avancer(fait, total);
}

cImpression::AttentePreparation::AttentePreparation(cImpression &moteur, const QString &message) : m_moteur(moteur)
{
    // Ends any wait still shown, so the next one starts with the new message.
    m_moteur.m_attente.reset();
    m_moteur.m_attenteNommee = message;
}

cImpression::AttentePreparation::~AttentePreparation()
{
    m_moteur.m_attente.reset();
    m_moteur.m_attenteNommee.reset();
}

void cImpression::Imprime(Imprimable &objet, const PrintRequest &demande)
{
    if (m_fenetres)
        m_fenetres->ouvrirOptions(objet, demande);
}

bool cImpression::LanceImpression(const reports::ReportDesign &etat, bool imprimer)
{
    if (!m_base.isOpen())
        throw Error(reports::kErreurEtat, QStringLiteral("La base d'impression n'est pas ouverte."),
                    QStringLiteral("cImpression"));

    // Declared outside the block so the pages outlive the wait, which ends before the viewer
    // opens.
    std::shared_ptr<reports::PageModel> pages;
    {
        AttenteImpression attente(m_ui, QStringLiteral("Mise en page de l'état."));
        const reports::ReportData donnees = reports::ReportData::load(m_base.bdd(), etat.tablesRead());
        reports::LayoutOptions options;
        if (m_images)
            options.pictures = m_images();
        // Holds attente by reference, so layoutReport must run inside this block.
        options.progress = [&attente](qsizetype fait, qsizetype total) { return attente.avancer(fait, total); };
        std::optional<reports::PageModel> mise = reports::layoutReport(etat, donnees, options);
        if (!mise) {
            m_ui.message(AttenteImpression::interrompue(), Buttons::Ok, Icon::Information);
            return false;
        }
        mise->title = m_base.titreEtat();
        pages = std::make_shared<reports::PageModel>(std::move(*mise));
    }
    if (m_fenetres) {
        m_fenetres->afficherEtat(pages);
        // Interrupting the printing returns false although the viewer already has the pages.
        if (imprimer && m_fenetres->imprimerEtat(*pages) == IssueImpression::Interrompue) {
            m_ui.message(AttenteImpression::interrompue(), Buttons::Ok, Icon::Information);
            return false;
        }
    }
    return true;
}

void cImpression::CloseImpression()
{
    m_base.fermer();
    if (m_fenetres)
        m_fenetres->fermerOptions();
}

QVariant cImpression::ImpAnneeNaissance(const QVariant &naissance, qint16 nbCar)
{
    if (naissance.isNull())
        return naissance;
    const QString texte = naissance.toString();
    if (texte.isEmpty())
        return naissance;
    // With nbCar 2, 1987 gives "87". The floor at 0 matters because QString::right returns the
    // whole text for a negative count.
    return texte.right(qMax<qint16>(nbCar, 0));
}

} // namespace qp::printing
