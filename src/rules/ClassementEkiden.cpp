#include "rules/ClassementEkiden.h"

#include "core/HelpersSql.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "rules/DetectionRecords.h"
#include "rules/StoredValues.h"

#include <algorithm>

namespace qp::rules
{

namespace
{
constexpr qsizetype kTailleConditionsQualif = 255;

// One leg result of a team as the team time reads it.
struct ResultatRelaisEk {
    qint32 noCourse = 0;
    QVariant dossard;
    QString nom, prenom, licence, sexe, categorie;
    QVariant nationalite;
    QString performance;
    QVariant performanceN;
    QString performanceInd;
};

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

TempsEquipeEkiden tempsDesResultats(const QList<CourseEkiden> &courses, const QList<ResultatRelaisEk> &resultats)
{
    TempsEquipeEkiden t;
    QStringList items;
    bool complete = !courses.isEmpty();
    std::optional<qint32> dernier;
    for (const CourseEkiden &c : courses) {
        const auto it = std::find_if(resultats.cbegin(), resultats.cend(),
                                     [&c](const ResultatRelaisEk &r) { return r.noCourse == c.noCourse; });
        DetailParcours d;
        d.nomCourse = c.nomCourse;
        if (it == resultats.cend()) {
            complete = false;
            dernier.reset();
            items << QString();
            t.parcours << d;
            continue;
        }
        d.aResultat = true;
        d.performance = it->performanceInd;
        d.dossard = it->dossard;
        d.nomPrenom = reference::GetNomAffiche(it->nom, it->prenom, it->nationalite);
        d.categorie = it->categorie;
        d.sexe = it->sexe;
        d.licence = it->licence;
        if (t.premierDossard.isNull())
            t.premierDossard = it->dossard;
        dernier = GetCodeStatutPerf(it->performance) ? std::nullopt : tempsValide(it->performanceN);
        items << it->performanceInd;
        t.parcours << d;
    }
    t.detail = QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
    t.complete = complete && dernier.has_value();
    t.temps = t.complete ? *dernier : kPerformanceVide;
    return t;
}

QString champOrdreEk(OrdreEquipesEkiden ordre)
{
    switch (ordre) {
    case OrdreEquipesEkiden::Place:
        return QStringLiteral("e.Place");
    case OrdreEquipesEkiden::PerformanceCumul:
        return QStringLiteral("e.PerformanceCumulN");
    case OrdreEquipesEkiden::NomEquipe:
        return QStringLiteral("q.NomEquipe");
    case OrdreEquipesEkiden::Engagement:
        break;
    }
    return QStringLiteral("e.NoEngagement");
}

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
    return e;
}

// The condition of the user's filters, its values to bind.
void ajouterFiltresEk(Database &db, const CriteresFiltreEquipe &f, bool completesSeulement, QString &sql,
                      QVariantList &params)
{
    if (!f.typeParticipant.isEmpty()) {
        sql += QStringLiteral(" AND q.TypeParticipant = ?");
        params << f.typeParticipant;
    }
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

QList<qint32> engagementsFiltres(Database &db, qint32 noEpreuveEk, const CriteresFiltreEquipe &criteres)
{
    QString sql = QStringLiteral("SELECT e.NoEngagement FROM tEngagementEkiden e "
                                 "LEFT JOIN tEquipe q ON q.NoEquipe = e.NoEquipe WHERE e.NoEpreuveCompetition = ?");
    QVariantList params{noEpreuveEk};
    ajouterFiltresEk(db, criteres, false, sql, params);
    QList<qint32> out;
    QSqlQuery q = db.query(sql, params);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}
} // namespace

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

QHash<qint32, TempsEquipeEkiden> CalculerTempsEquipes(Database &db, qint32 noEpreuveEk, qint32 jusquA)
{
    const QList<CourseEkiden> courses = CoursesComptees(GetCoursesEkiden(db, noEpreuveEk), jusquA);
    const QHash<qint32, QList<ResultatRelaisEk>> resultats = lireResultatsRelais(db, noEpreuveEk, 0);
    QHash<qint32, TempsEquipeEkiden> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT NoEngagement FROM tEngagementEkiden WHERE NoEpreuveCompetition = ?"),
                           {noEpreuveEk});
    while (q.next()) {
        const qint32 no = q.value(0).toInt();
        out.insert(no, tempsDesResultats(courses, resultats.value(no)));
    }
    return out;
}

TempsEquipeEkiden CalculerTempsEquipe(Database &db, qint32 noEpreuveEk, qint32 noEngagement, qint32 jusquA)
{
    const QList<CourseEkiden> courses = CoursesComptees(GetCoursesEkiden(db, noEpreuveEk), jusquA);
    return tempsDesResultats(courses, lireResultatsRelais(db, noEpreuveEk, noEngagement).value(noEngagement));
}

SqlStatement RequeteEquipesEkiden(Database &db, const PorteeEquipesEkiden &portee)
{
    SqlStatement s;
    s.sql = QStringLiteral(
        "SELECT e.NoEngagement AS noengagement, e.NoEpreuveCompetition AS noepreuvecompetition, "
        "e.NoEquipe AS noequipe, q.NomEquipe AS nomequipe, q.IndiceEquipe AS indiceequipe, q.NoClub AS noclub, "
        "q.NoLigue AS noligue, q.NoDept AS nodept, q.TypeParticipant AS typeparticipant, q.Categorie AS categorie, "
        "q.Sexe AS sexe, e.Commentaire AS commentaire, e.PerformanceCumulN AS performancecumuln, "
        "e.PerformanceCumul AS performancecumul, e.Place AS place, e.DetailC AS detailc, e.Qualif AS qualif, "
        "e.Record AS record "
        "FROM tEngagementEkiden e JOIN tEpreuveCompetitionEk p ON p.NoEpreuveCompetition = e.NoEpreuveCompetition "
        "LEFT JOIN tEquipe q ON q.NoEquipe = e.NoEquipe WHERE ");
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
    s.sql += champOrdreEk(portee.ordre) + sens + QStringLiteral(", e.NoEngagement") + sens;
    QList<EquipeEkidenRow> out;
    QSqlQuery q = db.query(s.sql, s.params);
    while (q.next())
        out << equipeEkDeLigne(q);
    return out;
}

