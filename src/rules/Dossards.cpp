/*
 * Finds, checks, clears and shifts the bib numbers (Dossard) stored on individual entries and on
 * Ekiden relay legs. The individual lookups share one aggregate query, read in 64 bits: the Get
 * functions bring its answer into the 32-bit range, while the automatic numbering works on the raw
 * value so that its limit checks see the real number. The uniqueness reports scan bibs already
 * sorted by SQL and compare neighbours. Nothing is kept between calls, and the two functions that
 * can refuse a number do so by throwing a message error before any bib is written or returned.
 */
#include "rules/Dossards.h"

#include "core/HelpersSql.h"
#include "core/MessageTable.h"
#include "core/Names.h"
#include "platform/Database.h"
#include "rules/PlagesExclusion.h"

#include <algorithm>
#include <limits>

namespace qp::rules
{

namespace
{

// One query serves both ends of the scope. A non-zero competition number takes precedence and the
// event number is then ignored. The answer stays in 64 bits, since a stored bib may exceed 32.
std::optional<qint64> extremum(Database &db, Extremum sens, const PorteeDossards &portee,
                               const std::optional<PlageDossards> &plage)
{
    // Over the entries `e` joined to their event `ep`.
    SqlStatement q{QStringLiteral("SELECT %1(e.Dossard) FROM tEngagement_Individuel e "
                                  "INNER JOIN tEpreuveCompetitionInd ep ON ep.NoEpreuveCompetition = "
                                  "e.NoEpreuveCompetition")
                       .arg(sqlFonction(sens)),
                   {}};
    if (portee.noCompetition != 0) {
        q.sql += QStringLiteral(" WHERE ep.NoCompetition = ?");
        q.params << portee.noCompetition;
    } else {
        q.sql += QStringLiteral(" WHERE e.NoEpreuveCompetition = ?");
        q.params << portee.noEpreuve;
    }
    if (plage) {
        q.sql += QStringLiteral(" AND e.Dossard >= ? AND e.Dossard <= ?");
        q.params << plage->inf << plage->sup;
    }
    const QVariant v = db.scalar(q.sql, q.params);
    // The aggregate gives one row even over no entries; its value is Null when the scope is empty
    // or none of its entries has a bib.
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// Keeps "no bib" distinct from any number, and clamps rather than casts: a plain cast of
// 3000000000 would wrap to a negative bib, whereas the clamp gives kDossardMax.
std::optional<qint32> bib32(const std::optional<qint64> &dossard)
{
    if (!dossard)
        return std::nullopt;
    return static_cast<qint32>(std::clamp<qint64>(*dossard, std::numeric_limits<qint32>::min(), kDossardMax));
}

} // namespace

QString sqlFonction(Extremum sens)
{
    return sens == Extremum::Max ? QStringLiteral("max") : QStringLiteral("min");
}

bool IsDossardUnique(Database &db, const PorteeUnicite &portee, const QVariant &dossard, qint32 noEngagement)
{
    // Several entries may be without a bib, so an empty one never counts as a duplicate.
    if (dossard.isNull() || !dossard.isValid() || dossard.toString().isEmpty())
        return true;
    QVariantList params;
    QString sql;
    if (portee.dossardUnique) {
        sql = QStringLiteral("SELECT count(*) FROM tEngagement_Individuel e "
                             "INNER JOIN tEpreuveCompetitionInd ep ON ep.NoEpreuveCompetition = "
                             "e.NoEpreuveCompetition WHERE ep.NoCompetition = ?");
        params << portee.noCompetition;
    } else {
        sql = QStringLiteral("SELECT count(*) FROM tEngagement_Individuel e WHERE e.NoEpreuveCompetition = ?");
        params << portee.noEpreuve;
    }
    // The entry being edited is left out of the count: saving it again with its own bib is no
    // collision.
    sql += QStringLiteral(" AND e.Dossard = ? AND e.NoEngagement <> ?");
    params << dossard << noEngagement;
    return db.scalar(sql, params).toLongLong() == 0;
}

std::optional<qint32> GetMaxDossard(Database &db, const PorteeDossards &portee,
                                    const std::optional<PlageDossards> &plage)
{
    return bib32(extremum(db, Extremum::Max, portee, plage));
}

std::optional<qint32> GetMinDossard(Database &db, const PorteeDossards &portee,
                                    const std::optional<PlageDossards> &plage)
{
    return bib32(extremum(db, Extremum::Min, portee, plage));
}

int DeleteDossard(Database &db, const PorteeDossards &portee)
{
    // The IS NOT NULL condition restricts the update, and so the returned count, to entries that
    // really lose a bib.
    if (portee.noCompetition != 0)
        return db.exec(
            QStringLiteral("UPDATE tEngagement_Individuel SET Dossard = NULL "
                           "WHERE Dossard IS NOT NULL AND NoEpreuveCompetition IN "
                           "(SELECT NoEpreuveCompetition FROM tEpreuveCompetitionInd WHERE NoCompetition = ?)"),
            {portee.noCompetition});
    return db.exec(QStringLiteral("UPDATE tEngagement_Individuel SET Dossard = NULL "
                                  "WHERE Dossard IS NOT NULL AND NoEpreuveCompetition = ?"),
                   {portee.noEpreuve});
}

namespace
{
// The report of the bibs read in ascending order that repeat the one before,
// each listed once (a repeated 0 is not listed), or an empty text.
QString rapportDossardsRepetes(QSqlQuery &q, const QString &nomEpreuve)
{
    // Starts Null, so the first row can't pass for a repeat; Null bibs are likewise never
    // compared.
    QVariant precedent;
    qint64 dernierListe = 0;
    QStringList liste;
    while (q.next()) {
        const QVariant dossard = q.value(0);
        // With 7, 7, 7, 12, 12 the second 7 is listed, the third is skipped because 7 was the last
        // one listed, then 12 is added once: "7, 12". As dernierListe starts at 0, a repeated 0 is
        // skipped by the same test.
        if (!precedent.isNull() && !dossard.isNull() && precedent.toLongLong() == dossard.toLongLong() &&
            dossard.toLongLong() != dernierListe) {
            liste << QString::number(dossard.toLongLong());
            dernierListe = dossard.toLongLong();
        }
        precedent = dossard;
    }
    if (liste.isEmpty())
        return {};
    return QStringLiteral("dossard non unique sur ") + nomEpreuve + QStringLiteral(" (") +
           liste.join(QStringLiteral(", ")) + QStringLiteral(")");
}
} // namespace

QString TestUniciteDossard(Database &db, qint32 noEpreuve, const QString &nomEpreuve)
{
    // The sort is required: the report only compares each bib with the one just before it.
    QSqlQuery q = db.query(QStringLiteral("SELECT Dossard FROM tEngagement_Individuel WHERE NoEpreuveCompetition = ? "
                                          "ORDER BY Dossard"),
                           {noEpreuve});
    return rapportDossardsRepetes(q, nomEpreuve);
}

QString TestUniciteDossardEkiden(Database &db, qint32 noEpreuveEk, const QString &nomEpreuve)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT c.Dossard FROM tEngagementEkiden e INNER JOIN tCompositionRelais c "
                                          "ON e.NoEngagement = c.NoEngagement WHERE e.NoEpreuveCompetition = ? "
                                          "ORDER BY c.Dossard"),
                           {noEpreuveEk});
    return rapportDossardsRepetes(q, nomEpreuve);
}

