/*
 * Converts between stored values and the fields of a tab-separated text. Reading cuts a line into
 * views, trims each field and blanks its zeros, strips names to a plain alphabet and turns yes/no
 * words into booleans. Writing formats a value by its type, and sends free text through a filter
 * that removes the separators and whatever Windows-1252 cannot hold. The functions share no
 * changing state, only constant lists, so what one returns depends on its arguments alone. The two
 * directions must stay matched: a form written here has to be one the readers accept.
 */
#include "exchange/ExchangeText.h"

#include "platform/TextFile.h"

#include <QDate>
#include <QDateTime>
#include <QStringEncoder>

#include <algorithm>

namespace qp::exchange
{

// The keys are lower-case field names and no two labels are alike, so a column can be told from
// its label alone. The order of the entries is the order of the columns: inserting one in the
// middle moves those after it.
OrderedMap<QString> GetLibelleChampExport()
{
    return OrderedMap<QString>{
        {QStringLiteral("dossard"), QStringLiteral("Dossard")},
        {QStringLiteral("nolicence"), QStringLiteral("Licence")},
        {QStringLiteral("nom"), QStringLiteral("Nom")},
        {QStringLiteral("prenom"), QStringLiteral("Prénom")},
        {QStringLiteral("nationalite"), QStringLiteral("Nationalité")},
        {QStringLiteral("noclub"), QStringLiteral("N° club athlète")},
        {QStringLiteral("noclubequipe"), QStringLiteral("N° club équipe")},
        {QStringLiteral("nomequipe"), QStringLiteral("équipe")},
        {QStringLiteral("indiceequipe"), QStringLiteral("N° équipe")},
        {QStringLiteral("typeengagement"), QStringLiteral("E/I")},
        {QStringLiteral("commentaireengagement"), QStringLiteral("info libre")},
        {QStringLiteral("nodeptequipe"), QStringLiteral("Département équipe")},
        {QStringLiteral("ligueequipe"), QStringLiteral("Ligue équipe")},
        {QStringLiteral("typeparticipant"), QStringLiteral("Challenge")},
        {QStringLiteral("commentaire"), QStringLiteral("Info utilisateur")},
        {QStringLiteral("anneenaissance"), QStringLiteral("Année naissance")},
        {QStringLiteral("categorie"), QStringLiteral("Catégorie")},
        {QStringLiteral("sexe"), QStringLiteral("Sexe")},
        {QStringLiteral("nodept"), QStringLiteral("Département")},
        {QStringLiteral("noligue"), QStringLiteral("Ligue")},
        {QStringLiteral("nomepreuve"), QStringLiteral("Nom liste d'engagé(e)s")},
        {QStringLiteral("nomcourse"), QStringLiteral("Nom course")},
        {QStringLiteral("codeappel"), QStringLiteral("Code d'appel")},
        {QStringLiteral("distancecourse"), QStringLiteral("Distance")},
        {QStringLiteral("duree"), QStringLiteral("Durée")},
        {QStringLiteral("place"), QStringLiteral("Place")},
        {QStringLiteral("performancen"), QStringLiteral("Perf")},
        {QStringLiteral("qualif"), QStringLiteral("Qualif")},
        {QStringLiteral("lieucompetition"), QStringLiteral("Lieu")},
        {QStringLiteral("nomcompetition"), QStringLiteral("Titre compétition")},
        {QStringLiteral("debutcompetition"), QStringLiteral("Date compétition")},
        {QStringLiteral("adresse1"), QStringLiteral("Adresse 1 athlète")},
        {QStringLiteral("adresse2"), QStringLiteral("Adresse 2 athlète")},
        {QStringLiteral("codepostal"), QStringLiteral("Code postal athlète")},
        {QStringLiteral("ville"), QStringLiteral("Ville athlète")},
        {QStringLiteral("tel"), QStringLiteral("Téléphone athlète")},
        {QStringLiteral("email"), QStringLiteral("Email athlète")},
        {QStringLiteral("cotisationpaye"), QStringLiteral("Cotisation")},
        {QStringLiteral("certifmedicalfourni"), QStringLiteral("Certif. médical")},
        {QStringLiteral("hc"), QStringLiteral("HC")},
        {QStringLiteral("invite"), QStringLiteral("Invite")},
        {QStringLiteral("perfengagementn"), QStringLiteral("Perf Engagement")},
        {QStringLiteral("ordreathlete"), QStringLiteral("Ordre composition Ekiden")},
        {QStringLiteral("categorieekiden"), QStringLiteral("Catégorie équipe")},
        {QStringLiteral("sexeekiden"), QStringLiteral("Sexe équipe")},
        {QStringLiteral("placeekiden"), QStringLiteral("Place équipe Ekiden")},
        {QStringLiteral("performancecumuln"), QStringLiteral("Perf Ekiden")},
        {QStringLiteral("performanceindn"), QStringLiteral("Perf indiv Ekiden")},
        {QStringLiteral("pratiquant"), QStringLiteral("Pratiquant")},
        {QStringLiteral("typelicence"), QStringLiteral("type de licence")},
        {QStringLiteral("niveaures"), QStringLiteral("Niveau")},
        {QStringLiteral("tpsofficiel"), QStringLiteral("Temps officiel")},
        {QStringLiteral("tpsreel"), QStringLiteral("Temps réel")},
    };
}

// The views point into the caller's text, which must outlive them. There is no quoting: a TAB is a
// cut wherever it stands, so "a", TAB, TAB, "b" gives three fields, the middle one empty.
QList<QStringView> LireChampsImport(QStringView line)
{
    return line.split(QLatin1Char('\t'));
}

QString valeurImport(QStringView field, bool temps)
{
    // Trimmed before the zero test: a spreadsheet's " 0 " is the same cell
    // as its "0" (a file with spaces around its values reads as without).
    const QStringView valeur = field.trimmed();
    // The empty test is needed because all_of is true on an empty range. In a time column "000"
    // counts as zero but "0010" does not; elsewhere only the exact "0" does, so a "00" is kept.
    const bool zero =
        temps ? !valeur.isEmpty() && std::all_of(valeur.begin(), valeur.end(), [](QChar c) { return c == u'0'; })
              : valeur == u"0";
    if (zero)
        return QString(QLatin1String(""));
    return valeur.toString();
}

bool estColonneTemps(QStringView column)
{
    // Built on the first call and shared afterwards. A time column left out of this list would
    // keep "00" as a value instead of reading it as no time.
    static const QStringList colonnes{QStringLiteral("performancen"),    QStringLiteral("tpsreel"),
                                      QStringLiteral("tpsofficiel"),     QStringLiteral("perfengagementn"),
                                      QStringLiteral("performanceindn"), QStringLiteral("performancecumuln")};
    return colonnes.contains(column, Qt::CaseInsensitive);
}

namespace
{

// The cleaner's replacement of one character in lower case, or nothing
// when it is dropped.
QString nettoyerMinuscule(char16_t u)
{
    // The capitals listed here give small letters too; nettoyerCaractere puts the capital back.
    // Plain letters and digits have no case, since resteTelQuel lets them through before this
    // function is reached.
    switch (u) {
    case u' ':
    case u'\'':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u'-':
    case u'.':
    case u'/':
    case u'_':
        return QString(QChar(u));
    case u'Ç':
    case u'ç':
        return QStringLiteral("c");
    case u'Ÿ':
    case u'Ý':
    case u'ý':
    case u'ÿ':
        return QStringLiteral("y");
    case u'Ž':
    case u'ž':
        return QStringLiteral("z");
    // Letters the plain alphabet lacks are spelt out rather than dropped, so
    // that Núñez stays Nunez.
    case u'Ñ':
    case u'ñ':
        return QStringLiteral("n");
    case u'Š':
    case u'š':
        return QStringLiteral("s");
    case u'ß':
        return QStringLiteral("ss");
    case u'Æ':
    case u'æ':
        return QStringLiteral("ae");
    case u'Œ':
    case u'œ':
        return QStringLiteral("oe");
    case u'Ø':
    case u'ø':
        return QStringLiteral("o");
    default:
        break;
    }
    // The accented vowels of Latin-1 lie in runs, each small letter 0x20 after its capital: É is
    // 0xC9 and é 0xE9, both giving "e". The runs step around the signs × (0xD7) and ÷ (0xF7),
    // which are dropped, and around Ø and ø, handled above.
    if ((u >= 0xC0 && u <= 0xC5) || (u >= 0xE0 && u <= 0xE5))
        return QStringLiteral("a");
    if ((u >= 0xC8 && u <= 0xCB) || (u >= 0xE8 && u <= 0xEB))
        return QStringLiteral("e");
    if ((u >= 0xCC && u <= 0xCF) || (u >= 0xEC && u <= 0xEF))
        return QStringLiteral("i");
    if ((u >= 0xD2 && u <= 0xD6) || (u >= 0xF2 && u <= 0xF6))
        return QStringLiteral("o");
    if ((u >= 0xD9 && u <= 0xDC) || (u >= 0xF9 && u <= 0xFC))
        return QStringLiteral("u");
    return {};
}

// The replacement of one character (`suivant` the one after it, or null).
// An accented capital gives its plain capital (É gives E, Æ gives AE, or Ae
// before a small letter) and every other letter keeps its case. The old
// cleaner took accented capitals down to small letters ("É gives e"): JÉGOU
// was stored and printed JeGOU, SALAÜN SALAuN, Élodie elodie.
QString nettoyerCaractere(QChar c, QChar suivant)
{
    QString r = nettoyerMinuscule(c.unicode());
    // The empty test comes first because r[0] below needs at least one character.
    if (r.isEmpty() || !c.isUpper())
        return r;
    r[0] = r[0].toUpper();
    // Only two-letter replacements need the next character. Æ before "r" stays "Ae", before "R" it
    // becomes "AE"; at the end of the text the null character is not a small letter, so it gives
    // "AE" as well.
    if (r.size() > 1 && !suivant.isLower())
        r = r.toUpper();
    return r;
}

// Whether the Windows-1252 code page has the character.
bool dansPageDeCode(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII and 0xA0 to 0xFF have the same codes in Windows-1252 and need no conversion. This also
    // settles a real "?" here, so that a "?" from the conversion below can only stand for a
    // character it could not write.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    return toWindows1252(QStringView(&c, 1)) != QByteArrayLiteral("?");
}

// Letters, digits and spaces stay as they are.
bool resteTelQuel(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u' ';
}

} // namespace

QString NettoyerTexteImport(const QString &text)
{
    // An empty text is left to the general path. The explicit QStringView below picks the other
    // overload; passing `text` itself would call this function again without end.
    if (!text.isEmpty() && std::all_of(text.cbegin(), text.cend(), resteTelQuel))
        return text;
    return NettoyerTexteImport(QStringView(text));
}

QString NettoyerTexteImport(QStringView text)
{
    // Written in place: a replacement is at most two letters.
    QString out(text.size() * 2, Qt::Uninitialized);
    // Nothing checks the bounds while writing, so a replacement of three letters would need a
    // larger buffer above. "Æß" fills its four places exactly: AE, then ss.
    QChar *fin = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Letters and digits stay as they are: no replacement text to make.
        const QChar c = text[i];
        if (resteTelQuel(c)) {
            *fin++ = c;
        } else {
            // The loop hands over one UTF-16 unit at a time. A combining accent has no replacement
            // and is dropped, so an "e" followed by a separate accent still gives "e".
            for (const QChar r : nettoyerCaractere(c, i + 1 < text.size() ? text[i + 1] : QChar()))
                *fin++ = r;
        }
    }
    // The buffer was sized for the worst case and its tail was never initialised; cutting at the
    // write position keeps only what was written.
    out.truncate(fin - out.constData());
    return out;
}

