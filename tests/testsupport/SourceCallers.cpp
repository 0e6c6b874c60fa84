/*
 * Finds, by reading source text, which functions outside a header's folder call that header's
 * functions, directly or through other functions of the folder. Each source is first reduced to
 * bare code, and regular expressions then pick out definitions, declarations and calls.
 * appelantsDe() grows a family of names from the header until no more can be added, then lists the
 * calls to it from the other folders. A name counts in a file only if the file reaches its header
 * through includes.
 */
#include "testsupport/SourceCallers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace qp::test
{

namespace
{

// The code of a source text: its comments blanked out and its string and
// character literals emptied, its lines kept where they were.
QString code(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Skipped text still yields its newlines, because the later patterns work from line starts.
    const auto newlinesOf = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (text.at(k) == u'\n')
                out += u'\n';
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (text.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = text.indexOf(u'\n', i);
            // Stops on the newline itself, which the next round copies.
            i = end < 0 ? n : end;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            newlinesOf(i, stop);
            i = stop;
        } else if (c == u'"' && i > 0 && text.at(i - 1) == u'R') {
            // The delimiter sits between the quote and the parenthesis: R"re(x)re" closes at )re",
            // so quotes and slashes inside end nothing.
            const qsizetype open = text.indexOf(u'(', i);
            const QString close = u')' + text.mid(i + 1, open - i - 1) + u'"';
            const qsizetype end = text.indexOf(close, open);
            const qsizetype stop = end < 0 ? n : end + close.size();
            out += QLatin1String("\"\"");
            newlinesOf(i, stop);
            i = stop;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && i + 1 < n && text.at(i - 1).isDigit() &&
                                                 text.at(i + 1).isLetterOrNumber()))) {
            // A backslash is stepped over with the character after it: in "a\"b" the scan stops at
            // the last quote. The test above leaves the separator in 1'000 as plain code.
            qsizetype j = i + 1;
            while (j < n && text.at(j) != c && text.at(j) != u'\n')
                j += text.at(j) == u'\\' ? 2 : 1;
            out += c;
            out += c;
            i = j + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

struct Fonction {
    QString nom;     // as defined: "Classe::Nom" or "Nom"
    QString nomSeul; // "Nom"
    QString corps;
};

// The functions defined from the first column of a source's code.
QList<Fonction> fonctions(const QString &code)
{
    // A definition must start in the first column with no keyword of the list. No ";", "=" or "("
    // may come before the name, so "int x = f(3)" does not match. Only the nearest qualifier is
    // kept: A::B::f gives "B::f".
    static const QRegularExpression debut(
        QStringLiteral("^(?![\\s#{}])(?!(?:namespace|struct|class|enum|union|using|template|static_assert|return|"
                       "typedef)\\b)[^;=(\\n]*?\\b(?:(\\w+)::)?(~?\\w+)\\s*\\("),
        QRegularExpression::MultilineOption);
    QList<Fonction> out;
    for (auto it = debut.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The parameters' end.
        qsizetype k = m.capturedEnd() - 1;
        // Depth is counted because parameters may hold parentheses themselves, as
        // std::function<void()> does.
        int profondeur = 0;
        for (; k < code.size(); ++k) {
            if (code.at(k) == u'(')
                ++profondeur;
            else if (code.at(k) == u')' && --profondeur == 0)
                break;
        }
        // Its body, unless a declaration ends first or another one starts
        // from the first column.
        qsizetype j = k + 1;
        bool corps = false;
        for (; j < code.size(); ++j) {
            const QChar c = code.at(j);
            if (c == u';')
                break;
            if (c == u'{') {
                corps = true;
                break;
            }
            // A brace or a colon in the first column still belongs to this definition: its body or
            // its initialisers.
            if (c == u'\n' && j + 1 < code.size() && !code.at(j + 1).isSpace() && code.at(j + 1) != u'{' &&
                code.at(j + 1) != u':')
                break;
        }
        if (!corps)
            continue;
        // Braces can be counted plainly here, since code() has already emptied the literals and
        // comments.
        qsizetype e = j;
        profondeur = 0;
        for (; e < code.size(); ++e) {
            if (code.at(e) == u'{')
                ++profondeur;
            else if (code.at(e) == u'}' && --profondeur == 0)
                break;
        }
        const QString classe = m.captured(1);
        out.append({classe.isEmpty() ? m.captured(2) : classe + QStringLiteral("::") + m.captured(2), m.captured(2),
                    code.mid(j, e - j + 1)});
    }
    return out;
}

// The names declared or defined at namespace level in a header's code.
QSet<QString> declarees(const QString &code)
{
    // Indented declarations, class members among them, are passed over, and overloads merge into
    // one name.
    static const QRegularExpression declaration(
        QStringLiteral("^(?![\\s#{}])(?!(?:namespace|struct|class|enum|union|using|template|static_assert|return|"
                       "typedef)\\b)[^;=(\\n]*?\\b(\\w+)\\s*\\("),
        QRegularExpression::MultilineOption);
    QSet<QString> out;
    for (auto it = declaration.globalMatch(code); it.hasNext();)
        out.insert(it.next().captured(1));
    return out;
}

// Needs the raw text: code() would have emptied the quoted path. Includes in angle brackets do not
// match.
QStringList inclus(const QString &texte)
{
    // "#" and "include" kept apart: the text is read by moc too.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*") + QStringLiteral("include") +
                                                QStringLiteral("\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = include.globalMatch(texte); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

} // namespace

// The keys of `sources` must be spelled as the #include lines spell them, since the two are
// compared as they stand.
QStringList appelantsDe(const QHash<QString, QString> &sources, const QString &entete, const QStringList &exclus)
{
    QHash<QString, QString> codes;
    QHash<QString, QStringList> includes;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        codes.insert(it.key(), code(it.value()));
        includes.insert(it.key(), inclus(it.value()));
    }
    // The headers a file reaches, through the headers it includes.
    QHash<QString, QSet<QString>> atteints;
    const std::function<QSet<QString>(const QString &)> atteint = [&](const QString &fichier) -> QSet<QString> {
        if (const auto it = atteints.constFind(fichier); it != atteints.cend())
            return *it;
        // The empty entry is stored before recursing, so two headers that include each other end
        // the recursion instead of looping.
        atteints.insert(fichier, {});
        QSet<QString> out;
        for (const QString &h : includes.value(fichier)) {
            if (!sources.contains(h) || out.contains(h))
                continue;
            out.insert(h);
            out.unite(atteint(h));
        }
        atteints.insert(fichier, out);
        return out;
    };
    // For "shell/Application.h" the folder is "shell/" and the namespace expected in qualified
    // calls is "shell".
    const QString dossier = entete.section(u'/', 0, -2) + u'/';
    const QString espace = dossier.section(u'/', -2, -2);
    // The family: name -> its header.
    QHash<QString, QString> famille;
    for (const QString &nom : declarees(codes.value(entete)))
        famille.insert(nom, entete);
    const auto appels = [&espace](const QString &corps, const QStringList &noms) {
        QStringList out;
        for (const QString &nom : noms) {
            // With the namespace "shell", f(, shell::f( and qp::shell::f( match. The lookbehind
            // refuses x.f(, p->f( and Other::f(, as well as a longer name ending in f.
            const QRegularExpression appel(QStringLiteral("(?<![\\w.>:])(?:(?:qp::)?%1::)?%2\\s*\\(")
                                               .arg(espace, QRegularExpression::escape(nom)));
            if (appel.match(corps).hasMatch())
                out << nom;
        }
        return out;
    };
    // The family's names that a file can see: those of its own header `propre` and of the headers
    // it reaches. An empty `propre` leaves only the latter.
    const auto visibles = [&](const QString &fichier, const QString &propre) {
        QStringList out;
        for (auto it = famille.cbegin(); it != famille.cend(); ++it)
            if (it.value() == propre || atteint(fichier).contains(it.value()))
                out << it.key();
        return out;
    };
    // In the header's folder: the functions of its headers that call the
    // family, through helpers of their own file too.
    for (bool ajoute = true; ajoute;) {
        // A name added from one file may be called in a file already visited, so the passes repeat
        // until one adds nothing. Names are only ever added, which brings the loop to an end.
        ajoute = false;
        for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
            const QString &fichier = it.key();
            if (!fichier.startsWith(dossier) || !fichier.endsWith(QLatin1String(".cpp")))
                continue;
            const QString propre = fichier.chopped(4) + QStringLiteral(".h");
            const QSet<QString> publiques = declarees(codes.value(propre));
            const QList<Fonction> definies = fonctions(it.value());
            // Functions of this file found to lead to the family, exported or not.
            QSet<QString> locales;
            for (bool local = true; local;) {
                local = false;
                // The names are fixed for the round. If a() calls the family and b() calls only
                // a(), the first round adds a and the second adds b.
                QStringList noms = visibles(fichier, propre) + QStringList(locales.cbegin(), locales.cend());
                for (const Fonction &f : definies) {
                    QStringList autres = noms;
                    // Its own name is taken out, so recursion alone does not make a function a
                    // caller.
                    autres.removeAll(f.nomSeul);
                    if (locales.contains(f.nomSeul) || appels(f.corps, autres).isEmpty())
                        continue;
                    locales.insert(f.nomSeul);
                    local = true;
                    // Only a function declared in the file's own header joins the family; a helper
                    // stays known to this file alone. Names already in it do not ask for another
                    // pass.
                    if (publiques.contains(f.nomSeul) && !famille.contains(f.nomSeul)) {
                        famille.insert(f.nomSeul, propre);
                        ajoute = true;
                    }
                }
            }
        }
    }
    QStringList out;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        const QString &fichier = it.key();
        // The folder's own files have served to build the family and are not reported. `exclus`
        // holds path prefixes.
        if (fichier.startsWith(dossier) ||
            std::any_of(exclus.cbegin(), exclus.cend(), [&fichier](const QString &x) { return fichier.startsWith(x); }))
            continue;
        // Headers are searched as well, so a function defined in the first column of one can be
        // listed.
        const QStringList noms = visibles(fichier, QString());
        if (noms.isEmpty())
            continue;
        for (const Fonction &f : fonctions(it.value()))
            for (const QString &appele : appels(f.corps, noms))
                out << fichier + QStringLiteral(": ") + f.nom + QStringLiteral(" → ") + appele;
    }
    // Overloads of one function can give the same line twice, and the hash has no fixed order;
    // sorting makes the result comparable between runs.
    out.removeDuplicates();
    out.sort();
    return out;
}

// Reads the tree under `src` with paths relative to it, so `entete` and `exclus` must be relative
// to `src` too.
QStringList appelantsDe(const QString &src, const QString &entete, const QStringList &exclus)
{
    QHash<QString, QString> sources;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        QFile f(chemin);
        // A file that cannot be opened is left out without notice.
        if (f.open(QIODevice::ReadOnly))
            sources.insert(QDir(src).relativeFilePath(chemin), QString::fromUtf8(f.readAll()));
    }
    return appelantsDe(sources, entete, exclus);
}

} // namespace qp::test
