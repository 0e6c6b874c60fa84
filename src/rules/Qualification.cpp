/*
 * Gives the ranked results of a race their team or individual mark. The criteria and the ranked
 * rows are read once, then two Passe objects walk the same rows: the first tests the athlete's own
 * category and clears the marks of those who fail, the second tests "TC" and only adds marks.
 * Within a pass a team place is tried before the individual criterion. Quotas fill up as the rows
 * come, so the order of the rows decides who gets the last slot.
 */
#include "rules/Qualification.h"

#include "core/Performance.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "rules/CriteresQualif.h"
#include "rules/LignesClassees.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

namespace qp::rules
{

namespace
{

// One ranked result joined with its entry, athlete and team. The performance, real time and range
// number stay QVariant because the pass must tell Null from 0.
struct Classe {
    qint64 noResultat = 0;
    qint64 place = 0;
    QVariant performancen;
    QVariant tpsReel;
    bool hc = false;
    QString typeEngagement;
    bool horsClassementEquipe = false;
    QString categorie;
    QString sexe;
    qint32 codeEtranger = 0;
    QString indiceEquipe;
    QString cleEquipe;
    QVariant noPlage;
    QString performance;
    bool sansEngagement = false;
};

// The limits for one category and sex, with the running number of individual qualifiers in compte.
// An empty optional means that limit is not tested; trouve false means no criterion row matched,
// so nobody qualifies individually there.
struct Critere {
    bool trouve = false;
    std::optional<qint64> perfMin;
    std::optional<qint64> nbAthletes;
    qint32 compte = 0;
    std::optional<qint64> limitePlace;
};

struct LigneCritere {
    QString categorie;
    QString sexe;
    QVariant perfMinN;
    QVariant nbAthleteQInd;
    QVariant conditionQ;
    QString unite;
};

// Reads the whole race, even when a range is in force, because runners outside the range still
// count towards quotas and team compositions.
std::vector<Classe> lireClasses(Database &db, const ContexteCourse &c)
{
    // The key of a result's team as the team ranking names its rows: the
    // athlete's team for club teams, the name of the athlete's league or
    // department for league and department teams (their rows hold names).
    QString cle;
    QString jointure;
    const QString methode = c.competition.methodeCompositionEquipe.trimmed();
    if (methode == QLatin1String("0")) {
        cle = QStringLiteral("re.noequipe");
        jointure = QStringLiteral("LEFT JOIN tResultatEquipe re ON re.noequipe = q.noequipe");
    } else if (methode == QLatin1String("1")) {
        cle = QStringLiteral("re.nomequipe");
        jointure = QStringLiteral("LEFT JOIN tLigue lg ON lg.noligue = a.noligue "
                                  "LEFT JOIN tResultatEquipe re ON re.nocourse = r.nocourse AND "
                                  "re.nomequipe = lg.nomligue");
    } else if (methode == QLatin1String("2")) {
        cle = QStringLiteral("re.nomequipe");
        jointure = QStringLiteral("LEFT JOIN tDept dp ON dp.nodept = a.nodept "
                                  "LEFT JOIN tResultatEquipe re ON re.nocourse = r.nocourse AND "
                                  "re.nomequipe = dp.nomdept");
    } else {
        throw Error(kDatabaseErrorNumber,
                    QStringLiteral("Méthode de composition des équipes inconnue : %1").arg(methode),
                    QStringLiteral("CalculQualifAthlete"));
    }
    // DISTINCT matters because the join on team results can match several rows with the same key:
    // a runner whose club has three of them would otherwise come back three times and use three
    // quota slots. The final sort on noresultat gives tied runners a fixed order.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT DISTINCT r.noresultat, r.place, r.performancen, r.tpsreel, e.hc, e.typeengagement, "
                       "q.classementeq, a.categorie, a.sexe, a.codeetranger, q.indiceequipe, %1 AS keyequipequalif, "
                       "r.noplageresultat, r.performance, r.noengagement "
                       "FROM tResultat r LEFT JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                       "LEFT JOIN tAthlete a ON a.noathlete = e.noathlete "
                       "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe %2 "
                       "WHERE r.nocourse = ? AND %3 ORDER BY %4, r.noresultat")
            .arg(cle, jointure, conditionLigneClassee(), ordrePlaces()),
        {c.noCourse()});
    std::vector<Classe> rows;
    while (q.next()) {
        Classe r;
        r.noResultat = q.value(0).toLongLong();
        // A Null place becomes 0 here, which classable() refuses as below 1.
        r.place = q.value(1).toLongLong();
        r.performancen = q.value(2);
        r.tpsReel = q.value(3);
        r.hc = Database::fromStored(q.value(4));
        r.typeEngagement = q.value(5).toString();
        r.horsClassementEquipe = Database::fromStored(q.value(6));
        r.categorie = q.value(7).toString();
        r.sexe = q.value(8).toString();
        r.codeEtranger = q.value(9).toInt();
        r.indiceEquipe = q.value(10).toString();
        r.cleEquipe = q.value(11).toString();
        r.noPlage = q.value(12);
        r.performance = q.value(13).toString();
        r.sansEngagement = q.value(14).isNull();
        rows.push_back(std::move(r));
    }
    return rows;
}