bool estColonneNom(const QString &column)
{
    // Compared in lower case, so the spelling of the column header does not matter.
    const QString c = column.toLower();
    return c == u"nom" || c == u"prenom" || c == u"nolicence" || c == u"nomequipe" || c == u"nomclub";
}

QString texteExport(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR swallows the LF right after it, so a Windows line end gives one space: "a", CR, LF,
        // "b" becomes "a b". Two LF in a row still give two spaces.
        if (c == u'\r') {
            out += QLatin1Char(' ');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\t' || c == u'\n') {
            out += QLatin1Char(' ');
        } else if (c.isHighSurrogate() && i + 1 < text.size()) {
            // A character outside the basic plane takes two units; stepping over the second makes
            // it one "?" rather than two.
            out += QLatin1Char('?');
            ++i;
        } else if (dansPageDeCode(c)) {
            out += c;
        } else {
            // Decomposed, a letter with a mark the code page lacks keeps its
            // base letter (ő gives o, ł has none and gives ?).
            const QString base = QString(c).normalized(QString::NormalizationForm_D);
            const QChar first = base.isEmpty() ? QChar() : base.at(0);
            out += (!first.isNull() && first != c && dansPageDeCode(first)) ? first : QLatin1Char('?');
        }
    }
    return out;
}

