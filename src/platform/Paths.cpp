/*
 * Splits paths by scanning characters, without touching the disk, and turns a title into a file
 * name. Both path functions scan back from the end. Only the name one measures the root first and
 * drops trailing separators, which the folder one keeps.
 */
#include "platform/Paths.h"

#include <QRegularExpression>

namespace qp
{

namespace
{
bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Length of the root part ("C:\", "C:", "/", "\\") that never is a file name.
qsizetype rootLength(const QString &path)
{
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return path.size() >= 3 && isSeparator(path.at(2)) ? 3 : 2;
    qsizetype n = 0;
    while (n < path.size() && isSeparator(path.at(n)))
        ++n;
    return n;
}
} // namespace

QString ExtraireNomFichier(const QString &path)
{
    const qsizetype root = rootLength(path);
    qsizetype end = path.size();
    while (end > root && isSeparator(path.at(end - 1)))
        --end;
    qsizetype start = end;
    // Stopping at the root keeps the drive out of the name: in "C:b.txt" the root is 2 long, so
    // "b.txt" is left.
    while (start > root && !isSeparator(path.at(start - 1)))
        --start;
    return path.mid(start, end - start);
}

QString ExtraireRepertoire(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && !isSeparator(path.at(end - 1)))
        --end;
    if (end == 0 && path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return path.left(2); // "C:b.txt": the drive alone
    return path.left(end);
}

QString NomFichierDuTitre(const QString &titre, qsizetype longueurMax)
{
    QString nom;
    nom.reserve(titre.size());
    for (const QChar c : titre) {
        if (c == QLatin1Char(':'))
            nom += QLatin1Char('-');
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"\\/*?\"<>|").contains(c))
            nom += QLatin1Char(' ');
        else
            nom += c;
    }
    const auto rogner = [](QString &n) {
        n = n.simplified();
        // Dots and spaces go in one loop because removing one can bare the other: ". .a" ends as
        // "a".
        while (!n.isEmpty() && (n.front() == QLatin1Char('.') || n.front() == QLatin1Char(' ')))
            n.remove(0, 1);
        while (!n.isEmpty() && (n.back() == QLatin1Char('.') || n.back() == QLatin1Char(' ')))
            n.chop(1);
    };
    rogner(nom);
    if (nom.size() > longueurMax) {
        nom.truncate(longueurMax);
        // The cut can fall just after a space or a dot, which would then end the name.
        rogner(nom);
    }
    static const QRegularExpression peripherique(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // Tested after the trimming, which can bare a device name: ".con" becomes "con", then "_con".
    if (peripherique.match(nom).hasMatch())
        nom.prepend(QLatin1Char('_'));
    return nom;
}

} // namespace qp
