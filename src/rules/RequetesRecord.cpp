/*
 * Builds, without running anything, the text and bound values of the candidate, result and race
 * queries, once for individual races and once for Ekiden teams. A builder starts from a fixed
 * SELECT, adds a WHERE for the scope, then the filter's AND conditions where it has a filter, and
 * the ORDER BY last. The placeholders are positional, so text and values must be appended together
 * and in the same order. The table kColonnes links a sort to its column name and its expression:
 * the individual query sorts on the expression, the Ekiden query on the name. Both families give
 * their rows the same column names.
 */
#include "rules/RequetesRecord.h"

#include "core/Names.h"

#include <array>

namespace qp::rules
{

namespace
{

// True when the athlete is the holder of the reference record (-1/0 as the
// stored booleans).
const QString kRecordEgalite = QStringLiteral(
    "CASE WHEN tAthlete.Nom = tRecordAthlete.NomRef AND tAthlete.Prenom = tRecordAthlete.PrenomRef THEN -1 ELSE 0 END");

// The column that gives a candidate's club. RequeteRecordInd() picks the join key of tClub with
// the same flag (NoClubReel with the print label, NoClub with the name), so the two choices must
// change together or the label of another club would be shown.
QString club(bool impLibClubMSL)
{
    return impLibClubMSL ? QStringLiteral("tClub.LibImpClubMSL") : QStringLiteral("tClub.NomClub");
}

// One sortable column, found by name in triRecord() and by enum value in expressionTri() and in
// the Ekiden sort.
struct ColonneTri {
    TriRecord tri;
    // Must be written in lower case: triRecord() lowers only the name it is given and then
    // compares exactly.
    const char *nom;  // the column's name in the query's rows
    // RecordEgalite is null here too, but expressionTri() answers it before it reads the table, so
    // it does not end up sorting on the club.
    const char *expr; // what it sorts on; null: the club
};

// Holds one row for each value of TriRecord. A value added to the enum needs its row here, or
// expressionTri() returns an empty text and the query ends in a bare ORDER BY. The size must
// follow as well: with fewer rows than the size, the tail is zero-filled and an empty column name
// would match it in triRecord().
constexpr std::array<ColonneTri, 27> kColonnes{{
    {TriRecord::NoRecordAthlete, "norecordathlete", "tRecordAthlete.NoRecordAthlete"},
    {TriRecord::NoResultat1, "noresultat1", "tRecordAthlete.NoResultat1"},
    {TriRecord::NoResultat2, "noresultat2", "tRecordAthlete.NoResultat2"},
    {TriRecord::PerformanceRef, "performanceref", "tRecordAthlete.PerformanceRef"},
    {TriRecord::PerformanceRefN, "performancerefn", "tRecordAthlete.PerformanceRefN"},
    {TriRecord::Record, "record", "tRecordAthlete.Record"},
    {TriRecord::CategorieRecord, "categorierecord", "tRecordAthlete.CategorieRecord"},
    {TriRecord::NomRef, "nomref", "tRecordAthlete.NomRef"},
    {TriRecord::PrenomRef, "prenomref", "tRecordAthlete.PrenomRef"},
    {TriRecord::TypeRecord, "typerecord", "tRecordAthlete.TypeRecord"},
    {TriRecord::StatutIH, "statutih", "tRecordAthlete.StatutIH"},
    {TriRecord::LibRecord, "librecord", "tRecordAthlete.LibRecord"},
    {TriRecord::Nom, "nom", "tAthlete.Nom"},
    {TriRecord::Prenom, "prenom", "tAthlete.Prenom"},
    {TriRecord::Categorie, "categorie", "tAthlete.Categorie"},
    {TriRecord::Sexe, "sexe", "tAthlete.Sexe"},
    {TriRecord::Nationalite, "nationalite", "tAthlete.Nationalite"},
    {TriRecord::NoDept, "nodept", "tAthlete.NoDept"},
    {TriRecord::NoLigue, "noligue", "tAthlete.NoLigue"},
    {TriRecord::NomClub, "nomclub", nullptr},
    // The race's name and its own official code.
    {TriRecord::NomEpreuve, "nomepreuve", "tCourse.NomCourse"},
    {TriRecord::CodeAppel, "codeappel", "tCourse.CodeAppel"},
    {TriRecord::OrdreTri, "ordretri", "tEpreuve.OrdreTri"},
    {TriRecord::NomEpreuveRef, "nomepreuveref", "tEpreuve.NomEpreuve"},
    {TriRecord::RecordEgalite, "recordegalite", nullptr},
    {TriRecord::Performance, "performance", "tResultat.Performance"},
    {TriRecord::PerformanceN, "performancen", "tResultat.PerformanceN"},
}};

// Names (people, clubs, events) sort in French order.
QString collationTriRecord(TriRecord tri)
{
    // The collation is returned as text to put straight after the sorted expression, before any
    // DESC, which is where SQL expects it. The default branch gives an empty text, so codes,
    // numbers and performances keep the order of their column.
    switch (tri) {
    case TriRecord::NomRef:
    case TriRecord::PrenomRef:
    case TriRecord::Nom:
    case TriRecord::Prenom:
    case TriRecord::NomClub:
    case TriRecord::NomEpreuve:
    case TriRecord::NomEpreuveRef:
        return names::kCollate;
    default:
        return {};
    }
}

// The ORDER BY term of a sort for the individual query. It names tables such as tAthlete and
// tCourse, so it fits only a query that joins them; the Ekiden query does not and sorts by column
// name instead.
QString expressionTri(TriRecord tri, bool impLibClubMSL)
{
    // Comes before the loop because this row has no expression of its own, and a null expression
    // would be taken for the club. The whole CASE is repeated as the sort term: -1 comes before 0,
    // so in ascending order the athletes who hold the reference record come first.
    if (tri == TriRecord::RecordEgalite)
        return kRecordEgalite;
    for (const ColonneTri &c : kColonnes)
        if (c.tri == tri)
            return (c.expr ? QString::fromLatin1(c.expr) : club(impLibClubMSL)) + collationTriRecord(tri);
    return {};
}

// " AND <field> IN (?,?)" for the values; a list that matches nothing when
// there are none (never the whole table).
void ajouterIn(SqlStatement &s, const QString &champ, const QList<qint32> &valeurs)
{
    // An empty list returns here without adding a value, so the placeholders and the bound values
    // still agree.
    if (valeurs.isEmpty()) {
        s.sql += QStringLiteral(" AND 0 <> 0");
        return;
    }
    // One mark and one value are added in the same pass. The values 4 and 9 on
    // tRecordAthlete.NoResultat1 give " AND tRecordAthlete.NoResultat1 IN (?,?)" with 4 then 9
    // bound.
    QStringList marks;
    for (qint32 v : valeurs) {
        marks << QStringLiteral("?");
        s.params << v;
    }
    s.sql +=
        QStringLiteral(" AND ") + champ + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The candidates the filter keeps.
void ajouterFiltre(SqlStatement &s, const FiltreRecord &filtre)
{
    // A list that is not given adds no condition, unlike one that is given but empty. The
    // conditions add up: with both lists given, a candidate must be in the two of them. The text
    // begins with AND, so the scope's WHERE must already be in place.
    if (filtre.noResultat1)
        ajouterIn(s, QStringLiteral("tRecordAthlete.NoResultat1"), *filtre.noResultat1);
    if (filtre.noResultat2)
        ajouterIn(s, QStringLiteral("tRecordAthlete.NoResultat2"), *filtre.noResultat2);
    // A Null StatutIH is left out as well, since comparing Null with 0 is not true in SQL.
    if (filtre.statutIHSeulement)
        s.sql += QStringLiteral(" AND tRecordAthlete.StatutIH <> 0");
}

// The whole competition when one is given, else the one race.
void ajouterPortee(SqlStatement &s, qint32 noCompetition, qint32 noCourse)
{
    // Writes the WHERE itself, so the text before it must end with the joins. The query must join
    // tEpreuveCompetitionInd and tCourse, as either may be named here. With competition 3 and race
    // 12, only 3 is bound and the race is ignored.
    if (noCompetition != 0) {
        s.sql += QStringLiteral(" WHERE tEpreuveCompetitionInd.NoCompetition = ?");
        s.params << noCompetition;
    } else {
        s.sql += QStringLiteral(" WHERE tCourse.NoCourse = ?");
        s.params << noCourse;
    }
}

} // namespace

// Turns a column name from outside into an enum value, so the caller's text itself never enters
// the SQL. "NomClub" and "NOMCLUB" both give TriRecord::NomClub; an empty name gives nothing.
std::optional<TriRecord> triRecord(const QString &colonne)
{
    const QString nom = colonne.toLower();
    for (const ColonneTri &c : kColonnes)
        if (nom == QLatin1String(c.nom))
            return c.tri;
    return std::nullopt;
}

// Reads the candidates through the individual result in NoResultat1. The scope, the filter and the
// order are appended in that sequence, which is also the sequence of the bound values.
SqlStatement RequeteRecordInd(const OptionsRequeteRecord &o, qint32 noCourse, bool impLibClubMSL)
{
    SqlStatement s;
    // The inner join on tResultat leaves out a candidate whose NoResultat1 matches no result,
    // which is how team candidates stay out. The entry, athlete, club and reference event are left
    // joins: when one is missing the candidate stays with Null columns, and Recordegalite is then
    // 0 for a missing athlete, because a comparison with Null falls to the ELSE. The join on
    // tCompetition serves the cross challenge condition below.
    s.sql =
        QStringLiteral(
            "SELECT tRecordAthlete.*, tAthlete.Nom AS Nom, tAthlete.Prenom AS Prenom, tAthlete.Categorie AS Categorie, "
            "tAthlete.Sexe AS Sexe, tAthlete.Nationalite AS Nationalite, tAthlete.NoDept AS NoDept, "
            "tAthlete.NoLigue AS NoLigue, ") +
        club(impLibClubMSL) +
        QStringLiteral(" AS NomClub, tCourse.NomCourse AS NomEpreuve, tEpreuve.CodeAppel AS CodeAppel, "
                       "tEpreuve.OrdreTri AS OrdreTri, tEpreuve.NomEpreuve AS NomEpreuveRef, ") +
        kRecordEgalite +
        QStringLiteral(
            " AS Recordegalite, tResultat.Performance AS Performance, tResultat.PerformanceN AS PerformanceN"
            " FROM tRecordAthlete"
            " INNER JOIN tResultat ON tResultat.NoResultat = tRecordAthlete.NoResultat1"
            " LEFT JOIN tEngagement_Individuel ON tEngagement_Individuel.NoEngagement = tResultat.NoEngagement"
            " LEFT JOIN tAthlete ON tAthlete.NoAthlete = tEngagement_Individuel.NoAthlete"
            " LEFT JOIN tClub ON tClub.NoClub = ") +
        (impLibClubMSL ? QStringLiteral("tAthlete.NoClubReel") : QStringLiteral("tAthlete.NoClub")) +
        QStringLiteral(" INNER JOIN tCourse ON tCourse.NoCourse = tResultat.NoCourse"
                       " LEFT JOIN tEpreuve ON tEpreuve.CodeAppel = tCourse.CodeAppel"
                       " INNER JOIN tEpreuveCompetitionInd"
                       " ON tEpreuveCompetitionInd.NoEpreuveCompetition = tCourse.NoEpreuveCompetitionInd"
                       " INNER JOIN tCompetition ON tCompetition.NoCompetition = tEpreuveCompetitionInd.NoCompetition");
    // The narrowest scope wins. With result 50, competition 3 and race 12, only 50 is bound;
    // without the result, only 3; with neither, only 12. One of the branches must write the WHERE,
    // since the conditions that follow begin with AND.
    if (o.noResultat != 0) {
        s.sql += QStringLiteral(" WHERE tResultat.NoResultat = ?");
        s.params << o.noResultat;
    } else if (o.noCompetition != 0) {
        s.sql += QStringLiteral(" WHERE tEpreuveCompetitionInd.NoCompetition = ?");
        s.params << o.noCompetition;
    } else {
        s.sql += QStringLiteral(" WHERE tCourse.NoCourse = ?");
        s.params << noCourse;
    }
    // A Null CpteInChallengeNat counts as 0, so such a competition keeps its races. Where the flag
    // is 1, a race with a Null CourseScinder is left out and one with any value there stays.
    if (o.restrictionChallengeCross)
        s.sql += QStringLiteral(" AND NOT (COALESCE(tCompetition.CpteInChallengeNat, 0) <> 0"
                                " AND tCourse.CourseScinder IS NULL)");
    ajouterFiltre(s, o.filtre);
    if (o.autreTri)
        s.sql += QStringLiteral(" ORDER BY ") + expressionTri(*o.autreTri, impLibClubMSL);
    else if (o.tri)
        s.sql += QStringLiteral(" ORDER BY ") + expressionTri(*o.tri, impLibClubMSL) +
                 (o.triDecroissant ? QStringLiteral(" DESC") : QString());
    return s;
}

// Reads the results to test. The inner joins drop a result without an entry or an athlete, while
// the left join on tEpreuve keeps a race that has no reference event, with Null in CodeAppel,
// OrdreTri and TypeRecord.
SqlStatement RequeteResForRecordInd(qint32 noCompetition, qint32 noCourse)
{
    SqlStatement s;
    s.sql = QStringLiteral(
        "SELECT tCourse.NoCourse AS noep, tCourse.DetectionRecord AS DetectionRecord, tResultat.NoResultat AS "
        "NoResultat,"
        " tResultat.PerformanceN AS PerformanceN, tResultat.Record AS Record, tAthlete.Categorie AS Categorie,"
        " tAthlete.Sexe AS Sexe, tAthlete.Nom AS Nom, tAthlete.Prenom AS Prenom,"
        " tAthlete.AnneeNaissance AS AnneeNaissance, tAthlete.NoLigue AS NoLigue, tAthlete.NoDept AS NoDept,"
        " tEpreuve.OrdreTri AS OrdreTri, tEpreuve.CodeAppel AS CodeAppel, tEpreuve.TypeRecord AS TypeRecord,"
        " tEpreuve.NomEpreuve AS NomEpreuveRef"
        " FROM tResultat"
        " INNER JOIN tCourse ON tCourse.NoCourse = tResultat.NoCourse"
        " INNER JOIN tEngagement_Individuel ON tEngagement_Individuel.NoEngagement = tResultat.NoEngagement"
        " INNER JOIN tAthlete ON tAthlete.NoAthlete = tEngagement_Individuel.NoAthlete"
        " INNER JOIN tEpreuveCompetitionInd"
        " ON tEpreuveCompetitionInd.NoEpreuveCompetition = tCourse.NoEpreuveCompetitionInd"
        " LEFT JOIN tEpreuve ON tEpreuve.CodeAppel = tCourse.CodeAppel");
    ajouterPortee(s, noCompetition, noCourse);
    // The rows of one race come together.
    s.sql += QStringLiteral(" ORDER BY tCourse.NoCourse, tResultat.NoResultat");
    return s;
}

SqlStatement RequeteEpreuveRecordInd(qint32 noCompetition, qint32 noCourse)
{
    SqlStatement s;
    // EXISTS gives 1 or 0 without joining tEpreuve, so a race stays on one row however many
    // reference events share its code. A Null code matches nothing and gives 0.
    s.sql = QStringLiteral("SELECT tCourse.NoCourse AS NoCourse, tCourse.NomCourse AS NomCourse,"
                           " tCourse.DetectionRecord AS DetectionRecord,"
                           " EXISTS (SELECT 1 FROM tEpreuve p WHERE p.CodeAppel = tCourse.CodeAppel) AS Officielle"
                           " FROM tEpreuveCompetitionInd INNER JOIN tCourse"
                           " ON tEpreuveCompetitionInd.NoEpreuveCompetition = tCourse.NoEpreuveCompetitionInd");
    ajouterPortee(s, noCompetition, noCourse);
    s.sql += QStringLiteral(" ORDER BY tCourse.NoCourse");
    return s;
}

namespace
{

// The whole competition's Ekiden events when one is given, else the one event.
void ajouterPorteeEkiden(SqlStatement &s, qint32 noCompetition, qint32 noEpreuve)
{
    // The Ekiden counterpart of ajouterPortee(): it also writes the WHERE, but the single event is
    // found by its own key in tEpreuveCompetitionEk, as no tCourse is joined.
    if (noCompetition != 0) {
        s.sql += QStringLiteral(" WHERE tEpreuveCompetitionEk.NoCompetition = ?");
        s.params << noCompetition;
    } else {
        s.sql += QStringLiteral(" WHERE tEpreuveCompetitionEk.NoEpreuveCompetition = ?");
        s.params << noEpreuve;
    }
}

} // namespace

SqlStatement RequeteRecordEkiden(const OptionsRequeteRecord &o, qint32 noEpreuve)
{
    SqlStatement s;
    // Here NoResultat2 holds the key of the team entry, and the inner join on it leaves out the
    // individual candidates. The empty Prenom and Nationalite keep the column names of
    // RequeteRecordInd(). A team has no first name, so Recordegalite compares the name alone.
    s.sql = QStringLiteral(
        "SELECT tRecordAthlete.*, tEquipe.NomEquipe AS Nom, '' AS Prenom, tEquipe.Categorie AS Categorie,"
        " tEquipe.Sexe AS Sexe, '' AS Nationalite, tEquipe.NoDept AS NoDept, tEquipe.NoLigue AS NoLigue,"
        " tClub.NomClub AS NomClub, tEpreuveCompetitionEk.NomEpreuve AS NomEpreuve,"
        " tEpreuve.CodeAppel AS CodeAppel, tEpreuve.OrdreTri AS OrdreTri, tEpreuve.NomEpreuve AS NomEpreuveRef,"
        " CASE WHEN tEquipe.NomEquipe = tRecordAthlete.NomRef THEN -1 ELSE 0 END AS Recordegalite,"
        " tEngagementEkiden.PerformanceCumul AS Performance, tEngagementEkiden.PerformanceCumulN AS PerformanceN"
        " FROM tRecordAthlete"
        " INNER JOIN tEngagementEkiden ON tEngagementEkiden.NoEngagement = tRecordAthlete.NoResultat2"
        " INNER JOIN tEpreuveCompetitionEk"
        " ON tEpreuveCompetitionEk.NoEpreuveCompetition = tEngagementEkiden.NoEpreuveCompetition"
        " LEFT JOIN tEpreuve ON tEpreuve.CodeAppel = tEpreuveCompetitionEk.CodeAppel"
        " LEFT JOIN tEquipe ON tEquipe.NoEquipe = tEngagementEkiden.NoEquipe"
        " LEFT JOIN tClub ON tClub.NoClub = tEquipe.NoClub");
    // Goes from the leg's result to its row in tCompositionRelais, then to the team entry. A
    // result that belongs to no relay gives an empty set, hence no candidate.
    if (o.noResultat != 0) {
        // The team whose runner has that leg result, each candidate once.
        s.sql += QStringLiteral(" WHERE tEngagementEkiden.NoEngagement IN (SELECT c.NoEngagement"
                                " FROM tCompositionRelais c INNER JOIN tResultat r"
                                " ON r.NoCompositionRelais = c.NoCompositionRelais WHERE r.NoResultat = ?)");
        s.params << o.noResultat;
    } else {
        ajouterPorteeEkiden(s, o.noCompetition, noEpreuve);
    }
    ajouterFiltre(s, o.filtre);
    // Every column of the sorts is a column of the rows under its own name.
    const auto nomTri = [](TriRecord tri) {
        // Uses the row's column name, as the expressions of kColonnes refer to tables this query
        // does not join. A sort on Nom gives "nom" followed by the collation, which here orders
        // the team names.
        for (const ColonneTri &c : kColonnes)
            if (c.tri == tri)
                return QString::fromLatin1(c.nom) + collationTriRecord(tri);
        return QStringLiteral("NoRecordAthlete");
    };
    if (o.autreTri)
        s.sql += QStringLiteral(" ORDER BY ") + nomTri(*o.autreTri);
    else if (o.tri)
        s.sql +=
            QStringLiteral(" ORDER BY ") + nomTri(*o.tri) + (o.triDecroissant ? QStringLiteral(" DESC") : QString());
    return s;
}

SqlStatement RequeteResForRecordEkiden(qint32 noCompetition, qint32 noEpreuve)
{
    // Team entries without a team are not tested.
    SqlStatement s;
    // The column names are those of RequeteResForRecordInd(), with the team entry's key as
    // NoResultat and the event's as noep, but CodeAppel and OrdreTri come in the opposite order.
    // Code that reads both queries must go by name, not by position. CodeAppel is the event's own
    // here, so it stays filled when no reference event matches.
    s.sql = QStringLiteral(
        "SELECT tEpreuveCompetitionEk.NoEpreuveCompetition AS noep,"
        " tEpreuveCompetitionEk.DetectionRecord AS DetectionRecord, tEngagementEkiden.NoEngagement AS NoResultat,"
        " tEngagementEkiden.PerformanceCumulN AS PerformanceN, tEngagementEkiden.Record AS Record,"
        " tEquipe.Categorie AS Categorie, tEquipe.Sexe AS Sexe, tEquipe.NomEquipe AS Nom, NULL AS Prenom,"
        " NULL AS AnneeNaissance, tEquipe.NoLigue AS NoLigue, tEquipe.NoDept AS NoDept,"
        " tEpreuveCompetitionEk.CodeAppel AS CodeAppel, tEpreuve.OrdreTri AS OrdreTri,"
        " tEpreuve.TypeRecord AS TypeRecord, tEpreuve.NomEpreuve AS NomEpreuveRef"
        " FROM tEngagementEkiden"
        " INNER JOIN tEpreuveCompetitionEk"
        " ON tEpreuveCompetitionEk.NoEpreuveCompetition = tEngagementEkiden.NoEpreuveCompetition"
        " INNER JOIN tEquipe ON tEquipe.NoEquipe = tEngagementEkiden.NoEquipe"
        " LEFT JOIN tEpreuve ON tEpreuve.CodeAppel = tEpreuveCompetitionEk.CodeAppel");
    ajouterPorteeEkiden(s, noCompetition, noEpreuve);
    s.sql += QStringLiteral(" ORDER BY tEpreuveCompetitionEk.NoEpreuveCompetition, tEngagementEkiden.NoEngagement");
    return s;
}

SqlStatement RequeteEpreuveRecordEkiden(qint32 noCompetition, qint32 noEpreuve)
{
    SqlStatement s;
    // The event's key and name are renamed to the columns of RequeteEpreuveRecordInd(). In the
    // subquery, CodeAppel must keep its table name: alone, it would mean the column of p, and the
    // test would compare p with itself.
    s.sql = QStringLiteral("SELECT NoEpreuveCompetition AS NoCourse, NomEpreuve AS NomCourse,"
                           " DetectionRecord AS DetectionRecord,"
                           " EXISTS (SELECT 1 FROM tEpreuve p WHERE p.CodeAppel = tEpreuveCompetitionEk.CodeAppel)"
                           " AS Officielle FROM tEpreuveCompetitionEk");
    ajouterPorteeEkiden(s, noCompetition, noEpreuve);
    s.sql += QStringLiteral(" ORDER BY NoEpreuveCompetition");
    return s;
}

} // namespace qp::rules
