/*
 * Turns the text of a cell into a number, or into a refusal that carries its reason. The
 * whole-number reader is the base: the place check and the time reader call it and then narrow
 * what it accepts. The readers build their results through refus and lu, which keep a shortened
 * copy of the text, and raisonCelluleRefusee later makes the message from that result alone.
 */
#include "core/CelluleFichier.h"

#include "core/Performance.h"

namespace qp
{

namespace
{

// ASCII only, unlike QChar::isDigit, because the reader subtracts '0' to get the digit's value.
bool chiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

NombreCellule refus(QStringView brut, bool tropGrand = false)
{
    NombreCellule n;
    n.lecture = LectureCellule::Refusee;
    n.tropGrand = tropGrand;
    n.texte = celluleMontree(brut);
    return n;
}

NombreCellule lu(QStringView brut, qint64 entier, double valeur)
{
    NombreCellule n;
    n.lecture = LectureCellule::Lue;
    n.entier = entier;
    n.valeur = valeur;
    n.texte = celluleMontree(brut);
    return n;
}

} // namespace

QString celluleMontree(QStringView cellule)
{
    // A cell of two million digits is not copied whole.
    constexpr qsizetype kTexteMontre = 40;
    const QStringView brut = cellule.trimmed();
    if (brut.size() <= kTexteMontre)
        return brut.toString();
    return brut.left(kTexteMontre).toString() + QStringLiteral("…");
}

NombreCellule lireEntierCellule(QStringView cellule, qint64 maximum)
{
    const QStringView brut = cellule.trimmed();
    if (brut.isEmpty())
        return {};
    qint64 valeur = 0;
    bool tropGrand = false;
    for (QChar c : brut) {
        if (!chiffre(c))
            return refus(brut);
        // Checked before it grows, so that no number of any length overflows;
        // the rest is still read: "99999999999x" is no number, not too large.
        const int d = c.unicode() - u'0';
        // With the default maximum 2147483647 and 214748364 read so far, a 7 passes, since
        // (2147483647 - 7) / 10 is 214748364; an 8 gives 214748363 and is too large.
        if (tropGrand || valeur > (maximum - d) / 10)
            tropGrand = true;
        else
            valeur = valeur * 10 + d;
    }
    if (tropGrand)
        return refus(brut, true);
    return lu(brut, valeur, static_cast<double>(valeur));
}

bool placeSaisieRefusee(QStringView cellule)
{
    const NombreCellule n = lireEntierCellule(cellule);
    return n.refusee() || (n.lue() && (n.entier < 1 || n.entier >= kCodeDNF));
}

NombreCellule lireDecimalCellule(QStringView cellule, double maximum)
{
    const QStringView brut = cellule.trimmed();
    if (brut.isEmpty())
        return {};
    qsizetype separateur = -1;
    for (qsizetype i = 0; i < brut.size(); ++i) {
        const QChar c = brut[i];
        if (chiffre(c))
            continue;
        // One separator, with something on both sides: ",5", "5," and "1,2,3" are all refused.
        if ((c == u',' || c == u'.') && separateur < 0 && i > 0 && i + 1 < brut.size()) {
            separateur = i;
            continue;
        }
        return refus(brut);
    }
    // Digits alone: more than a double holds exactly is beyond any column.
    if (brut.size() > 30)
        return refus(brut, true);
    QString texte = brut.toString();
    if (separateur >= 0)
        texte[separateur] = u'.';
    bool ok = false;
    const double valeur = texte.toDouble(&ok);
    if (!ok)
        return refus(brut);
    if (valeur > maximum)
        return refus(brut, true);
    // "12,5" gives valeur 12.5 and entier 12, the decimals dropped.
    return lu(brut, static_cast<qint64>(valeur), valeur);
}

NombreCellule lireTempsCellule(QStringView cellule)
{
    NombreCellule n = lireEntierCellule(cellule);
    if (!n.lue())
        return n;
    // Must come before the range check, which would refuse 99999999 for its 99 minutes and 99
    // seconds.
    if (n.entier == kPerformanceVide)
        return {};
    // 10205 gives 102 % 100 = 2 minutes and 5 seconds. The hours are not limited, and entier stays
    // in hhmmss digits, not in seconds.
    const qint64 minutes = n.entier / 100 % 100;
    const qint64 secondes = n.entier % 100;
    if (n.entier == 0 || minutes >= 60 || secondes >= 60) {
        n.lecture = LectureCellule::Refusee;
        // Reads entier to tell a zero time from a malformed one, so it must stay ahead of the
        // reset below.
        n.temps = n.entier == 0 ? NombreCellule::Temps::Nul : NombreCellule::Temps::PasUnTemps;
        n.entier = 0;
        n.valeur = 0;
    }
    return n;
}

QString raisonCelluleRefusee(const NombreCellule &cellule, const QString &colonne)
{
    // The time reasons come first: such a cell was made of valid digits, and the last message
    // would wrongly say it is not a number.
    if (cellule.temps == NombreCellule::Temps::Nul)
        return QStringLiteral("« %1 » est un temps nul, qui n'est pas un temps (colonne « %2 »)")
            .arg(cellule.texte, colonne);
    if (cellule.temps == NombreCellule::Temps::PasUnTemps)
        return QStringLiteral("« %1 » n'est pas un temps : ses minutes et ses secondes vont de 00 à 59 "
                              "(colonne « %2 »)")
            .arg(cellule.texte, colonne);
    if (cellule.tropGrand)
        return QStringLiteral("« %1 » est trop grand (colonne « %2 »)").arg(cellule.texte, colonne);
    return QStringLiteral("« %1 » n'est pas un nombre (colonne « %2 »)").arg(cellule.texte, colonne);
}

} // namespace qp