QString TestUniciteDossardCompetition(Database &db, qint32 noCompetition)
{
    // The event name orders the holders of one bib, and the event number settles events of the
    // same name, so the report comes out in a stable order.
    QSqlQuery q = db.query(QStringLiteral("SELECT e.Dossard, ep.NomEpreuve FROM tEpreuveCompetitionInd ep "
                                          "INNER JOIN tEngagement_Individuel e ON ep.NoEpreuveCompetition = "
                                          "e.NoEpreuveCompetition WHERE ep.NoCompetition = ? "
                                          "ORDER BY e.Dossard, ep.NomEpreuve") +
                               names::kCollate + QStringLiteral(", ep.NoEpreuveCompetition"),
                           {noCompetition});
    QVariant precedent;
    QString texte;
    while (q.next()) {
        const QVariant dossard = q.value(0);
        // The first holder of a bib isn't named, only those after it: bib 12 in events A, B and C
        // gives "(B)12, (C)12".
        if (!precedent.isNull() && !dossard.isNull() && precedent.toLongLong() == dossard.toLongLong() &&
            dossard.toLongLong() != 0) {
            texte += (texte.isEmpty() ? QStringLiteral("(") : QStringLiteral(", (")) + q.value(1).toString() +
                     QStringLiteral(")") + QString::number(dossard.toLongLong());
        }
        precedent = dossard;
    }
    return texte.isEmpty() ? QString() : QStringLiteral("dossard non unique : ") + texte;
}

