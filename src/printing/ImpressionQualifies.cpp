/*
 * Fills the print base for the report of qualified teams and athletes, over a race, an event or a
 * competition. PrepareEtatQualif leads: it turns the request's scope into an SQL condition, stops
 * if the scope holds no result, sets the design's texts and sections, then creates and fills the
 * tables. One scope condition serves the counts and the three fills, so each of those queries must
 * join tCourse and tEpreuveCompetitionInd. Races go to tImprime1, qualified teams to tImprime2 and
 * individually qualified athletes to tImprime12, and the rows of all three carry the race number.
 * The other functions supply field lists and texts.
 */
#include "printing/ImpressionQualifies.h"

#include "core/HelpersSql.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"
#include "reference/CategoryList.h"
#include "reference/ListFillers.h"
#include "rules/CriteresQualif.h"
#include "rules/LignesClassees.h"

namespace qp::printing
{

namespace
{

using schema::FieldDef;
using schema::FieldType;

// The rows of the request's scope, on tCourse joined to its event.
SqlStatement porteeQualif(const PrintRequest &demande)
{
    // The conditions name their columns with the table, so they can be appended to any query that
    // joins both tables. Each carries exactly one parameter, to be bound at the place where the
    // condition stands.
    switch (demande.portee) {
    case Portee::Competition:
        return {QStringLiteral("tEpreuveCompetitionInd.nocompetition = ?"), {demande.noCompetition}};
    case Portee::Epreuve:
        return {QStringLiteral("tCourse.noepreuvecompetitionind = ?"), {demande.noEpreuve}};
    case Portee::Course:
        break;
    }
    return {QStringLiteral("tCourse.nocourse = ?"), {demande.noCourse}};
}

// %1 is the results table, tResultat or tResultatEquipe, and must have a nocourse column. The
// spaces at both ends let the text stand between two clauses without further care.
const QString kJointureCourse =
    QStringLiteral(" INNER JOIN tCourse ON tCourse.nocourse = %1.nocourse "
                   "INNER JOIN tEpreuveCompetitionInd ON tEpreuveCompetitionInd.noepreuvecompetition = "
                   "tCourse.noepreuvecompetitionind ");

// The competition of the request's race: its level and its print labels.
QVariantMap competitionDeLaCourse(Database &db, const PrintRequest &demande)
{
    // Goes from the race up to its competition, so it depends on the request's race number even
    // when the scope is an event or the whole competition.
    const QList<QVariantMap> r = db.rows(
        QStringLiteral("SELECT tCompetition.niveaucompet, tCompetition.implibclubmsl, tCourse.nomcourse, "
                       "tEpreuveCompetitionInd.nomepreuve FROM tCourse INNER JOIN tEpreuveCompetitionInd ON "
                       "tEpreuveCompetitionInd.noepreuvecompetition = tCourse.noepreuvecompetitionind "
                       "INNER JOIN tCompetition ON tCompetition.nocompetition = tEpreuveCompetitionInd.nocompetition "
                       "WHERE tCourse.nocourse = ?"),
        {demande.noCourse});
    // An unknown race gives an empty map, and its fields then read as invalid values.
    return r.value(0);
}

// The extra condition is glued straight behind the scope, so it must start with " AND ". It cannot
// hold placeholders of its own, since only the scope's parameters are bound.
qint64 compterQualif(Database &db, const QString &table, const SqlStatement &portee, const QString &condition)
{
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + kJointureCourse.arg(table) +
                    QStringLiteral("WHERE ") + portee.sql + condition,
                portee.params)
        .toLongLong();
}

// A null becomes an empty string that is not itself null, where toString would give a null
// QString.
QString texteQualif(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("") : v.toString();
}

} // namespace

