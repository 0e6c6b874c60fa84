#include "exchange/PerformanceFile.h"

#include "database/Catalogue.h"
#include "exchange/ExportSections.h"
#include "platform/TextFile.h"

#include <QDate>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QMultiHash>

#include <cmath>

namespace qp::exchange
{

namespace
{

// The number of the old engine's "object not set": a part of the file the
// reader needs is missing.
constexpr qint32 kObjetAbsent = 91;

const QString kSource = QStringLiteral("ChargerFichierImport");

Error incomplet(const QString &quoi)
{
    return Error(kObjetAbsent, QStringLiteral("Le fichier de performances est incomplet : %1 manque.").arg(quoi),
                 kSource);
}

QDomElement section(const QDomElement &racine, qint32 code)
{
    const QString nom = QStringLiteral("SECTION_") + GetCodeSectionExport(code);
    const QDomElement s = racine.firstChildElement(nom);
    if (s.isNull())
        throw incomplet(QStringLiteral("la section ") + nom);
    return s;
}

// An attribute the reader needs, as the file holds it.
QString attribut(const QDomElement &element, qint32 code, const QString &champ)
{
    const QString nom = GetBaliseExport(code, champ);
    if (!element.hasAttribute(nom))
        throw incomplet(QStringLiteral("l'attribut %1 d'un élément %2").arg(nom, element.tagName()));
    return element.attribute(nom);
}

// "yyyymmdd" written "dd/mm/yyyy"; the empty text when it is no date.
QString dateCompetition(const QString &texte)
{
    const QString d = texte.right(2) + QLatin1Char('/') + texte.mid(4, 2) + QLatin1Char('/') + texte.left(4);
    return QDate::fromString(d, QStringLiteral("dd/MM/yyyy")).isValid() ? d : QString();
}

constexpr qint32 kCC = 2, kEE = 6, kPA = 9, kRST = 11;

} // namespace

QStringList GetChampsQualifiable()
{
    QStringList champs;
    for (const schema::FieldDef &f : schema::table(QStringLiteral("tQualifiable")).fields)
        champs << f.name.toLower();
    if (!champs.contains(QStringLiteral("duree")))
        champs << QStringLiteral("duree");
    return champs;
}

std::unique_ptr<ImportTable> ChargerFichierExportPerf(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw Error(kFileNotFoundNumber, QStringLiteral("Fichier introuvable"), kSource);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(kFileAccessNumber, QStringLiteral("Erreur d'accès au chemin/fichier"), kSource);
    QDomDocument document;
    QString erreur;
    int ligne = 0;
    if (!document.setContent(&file, &erreur, &ligne))
        throw Error(
            kObjetAbsent,
            QStringLiteral("Le fichier de performances ne peut pas être lu (ligne %1 : %2).").arg(ligne).arg(erreur),
            kSource);
    const QDomElement racine = document.documentElement();
    if (racine.tagName() != u"EXPORT_QUOREL")
        throw incomplet(QStringLiteral("l'élément EXPORT_QUOREL"));

    const QDomElement cc = section(racine, kCC).firstChildElement();
    if (cc.isNull())
        throw incomplet(QStringLiteral("la compétition"));
    const QString nomCompetition = attribut(cc, kCC, QStringLiteral("nomcompetition"));
    const QString lieuCompetition = attribut(cc, kCC, QStringLiteral("lieucompetition"));
    const QString debutCompetition = dateCompetition(attribut(cc, kCC, QStringLiteral("debutcompetition")));

    // The results by athlete, in file order, and the races by reference:
    // each looked up once instead of walking the sections for every athlete.
    const QDomElement pa = section(racine, kPA);
    const QDomElement rst = section(racine, kRST);
    const QDomElement ee = section(racine, kEE);
    QHash<QString, QList<QDomElement>> resultats;
    for (QDomElement r = rst.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
        resultats[attribut(r, kRST, QStringLiteral("noathlete"))].append(r);
    QHash<QString, QDomElement> courses;
    for (QDomElement c = ee.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        courses.insert(attribut(c, kEE, QStringLiteral("nocourse")), c);

    const QStringList colonnes = GetChampsQualifiable();
    QList<ImportRow> rows;
    QList<RejectedLine> rejected;
    qint64 numero = 0;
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
    for (QDomElement a = pa.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
        const auto it = resultats.constFind(attribut(a, kPA, QStringLiteral("noathlete")));
        if (it == resultats.constEnd())
            continue;
        for (const QDomElement &r : *it) {
            ImportRow row;
            row.ligne = ++numero;
            const auto poser = [&](const QString &colonne, const QString &valeur) {
                if (colonnes.contains(colonne))
                    row.valeurs.insert(colonne, valeur);
            };
            QStringList raisons;
            poser(QStringLiteral("performance"), attribut(r, kRST, QStringLiteral("performance")));
            poser(QStringLiteral("qualif"), attribut(r, kRST, QStringLiteral("qualif")));
            const QString perf = attribut(r, kRST, QStringLiteral("performancen")).trimmed();
            bool ok = perf.isEmpty();
            const double n = ok ? 0.0 : perf.toDouble(&ok);
            if (!ok || !std::isfinite(n) || std::abs(n) >= 1e15) {
                raisons << QStringLiteral("     performancen valeur incorrecte!");
            } else if (!perf.isEmpty()) {
                poser(QStringLiteral("performancen"), QString::number(std::abs(n), 'f', 0));
                poser(QStringLiteral("duree"), n < 0 ? QStringLiteral("1") : QString());
            } else {
                poser(QStringLiteral("performancen"), QString());
                poser(QStringLiteral("duree"), QString());
            }
            poser(QStringLiteral("place"), attribut(r, kRST, QStringLiteral("placen")));
            const QString serie = attribut(r, kRST, QStringLiteral("noserietour"));
            const auto course = courses.constFind(serie);
            if (course == courses.constEnd())
                throw incomplet(QStringLiteral("la course %1 d'un résultat").arg(serie));
            poser(QStringLiteral("codeappel"), attribut(*course, kEE, QStringLiteral("codeappel")));
            poser(QStringLiteral("nomcourse"), attribut(*course, kEE, QStringLiteral("nomcourse")));
            for (const auto &c : athlete)
                poser(QLatin1String(c.colonne), attribut(a, kPA, QLatin1String(c.champ)));
            poser(QStringLiteral("nomcompetition"), nomCompetition);
            poser(QStringLiteral("lieucompetition"), lieuCompetition);
            poser(QStringLiteral("debutcompetition"), debutCompetition);

            QStringList texte;
            for (const QString &colonne : colonnes) {
                const QString v = row.text(colonne);
                texte << v.left(kTailleChampImport);
                if (v.size() > kTailleChampImport && raisons.isEmpty())
                    raisons << QStringLiteral("     ") + colonne + QStringLiteral(" valeur trop longue!");
            }
            row.texte = texte.join(QLatin1Char('\t'));
            if (raisons.isEmpty())
                rows.append(std::move(row));
            else
                rejected.append({row.ligne, raisons, row.texte});
        }
    }
    return ImportTable::fromRows(colonnes, std::move(rows), std::move(rejected));
}

} // namespace qp::exchange
