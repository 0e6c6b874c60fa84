#pragma once

#include <memory>

namespace qp::reports
{
class PageModel;
}

namespace qp::printing
{

class Imprimable;

// The print windows, as the engine reaches them: the options dialog, the
// report viewer and the printer. The window layer implements it; tests
// implement it with doubles.
class FenetresImpression
{
public:
    virtual ~FenetresImpression() = default;

    // Opens the options dialog for the object (its frame, set up), not modal.
    virtual void ouvrirOptions(Imprimable &objet) = 0;
    // Hides the options dialog; it keeps its choices for the next request.
    virtual void fermerOptions() = 0;
    // Shows the pages in the report viewer (the one viewer, loaded when needed).
    virtual void afficherEtat(std::shared_ptr<const reports::PageModel> pages) = 0;
    // Prints the pages on the printer chosen in the dialog; false when the
    // user stopped it (nothing more goes to the printer); throws qp::Error
    // when the printer cannot be written.
    virtual bool imprimerEtat(const reports::PageModel &pages) = 0;
};

} // namespace qp::printing
