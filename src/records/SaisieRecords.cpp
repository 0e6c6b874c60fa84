/*
 * Lists, reads, checks, saves and deletes the rows of tRecord, and supplies the event list and
 * formats used when entering them. An entered record is first checked for its required fields and
 * sizes, then turned into column values, its signed performance following the sort order of the
 * event, and finally updated or inserted within a transaction. LireRecordLu takes the row as it
 * stood when shown; handed back to the save or the delete, it lets them notice what another
 * workstation did in between. Without it they write or delete directly.
 */
#include "records/SaisieRecords.h"

#include "core/MessageTable.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "records/TexteNonNul.h"

namespace qp::records
{

namespace
{

// Turns a row of kSelect into a display line; the map's keys are the column names in lower case.
LigneRecord ligneDe(const QVariantMap &r)
{
    LigneRecord l;
    l.noRecord = r.value(QStringLiteral("norecord")).toInt();
    l.codeAppel = nzText(r.value(QStringLiteral("codeappel")));
    l.nomEpreuve = nzText(r.value(QStringLiteral("nomepreuve")));
    l.codeFamille = nzText(r.value(QStringLiteral("codefamille")));
    l.categorie = nzText(r.value(QStringLiteral("categorie")));
    l.sexe = nzText(r.value(QStringLiteral("sexe")));
    l.niveau = nzText(r.value(QStringLiteral("record")));
    l.rattachement = nzText(r.value(QStringLiteral("rattachement")));
    l.chrono = nzText(r.value(QStringLiteral("chrono")));
    l.performance = nzText(r.value(QStringLiteral("performance")));
    // Stays a variant, so that a record without a signed value can be told from one whose value is
    // 0.
    l.performanceN = r.value(QStringLiteral("performancen"));
    l.nom = nzText(r.value(QStringLiteral("nom")));
    l.prenom = nzText(r.value(QStringLiteral("prenom")));
    l.nomClub = nzText(r.value(QStringLiteral("nomclub")));
    // A missing date gives an invalid QDate, which valeursRecord writes back as no value.
    l.dateRecord = r.value(QStringLiteral("daterecord")).toDate();
    return l;
}

// The LEFT JOIN keeps a record whose event is no longer in tEpreuve; its name and family are then
// missing. The text stops before any WHERE, which the callers add.
const QString kSelect = QStringLiteral("SELECT tRecord.*, tEpreuve.NomEpreuve AS NomEpreuve, tEpreuve.CodeFamille AS "
                                       "CodeFamille FROM tRecord LEFT JOIN tEpreuve ON tEpreuve.CodeAppel = "
                                       "tRecord.CodeAppel");

// The texts with the size of their field in tRecord.
struct TailleChamp {
    // Also handed back in a refusal, to tell which field is too long.
    const char *champ;
    int taille;
    // A pointer to member, so that one loop can measure different fields of a RecordSaisi.
    QString RecordSaisi::*valeur;
};
// The order decides which field is reported when several are too long. The club is not in the
// table: it is cut to 100 characters when saved instead of being refused.
const TailleChamp kTailles[] = {
    {"codeappel", 3, &RecordSaisi::codeAppel},
    {"categorie", 3, &RecordSaisi::categorie},
    {"sexe", 1, &RecordSaisi::sexe},
    {"record", 1, &RecordSaisi::niveau},
    {"rattachement", 5, &RecordSaisi::rattachement},
    {"chrono", 1, &RecordSaisi::chrono},
    {"performance", 12, &RecordSaisi::performance},
    {"nom", 20, &RecordSaisi::nom},
    {"prenom", 15, &RecordSaisi::prenom},
};

} // namespace

QList<LigneRecord> ListeRecords(Database &db, const FiltreRecords &f)
{
    // The condition that always holds lets each filter below start with AND, whichever of them is
    // the first one present.
    QString sql = kSelect + QStringLiteral(" WHERE 1 = 1");
    QVariantList params;
    // An empty filter adds nothing. The column name goes into the SQL text itself, so it must be a
    // constant from this code; only the value is bound. Family "Sp" and sex "F" give two
    // conditions with the values Sp and F, in that order.
    const auto condition = [&](const QString &valeur, const char *colonne) {
        if (valeur.isEmpty())
            return;
        sql += QStringLiteral(" AND ") + QLatin1String(colonne) + QStringLiteral(" = ?");
        params << valeur;
    };
    // "ttes" stands for no family filter. Any real family also drops the records whose event is
    // missing, since their CodeFamille is NULL after the join.
    if (f.famille != QLatin1String("ttes"))
        condition(f.famille, "tEpreuve.CodeFamille");
    condition(f.categorie, "tRecord.Categorie");
    condition(f.sexe, "tRecord.Sexe");
    condition(f.niveau, "tRecord.Record");
    condition(f.rattachement, "tRecord.Rattachement");
    // NoRecord comes last to settle ties: records alike in event, category, sex and level keep a
    // fixed order from one display to the next.
    sql += QStringLiteral(" ORDER BY tRecord.CodeAppel, tRecord.Categorie, tRecord.Sexe, tRecord.Record, "
                          "tRecord.NoRecord");
    QList<LigneRecord> lignes;
    for (const QVariantMap &r : db.rows(sql, params))
        lignes.append(ligneDe(r));
    return lignes;
}

std::optional<LigneRecord> LireRecord(Database &db, qint32 noRecord)
{
    const QList<QVariantMap> r = db.rows(kSelect + QStringLiteral(" WHERE tRecord.NoRecord = ?"), {noRecord});
    if (r.isEmpty())
        return std::nullopt;
    return ligneDe(r.front());
}

// Stops at the first refusal, required fields before sizes. Event, category and sex must hold more
// than blanks; the level, attachment, timing kind, performance and names may be empty and are only
// limited in length.
std::optional<RefusRecord> ControleRecord(const RecordSaisi &r)
{
    if (r.codeAppel.trimmed().isEmpty())
        return RefusRecord{QStringLiteral("Choisissez l'épreuve du record."), QStringLiteral("codeappel")};
    if (r.categorie.trimmed().isEmpty())
        return RefusRecord{GetLibErreur(customError(648)), QStringLiteral("categorie")};
    if (r.sexe.trimmed().isEmpty())
        return RefusRecord{QStringLiteral("Choisissez le sexe du record."), QStringLiteral("sexe")};
    // The size is taken untrimmed, as the text will be written: "SEM" fits the category, "SEM"
    // followed by a blank is refused.
    for (const TailleChamp &t : kTailles)
        if ((r.*t.valeur).size() > t.taille)
            return RefusRecord{GetLibErreur(customError(714)), QLatin1String(t.champ)};
    return std::nullopt;
}

namespace
{

// The values of tRecord a record writes, in the fields' order: a text left
// empty over a field that held no value (in `ancien`) leaves it without one.
schema::FieldValues valeursRecord(Database &db, const RecordSaisi &r, const std::optional<QVariantMap> &ancien)
{
    // The sign makes a smaller value the better one for every event, as the record search expects.
    // With "C" the number 1105 stays 1105; with another order, or when the event is not found, it
    // becomes -1105. A result of 700 then beats a record of 650, because -650 is greater than
    // -700.
    const bool croissant = nzText(db.scalar(QStringLiteral("SELECT OrdreTri FROM tEpreuve WHERE CodeAppel = ?"),
                                            {r.codeAppel})) == QLatin1String("C");
    const qint32 chiffres = ExtraireNombre(r.performance);
    // The order of these fields must match the column lists of the INSERT and UPDATE below, which
    // receive the values by position only. The attachment is not among the fields that can go back
    // to no value: the search compares it with the empty text for N, E and M, and SQL does not
    // find NULL equal to that.
    schema::FieldValues v{{QStringLiteral("codeappel"), texteNonNul(r.codeAppel)},
                          {QStringLiteral("categorie"), texteNonNul(r.categorie)},
                          {QStringLiteral("sexe"), texteNonNul(r.sexe)},
                          {QStringLiteral("record"), texteNonNul(r.niveau)},
                          {QStringLiteral("rattachement"), texteNonNul(r.rattachement)},
                          {QStringLiteral("chrono"), texteNonNul(r.chrono)},
                          {QStringLiteral("performance"), texteNonNul(r.performance)},
                          {QStringLiteral("performancen"), croissant ? chiffres : -chiffres},
                          {QStringLiteral("nom"), texteNonNul(r.nom)},
                          {QStringLiteral("prenom"), texteNonNul(r.prenom)},
                          {QStringLiteral("nomclub"), texteNonNul(r.nomClub.left(100))},
                          {QStringLiteral("daterecord"), r.dateRecord.isValid() ? QVariant(r.dateRecord) : QVariant()}};
    // A text left empty over a field that held no value leaves it without
    // one: the record is saved as its frame shows it, and a club or a name
    // it never had became an empty text at each save.
    if (ancien)
        for (auto &[champ, valeur] : v)
            if (QStringList{"record", "chrono", "performance", "nom", "prenom", "nomclub"}.contains(champ) &&
                valeur.toString().isEmpty() && ancien->value(champ).isNull())
                valeur = QVariant();
    return v;
}

// Drops the names and keeps the values in their order, for statements with positional
// placeholders.
QVariantList liste(const schema::FieldValues &v)
{
    QVariantList out;
    for (const auto &[champ, valeur] : v)
        out << valeur;
    return out;
}

} // namespace

// Pairs the title of each box with its text as entered, before any cut or conversion: the club is
// whole here, and the signed performance, which is derived, does not appear. A date that is not
// valid shows as an empty text.
schema::ShownValues valeursAffichees(const RecordSaisi &r)
{
    return {{QStringLiteral("Epreuve"), r.codeAppel},
            {QStringLiteral("Catégorie"), r.categorie},
            {QStringLiteral("Sexe"), r.sexe},
            {QStringLiteral("Niveau"), r.niveau},
            {QStringLiteral("Rattachement"), r.rattachement},
            {QStringLiteral("Chrono"), r.chrono},
            {QStringLiteral("Performance"), r.performance},
            {QStringLiteral("Nom"), r.nom},
            {QStringLiteral("Prénom"), r.prenom},
            {QStringLiteral("Club"), r.nomClub},
            {QStringLiteral("Date"),
             r.dateRecord.isValid() ? r.dateRecord.toString(QStringLiteral("dd/MM/yyyy")) : QString()}};
}

// Keeps the stored row beside the values shown. It has to be read when the record is displayed:
// read just before saving, it would already hold another workstation's changes and the comparison
// would find nothing. No result means that the row is gone.
std::optional<RecordLu> LireRecordLu(Database &db, qint32 noRecord, const RecordSaisi &montre)
{
    std::optional<schema::FieldValues> ligne = schema::readRow(db, QStringLiteral("tRecord"), noRecord);
    if (!ligne)
        return std::nullopt;
    return RecordLu{montre, std::move(*ligne)};
}

// Returns the number under which the record is stored. It differs from the one given when that row
// has disappeared and the record is inserted anew, so the caller must keep the returned number.
qint32 EnregistrerRecord(Database &db, const RecordSaisi &r, const std::optional<RecordLu> &lu)
{
    // The check is repeated here, before the transaction opens, so that a caller that skipped it
    // cannot write a text too long or a record without event, category or sex.
    if (const std::optional<RefusRecord> refus = ControleRecord(r))
        throw Error(customError(714), refus->message, QStringLiteral("EnregistrerRecord"));
    // Looking for the row and writing it share one transaction. Both paths that return commit
    // first; an exception leaves before the commit.
    Transaction t(db);
    if (r.noRecord) {
        // These six fields are the ones valeursRecord may leave without a value. A field missing
        // from the map reads as null there, so dropping a column from this SELECT would turn its
        // empty texts into NULL.
        const QList<QVariantMap> ancien =
            db.rows(QStringLiteral("SELECT Record, Chrono, Performance, Nom, Prenom, NomClub FROM tRecord "
                                   "WHERE NoRecord = ?"),
                    {*r.noRecord});
        if (!ancien.isEmpty()) {
            if (lu) {
                // What another workstation saved in a box left alone here
                // stays; a box it changed too is a collision. The empty
                // texts read as the row read held them.
                QVariantMap lue;
                // The row read is a list of pairs; valeursRecord needs to look its fields up by
                // name.
                for (const auto &[champ, valeur] : lu->ligne)
                    lue.insert(champ, valeur);
                schema::writeChanged(db, QStringLiteral("tRecord"), valeursRecord(db, r, lue),
                                     schema::rowKey(QStringLiteral("tRecord"), *r.noRecord), lu->ligne);
            } else {
                QVariantList p = liste(valeursRecord(db, r, ancien.first()));
                // Added last for the thirteenth placeholder, the one of the WHERE, after the
                // twelve column values.
                p << *r.noRecord;
                db.exec(QStringLiteral("UPDATE tRecord SET CodeAppel = ?, Categorie = ?, Sexe = ?, Record = ?, "
                                       "Rattachement = ?, Chrono = ?, Performance = ?, PerformanceN = ?, Nom = ?, "
                                       "Prenom = ?, NomClub = ?, DateRecord = ? WHERE NoRecord = ?"),
                        p);
            }
            t.commit();
            return *r.noRecord;
        }
        // Its row gone meanwhile (a reference records import, another
        // workstation): the record is added as a new one.
    }
    // With no former row to compare with, empty texts are written as they are. The result of the
    // insert is the number returned to the caller.
    const auto no = static_cast<qint32>(db.insert(
        QStringLiteral("INSERT INTO tRecord (CodeAppel, Categorie, Sexe, Record, Rattachement, Chrono, Performance, "
                       "PerformanceN, Nom, Prenom, NomClub, DateRecord) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        liste(valeursRecord(db, r, std::nullopt))));
    t.commit();
    return no;
}

void SupprimerRecord(Database &db, qint32 noRecord, const std::optional<RecordLu> &lu)
{
    // Without the row read, the delete is unconditional, and a number that no longer exists simply
    // matches nothing.
    if (!lu) {
        db.exec(QStringLiteral("DELETE FROM tRecord WHERE NoRecord = ?"), {noRecord});
        return;
    }
    // A record another workstation changed since it was shown is not
    // deleted unseen; one it deleted is gone as asked.
    try {
        schema::deleteRow(db, QStringLiteral("tRecord"), noRecord, {lu->ligne});
    } catch (const Error &e) {
        // Only a collision saying that the row is already deleted is absorbed. A changed row, or
        // an error that is not a collision, is thrown again unaltered for the caller to report.
        const std::optional<schema::RowCollision> c = schema::collisionOf(e);
        if (!c || !c->deleted())
            throw;
    }
}

// A final "x" in the mask marks a last position that depends on the timing kind. With "00.0x",
// kind "E" or none keeps the whole mask, "M" gives "00.0", and another kind gives a null text. A
// mask without the final "x" is returned whatever the kind.
QString GetFormatPerfChrono(const QString &masque, const QString &chrono)
{
    if (!masque.endsWith(QLatin1Char('x')) || chrono == QLatin1String("E") || chrono.isEmpty())
        return masque;
    if (chrono == QLatin1String("M"))
        return masque.chopped(1);
    return QString();
}

// Follows French usage, where zero is singular: "0 record", "1 record", "2 records".
QString TexteNbRecords(int n)
{
    return QString::number(n) + QStringLiteral(" record") + (n >= 2 ? QStringLiteral("s") : QString());
}

// Lists the events of tEpreuve whether or not they have a record yet, so that a first one can be
// entered.
QList<EpreuveRecord> EpreuvesRecord(Database &db)
{
    QList<EpreuveRecord> out;
    for (const QVariantMap &r :
         db.rows(QStringLiteral("SELECT CodeAppel, NomEpreuve FROM tEpreuve ORDER BY CodeAppel")))
        out.append({nzText(r.value(QStringLiteral("codeappel"))), nzText(r.value(QStringLiteral("nomepreuve")))});
    return out;
}

// The code is a variant and is bound as it comes: a null one equals no row in SQL and gives no
// result, like an unknown event. The event's Chrono is passed on unconverted, so the caller can
// still tell a missing value from an empty text.
std::optional<FormatEpreuveRecord> LireFormatEpreuve(Database &db, const QVariant &codeAppel)
{
    const QList<QVariantMap> r =
        db.rows(QStringLiteral("SELECT FormatPerf, Chrono FROM tEpreuve WHERE CodeAppel = ?"), {codeAppel});
    if (r.isEmpty())
        return std::nullopt;
    return FormatEpreuveRecord{nzText(r.front().value(QStringLiteral("formatperf"))),
                               r.front().value(QStringLiteral("chrono"))};
}

} // namespace qp::records
