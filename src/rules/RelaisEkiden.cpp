#include "rules/RelaisEkiden.h"

#include "core/MessageTable.h"
#include "platform/Database.h"
#include "rules/PlagesExclusion.h"

#include <algorithm>

namespace qp::rules
{

namespace
{
const QString kSourceRelais = QStringLiteral("cAthleteRelais");

struct RelaisEquipe {
    qint32 noCompositionRelais = 0;
    qint32 noEngagement = 0;
    qint32 ordre = 0;
    QVariant dossard;
};

std::optional<RelaisEquipe> lireRelais(Database &db, qint32 noCompositionRelais)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT NoEngagement, OrdreAthlete, Dossard FROM tCompositionRelais "
                                          "WHERE NoCompositionRelais = ?"),
                           {noCompositionRelais});
    if (!q.next())
        return std::nullopt;
    return RelaisEquipe{noCompositionRelais, q.value(0).toInt(), q.value(1).toInt(), q.value(2)};
}
// A new team's block within this workstation's range: the one after the
// highest bib of the event inside the range, or the range's first ten. The
// event's highest bib may be another workstation's, above this range.
qint64 dizaineLibreDansPlage(Database &db, qint32 noEpreuveEk, const PlageDossards &plage)
{
    const QVariant max = db.scalar(QStringLiteral("SELECT MAX(r.Dossard) FROM tCompositionRelais r "
                                                  "JOIN tEngagementEkiden e ON e.NoEngagement = r.NoEngagement "
                                                  "WHERE e.NoEpreuveCompetition = ? AND r.Dossard BETWEEN ? AND ?"),
                                   {noEpreuveEk, plage.inf, plage.sup});
    if (max.isNull())
        return std::max(plage.inf - 1, 0) / 10 * 10;
    return max.toLongLong() / 10 * 10 + 10;
}
} // namespace

RelaisAjoute AjouterRelais(Database &db, qint32 noEpreuveEk, qint32 noEngagement, const OptionsRelais &options)
{
    QList<bool> pris(kMaxRelaisEquipe + 1, false);
    qint32 nbRelais = 0;
    QVariant dernierDossard; // of the last leg, the highest position
    qint64 dernierOrdre = 0;
    QList<qint64> dossardsEquipe;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT OrdreAthlete, Dossard FROM tCompositionRelais "
                                              "WHERE NoEngagement = ? ORDER BY OrdreAthlete, NoCompositionRelais"),
                               {noEngagement});
        while (q.next()) {
            ++nbRelais;
            const qint64 ordre = q.value(0).toLongLong();
            if (IsOrdreRelaisValide(ordre))
                pris[ordre] = true;
            dernierOrdre = ordre;
            dernierDossard = q.value(1);
            if (!dernierDossard.isNull())
                dossardsEquipe << dernierDossard.toLongLong();
        }
    }
    // The lowest free position, not the one after the last: after a leg is
    // deleted, that position could otherwise never be run again (the
    // position menu only swaps positions held) and a full team would get a
    // second runner on its last leg.
    int ordre = 0;
    for (int p = 1; p <= kMaxRelaisEquipe && ordre == 0; ++p)
        if (!pris.at(p))
            ordre = p;
    if (ordre == 0 || nbRelais >= kMaxRelaisEquipe)
        throw messageError(message::kEquipeComplete, kSourceRelais);

    RelaisAjoute ajout;
    ajout.ordre = ordre;
    // Counted past 32 bits: the last tens and a position, or the tens above
    // them, would pass the largest bib and wrap to a negative one.
    // A last leg wearing bib 0 names no block: the team takes a new one,
    // above the event's highest bib.
    const bool dernierAZero = !dernierDossard.isNull() && dernierDossard.toLongLong() == 0;
    qint64 dizaine = dernierAZero ? 0 : GetDizaineDossardMax(db, noEpreuveEk, noEngagement);
    if (dizaine == 0 && options.dossardAuto)
        dizaine = options.plage ? dizaineLibreDansPlage(db, noEpreuveEk, *options.plage)
                                : qint64(GetDizaineDossardMax(db, noEpreuveEk, 0)) + 10;
    if (options.dossardAuto) {
        // The leg after the last one wears the last leg's bib plus one; a
        // leg filling a hole left by a delete, or following a leg without
        // bib, wears its team's tens and its position, unless a leg of the
        // team wears that bib already (typed by hand): then it is the last
        // leg's bib plus one too, as two legs of a team never share a bib.
        const bool avecDernier = !dernierDossard.isNull() && dernierDossard.toLongLong() > 0;
        const bool suiteDuDernier =
            avecDernier && (ordre == dernierOrdre + 1 || dossardsEquipe.contains(dizaine + ordre));
        const qint64 dossard = suiteDuDernier ? dernierDossard.toLongLong() + 1 : dizaine + ordre;
        if (options.plage && !options.plage->contient(dossard))
            throw messageError(kMessageHorsPlage, kSourceRelais);
        if (dossard > kDossardMax)
            throw messageError(kMessageDossardTropGrand, kSourceRelais);
        ajout.dossard = static_cast<qint32>(dossard);
    } else {
        ajout.dossard = dernierDossard.isNull() ? QVariant(0) : dernierDossard;
    }
    ajout.dizaine = static_cast<qint32>(std::min(dizaine, kDossardMax));
    ajout.noCompositionRelais = static_cast<qint32>(db.insert(
        QStringLiteral("INSERT INTO tCompositionRelais (NoEngagement, OrdreAthlete, Dossard) VALUES (?, ?, ?)"),
        {noEngagement, ordre, ajout.dossard}));
    return ajout;
}

