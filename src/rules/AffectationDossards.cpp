/*
 * Numbers a set of individual entries in one write transaction: the entries are picked and sorted
 * by SQL, their old bibs cleared, then ascending numbers written one entry at a time. The order of
 * these steps matters, because the bibs to avoid are read from the same table after the clearing,
 * so what remains there belongs to entries outside the run. The sort chosen from the dialog's
 * ticks ends up as the ORDER BY text. An error on the way leaves the transaction uncommitted.
 */
#include "rules/AffectationDossards.h"

#include "core/MessageTable.h"
#include "core/Names.h"
#include "platform/Database.h"
#include "rules/PlagesExclusion.h"

#include <QSet>

namespace qp::rules
{

TriAffectation triAffectation(CasesTri cases)
{
    // The priority tick counts only when both sort ticks are set. With the category alone ticked,
    // prioriteEquipe = true still gives CategorieNomPrenom.
    const auto [categorie, equipe, prioriteEquipe] = cases;
    if (categorie && equipe)
        return prioriteEquipe ? TriAffectation::EquipeCategorieNomPrenom : TriAffectation::CategorieEquipeNomPrenom;
    if (categorie)
        return TriAffectation::CategorieNomPrenom;
    if (equipe)
        return TriAffectation::EquipeNomPrenom;
    return TriAffectation::NomPrenom;
}

namespace
{

QString clauseTri(TriAffectation tri)
{
    // These fragments use the aliases a and q of the joins in selection(), so both places must
    // change together. The first two end with a comma because the name always follows.
    const QString categorie = QStringLiteral("a.Categorie, a.Sexe, ");
    const QString equipe = QStringLiteral("q.NomEquipe") + names::kCollate + QStringLiteral(", q.IndiceEquipe, ");
    const QString nom = QStringLiteral("a.Nom") + names::kCollate + QStringLiteral(", a.Prenom") + names::kCollate;
    switch (tri) {
    case TriAffectation::NomPrenom:
        return nom;
    case TriAffectation::CategorieNomPrenom:
        return categorie + nom;
    case TriAffectation::EquipeNomPrenom:
        return equipe + nom;
    case TriAffectation::CategorieEquipeNomPrenom:
        return categorie + equipe + nom;
    case TriAffectation::EquipeCategorieNomPrenom:
        return equipe + categorie + nom;
    }
    return nom;
}

// The entries of the run, in numbering order.
QList<qint64> selection(Database &db, const DemandeAffectation &demande, const OptionsAffectation &options)
{
    QString sql = QStringLiteral("SELECT e.NoEngagement FROM tEngagement_Individuel e "
                                 "INNER JOIN tEpreuveCompetitionInd ep ON ep.NoEpreuveCompetition = "
                                 "e.NoEpreuveCompetition "
                                 "LEFT JOIN tAthlete a ON a.NoAthlete = e.NoAthlete "
                                 "LEFT JOIN tEquipe q ON q.NoEquipe = e.NoEquipe ");
    QVariantList params;
    if (demande.noCompetition != 0) {
        sql += QStringLiteral("WHERE ep.NoCompetition = ?");
        params << demande.noCompetition;
    } else {
        sql += QStringLiteral("WHERE e.NoEpreuveCompetition = ?");
        params << demande.noEpreuve;
    }
    // Each exclusion keeps the opposite kind. A null TypeEngagement counts as not individual and
    // needs its own test, since a comparison with NULL would drop the row. With both options set
    // no entry qualifies and the run numbers nothing.
    if (options.exclureEq)
        sql += QStringLiteral(" AND e.TypeEngagement = 'I'");
    if (options.exclureInd)
        sql += QStringLiteral(" AND (e.TypeEngagement IS NULL OR e.TypeEngagement <> 'I')");
    // An entry without an athlete has a null Sexe from the LEFT JOIN, so any filter leaves it out.
    if (!options.filtre.isEmpty()) {
        sql += QStringLiteral(" AND a.Sexe = ?");
        params << options.filtre;
    }
    // Over a whole competition the event comes first, so one event is numbered to its end before
    // the next begins. NoEngagement settles ties and keeps the order repeatable.
    sql += QStringLiteral(" ORDER BY ");
    if (demande.noCompetition != 0)
        sql += QStringLiteral("e.NoEpreuveCompetition, ");
    sql += clauseTri(options.tri) + QStringLiteral(", e.NoEngagement");

    QList<qint64> out;
    QSqlQuery q = db.query(sql, params);
    while (q.next())
        out.append(q.value(0).toLongLong());
    return out;
}

// The bibs that entries of the competition outside the run hold (the run's
// own entries have lost theirs already).
QSet<qint64> dossardsPris(Database &db, qint32 noCompetition)
{
    QSet<qint64> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT e.Dossard FROM tEngagement_Individuel e "
                                          "INNER JOIN tEpreuveCompetitionInd ep ON ep.NoEpreuveCompetition = "
                                          "e.NoEpreuveCompetition "
                                          "WHERE ep.NoCompetition = ? AND e.Dossard IS NOT NULL"),
                           {noCompetition});
    while (q.next())
        out.insert(q.value(0).toLongLong());
    return out;
}

} // namespace

