// The sections of an Ekiden competition that differ from an individual
// one: a timed team entry is the result (RST) and the performance (PRF),
// and each leg of those teams its runner's part (ENGER).

#include "exchange/PerformanceExportRun.h"
#include "rules/LignesClassees.h"

#include <QHash>
#include <map>
#include <tuple>

namespace qp::exchange::perf
{

// A timed team entry, its values as its attributes carry them.
struct EquipeEkidenPerf {
    // The entry's number is the key handed to ecrireRstPerf and ecrirePrfPerf, and the one
    // sectionENGER looks up in run.clesRST to link a leg to its team.
    qint64 noEngagement = 0;
    QString epreuve;
    QString place;
    QString performance;
    QString performanceN;
    QString qualif;
    QString nomEquipe;
    // Counted while the teams are read, not a column of the database: the rank within event,
    // category and sex, where place is the stored one.
    qint64 placeCategorie = 0;
    // The real time of its last timed leg.
    QString tpsReel;
    // This and tpsReel stay empty for a team none of whose legs has a real time.
    QString tpsReelFormate;
};

namespace
{

// The scope of the Ekiden team sections: one event, or all of the
// competition's; with a result, the event of that result's team.
QString porteeEkidenPerf(const PorteeExportPerf &p, QVariantList &params)
{
    // A result takes precedence over a race, and a race over the competition. The returned text
    // relies on the aliases g and k of the calling query, and its value is appended to params, so
    // the text must stand after the placeholders whose values are already there.
    if (p.noResultat != 0) {
        params << p.noResultat;
        return QStringLiteral(" AND g.noepreuvecompetition = (SELECT n.noepreuvecompetition FROM tEngagementEkiden n "
                              "JOIN tCompositionRelais r ON r.noengagement = n.noengagement JOIN tResultat s ON "
                              "s.nocompositionrelais = r.nocompositionrelais WHERE s.noresultat = ?)");
    }
    if (p.noCourseOuEpreuve != 0) {
        params << p.noCourseOuEpreuve;
        return QStringLiteral(" AND g.noepreuvecompetition = ?");
    }
    params << p.noCompetition;
    return QStringLiteral(" AND k.nocompetition = ?");
}

// The team entry whose leg holds the exported result, 0 for none.
qint64 equipeDuResultatPerf(RunExportPerf &run)
{
    if (run.portee.noResultat == 0)
        return 0;
    return run.db
        .scalar(QStringLiteral("SELECT r.noengagement FROM tCompositionRelais r JOIN tResultat s ON "
                               "s.nocompositionrelais = r.nocompositionrelais WHERE s.noresultat = ?"),
                {run.portee.noResultat})
        .toLongLong();
}

// Works in two passes: the first query creates the teams in order and ranks them, the second fills
// in their real times through an index by entry number.
QList<EquipeEkidenPerf> lireEquipesEkidenPerf(RunExportPerf &run)
{
    QVariantList params;
    const QString portee = porteeEkidenPerf(run.portee, params);
    // The placeholder for kDureeAbsente comes before the scope's, hence the order of the
    // parameters. The left join keeps an entry that has no team row.
    LignesPerf q(run.db,
                 QStringLiteral("SELECT g.noengagement, g.noepreuvecompetition, g.place, g.performancecumul, "
                                "g.performancecumuln, g.qualif, q.sexe, q.categorie, q.nomequipe, q.indiceequipe "
                                "FROM tEngagementEkiden g JOIN tEpreuveCompetitionEk k ON k.noepreuvecompetition = "
                                "g.noepreuvecompetition LEFT JOIN tEquipe q ON q.noequipe = g.noequipe "
                                "WHERE g.performancecumuln IS NOT NULL AND g.performancecumuln <> ?") +
                     portee +
                     QStringLiteral(" ORDER BY g.noepreuvecompetition, q.categorie, q.sexe, g.place, g.noengagement"),
                 QVariantList{kDureeAbsente} + params);
    // These positions follow the SELECT list above; a column added or moved there must be moved
    // here too.
    enum { cEngagement, cEpreuve, cPlace, cPerformance, cPerformanceN, cQualif, cSexe, cCategorie, cNom, cIndice };
    QList<EquipeEkidenPerf> equipes;
    std::map<std::tuple<qint64, QString, QString>, qint64> groupes;
    QHash<qint64, qsizetype> parEngagement;
    while (q.next()) {
        EquipeEkidenPerf e;
        e.noEngagement = q.entier(cEngagement);
        e.epreuve = q.attribut(cEpreuve);
        e.place = q.attribut(cPlace);
        e.performance = q.attribut(cPerformance);
        e.performanceN = q.attribut(cPerformanceN);
        e.qualif = q.attribut(cQualif);
        e.nomEquipe = nomEquipePerf(q.valeur(cNom), q.valeur(cIndice));
        // A new group starts at 0, so its first team gets 1. Rows arrive by place inside each
        // group, so teams placed 2, 5 and 5 overall rank 1, 2 and 3 in their category: equal
        // places do not share a rank, the lower entry number goes first.
        e.placeCategorie = ++groupes[{q.entier(cEpreuve), q.texte(cCategorie), q.texte(cSexe)}];
        // The size before the append is the index the team is about to take; swapping these two
        // lines would point each entry one too far.
        parEngagement.insert(e.noEngagement, equipes.size());
        equipes.append(e);
    }
    // The real time of a team: that of its last timed leg.
    QVariantList params2;
    // The scope is built again with its own list, because this query has no placeholder for
    // kDureeAbsente.
    const QString portee2 = porteeEkidenPerf(run.portee, params2);
    LignesPerf t(run.db,
                 QStringLiteral("SELECT r.noengagement, s.tpsreel, s.tpsreelformate FROM tCompositionRelais r "
                                "JOIN tResultat s ON s.nocompositionrelais = r.nocompositionrelais "
                                "JOIN tEngagementEkiden g ON g.noengagement = r.noengagement "
                                "JOIN tEpreuveCompetitionEk k ON k.noepreuvecompetition = g.noepreuvecompetition "
                                "WHERE ") +
                     rules::conditionTempsReel(QStringLiteral("s")) + portee2 +
                     QStringLiteral(" ORDER BY r.noengagement, r.ordreathlete, s.noresultat"),
                 params2);
    while (t.next()) {
        const auto it = parEngagement.constFind(t.entier(0));
        // This query does not filter on the cumulative performance, so it can return legs of teams
        // the first one left out.
        if (it == parEngagement.constEnd())
            continue;
        // Rows come in leg order and each overwrites the one before, so the last remains: with
        // real times on legs 1 and 2 of three, the team keeps that of leg 2.
        equipes[*it].tpsReel = t.attribut(1);
        equipes[*it].tpsReelFormate = t.attribut(2);
    }
    // The cut to a single team comes only after the whole event was read; filtering in the query
    // would make that team first of its category every time.
    if (const qint64 seule = equipeDuResultatPerf(run)) {
        QList<EquipeEkidenPerf> une;
        for (const EquipeEkidenPerf &e : equipes)
            if (e.noEngagement == seule)
                une.append(e);
        return une;
    }
    return equipes;
}

const QList<EquipeEkidenPerf> &equipesEkidenPerf(RunExportPerf &run)
{
    // The test is on the pointer, not on the list, so an empty list is also kept and the queries
    // run once for RST and PRF together. The reference returned lives as long as run holds the
    // list.
    if (!run.equipesEkiden)
        run.equipesEkiden = std::make_shared<const QList<EquipeEkidenPerf>>(lireEquipesEkidenPerf(run));
    return *run.equipesEkiden;
}

} // namespace

void sectionRSTEkiden(RunExportPerf &run)
{
    const QList<EquipeEkidenPerf> &equipes = equipesEkidenPerf(run);
    for (qsizetype position = 0; position < equipes.size(); ++position) {
        const EquipeEkidenPerf &e = equipes.at(position);
        // The stored place serves both place attributes; only placeCat carries the counted rank.
        ecrireRstPerf(run, e.noEngagement,
                      {.stRef = e.epreuve,
                       .placeC = e.place,
                       .place = e.place,
                       .placeCat = QString::number(e.placeCategorie),
                       .perf = e.performanceN,
                       .perfC = e.performance,
                       .qualif = e.qualif,
                       .tEng = QStringLiteral("1"),
                       .nomEquipe = e.nomEquipe,
                       .perfReelC = e.tpsReelFormate,
                       .perfReelA = e.tpsReel});
        run.progression(position, equipes.size());
    }
}

void sectionPRFEkiden(RunExportPerf &run)
{
    const QList<EquipeEkidenPerf> &equipes = equipesEkidenPerf(run);
    for (qsizetype position = 0; position < equipes.size(); ++position) {
        const EquipeEkidenPerf &e = equipes.at(position);
        // Uses the same entry number as the team's RST element, and the same cached list, so both
        // sections cover the same teams.
        ecrirePrfPerf(
            run, e.noEngagement,
            {.perf = e.performanceN, .perfC = e.performance, .perfReelC = e.tpsReelFormate, .perfReelA = e.tpsReel});
        run.progression(position, equipes.size());
    }
}

void sectionENGER(RunExportPerf &run)
{
    // Outside Ekiden management there are no team legs to describe, and the section writes no
    // element.
    if (!run.ekiden)
        return;
    QVariantList params{kDureeAbsente};
    // params already holds kDureeAbsente, whose placeholder precedes the scope text in the query
    // below.
    const QString portee = porteeParResultat(run.portee, params, porteeEkidenPerf);
    // MIN keeps one row per leg: a leg with results 41 and 57 is written once, with 41. A leg
    // without result still comes out, its distance and performances Null because both joins are
    // left joins.
    const QString sql =
        QStringLiteral("SELECT r.nocompositionrelais, r.noengagement, r.noathlete, r.ordreathlete, "
                       "c.distancecourse, s.performanceindn, s.performanceind FROM tCompositionRelais r "
                       "JOIN tEngagementEkiden g ON g.noengagement = r.noengagement "
                       "JOIN tEpreuveCompetitionEk k ON k.noepreuvecompetition = g.noepreuvecompetition "
                       "LEFT JOIN tResultat s ON s.noresultat = (SELECT MIN(x.noresultat) FROM tResultat x "
                       "WHERE x.nocompositionrelais = r.nocompositionrelais) "
                       "LEFT JOIN tCourse c ON c.nocourse = s.nocourse "
                       "WHERE g.performancecumuln IS NOT NULL AND g.performancecumuln <> ?") +
        portee +
        QStringLiteral(" ORDER BY g.noepreuvecompetition, r.noengagement, r.ordreathlete, "
                       "r.nocompositionrelais");
    // Counted with the same text and parameters as the query that follows, so that position and
    // total measure the same rows.
    const qint64 total = compterLignesPerf(run.db, sql, params);
    QSqlQuery q = run.db.query(sql, params);
    for (qint64 position = 0; q.next(); ++position) {
        const QVariant athlete = q.value(2);
        AttributsXml a;
        a.add(QStringLiteral("ENGERREF"), q.value(0));
        // run.clesRST must be filled before this section runs: an entry missing from it gets an
        // empty RSTREF instead of a reference to an element that is not there.
        a.add(QStringLiteral("RSTREF"), run.clesRST.contains(q.value(1).toLongLong()) ? q.value(1) : QVariant());
        // The runner, also of a leg without result: PA then has no element
        // for them, and the leg still tells who ran it.
        a.add(QStringLiteral("PAREF"), athlete);
        a.add(QStringLiteral("ENGERORD"), q.value(3));
        a.add(QStringLiteral("ENGERDST"), q.value(4));
        a.add(QStringLiteral("ENGERPERF"), q.value(5));
        a.add(QStringLiteral("ENGERPERFC"), q.value(6));
        run.element(QStringLiteral("ENGER"), a);
        run.progression(position, total);
    }
}

} // namespace qp::exchange::perf
