/*
 * Reads, adds, deletes and imports the qualification criteria of a race or of an Ekiden event. An
 * import takes the proposals from tClassementQualif and the rows already held in tQualifCourse,
 * both in the grid's order, and remplacerCriteres pairs them by position. Existing rows are
 * overwritten first, so they keep their keys, and only the difference in number is added or
 * deleted. Race and Ekiden criteria share one table and differ by the column that links them,
 * NoCourse or NoEpreuveCompetition, so each query must filter on the right one.
 */
#include "rules/CriteresQualif.h"

#include "core/Performance.h"
#include "platform/Database.h"

namespace qp::rules
{

namespace
{

// The fields of a criterion copied from a proposal, by name.
const QStringList kChampsCopies = {QStringLiteral("categorie"),       QStringLiteral("sexe"),
                                   QStringLiteral("nbathleteqind"),   QStringLiteral("perfmin"),
                                   QStringLiteral("perfminn"),        QStringLiteral("conditionq"),
                                   QStringLiteral("uniteconditionq"), QStringLiteral("nbqeq")};

// ORDER BY of the grid's order on table alias `a`, the key last so that ties
// keep one order.
QString ordre(const TriQualif &tri, const QString &alias, const QString &cle)
{
    // A column name cannot be bound as a value, so the sort field is put into the SQL as text and
    // must come from the list in champTriQualif; an unknown name sorts by category.
    const QString champ = champTriQualif(tri.champ).value_or(QStringLiteral("categorie"));
    // Alias q, field "sexe" descending and key NoQualifCourse give "ORDER BY q.sexe DESC,
    // q.NoQualifCourse". The key stays ascending in both directions.
    return QStringLiteral(" ORDER BY %1.%2%3, %1.%4")
        .arg(alias, champ, tri.decroissant ? QStringLiteral(" DESC") : QString(), cle);
}

} // namespace

// Only a selector that is not given takes the default. An empty text that is given stays empty,
// which LireCriteresProposes reads as "no sex" or "no event code".
CleQualif resoudre(const SelecteursQualif &s, const CleQualif &d)
{
    // The values go in by position and are all read alike, so their order must follow that of the
    // fields of CleQualif.
    return {s.categorie.value_or(d.categorie),       s.sexe.value_or(d.sexe),
            s.noTypeCompet.value_or(d.noTypeCompet), s.niveauCompet.value_or(d.niveauCompet),
            s.codeAppel.value_or(d.codeAppel),       s.typeCross.value_or(d.typeCross)};
}

QualifCourseRow QualifCourseRow::fromFields(const QVariantMap &f)
{
    QualifCourseRow r;
    r.noQualifCourse = f.value(QStringLiteral("noqualifcourse")).toInt();
    r.noCourse = f.value(QStringLiteral("nocourse")).toInt();
    r.categorie = f.value(QStringLiteral("categorie")).toString();
    r.sexe = f.value(QStringLiteral("sexe")).toString();
    r.nbAthleteQInd = f.value(QStringLiteral("nbathleteqind"));
    r.perfMin = f.value(QStringLiteral("perfmin")).toString();
    // The text of a Null is "", so this flag is what still tells a Null minimum performance from
    // an empty one.
    r.perfMinNull = f.value(QStringLiteral("perfmin")).isNull();
    r.perfMinN = f.value(QStringLiteral("perfminn"));
    r.conditionQ = f.value(QStringLiteral("conditionq"));
    r.uniteConditionQ = f.value(QStringLiteral("uniteconditionq")).toString();
    return r;
}

std::optional<QString> champTriQualif(const QString &champ)
{
    static const QStringList champs = {QStringLiteral("categorie"),       QStringLiteral("sexe"),
                                       QStringLiteral("nbathleteqind"),   QStringLiteral("perfmin"),
                                       QStringLiteral("perfminn"),        QStringLiteral("conditionq"),
                                       QStringLiteral("uniteconditionq"), QStringLiteral("noqualifcourse")};
    // The name is matched in lower case and returned that way, so "PerfMin" gives "perfmin".
    const QString c = champ.toLower();
    if (champs.contains(c))
        return c;
    return std::nullopt;
}

QList<QualifCourseRow> LireCriteresCourse(Database &db, qint32 noCourse, const TriQualif &tri)
{
    QList<QualifCourseRow> out;
    for (const QVariantMap &r : db.rows(QStringLiteral("SELECT q.* FROM tQualifCourse q WHERE q.NoCourse = ?") +
                                            ordre(tri, QStringLiteral("q"), QStringLiteral("NoQualifCourse")),
                                        {noCourse}))
        out << QualifCourseRow::fromFields(r);
    return out;
}

// The row q that matches the key only supplies its CodeCommun; the rows returned are all those,
// q1, that share this code. They can therefore carry another category or sex than the one asked
// for.
QList<QVariantMap> LireCriteresProposes(Database &db, const CleQualif &cle, const TriQualif &tri)
{
    QString sql = QStringLiteral("SELECT q1.* FROM tClassementQualif q "
                                 "JOIN tClassementQualif q1 ON q.CodeCommun = q1.CodeCommun "
                                 "WHERE q.Categorie = ? AND ");
    QVariantList params{cle.categorie};
    // Rows without sex are stored as Null, which an equality never finds, hence the separate test
    // that binds no value.
    if (cle.sexe.isEmpty()) {
        sql += QStringLiteral("q.Sexe IS NULL");
    } else {
        sql += QStringLiteral("q.Sexe = ?");
        params << cle.sexe;
    }
    sql += QStringLiteral(" AND q.NoTypeCompet = ? AND q.NiveauCompet = ?");
    params << cle.noTypeCompet << cle.niveauCompet;
    if (cle.codeAppel.isEmpty()) {
        sql += QStringLiteral(" AND q.CodeAppel IS NULL");
    } else {
        sql += QStringLiteral(" AND q.CodeAppel = ?");
        params << cle.codeAppel;
    }
    // No cross type is the empty text, never Null.
    sql += QStringLiteral(" AND q.TypeCross = ifnull(?, '')");
    // A null QString may be bound as NULL; ifnull turns it into the empty text, so that the
    // comparison can still match.
    params << cle.typeCross;
    return db.rows(sql + ordre(tri, QStringLiteral("q1"), QStringLiteral("rowid")), params);
}

namespace
{
// Whose criteria an import replaces: a race's, or an Ekiden event's (its
// rows keyed by the event, their race left Null).
enum class LienCriteres { Course, EpreuveEkiden };

// The own rows overwritten in order by the proposals (keeping their keys),
// rows added or left-over rows deleted; the race's number of qualified
// teams becomes the first proposal's.
BilanImportQualif remplacerCriteres(Database &db, LienCriteres lien, qint32 numero, qint32 noCourse,
                                    const QList<QVariantMap> &proposes, const QList<QualifCourseRow> &propres)
{
    // With 5 proposals and 3 own rows, 3 are overwritten and 2 added; with 2 proposals and 5 own
    // rows, 2 are overwritten and 3 deleted. The callers open the transaction around these writes.
    BilanImportQualif bilan;
    bilan.proposes = proposes.size();
    if (!proposes.isEmpty()) {
        // A Null number of teams is stored as Null in the race but reported as 0 in the result.
        const QVariant nbQEq = proposes.first().value(QStringLiteral("nbqeq"));
        db.exec(QStringLiteral("UPDATE tCourse SET NbQEq = ? WHERE NoCourse = ?"), {nbQEq, noCourse});
        bilan.nbEquipeQ = nbQEq.isNull() ? 0 : nbQEq.toInt();
    }
    const QString champLien =
        lien == LienCriteres::Course ? QStringLiteral("NoCourse") : QStringLiteral("NoEpreuveCompetition");
    // The assignments and the values below both run through kChampsCopies, which keeps each
    // placeholder in line with its value. A field added to that list is picked up by the UPDATE
    // and the INSERT alike.
    QString affectations;
    for (const QString &c : kChampsCopies)
        affectations += (affectations.isEmpty() ? QString() : QStringLiteral(", ")) + c + QStringLiteral(" = ?");
    for (qsizetype i = 0; i < proposes.size(); ++i) {
        QVariantList valeurs;
        for (const QString &c : kChampsCopies)
            valeurs << proposes[i].value(c);
        if (i < propres.size()) {
            // The link is written again along with the copied fields; its value comes first and
            // the row's key last, as the placeholders stand.
            db.exec(QStringLiteral("UPDATE tQualifCourse SET %1 = ?, %2 WHERE NoQualifCourse = ?")
                        .arg(champLien, affectations),
                    QVariantList{numero} + valeurs + QVariantList{propres[i].noQualifCourse});
            ++bilan.remplaces;
        } else {
            // One placeholder for the link plus one for each copied field: 1 + 8 = 9 values.
            db.exec(QStringLiteral("INSERT INTO tQualifCourse (%1, %2) VALUES (?%3)")
                        .arg(champLien, kChampsCopies.join(QStringLiteral(", ")),
                             QStringLiteral(", ?").repeated(kChampsCopies.size())),
                    QVariantList{numero} + valeurs);
            ++bilan.ajoutes;
        }
    }
    // Without any proposal this loop starts at 0 and deletes all the own rows, while the race's
    // number of qualified teams is left as it was.
    for (qsizetype i = proposes.size(); i < propres.size(); ++i) {
        db.exec(QStringLiteral("DELETE FROM tQualifCourse WHERE NoQualifCourse = ?"), {propres[i].noQualifCourse});
        ++bilan.supprimes;
    }
    return bilan;
}
} // namespace

BilanImportQualif UpdateQualif(Database &db, qint32 noCourse, const CleQualif &cle, const TriQualif &tri)
{
    // Opened before the lists are read, so that the pairing and the writes belong to the same
    // transaction.
    Transaction t(db);
    // The race number is passed twice: once as the link of the criteria, once as the race whose
    // NbQEq is updated.
    const BilanImportQualif bilan =
        remplacerCriteres(db, LienCriteres::Course, noCourse, noCourse, LireCriteresProposes(db, cle, tri),
                          LireCriteresCourse(db, noCourse, tri));
    t.commit();
    return bilan;
}

QList<QualifCourseRow> LireCriteresEpreuveEkiden(Database &db, qint32 noEpreuveEk, const TriQualif &tri)
{
    QList<QualifCourseRow> out;
    for (const QVariantMap &r :
         db.rows(QStringLiteral("SELECT q.* FROM tQualifCourse q WHERE q.NoEpreuveCompetition = ?") +
                     ordre(tri, QStringLiteral("q"), QStringLiteral("NoQualifCourse")),
                 {noEpreuveEk}))
        out << QualifCourseRow::fromFields(r);
    return out;
}

// The criteria belong to the event and so serve every race that points to it, but NbQEq is updated
// only in the race given. The event code and cross type of the key are not used here, and the sex
// is always compared by equality.
BilanImportQualif UpdateQualifEkiden(Database &db, qint32 noCourse, const CleQualif &cle, const TriQualif &tri)
{
    const qint32 epreuve =
        db.scalar(QStringLiteral("SELECT NoEpreuveCompetitionEk FROM tCourse WHERE NoCourse = ?"), {noCourse}).toInt();
    // The Ekiden proposals: the official Ekiden code, whatever the cross type.
    const QList<QVariantMap> proposes = db.rows(
        QStringLiteral("SELECT q1.* FROM tClassementQualif q JOIN tClassementQualif q1 ON q.CodeCommun = q1.CodeCommun "
                       "WHERE q.Categorie = ? AND q.Sexe = ? AND q.NoTypeCompet = ? AND q.NiveauCompet = ? "
                       "AND q.CodeAppel = ?") +
            ordre(tri, QStringLiteral("q1"), QStringLiteral("rowid")),
        {cle.categorie, cle.sexe, cle.noTypeCompet, cle.niveauCompet, kCodeAppelEkiden});
    Transaction t(db);
    // The criteria are linked by the event number, while noCourse still names the race to update.
    const BilanImportQualif bilan = remplacerCriteres(db, LienCriteres::EpreuveEkiden, epreuve, noCourse, proposes,
                                                      LireCriteresEpreuveEkiden(db, epreuve, tri));
    t.commit();
    return bilan;
}

// The new row holds only its link to the event; its criterion fields are left for later updates.
qint32 AddCritereQualifEkiden(Database &db, qint32 noEpreuveEk)
{
    return static_cast<qint32>(
        db.insert(QStringLiteral("INSERT INTO tQualifCourse (NoEpreuveCompetition) VALUES (?)"), {noEpreuveEk}));
}

void DeleteAllCritereQualifEkiden(Database &db, qint32 noEpreuveEk)
{
    db.exec(QStringLiteral("DELETE FROM tQualifCourse WHERE NoEpreuveCompetition = ?"), {noEpreuveEk});
}

qint32 AddCritereQualif(Database &db, qint32 noCourse)
{
    db.exec(QStringLiteral("INSERT INTO tQualifCourse (NoCourse) VALUES (?)"), {noCourse});
    // Gives the rowid of the last insert on this connection, so no other insert may come between
    // the two statements.
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

void DeleteCritereQualif(Database &db, const QList<qint32> &noQualifCourses)
{
    // An empty selection returns before a transaction is opened.
    if (noQualifCourses.isEmpty())
        return;
    // One transaction covers the whole selection, with a single commit after the last row.
    Transaction t(db);
    for (const qint32 no : noQualifCourses)
        db.exec(QStringLiteral("DELETE FROM tQualifCourse WHERE NoQualifCourse = ?"), {no});
    t.commit();
}

// Rows keyed by an Ekiden event have no NoCourse and are not touched; DeleteAllCritereQualifEkiden
// removes those.
void DeleteAllCritereQualif(Database &db, qint32 noCourse)
{
    db.exec(QStringLiteral("DELETE FROM tQualifCourse WHERE NoCourse = ?"), {noCourse});
}

} // namespace qp::rules
