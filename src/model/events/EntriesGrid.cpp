/*
 * Builds the descriptions of the two entry grids and the SELECT that fills them. Both grid
 * functions load their own column set, then pass through common for the table, joins and sort they
 * share, so a change there reaches both. entriesQuery holds no state: it grows its SQL text and
 * its bound values side by side from the options.
 */
#include "model/events/EntriesGrid.h"

namespace qp::events
{

namespace
{

void common(grid::Declaration &d)
{
    const QString athletes = QStringLiteral("tAthlete");
    const QString teams = QStringLiteral("tEquipe");
    d.base = {QStringLiteral("tEngagement_Individuel"), QStringLiteral("noengagement")};
    // The athlete's own fields and the team's challenge, typed in the row.
    d.joined = {{athletes, QStringLiteral("noathlete"), QStringLiteral("noathlete")},
                {teams, QStringLiteral("noequipe"), QStringLiteral("noequipe")}};
    // entriesQuery has no ORDER BY, so the starting order by bib is stated only here.
    d.defaultSort = {QStringLiteral("dossard"), false};
}

} // namespace

grid::Declaration entryListGrid()
{
    grid::Declaration d;
    grid::setColumns<EntryListCol>(d);
    common(d);
    return d;
}

grid::Declaration entryFormGrid()
{
    grid::Declaration d;
    grid::setColumns<EntryFormCol>(d);
    common(d);
    return d;
}

grid::Query entriesQuery(const EntriesQueryOptions &o)
{
    QString sql = QStringLiteral(
        "SELECT E.noengagement, E.noathlete, E.noequipe, E.noepreuvecompetition, A.nodept, E.dossard, "
        "Q.typeparticipant, E.hc, E.perfengagement, A.noligue, E.perfengagementn, E.commentaire, A.nom, A.prenom, "
        "A.nolicence, A.nationalite, A.categorie, A.sexe, A.anneenaissance, Q.nomequipe, Q.indiceequipe, "
        "E.typeengagement, E.invite, E.certifmedicalfourni, E.cotisationpaye, Q.nocompetition AS nocompetitione, "
        "A.nocompetition AS nocompetitiona, A.adresse1, A.adresse2, A.ville, A.codepostal, A.email, A.tel, "
        "A.pratiquant, A.typelicence, ");
    sql += o.clubLabel ? QStringLiteral("C.libimpclubmsl") : QStringLiteral("C.nomclub");
    sql += QStringLiteral(" AS nomclub, A.codeetranger FROM tEngagement_Individuel E "
                          "LEFT JOIN tAthlete A ON A.noathlete = E.noathlete "
                          "LEFT JOIN tEquipe Q ON Q.noequipe = E.noequipe LEFT JOIN tClub C ON C.noclub = ");
    // Must switch together with the selected club field above; both variants keep the alias
    // nomclub, so the grid column stays the same.
    sql += o.clubLabel ? QStringLiteral("A.noclubreel") : QStringLiteral("A.noclub");
    sql += QStringLiteral(" WHERE E.noepreuvecompetition = ?");
    QVariantList params{o.noEpreuve};
    if (o.bibRange) {
        sql += QStringLiteral(" AND E.dossard >= ? AND E.dossard <= ?");
        // Values bind by position: event, lowest bib, highest bib. Both ends are included, and an
        // entry without a bib drops out, since NULL meets neither comparison.
        params << o.bibRange->first << o.bibRange->second;
    }
    return {sql, params};
}

} // namespace qp::events