// Rows reach this table as maps from name to value, so the names produced by the athletes query
// must correspond to these fields. ClassementEq, Hc and EpreuveDuree are 3 wide because they
// receive "Oui", "HC" or nothing, not the stored flag.
QList<FieldDef> champsQualifies()
{
    auto t = [](const char *nom, int taille = 255) { return FieldDef::text(QLatin1String(nom), taille); };
    auto n = [](const char *nom, FieldType type = FieldType::Long) { return FieldDef::of(QLatin1String(nom), type); };
    return {n("NORESULTAT"),
            n("NOENGAGEMENT"),
            n("NOCOURSE"),
            n("NOCOMPOSITIONRELAIS"),
            t("PERFORMANCE"),
            n("PERFORMANCEN"),
            t("PERFORMANCEIND"),
            n("PERFORMANCEINDN"),
            t("NIVEAURES"),
            n("PLACE"),
            t("QUALIF"),
            t("RECORD"),
            n("NOATHLETE"),
            n("NOEQUIPE"),
            n("DOSSARD"),
            t("TYPEENGAGEMENT"),
            t("NOM"),
            t("PRENOM"),
            t("CATEGORIE"),
            t("SEXE"),
            t("NOCLUB"),
            n("ANNEENAISSANCE", FieldType::Integer),
            t("NATIONALITE"),
            t("NOLIGUE"),
            t("NODEPT"),
            t("NOMEQUIPE"),
            t("ClassementEq", 3),
            t("Hc", 3),
            n("INDICEEQUIPE", FieldType::Integer),
            t("TYPEPARTICIPANT"),
            t("NOLICENCE"),
            t("NOMEPREUVE"),
            t("NOMCOURSE"),
            n("DISTANCECOURSE"),
            t("COMMENTAIRE"),
            t("EpreuveDuree", 3),
            n("OrdreEdit")};
}

// The last two fields have no column in the database: PrepareEtatQualif works them out for each
// team from its race's ranking, the total as text and the label that goes with it.
QList<FieldDef> champsEquipesQualifiees()
{
    auto t = [](const char *nom, int taille = 255) { return FieldDef::text(QLatin1String(nom), taille); };
    auto n = [](const char *nom) { return FieldDef::of(QLatin1String(nom), FieldType::Long); };
    return {n("NORESULTATEQUIPE"),
            n("NOCOURSE"),
            n("NOEQUIPE"),
            t("NOMEQUIPE"),
            n("INDICEEQUIPE"),
            t("LIGUEDEPT"),
            n("PLACE"),
            t("DETAILC"),
            t("DETAILNC"),
            t("PERFORMANCECUMUL"),
            n("PERFORMANCECUMULN"),
            t("PLACECUMUL"),
            n("PLACECUMULN"),
            n("LASTPLACE"),
            n("LASTPERFN"),
            t("QUALIF"),
            t("NoClub"),
            t("TypeParticipant"),
            t("cumul", 12),
            t("libPerfcumul", 20)};
}

// Writes each criterion as category and sex, an arrow, then the number of athletes, the minimum
// performance, or both. "SE", "M", 3 and "10.50" followed by "CA", "F" and "12.00" alone give
// "SEM->3 ou 10.50; CAF->12.00". Without criteria the text is empty.
QString conditionsQualifInd(const QList<rules::QualifCourseRow> &criteres)
{
    QStringList items;
    for (const rules::QualifCourseRow &c : criteres) {
        QString item = c.categorie + c.sexe + QStringLiteral("->");
        // Only a null counts as no number, so a stored 0 is printed as "0". The performance is
        // text and counts as absent when empty.
        const bool nombre = !c.nbAthleteQInd.isNull();
        const bool minimum = !c.perfMin.isEmpty();
        if (nombre)
            item += c.nbAthleteQInd.toString();
        if (nombre && minimum)
            item += QStringLiteral(" ou ");
        if (minimum)
            item += c.perfMin;
        items << item;
    }
    return items.join(QStringLiteral("; "));
}

// The scope decides the wording, but the level at the end is read through the request's race in
// all three cases. A race named "Finale" gives "Qualification sur la course : Finale", followed by
// the level if there is one.
QString titreQualif(Database &db, const PrintRequest &demande)
{
    const QVariantMap course = competitionDeLaCourse(db, demande);
    QString titre;
    switch (demande.portee) {
    case Portee::Competition:
        titre = QStringLiteral("Qualification sur la compétition");
        break;
    case Portee::Epreuve:
        titre =
            QStringLiteral("Qualification sur la liste d'engagé(e)s : ") +
            db.scalar(QStringLiteral("SELECT nomepreuve FROM tEpreuveCompetitionInd WHERE noepreuvecompetition = ?"),
                      {demande.noEpreuve})
                .toString();
        break;
    case Portee::Course:
        titre = QStringLiteral("Qualification sur la course : ") + course.value(QStringLiteral("nomcourse")).toString();
        break;
    }
    return titre + suffixeNiveauQualif(course.value(QStringLiteral("niveaucompet")));
}

