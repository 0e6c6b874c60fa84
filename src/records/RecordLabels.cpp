/*
 * Builds the fixed vocabularies of records and podiums and composes the display texts that use
 * them. Small tables of code, suffix and label go through one builder, which returns them keyed
 * either by the bare code or by the code with its label. The label functions read bare-code
 * copies, kept for the whole run, so that a level or type letter can be looked up directly.
 * Nothing here reads the database: results depend on the arguments and on constant lists.
 */
#include "records/RecordLabels.h"

#include "reference/ListFillers.h"

namespace qp::records
{

namespace
{

// One row of a vocabulary table. The pointers refer to string literals, which live as long as the
// program, so copying a row is cheap and needs no ownership.
struct Entry {
    const char *code;
    const char *suffix; // added to the key with the label
    const char *label;
};

// Inserts the rows in table order, which callers see again in keys(). The suffix is stored apart
// from the label because their capitals differ: "Rd" with " - record" gives the key "Rd - record",
// while the item stays "Record". The literals hold accents, hence the decoding from UTF-8.
OrderedMap<QString> dictionary(std::initializer_list<Entry> entries, bool avecLibelle)
{
    OrderedMap<QString> dico;
    for (const Entry &e : entries) {
        const QString code = QString::fromUtf8(e.code);
        dico.insert(avecLibelle ? code + QString::fromUtf8(e.suffix) : code, QString::fromUtf8(e.label));
    }
    return dico;
}

// Dictionaries that the labels read; their content never changes.
const OrderedMap<QString> &typesRecord()
{
    // Built at the first call, then shared by later ones. The argument must stay false here and in
    // the three functions below: the labels look up a bare code, and with true the key would be
    // "Rd - record", so that value("Rd") would find nothing.
    static const OrderedMap<QString> dico = GetDicoTypeRecord(false);
    return dico;
}
const OrderedMap<QString> &niveauxRecord()
{
    static const OrderedMap<QString> dico = GetDicoNiveauRecord(false);
    return dico;
}
const OrderedMap<QString> &niveauxPodium()
{
    static const OrderedMap<QString> dico = GetDicoNiveauPodium(false);
    return dico;
}
const OrderedMap<QString> &titresPodium()
{
    static const OrderedMap<QString> dico = GetDicoTitrePodium(false);
    return dico;
}

} // namespace

OrderedMap<QString> GetDicoTypeRecord(bool avecLibelle)
{
    return dictionary({{"Rd", " - record", "Record"},
                       {"Mp", " - meilleure performance", "Meilleure performance"},
                       {"Mpa", " - meilleure performance absolue", "Meilleure performance absolue"},
                       {"Rc", " - record de championnat", "Record de championnat"},
                       {"Rcl", " - record de club (relais)", "Record de club (relais)"}},
                      avecLibelle);
}

OrderedMap<QString> GetDicoNiveauRecord(bool avecLibelle)
{
    // The order of these rows is also the order in which the record search goes through the
    // levels, so moving a row changes the order of the beaten records it returns.
    return dictionary({{"D", " - départemental", "Départemental"},
                       {"R", " - régional", "Régional"},
                       {"N", " - national", "National"},
                       {"E", " - Européen", "Européen"},
                       {"M", " - mondial", "Mondial"}},
                      avecLibelle);
}

OrderedMap<QString> GetDicoNiveauPodium(bool avecLibelle)
{
    // Has the level "I", which the record levels do not: the same letter gives a text in a podium
    // label and an empty one in a record label.
    return dictionary({{"D", " - départemental", "Départemental"},
                       {"R", " - régional", "Régional"},
                       {"I", " - Inter-régional", "Inter-régional"},
                       {"N", " - national", "National"},
                       {"E", " - Européen", "Européen"},
                       {"M", " - mondial", "Mondial"}},
                      avecLibelle);
}

OrderedMap<QString> GetDicoTitrePodium(bool avecLibelle)
{
    // Filled by a loop, since the titles follow from the number after the second place. With the
    // label, place 3 has the key "3 - 3ème (place)"; without it, "3".
    OrderedMap<QString> dico;
    for (int place = 1; place <= 100; ++place) {
        QString label;
        if (place == 1)
            label = QStringLiteral("Champion(ne)");
        else if (place == 2)
            label = QStringLiteral("Vice champion(ne)");
        else
            label = QString::number(place) + QStringLiteral("ème (place)");
        // Plain decimal text without padding, the form GetLibellePodium uses to look a place up.
        // Place 0 or 101 therefore finds no title.
        const QString code = QString::number(place);
        dico.insert(avecLibelle ? code + QStringLiteral(" - ") + label : code, label);
    }
    return dico;
}

QString GetCodeNiveauRecord(const QString &niveau)
{
    // The comparisons are exact, so a lower-case "m" falls through to the empty text, as does the
    // podium level "I".
    if (niveau == QLatin1String("M"))
        return QStringLiteral("MO");
    if (niveau == QLatin1String("E"))
        return QStringLiteral("EU");
    if (niveau == QLatin1String("N"))
        return QStringLiteral("NA");
    if (niveau == QLatin1String("R"))
        return QStringLiteral("RG");
    if (niveau == QLatin1String("D"))
        return QStringLiteral("DP");
    return QString("");
}

QString GetLibelleRecord(const RecordDecrit &r)
{
    const QString &categorie = r.categorie;
    const QString &sexe = r.sexe;
    const QString &niveau = r.niveau;
    const QString &typeRecord = r.typeRecord;
    const QString &nomEpreuve = r.nomEpreuve;
    // A short category needs the sex to be complete: "SE" with "M" gives "SEM". One of three
    // characters or more is taken as it stands.
    const QString categ = categorie.size() < 3 ? categorie + sexe : categorie;
    QString rattachement;
    // The brackets bring their own blanks, added to the one that follows the level: two blanks
    // come before "(" and one after ")". For the other levels the text stays empty and a single
    // blank separates level and category.
    if (niveau == QLatin1String("D"))
        rattachement = QStringLiteral(" (") + r.noDept + QStringLiteral(") ");
    else if (niveau == QLatin1String("R"))
        rattachement = QStringLiteral(" (") + r.noLigue + QStringLiteral(") ");
    // A type or level absent from its dictionary leaves an empty text between the fixed blanks;
    // the label is still built and no error is raised.
    QString label =
        typesRecord().value(typeRecord) + u' ' + niveauxRecord().value(niveau) + u' ' + rattachement + categ;
    // The dash only before an event's name: a race without official event
    // (a record added by hand on it) would end its label with a dash left
    // hanging, " SEM - ", as the record and podium prints no longer do.
    if (!nomEpreuve.trimmed().isEmpty())
        label += QStringLiteral(" - ") + nomEpreuve;
    // The width of tRecordAthlete.librecord.
    if (label.size() > 60)
        label = label.left(59) + u'.';
    // At most 60 characters at this point: a label of 61 has become its first 59 and a full stop,
    // while one of exactly 60 is kept whole.
    return label;
}

QString GetLibellePodium(const QString &categorie, const QString &sexe, const QString &niveau, int place)
{
    // The same limit as in GetLibelleRecord, written the other way round: two characters or fewer
    // take the sex. Both must change together for records and podiums to name a category alike.
    const QString categ = categorie.size() <= 2 ? categorie + sexe : categorie;
    return titresPodium().value(QString::number(place)) + u' ' + niveauxPodium().value(niveau) + u' ' + categ;
}

QString LibelleNiveauPrint(const QString &libelleNiveau, const QString &categorie, const QString &niveau,
                           const QString &noDept, const QString &noLigue)
{
    // Trimmed, so an attachment made only of blanks counts as none and leaves no dash hanging. For
    // levels other than D and R both attachments are ignored, even when filled in.
    const QString lieu = niveau == QLatin1String("D")   ? noDept.trimmed()
                         : niveau == QLatin1String("R") ? noLigue.trimmed()
                                                        : QString();
    const QString libelle = libelleNiveau + QLatin1Char(' ') + categorie;
    return lieu.isEmpty() ? libelle : libelle + QStringLiteral(" - ") + lieu;
}

QStringList InitListeNiveauCompet()
{
    return reference::kNiveauxCompetition;
}

const QList<FamilleEpreuve> &FamillesEpreuve()
{
    // The numbers must follow the positions in the list, and the last one must stay equal to
    // kToutesFamilles. RequeteEpreuveFamille tests that number before looking for a code, so the
    // text "Toutes" is not used there as a family code.
    static const QList<FamilleEpreuve> familles = {
        {0, QStringLiteral("Sp"), QStringLiteral("Sprint")},
        {1, QStringLiteral("Df"), QStringLiteral("Demi fond")},
        {2, QStringLiteral("Fo"), QStringLiteral("Fond")},
        {3, QStringLiteral("Ha"), QStringLiteral("Haies")},
        {4, QStringLiteral("Re"), QStringLiteral("Relais")},
        {5, QStringLiteral("Ma"), QStringLiteral("Marche")},
        {6, QStringLiteral("Sa"), QStringLiteral("Saut")},
        {7, QStringLiteral("Sb"), QStringLiteral("Saut avec barre")},
        {8, QStringLiteral("Lr"), QStringLiteral("Lancer en rotation")},
        {9, QStringLiteral("Lt"), QStringLiteral("Lancer transversal")},
        {10, QStringLiteral("Ec"), QStringLiteral("Epreuve combinée")},
        {11, QStringLiteral("Em"), QStringLiteral("Epreuve multiple")},
        {12, QStringLiteral("Toutes"), QStringLiteral("Toutes les épreuves")},
    };
    return familles;
}

} // namespace qp::records
