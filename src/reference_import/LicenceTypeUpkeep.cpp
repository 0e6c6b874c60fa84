/*
 * Carries the replacement of obsolete licence types through the data that refers to them.
 * typesObsoletes supplies the list of types to replace; licensees and athletes hold a type's code
 * and are updated by code, while competitions hold a bit mask of type numbers, so there codes are
 * first resolved to numbers and the mask is rebuilt bit by bit. Each of the two rewrites runs in
 * its own transaction and can be called without the other.
 */
#include "reference_import/LicenceTypeUpkeep.h"

#include "core/ErrorHandler.h"

#include <QHash>

namespace qp::reference_import
{

namespace
{

struct Obsolete {
    int valeur = 0;
    QString code;
    QString remplacement;
};

QList<Obsolete> typesObsoletes(Database &db)
{
    // The list is read in full before it is returned, so no query on tTypeLicence stays open while
    // callers write. An obsolete type without a replacement is not listed, and callers therefore
    // leave it as it is.
    QList<Obsolete> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT valtypelicence, typelicence, typelicenceremplace FROM tTypeLicence "
                                          "WHERE typelicenceobsolete <> 0 AND typelicenceremplace IS NOT NULL "
                                          "ORDER BY valtypelicence"));
    while (q.next())
        out.append({q.value(0).toInt(), nzText(q.value(1)), q.value(2).toString()});
    return out;
}

// Highest licence-type number that has a bit of its own in a mask.
constexpr int kBitMax = 30;

} // namespace

OrderedMap<QString> GetDicoTypesLicenceObsoletes(Database &db)
{
    OrderedMap<QString> dico;
    // Only the key is upper-cased, so callers must look codes up in upper case; the replacement
    // keeps its stored case.
    for (const Obsolete &o : typesObsoletes(db))
        dico.add(o.code.toUpper(), o.remplacement);
    return dico;
}

void RemplacerTypesLicenceObsoletes(Database &db)
{
    // Opened before the list is read, so the types and the updates based on them belong to the
    // same transaction.
    Transaction transaction(db);
    Statement licencies(db, QStringLiteral("UPDATE tLicencie SET typelicence = ? WHERE typelicence = ?"));
    Statement athletes(db, QStringLiteral("UPDATE tAthlete SET typelicence = ? WHERE typelicence = ?"));
    for (const Obsolete &o : typesObsoletes(db)) {
        licencies.exec({o.remplacement, o.code});
        athletes.exec({o.remplacement, o.code});
    }
    transaction.commit();
}

bool UpdateBDDWithNewTypeLicence(Database &db, Interaction &ui)
{
    if (ui.message(QStringLiteral("Vous allez mettre à jour les types de licence obsolètes des athlètes dans votre "
                                  "base de données.\r\nVoulez-vous continuer ?"),
                   Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    ui.setPointer(Pointer::Busy);
    try {
        RemplacerTypesLicenceObsoletes(db);
    } catch (const Error &e) {
        TraiteErreur(ui, e,
                     {.affichage = Affichage::Dialogue, .procedure = QStringLiteral("UpdateBDDWithNewTypeLicence")});
        // The pointer has to be restored on this path as well as on success. False therefore means
        // either that the user declined or that the replacement failed.
        ui.setPointer(Pointer::Default);
        return false;
    }
    ui.setPointer(Pointer::Default);
    ui.message(QStringLiteral("Mise à jour des types de licence obsolètes terminée."), Buttons::Ok, Icon::Information);
    return true;
}

void MajTypeLicenceAutCompetitions(Database &db)
{
    QHash<QString, int> numeros; // upper-cased code -> number
    QSqlQuery types = db.query(QStringLiteral("SELECT typelicence, valtypelicence FROM tTypeLicence "
                                              "ORDER BY valtypelicence"));
    while (types.next()) {
        const QString code = nzText(types.value(0)).toUpper();
        // When two types share a code, the lowest number is kept, because the rows come in
        // ascending order.
        if (!numeros.contains(code))
            numeros.insert(code, types.value(1).toInt());
    }
    QHash<int, int> remplace; // obsolete number -> replacement number
    for (const Obsolete &o : typesObsoletes(db)) {
        const auto it = numeros.constFind(o.remplacement.toUpper());
        // An unknown replacement code, or a number above kBitMax, gets no entry, so the loop below
        // copies the obsolete bit unchanged.
        if (it != numeros.cend() && *it <= kBitMax)
            remplace.insert(o.valeur, *it);
    }
    if (remplace.isEmpty())
        return;

    Transaction transaction(db);
    Statement ecriture(db, QStringLiteral("UPDATE tCompetition SET typelicenceaut = ? WHERE nocompetition = ?"));
    QSqlQuery competitions = db.query(
        QStringLiteral("SELECT nocompetition, typelicenceaut FROM tCompetition WHERE typelicenceaut IS NOT NULL "
                       "ORDER BY nocompetition"));
    QList<std::pair<QVariant, qint32>> changees;
    while (competitions.next()) {
        // The column holds a signed number; the cast recovers the 32 bits, so a stored -1 reads as
        // all bits set.
        const quint32 masque = static_cast<quint32>(competitions.value(1).toLongLong());
        quint32 nouveau = 0;
        bool change = false;
        for (int bit = 0; bit < 32; ++bit) {
            if ((masque & (1u << bit)) == 0)
                continue;
            // Bits are read from the original mask and written to a new one, so a replacement is
            // not itself replaced in the same run. With 2 replaced by 4, mask 22 (bits 1, 2 and 4)
            // becomes 18: bit 4 is set twice and counts once.
            const auto it = remplace.constFind(bit);
            if (it == remplace.cend()) {
                nouveau |= 1u << bit;
                continue;
            }
            nouveau |= 1u << *it;
            change = true;
        }
        if (change)
            changees.append({competitions.value(0), static_cast<qint32>(nouveau)});
    }
    // Written only after the reading loop has ended, so the table is not modified while it is
    // being walked through.
    for (const auto &[numero, masque] : changees)
        ecriture.exec({masque, numero});
    transaction.commit();
}

} // namespace qp::reference_import
