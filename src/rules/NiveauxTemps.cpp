/*
 * Measures results against the level grid and moves a race's ranking performance between its
 * official and real times. CalculNiveau reads the rows, asks NiveauResultat for each one's level
 * and writes it back. The two other updates rewrite performancen and its text: one from the
 * official time in a single SQL statement, the other row by row from the real time, with a
 * threshold per sex. Both row loops commit after their last write.
 */
#include "rules/NiveauxTemps.h"

#include "core/Performance.h"
#include "platform/Database.h"
#include "records/NiveauPerformance.h"
#include "rules/LignesClassees.h"
#include "rules/RequeteResultats.h"

namespace qp::rules
{

namespace
{

QString ordreTri(const ContexteCourse &c)
{
    return c.course.ordreTri.isEmpty() ? QStringLiteral("C") : c.course.ordreTri;
}

} // namespace

QVariant NiveauResultat(Database &db, const ContexteCourse &c, const LigneNiveauResultat &ligne)
{
    if (c.course.codeAppel.isEmpty())
        return {};
    const QVariant niveau = records::GetNiveauResultat(
        db, {c.course.codeAppel, ligne.categorie, ligne.sexe, c.competition.debutCompetition}, ligne.performance,
        ordreTri(c));
    // Null is passed on as Null, since toString() would turn it into an empty text; a level
    // shorter than four letters stays whole.
    return niveau.isNull() ? QVariant() : QVariant(niveau.toString().left(4));
}

int CalculNiveau(Database &db, const ContexteCourse &c, const OptionsNiveau &options)
{
    Transaction tr(db);
    SelectionResultats s;
    s.ordre = OrdreResultats::NoResultat;
    const std::vector<LigneResultat> rows = lireResultats(db, c, s);
    Statement update(db, QStringLiteral("UPDATE tResultat SET niveaures = ? WHERE noresultat = ?"));
    for (const LigneResultat &r : rows) {
        const QString categorie = options.avecCategorie ? r.categorie : QString();
        // The empty time a status or an emptied cell stores is no real time.
        const QVariant perf = avecTempsReel(r.tpsReel) && options.modeTempsReel ? r.tpsReel : r.performancen;
        // A row that reaches no level is written too: Null replaces the level left by an earlier
        // run.
        update.exec({NiveauResultat(db, c, {categorie, r.sexe, perf}), r.noResultat});
    }
    tr.commit();
    return static_cast<int>(rows.size());
}

// With a real time of 2005 and an official time of 2000 the real time goes; equal times keep it. A
// Null on either side makes the comparison Null, so ELSE applies.
void UpdatePerformanceWithTpsOfficiel(Database &db, const ContexteCourse &c)
{
    // SQLite reads the old values on the right of every assignment.
    db.exec(QStringLiteral("UPDATE tResultat SET "
                           "tpsreel = CASE WHEN tpsreel > tpsofficiel THEN NULL ELSE tpsreel END, "
                           "tpsreelformate = CASE WHEN tpsreel > tpsofficiel THEN NULL ELSE tpsreelformate END, "
                           "performancen = tpsofficiel, performance = tpsofficielformate WHERE nocourse = ?"),
            {c.noCourse()});
}

bool UpdatePerformanceWithTpsReel(Database &db, const ContexteCourse &c)
{
    const auto seuil = [&](const QString &sexe) {
        return records::GetNiveau(db, {c.course.codeAppel, QStringLiteral("SE"), sexe, c.competition.debutCompetition},
                                  QStringLiteral("IR4"));
    };
    const QVariant seuilHommes = seuil(QStringLiteral("M"));
    const QVariant seuilFemmes = seuil(QStringLiteral("F"));
    Transaction tr(db);
    SelectionResultats s;
    s.ordre = OrdreResultats::NoResultat;
    // The whole race is read, whatever range this workstation holds.
    s.restreindrePlage = false;
    Statement update(db, QStringLiteral("UPDATE tResultat SET performancen = ?, performance = ? WHERE noresultat = ?"));
    bool change = false;
    for (const LigneResultat &r : lireResultats(db, c, s)) {
        // An empty real time (99999999) would take the runner's time away.
        if (r.performancen.isNull() || !avecTempsReel(r.tpsReel) || r.niveau.isEmpty())
            continue;
        if (!r.niveau.startsWith(QLatin1Char('R')) && !r.niveau.startsWith(QLatin1Char('D')))
            continue;
        const QVariant &seuilSexe = r.sexe == QLatin1String("M") ? seuilHommes : seuilFemmes;
        if (seuilSexe.isNull())
            continue;
        // A slower time is a larger number, so the maximum limits the gain: against a threshold of
        // 2000, a real time of 1900 is stored as 2000 and 2100 stays 2100.
        const qint64 nouvelle = std::max(r.tpsReel.toLongLong(), seuilSexe.toLongLong());
        QString texte;
        try {
            texte = FormaterPerformance(c.competition.formatPerf, QString::number(nouvelle)).texte;
        } catch (const Error &) {
        }
        update.exec({nouvelle, texte, r.noResultat});
        change = true;
    }
    tr.commit();
    return change;
}

} // namespace qp::rules