bool ChangeOrdreAthleteRelais(Database &db, qint32 noCompositionRelais, int nouvelOrdre)
{
    const std::optional<RelaisEquipe> courant = lireRelais(db, noCompositionRelais);
    if (!courant || courant->ordre == nouvelOrdre)
        return false;
    QSqlQuery q = db.query(QStringLiteral("SELECT NoCompositionRelais, Dossard FROM tCompositionRelais "
                                          "WHERE NoEngagement = ? AND OrdreAthlete = ? AND NoCompositionRelais <> ? "
                                          "ORDER BY NoCompositionRelais LIMIT 1"),
                           {courant->noEngagement, nouvelOrdre, noCompositionRelais});
    if (!q.next())
        return false;
    const qint32 autre = q.value(0).toInt();
    const QVariant dossardAutre = q.value(1);
    Transaction t(db);
    const QString ecrire =
        QStringLiteral("UPDATE tCompositionRelais SET OrdreAthlete = ?, Dossard = ? WHERE NoCompositionRelais = ?");
    db.exec(ecrire, {nouvelOrdre, dossardAutre, noCompositionRelais});
    db.exec(ecrire, {courant->ordre, courant->dossard, autre});
    t.commit();
    return true;
}

QList<int> PositionsOrdreAthlete(Database &db, qint32 noCompositionRelais)
{
    const std::optional<RelaisEquipe> courant = lireRelais(db, noCompositionRelais);
    if (!courant)
        return {};
    QList<int> positions;
    int nbRelais = 0;
    QSqlQuery q = db.query(QStringLiteral("SELECT NoCompositionRelais, OrdreAthlete FROM tCompositionRelais "
                                          "WHERE NoEngagement = ? ORDER BY OrdreAthlete"),
                           {courant->noEngagement});
    while (q.next()) {
        ++nbRelais;
        const qint64 ordre = q.value(1).toLongLong();
        if (q.value(0).toInt() != noCompositionRelais && IsOrdreRelaisValide(ordre) && ordre != courant->ordre &&
            !positions.contains(int(ordre)))
            positions << int(ordre);
    }
    return nbRelais < 2 ? QList<int>{} : positions;
}

namespace
{

// The row checked as the grid read it: false when another workstation
// changed it since (a row it deleted is gone as asked).
bool telQueLu(Database &db, const QString &table, qint32 no, const schema::FieldValues &lu)
{
    return lu.isEmpty() || !schema::changedElsewhere(db, table, no, {lu});
}

} // namespace

void SupprimerRelais(Database &db, qint32 noCompositionRelais, const schema::FieldValues &lu)
{
    Transaction t(db);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM tResultat WHERE NoCompositionRelais = ?"), {noCompositionRelais})
            .toInt() > 0)
        throw messageError(message::kAthleteAvecResultat, kSourceRelais);
    // A runner another workstation put on the leg since is not deleted
    // unseen.
    if (!telQueLu(db, QStringLiteral("tCompositionRelais"), noCompositionRelais, lu))
        throw schema::notDeleted(1, QStringLiteral("tCompositionRelais"));
    db.exec(QStringLiteral("DELETE FROM tCompositionRelais WHERE NoCompositionRelais = ?"), {noCompositionRelais});
    t.commit();
}