qint32 DossardAutomatique(Database &db, const PorteeDossards &portee, const std::optional<PlageDossards> &plage)
{
    // Read through extremum rather than GetMaxDossard: a clamped maximum would hide how far beyond
    // the limit the stored bib is.
    const std::optional<qint64> max = extremum(db, Extremum::Max, portee, plage);
    // Gaps aren't filled. In a range 100 to 199 holding 100 and 150 the next bib is 151; an empty
    // range gives 100; once 199 is taken, 200 falls outside and is refused.
    const qint64 dossard = max ? *max + 1 : (plage ? plage->inf : 1);
    if (plage && !plage->contient(dossard))
        throw messageError(kMessageHorsPlage, QStringLiteral("AddEngagement"));
    if (dossard > kDossardMax)
        throw messageError(kMessageDossardTropGrand, QStringLiteral("AddEngagement"));
    return static_cast<qint32>(dossard);
}

void DecalerDossards(Database &db, qint32 noEpreuve, qint64 depuis, const std::optional<PlageDossards> &plage)
{
    // The same condition and parameters serve the check and the update, so the maximum tested is
    // that of exactly the rows to be moved. From 5, the bibs 3, 5, 6 become 3, 6, 7.
    QString condition = QStringLiteral(" WHERE noepreuvecompetition = ? AND dossard >= ?");
    QVariantList params{noEpreuve, depuis};
    if (plage) {
        // Only this workstation's bibs move: the others' ranges stay theirs.
        condition += QStringLiteral(" AND dossard >= ? AND dossard <= ?");
        params << plage->inf << plage->sup;
    }
    const QVariant max =
        db.scalar(QStringLiteral("SELECT MAX(dossard) FROM tEngagement_Individuel") + condition, params);
    // Equality is refused too, because adding one to kDossardMax would already pass it. A Null
    // maximum means there is no bib to move.
    if (!max.isNull() && max.toLongLong() >= kDossardMax)
        throw messageError(kMessageDossardTropGrand, QStringLiteral("InsereEngagement"));
    db.exec(QStringLiteral("UPDATE tEngagement_Individuel SET dossard = dossard + 1") + condition, params);
}

qint32 GetDizaineDossardMax(Database &db, qint32 noEpreuveEk, qint32 noEngagement)
{
    QString sql = QStringLiteral("SELECT MAX(r.Dossard) FROM tCompositionRelais r "
                                 "JOIN tEngagementEkiden e ON e.NoEngagement = r.NoEngagement "
                                 "WHERE e.NoEpreuveCompetition = ?");
    QVariantList params{noEpreuveEk};
    // The team filter is added to the event filter, so a team entry of another event gives 0.
    if (noEngagement != 0) {
        sql += QStringLiteral(" AND r.NoEngagement = ?");
        params << noEngagement;
    }
    const QVariant max = db.scalar(sql, params);
    // Truncated toward zero, as the block of a negative bib would be.
    return max.isNull() ? 0 : static_cast<qint32>(max.toLongLong() / 10 * 10);
}

bool IsEquipeHorsPlage(const std::optional<PlageDossards> &plage, qint32 dizaine)
{
    if (!plage || dizaine == 0)
        return false;
    // The whole block must fit. For tens 40 (41 to 50), a range 41 to 60 contains it; 45 to 60
    // misses its start and 41 to 49 its end, so both count as outside. The sums are made in 64
    // bits so that tens near the 32-bit limit can't overflow.
    return qint64(plage->sup) < qint64(dizaine) + 10 || qint64(plage->inf) > qint64(dizaine) + 1;
}

} // namespace qp::rules
