/*
 * Works out the times of ekiden teams from their leg results, ranks the teams, marks the qualified
 * ones and words the qualifying conditions. Leg results are read grouped by team entry, and one
 * function turns a group into the team's time, detail and completeness, for a single team and a
 * whole event alike. CalculerPlaceEkiden stores those times before it numbers the places.
 * GetQualifEquipeEkiden reads the stored times and computes none, so the ranking must have run
 * since the last change of results. The same filter helper serves the ranking, the listing and the
 * qualification.
 */
#include "rules/ClassementEkiden.h"

#include "core/HelpersSql.h"
#include "core/Names.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "rules/DetectionRecords.h"
#include "rules/StoredValues.h"

#include <QSet>

#include <algorithm>

namespace qp::rules
{

namespace
{
// Longest text ConditionsQualifEkiden returns, in characters, its prefix included.
constexpr qsizetype kTailleConditionsQualif = 255;

// One leg result of a team as the team time reads it.
struct ResultatRelaisEk {
    qint32 noCourse = 0;
    QVariant dossard;
    QString nom, prenom, licence, sexe, categorie;
    QVariant nationalite;
    QString performance;
    // Taken as the team's time when the result is the last leg's: the legs are not added up.
    QVariant performanceN;
    QString performanceInd;
};

// Gives the leg results by team entry, for the whole event when noEngagement is 0. A team without
// results has no key, so callers read the hash with value(), which then yields an empty list. The
// LEFT JOIN keeps a result whose athlete is missing, with empty names, so the leg still counts as
// run.
QHash<qint32, QList<ResultatRelaisEk>> lireResultatsRelais(Database &db, qint32 noEpreuveEk, qint32 noEngagement)
{
    QString sql = QStringLiteral(
        "SELECT c.NoEngagement, r.NoCourse, c.Dossard, a.Nom, a.Prenom, a.NoLicence, a.Sexe, a.Categorie, "
        "a.Nationalite, r.Performance, r.PerformanceN, r.PerformanceInd "
        "FROM tCompositionRelais c JOIN tEngagementEkiden e ON e.NoEngagement = c.NoEngagement "
        "JOIN tResultat r ON r.NoCompositionRelais = c.NoCompositionRelais "
        "LEFT JOIN tAthlete a ON a.NoAthlete = c.NoAthlete WHERE e.NoEpreuveCompetition = ?");
    QVariantList params{noEpreuveEk};
    if (noEngagement != 0) {
        sql += QStringLiteral(" AND c.NoEngagement = ?");
        params << noEngagement;
    }
    sql += QStringLiteral(" ORDER BY c.NoEngagement, r.NoResultat");
    QHash<qint32, QList<ResultatRelaisEk>> out;
    // Read straight from the engine: every leg result of the event.
    Statement q(db, sql);
    q.select(params);
    while (q.next()) {
        ResultatRelaisEk r;
        r.noCourse = static_cast<qint32>(q.integer(1));
        r.dossard = q.value(2);
        r.nom = q.text(3);
        r.prenom = q.text(4);
        r.licence = q.text(5);
        r.sexe = q.text(6);
        r.categorie = q.text(7);
        r.nationalite = q.value(8);
        r.performance = q.text(9);
        r.performanceN = q.value(10);
        r.performanceInd = q.text(11);
        out[static_cast<qint32>(q.integer(0))] << r;
    }
    return out;
}

// The team's leg results in leg order (then as they were made), those of the
// legs counted only.
TempsEquipeEkiden tempsDesResultats(const QList<CourseEkiden> &courses, const QList<ResultatRelaisEk> &resultats,
                                    qint32 jusquA)
{
    // Serves as filter, sort key and index into courses: a result whose race is not in it is left
    // out, which keeps the look-ups below within the list.
    QHash<qint32, qsizetype> rang; // a leg's race -> its rank among the legs counted
    for (qsizetype i = 0; i < courses.size(); ++i)
        rang.insert(courses.at(i).noCourse, i);
    QList<const ResultatRelaisEk *> lus;
    for (const ResultatRelaisEk &r : resultats)
        if (rang.contains(r.noCourse))
            lus << &r;
    // The sort must be stable: two results on one leg stay in the NoResultat order of the query,
    // and the later one decides the time if that leg is the last.
    std::stable_sort(lus.begin(), lus.end(), [&rang](const ResultatRelaisEk *a, const ResultatRelaisEk *b) {
        return rang.value(a->noCourse) < rang.value(b->noCourse);
    });

    TempsEquipeEkiden t;
    QString detail;
    QSet<qint32> legsCourus;
    for (const ResultatRelaisEk *r : std::as_const(lus)) {
        // The leg times of the results present; a result without one leaves
        // an empty item once the detail has begun: "(t1,,t3)", "(t2,t3)".
        if (!detail.isEmpty())
            detail += QLatin1Char(',');
        detail += r->performanceInd;
        // The first bib that is not Null in leg order, which can come from a later leg than the
        // first.
        if (t.premierDossard.isNull())
            t.premierDossard = r->dossard;
        legsCourus.insert(r->noCourse);
        DetailParcours d;
        d.performance = r->performanceInd;
        d.dossard = r->dossard;
        d.nomPrenom = reference::GetNomAffiche(r->nom, r->prenom, r->nationalite);
        d.categorie = r->categorie;
        d.sexe = r->sexe;
        d.licence = r->licence;
        d.nomCourse = courses.at(rang.value(r->noCourse)).nomCourse;
        t.parcours << d;
    }
    t.detail = QLatin1Char('(') + detail + QLatin1Char(')');
    // Complete: a result on every leg counted, the last one timed (a status
    // or a missing time there leaves the team without a time), and that leg
    // numbered as the count of legs asked for: every leg of the event, or
    // the intermediate leg. Legs numbered 1, 2, 4 complete no team. Counting
    // results alone, or taking an earlier leg's time, would rank a team whose
    // relay did not finish ahead of those that did.
    const ResultatRelaisEk *dernier = lus.isEmpty() ? nullptr : lus.last();
    const std::optional<qint32> temps =
        dernier && !GetCodeStatutPerf(dernier->performance) ? tempsValide(dernier->performanceN) : std::nullopt;
    // In an event of six legs, jusquA = 2 expects 2: both legs run and the last one numbered 2.
    // jusquA = 8 there keeps the six legs but expects 8, so no team is complete.
    const qsizetype attendus = jusquA >= 1 ? jusquA : courses.size();
    t.complete = dernier && legsCourus.size() == courses.size() && legsCourus.size() >= attendus &&
                 courses.at(rang.value(dernier->noCourse)).ordreEdit == attendus && temps.has_value();
    t.temps = t.complete ? *temps : kPerformanceVide;
    return t;
}

// Returns fixed column names, spliced into ORDER BY, where a name cannot be bound as a value.
QString champOrdreEk(OrdreEquipesEkiden ordre)
{
    switch (ordre) {
    case OrdreEquipesEkiden::Place:
        return QStringLiteral("e.Place");
    case OrdreEquipesEkiden::PerformanceCumul:
        return QStringLiteral("e.PerformanceCumulN");
    case OrdreEquipesEkiden::NomEquipe:
        return QStringLiteral("q.NomEquipe") + names::kCollate;
    case OrdreEquipesEkiden::Engagement:
        break;
    }
    return QStringLiteral("e.NoEngagement");
}

// Reads by position: columns 0 to 18 must stay in the order of the SELECT in RequeteEquipesEkiden.
// The numeric time, the place and the team index stay variants, which keeps a Null apart from 0.
EquipeEkidenRow equipeEkDeLigne(const QSqlQuery &q)
{
    using namespace stored;
    EquipeEkidenRow e;
    e.noEngagement = q.value(0).toInt();
    e.noEpreuveCompetition = q.value(1).toInt();
    e.noEquipe = q.value(2).toInt();
    e.nomEquipe = q.value(3).toString();
    e.indiceEquipe = q.value(4);
    e.noClub = q.value(5).toString();
    e.noLigue = q.value(6).toString();
    e.noDept = q.value(7).toString();
    e.typeParticipant = q.value(8).toString();
    e.categorie = q.value(9).toString();
    e.sexe = q.value(10).toString();
    e.commentaire = q.value(11).toString();
    e.performanceCumulN = q.value(12);
    e.performanceCumul = q.value(13).toString();
    e.place = q.value(14);
    e.detailC = q.value(15).toString();
    e.qualif = q.value(16).toString();
    e.record = q.value(17).toString();
    e.commentaireEpreuve = q.value(18).toString();
    return e;
}

// The condition of the user's filters, its values to bind.
void ajouterFiltresEk(Database &db, const CriteresFiltreEquipe &f, bool completesSeulement, QString &sql,
                      QVariantList &params)
{
    // Each condition begins with AND and names the alias e or q, so sql must already hold a WHERE
    // condition over both. Values go to params in the order of their placeholders, since binding
    // is by position. An empty criterion adds nothing.
    if (!f.typeParticipant.isEmpty()) {
        sql += QStringLiteral(" AND q.TypeParticipant = ?");
        params << f.typeParticipant;
    }
    // Keeps teams with a stored time unless equipeTouteClasse is set; the ranking passes false
    // because it judges by the times it has just computed.
    if (completesSeulement && !f.equipeTouteClasse)
        sql += QStringLiteral(" AND e.PerformanceCumulN IS NOT NULL AND e.PerformanceCumulN <> 99999999");
    const SqlInList categories = reference::GetSqlInCategorie(db, f.categories);
    if (!categories.isEmpty()) {
        sql += QStringLiteral(" AND q.Categorie IN ") + categories.placeholders;
        params << categories.values;
    }
    if (!f.sexe.isEmpty()) {
        sql += QStringLiteral(" AND q.Sexe = ?");
        params << f.sexe;
    }
    if (!f.commentaire.isEmpty()) {
        sql += QStringLiteral(" AND e.Commentaire = ?");
        params << f.commentaire;
    }
}

// Incomplete teams are returned too, because CalculerPlaceEkiden has to clear their places. The
// order is left to the caller.
QList<qint32> engagementsFiltres(Database &db, qint32 noEpreuveEk, const CriteresFiltreEquipe &criteres)
{
    QString sql = QStringLiteral("SELECT e.NoEngagement FROM tEngagementEkiden e "
                                 "JOIN tEquipe q ON q.NoEquipe = e.NoEquipe WHERE e.NoEpreuveCompetition = ?");
    QVariantList params{noEpreuveEk};
    ajouterFiltresEk(db, criteres, false, sql, params);
    QList<qint32> out;
    QSqlQuery q = db.query(sql, params);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}
} // namespace

// Compares leg numbers and not positions: with legs 1, 2 and 4, jusquA = 3 keeps two legs. Below 1
// there is no limit.
QList<CourseEkiden> CoursesComptees(const QList<CourseEkiden> &courses, qint32 jusquA)
{
    if (jusquA < 1)
        return courses;
    QList<CourseEkiden> out;
    for (const CourseEkiden &c : courses)
        if (c.ordreEdit <= jusquA)
            out << c;
    return out;
}

// Reads the results of the event in one query, then goes through its entries, so a team without
// results also gets an item, incomplete and with the detail (). CalculerPlaceEkiden relies on
// that: it dereferences its look-ups without a test.
QHash<qint32, TempsEquipeEkiden> CalculerTempsEquipes(Database &db, qint32 noEpreuveEk, qint32 jusquA)
{
    const QList<CourseEkiden> courses = CoursesComptees(GetCoursesEkiden(db, noEpreuveEk), jusquA);
    const QHash<qint32, QList<ResultatRelaisEk>> resultats = lireResultatsRelais(db, noEpreuveEk, 0);
    QHash<qint32, TempsEquipeEkiden> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT NoEngagement FROM tEngagementEkiden WHERE NoEpreuveCompetition = ?"),
                           {noEpreuveEk});
    while (q.next()) {
        const qint32 no = q.value(0).toInt();
        out.insert(no, tempsDesResultats(courses, resultats.value(no), jusquA));
    }
    return out;
}