ResultatAffectation AffecterDossards(Database &db, const DemandeAffectation &demande, const OptionsAffectation &options,
                                     const std::function<void(int, int)> &progression)
{
    ResultatAffectation resultat;
    Transaction transaction(db);
    const QList<qint64> engagements = selection(db, demande, options);
    {
        Statement effacer(db,
                          QStringLiteral("UPDATE tEngagement_Individuel SET Dossard = NULL WHERE NoEngagement = ?"));
        for (qint64 no : engagements)
            effacer.exec({no});
    }

    // Uniqueness over the competition: the bibs held outside the run, read
    // once. The run's own numbers only grow, so they never meet again.
    QSet<qint64> pris;
    // This has to come after the clearing above. Read earlier, the set would also hold the run's
    // own old bibs and they would be skipped for nothing.
    if (demande.dossardUnique) {
        qint32 noCompetition = demande.noCompetition;
        if (noCompetition == 0)
            noCompetition = db.scalar(QStringLiteral("SELECT NoCompetition FROM tEpreuveCompetitionInd "
                                                     "WHERE NoEpreuveCompetition = ?"),
                                      {demande.noEpreuve})
                                .toInt();
        pris = dossardsPris(db, noCompetition);
    }

    const PlagesExclusion exclusion = PlagesExclusion::depuisTexte(options.dossPlage);
    Statement ecrire(db, QStringLiteral("UPDATE tEngagement_Individuel SET Dossard = ? WHERE NoEngagement = ?"));
    // One below the first bib, because the loop asks for the number that follows: a first bib of 1
    // starts from 0.
    qint64 dossard = options.dossFirst - 1;
    const int total = static_cast<int>(engagements.size());
    for (int i = 0; i < total; ++i) {
        // Both conditions are tested again for each number tried. With no excluded range, a first
        // bib of 1 and bibs 1 and 3 held elsewhere, the first two entries get 2 and 4.
        do {
            dossard = exclusion.GetDossardSuivant(dossard);
        } while (demande.dossardUnique && pris.contains(dossard));
        // Tested before the write, so a number over the limit is never stored; the throw also
        // gives up the bibs already written in this run.
        if (dossard > kDossardMax)
            throw messageError(kMessageDossardTropGrand, QStringLiteral("AffectDossard"));
        ecrire.exec({dossard, engagements[i]});
        resultat.dernier = static_cast<qint32>(dossard);
        ++resultat.nbDossards;
        // Called while the transaction is still open: the bibs reported so far are not yet
        // committed, and an exception from the callback would abandon them all.
        if (progression)
            progression(i + 1, total);
    }
    transaction.commit();
    return resultat;
}

} // namespace qp::rules
