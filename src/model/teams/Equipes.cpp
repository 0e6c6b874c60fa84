/*
 * Declares and queries the teams grid, then runs the SQL that counts, detaches, deletes and copies
 * from a team. The competition type decides which entry table is used: tEngagementEkiden for an
 * Ekiden, tEngagement_Individuel for any other type. Nothing is kept between calls.
 */
#include "model/teams/Equipes.h"

#include "platform/Database.h"

namespace qp::teams
{

grid::Declaration equipesGrid(TypeGestion gestion)
{
    const bool ekiden = gestion == TypeGestion::Ekiden;
    grid::Declaration d;
    grid::setColumns<EquipeCol>(d);
    d.column(EquipeCol::categorie).visible = ekiden;
    d.column(EquipeCol::sexe).visible = ekiden;
    d.column(EquipeCol::classementeq).visible = !ekiden;
    d.base = {QStringLiteral("tEquipe"), QStringLiteral("noequipe")};
    d.defaultSort = {QStringLiteral("nomequipe"), false};
    return d;
}

grid::Query equipesQuery(qint32 noCompetition)
{
    return {QStringLiteral("SELECT nomequipe, indiceequipe, noligue, nodept, noclub, categorie, sexe, typeparticipant, "
                           "classementeq, noequipe FROM tEquipe WHERE nocompetition = ?"),
            {noCompetition}};
}

QString LibelleNbEquipe(qint32 n)
{
    return QString::number(n) + (n > 1 ? QStringLiteral(" équipes") : QStringLiteral(" équipe"));
}

qint32 GetNbAthlete(Database &db, qint32 noEquipe, TypeGestion gestion)
{
    // The inner join yields one row per leg, so entries with 6 legs and none count 6 together.
    if (gestion == TypeGestion::Ekiden)
        return db
            .scalar(QStringLiteral("SELECT count(*) FROM tEngagementEkiden e INNER JOIN tCompositionRelais c "
                                   "ON c.NoEngagement = e.NoEngagement WHERE e.NoEquipe = ?"),
                    {noEquipe})
            .toInt();
    // Rows are counted, not distinct athletes: one athlete entered twice for the team counts 2.
    return db.scalar(QStringLiteral("SELECT count(*) FROM tEngagement_Individuel WHERE NoEquipe = ?"), {noEquipe})
        .toInt();
}

void DetacherEquipe(Database &db, qint32 noEquipe, TypeGestion gestion)
{
    if (gestion == TypeGestion::Ekiden)
        db.exec(QStringLiteral("UPDATE tEngagementEkiden SET NoEquipe = NULL WHERE NoEquipe = ?"), {noEquipe});
    else
        db.exec(QStringLiteral("UPDATE tEngagement_Individuel SET NoEquipe = NULL WHERE NoEquipe = ?"), {noEquipe});
}

void SupprimerEquipe(Database &db, qint32 noEquipe, TypeGestion gestion)
{
    Transaction transaction(db);
    // Detaching comes first, so that no entry of this type still names the team when its row goes;
    // the commit is reached only if both statements succeeded.
    DetacherEquipe(db, noEquipe, gestion);
    db.exec(QStringLiteral("DELETE FROM tEquipe WHERE NoEquipe = ?"), {noEquipe});
    transaction.commit();
}

qint32 UpdateLigueDeptAthFromEq(Database &db, qint32 noEquipe)
{
    // An empty department or league on the team empties the athlete's too. IN matches an athlete
    // once, however many entries they have.
    return db.exec(
        QStringLiteral("UPDATE tAthlete SET NoDept = (SELECT NoDept FROM tEquipe WHERE NoEquipe = ?), "
                       "NoLigue = (SELECT NoLigue FROM tEquipe WHERE NoEquipe = ?) "
                       "WHERE NoAthlete IN (SELECT NoAthlete FROM tEngagement_Individuel WHERE NoEquipe = ?)"),
        {noEquipe, noEquipe, noEquipe});
}

} // namespace qp::teams