// Same calculation for one team; an entry without results gives an incomplete team, not an error.
TempsEquipeEkiden CalculerTempsEquipe(Database &db, qint32 noEpreuveEk, qint32 noEngagement, qint32 jusquA)
{
    const QList<CourseEkiden> courses = CoursesComptees(GetCoursesEkiden(db, noEpreuveEk), jusquA);
    return tempsDesResultats(courses, lireResultatsRelais(db, noEpreuveEk, noEngagement).value(noEngagement), jusquA);
}

// Leaves the ORDER BY to the caller. A competition number other than 0 takes precedence over the
// event number.
SqlStatement RequeteEquipesEkiden(Database &db, const PorteeEquipesEkiden &portee)
{
    SqlStatement s;
    s.sql = QStringLiteral(
        "SELECT e.NoEngagement AS noengagement, e.NoEpreuveCompetition AS noepreuvecompetition, "
        "e.NoEquipe AS noequipe, q.NomEquipe AS nomequipe, q.IndiceEquipe AS indiceequipe, q.NoClub AS noclub, "
        "q.NoLigue AS noligue, q.NoDept AS nodept, q.TypeParticipant AS typeparticipant, q.Categorie AS categorie, "
        "q.Sexe AS sexe, e.Commentaire AS commentaire, e.PerformanceCumulN AS performancecumuln, "
        "e.PerformanceCumul AS performancecumul, e.Place AS place, e.DetailC AS detailc, e.Qualif AS qualif, "
        "e.Record AS record, p.Commentaire AS commentaireepreuve "
        "FROM tEngagementEkiden e JOIN tEpreuveCompetitionEk p ON p.NoEpreuveCompetition = e.NoEpreuveCompetition "
        "JOIN tEquipe q ON q.NoEquipe = e.NoEquipe WHERE ");
    if (portee.noCompetition != 0) {
        s.sql += QStringLiteral("p.NoCompetition = ?");
        s.params << portee.noCompetition;
    } else {
        s.sql += QStringLiteral("e.NoEpreuveCompetition = ?");
        s.params << portee.noEpreuveEk;
    }
    if (portee.criteres)
        ajouterFiltresEk(db, *portee.criteres, true, s.sql, s.params);
    return s;
}

