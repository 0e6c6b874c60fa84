#pragma once

#include "printing/FenetresImpression.h"

#include <QString>

namespace qp
{
class Interaction;
}

namespace qp::reports
{
class PageModel;
}

namespace qp::printing
{

// Writes the pages as the PDF file `chemin`, with progress (Escape stops
// it: nothing is left at `chemin`). Throws qp::Error naming the file and
// the cause when it cannot be written.
IssueImpression ecrirePdf(Interaction &ui, const reports::PageModel &pages, const QString &chemin);

// "Enregistrer en PDF": asks for the file (the design's name, .pdf), then
// writes it. Abandonnee when no file was chosen.
IssueImpression enregistrerPdf(Interaction &ui, const reports::PageModel &pages);

} // namespace qp::printing
