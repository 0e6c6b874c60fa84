/*
 * Finds, adds, updates and deletes the teams of a competition in tEquipe. Two look-ups differ on
 * the index: GetRstEquipe ignores one that is not a number, while TrouverEquipe takes an empty one
 * to mean a team stored without index. AddEquipeIfNotExist runs TrouverEquipe and, when it finds
 * nothing, AjouterEquipe inside one transaction. UpdateEquipe goes through GetRstEquipe and writes
 * over the first match or into a new row.
 */
#include "rules/EquipesSaisie.h"

#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "platform/Database.h"

namespace qp::rules
{

namespace
{
const QString kTeams = QStringLiteral("tEquipe");
// Ends in an open WHERE clause: callers append AND conditions, and the competition number must
// stay the first parameter because values are bound in placeholder order.
const QString kSelect = QStringLiteral("SELECT * FROM tEquipe WHERE NoCompetition = ?");
} // namespace

// Columns kept as QVariant let a caller tell Null from 0 or an empty text; the two numbers read
// with toInt turn Null into 0.
Equipe Equipe::fromRow(const QVariantMap &row)
{
    Equipe e;
    e.noEquipe = row.value(QStringLiteral("noequipe")).toInt();
    e.noCompetition = row.value(QStringLiteral("nocompetition")).toInt();
    e.noDept = row.value(QStringLiteral("nodept"));
    e.noLigue = row.value(QStringLiteral("noligue"));
    e.noClub = row.value(QStringLiteral("noclub"));
    e.nomEquipe = nzText(row.value(QStringLiteral("nomequipe")));
    e.indiceEquipe = row.value(QStringLiteral("indiceequipe"));
    e.typeParticipant = row.value(QStringLiteral("typeparticipant"));
    e.classementEq = Database::fromStored(row.value(QStringLiteral("classementeq")));
    e.categorie = row.value(QStringLiteral("categorie"));
    e.sexe = row.value(QStringLiteral("sexe"));
    return e;
}

QList<Equipe> GetRstEquipe(Database &db, TeamLookup mode, const QVariant &value, qint32 noCompetition,
                           const QVariant &indiceEquipe)
{
    QString sql = kSelect;
    QVariantList params{noCompetition};
    switch (mode) {
    case TeamLookup::ByName: {
        const SqlStatement nom = names::sameAs(names::folded(u"NomEquipe"), nzText(value));
        sql += QStringLiteral(" AND ") + nom.sql;
        params += nom.params;
        // An index that is not a number adds no condition, so the teams of that name come back
        // whatever their index.
        if (isNumeric(indiceEquipe)) {
            sql += QStringLiteral(" AND IndiceEquipe = ?");
            params << indiceEquipe;
        }
        break;
    }
    case TeamLookup::ByNumber:
        sql += QStringLiteral(" AND NoEquipe = ?");
        // A null or blank number is searched as 0.
        params << (isNullOrBlank(value) ? QVariant(0) : value);
        break;
    case TeamLookup::ByClub:
        sql += QStringLiteral(" AND NoClub = ?");
        params << nzText(value);
        break;
    }
    QList<Equipe> teams;
    for (const QVariantMap &row : db.rows(sql + QStringLiteral(" ORDER BY NoEquipe"), params))
        teams << Equipe::fromRow(row);
    return teams;
}

std::optional<qint32> TrouverEquipe(Database &db, qint32 noCompetition, const QString &nom, const QVariant &indice)
{
    const QString texteIndice = nzText(indice);
    SqlStatement q{QStringLiteral("SELECT NoEquipe FROM tEquipe WHERE NoCompetition = ? AND "), {noCompetition}};
    q += names::sameAs(names::folded(u"NomEquipe"), nom);
    // SQL equality never matches Null, so a missing index needs IS NULL. With "Lyon" stored
    // without index and "Lyon" with index 2, an empty index finds the first and 2 finds the
    // second.
    if (texteIndice.isEmpty()) {
        q.sql += QStringLiteral(" AND IndiceEquipe IS NULL");
    } else {
        q.sql += QStringLiteral(" AND IndiceEquipe = ?");
        q.params << texteIndice;
    }
    // The lowest number wins when several teams share the name and index, so repeated calls settle
    // on the same team.
    const QVariant found = db.scalar(q.sql + QStringLiteral(" ORDER BY NoEquipe LIMIT 1"), q.params);
    return found.isNull() ? std::nullopt : std::optional<qint32>(found.toInt());
}

EquipeNommee AddEquipeIfNotExist(Database &db, qint32 noCompetition, const OrderedDict &fields)
{
    Transaction t(db);
    const std::optional<qint32> found =
        TrouverEquipe(db, noCompetition, nzText(fields.value(QStringLiteral("nomequipe"))),
                      fields.value(QStringLiteral("indiceequipe")));
    // AjouterEquipe runs only when the look-up found nothing; if it throws, the commit below is
    // not reached.
    const EquipeNommee equipe =
        found ? EquipeNommee{*found, false} : EquipeNommee{AjouterEquipe(db, noCompetition, fields), true};
    t.commit();
    return equipe;
}

// The usage checks and the deletion are one statement, so no entry can slip in between them. The
// number is bound four times, once per placeholder. False covers both a team still in use and a
// number that does not exist.
bool SupprimerEquipeSansUsage(Database &db, qint32 noEquipe)
{
    return db.exec(QStringLiteral("DELETE FROM tEquipe WHERE NoEquipe = ? "
                                  "AND NOT EXISTS (SELECT 1 FROM tEngagement_Individuel WHERE NoEquipe = ?) "
                                  "AND NOT EXISTS (SELECT 1 FROM tEngagementEkiden WHERE NoEquipe = ?) "
                                  "AND NOT EXISTS (SELECT 1 FROM tResultatEquipe WHERE NoEquipe = ?)"),
                   {noEquipe, noEquipe, noEquipe, noEquipe}) > 0;
}

qint32 AjouterEquipe(Database &db, qint32 noCompetition, const OrderedDict &fields)
{
    OrderedDict values = fields;
    // A dictionary without a name leaves the column out of the write instead of storing an empty
    // name.
    if (values.contains(QStringLiteral("nomequipe")))
        values.insert(QStringLiteral("nomequipe"), names::cased(nzText(fields.value(QStringLiteral("nomequipe")))));
    // Set after the copy, so the argument replaces a competition number the dictionary may carry.
    values.insert(QStringLiteral("nocompetition"), noCompetition);
    return static_cast<qint32>(schema::writeRow(db, kTeams, values, std::nullopt));
}

qint32 UpdateEquipe(Database &db, TeamKey mode, const OrderedDict &fields, qint32 noCompetition)
{
    // By name no index is passed, so teams of every index match, and the first one has the lowest
    // number.
    const QList<Equipe> found =
        mode == TeamKey::ByName
            ? GetRstEquipe(db, TeamLookup::ByName, fields.value(QStringLiteral("nomequipe")), noCompetition)
            : GetRstEquipe(db, TeamLookup::ByNumber, fields.value(QStringLiteral("noequipe")), noCompetition);
    OrderedDict values = fields;
    // The number serves only to find the team. When it matches none, the new row is written
    // without it and the returned number may differ from the one asked for.
    values.remove(QStringLiteral("noequipe"));
    values.insert(QStringLiteral("nocompetition"), noCompetition);
    // The team's own name typed again in other letters or with blanks around
    // it is no change; another name is written without those blanks.
    if (const QString nom = QStringLiteral("nomequipe"); values.contains(nom) && !values.value(nom).isNull()) {
        const QVariant typed = values.value(nom).toString().trimmed();
        values.insert(nom, found.isEmpty() ? typed : names::typedOver(typed, found.first().nomEquipe));
    }
    return static_cast<qint32>(schema::writeRow(
        db, kTeams, values, found.isEmpty() ? std::nullopt : std::optional<qint64>(found.first().noEquipe)));
}

} // namespace qp::rules