QList<EquipeEkidenRow> GetEquipesEkiden(Database &db, const PorteeEquipesEkiden &portee)
{
    SqlStatement s = RequeteEquipesEkiden(db, portee);
    const QString sens = portee.decroissant ? QStringLiteral(" DESC") : QString();
    s.sql += QStringLiteral(" ORDER BY ");
    if (portee.noCompetition != 0)
        s.sql += QStringLiteral("e.NoEpreuveCompetition, ");
    // The entry number ends the sort so that equal places, times or names come out in a fixed
    // order.
    s.sql += champOrdreEk(portee.ordre) + sens + QStringLiteral(", e.NoEngagement") + sens;
    QList<EquipeEkidenRow> out;
    QSqlQuery q = db.query(s.sql, s.params);
    while (q.next())
        out << equipeEkDeLigne(q);
    return out;
}

// Times are stored for all teams of the event, but places are set only for those that meet the
// criteria; the others keep the place they had. An Error thrown by the formatting is not caught,
// so the commit is not reached then.
BilanClassementEkiden CalculerPlaceEkiden(Database &db, qint32 noEpreuveEk, const CriteresFiltreEquipe &criteres)
{
    const QString formatPerf = FormatPerfEpreuveEkiden(db, noEpreuveEk);
    const QHash<qint32, TempsEquipeEkiden> temps = CalculerTempsEquipes(db, noEpreuveEk);
    BilanClassementEkiden bilan;
    Transaction t(db);
    // The qualification marks stay: only "Calcul qualif." sets them.
    Statement ecrire(db, QStringLiteral("UPDATE tEngagementEkiden SET PerformanceCumulN = ?, PerformanceCumul = ?, "
                                        "DetailC = ? WHERE NoEngagement = ?"));
    for (auto it = temps.cbegin(); it != temps.cend(); ++it) {
        const QString texte = FormaterPerformance(formatPerf, QString::number(it->temps)).texte;
        ecrire.exec({it->temps, texte, it->detail, it.key()});
        ++bilan.equipesCalculees;
    }
    // Complete teams by time, equal times by entry; then, when every team is
    // ranked, the incomplete ones.
    QList<qint32> ordre = engagementsFiltres(db, noEpreuveEk, criteres);
    // Entry 6 at 90, entries 5 and 8 at 100 and entry 3 incomplete sort as 6, 5, 8, 3. Equal times
    // do not share a place: 5 becomes second and 8 third.
    std::sort(ordre.begin(), ordre.end(), [&temps](qint32 a, qint32 b) {
        const TempsEquipeEkiden &ta = *temps.constFind(a);
        const TempsEquipeEkiden &tb = *temps.constFind(b);
        if (ta.complete != tb.complete)
            return ta.complete;
        if (ta.complete && ta.temps != tb.temps)
            return ta.temps < tb.temps;
        return a < b;
    });
    Statement placer(db, QStringLiteral("UPDATE tEngagementEkiden SET Place = ? WHERE NoEngagement = ?"));
    qint32 place = 0;
    for (qint32 no : ordre) {
        if (temps.constFind(no)->complete || criteres.equipeTouteClasse) {
            placer.exec({++place, no});
            ++bilan.equipesClassees;
        } else {
            // An incomplete team loses its place: a stale one would sit
            // among the places just numbered.
            placer.exec({QVariant(), no});
        }
    }
    // The record candidates of the event no longer stand: gone with their
    // marks, the event to be detected again.
    SupprimerRecordsCourse(db, {.noEpreuve = noEpreuveEk, .ekiden = true});
    t.commit();
    return bilan;
}

