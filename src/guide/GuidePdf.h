#pragma once

// The user guide as one PDF: its chapters (Markdown files, one per chapter,
// in file-name order) laid out by Qt's text document, after a title page and
// a table of contents, with page numbers in the footer.

#include <QList>
#include <QString>
#include <QStringList>

namespace qp::guide
{

struct Chapitre {
    QString fichier;  // file name, "06-jour-de-course.md"
    QString titre;    // its first line without "# "
    QString markdown; // the whole text
};

// The chapters of a folder: every "*.md" file in file-name order. A file
// whose first line is not a "# " title is refused (qp::Error), naming it.
QList<Chapitre> lireChapitres(const QString &dossier);

struct OptionsGuide {
    QString dossierImages; // where "images/<nom>.png" is found
    QString titre = QStringLiteral("Guide de l'utilisateur");
    QString version; // printed on the title page when not empty
};

struct BilanGuide {
    int pages = 0;
    QStringList imagesManquantes; // "<chapter file>: images/<nom>.png"
};

// Writes the PDF. A picture that cannot be found is left out (its caption
// stays) and listed; an output that cannot be written throws qp::Error.
BilanGuide ecrireGuide(const QList<Chapitre> &chapitres, const QString &pdf, const OptionsGuide &options);

// Every picture a chapter's text refers to ("images/<nom>.png"), in order.
QStringList imagesCitees(const QString &markdown);

} // namespace qp::guide
