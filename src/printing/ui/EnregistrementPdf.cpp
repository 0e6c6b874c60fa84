/*
 * Turns report pages into a PDF file: a name is proposed from the title, the user picks the
 * target, and the painter writes the pages while a wait object follows its progress. The result
 * tells a finished file from a stopped one and from a choice never made. Errors are not caught
 * here; they go on to the caller.
 */
#include "printing/ui/EnregistrementPdf.h"

#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "printing/AttenteImpression.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportPainter.h"

namespace qp::printing
{

IssueImpression ecrirePdf(Interaction &ui, const reports::PageModel &pages, const QString &chemin)
{
    AttenteImpression attente(ui, QStringLiteral("Enregistrement de l'état en PDF."));
    const bool fini = reports::ReportPainter(pages).writePdf(
        chemin, [&attente](int fait, int total) { return attente.avancer(fait, total); });
    return fini ? IssueImpression::Imprimee : IssueImpression::Interrompue;
}

QString libelleEtat(const reports::PageModel &pages)
{
    return pages.title.isEmpty() ? pages.name : pages.title;
}

QString nomFichierPdf(const reports::PageModel &pages)
{
    // The converted title is tested, not the raw one: a title of which no file name remains also
    // gives way to the design's name.
    const QString titre = NomFichierDuTitre(pages.title);
    return (titre.isEmpty() ? pages.name : titre) + QStringLiteral(".pdf");
}

IssueImpression enregistrerPdf(Interaction &ui, const reports::PageModel &pages, const ChoixFichierPdf &choisir)
{
    FileRequest demande;
    demande.title = QStringLiteral("Enregistrer l'état en PDF");
    demande.fileName = nomFichierPdf(pages);
    demande.filter = QStringLiteral("Document PDF (*.pdf)");
    // Nothing else asks before a PDF of that name is replaced: the dialog does.
    demande.confirmOverwrite = true;
    QString chemin = choisir ? choisir(demande) : ui.chooseSaveFile(demande);
    if (chemin.isEmpty())
        return IssueImpression::Abandonnee;
    // Case is ignored: "Etat.PDF" stays as it is, "etat" becomes "etat.pdf".
    if (!chemin.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        chemin += QStringLiteral(".pdf");
    return ecrirePdf(ui, pages, chemin);
}

} // namespace qp::printing
