/*
 * Turns a choice of categories from one form into another: ticks in a list view, a stored text in
 * which a separator follows each code, and an upper-case dictionary. GetDicoCategorie is the one
 * reader of the stored text, and the membership test, the label and the SQL list all work from its
 * result. The tick functions keep the all-categories item and the other items consistent, which
 * GetListeCategorieTexte relies on when it writes the text. The last functions format names and
 * handle the two-letter codes of official events from fixed tables, without the database.
 */
#include "reference/CategoryList.h"

#include "core/Names.h"
#include "platform/Database.h"

#include <QSqlQuery>

namespace qp::reference
{

namespace
{

bool isListeVide(const QVariant &liste)
{
    return liste.isNull() || !liste.isValid() || liste.toString().isEmpty();
}

// Entries of the official events' category mask, bit 0 first.
const QStringList &tableMasque()
{
    // The position is the bit number, so inserting or reordering entries would change the meaning
    // of masks: SEM is at index 15, hence 1 << 15 = 32768.
    static const QStringList table = {"ATF", "ATM", "POF", "POM", "BEF", "BEM", "MIF", "MIM", "CAF", "CAM", "JUF",
                                      "JUM", "ESF", "ESM", "SEF", "SEM", "VEF", "VEM", "DIF", "DIM", "TCF"};
    return table;
}

} // namespace

QVariant GetListeCategorieTexte(const PickList *listView, const CategoryDict *dico)
{
    QString texte;
    if (listView) {
        for (const PickItem &item : listView->items()) {
            if (!item.checked)
                continue;
            if (item.key == kCleToutesCategories) {
                // Replaces what earlier items added: the others are ticked along with this one,
                // and their codes would be redundant.
                texte = QStringLiteral("TC") + kSeparateurListe;
                break;
            }
            texte += item.text + kSeparateurListe;
        }
    } else if (dico) {
        for (const auto &entry : *dico)
            texte += entry.first + kSeparateurListe;
    }
    return texte.isEmpty() ? QVariant() : QVariant(texte);
}

std::optional<CategoryDict> GetDicoCategorie(Database &db, const QVariant &liste)
{
    if (isListeVide(liste))
        return std::nullopt;
    CategoryDict dico;
    QString reste = liste.toString();
    qsizetype pos;
    // Only a code followed by the separator is read, which is why GetListeCategorieTexte ends its
    // last code with one too. A non-empty text without a separator gives an empty dictionary, not
    // a missing one.
    while ((pos = reste.indexOf(kSeparateurListe)) >= 0) {
        const QString code = reste.left(pos).toUpper();
        dico.add(code, code);
        // "VE" itself stays in the set beside the codes it brings in, so a label shows both.
        if (code == QLatin1String("VE")) {
            QSqlQuery q = db.query(
                QStringLiteral("SELECT Categorie FROM tCategorie WHERE COALESCE(Vx, 0) <> 0 ORDER BY Categorie, Sexe"));
            while (q.next()) {
                const QString vx = q.value(0).toString().toUpper();
                dico.add(vx, vx);
            }
        }
        reste = reste.mid(pos + 1);
    }
    return dico;
}

bool IsCategorieInListe(Database &db, const QString &categorie, const QVariant &liste)
{
    // The list is parsed again on each call, with a query when it holds "VE"; in a loop, read the
    // dictionary once and use IsCategorieInDico.
    return IsCategorieInDico(GetDicoCategorie(db, liste), categorie);
}

bool IsCategorieInDico(const std::optional<CategoryDict> &dico, const QString &categorie)
{
    if (!dico)
        return false;
    for (const auto &entry : *dico) {
        if (entry.first == QLatin1String("TC") || entry.first.compare(categorie, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString GetLibListeCategorie(Database &db, const QVariant &liste)
{
    const auto dico = GetDicoCategorie(db, liste);
    if (!dico)
        return {};
    if (dico->contains(QStringLiteral("TC")))
        return QStringLiteral("TC");
    return dico->keys().join(QLatin1Char('-'));
}

SqlInList GetSqlInCategorie(Database &db, const QVariant &liste)
{
    const auto dico = GetDicoCategorie(db, liste);
    // A missing list means no restriction here, whereas IsCategorieInDico answers false for it.
    if (!dico || dico->contains(QStringLiteral("TC")))
        return {};
    // The leading empty text keeps the IN list from being empty when the dictionary has no keys.
    // It is QString("") because Qt treats a default QString as null.
    return SqlInList::of(QStringList{QString("")} + dico->keys());
}

void GererCocheToutesCategories(PickList &listView, qsizetype itemIndex)
{
    if (itemIndex < 0 || itemIndex >= listView.size() || listView[itemIndex].key != kCleToutesCategories)
        return;
    const bool toutes = listView[itemIndex].checked;
    for (qsizetype i = 0; i < listView.size(); ++i) {
        if (i == itemIndex)
            continue;
        // Greying follows the tick both ways, but ticks are only ever set here, never cleared.
        listView[i].ghosted = toutes;
        if (toutes)
            listView[i].checked = true;
    }
}

bool CocherCategorie(PickList &listView, qsizetype itemIndex, bool coche)
{
    if (itemIndex < 0 || itemIndex >= listView.size() || (listView[itemIndex].ghosted && !coche))
        return false;
    // Set before the call below, which reads this tick to decide the state of the other items.
    listView[itemIndex].checked = coche;
    GererCocheToutesCategories(listView, itemIndex);
    return true;
}

void CocherToutesCategories(PickList &listView, const std::function<void(PickList &, qsizetype)> &gestionCategAut,
                            bool coche)
{
    for (qsizetype i = 0; i < listView.size(); ++i) {
        // Greyed items are set as well, unlike in CocherCategorie. The callback runs while the
        // items after this one still have their old state.
        listView[i].checked = coche;
        if (gestionCategAut)
            gestionCategAut(listView, i);
    }
}

QString GetLibNationalite(const QVariant &nationalite)
{
    const QString nat = nzText(nationalite);
    if (nat.isEmpty() || nat.compare(QLatin1String("Fra"), Qt::CaseInsensitive) == 0)
        return {};
    return QLatin1Char('(') + properCase(nat) + QLatin1Char(')');
}

QString GetNomAffiche(const QString &nom, const QString &prenom, const QVariant &nationalite)
{
    QString s = nom.toUpper() + QLatin1Char(' ') + names::cased(prenom);
    const QString suffixe = GetLibNationalite(nationalite);
    if (!suffixe.isEmpty())
        s += QLatin1Char(' ') + suffixe;
    return s;
}

bool IsListeCategorieValide(const QString &codes)
{
    // First and last letters of the mask table's entries, except TCF: "TF" has a bit in the mask
    // but is refused here.
    static const QStringList valides = {"AM", "PM", "BM", "MM", "CM", "JM", "EM", "SM", "VM", "DM",
                                        "AF", "PF", "BF", "MF", "CF", "JF", "EF", "SF", "VF", "DF"};
    const QString texte = codes.trimmed().toUpper();
    if (texte.isEmpty())
        return false;
    // An odd length fails on its last piece: "SMV" is cut into "SM" and "V".
    for (qsizetype i = 0; i < texte.size(); i += 2) {
        if (!valides.contains(texte.mid(i, 2)))
            return false;
    }
    return true;
}

qint32 GetMasqueCategorie(const QString &texte)
{
    // Trimmed as the validity check trims, so that a checked text gives its mask.
    const QString codes = texte.trimmed();
    // Held in 64 bits so that a sum made too large by repeated codes is caught before it is
    // narrowed.
    qint64 masque = 0;
    for (qsizetype i = 0; i < codes.size(); i += 2) {
        const QString piece = codes.mid(i, 2).toUpper();
        const QStringList &table = tableMasque();
        for (int bit = 0; bit < table.size(); ++bit) {
            const QString &entree = table[bit];
            if (piece == QString(entree.front()) + entree.back()) {
                // Added, not or-ed: "SMSM" gives 65536, which is the bit of "VF".
                masque += qint64(1) << bit;
                break;
            }
        }
        if (masque > std::numeric_limits<qint32>::max())
            rt::raise(rt::kOverflow);
    }
    return static_cast<qint32>(masque);
}

} // namespace qp::reference
