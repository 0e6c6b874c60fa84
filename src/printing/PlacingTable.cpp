/*
 * Turns the places of individual results into a points table of teams. The rows are read sorted by
 * team, and a first pass adds up the points of each run of rows of one team, writing one staging
 * row when the team changes. A second step copies the teams with points, best first, into the
 * printed table and numbers them. The break test of the first pass relies on the sort of the
 * query, and the numbering relies on the order of the copy. The progress bar gives 80 percent to
 * the first pass and 20 to the second.
 */
#include "printing/PlacingTable.h"

#include "core/Names.h"
#include "core/Performance.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "printing/Impression.h"
#include "rules/LignesClassees.h"

namespace qp::printing
{

namespace
{

using schema::FieldDef;
using schema::FieldType;

// Both the width of the detailc column and the cut applied to the text written into it, so the two
// stay equal.
constexpr int kTailleDetailPT = 255;

// The layout shared by the staging and the printed table, so that one can be copied into the other
// column by column. PLACE gets its value in the ranking pass.
QList<FieldDef> champsPlacingTable()
{
    return {FieldDef::of(QStringLiteral("NOEQUIPE"), FieldType::Long),
            FieldDef::text(QStringLiteral("NOMEQUIPE"), 255),
            FieldDef::of(QStringLiteral("INDICEEQUIPE"), FieldType::Integer),
            FieldDef::of(QStringLiteral("PLACE"), FieldType::Long),
            FieldDef::of(QStringLiteral("point"), FieldType::Long),
            FieldDef::text(QStringLiteral("detailc"), kTailleDetailPT)};
}

// The progress of a pass, from `debut` to `debut + etendue` percent, told only
// when it moves.
class AvancementPT
{
public:
    AvancementPT(Interaction &ui, int debut, int etendue) : m_ui(ui), m_debut(debut), m_etendue(etendue) {}
    void avancer(qsizetype fait, qsizetype total)
    {
        // Multiplied before it is divided, as the integer quotient alone would stay 0 until the
        // end: from 80 over 20, 5 rows of 10 give 80 + 100 / 10 = 90. A total of 0 counts as
        // finished.
        const int p = m_debut + (total > 0 ? int(fait * m_etendue / total) : m_etendue);
        if (p != m_dernier) {
            m_dernier = p;
            m_ui.setProgress(p);
        }
    }

private:
    Interaction &m_ui;
    int m_debut;
    int m_etendue;
    // Below every percentage, so that the first call is told even at 0.
    int m_dernier = -1;
};

struct PlaceEquipe {
    QString nomEquipe;
    QVariant indiceEquipe;
    qint32 place = 0;
};

} // namespace

// With 1P 10, 2P 7, 3P 5 and 4P 5, the plateau is 5 and place 9 earns 5; with 4P 4 instead, place
// 5 and beyond earn nothing. A table of one entry has no plateau.
BaremePlacingTable::BaremePlacingTable(const OrderedMap<qint32> &points)
{
    QList<qint32> valeurs;
    for (const auto &[cle, valeur] : points) {
        const qint32 place = qint32(val(cle));
        m_points.insert(place, valeur);
        // Ends as the last key read, not the highest, hence the need for points in ascending
        // order.
        m_dernierePlace = place;
        valeurs << valeur;
    }
    // The plateau: places beyond the table keep the last points.
    if (valeurs.size() >= 2 && valeurs.last() == valeurs.at(valeurs.size() - 2))
        m_plateau = valeurs.last();
}

std::optional<qint32> BaremePlacingTable::points(qint32 place) const
{
    // A DNF, DQ, DNS or NM runner took no place: the plateau would otherwise
    // give him the last points, and his team a total it never ran for.
    if (place > kPlaceMaxi)
        return std::nullopt;
    // The place's own entry goes before the plateau. A place missing inside the table, such as 2
    // between 1P and 3P, earns nothing even with a plateau, as it is not beyond the last place.
    if (const auto it = m_points.constFind(place); it != m_points.cend())
        return *it;
    if (m_plateau && place > m_dernierePlace)
        return m_plateau;
    return std::nullopt;
}

// Builds the whole table for one place; a loop over many rows keeps one BaremePlacingTable
// instead, as the preparation below does.
std::optional<qint32> pointsPlace(const OrderedMap<qint32> &points, qint32 place)
{
    return BaremePlacingTable(points).points(place);
}

QString detailPlacingTable(const QList<std::pair<qint32, qint32>> &pointsEtPlaces)
{
    QStringList items;
    for (const auto &[points, place] : pointsEtPlaces)
        items << QStringLiteral("%1(%2)").arg(points).arg(place);
    return items.join(QStringLiteral(", "));
}

bool PrepareEtatPlacingTable(Database &db, cImpression &moteur, const PrintRequest &demande,
                             reports::ReportDesign &etat)
{
    (void)etat;
    const bool competition = demande.portee == Portee::Competition;
    // The inner joins drop a result without an entry or a team. Status places pass this filter and
    // get their refusal later, from BaremePlacingTable::points.
    QString sql = QStringLiteral(
        "SELECT tEquipe.nomequipe AS nomequipe, tEquipe.indiceequipe AS indiceequipe, tResultat.place AS place "
        "FROM tResultat INNER JOIN tCourse ON tCourse.nocourse = tResultat.nocourse "
        "INNER JOIN tEpreuveCompetitionInd ON tEpreuveCompetitionInd.noepreuvecompetition = "
        "tCourse.noepreuvecompetitionind "
        "INNER JOIN tEngagement_Individuel ON tEngagement_Individuel.noengagement = tResultat.noengagement "
        "INNER JOIN tEquipe ON tEquipe.noequipe = tEngagement_Individuel.noequipe "
        "WHERE tResultat.place IS NOT NULL AND COALESCE(tEquipe.nomequipe, '') <> '' "
        // A hors-concours runner scores for no team: he shows the place of
        // the next ranked runner, whose team would see that place's points
        // given twice, once to his own team.
        "AND COALESCE(tEngagement_Individuel.hc, 0) = 0 AND ");
    sql += competition ? QStringLiteral("tEpreuveCompetitionInd.nocompetition = ?")
                       : QStringLiteral("tResultat.nocourse = ?");
    // Brings the rows of a team together, which the break test below needs: a team met in two
    // separate runs would get two rows and two totals. Within a team the order of places sets the
    // order of the detail, and noresultat settles ties.
    sql += QStringLiteral(" ORDER BY tEquipe.nomequipe") + names::kCollate +
           QStringLiteral(", tEquipe.indiceequipe, ") + rules::ordrePlaces(QStringLiteral("tResultat")) +
           QStringLiteral(", tResultat.noresultat");
    // Held in memory because the scoring looks ahead to the next row and needs the row count for
    // its progress.
    QList<PlaceEquipe> lignes;
    {
        Statement q(db, sql);
        q.select({competition ? demande.noCompetition : demande.noCourse});
        while (q.next())
            lignes.append({q.text(0), q.value(1), qint32(q.integer(2))});
    }
    // Leaves before the print database is created. Places that earn no points do not stop here:
    // the print then goes on with an empty tImprime1.
    if (lignes.isEmpty())
        return false;

    QStringList titres{QStringLiteral("Classement par points et par équipes"), QString("")};
    if (!competition) {
        const QVariantMap course =
            db.rows(QStringLiteral("SELECT nomcourse, commentaire FROM tCourse WHERE nocourse = ?"), {demande.noCourse})
                .value(0);
        titres[0] += QStringLiteral(" - ") + course.value(QStringLiteral("nomcourse")).toString();
        titres[1] = course.value(QStringLiteral("commentaire")).toString();
    }
    moteur.CreerBaseImpression();
    BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, EnteteCompetition::lire(db, demande.noCompetition), titres);
    base.CreerTableImpression(TableImpression::tImptemp, {}, champsPlacingTable());
    Database &impr = base.bdd();
    Interaction &ui = moteur.ui();