// Keeps the order given by tri, on which critere() relies when it takes the first matching row.
std::vector<LigneCritere> lireCriteres(Database &db, qint32 noCourse, const TriQualif &tri)
{
    std::vector<LigneCritere> rows;
    for (const QualifCourseRow &c : LireCriteresCourse(db, noCourse, tri))
        rows.push_back({c.categorie, c.sexe, c.perfMinN, c.nbAthleteQInd, c.conditionQ, c.uniteConditionQ});
    return rows;
}

// Null and empty text mean no value, but 0 is kept as a number. A number of athletes of 0
// therefore lets nobody through, whereas an empty one sets no quota.
std::optional<qint64> nombre(const QVariant &v)
{
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return v.toLongLong();
}

// The write-back set's size: the ranked results of the race (only the
// range's rows while this workstation's range is in force).
qint32 nbClasses(Database &db, const ContexteCourse &c)
{
    // A row nobody typed holding a place (the row the next finisher is typed
    // into) is no ranked result.
    QString sql =
        QStringLiteral("SELECT count(*) FROM tResultat r WHERE r.nocourse = ? AND ") + conditionLigneClassee();
    QVariantList params{c.noCourse()};
    // Under a range in force, a percentage condition is thus taken of the range's rows and not of
    // the whole race.
    if (c.plageEnVigueur()) {
        sql += QStringLiteral(" AND r.noplageresultat = ?");
        params << c.plage.numero;
    }
    return db.scalar(sql, params).toInt();
}

// Whether the result ranks at all: a runner who did not start, did not
// finish, was disqualified or has no mark (a DNS, DNF, DQ or NM place or
// performance), a row that names no runner, or in a race run over a fixed
// duration a runner who covered no distance, qualifies neither alone nor
// through a team. (A criterion with only a number of athletes would
// otherwise qualify a runner who did not start.)
bool classable(const Classe &r, bool duree)
{
    if (r.place >= kCodeDNF || r.place < 1 || GetCodeStatutPerf(r.performance) || r.sansEngagement)
        return false;
    if (duree)
        return !r.performancen.isNull() && r.performancen.toLongLong() > 0;
    return true;
}

// One walk over the ranked rows. The quota counts and team counts live in the object, so a second
// pass needs a new Passe; running the same one twice would start with its quotas already used. It
// holds references to its arguments, which must outlive it.
class Passe
{
public:
    Passe(Database &db, const ContexteCourse &c, const EquipesQualifiees &equipes, const OptionsQualification &o,
          const std::vector<LigneCritere> &criteres)
        : m_db(db), m_c(c), m_equipes(equipes), m_options(o), m_criteres(criteres), m_nbClasses(nbClasses(db, c))
    {
    }

