/*
 * Gives the number of a competition's team from its name and index, inserting the team when the
 * search finds none. One set of fields serves both steps: two of them make the search condition,
 * and all of them go into the new row.
 */
#include "model/athletes/SaisieDonnee.h"

#include "core/Names.h"
#include "model/competition/RowInsert.h"
#include "platform/Database.h"

namespace qp::athletes
{

qint32 AddEquipeIfNotExist(Database &db, qint32 noCompetition, const OrderedDict &champs)
{
    const QVariant nom = champs.value(QStringLiteral("nomequipe"));
    const QVariant indice = champs.value(QStringLiteral("indiceequipe"));
    // The same team name whatever its accents and case.
    const SqlStatement memeNom = names::sameAs(names::folded(u"NomEquipe"), nom.toString());
    QString sql = QStringLiteral("SELECT NoEquipe FROM tEquipe WHERE NoCompetition = ? AND ") + memeNom.sql;
    QVariantList params{noCompetition};
    params << memeNom.params;
    // SQL's "= NULL" is never true, so a team without index needs its own test to be found.
    if (indice.isNull()) {
        sql += QStringLiteral(" AND IndiceEquipe IS NULL");
    } else {
        sql += QStringLiteral(" AND IndiceEquipe = ?");
        params << indice;
    }
    // When several teams match, the lowest number is taken.
    const QVariant trouve = db.scalar(sql + QStringLiteral(" ORDER BY NoEquipe"), params);
    if (!trouve.isNull())
        return trouve.toInt();

    OrderedDict valeurs(KeyMode::LowerCase);
    for (const auto &[champ, valeur] : champs)
        valeurs.insert(champ, valeur);
    if (!nom.isNull())
        valeurs.insert(QStringLiteral("nomequipe"), properCase(nom.toString()));
    // Set after the copy, so the competition searched is also the one written, whatever `champs`
    // holds under that key.
    valeurs.insert(QStringLiteral("nocompetition"), noCompetition);
    return competition::insertRow(db, QStringLiteral("tEquipe"), valeurs);
}

} // namespace qp::athletes
