// The sections of an Ekiden competition that differ from an individual
// one: a timed team entry is the result (RST) and the performance (PRF),
// and each leg of those teams its runner's part (ENGER).

#include "exchange/PerformanceExportRun.h"

#include <QHash>
#include <map>
#include <tuple>

namespace qp::exchange::perf
{

namespace
{

// Ekiden: RST and PRF give one element per timed team entry, ENGER one per
// leg of those teams.
struct EquipeEkidenPerf {
    QSqlRecord r;
    qint64 placeCategorie = 0;
    QVariant tpsReel;
    QVariant tpsReelFormate;
    QVariant v(const char *champ) const { return r.value(QLatin1String(champ)); }
};

// The scope of the Ekiden team sections: one event, or all of the
// competition's; with a result, the event of that result's team.
QString porteeEkidenPerf(const PorteeExportPerf &p, QVariantList &params)
{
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

QList<EquipeEkidenPerf> equipesEkidenPerf(RunExportPerf &run)
{
    QVariantList params;
    const QString portee = porteeEkidenPerf(run.portee, params);
    QSqlQuery q = run.db.query(
        QStringLiteral("SELECT g.noengagement, g.noepreuvecompetition, g.place, g.performancecumul, "
                       "g.performancecumuln, g.qualif, q.sexe, q.categorie, q.nomequipe, q.indiceequipe "
                       "FROM tEngagementEkiden g JOIN tEpreuveCompetitionEk k ON k.noepreuvecompetition = "
                       "g.noepreuvecompetition LEFT JOIN tEquipe q ON q.noequipe = g.noequipe "
                       "WHERE g.performancecumuln IS NOT NULL AND g.performancecumuln <> ?") +
            portee + QStringLiteral(" ORDER BY g.noepreuvecompetition, q.categorie, q.sexe, g.place, g.noengagement"),
        QVariantList{kDureeAbsente} + params);
    QList<EquipeEkidenPerf> equipes;
    std::map<std::tuple<qint64, QString, QString>, qint64> groupes;
    QHash<qint64, qsizetype> parEngagement;
    while (q.next()) {
        EquipeEkidenPerf e{q.record()};
        e.placeCategorie =
            ++groupes[{e.v("noepreuvecompetition").toLongLong(), e.v("categorie").toString(), e.v("sexe").toString()}];
        parEngagement.insert(e.v("noengagement").toLongLong(), equipes.size());
        equipes.append(e);
    }
    // The real time of a team: that of its last timed leg.
    QVariantList params2;
    const QString portee2 = porteeEkidenPerf(run.portee, params2);
    QSqlQuery t =
        run.db.query(QStringLiteral("SELECT r.noengagement, s.tpsreel, s.tpsreelformate FROM tCompositionRelais r "
                                    "JOIN tResultat s ON s.nocompositionrelais = r.nocompositionrelais "
                                    "JOIN tEngagementEkiden g ON g.noengagement = r.noengagement "
                                    "JOIN tEpreuveCompetitionEk k ON k.noepreuvecompetition = g.noepreuvecompetition "
                                    "WHERE s.tpsreel IS NOT NULL") +
                         portee2 + QStringLiteral(" ORDER BY r.noengagement, r.ordreathlete, s.noresultat"),
                     params2);
    while (t.next()) {
        const auto it = parEngagement.constFind(t.value(0).toLongLong());
        if (it == parEngagement.constEnd())
            continue;
        equipes[*it].tpsReel = t.value(1);
        equipes[*it].tpsReelFormate = t.value(2);
    }
    if (const qint64 seule = equipeDuResultatPerf(run)) {
        QList<EquipeEkidenPerf> une;
        for (const EquipeEkidenPerf &e : equipes)
            if (e.v("noengagement").toLongLong() == seule)
                une.append(e);
        return une;
    }
    return equipes;
}

} // namespace

void sectionRSTEkiden(RunExportPerf &run)
{
    for (const EquipeEkidenPerf &e : equipesEkidenPerf(run)) {
        const auto t = [&e](const char *champ) { return TexteAttributExport(e.v(champ)); };
        ecrireRstPerf(run, e.v("noengagement").toLongLong(),
                      {.stRef = t("noepreuvecompetition"),
                       .placeC = t("place"),
                       .place = t("place"),
                       .placeCat = QString::number(e.placeCategorie),
                       .perf = t("performancecumuln"),
                       .perfC = t("performancecumul"),
                       .qualif = t("qualif"),
                       .tEng = QStringLiteral("1"),
                       .nomEquipe = nomEquipePerf(e.v("nomequipe"), e.v("indiceequipe")),
                       .perfReelC = TexteAttributExport(e.tpsReelFormate),
                       .perfReelA = TexteAttributExport(e.tpsReel)});
    }
}

void sectionPRFEkiden(RunExportPerf &run)
{
    for (const EquipeEkidenPerf &e : equipesEkidenPerf(run))
        ecrirePrfPerf(run, e.v("noengagement").toLongLong(),
                      {.perf = TexteAttributExport(e.v("performancecumuln")),
                       .perfC = TexteAttributExport(e.v("performancecumul")),
                       .perfReelC = TexteAttributExport(e.tpsReelFormate),
                       .perfReelA = TexteAttributExport(e.tpsReel)});
}

void sectionENGER(RunExportPerf &run)
{
    if (!run.ekiden)
        return;
    QVariantList params{kDureeAbsente};
    const QString portee = porteeParResultat(run.portee, params, porteeEkidenPerf);
    QSqlQuery q = run.db.query(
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
                           "r.nocompositionrelais"),
        params);
    while (q.next()) {
        const QVariant athlete = q.value(2);
        AttributsXml a;
        a.add(QStringLiteral("ENGERREF"), q.value(0));
        a.add(QStringLiteral("RSTREF"), run.clesRST.contains(q.value(1).toLongLong()) ? q.value(1) : QVariant());
        // A runner is in the file when a result of the leg put them there.
        a.add(QStringLiteral("PAREF"), run.clesPA.contains(athlete.toLongLong()) ? athlete : QVariant());
        a.add(QStringLiteral("ENGERORD"), q.value(3));
        a.add(QStringLiteral("ENGERDST"), q.value(4));
        a.add(QStringLiteral("ENGERPERF"), q.value(5));
        a.add(QStringLiteral("ENGERPERFC"), q.value(6));
        run.element(QStringLiteral("ENGER"), a);
    }
}

} // namespace qp::exchange::perf