    // Decides each row in turn: team place, then individual criterion, then the write, then the
    // quota count. A non-empty categorieImposee replaces the athlete's category in the criterion
    // lookup, while his sex still applies. With effacer, a row that fails loses its earlier mark.
    void run(const std::vector<Classe> &rows, bool effacer, const QString &categorieImposee)
    {
        Transaction tr(m_db);
        Statement write(m_db, QStringLiteral("UPDATE tResultat SET qualif = ? WHERE noresultat = ?"));
        // The sign lets one comparison serve both kinds of race. On time, 1001 against a minimum
        // of 1000 fails since 1001 > 1000; over a fixed duration, 4900 against 5000 fails since
        // -4900 > -5000. A mark equal to the minimum passes.
        const qint64 signe = m_c.duree() ? -1 : 1;
        for (const Classe &r : rows) {
            bool parEquipe = false;
            bool individuel = true;
            const QString cleK = r.cleEquipe + QStringLiteral("_K");
            if (r.typeEngagement != QLatin1String("-") && !r.cleEquipe.isEmpty() && m_equipes.contains(cleK)) {
                // With automatic composition the map's value is a number of qualified teams,
                // otherwise it is a team index. A runner the composition refuses keeps individuel
                // true and can still qualify on his own.
                if (m_c.competition.compositionAutoEquipe) {
                    ComptesComposition &comptes = m_comptes[cleK];
                    const auto nb = static_cast<qint16>(m_equipes.value(cleK).toInt());
                    parEquipe = composition({r.sexe, r.typeEngagement, r.codeEtranger}, nb, comptes);
                } else if (r.indiceEquipe == m_equipes.value(cleK) ||
                           m_c.competition.methodeCompositionEquipe.trimmed() != QLatin1String("0")) {
                    parEquipe = true;
                    individuel = false;
                }
            }
            if (r.hc || !classable(r, m_c.duree())) {
                parEquipe = false;
                individuel = false;
            }
            if (parEquipe) {
                individuel = false;
            } else if (r.horsClassementEquipe || r.hc || (r.sexe.isEmpty() && r.categorie.isEmpty())) {
                individuel = false;
            } else {
                const QString categorie = categorieImposee.isEmpty() ? r.categorie : categorieImposee;
                // The local variable hides the method of the same name, hence this->. It refers to
                // the remembered entry, so compte is the live count.
                Critere &critere = this->critere(categorie, r.sexe);
                if (!critere.trouve) {
                    individuel = false;
                } else {
                    if (critere.perfMin) {
                        // The real time is used only in real-time mode and when avecTempsReel
                        // accepts it; otherwise the performance is tested.
                        const QVariant perf =
                            avecTempsReel(r.tpsReel) && m_options.modeTempsReel ? r.tpsReel : r.performancen;
                        const qint64 p = perf.isNull() ? 0 : perf.toLongLong();
                        if (perf.isNull() || p == kPerformanceVide || p == 0 || signe * p > signe * *critere.perfMin)
                            individuel = false;
                    }
                    // With a quota of 2, the third runner who passes the minimum finds compte at 2
                    // and is refused, provided the first two met the place limit too.
                    if (individuel && critere.nbAthletes && critere.compte >= *critere.nbAthletes)
                        individuel = false;
                    // The place compared is the result's stored place, not a rank counted within
                    // the category.
                    if (individuel && critere.limitePlace && r.place > *critere.limitePlace)
                        individuel = false;
                }
            }
            // Outside this workstation's range in force a mark is left as it is.
            const bool ecrire = !m_c.plageEnVigueur() || (!r.noPlage.isNull() && r.noPlage.toInt() == m_c.plage.numero);
            if (ecrire && (parEquipe || individuel)) {
                write.exec({parEquipe ? QStringLiteral("qe") : QStringLiteral("qi"), r.noResultat});
            } else if (ecrire && effacer) {
                // Only the first pass clears. If the second did, a runner qualified in his own
                // category but not under "TC" would lose his mark.
                write.exec({QVariant(), r.noResultat});
            }
            // Counted after all limits have been tested, and even when the mark is not written, so
            // qualifiers outside the range in force also fill the quota.
            if (individuel) {
                const QString categorie = categorieImposee.isEmpty() ? r.categorie : categorieImposee;
                ++critere(categorie, r.sexe).compte;
            }
        }
        tr.commit();
    }

private:
    // Tests one athlete against the combined limit of the nb qualified teams and counts him in
    // when accepted. Without a supplied check, 5 members per team and nb 2 admit 10 runners; a
    // limit of 0 or less admits everyone.
    bool composition(const CandidatComposition &m, qint16 nb, ComptesComposition &comptes) const
    {
        if (m_options.composition)
            return m_options.composition(m, nb, comptes);
        const qint32 limite = m_c.course.nbAthleteComposantEq;
        if (limite > 0 && comptes.membres >= limite * nb)
            return false;
        ++comptes.membres;
        if (m.sexe == QLatin1String("M"))
            ++comptes.hommes;
        else if (m.sexe == QLatin1String("F"))
            ++comptes.femmes;
        if (m.codeEtranger > 1)
            ++comptes.etrangers;
        return true;
    }

