#include "model/athletes/SaisieDonnee.h"

#include "model/competition/RowInsert.h"
#include "platform/Database.h"

namespace qp::athletes
{

qint32 AddEquipeIfNotExist(Database &db, qint32 noCompetition, const OrderedDict &champs)
{
    const QVariant nom = champs.value(QStringLiteral("nomequipe"));
    const QVariant indice = champs.value(QStringLiteral("indiceequipe"));
    const QVariant trouve =
        indice.isNull()
            ? db.scalar(QStringLiteral("SELECT NoEquipe FROM tEquipe WHERE NoCompetition = ? AND NomEquipe = ? "
                                       "AND IndiceEquipe IS NULL ORDER BY NoEquipe"),
                        {noCompetition, nom})
            : db.scalar(QStringLiteral("SELECT NoEquipe FROM tEquipe WHERE NoCompetition = ? AND NomEquipe = ? "
                                       "AND IndiceEquipe = ? ORDER BY NoEquipe"),
                        {noCompetition, nom, indice});
    if (!trouve.isNull())
        return trouve.toInt();

    OrderedDict valeurs(KeyMode::LowerCase);
    for (const auto &[champ, valeur] : champs)
        valeurs.insert(champ, valeur);
    if (!nom.isNull())
        valeurs.insert(QStringLiteral("nomequipe"), properCase(nom.toString()));
    valeurs.insert(QStringLiteral("nocompetition"), noCompetition);
    return competition::insertRow(db, QStringLiteral("tEquipe"), valeurs);
}

} // namespace qp::athletes
