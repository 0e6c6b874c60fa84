/*
 * Loads a performance export into an ImportTable with one row per result, in the order of the
 * athletes. One streaming pass over the XML keeps the records of four sections in memory. The
 * loader then indexes the results by athlete and the races by reference, walks the athletes and
 * joins the three into rows. The indexes hold pointers into the parsed sections, which must
 * therefore stay alive and unchanged until the last row is built. A needed section or attribute
 * that is missing stops the whole load with an error: no partial table is returned.
 */
#include "exchange/PerformanceFile.h"

#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "exchange/ExportSections.h"
#include "platform/DetailedError.h"
#include "platform/TextFile.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace qp::exchange
{

namespace
{

// The number of the old engine's "object not set": a part of the file the
// reader needs is missing.
constexpr qint32 kObjetAbsent = 91;

const QString kSource = QStringLiteral("ChargerFichierImport");

// Builds the error without throwing it, so each caller writes the throw itself.
Error incomplet(const QString &quoi)
{
    return Error(kObjetAbsent, QStringLiteral("Le fichier de performances est incomplet : %1 manque.").arg(quoi),
                 kSource);
}

// The file is the root, its sections and their records: nothing deeper is
// read, and a file nested much deeper than that is no performance file.
constexpr int kProfondeurMaxPerf = 16;

// A record of a section, as the file holds it.
struct ElementPerf {
    // Kept for the message that names the element an attribute is missing from.
    QString balise;
    // Keyed by qualified name, prefix included, since attribut() looks them up by the full name
    // GetBaliseExport gives.
    QHash<QString, QString> attributs;
};

// The records of the sections the reader needs (the first section of each
// name, as the file gives them).
using SectionsPerf = QHash<QString, QList<ElementPerf>>;

// Pairs a sentence for the user with the XML reader's own message as the detail. It must be called
// while the reader still stands where it failed, because the line number is taken from it.
DetailedError illisible(const QString &raison, const QXmlStreamReader &xml)
{
    return DetailedError(Error(kObjetAbsent,
                               QStringLiteral("Le fichier de performances ne peut pas être lu : %1 (ligne %2).")
                                   .arg(raison)
                                   .arg(xml.lineNumber()),
                               kSource),
                         xml.errorString());
}

// Tells a truncated file from a malformed one; the other reader errors share the general sentence.
QString raisonXml(const QXmlStreamReader &xml)
{
    switch (xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("il s'arrête avant la fin de son document XML (fichier tronqué)");
    case QXmlStreamReader::NotWellFormedError:
    case QXmlStreamReader::UnexpectedElementError:
    case QXmlStreamReader::CustomError:
    case QXmlStreamReader::NoError:
        break;
    }
    return QStringLiteral("ce n'est pas un document XML bien formé");
}

// Reads the file in one pass, keeping the records of the sections named.
SectionsPerf lireSectionsPerf(QIODevice &file, const QStringList &noms)
{
    QXmlStreamReader xml(&file);
    SectionsPerf sections;
    // Depth of the open element: 1 is the root, 2 a section, 3 a record. Start and end elements
    // must keep it balanced, as the level alone decides how an element is read.
    int profondeur = 0;
    // The list of the section being read, or null inside a section to skip. It points into the
    // hash, where an insertion may move the values; none happens while it is in use, since
    // inserting a section also reassigns it.
    QList<ElementPerf> *courante = nullptr;
    bool racine = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entity declarations have no place in the file.
            throw Error(kObjetAbsent,
                        QStringLiteral("Le fichier de performances ne peut pas être lu : il contient une déclaration "
                                       "de type de document, ce qu'un fichier de performances n'a jamais."),
                        kSource);
        case QXmlStreamReader::StartElement:
            // Counted before the test, so 16 levels are accepted and the 17th stops the reading.
            if (++profondeur > kProfondeurMaxPerf)
                throw Error(kObjetAbsent,
                            QStringLiteral("Le fichier de performances ne peut pas être lu : ses éléments sont "
                                           "imbriqués sur plus de %1 niveaux, ce qu'un fichier de performances "
                                           "n'a jamais (ligne %2).")
                                .arg(kProfondeurMaxPerf)
                                .arg(xml.lineNumber()),
                            kSource);
            if (profondeur == 1) {
                if (xml.name() != u"EXPORT_QUOREL")
                    throw incomplet(QStringLiteral("l'élément EXPORT_QUOREL"));
                racine = true;
            } else if (profondeur == 2) {
                const QString nom = xml.name().toString();
                // A repeated section is skipped, so the first one wins. Indexing the hash creates
                // the entry at once: a section with no records is present with an empty list,
                // which section() does not treat as missing.
                courante = noms.contains(nom) && !sections.contains(nom) ? &sections[nom] : nullptr;
            } else if (profondeur == 3 && courante) {
                ElementPerf e{xml.name().toString(), {}};
                for (const QXmlStreamAttribute &a : xml.attributes())
                    e.attributs.insert(a.qualifiedName().toString(), a.value().toString());
                courante->append(std::move(e));
            }
            break;
        case QXmlStreamReader::EndElement:
            // Back at depth 1, a section has just closed.
            if (--profondeur == 1)
                courante = nullptr;
            break;
        default:
            break;
        }
    }
    // The loop also ends on a reading error, so this test must come before the sections are used:
    // they may hold only part of the file.
    if (xml.hasError())
        throw illisible(raisonXml(xml), xml);
    if (!racine)
        throw incomplet(QStringLiteral("l'élément EXPORT_QUOREL"));
    return sections;
}