    // Builds the criterion on the first request and remembers it, including the case where none
    // was found. The returned reference points into m_memoire, and a later call that inserts may
    // invalidate it, so use it before the next lookup.
    Critere &critere(const QString &categorie, const QString &sexe)
    {
        const QString cle = categorie + sexe;
        auto it = m_memoire.find(cle);
        if (it != m_memoire.end())
            return *it;
        Critere cr;
        for (const LigneCritere &l : m_criteres) {
            // A criterion row without a sex is skipped, so an athlete whose sex is empty matches
            // no row.
            if (l.sexe.isEmpty() || l.categorie.compare(categorie, Qt::CaseInsensitive) != 0 ||
                l.sexe.compare(sexe, Qt::CaseInsensitive) != 0)
                continue;
            cr.trouve = true;
            const auto min = nombre(l.perfMinN);
            // A stored minimum of 0 or kPerformanceVide counts as no minimum.
            if (min && *min != kPerformanceVide && *min != 0)
                cr.perfMin = min;
            cr.nbAthletes = nombre(l.nbAthleteQInd);
            if (const auto cond = nombre(l.conditionQ))
                cr.limitePlace = limitePlace(static_cast<qint32>(*cond), l.unite, m_nbClasses);
            break;
        }
        return *m_memoire.insert(cle, cr);
    }

    Database &m_db;
    const ContexteCourse &m_c;
    const EquipesQualifiees &m_equipes;
    const OptionsQualification &m_options;
    const std::vector<LigneCritere> &m_criteres;
    const qint32 m_nbClasses;
    // Keyed by category followed by sex; each entry carries its own quota count.
    QHash<QString, Critere> m_memoire;
    // Keyed like the map of qualified teams; one entry is shared by all the qualified teams of
    // that key.
    QHash<QString, ComptesComposition> m_comptes;
};

} // namespace

// With "%", 10 out of 25 results gives 2.5 and so 2 places, while 10 out of 35 gives 3.5 and so 4.
// Any other unit leaves conditionQ as a plain number of places.
qint32 limitePlace(qint32 conditionQ, const QString &unite, qint32 nbClasses)
{
    if (unite == QLatin1String("%"))
        return static_cast<qint32>(roundHalfEven(static_cast<double>(conditionQ) * nbClasses / 100.0));
    return conditionQ;
}

Qualification CalculQualifAthlete(Database &db, const ContexteCourse &c, const EquipesQualifiees &equipes,
                                  const OptionsQualification &options)
{
    const std::vector<LigneCritere> criteres = lireCriteres(db, c.noCourse(), options.triCriteres);
    const std::vector<Classe> rows = lireClasses(db, c);
    Passe(db, c, equipes, options, criteres).run(rows, true, QString());
    // The "TC" quota starts again from 0 and is also used up by runners the first pass has already
    // marked "qi".
    Passe(db, c, equipes, options, criteres).run(rows, false, QStringLiteral("TC"));
    // Counts the marks in the table after both passes, not the writes, so marks left untouched
    // outside the range are included.
    const auto compte = [&](const char *mark) {
        return db
            .scalar(QStringLiteral("SELECT count(*) FROM tResultat r WHERE r.nocourse = ? AND ") +
                        conditionLigneClassee() + QStringLiteral(" AND r.qualif = ?"),
                    {c.noCourse(), QLatin1String(mark)})
            .toInt();
    };
    return {compte("qi"), compte("qe")};
}

} // namespace qp::rules
