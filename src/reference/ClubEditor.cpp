/*
 * Reads clubs for editing and writes each one back as two rows, the club in tClub and its contact
 * details in tClubInfo. creer and modifier each open a transaction and hand over to ecrire, which
 * checks lengths, has valeursClub derive the stored values, refreshes the labels of dependent
 * clubs, then writes both rows. A snapshot taken by lu when the club is shown can be given back to
 * modifier or supprimer, so that changes made meanwhile by another workstation are detected.
 * Errors are thrown to the caller, and the commit is reached only when every step has succeeded.
 */
#include "reference/ClubEditor.h"

#include "core/Clock.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "platform/Database.h"
#include "reference/Clubs.h"

#include <QSqlQuery>

#include <algorithm>

namespace qp::reference
{

namespace
{

// Columns are read by position, so the query must select the number first and the name second.
QList<RefNommee> refs(Database &db, const QString &sql, const QVariantList &params)
{
    QList<RefNommee> out;
    QSqlQuery q = db.query(sql, params);
    while (q.next())
        out.append({nzText(q.value(0)), nzText(q.value(1))});
    return out;
}

// For references to another row: no choice is stored as Null, unlike the boxes handled by texte.
QVariant nullSiVide(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// A box's text: an empty box stores the empty text, not Null.
QVariant texte(const QString &t)
{
    // A null QString would be bound by Qt as Null, hence the explicit empty text.
    return t.isNull() ? QString("") : t;
}

void verifier(const QString &table, const QString &champ, const QString &valeur)
{
    schema::checkValueLength(table, champ, valeur);
}

} // namespace

QList<Ligue> ClubEditor::ligues() const
{
    QList<Ligue> out;
    for (const QVariantMap &r :
         m_db.rows(QStringLiteral("SELECT NoLigue, NomLigue, NoInterRegion FROM tLigue ORDER BY rowid")))
        out.append(Ligue::depuisLigne(r));
    return out;
}

QList<RefNommee> ClubEditor::departements(const QString &noLigue) const
{
    return refs(m_db,
                QStringLiteral("SELECT NoDept, NomDept FROM tDept WHERE NoLigue = ? ORDER BY NomDept%1, NoDept")
                    .arg(names::kCollate),
                {noLigue});
}

QList<RefNommee> ClubEditor::clubsMaitres(const QString &noLigue) const
{
    return refs(m_db,
                QStringLiteral("SELECT NoClub, NomClub FROM tClub WHERE %1 AND NoLigue = ? ORDER BY NomClub%2, NoClub")
                    .arg(sqlSansClubMaitre(), names::kCollate),
                {noLigue});
}

QList<RefNommee> ClubEditor::clubs() const
{
    return refs(
        m_db, QStringLiteral("SELECT NoClub, NomClub FROM tClub ORDER BY NomClub%1, NoClub").arg(names::kCollate), {});
}

// Nothing is returned only when the club itself is missing; a club without a contact row comes
// back with `contact` unset.
std::optional<ClubFiche> ClubEditor::fiche(const QString &noClub) const
{
    const auto club = m_db.rows(QStringLiteral("SELECT * FROM tClub WHERE NoClub = ?"), {noClub});
    if (club.isEmpty())
        return std::nullopt;
    ClubFiche f{Club::depuisLigne(club.first()), std::nullopt};
    const auto contact = m_db.rows(QStringLiteral("SELECT * FROM tClubInfo WHERE NoClub = ?"), {noClub});
    if (!contact.isEmpty())
        f.contact = ClubInfo::depuisLigne(contact.first());
    return f;
}

// Blank text gives no date, while other text gives whatever the parser returns, even an invalid
// date. Callers must test both, as valeursClub does.
std::optional<QDate> ClubEditor::dateRadiation(const QString &texte) const
{
    if (texte.trimmed().isEmpty())
        return std::nullopt;
    return parseDate(texte, m_clock.today());
}

QString ClubEditor::creer(const QString &prefixe, const ClubSaisie &saisie)
{
    Transaction t(m_db);
    // Picked inside the transaction that inserts the club, so the choice of the number and its use
    // are committed together.
    const QString numero = GetNoClubLibre(m_db, prefixe);
    ecrire(numero, saisie, true);
    t.commit();
    return numero;
}

// The master's number is blanked for a master club and the removal date for an active one, the
// same cases in which valeursClub stores Null. A leftover text in a box that does not count
// therefore never appears as a difference.
schema::ShownValues valeursAffichees(const ClubSaisie &s)
{
    const auto oui = [](bool b) { return b ? QStringLiteral("oui") : QStringLiteral("non"); };
    schema::ShownValues v{{QStringLiteral("Nom du club"), s.nomClub},
                          {QStringLiteral("Sigle du club"), s.sigleClub},
                          {QStringLiteral("Nature"), s.nature},
                          {QStringLiteral("Ligue"), s.noLigue},
                          {QStringLiteral("Club maître"), oui(s.clubMaitre)},
                          {QStringLiteral("Nom du club maître"), s.clubMaitre ? QString() : s.noClubMaitre},
                          {QStringLiteral("Club actif"), oui(s.clubActif)},
                          {QStringLiteral("Date radiation"), s.clubActif ? QString() : s.dateRadiation},
                          {QStringLiteral("Club étranger"), oui(s.clubEtranger)}};
    for (const ChampContact &c : kChampsContact)
        v.append({QString::fromLatin1(c.colonne), s.contact.*c.valeur});
    return v;
}

// Pairs the values on display with the rows as stored. A missing contact row is kept as an unset
// third member, which ecrire takes to mean that none existed when the club was read.
std::optional<ClubLu> ClubEditor::lu(const QString &noClub, const ClubSaisie &montre) const
{
    const schema::RowKey cle{{QStringLiteral("noclub"), noClub}};
    std::optional<schema::FieldValues> club = schema::readRow(m_db, QStringLiteral("tClub"), cle);
    if (!club)
        return std::nullopt;
    return ClubLu{montre, std::move(*club), schema::readRow(m_db, QStringLiteral("tClubInfo"), cle)};
}

// With `lu`, only what changed since the reading is written and collisions are thrown; without it,
// the typed values are written with no comparison.
void ClubEditor::modifier(const QString &noClub, const ClubSaisie &saisie, const std::optional<ClubLu> &lu)
{
    Transaction t(m_db);
    ecrire(noClub, saisie, false, lu);
    t.commit();
}

void ClubEditor::supprimer(const QString &noClub, const std::optional<ClubLu> &lu)
{
    Transaction t(m_db);
    // A club another workstation changed since it was shown is not deleted
    // unseen; one it deleted is gone as asked.
    if (lu) {
        try {
            schema::deleteRow(m_db, QStringLiteral("tClub"), {{QStringLiteral("noclub"), noClub}}, {lu->club});
        } catch (const Error &e) {
            const std::optional<schema::RowCollision> c = schema::collisionOf(e);
            // Only the "already deleted" collision is absorbed, so that the contact row is still
            // removed below. A changed club, or any other error, leaves before anything is
            // committed.
            if (!c || !c->deleted())
                throw;
        }
    }
    // Does the deletion when no `lu` was given; after a successful deleteRow it finds no row left.
    m_db.exec(QStringLiteral("DELETE FROM tClub WHERE NoClub = ?"), {noClub});
    // The contact row goes with its club: a later club of the same number
    // gets its own.
    m_db.exec(QStringLiteral("DELETE FROM tClubInfo WHERE NoClub = ?"), {noClub});
    t.commit();
}

// Derives the stored values from the typed ones, looking up the league's inter-region and the
// master's sigle. The field names are in lower case for the row functions, and ecrire also takes
// the values by position for its INSERT.
schema::FieldValues ClubEditor::valeursClub(const QString &noClub, const ClubSaisie &s) const
{
    // Copied from the league, never typed; it stays Null without a league.
    QVariant interRegion;
    if (!s.noLigue.isEmpty())
        interRegion = m_db.scalar(QStringLiteral("SELECT NoInterRegion FROM tLigue WHERE NoLigue = ?"), {s.noLigue});
    // A number left in the box of a master club is ignored. A club not marked as master but with
    // no number typed also ends up with Null, and is treated as a master from here on.
    const QVariant maitre = s.clubMaitre ? QVariant() : nullSiVide(s.noClubMaitre);
    QVariant dateRadie;
    // An active club stores no removal date, whatever its box holds, and that text is not even
    // checked. An inactive club may leave the date blank.
    if (!s.clubActif) {
        const auto d = dateRadiation(s.dateRadiation);
        if (d && !d->isValid())
            throw Error(rt::kTypeMismatch, QStringLiteral("La date de radiation n'est pas valide"));
        if (d)
            dateRadie = *d;
    }
    QString sigleMaitre;
    if (!maitre.isNull())
        sigleMaitre = nzText(m_db.scalar(QStringLiteral("SELECT SigleClub FROM tClub WHERE NoClub = ?"), {maitre}));
    Q_UNUSED(noClub);
    // This order must match the column list of the INSERT in ecrire, which binds the values by
    // position and adds the club number last.
    return {{QStringLiteral("sigleclub"), texte(s.sigleClub)},
            {QStringLiteral("nomclub"), texte(s.nomClub)},
            {QStringLiteral("interregion"), interRegion},
            {QStringLiteral("noligue"), nullSiVide(s.noLigue)},
            {QStringLiteral("nature"), texte(s.nature)},
            {QStringLiteral("noclubmaitre"), maitre},
            {QStringLiteral("clubactif"), Database::toStored(s.clubActif)},
            {QStringLiteral("dateradie"), dateRadie},
            {QStringLiteral("clubetranger"), Database::toStored(s.clubEtranger)},
            {QStringLiteral("libimpclubmsl"), GetLibImpClubMSL(maitre.isNull(), s.nomClub, sigleMaitre)}};
}

// Has to run inside the caller's transaction, since it may update several clubs before a collision
// is found on this one. All length checks come before the first write.
void ClubEditor::ecrire(const QString &noClub, const ClubSaisie &s, bool nouveau, const std::optional<ClubLu> &lu)
{
    const QString tClub = QStringLiteral("tClub");
    verifier(tClub, QStringLiteral("nomclub"), s.nomClub);
    verifier(tClub, QStringLiteral("sigleclub"), s.sigleClub);
    verifier(tClub, QStringLiteral("nature"), s.nature);
    QStringList colonnesContact;
    QVariantList contact;
    schema::FieldValues champsContact;
    // Builds the contact values twice: as parallel lists of columns and values for the plain SQL,
    // and as named fields for writeChanged. Each value must stay at the same position as its
    // column.
    for (const ChampContact &c : kChampsContact) {
        const QString colonne = QString::fromLatin1(c.colonne);
        verifier(QStringLiteral("tClubInfo"), colonne.toLower(), s.contact.*c.valeur);
        colonnesContact << colonne;
        contact << texte(s.contact.*c.valeur);
        champsContact.append({colonne.toLower(), texte(s.contact.*c.valeur)});
    }
    // Last on purpose: it fills the WHERE of the UPDATE and the final NoClub column of the INSERT,
    // so one list serves both statements.
    contact << noClub;

    const schema::FieldValues valeurs = valeursClub(noClub, s);
    const QVariant maitre = schema::valueOf(valeurs, QStringLiteral("noclubmaitre"));
    // Only a club without a master can have dependents whose label is built from its sigle. The
    // typed sigle is used because this club's row is not written yet, and a club recorded as its
    // own master is left out since its label is already in `valeurs`.
    if (maitre.isNull()) {
        // Its sub-sections show the new sigle at once.
        for (const QVariantMap &ligne : m_db.rows(
                 QStringLiteral("SELECT * FROM tClub WHERE NoClubMaitre = ? AND NoClub <> ?"), {noClub, noClub})) {
            const Club sous = Club::depuisLigne(ligne);
            m_db.exec(QStringLiteral("UPDATE tClub SET LibImpClubMSL = ? WHERE NoClub = ?"),
                      {GetLibImpClubMSL(false, sous.nomClub, s.sigleClub), sous.noClub});
        }
    }

    const schema::RowKey cle{{QStringLiteral("noclub"), noClub}};
    if (nouveau) {
        QVariantList ligne;
        for (const auto &[champ, valeur] : valeurs)
            ligne << valeur;
        // The eleventh value, after the ten from valeursClub.
        ligne << noClub;
        m_db.exec(QStringLiteral("INSERT INTO tClub (SigleClub, NomClub, InterRegion, NoLigue, Nature, NoClubMaitre, "
                                 "ClubActif, DateRadie, ClubEtranger, LibImpClubMSL, NoClub) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                  ligne);
    } else if (lu) {
        // What another workstation saved in a box left alone here stays; a
        // box it changed too is a collision, nothing written.
        schema::writeChanged(m_db, tClub, valeurs, cle, lu->club);
    } else {
        schema::writeRow(m_db, tClub, valeurs, cle, {});
    }

    // The contact row: replaced on creation (a row left by an older deletion
    // must not be taken over). An edited club without one gets one when
    // contact details were typed (stored only with a contact row, such a
    // club's edits were dropped without a word while the window showed them
    // saved); nothing typed there, none is made.
    const QString tClubInfo = QStringLiteral("tClubInfo");
    if (nouveau)
        m_db.exec(QStringLiteral("DELETE FROM tClubInfo WHERE NoClub = ?"), {noClub});
    // Both versions of the contact row are known, so only the changed boxes are written and the
    // plain SQL below is skipped.
    if (!nouveau && lu && lu->contact) {
        schema::writeChanged(m_db, tClubInfo, champsContact, cle, *lu->contact);
        return;
    }
    if (!nouveau && lu) {
        // None read: a box holding more than blanks was typed here (blanks
        // alone are an empty box).
        const bool saisi =
            std::ranges::any_of(champsContact, [](const auto &c) { return !c.second.toString().trimmed().isEmpty(); });
        if (!saisi)
            return;
        // One another workstation made meanwhile is not written over.
        if (m_db.scalar(QStringLiteral("SELECT count(*) FROM tClubInfo WHERE NoClub = ?"), {noClub}).toInt() > 0)
            throw Error(schema::kRecordChangedNumber,
                        QStringLiteral("Les coordonnées de ce club ont été saisies sur un autre poste depuis que "
                                       "vous l'avez lu : rien n'a été enregistré."),
                        schema::rowDeleted(tClubInfo).source());
    }
    // Zero without trying when the club is new or came with `lu`: those cases get this far only
    // when a contact row must be inserted. Otherwise the UPDATE itself shows whether a row exists.
    // The join supplies every " = ?" but the last: columns A and B give "A = ?, B = ?".
    const int modifiees = nouveau || lu ? 0
                                        : m_db.exec(QStringLiteral("UPDATE tClubInfo SET %1 = ? WHERE NoClub = ?")
                                                        .arg(colonnesContact.join(QStringLiteral(" = ?, "))),
                                                    contact);
    // One placeholder per contact column plus one for NoClub: two columns would give "?,?,?".
    if (modifiees == 0)
        m_db.exec(
            QStringLiteral("INSERT INTO tClubInfo (%1, NoClub) VALUES (%2?)")
                .arg(colonnesContact.join(QStringLiteral(", ")), QStringLiteral("?,").repeated(colonnesContact.size())),
            contact);
}

} // namespace qp::reference