SuppressionEngagementsEkiden SupprimerEngagementsEkiden(Database &db, const QList<qint32> &noEngagements,
                                                        const QHash<qint32, schema::FieldValues> &lus)
{
    SuppressionEngagementsEkiden bilan;
    Transaction t(db);
    for (qint32 no : noEngagements) {
        if (IsEngagementHaveResultat(db, no)) {
            bilan.gardes << no;
            continue;
        }
        // One another workstation changed since is kept, the others go.
        if (!telQueLu(db, QStringLiteral("tEngagementEkiden"), no, lus.value(no))) {
            bilan.changees << no;
            continue;
        }
        db.exec(QStringLiteral("DELETE FROM tCompositionRelais WHERE NoEngagement = ?"), {no});
        db.exec(QStringLiteral("DELETE FROM tEngagementEkiden WHERE NoEngagement = ?"), {no});
        bilan.supprimes << no;
    }
    t.commit();
    return bilan;
}

bool IsEngagementHaveResultat(Database &db, qint32 noEngagement, qint32 noResultatExclu)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM tCompositionRelais c JOIN tResultat r "
                                    "ON r.NoCompositionRelais = c.NoCompositionRelais "
                                    "WHERE c.NoEngagement = ? AND r.NoResultat <> ?"),
                     {noEngagement, noResultatExclu})
               .toInt() > 0;
}

bool IsAthleteRelais(Database &db, qint32 noEpreuveEk, const QVariant &noAthlete, qint32 noCompositionRelaisExclu)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM tCompositionRelais c JOIN tEngagementEkiden e "
                                    "ON e.NoEngagement = c.NoEngagement WHERE e.NoEpreuveCompetition = ? "
                                    "AND c.NoAthlete = ? AND c.NoCompositionRelais <> ?"),
                     {noEpreuveEk, noAthlete.isNull() || !noAthlete.isValid() ? QVariant(0) : noAthlete,
                      noCompositionRelaisExclu})
               .toInt() > 0;
}

std::optional<qint32> RelaisDe(Database &db, qint32 noEpreuveEk, CleRelais cle, const QVariant &valeur)
{
    if (valeur.isNull() || !valeur.isValid() || valeur.toString().isEmpty())
        return std::nullopt;
    QString condition;
    switch (cle) {
    case CleRelais::Dossard:
        condition = QStringLiteral("c.Dossard = ?");
        break;
    case CleRelais::NoLicence:
        condition = QStringLiteral("a.NoLicence = ?");
        break;
    case CleRelais::NoAthlete:
        condition = QStringLiteral("c.NoAthlete = ?");
        break;
    }
    const QVariant v = db.scalar(QStringLiteral("SELECT c.NoCompositionRelais FROM tCompositionRelais c "
                                                "JOIN tEngagementEkiden e ON e.NoEngagement = c.NoEngagement "
                                                "LEFT JOIN tAthlete a ON a.NoAthlete = c.NoAthlete "
                                                "WHERE e.NoEpreuveCompetition = ? AND ") +
                                     condition + QStringLiteral(" ORDER BY c.NoCompositionRelais LIMIT 1"),
                                 {noEpreuveEk, cle == CleRelais::NoLicence ? QVariant(valeur.toString()) : valeur});
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toInt();
}

bool IsDossardRelaisUnique(Database &db, qint32 noEpreuveEk, qint32 noCompetition, const QVariant &dossard,
                           qint32 noEngagement)
{
    if (dossard.isNull() || !dossard.isValid() || dossard.toString().isEmpty())
        return true;
    const QVariant n =
        noCompetition != 0
            ? db.scalar(QStringLiteral("SELECT count(*) FROM tCompositionRelais c JOIN tEngagementEkiden e "
                                       "ON e.NoEngagement = c.NoEngagement JOIN tEpreuveCompetitionEk p "
                                       "ON p.NoEpreuveCompetition = e.NoEpreuveCompetition "
                                       "WHERE p.NoCompetition = ? AND c.Dossard = ? AND c.NoEngagement <> ?"),
                        {noCompetition, dossard, noEngagement})
            : db.scalar(QStringLiteral("SELECT count(*) FROM tCompositionRelais c JOIN tEngagementEkiden e "
                                       "ON e.NoEngagement = c.NoEngagement "
                                       "WHERE e.NoEpreuveCompetition = ? AND c.Dossard = ? AND c.NoEngagement <> ?"),
                        {noEpreuveEk, dossard, noEngagement});
    return n.toInt() == 0;
}

bool IsOrdreRelaisPris(Database &db, qint32 noEngagement, qint32 ordre, qint32 noCompositionRelaisExclu)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM tCompositionRelais WHERE NoEngagement = ? "
                                    "AND OrdreAthlete = ? AND NoCompositionRelais <> ?"),
                     {noEngagement, ordre, noCompositionRelaisExclu})
               .toInt() > 0;
}

} // namespace qp::rules