// The order of the list is the ranking: its first entry gets place 1. Entries not in the list keep
// their place, so a partial list can leave two teams on one place.
void RenumeroterPlacesEkiden(Database &db, qint32 noEpreuveEk, const QList<qint32> &noEngagements)
{
    Transaction t(db);
    Statement placer(db, QStringLiteral("UPDATE tEngagementEkiden SET Place = ? WHERE NoEngagement = ?"));
    qint32 place = 0;
    for (qint32 no : noEngagements)
        placer.exec({++place, no});
    // As after a ranking: the event's record candidates go.
    SupprimerRecordsCourse(db, {.noEpreuve = noEpreuveEk, .ekiden = true});
    t.commit();
}

// Counts the groups of values. Null forms a group of its own, so a team with members of one club
// and a member without club has two and fails. A team without athletes has none and passes.
bool IsValeurUniqueEquipe(Database &db, qint32 noEngagement, ChampUniqueEquipe champ)
{
    const QString sql = champ == ChampUniqueEquipe::Club
                            ? QStringLiteral("SELECT count(*) FROM (SELECT a.NoClub FROM tAthlete a "
                                             "JOIN tCompositionRelais c ON c.NoAthlete = a.NoAthlete "
                                             "WHERE c.NoEngagement = ? GROUP BY a.NoClub)")
                            : QStringLiteral("SELECT count(*) FROM (SELECT a.Sexe FROM tAthlete a "
                                             "JOIN tCompositionRelais c ON c.NoAthlete = a.NoAthlete "
                                             "WHERE c.NoEngagement = ? GROUP BY a.Sexe)");
    return db.scalar(sql, {noEngagement}).toInt() <= 1;
}

