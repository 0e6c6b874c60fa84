#pragma once

#include "printing/FenetresImpression.h"

#include <QString>
#include <functional>

namespace qp
{
class Interaction;
struct FileRequest;
} // namespace qp

namespace qp::reports
{
class PageModel;
}

namespace qp::printing
{

// The save dialog of a PDF file: the program's, which opens it where the
// exports go; without one, the port's as the request gives it.
using ChoixFichierPdf = std::function<QString(const FileRequest &)>;

// Writes the pages as the PDF file `chemin`, with progress (Escape stops
// it: nothing is left at `chemin`). Throws qp::Error naming the file and
// the cause when it cannot be written.
IssueImpression ecrirePdf(Interaction &ui, const reports::PageModel &pages, const QString &chemin);

// What names the pages for the user: the print's title, else the design's name.
QString libelleEtat(const reports::PageModel &pages);
// The name proposed for the PDF file of the pages: the print's title made a
// file name, else the design's name; with ".pdf".
QString nomFichierPdf(const reports::PageModel &pages);

// "Enregistrer en PDF": asks for the file, then writes it. Abandonnee when
// no file was chosen.
IssueImpression enregistrerPdf(Interaction &ui, const reports::PageModel &pages, const ChoixFichierPdf &choisir = {});

} // namespace qp::printing
