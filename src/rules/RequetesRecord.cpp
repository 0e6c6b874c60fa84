#include "rules/RequetesRecord.h"

#include <array>

namespace qp::rules
{

namespace
{

// True when the athlete is the holder of the reference record (-1/0 as the
// stored booleans).
const QString kRecordEgalite = QStringLiteral(
    "CASE WHEN tAthlete.Nom = tRecordAthlete.NomRef AND tAthlete.Prenom = tRecordAthlete.PrenomRef THEN -1 ELSE 0 END");

QString club(bool impLibClubMSL)
{
    return impLibClubMSL ? QStringLiteral("tClub.LibImpClubMSL") : QStringLiteral("tClub.NomClub");
}

struct ColonneTri {
    TriRecord tri;
    const char *nom;  // the column's name in the query's rows
    const char *expr; // what it sorts on; null: the club
};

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

QString expressionTri(TriRecord tri, bool impLibClubMSL)
{
    if (tri == TriRecord::RecordEgalite)
        return kRecordEgalite;
    for (const ColonneTri &c : kColonnes)
        if (c.tri == tri)
            return c.expr ? QString::fromLatin1(c.expr) : club(impLibClubMSL);
    return {};
}

// " AND <field> IN (?,?)" for the values; a list that matches nothing when
// there are none (never the whole table).
void ajouterIn(SqlStatement &s, const QString &champ, const QList<qint32> &valeurs)
{
    if (valeurs.isEmpty()) {
        s.sql += QStringLiteral(" AND 0 <> 0");
        return;
    }
    QStringList marks;
    for (qint32 v : valeurs) {
        marks << QStringLiteral("?");
        s.params << v;
    }
    s.sql +=
        QStringLiteral(" AND ") + champ + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The whole competition when one is given, else the one race.
void ajouterPortee(SqlStatement &s, qint32 noCompetition, qint32 noCourse)
{
    if (noCompetition != 0) {
        s.sql += QStringLiteral(" WHERE tEpreuveCompetitionInd.NoCompetition = ?");
        s.params << noCompetition;
    } else {
        s.sql += QStringLiteral(" WHERE tCourse.NoCourse = ?");
        s.params << noCourse;
    }
}

} // namespace

std::optional<TriRecord> triRecord(const QString &colonne)
{
    const QString nom = colonne.toLower();
    for (const ColonneTri &c : kColonnes)
        if (nom == QLatin1String(c.nom))
            return c.tri;
    return std::nullopt;
}

SqlStatement RequeteRecordInd(const OptionsRequeteRecord &o, qint32 noCourse, bool impLibClubMSL)
{
    SqlStatement s;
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
    if (o.restrictionChallengeCross)
        s.sql += QStringLiteral(" AND NOT (COALESCE(tCompetition.CpteInChallengeNat, 0) <> 0"
                                " AND tCourse.CourseScinder IS NULL)");
    if (o.filtre.noResultat1)
        ajouterIn(s, QStringLiteral("tRecordAthlete.NoResultat1"), *o.filtre.noResultat1);
    if (o.filtre.noResultat2)
        ajouterIn(s, QStringLiteral("tRecordAthlete.NoResultat2"), *o.filtre.noResultat2);
    if (o.filtre.statutIHSeulement)
        s.sql += QStringLiteral(" AND tRecordAthlete.StatutIH <> 0");
    if (o.autreTri)
        s.sql += QStringLiteral(" ORDER BY ") + expressionTri(*o.autreTri, impLibClubMSL);
    else if (o.tri)
        s.sql += QStringLiteral(" ORDER BY ") + expressionTri(*o.tri, impLibClubMSL) +
                 (o.triDecroissant ? QStringLiteral(" DESC") : QString());
    return s;
}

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
    s.sql = QStringLiteral("SELECT tCourse.NoCourse AS NoCourse, tCourse.NomCourse AS NomCourse,"
                           " tCourse.DetectionRecord AS DetectionRecord"
                           " FROM tEpreuveCompetitionInd INNER JOIN tCourse"
                           " ON tEpreuveCompetitionInd.NoEpreuveCompetition = tCourse.NoEpreuveCompetitionInd");
    ajouterPortee(s, noCompetition, noCourse);
    s.sql += QStringLiteral(" ORDER BY tCourse.NoCourse");
    return s;
}

} // namespace qp::rules