// Returns a reference into the hash, valid as long as the hash is neither changed nor destroyed.
// Only an absent section throws; an empty one is returned as it is.
const QList<ElementPerf> &section(const SectionsPerf &sections, qint32 code)
{
    const QString nom = QStringLiteral("SECTION_") + GetCodeSectionExport(code);
    const auto s = sections.constFind(nom);
    if (s == sections.constEnd())
        throw incomplet(QStringLiteral("la section ") + nom);
    return *s;
}

// An attribute the reader needs, as the file holds it.
QString attribut(const ElementPerf &element, qint32 code, const QString &champ)
{
    // The name depends on both the section code and the field. An attribute that is present but
    // empty is accepted; only its absence throws.
    const QString nom = GetBaliseExport(code, champ);
    const auto a = element.attributs.constFind(nom);
    if (a == element.attributs.constEnd())
        throw incomplet(QStringLiteral("l'attribut %1 d'un élément %2").arg(nom, element.balise));
    return *a;
}

// "yyyymmdd" written "dd/mm/yyyy"; the empty text when it is no date.
QString dateCompetition(const QString &texte)
{
    // "20240315" gives "15", "03" and "2024", hence "15/03/2024". An empty text gives "//", which
    // is no date, so the result is empty.
    const QString d = texte.right(2) + QLatin1Char('/') + texte.mid(4, 2) + QLatin1Char('/') + texte.left(4);
    return QDate::fromString(d, QStringLiteral("dd/MM/yyyy")).isValid() ? d : QString();
}

// Each code selects both a section's name and the names of its attributes, so the two lookups for
// one record must use the same code.
constexpr qint32 kCC = 2, kEE = 6, kPA = 9, kRST = 11;

} // namespace

// The table's field names in lower case and in schema order. The loader uses this list as the
// columns of the import, so its order is also that of each row's text.
QStringList GetChampsQualifiable()
{
    QStringList champs;
    for (const schema::FieldDef &f : schema::table(QStringLiteral("tQualifiable")).fields)
        champs << f.name.toLower();
    // The loader fills this column from the sign of the performance, so it is added when the
    // table's definition lacks it.
    if (!champs.contains(QStringLiteral("duree")))
        champs << QStringLiteral("duree");
    return champs;
}