BilanClassementEkiden CalculerPlaceEkiden(Database &db, qint32 noEpreuveEk, const CriteresFiltreEquipe &criteres)
{
    const QString formatPerf = FormatPerfEpreuveEkiden(db, noEpreuveEk);
    const QHash<qint32, TempsEquipeEkiden> temps = CalculerTempsEquipes(db, noEpreuveEk);
    BilanClassementEkiden bilan;
    Transaction t(db);
    Statement ecrire(db, QStringLiteral("UPDATE tEngagementEkiden SET PerformanceCumulN = ?, PerformanceCumul = ?, "
                                        "DetailC = ?, Qualif = CASE WHEN ? THEN Qualif END WHERE NoEngagement = ?"));
    for (auto it = temps.cbegin(); it != temps.cend(); ++it) {
        const QString texte = FormaterPerformance(formatPerf, QString::number(it->temps)).texte;
        ecrire.exec({it->temps, texte, it->detail, it->complete ? 1 : 0, it.key()});
        ++bilan.equipesCalculees;
    }
    // Complete teams by time, equal times by entry; then, when every team is
    // ranked, the incomplete ones.
    QList<qint32> ordre = engagementsFiltres(db, noEpreuveEk, criteres);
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
            placer.exec({QVariant(), no});
        }
    }
    // The record candidates of the event no longer stand: gone with their
    // marks, the event to be detected again.
    SupprimerRecordsCourse(db, {.noEpreuve = noEpreuveEk, .ekiden = true});
    t.commit();
    return bilan;
}

void RenumeroterPlacesEkiden(Database &db, const QList<qint32> &noEngagements)
{
    Transaction t(db);
    Statement placer(db, QStringLiteral("UPDATE tEngagementEkiden SET Place = ? WHERE NoEngagement = ?"));
    qint32 place = 0;
    for (qint32 no : noEngagements)
        placer.exec({++place, no});
    t.commit();
}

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

BilanQualifEkiden GetQualifEquipeEkiden(Database &db, qint32 noEpreuveEk, const CriteresFiltreEquipe &criteres)
{
    BilanQualifEkiden bilan;
    if (GetCoursesEkiden(db, noEpreuveEk).isEmpty())
        return bilan;
    struct CritereEk {
        std::optional<qint32> minimum;
        std::optional<qint32> nombre;
    };
    QHash<QString, CritereEk> criteresEk; // category + "|" + sex; the first row met wins
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT Categorie, Sexe, PerfMinN, NbAthleteQInd FROM tQualifCourse "
                                              "WHERE NoEpreuveCompetition = ? ORDER BY NoQualifCourse"),
                               {noEpreuveEk});
        while (q.next()) {
            const QString cle = q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
            if (criteresEk.contains(cle))
                continue;
            CritereEk c;
            const std::optional<qint32> min = tempsValide(q.value(2));
            if (min && *min > 0)
                c.minimum = min;
            if (!q.value(3).isNull() && q.value(3).toInt() > 0)
                c.nombre = q.value(3).toInt();
            criteresEk.insert(cle, c);
        }
    }
    PorteeEquipesEkiden portee{.noEpreuveEk = noEpreuveEk, .criteres = criteres};
    portee.ordre = OrdreEquipesEkiden::Place;
    const QList<EquipeEkidenRow> equipes = GetEquipesEkiden(db, portee);

    Transaction t(db);
    Statement marquer(db, QStringLiteral("UPDATE tEngagementEkiden SET Qualif = ? WHERE NoEngagement = ?"));
    QHash<qint32, bool> qualifiee;
    for (int passe = 0; passe < 2; ++passe) {
        QHash<QString, qint32> rangs;
        for (const EquipeEkidenRow &e : equipes) {
            const std::optional<qint32> temps = tempsValide(e.performanceCumulN);
            bool q = false;
            const QString categorie = passe == 0 ? e.categorie : QStringLiteral("TC");
            const QString cle = categorie + QLatin1Char('|') + e.sexe;
            const auto it = criteresEk.constFind(cle);
            if (temps && !(e.sexe.isEmpty() && e.categorie.isEmpty()) && it != criteresEk.cend() &&
                IsValeurUniqueEquipe(db, e.noEngagement, ChampUniqueEquipe::Club) &&
                IsValeurUniqueEquipe(db, e.noEngagement, ChampUniqueEquipe::Sexe)) {
                const qint32 rang = ++rangs[cle];
                if (!it->minimum && !it->nombre)
                    q = true;
                if (it->minimum && *temps <= *it->minimum)
                    q = true;
                if (it->nombre && rang <= *it->nombre)
                    q = true;
            }
            if (q && !qualifiee.value(e.noEngagement)) {
                qualifiee.insert(e.noEngagement, true);
                marquer.exec({QStringLiteral("q"), e.noEngagement});
                ++bilan.qualifiees;
            } else if (passe == 0) {
                marquer.exec({QVariant(), e.noEngagement});
            }
        }
    }
    t.commit();
    return bilan;
}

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
    return (QStringLiteral("Qualif: ") + s).left(kTailleConditionsQualif);
}

} // namespace qp::rules