QString valeurExport(const QVariant &value, bool ouiNon)
{
    // Tested before the yes/no branch, so that an unset yes/no field stays empty instead of being
    // written "Non".
    if (!value.isValid() || value.isNull())
        return {};
    // Any number but 0 is a yes, so -1 and 1 both give "Oui".
    if (ouiNon)
        return value.toLongLong() != 0 ? QStringLiteral("Oui") : QStringLiteral("Non");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        // The time of day is left out.
        return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written 0.3. The decimal
        // sign is a point whatever the user's locale.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return texteExport(value.toString());
    }
}

std::optional<bool> lireOuiNon(const QString &text)
{
    // Spaces and case are ignored, so " OUI " is a yes. A number such as "2" is neither answer and
    // gives nothing, which leaves the choice to the caller.
    const QString t = text.trimmed().toLower();
    if (t == u"oui" || t == u"o" || t == u"vrai" || t == u"true" || t == u"-1" || t == u"1")
        return true;
    if (t == u"non" || t == u"n" || t == u"faux" || t == u"false" || t == u"0")
        return false;
    return std::nullopt;
}

QString dateExport(const QVariant &value)
{
    if (value.isNull())
        return {};
    // The first ten characters hold the date of an ISO text, with or without a time behind it:
    // "2024-03-09 14:30:00" gives 09/03/2024. A text that is no valid date is written as it stands
    // rather than lost.
    const QDate d = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : valeurExport(value);
}

} // namespace qp::exchange
