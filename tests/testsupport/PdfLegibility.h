#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace qp::test
{

// What else a reading of a PDF checks, besides overlapping and clipped words.
struct LecturePdf {
    // Regular expressions that whole words match: on every line where a word
    // matching `first` is followed by one matching `second`, the second
    // starts at least `ecart` points after the first ends (columns that must
    // not run together).
    QList<std::pair<QString, QString>> paires;
    // Texts that must be read on the pages: each of their pieces (between
    // blanks and hyphens, where a long name may wrap) is among the words.
    QStringList presents;
    double ecart = 4.0; // points (1.4 mm)
};

// A PDF read back as a reader sees it, with poppler's pdftotext (the words
// and their boxes) and pdftoppm (the pages drawn): one line per fault, empty
// when every word reads.
//  - two words of a page whose boxes overlap, on one line or not ("page 1:
//    « Pl. » chevauche « réelle »"); boxes of consecutive lines that only
//    touch are not an overlap;
//  - a word drawn only in part, its letters cut by the box of its field on
//    the right or on the left ("page 2: « BILLANCOURT » tronqué");
//  - the pairs and texts of `lecture`.
// A file that cannot be read, or whose pages pdftoppm does not draw, gives
// one fault saying so; without poppler the test program stops, saying what
// to install.
QStringList defautsPdf(const QString &pdf, const LecturePdf &lecture = {});

} // namespace qp::test