    // Scoring: one staging row per team, in one transaction.
    {
        AvancementPT avancement(ui, 0, 80);
        Transaction t(impr);
        const std::unique_ptr<EcritureImpression> ecriture = base.ecrire(TableImpression::tImptemp);
        const BaremePlacingTable bareme(demande.pointsPlacingTable);
        QList<std::pair<qint32, qint32>> scoring;
        qint32 somme = 0;
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            const PlaceEquipe &l = lignes[i];
            // A place without points adds neither to the sum nor to the detail, but its row still
            // takes part in the break test, so a team's last row closes it whatever it earned.
            if (const std::optional<qint32> p = bareme.points(l.place)) {
                scoring.append({*p, l.place});
                somme += *p;
            }
            // The end of the list is tested first, which keeps i + 1 in range for the two
            // comparisons. Names differing only by case are one team; another index makes another
            // team.
            const bool derniere = i + 1 == lignes.size() ||
                                  lignes[i + 1].nomEquipe.compare(l.nomEquipe, Qt::CaseInsensitive) != 0 ||
                                  lignes[i + 1].indiceEquipe != l.indiceEquipe;
            if (derniere) {
                // Places 1, 4 and 9 earning 10, 7 and 2 give 19 points and "10(1), 7(4), 2(9)".
                // The cut can shorten the detail, never the sum. A team without points is staged
                // with 0 and left out by the ranking.
                ecriture->ajouter({{QStringLiteral("nomequipe"), l.nomEquipe},
                                   {QStringLiteral("indiceequipe"), l.indiceEquipe},
                                   {QStringLiteral("point"), somme},
                                   {QStringLiteral("detailc"), detailPlacingTable(scoring).left(kTailleDetailPT)}});
                scoring.clear();
                somme = 0;
            }
            avancement.avancer(i + 1, lignes.size());
        }
        t.commit();
    }

    // Ranking: the teams with points, best first (equal points by team name
    // in French order, then index), each with its place; equal points share
    // one.
    base.CreerTableImpression(TableImpression::tImprime1, {}, champsPlacingTable());
    // Rows inserted in this order into a newly created table get ascending rowids, which is how
    // the numbering below finds the ranking again.
    impr.exec(QStringLiteral("INSERT INTO tImprime1 (NOEQUIPE, NOMEQUIPE, INDICEEQUIPE, PLACE, point, detailc) "
                             "SELECT NOEQUIPE, NOMEQUIPE, INDICEEQUIPE, PLACE, point, detailc FROM tImptemp "
                             "WHERE point > 0 ORDER BY point DESC, NOMEQUIPE") +
              names::kCollate + QStringLiteral(", INDICEEQUIPE, rowid"));
    {
        AvancementPT avancement(ui, 80, 20);
        Transaction t(impr);
        // Read in full first, so that the query is over before the updates change the table it
        // reads.
        QList<std::pair<qint64, qint64>> classement;
        {
            Statement q(impr, QStringLiteral("SELECT rowid, point FROM tImprime1 ORDER BY rowid"));
            q.select({});
            while (q.next())
                classement.append({q.integer(0), q.integer(1)});
        }
        Statement maj(impr, QStringLiteral("UPDATE tImprime1 SET PLACE = ? WHERE rowid = ?"));
        qint64 place = 0;
        for (qsizetype i = 0; i < classement.size(); ++i) {
            // The place moves only when the points change, and then to the row's rank: 30, 25, 25
            // and 10 points give places 1, 2, 2 and 4.
            if (i == 0 || classement[i].second != classement[i - 1].second)
                place = i + 1;
            maj.exec({place, classement[i].first});
            avancement.avancer(i + 1, classement.size());
        }
        t.commit();
    }
    return true;
}

} // namespace qp::printing