QString suffixeNiveauQualif(const QVariant &niveauCompet)
{
    const QString niveau = niveauCompet.toString().trimmed();
    // The level is stored as text, so it is trimmed and converted before the lookup. A number the
    // table does not know gives an empty label and is then treated like a blank level.
    const QString libelle = niveau.isEmpty() ? QString() : reference::kNiveauxCompetition.value(int(val(niveau)));
    // A competition without a level says nothing of it.
    return libelle.isEmpty() ? QString() : QStringLiteral(" - Niveau ") + libelle;
}

// Returns false before it has touched the design or created the print base, so the caller has
// nothing to undo. It returns true only once the rows are committed, even if no one in the scope
// has qualified.
bool PrepareEtatQualif(Database &db, cImpression &moteur, const PrintRequest &demande, reports::ReportDesign &etat)
{
    const SqlStatement portee = porteeQualif(demande);
    // A row nobody typed is no result: a race holding only its open row has
    // nothing to print.
    if (compterQualif(db, QStringLiteral("tResultat"), portee,
                      QStringLiteral(" AND ") + rules::conditionLigneSaisie(QStringLiteral("tResultat"))) == 0 &&
        compterQualif(db, QStringLiteral("tResultatEquipe"), portee,
                      QStringLiteral(" AND COALESCE(tResultatEquipe.nofiltre, 0) = 0")) == 0)
        return false;

    const QVariantMap competition = competitionDeLaCourse(db, demande);
    etat.setSuppress(QStringLiteral("Section1"), true);
    etat.setSuppress(QStringLiteral("Section3"), demande.portee == Portee::Course);
    etat.setSuppress(QStringLiteral("Section11"), false);
    etat.setSuppress(QStringLiteral("Section12"), false);
    // The heading follows the same competition setting that lets the club's label replace the
    // team's name in the athletes query below.
    etat.SetText(QStringLiteral("Texte8"), Database::fromStored(competition.value(QStringLiteral("implibclubmsl")))
                                               ? QStringLiteral("Club / Equipe")
                                               : QStringLiteral("Nom de l'équipe + n°"));

    moteur.CreerBaseImpression();
    BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, EnteteCompetition::lire(db, demande.noCompetition),
                         {titreQualif(db, demande)});
    // Takes over the fields of tCourse because the race rows are read with tCourse.*. The five
    // added fields hold the event's name and the values worked out in the loop; the criteria are
    // memos since their text grows with the number of categories.
    base.CreerTableImpression(
        TableImpression::tImprime1, schema::table(QStringLiteral("tCourse")).fields,
        {FieldDef::text(QStringLiteral("NomEpreuve"), 255), FieldDef::text(QStringLiteral("condqualifEq"), 10),
         FieldDef::memo(QStringLiteral("condqualifInd")), FieldDef::memo(QStringLiteral("condqualif")),
         FieldDef::of(QStringLiteral("nbequipesq"), FieldType::Long)});
    base.CreerTableImpression(TableImpression::tImprime12, {}, champsQualifies());
    base.CreerTableImpression(TableImpression::tImprime2, {}, champsEquipesQualifiees());
    Database &impr = base.bdd();
    // A race may appear once only: a second row with the same number would be refused. The index
    // on the athletes is not unique, as a race can have several qualified.
    impr.exec(QStringLiteral("CREATE UNIQUE INDEX KeyCourse ON tImprime1 (NOCOURSE)"));
    impr.exec(QStringLiteral("CREATE INDEX KeyCourse12 ON tImprime12 (NOCOURSE)"));

    Transaction t(impr);
    // The races, each with its conditions.
    {
        // The braces around each fill end the writer's life before the next one is opened and
        // before the commit.
        const std::unique_ptr<EcritureImpression> courses = base.ecrire(TableImpression::tImprime1);
        // Each row is taken by value because the loop adds fields to it before handing it over.
        for (QVariantMap r :
             db.rows(QStringLiteral("SELECT tCourse.*, tEpreuveCompetitionInd.nomepreuve AS nomepreuve FROM tCourse "
                                    "INNER JOIN tEpreuveCompetitionInd ON tEpreuveCompetitionInd.noepreuvecompetition "
                                    "= tCourse.noepreuvecompetitionind WHERE ") +
                         portee.sql + QStringLiteral(" ORDER BY tEpreuveCompetitionInd.nomepreuve") + names::kCollate +
                         QStringLiteral(", tCourse.ordreedit, tCourse.nocourse"),
                     portee.params)) {
            // The criteria in the order the printing race's criteria grid
            // shows them (by category until a header click sorts it).
            const QString ind = conditionsQualifInd(
                rules::LireCriteresCourse(db, r.value(QStringLiteral("nocourse")).toInt(), demande.triCriteres));
            // Without a number of qualifying teams this part stays blank. With 2 teams and one
            // criterion, condqualif reads "Qualif équipe: 2 - Qualif ind: SEM->3".
            const QString eq = texteQualif(r.value(QStringLiteral("nbqeq")));
            r.insert(QStringLiteral("condqualifeq"), eq);
            r.insert(QStringLiteral("condqualifind"), ind);
            r.insert(QStringLiteral("condqualif"),
                     QStringLiteral("Qualif équipe: ") + eq + QStringLiteral(" - Qualif ind: ") + ind);
            // The teams' heading only over a race that has some.
            r.insert(QStringLiteral("nbequipesq"),
                     db.scalar(QStringLiteral("SELECT COUNT(*) FROM tResultatEquipe WHERE nocourse = ? AND "
                                              "COALESCE(nofiltre, 0) = 0 AND qualif = ? COLLATE BINARY"),
                               {r.value(QStringLiteral("nocourse")), QStringLiteral("q")}));
            courses->ajouter(r);
        }
    }
    // The teams qualified, each with its total by its own race's ranking.
    {
        const std::unique_ptr<EcritureImpression> equipes = base.ecrire(TableImpression::tImprime2);
        // tEquipe only supplies the club's number; the name and index come from the result itself.
        // The left join therefore keeps a qualified team that has no row there.
        SqlStatement q{QStringLiteral("SELECT tResultatEquipe.place, tResultatEquipe.nocourse, "
                                      "tResultatEquipe.noequipe, tResultatEquipe.nomequipe, "
                                      "tResultatEquipe.indiceequipe, tEquipe.noclub, tResultatEquipe.liguedept, "
                                      "tResultatEquipe.detailc, tResultatEquipe.detailnc, "
                                      "tResultatEquipe.placecumul, tResultatEquipe.performancecumul, "
                                      "tCourse.classementpt FROM tResultatEquipe") +
                           kJointureCourse.arg(QStringLiteral("tResultatEquipe")) +
                           QStringLiteral("LEFT JOIN tEquipe ON tEquipe.noequipe = tResultatEquipe.noequipe WHERE "),
                       {}};
        // The scope's placeholder stands before the one for qualif, so its parameter has to be
        // added first and "q" after it.
        q += portee;
        q.sql += QStringLiteral(" AND COALESCE(tResultatEquipe.nofiltre, 0) = 0 AND tResultatEquipe.qualif = ? "
                                "COLLATE BINARY ORDER BY tCourse.noepreuvecompetitionind, tCourse.ordreedit, "
                                "tResultatEquipe.place, tResultatEquipe.noresultatequipe");
        q.params << QStringLiteral("q");
        for (QVariantMap r : db.rows(q.sql, q.params)) {
            // A race ranked by points ("P") prints its cumulated places, any other its cumulated
            // time: with placecumul 14, the row gets cumul "14" and the label "Nb points".
            const bool points = r.value(QStringLiteral("classementpt")).toString() == QLatin1String("P");
            r.insert(QStringLiteral("cumul"),
                     texteQualif(r.value(points ? QStringLiteral("placecumul") : QStringLiteral("performancecumul"))));
            r.insert(QStringLiteral("libperfcumul"), points ? QStringLiteral("Nb points") : QStringLiteral("Temps"));
            // The two raw totals are dropped once cumul holds the one that decides the ranking.
            r.remove(QStringLiteral("placecumul"));
            r.remove(QStringLiteral("performancecumul"));
            equipes->ajouter(r);
        }
    }
    // The athletes qualified on their own.
    {
        const std::unique_ptr<EcritureImpression> athletes = base.ecrire(TableImpression::tImprime12);
        // The left joins keep a qualified result even when its entry, athlete, team or club is
        // missing. The club is the team's own here, while the entries list goes by the athlete's
        // real club; its label replaces the team's name only if the competition asks for it and
        // the label is not empty.
        SqlStatement q{
            QStringLiteral(
                "SELECT tResultat.noresultat, tResultat.noengagement, tResultat.nocourse, "
                "tResultat.nocompositionrelais, tResultat.performance, tResultat.performancen, "
                "tResultat.performanceind, tResultat.performanceindn, tResultat.niveaures, tResultat.place, "
                "tResultat.qualif, tResultat.record, tAthlete.noathlete, tEngagement_Individuel.noequipe, "
                "tEngagement_Individuel.dossard, tEngagement_Individuel.typeengagement, tAthlete.nom, "
                "tAthlete.prenom, tAthlete.categorie, tAthlete.sexe, tAthlete.noclub, tAthlete.anneenaissance, "
                "tAthlete.nationalite, tAthlete.noligue, tAthlete.nodept, "
                "CASE WHEN COALESCE(tCompetition.implibclubmsl, 0) <> 0 AND COALESCE(tClub.libimpclubmsl, '') <> '' "
                "THEN tClub.libimpclubmsl ELSE tEquipe.nomequipe END AS nomequipe, tEquipe.classementeq, "
                "tEngagement_Individuel.hc, tEquipe.indiceequipe, tEquipe.typeparticipant, tAthlete.nolicence, "
                "tEpreuveCompetitionInd.nomepreuve, tCourse.nomcourse, tCourse.distancecourse, "
                "tCourse.commentaire, tCourse.epreuveduree, tCourse.ordreedit FROM tResultat") +
                kJointureCourse.arg(QStringLiteral("tResultat")) +
                QStringLiteral(
                    "INNER JOIN tCompetition ON tCompetition.nocompetition = tEpreuveCompetitionInd.nocompetition "
                    "LEFT JOIN tEngagement_Individuel ON tEngagement_Individuel.noengagement = tResultat.noengagement "
                    "LEFT JOIN tAthlete ON tAthlete.noathlete = tEngagement_Individuel.noathlete "
                    "LEFT JOIN tEquipe ON tEquipe.noequipe = tEngagement_Individuel.noequipe "
                    "LEFT JOIN tClub ON tClub.noclub = tEquipe.noclub WHERE "),
            {}};
        q += portee;
        // "qi" marks an athlete qualified individually, as against "q" on a team's result. The
        // result number comes last to give equal places a fixed order.
        q.sql += QStringLiteral(" AND tResultat.qualif = ? COLLATE BINARY ORDER BY tCourse.noepreuvecompetitionind, "
                                "tCourse.ordreedit, ") +
                 rules::ordrePlaces(QStringLiteral("tResultat")) + QStringLiteral(", tResultat.noresultat");
        q.params << QStringLiteral("qi");
        for (QVariantMap r : db.rows(q.sql, q.params)) {
            // These inserts replace values under keys the query already delivered: the nationality
            // code becomes its label, and the flags become a word or a blank.
            r.insert(QStringLiteral("nationalite"),
                     reference::GetLibNationalite(r.value(QStringLiteral("nationalite"))));
            r.insert(QStringLiteral("hc"),
                     Database::fromStored(r.value(QStringLiteral("hc"))) ? QStringLiteral("HC") : QStringLiteral(""));
            r.insert(QStringLiteral("classementeq"), Database::fromStored(r.value(QStringLiteral("classementeq")))
                                                         ? QStringLiteral("Oui")
                                                         : QStringLiteral(""));
            r.insert(QStringLiteral("epreuveduree"), Database::fromStored(r.value(QStringLiteral("epreuveduree")))
                                                         ? QStringLiteral("Oui")
                                                         : QStringLiteral(""));
            athletes->ajouter(r);
        }
    }
    // Races, teams and athletes are committed together, so the report does not find races whose
    // qualified are still to come.
    t.commit();
    return true;
}

} // namespace qp::printing
