/*
 * Manages the candidate rows of tRecordAthlete: adds one from a result, copies one, deletes
 * several, and finds the standing record a claim is compared with. A candidate points either to an
 * individual result through NoResultat1 or to an ekiden entry through NoResultat2, and several
 * candidates may share the same one. Deletion therefore clears the record mark of a result only
 * once no candidate refers to it. Copying and deleting take the values the window read and refuse
 * a row that has changed since.
 */
#include "rules/CandidatsRecord.h"

#include "core/HelpersSql.h"
#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "platform/Database.h"
#include "records/RecordLabels.h"
#include "records/RecordQueries.h"
#include "rules/DetectionRecords.h"

#include <QSet>

namespace qp::rules
{

// A non-zero noResultat selects the individual query and noEngagement is then ignored; with 0 the
// ekiden entry is used. Both queries return the same column names, so the rest is common. Nothing
// is inserted when the row, or the race or event it is inner-joined to, is not found. A missing
// athlete or team only leaves its columns null.
std::optional<qint32> AjouterCandidatResultat(Database &db, qint32 noResultat, qint32 noEngagement)
{
    // The row of the result as the candidates query gives it.
    const QList<QVariantMap> lignes =
        noResultat != 0
            ? db.rows(QStringLiteral("SELECT A.Categorie, A.Sexe, A.NoLigue, A.NoDept, C.CodeAppel, E.NomEpreuve,"
                                     " E.TypeRecord FROM tResultat R"
                                     " LEFT JOIN tEngagement_Individuel EI ON EI.NoEngagement = R.NoEngagement"
                                     " LEFT JOIN tAthlete A ON A.NoAthlete = EI.NoAthlete"
                                     " INNER JOIN tCourse C ON C.NoCourse = R.NoCourse"
                                     " LEFT JOIN tEpreuve E ON E.CodeAppel = C.CodeAppel WHERE R.NoResultat = ?"),
                      {noResultat})
            : db.rows(QStringLiteral("SELECT Q.Categorie, Q.Sexe, Q.NoLigue, Q.NoDept, P.CodeAppel, E.NomEpreuve,"
                                     " E.TypeRecord FROM tEngagementEkiden K"
                                     " LEFT JOIN tEquipe Q ON Q.NoEquipe = K.NoEquipe"
                                     " INNER JOIN tEpreuveCompetitionEk P"
                                     " ON P.NoEpreuveCompetition = K.NoEpreuveCompetition"
                                     " LEFT JOIN tEpreuve E ON E.CodeAppel = P.CodeAppel WHERE K.NoEngagement = ?"),
                      {noEngagement});
    if (lignes.isEmpty())
        return std::nullopt;
    const QVariantMap &r = lignes.front();
    // Kept as a variant so that a null category is stored as it was read; only the label needs it
    // as text.
    const QVariant categorie = r.value(QStringLiteral("categorie"));
    const QString typeRecord = nzText(r.value(QStringLiteral("typerecord")));
    const QString libelle = records::GetLibelleRecord({.codeAppel = nzText(r.value(QStringLiteral("codeappel"))),
                                                       .nomEpreuve = nzText(r.value(QStringLiteral("nomepreuve"))),
                                                       .categorie = nzText(categorie),
                                                       .sexe = nzText(r.value(QStringLiteral("sexe"))),
                                                       .niveau = QString(),
                                                       .typeRecord = typeRecord,
                                                       .noLigue = nzText(r.value(QStringLiteral("noligue"))),
                                                       .noDept = nzText(r.value(QStringLiteral("nodept")))});
    // Exactly one of the two reference columns is filled and the other stays NULL.
    // SupprimerCandidats relies on this to tell an individual result from an ekiden entry.
    return static_cast<qint32>(
        db.insert(QStringLiteral("INSERT INTO tRecordAthlete (NoResultat1, NoResultat2, CategorieRecord, TypeRecord, "
                                 "LibRecord, StatutIH) VALUES (?, ?, ?, ?, ?, 0)"),
                  {noResultat != 0 ? QVariant(noResultat) : QVariant(),
                   noResultat != 0 ? QVariant() : QVariant(noEngagement), categorie, typeRecord, libelle}));
}

// Only the first row counts, so the order given by the query decides which record is returned. No
// row means that there is no record to compare with, which is not an error.
std::optional<RecordActuel> RechercherRecordActuel(Database &db, const Revendication &c)
{
    const SqlStatement s =
        records::GetRequeteRecordEpreuve({c.codeAppel, c.categorie, c.sexe, c.niveau, c.noLigue, c.noDept});
    const QList<QVariantMap> lignes = db.rows(s.sql, s.params);
    if (lignes.isEmpty())
        return std::nullopt;
    const QVariantMap &r = lignes.front();
    return RecordActuel{r.value(QStringLiteral("performance")), r.value(QStringLiteral("performancen")),
                        r.value(QStringLiteral("nom")), r.value(QStringLiteral("prenom"))};
}

qint32 DupliquerCandidat(Database &db, qint32 noRecordAthlete, const schema::FieldValues &lu)
{
    // A copy of the candidate as the window shows it: one another
    // workstation changed or deleted since is not copied unseen. An INSERT
    // that copies no row leaves the connection's last key as it was, another
    // candidate's.
    Transaction t(db);
    // The check shares the transaction with the copy, so the row compared is the row copied.
    schema::checkRow(db, QStringLiteral("tRecordAthlete"), noRecordAthlete, {lu});
    // The key is left out of the column list, so the copy gets its own. Everything else is carried
    // over except StatutIH, which restarts at 0: a candidate with StatutIH 1 gives a copy with 0,
    // on the same result.
    if (db.exec(QStringLiteral(
                    "INSERT INTO tRecordAthlete (NoResultat1, NoResultat2, PerformanceRef, PerformanceRefN, Record,"
                    " CategorieRecord, NomRef, PrenomRef, TypeRecord, StatutIH, LibRecord)"
                    " SELECT NoResultat1, NoResultat2, PerformanceRef, PerformanceRefN, Record, CategorieRecord,"
                    " NomRef, PrenomRef, TypeRecord, 0, LibRecord FROM tRecordAthlete WHERE NoRecordAthlete = ?"),
                {noRecordAthlete}) == 0)
        throw schema::rowDeleted(QStringLiteral("tRecordAthlete"));
    // Must directly follow the INSERT on this connection, as another insert in between would
    // change the value.
    const auto copie = static_cast<qint32>(db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
    t.commit();
    return copie;
}

// Works in two passes within one transaction: first all the deletions, then the marks. The marks
// must wait, because a result may have several candidates in the same list.
void SupprimerCandidats(Database &db, const QList<std::pair<qint32, schema::FieldValues>> &candidats)
{
    Transaction t(db);
    QList<std::pair<QVariant, QVariant>> resultats;
    QSet<QString> vus;
    // Only while each holds what the window read: a candidate another
    // workstation changed since is not deleted unseen, nor any other (the
    // mark of its result goes with the same transaction). One it deleted is
    // gone as asked.
    qsizetype changes = 0;
    for (const auto &[no, lu] : candidats) {
        try {
            schema::deleteRow(db, QStringLiteral("tRecordAthlete"), no, {lu});
        } catch (const Error &e) {
            // Any error that is not a row collision stops the whole deletion at once. A changed
            // row is counted and the loop goes on, so the message gives the full number. A row
            // already deleted is not counted, but its result still goes to the second pass.
            const std::optional<schema::RowCollision> c = schema::collisionOf(e);
            if (!c)
                throw;
            if (!c->deleted())
                ++changes;
        }
        const QVariant res1 = schema::valueOf(lu, QStringLiteral("noresultat1"));
        const QVariant res2 = schema::valueOf(lu, QStringLiteral("noresultat2"));
        // The dash keeps the two columns apart: 12 as an individual result and 12 as an ekiden
        // entry give different keys. Candidates sharing a result are thus checked once.
        const QString cle = nzText(res1) + QLatin1Char('-') + nzText(res2);
        if (!vus.contains(cle)) {
            vus.insert(cle);
            resultats.append({res1, res2});
        }
    }
    // Thrown before the commit, so a single changed candidate keeps the others from being deleted
    // too.
    if (changes > 0)
        throw schema::notDeleted(changes, QStringLiteral("tRecordAthlete"));
    for (const auto &[res1, res2] : resultats) {
        const bool individuel = !res1.isNull();
        // A candidate with neither reference has no result whose mark could be cleared.
        if (!individuel && res2.isNull())
            continue;
        const QVariant reste =
            db.scalar(individuel ? QStringLiteral("SELECT 1 FROM tRecordAthlete WHERE NoResultat1 = ?")
                                 : QStringLiteral("SELECT 1 FROM tRecordAthlete WHERE NoResultat2 = ?"),
                      {individuel ? res1 : res2});
        // No row came back, so the last candidate of this result is gone. If candidates 7 and 8
        // share a result, deleting 7 alone leaves the mark in place, while deleting both clears
        // it.
        if (!reste.isValid())
            EffacerMarqueRecord(db, individuel ? res1 : QVariant(), individuel ? QVariant() : res2);
    }
    t.commit();
}

// The plural starts at 2, and the second part appears only when i is below n. For n = 3 and i = 1
// the text is "3 records identifiés ,seulement 1 en instance d'homologation"; for n = 2 and i = 2
// it is just "2 records identifiés".
QString TexteNbRecord(int n, int i)
{
    const QString s = n > 1 ? QStringLiteral("s") : QString();
    QString texte = QString::number(n) + QStringLiteral(" record") + s + QStringLiteral(" identifié") + s;
    if (i < n)
        // The blank goes before the comma, not after: the counter's own text.
        texte += QStringLiteral(" ,") +
                 (i > 0 ? QStringLiteral("seulement ") + QString::number(i) : QStringLiteral("aucun")) +
                 QStringLiteral(" en instance d'homologation");
    return texte;
}

} // namespace qp::rules