// A team qualifies by the criterion of its own category or by the one for TC, with its own sex in
// both cases. Teams left out by the filters keep the mark they had.
BilanQualifEkiden GetQualifEquipeEkiden(Database &db, qint32 noEpreuveEk, const CriteresFiltreEquipe &criteres,
                                        const TriQualif &triCriteres)
{
    BilanQualifEkiden bilan;
    // An event without legs is left as it is, its marks included.
    if (GetCoursesEkiden(db, noEpreuveEk).isEmpty())
        return bilan;
    // The minimum of each category and sex; none (Null) when the criterion
    // sets no time. The first row met in the criteria grid's order wins.
    QHash<QString, std::optional<qint32>> minima; // category + "|" + sex
    for (const QualifCourseRow &c : LireCriteresEpreuveEkiden(db, noEpreuveEk, triCriteres)) {
        const QString cle = c.categorie.toUpper() + QLatin1Char('|') + c.sexe.toUpper();
        if (minima.contains(cle))
            continue;
        const std::optional<qint32> min = tempsValide(c.perfMinN);
        // A missing key means no criterion, while a key without a value means a criterion without
        // a time, which the test below lets through even for a team without a time. A minimum of 0
        // counts as none.
        minima.insert(cle, min && *min > 0 ? min : std::nullopt);
    }
    PorteeEquipesEkiden portee{.noEpreuveEk = noEpreuveEk, .criteres = criteres};
    portee.ordre = OrdreEquipesEkiden::Place;
    const QList<EquipeEkidenRow> equipes = GetEquipesEkiden(db, portee);

    Transaction t(db);
    Statement marquer(db, QStringLiteral("UPDATE tEngagementEkiden SET Qualif = ? WHERE NoEngagement = ?"));
    QSet<qint32> qualifiees;
    // The criterion of the team's own category, then the all-categories one.
    for (int passe = 0; passe < 2; ++passe) {
        for (const EquipeEkidenRow &e : equipes) {
            bool q = false;
            const QString categorie = passe == 0 ? e.categorie : QStringLiteral("TC");
            const auto it = minima.constFind(categorie.toUpper() + QLatin1Char('|') + e.sexe.toUpper());
            // The two queries come last, so they run only for a team that has a criterion to meet.
            if (!(e.sexe.isEmpty() && e.categorie.isEmpty()) && it != minima.cend() &&
                IsValeurUniqueEquipe(db, e.noEngagement, ChampUniqueEquipe::Club) &&
                IsValeurUniqueEquipe(db, e.noEngagement, ChampUniqueEquipe::Sexe)) {
                const std::optional<qint32> temps = tempsValide(e.performanceCumulN);
                // The limit itself qualifies: with a minimum of 100, a time of 100 passes and 101
                // does not.
                q = !it->has_value() || (temps && *temps > 0 && *temps <= **it);
            }
            if (q && !qualifiees.contains(e.noEngagement)) {
                qualifiees.insert(e.noEngagement);
                marquer.exec({QStringLiteral("q"), e.noEngagement});
                ++bilan.qualifiees;
            } else if (passe == 0 && !q) {
                // Old marks are cleared in the first pass only. A team that fails its category is
                // set to Null and can still get its q from TC; clearing in the second pass too
                // would wipe the marks of teams qualified by category alone.
                marquer.exec({QVariant(), e.noEngagement});
            }
        }
    }
    t.commit();
    return bilan;
}

// A criterion with category SE, sex M, number 3 and time 2h30 gives "Qualif: SEM->3 ou 2h30";
// without the time it ends at 3, and without either nothing follows the arrow.
QString ConditionsQualifEkiden(Database &db, qint32 noEpreuveEk, const TriQualif &tri)
{
    QString s;
    for (const QualifCourseRow &c : LireCriteresEpreuveEkiden(db, noEpreuveEk, tri)) {
        if (!s.isEmpty())
            s += QStringLiteral("; ");
        s += c.categorie + c.sexe + QStringLiteral("->");
        const bool nombre = !c.nbAthleteQInd.isNull();
        const bool perf = !c.perfMinNull;
        if (nombre)
            s += c.nbAthleteQInd.toString();
        if (nombre && perf)
            s += QStringLiteral(" ou ");
        if (perf)
            s += c.perfMin;
    }
    // The cut counts the prefix and can fall inside a criterion; without criteria the prefix
    // stands alone.
    return (QStringLiteral("Qualif: ") + s).left(kTailleConditionsQualif);
}

} // namespace qp::rules
