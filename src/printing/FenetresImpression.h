#pragma once

#include <memory>

namespace qp::reports
{
class PageModel;
}

namespace qp::printing
{

class Imprimable;
struct PrintRequest;

// What became of a report sent to the printer.
enum class IssueImpression {
    Imprimee,    // printed, or written to the PDF file chosen
    Interrompue, // stopped by Escape: nothing more went to the printer
    Abandonnee   // the user declined (no printer and no PDF wanted, no file chosen)
};

// The print windows, as the engine reaches them: the options dialog, the
// report viewer and the printer. The window layer implements it; tests
// implement it with doubles.
class FenetresImpression
{
public:
    virtual ~FenetresImpression() = default;

    // Opens the options dialog on the request's frame for the object, set
    // up, not modal.
    virtual void ouvrirOptions(Imprimable &objet, const PrintRequest &demande) = 0;
    // Hides the options dialog; it keeps its choices for the next request.
    virtual void fermerOptions() = 0;
    // Shows the pages in the report viewer (the one viewer, loaded when needed).
    virtual void afficherEtat(std::shared_ptr<const reports::PageModel> pages) = 0;
    // Prints the pages on the printer chosen in the dialog (or the default
    // one); without any printer, offers to save them as a PDF file. Throws
    // qp::Error naming the cause when the printer or the file cannot be
    // written.
    virtual IssueImpression imprimerEtat(const reports::PageModel &pages) = 0;
};

} // namespace qp::printing
