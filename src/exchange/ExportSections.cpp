/*
 * Holds the fixed names of an export file and looks them up. Section codes come from the position
 * of each name in one list, and a second table pairs a section code and a database field with an
 * attribute. The two are tied only by those numbers, so they must change together.
 */
#include "exchange/ExportSections.h"

namespace qp::exchange
{

namespace
{

// One field of one section. The same field may appear under several codes, as nocourse does in 6
// and 7.
struct Balise {
    qint32 code;
    const char *champ;
    const char *attribut;
};

// The fields that a reader of the file finds again, by section.
constexpr Balise kBalises[] = {
    {2, "nomcompetition", "CCTITRE"},
    {2, "debutcompetition", "CCDATE"},
    {2, "lieucompetition", "CCVILLE"},
    {6, "nocourse", "EEREF"},
    {6, "codeappel", "EECAPP"},
    {6, "nomcourse", "EELLOG"},
    {7, "noserietour", "STREF"},
    {7, "nocourse", "EEREF"},
    {9, "noathlete", "PAREF"},
    {9, "nom", "PANOM"},
    {9, "prenom", "PAPRENOM"},
    {9, "anneenaissance", "PAANNNAI"},
    {9, "sexe", "PASEXE"},
    {9, "categorie", "PACAT"},
    {9, "nationalite", "PANAT"},
    {9, "nolicence", "PALIC"},
    {9, "noclub", "PACLUB"},
    {9, "nomclub", "PACLUBNOM"},
    {9, "noligue", "PALIGUE"},
    {9, "nodept", "PADEPT"},
    {11, "noresultat", "RSTREF"},
    {11, "noserietour", "STREF"},
    {11, "noathlete", "PAREF"},
    {11, "place", "RSTPLACEC"},
    {11, "placen", "RSTPLACE"},
    {11, "performancen", "RSTPERF"},
    {11, "performance", "RSTPERFC"},
    {11, "qualif", "RSTQUALIF"},
};

} // namespace

OrderedMap<qint32> GetDictionnaireSectionsExport()
{
    OrderedMap<qint32> sections;
    const char *noms[] = {"VER", "CC",  "EG",    "ESC", "ECS", "EE",  "ST",      "EQG", "PA",
                          "EEG", "RST", "ENGER", "POD", "PRF", "REC", "RST-EEG", "JURY"};
    // Codes count from 1 in list order, so "PA", the ninth name, gets 9. A name added anywhere but
    // at the end would renumber those after it and leave kBalises pointing at the wrong sections.
    qint32 code = 1;
    for (const char *nom : noms)
        sections.insert(QString::fromLatin1(nom), code++);
    return sections;
}

QString GetCodeSectionExport(qint32 code)
{
    // Made once, never changed afterwards.
    static const OrderedMap<qint32> sections = GetDictionnaireSectionsExport();
    for (const auto &[nom, c] : sections)
        if (c == code)
            return nom;
    return QString("");
}

QString GetBaliseExport(qint32 code, const QString &champ)
{
    // Both parts must match: "nom" gives PANOM in section 9 and the empty text in section 2.
    for (const Balise &b : kBalises)
        if (b.code == code && champ == QLatin1String(b.champ))
            return QString::fromLatin1(b.attribut);
    return QString("");
}

} // namespace qp::exchange
