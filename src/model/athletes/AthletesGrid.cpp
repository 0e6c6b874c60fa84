/*
 * Builds the declaration of the athletes grid and the parameterised SELECT that fills it. The
 * select list follows the fields of QP_ATHLETE_COLUMNS in the same order, so a column added to one
 * belongs in the other. Filter values travel as bound parameters, never in the SQL text.
 */
#include "model/athletes/AthletesGrid.h"

namespace qp::athletes
{

grid::Declaration athletesGrid()
{
    grid::Declaration d;
    grid::setColumns<AthleteCol>(d);
    d.base = {QStringLiteral("tAthlete"), QStringLiteral("noathlete")};
    d.defaultSort = {QStringLiteral("nolicence"), false};
    return d;
}

grid::Query athletesQuery(const FiltresAthletes &f)
{
    // The left join keeps an athlete whose club key matches no club, with an empty name and label.
    QString sql = QStringLiteral(
        "SELECT A.nolicence, A.nom, A.prenom, A.anneenaissance, A.sexe, A.categorie, A.nationalite, C.nomclub, "
        "C.libimpclubmsl, A.noligue, A.nodept, A.typelicence, A.pratiquant, A.anpremlicence, A.datevalidlicence, "
        "A.datemutation, A.codemute, A.niveauclassean_1, A.codeetranger, A.datecartesejour, A.datepremlicenceclub, "
        "A.datemaj, A.officiel, A.entraineur, A.adresse1, A.adresse2, A.codepostal, A.ville, A.tel, A.email, "
        "A.noathlete, A.noclub, A.noclubreel FROM tAthlete A LEFT JOIN tClub C ON C.noclub = ");
    sql += f.clubLabel ? QStringLiteral("A.noclubreel") : QStringLiteral("A.noclub");
    sql += QStringLiteral(" WHERE A.nocompetition = ?");
    // Placeholders are positional: each condition appends its value in the order its "?" enters
    // the text.
    QVariantList params{f.noCompetition};
    if (!f.categorie.isEmpty() && f.categorie.compare(QLatin1String("TC"), Qt::CaseInsensitive) != 0) {
        sql += QStringLiteral(" AND A.categorie = ?");
        params << f.categorie;
    }
    if (!f.ligue.isEmpty()) {
        sql += QStringLiteral(" AND A.noligue = ?");
        params << f.ligue;
    }
    if (!f.sexe.isEmpty()) {
        sql += QStringLiteral(" AND A.sexe = ?");
        params << f.sexe;
    }
    // Team, event and challenge: an entry of the athlete matching them all.
    QStringList entry;
    QVariantList entryParams;
    // Only a null variant means no team filter; a 0 held here would be compared.
    if (!f.noEquipe.isNull()) {
        entry << QStringLiteral("E.noequipe = ?");
        entryParams << f.noEquipe;
    }
    if (f.noEpreuve != 0) {
        entry << QStringLiteral("E.noepreuvecompetition = ?");
        entryParams << f.noEpreuve;
    }
    if (!f.typeParticipant.isEmpty()) {
        entry << QStringLiteral("Q.typeparticipant = ?");
        entryParams << f.typeParticipant;
    }
    // One EXISTS holds all the conditions, so a single entry must meet them together: team 5 and
    // event 3 bind competition, 5, 3 when no other filter is set.
    if (!entry.isEmpty()) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM tEngagement_Individuel E LEFT JOIN tEquipe Q ON "
                              "Q.noequipe = E.noequipe WHERE E.noathlete = A.noathlete AND ") +
               entry.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        params += entryParams;
    }
    return {sql, params};
}

} // namespace qp::athletes
