/*
 * Lists licence types and converts a competition's authorised types between an integer mask, a bit
 * dictionary and the ticks of a list. DecomposerMasque splits a stored mask into bits, which are
 * then matched with list tags or type values; CalculerMasque goes the other way from the ticked
 * items. The forms meet on keys made of "K" and the bit number, so the functions that build or
 * look up such a key must keep the same spelling.
 */
#include "reference/LicenceTypes.h"

#include "core/ErrorHandler.h"
#include "platform/Database.h"

#include <QSqlQuery>

namespace qp::reference
{

PickList RemplirListeTypeLicence(Database &db, PickListKind kind, bool avecCode, bool avecObsoletes)
{
    // COALESCE makes a type with a Null obsolete flag count as current.
    const QString sql =
        avecObsoletes
            ? QStringLiteral(
                  "SELECT TypeLicence, LibTypeLicence, ValTypeLicence FROM tTypeLicence ORDER BY ValTypeLicence")
            : QStringLiteral("SELECT TypeLicence, LibTypeLicence, ValTypeLicence FROM tTypeLicence "
                             "WHERE COALESCE(TypeLicenceObsolete, 0) = 0 ORDER BY ValTypeLicence");
    QSqlQuery q = db.query(sql);
    PickList o(kind);
    while (q.next()) {
        const QString code = nzText(q.value(0));
        const QString valeur = nzText(q.value(2));
        PickItem item;
        switch (o.kind()) {
        case PickListKind::ListView:
            item.key = code;
            item.tag = valeur;
            item.text = nzText(q.value(1));
            if (avecCode)
                item.text += QStringLiteral(" (") + code + QLatin1Char(')');
            break;
        case PickListKind::Combo:
            item.text = code;
            break;
        // Here the text holds the bit number, not a label; GetListeTypeLicenceAut builds its
        // lookup key from it.
        case PickListKind::Dictionary:
            item.key = code.toUpper();
            item.text = valeur;
            break;
        }
        o.add(item);
    }
    return o;
}

OrderedDict CocherTypeLicenceAut(Database &db, qint32 noCompetition)
{
    const QVariant v =
        db.scalar(QStringLiteral("SELECT TypeLicenceAut FROM tCompetition WHERE NoCompetition = ?"), {noCompetition});
    return DecomposerMasque(v.isNull() ? 0 : v.toInt());
}

void CocherTypeLicenceAut(Database &db, qint32 noCompetition, PickList &listView)
{
    const OrderedDict bits = CocherTypeLicenceAut(db, noCompetition);
    // Old ticks are cleared first, so none survives from a competition shown before.
    for (PickItem &item : listView.items())
        item.checked = false;
    for (const auto &bit : bits) {
        // A set bit without an item in the list is passed over, so a mask collected again from
        // this list no longer contains it.
        if (const auto at = listView.indexOfTag(bit.second.toString()))
            listView[*at].checked = true;
    }
}

qint32 GetMasqueTypeLicenceAut(const PickList &listView)
{
    OrderedDict bits;
    for (const PickItem &item : listView.items())
        if (item.checked)
            bits.add(QStringLiteral("K") + item.tag, item.tag);
    return CalculerMasque(bits);
}

QString GetListeTypeLicenceAut(Database &db, qint32 masque)
{
    const OrderedDict bits = DecomposerMasque(masque);
    // Obsolete types are included, so a mask that still holds one lists its code too.
    const PickList types = RemplirListeTypeLicence(db, PickListKind::Dictionary, false, true);
    QStringList codes;
    for (const PickItem &t : types.items())
        if (bits.contains(QStringLiteral("K") + t.text))
            codes << t.key;
    return codes.join(QLatin1Char(';'));
}

bool IsTypeLicenceAutorise(Database &db, const QString &typeLicence, qint32 masque)
{
    const QVariant v =
        db.scalar(QStringLiteral("SELECT ValTypeLicence FROM tTypeLicence WHERE TypeLicence = ?"), {typeLicence});
    if (!v.isValid())
        return false;
    return DecomposerMasque(masque).contains(QStringLiteral("K") + nzText(v));
}

qint32 CalculerMasque(const OrderedDict &bits)
{
    // The sum is kept in 64 bits so that passing the 32-bit limit can be detected before the
    // result is narrowed.
    qint64 masque = 0;
    for (const auto &entry : bits) {
        const double bit = val(nzText(entry.second));
        if (bit < 0 || bit > 30)
            rt::raise(rt::kOverflow);
        // Bits are added, not combined with OR: items 0 and 2 give 1 + 4 = 5, but bit 2 held under
        // two keys would give 8. Bits 0 to 30 once each just fit.
        masque += qint64(1) << static_cast<int>(bit);
        if (masque > std::numeric_limits<qint32>::max())
            rt::raise(rt::kOverflow);
    }
    return static_cast<qint32>(masque);
}

OrderedDict DecomposerMasque(qint32 masque)
{
    OrderedDict bits;
    int n = 0;
    // Reads the lowest bit, then halves: 5 gives K0, 2 gives nothing, 1 gives K2, and 0 ends the
    // loop. A zero mask gives an empty dictionary.
    while (masque != 0) {
        if (masque % 2 != 0)
            bits.insert(QStringLiteral("K") + QString::number(n), n);
        masque /= 2;
        ++n;
    }
    return bits;
}

std::optional<PickList> GetListeTypeLicence(Database &db, Interaction &ui, const OrderedDict *coches)
{
    try {
        QSqlQuery q = db.query(QStringLiteral("SELECT TypeLicence FROM tTypeLicence ORDER BY TypeLicence"));
        PickList listView(PickListKind::ListView);
        while (q.next()) {
            PickItem item;
            item.key = nzText(q.value(0));
            item.text = item.key;
            // This dictionary is keyed by the licence code itself, not by "K" and a bit number; a
            // null pointer ticks nothing.
            item.checked = coches && coches->contains(item.key);
            listView.add(item);
        }
        return listView;
    } catch (const Error &e) {
        // An error while reading drops the rows gathered so far, so the caller gets a complete
        // list or none.
        TraiteErreur(ui, e, {.affichage = Affichage::Dialogue, .procedure = QStringLiteral("GetListeTypeLicence")});
        return std::nullopt;
    }
}

} // namespace qp::reference