std::unique_ptr<ImportTable> ChargerFichierExportPerf(const QString &path, const QLocale &locale)
{
    // The export writes fractional numbers as the workstation's regional
    // settings do ("3105,25" on a French one): read with a point only, its
    // own files would be refused there.
    QLocale regional = locale;
    // Without this, a group separator could be taken for a decimal one: under a German locale
    // "3.105" would read as 3105. Rejected here, it falls to the second reading below and gives
    // 3.105.
    regional.setNumberOptions(QLocale::RejectGroupSeparator);
    // Tries the regional form first, then the form with a point; `ok` ends up telling whether
    // either one succeeded.
    const auto nombre = [&regional](const QString &texte, bool *ok) {
        const double n = regional.toDouble(texte, ok);
        return *ok ? n : texte.toDouble(ok);
    };
    QFile file(path);
    // Tested before opening, so that a missing file and an unreadable one give different errors.
    if (!file.exists())
        throw Error(kFileNotFoundNumber, QStringLiteral("Fichier introuvable"), kSource);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(kFileAccessNumber, QStringLiteral("Erreur d'accès au chemin/fichier"), kSource);
    const SectionsPerf sections = lireSectionsPerf(file, {QStringLiteral("SECTION_") + GetCodeSectionExport(kCC),
                                                          QStringLiteral("SECTION_") + GetCodeSectionExport(kEE),
                                                          QStringLiteral("SECTION_") + GetCodeSectionExport(kPA),
                                                          QStringLiteral("SECTION_") + GetCodeSectionExport(kRST)});

    const QList<ElementPerf> &ccs = section(sections, kCC);
    if (ccs.isEmpty())
        throw incomplet(QStringLiteral("la compétition"));
    const ElementPerf &cc = ccs.first();
    const QString nomCompetition = attribut(cc, kCC, QStringLiteral("nomcompetition"));
    const QString lieuCompetition = attribut(cc, kCC, QStringLiteral("lieucompetition"));
    // A date that cannot be read leaves the column empty instead of stopping the load.
    const QString debutCompetition = dateCompetition(attribut(cc, kCC, QStringLiteral("debutcompetition")));

    // The results by athlete, in file order, and the races by reference:
    // each looked up once instead of walking the sections for every athlete.
    const QList<ElementPerf> &pa = section(sections, kPA);
    const QList<ElementPerf> &rst = section(sections, kRST);
    const QList<ElementPerf> &ee = section(sections, kEE);
    // Every result is indexed here, so one without its athlete attribute stops the load even if it
    // would have given no row.
    QHash<QString, QList<const ElementPerf *>> resultats;
    for (const ElementPerf &r : rst)
        resultats[attribut(r, kRST, QStringLiteral("noathlete"))].append(&r);
    // If two races carry the same reference, the last one replaces the earlier.
    QHash<QString, const ElementPerf *> courses;
    for (const ElementPerf &c : ee)
        courses.insert(attribut(c, kEE, QStringLiteral("nocourse")), &c);

    const QStringList colonnes = GetChampsQualifiable();
    QList<ImportRow> rows;
    // Numbers the rows from 1 across all athletes, not afresh for each one.
    qint64 numero = 0;
    // Pairs the import column with the export field that fills it.
    const struct {
        const char *colonne;
        const char *champ;
    } athlete[] = {{"nom", "nom"},
                   {"prenom", "prenom"},
                   {"nolicence", "nolicence"},
                   {"sexe", "sexe"},
                   {"categorie", "categorie"},
                   {"anneenaissance", "anneenaissance"},
                   {"nationalite", "nationalite"},
                   {"noclub", "noclub"},
                   {"nomclub", "nomclub"},
                   {"noligue", "noligue"},
                   {"nodept", "nodept"}};
    for (const ElementPerf &a : pa) {
        const auto it = resultats.constFind(attribut(a, kPA, QStringLiteral("noathlete")));
        // An athlete without results gives no row.
        if (it == resultats.constEnd())
            continue;
        for (const ElementPerf *pr : *it) {
            const ElementPerf &r = *pr;
            ImportRow row;
            row.ligne = ++numero;
            // Ignores a column the table does not have. The value is worked out before the call,
            // so a missing attribute still stops the load even when its column is ignored.
            const auto poser = [&](const QString &colonne, const QString &valeur) {
                if (colonnes.contains(colonne))
                    row.valeurs.insert(colonne, valeur);
            };
            poser(QStringLiteral("performance"), attribut(r, kRST, QStringLiteral("performance")));
            poser(QStringLiteral("qualif"), attribut(r, kRST, QStringLiteral("qualif")));
            const QString perf = attribut(r, kRST, QStringLiteral("performancen")).trimmed();
            // An empty text counts as valid from the start and is never parsed; otherwise `nombre`
            // sets the flag.
            bool ok = perf.isEmpty();
            const double n = ok ? 0.0 : nombre(perf, &ok);
            // A performance that is no number stops the load. An empty one
            // (a placed result without performance, as the export writes
            // it) stays empty: refusing it would refuse the export's own files.
            if (!ok || !std::isfinite(n) || std::abs(n) >= 1e15) {
                throw Error(rt::kTypeMismatch,
                            QStringLiteral("Incompatibilité de type : la performance « %1 » d'un résultat n'est pas "
                                           "un nombre.")
                                .arg(perf.left(50)),
                            kSource);
            } else if (!perf.isEmpty()) {
                // The sign and the size are stored apart: "-3105,25" under a French locale gives
                // "3105" here and "1" in duree, while "3105,25" gives the same "3105" and an empty
                // duree. The limit of 1e15 tested above stays within the range where a double
                // holds every whole number exactly.
                poser(QStringLiteral("performancen"), QString::number(std::abs(n), 'f', 0));
                poser(QStringLiteral("duree"), n < 0 ? QStringLiteral("1") : QString());
            } else {
                // Kept distinct from a performance of zero, which is stored as "0".
                poser(QStringLiteral("performancen"), QString());
                poser(QStringLiteral("duree"), QString());
            }
            poser(QStringLiteral("place"), attribut(r, kRST, QStringLiteral("placen")));
            const QString serie = attribut(r, kRST, QStringLiteral("noserietour"));
            // A result's noserietour is matched against the nocourse of the races; a result whose
            // race is not found stops the load.
            const auto course = courses.constFind(serie);
            if (course == courses.constEnd())
                throw incomplet(QStringLiteral("la course %1 d'un résultat").arg(serie));
            poser(QStringLiteral("codeappel"), attribut(**course, kEE, QStringLiteral("codeappel")));
            poser(QStringLiteral("nomcourse"), attribut(**course, kEE, QStringLiteral("nomcourse")));
            for (const auto &c : athlete)
                poser(QLatin1String(c.colonne), attribut(a, kPA, QLatin1String(c.champ)));
            poser(QStringLiteral("nomcompetition"), nomCompetition);
            poser(QStringLiteral("lieucompetition"), lieuCompetition);
            poser(QStringLiteral("debutcompetition"), debutCompetition);

            // The table's texts hold 255 characters: a longer value stops
            // the load, as its field would refuse it.
            QStringList texte;
            // Walks the columns in their fixed order, so the joined text lines up with the column
            // list whatever the order the values were set in.
            for (const QString &colonne : colonnes) {
                const QString v = row.text(colonne);
                // A value of exactly the limit passes. The size counts UTF-16 units, so a
                // character outside the basic plane counts as two.
                if (v.size() > kTailleChampImport)
                    throw Error(
                        kChampTropPetit,
                        QStringLiteral("La valeur de la colonne « %1 » d'un résultat dépasse %2 caractères : le "
                                       "fichier ne peut pas être importé.")
                            .arg(colonne)
                            .arg(kTailleChampImport),
                        kSource);
                texte << v;
            }
            row.texte = texte.join(QLatin1Char('\t'));
            rows.append(std::move(row));
        }
    }
    return ImportTable::fromRows(colonnes, std::move(rows), {});
}

} // namespace qp::exchange
