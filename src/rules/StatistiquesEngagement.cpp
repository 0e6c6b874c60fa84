/*
 * Builds and runs the SQL behind the statistics tables of one competition: the column headers, the
 * lines, and the counts that fill the cells, for individual entries and then for Ekiden team
 * entries. A count can be had in two ways: a query per cell, grown with the conditions that apply,
 * or a grouped query whose rows are loaded into an in-memory table that is then asked for each
 * cell. Both ways share the join texts below and must keep the same meaning for zero and empty
 * arguments. The in-memory tables fold the case of their text keys when filled, so a key has to be
 * in that same form when it is looked up.
 */
#include "rules/StatistiquesEngagement.h"

#include "core/HelpersSql.h"
#include "core/Names.h"
#include "platform/Database.h"
#include "rules/LignesClassees.h"

namespace qp::rules
{

namespace
{

// Entered athletes: an entry with its athlete and its event.
const QString kEngages = QStringLiteral(" FROM tEngagement_Individuel e "
                                        "JOIN tAthlete a ON a.noathlete = e.noathlete "
                                        "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = "
                                        "e.noepreuvecompetition ");
// Finishers: a result with its entry, its athlete, its race and the race's event.
const QString kArrivants = QStringLiteral(" FROM tResultat r "
                                          "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                                          "JOIN tAthlete a ON a.noathlete = e.noathlete "
                                          "JOIN tCourse c ON c.nocourse = r.nocourse "
                                          "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = "
                                          "c.noepreuvecompetitionind ");
// The teams of the entries.
const QString kEquipesEngagees = QStringLiteral(" FROM tEquipe q "
                                                "JOIN tEngagement_Individuel e ON e.noequipe = q.noequipe "
                                                "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = "
                                                "e.noepreuvecompetition ");
// Results with their race, and, when they have them, their entry, athlete and team.
const QString kResultats = QStringLiteral(" FROM tResultat r "
                                          "JOIN tCourse c ON c.nocourse = r.nocourse "
                                          "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = "
                                          "c.noepreuvecompetitionind "
                                          "LEFT JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                                          "LEFT JOIN tAthlete a ON a.noathlete = e.noathlete "
                                          "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe ");
// The races of the competition's events.
const QString kCourses = QStringLiteral(" FROM tEpreuveCompetitionInd ep "
                                        "JOIN tCourse c ON c.noepreuvecompetitionind = ep.noepreuvecompetition "
                                        "WHERE ep.nocompetition = ? ORDER BY ep.nomepreuve") +
                         names::kCollate + QStringLiteral(", c.ordreedit");

// A query grown condition by condition, each value bound: a statement with
// the helpers that add the optional conditions.
struct Requete : SqlStatement {
    // The text may stop before its WHERE, as some counts choose that clause afterwards, but a
    // WHERE with a first condition must be in place before any helper below runs, since each of
    // them starts with AND.
    Requete(QString texte, QVariantList valeurs) : SqlStatement{std::move(texte), std::move(valeurs)} {}

    // Appends at the very end of the text, so the conditions have to be complete before a GROUP BY
    // or ORDER BY is added.
    void et(const QString &condition) { sql += QStringLiteral(" AND ") + condition; }
    // The condition must hold exactly one ?. Its value is pushed in the same call, which keeps the
    // list in the order of the placeholders; a value bound at another moment would shift all those
    // after it.
    void et(const QString &condition, const QVariant &value)
    {
        et(condition);
        params << value;
    }
    // An optional condition: only for a value given.
    void siTexte(const QString &condition, const QString &value)
    {
        if (!value.isEmpty())
            et(condition, value);
    }
    // One named team, or every team (the total: unnamed teams too, which
    // have no line of their own); the category and sex when given.
    void equipeCategorieSexe(const QString &nomEquipe, const QString &categorie, const QString &sexe)
    {
        // Matched by name and not by number, so entries of several tEquipe rows that share the
        // name are counted together, as the one line per name of GetReqStatEngageEquipe expects.
        if (!nomEquipe.isEmpty())
            et(QStringLiteral("e.noequipe IN (SELECT noequipe FROM tEquipe WHERE nomequipe = ?)"), nomEquipe);
        siTexte(QStringLiteral("a.categorie = ?"), categorie);
        siTexte(QStringLiteral("a.sexe = ?"), sexe);
    }
    // Needs tEquipe joined under the alias q. A filter that is set also drops the rows a LEFT JOIN
    // left without a team, because a NULL type equals nothing.
    void filtre(const FiltreStat &f)
    {
        if (f.typeParticipant)
            et(QStringLiteral("q.typeparticipant = ?"), *f.typeParticipant);
    }
    // A negative type asks for any code at all and zero is a code like the others: -1 gives
    // "a.codeetranger IS NOT NULL", 0 gives "a.codeetranger = ?" with 0 bound. Needs tAthlete
    // joined as a.
    void etranger(qint32 type)
    {
        if (type < 0)
            et(QStringLiteral("a.codeetranger IS NOT NULL"));
        else
            et(QStringLiteral("a.codeetranger = ?"), type);
    }
    // A participant type, or any non-empty one.
    void typeParticipant(const QString &type)
    {
        // COALESCE puts a NULL type and an empty one on the same footing: neither is counted when
        // any type is asked for.
        if (type.isEmpty())
            et(QStringLiteral("COALESCE(q.typeparticipant, '') <> ''"));
        else
            et(QStringLiteral("q.typeparticipant = ?"), type);
    }
};

// The competition's condition of the counts of a team name. With a name the
// count starts from the entries of the teams of that name (the unary + keeps
// the planner off the events' index, which would read every entry of the
// competition for each cell of a team row: minutes for 500 teams).
QString parCompetition(const QString &nomEquipe)
{
    // Both forms select the same rows and hold one ?, so the callers bind the competition first
    // whichever is returned. The text ends inside the WHERE, ready for the AND of the next
    // condition.
    return nomEquipe.isEmpty() ? QStringLiteral("WHERE ep.nocompetition = ?")
                               : QStringLiteral("WHERE +ep.nocompetition = ?");
}

} // namespace

// The form under which the in-memory tables store and compare text. Only A to Z are lowered, by
// the fixed distance between the two ASCII ranges: "SEM" becomes "sem", while an accented capital
// stays as it is. Filling and lookup have to use this same function, or a stored count would be
// missed and read as zero.
QString cleSansCasse(const QString &texte)
{
    QString cle = texte;
    for (QChar &c : cle)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return cle;
}

// Adds up the groups of one row, or of all the rows when no key is given. An empty category or sex
// accepts every group, those with a NULL included; a given one never matches a NULL. With the
// groups (sem, m, 4), (sem, f, 3) and (NULL, m, 1), asking "SEM" and no sex gives 7, no category
// and "M" gives 5, and neither gives 8. The category and the sex are folded here but the key is
// used as received, so it must already be in the form of cleSansCasse.
qint64 ComptesCategorieSexe::compte(const std::optional<QString> &cle, const QString &categorie,
                                    const QString &sexe) const
{
    const QString cat = cleSansCasse(categorie);
    const QString sx = cleSansCasse(sexe);
    qint64 n = 0;
    auto ajouter = [&](const QList<Groupe> &groupes) {
        for (const Groupe &g : groupes)
            if ((cat.isEmpty() || (!g.categorieNulle && g.categorie == cat)) &&
                (sx.isEmpty() || (!g.sexeNul && g.sexe == sx)))
                n += g.nombre;
    };
    // A key without a row yields an empty list and so a count of zero. Having no key differs from
    // having an empty one: the empty key is the row of the teams without a name.
    if (cle)
        ajouter(m_parLigne.value(*cle));
    else
        for (const QList<Groupe> &groupes : m_parLigne)
            ajouter(groupes);
    return n;
}

// Rows and total are two separate stores: a count added under a key doesn't reach the total, which
// comes from its own query in comptesParValeur. Counts are added and not assigned, so values that
// differ only in case end up in one cell.
void ComptesParValeur::ajouter(const std::optional<QString> &cle, const QString &valeur, qint64 nombre)
{
    if (cle)
        m_parLigne[*cle][valeur] += nombre;
    else
        m_total[valeur] += nombre;
}

// The value is folded here, the key is not. An empty value is looked up like any other and doesn't
// stand for all of them, unlike the empty type of the per-cell counts. An unknown key or value
// gives zero.
qint64 ComptesParValeur::compte(const std::optional<QString> &cle, const QString &valeur) const
{
    const QString v = cleSansCasse(valeur);
    return cle ? m_parLigne.value(*cle).value(v) : m_total.value(v);
}

// Picks one table, the league before the department before the team, then one race in it. With
// both a league and a department given, the department is ignored, as in
// GetNbQualifiableFromCourse. Race 0 is the entry GetComptesQualifiable fills with the sum of the
// races.
qint64 ComptesQualifiable::compte(qint32 noCourse, const QString &noLigue, const QString &noDept, qint32 noEquipe,
                                  Marque marque) const
{
    // Implicitly shared: no copy of the counts.
    QHash<qint32, Trois> parCourse = total;
    if (!noLigue.isEmpty())
        parCourse = ligues.value(cleSansCasse(noLigue));
    else if (!noDept.isEmpty())
        parCourse = depts.value(cleSansCasse(noDept));
    else if (noEquipe != 0)
        parCourse = equipes.value(noEquipe);
    // The mark serves as an index, so its values must follow the numbers of the CASE in
    // GetComptesQualifiable: 0 for qi, 1 for qe, 2 for no mark. A structure or race without
    // results falls back on Trois{}.
    return parCourse.value(noCourse, Trois{})[marque];
}

// A query that yields no value counts as zero, so the callers need no test of their own.
qint64 StatistiquesEngagement::compter(QString sql, QVariantList params) const
{
    const QVariant n = m_db.scalar(sql, params);
    return n.isNull() ? 0 : n.toLongLong();
}

// ---------------------------------------------------------------------------
// Column headers

QList<QVariantMap> StatistiquesEngagement::GetReqEnteteCategorieSexe() const
{
    // A category's order is read from its rows whatever their sex: an athlete
    // put in a category of the other sex still finds its place, and a
    // category whose rows of the two sexes have different orders gives one
    // column, not the same column twice.
    return m_db.rows(QStringLiteral("SELECT a.categorie, a.sexe") + kEngages +
                         QStringLiteral("LEFT JOIN tCategorie t ON t.categorie = a.categorie "
                                        "WHERE a.categorie IS NOT NULL AND a.sexe IS NOT NULL AND ep.nocompetition = ? "
                                        "GROUP BY a.categorie, a.sexe ORDER BY a.sexe, MIN(t.ordre), a.categorie"),
                     {m_noCompetition});
}

QList<QVariantMap> StatistiquesEngagement::GetReqEnteteTypeParticipant() const
{
    // The collation text is joined on last because it has to follow the sort term it applies to.
    // The columns come from the teams of the entries, so a type held only by teams without an
    // entry gets none.
    return m_db.rows(QStringLiteral("SELECT q.typeparticipant") + kEquipesEngagees +
                         QStringLiteral("WHERE COALESCE(q.typeparticipant, '') <> '' AND ep.nocompetition = ? "
                                        "GROUP BY q.typeparticipant ORDER BY q.typeparticipant") +
                         names::kCollate,
                     {m_noCompetition});
}

// One column per sex and level among the results, the highest points first within a sex. The
// points are joined with a LEFT JOIN so that a level missing from tNiveauPoint still has its
// column, with NULL points.
QList<QVariantMap> StatistiquesEngagement::GetReqEnteteNiveau(const FiltreStat &filtre) const
{
    Requete q{QStringLiteral("SELECT r.niveaures, a.sexe, np.point") + kResultats +
                  QStringLiteral("LEFT JOIN tNiveauPoint np ON np.niveau = r.niveaures "
                                 "WHERE COALESCE(r.niveaures, '') <> '' AND ep.nocompetition = ?"),
              {m_noCompetition}};
    // The filter has to go in here, between the WHERE and the GROUP BY added next; after the
    // grouping its AND would no longer belong to the conditions.
    q.filtre(filtre);
    q.sql += QStringLiteral(" GROUP BY a.sexe, r.niveaures, np.point ORDER BY a.sexe, np.point DESC, r.niveaures");
    return m_db.rows(q.sql, q.params);
}

QList<QVariantMap> StatistiquesEngagement::GetReqEnteteCourse() const
{
    // No result is joined, so a race that nobody has finished still gets a column. The same races
    // serve as lines in GetReqStatArrivantCourse.
    return m_db.rows(QStringLiteral("SELECT c.nocourse, c.nomcourse") + kCourses, {m_noCompetition});
}

// ---------------------------------------------------------------------------
// Lines

QList<QVariantMap> StatistiquesEngagement::GetReqStatEngageEpreuve() const
{
    // Reads the events alone, without their entries: an event nobody entered keeps its line, and
    // its counts are zero.
    return m_db.rows(QStringLiteral("SELECT nomepreuve, noepreuvecompetition FROM tEpreuveCompetitionInd "
                                    "WHERE nocompetition = ? ORDER BY nomepreuve") +
                         names::kCollate,
                     {m_noCompetition});
}

// Grouped by name, so teams that share a name form a single line; the name is then the key of
// GetComptesEngageEquipe and GetComptesArrivantEquipe. Unnamed teams get no line, though the
// totals include them.
QList<QVariantMap> StatistiquesEngagement::GetReqStatEngageEquipe() const
{
    return m_db.rows(QStringLiteral("SELECT q.nomequipe") + kEquipesEngagees +
                         QStringLiteral("WHERE ep.nocompetition = ? AND COALESCE(q.nomequipe, '') <> '' "
                                        "GROUP BY q.nomequipe ORDER BY q.nomequipe") +
                         names::kCollate,
                     {m_noCompetition});
}

QList<QVariantMap> StatistiquesEngagement::GetReqStatArrivantCourse() const
{
    // Shares kCourses with GetReqEnteteCourse, so that races stand in the same order whether they
    // are shown as lines or as columns.
    return m_db.rows(QStringLiteral("SELECT c.nomcourse, c.nocourse") + kCourses, {m_noCompetition});
}

// Here the number is part of the grouping: two teams with one name keep a line each, and the
// counts that go with these lines are asked by noequipe and not by name. The number also settles
// the order among equal names.
QList<QVariantMap> StatistiquesEngagement::GetReqStatTypePartEquipe() const
{
    return m_db.rows(QStringLiteral("SELECT q.nomequipe, q.noequipe") + kEquipesEngagees +
                         QStringLiteral("WHERE ep.nocompetition = ? GROUP BY q.nomequipe, q.noequipe "
                                        "ORDER BY q.nomequipe") +
                         names::kCollate + QStringLiteral(", q.noequipe"),
                     {m_noCompetition});
}

// A team needs both its league and its department to have a line. The results of the others, and
// those without a team, still enter the total of GetComptesQualifiable, so the lines need not add
// up to it.
QList<QVariantMap> StatistiquesEngagement::GetReqStatQualifiable(const FiltreStat &filtre) const
{
    Requete q{QStringLiteral("SELECT q.noligue, q.nodept, q.noequipe, q.nomequipe, q.indiceequipe") + kEquipesEngagees +
                  QStringLiteral("WHERE ep.nocompetition = ? AND q.noligue IS NOT NULL AND q.nodept IS NOT NULL"),
              {m_noCompetition}};
    q.filtre(filtre);
    // Sorting by league, then department, then name keeps the teams of one structure next to each
    // other, so a reader of the rows can see a change of league or department from one row to the
    // next.
    q.sql += QStringLiteral(" GROUP BY q.noligue, q.nodept, q.nomequipe, q.indiceequipe, q.noequipe "
                            "ORDER BY q.noligue, q.nodept, q.nomequipe") +
             names::kCollate + QStringLiteral(", q.indiceequipe");
    return m_db.rows(q.sql, q.params);
}

// ---------------------------------------------------------------------------
// Counts

qint64 StatistiquesEngagement::GetNbEngageFromEpreuve(qint32 noEpreuve, const QString &categorie,
                                                      const QString &sexe) const
{
    // Counts entries and not distinct persons: an athlete entered in three events adds 3 to the
    // total of the competition.
    Requete q{QStringLiteral("SELECT COUNT(a.noathlete)") + kEngages, {}};
    // Event 0 stands for the whole competition. The WHERE and its value are added together, before
    // the optional conditions, so the first ? is the event or the competition whichever case
    // applies.
    q.sql += noEpreuve != 0 ? QStringLiteral("WHERE ep.noepreuvecompetition = ?")
                            : QStringLiteral("WHERE ep.nocompetition = ?");
    q.params << (noEpreuve != 0 ? noEpreuve : m_noCompetition);
    q.siTexte(QStringLiteral("a.categorie = ?"), categorie);
    q.siTexte(QStringLiteral("a.sexe = ?"), sexe);
    return compter(q.sql, q.params);
}

qint64 StatistiquesEngagement::GetNbEngageFromEquipe(const QString &nomEquipe, const QString &categorie,
                                                     const QString &sexe) const
{
    // The inner join on the team leaves entries without a team out of every count here, the total
    // included. That total can therefore be lower than the one of GetNbEngageFromEpreuve.
    Requete q{QStringLiteral("SELECT COUNT(a.noathlete)") + kEngages +
                  QStringLiteral("JOIN tEquipe q ON q.noequipe = e.noequipe ") + parCompetition(nomEquipe),
              {m_noCompetition}};
    q.equipeCategorieSexe(nomEquipe, categorie, sexe);
    return compter(q.sql, q.params);
}

// Counts results, so an athlete who ran a heat and a final counts once in each race and twice in
// the total. Race 0 means all the races of the competition's events.
qint64 StatistiquesEngagement::GetNbArrivantFromCourse(qint32 noCourse, const QString &categorie,
                                                       const QString &sexe) const
{
    Requete q{QStringLiteral("SELECT COUNT(a.noathlete)") + kArrivants, {}};
    q.sql += noCourse != 0 ? QStringLiteral("WHERE c.nocourse = ?") : QStringLiteral("WHERE ep.nocompetition = ?");
    q.params << (noCourse != 0 ? noCourse : m_noCompetition);
    q.siTexte(QStringLiteral("a.categorie = ?"), categorie);
    q.siTexte(QStringLiteral("a.sexe = ?"), sexe);
    return compter(q.sql, q.params);
}

qint64 StatistiquesEngagement::GetNbArrivantFromEquipe(const QString &nomEquipe, const QString &categorie,
                                                       const QString &sexe) const
{
    // The finisher's entry names the team and its event the competition.
    Requete q{QStringLiteral("SELECT COUNT(a.noathlete) FROM tResultat r "
                             "JOIN tCourse c ON c.nocourse = r.nocourse "
                             "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                             "JOIN tAthlete a ON a.noathlete = e.noathlete "
                             "JOIN tEquipe q ON q.noequipe = e.noequipe "
                             "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = e.noepreuvecompetition ") +
                  parCompetition(nomEquipe),
              {m_noCompetition}};
    // The name and the filters follow the competition's value already bound by the constructor;
    // this order matches that of the placeholders.
    q.equipeCategorieSexe(nomEquipe, categorie, sexe);
    return compter(q.sql, q.params);
}

// For one race only the race number decides. For race 0 the competition is found through the event
// of the entry, not the event of the race; GetComptesEtrangerCourse keeps the same difference
// between its rows and its total.
qint64 StatistiquesEngagement::GetNbEtrangerFromCourse(qint32 noCourse, qint32 typeEtranger) const
{
    Requete q{QStringLiteral("SELECT COUNT(a.noathlete)") + kEngages +
                  QStringLiteral("JOIN tResultat r ON r.noengagement = e.noengagement "
                                 "JOIN tCourse c ON c.nocourse = r.nocourse "),
              {}};
    q.sql += noCourse != 0 ? QStringLiteral("WHERE c.nocourse = ?") : QStringLiteral("WHERE ep.nocompetition = ?");
    q.params << (noCourse != 0 ? noCourse : m_noCompetition);
    q.etranger(typeEtranger);
    return compter(q.sql, q.params);
}

// What is counted is a result whose entry has a team, not the team itself: three finishers of one
// team in a race count 3.
qint64 StatistiquesEngagement::GetNbTypePartFromCourse(qint32 noCourse, const QString &typeParticipant) const
{
    Requete q{QStringLiteral("SELECT COUNT(q.noequipe)") + kEquipesEngagees +
                  QStringLiteral("JOIN tResultat r ON r.noengagement = e.noengagement "
                                 "JOIN tCourse c ON c.nocourse = r.nocourse "),
              {}};
    q.sql += noCourse != 0 ? QStringLiteral("WHERE c.nocourse = ?") : QStringLiteral("WHERE ep.nocompetition = ?");
    q.params << (noCourse != 0 ? noCourse : m_noCompetition);
    q.typeParticipant(typeParticipant);
    return compter(q.sql, q.params);
}

// Counts entries, with no need of a result. Team 0 means all the teams, and as the joins start
// from tEquipe, an entry without a team is not in that total.
qint64 StatistiquesEngagement::GetNbEtrangerFromEquipe(qint32 noEquipe, qint32 typeEtranger) const
{
    Requete q{QStringLiteral("SELECT COUNT(a.noathlete)") + kEquipesEngagees +
                  QStringLiteral("JOIN tAthlete a ON a.noathlete = e.noathlete WHERE ep.nocompetition = ?"),
              {m_noCompetition}};
    if (noEquipe != 0)
        q.et(QStringLiteral("q.noequipe = ?"), noEquipe);
    q.etranger(typeEtranger);
    return compter(q.sql, q.params);
}

// Counts the team's entries whose type matches, so for a single team the answer is either all of
// its entries or zero.
qint64 StatistiquesEngagement::GetNbTypePartFromEquipe(qint32 noEquipe, const QString &typeParticipant) const
{
    Requete q{QStringLiteral("SELECT COUNT(q.noequipe)") + kEquipesEngagees +
                  QStringLiteral("WHERE ep.nocompetition = ?"),
              {m_noCompetition}};
    if (noEquipe != 0)
        q.et(QStringLiteral("q.noequipe = ?"), noEquipe);
    q.typeParticipant(typeParticipant);
    return compter(q.sql, q.params);
}

qint64 StatistiquesEngagement::GetNbNiveauFromCourse(qint32 noCourse, const QString &niveau, const QString &sexe,
                                                     const FiltreStat &filtre) const
{
    // The results somebody typed: a row nobody typed is none.
    Requete q{QStringLiteral("SELECT COUNT(r.noresultat)") + kResultats + QStringLiteral("WHERE ") +
                  conditionLigneSaisie(),
              {}};
    // conditionLigneSaisie() has already opened the WHERE, hence the AND here. Nothing is bound
    // for its text, so it must hold no ? of its own: the race or the competition is the first
    // value in the list.
    q.sql += noCourse != 0 ? QStringLiteral(" AND c.nocourse = ?") : QStringLiteral(" AND ep.nocompetition = ?");
    q.params << (noCourse != 0 ? noCourse : m_noCompetition);
    // An empty level means any level but not a missing one: results with a NULL or empty niveaures
    // are never counted.
    if (niveau.isEmpty())
        q.et(QStringLiteral("COALESCE(r.niveaures, '') <> ''"));
    else
        q.et(QStringLiteral("r.niveaures = ?"), niveau);
    // A given sex also excludes the results that have no entry or athlete, which the LEFT JOINs
    // keep with a NULL sex; without a sex they are counted.
    q.siTexte(QStringLiteral("a.sexe = ?"), sexe);
    q.filtre(filtre);
    return compter(q.sql, q.params);
}

qint64 StatistiquesEngagement::GetNbQualifiableFromCourse(qint32 noCourse, const QString &noLigue,
                                                          const QString &noDept, qint32 noEquipe, const QString &qualif,
                                                          const FiltreStat &filtre) const
{
    Requete q{QStringLiteral("SELECT COUNT(*) FROM tResultat r "
                             "JOIN tCourse c ON c.nocourse = r.nocourse "
                             "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = c.noepreuvecompetitionind "
                             "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                             "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe "),
              {}};
    // One structure: the entries of its teams are read first (the unary +
    // keeps the planner off the race's and the events' indexes, which would
    // read every result of the race or the competition for each cell).
    const bool structure = !noLigue.isEmpty() || !noDept.isEmpty() || noEquipe != 0;
    // The sign is slipped in through %1, so the two forms differ in nothing else. Race 12, league
    // "A" and mark "qi" give "WHERE +c.nocourse = ? AND e.noequipe IN (...) AND r.qualif = ?" with
    // the values 12, "A", "qi"; without a structure the + disappears and the index on the race can
    // be used.
    const QString plus = structure ? QStringLiteral("+") : QString();
    q.sql += noCourse != 0 ? QStringLiteral("WHERE %1c.nocourse = ?").arg(plus)
                           : QStringLiteral("WHERE %1ep.nocompetition = ?").arg(plus);
    q.params << (noCourse != 0 ? noCourse : m_noCompetition);
    // The league before the department before the team.
    if (!noLigue.isEmpty())
        q.et(QStringLiteral("e.noequipe IN (SELECT noequipe FROM tEquipe WHERE noligue = ?)"), noLigue);
    else if (!noDept.isEmpty())
        q.et(QStringLiteral("e.noequipe IN (SELECT noequipe FROM tEquipe WHERE nodept = ?)"), noDept);
    else if (noEquipe != 0)
        q.et(QStringLiteral("e.noequipe = ?"), noEquipe);
    // An empty mark is a choice of its own, the results without a mark, and not the absence of a
    // condition as an empty category or sex is elsewhere.
    if (qualif.isEmpty())
        q.et(QStringLiteral("COALESCE(r.qualif, '') = ''"));
    else
        q.et(QStringLiteral("r.qualif = ?"), qualif);
    // Without a filter, a result whose entry has no team is counted; with one it drops out, since
    // its type is NULL.
    q.filtre(filtre);
    return compter(q.sql, q.params);
}

// ---------------------------------------------------------------------------
// Whole tables of counts

ComptesCategorieSexe StatistiquesEngagement::comptesCategorieSexe(const QString &sql, const QVariantList &params) const
{
    // Turns the rows of a grouped query into the in-memory table. The query must name its result
    // columns cle, categorie, sexe and nb, the names read below; a column named otherwise would
    // read as an empty value without any error.
    ComptesCategorieSexe comptes;
    for (const QVariantMap &r : m_db.rows(sql, params)) {
        const QVariant categorie = r.value(QStringLiteral("categorie"));
        const QVariant sexe = r.value(QStringLiteral("sexe"));
        // toString() makes an empty text of a NULL, so the two flags carry the difference along.
        // The key has no flag: a NULL team name and an empty one both go to the row "", which the
        // totals still add up.
        comptes.ajouter(cleSansCasse(r.value(QStringLiteral("cle")).toString()),
                        {cleSansCasse(categorie.toString()), cleSansCasse(sexe.toString()), categorie.isNull(),
                         sexe.isNull(), r.value(QStringLiteral("nb")).toLongLong()});
    }
    return comptes;
}

ComptesCategorieSexe StatistiquesEngagement::GetComptesEngageEpreuve() const
{
    // The database returns a row only for the groups that exist, and compte() gives zero for the
    // others. The event's number is stored as text, so the row of event 12 has the key "12".
    return comptesCategorieSexe(
        QStringLiteral("SELECT ep.noepreuvecompetition AS cle, a.categorie, a.sexe, COUNT(a.noathlete) AS nb") +
            kEngages + QStringLiteral("WHERE ep.nocompetition = ? GROUP BY 1, 2, 3"),
        {m_noCompetition});
}

// Same joins and condition as GetNbEngageFromEquipe, with the grouping in place of the optional
// conditions. The + of parCompetition has no use here, as every entry of the competition has to be
// read once anyway.
ComptesCategorieSexe StatistiquesEngagement::GetComptesEngageEquipe() const
{
    return comptesCategorieSexe(
        QStringLiteral("SELECT q.nomequipe AS cle, a.categorie, a.sexe, COUNT(a.noathlete) AS nb") + kEngages +
            QStringLiteral("JOIN tEquipe q ON q.noequipe = e.noequipe WHERE ep.nocompetition = ? GROUP BY 1, 2, 3"),
        {m_noCompetition});
}

// The grouped form of GetNbArrivantFromCourse. A total over the rows counts an athlete once per
// result, as race 0 does there.
ComptesCategorieSexe StatistiquesEngagement::GetComptesArrivantCourse() const
{
    return comptesCategorieSexe(
        QStringLiteral("SELECT c.nocourse AS cle, a.categorie, a.sexe, COUNT(a.noathlete) AS nb") + kArrivants +
            QStringLiteral("WHERE ep.nocompetition = ? GROUP BY 1, 2, 3"),
        {m_noCompetition});
}

// The same joins as in GetNbArrivantFromEquipe; a join changed in one has to be changed in the
// other, or a cell would differ according to how it was obtained.
ComptesCategorieSexe StatistiquesEngagement::GetComptesArrivantEquipe() const
{
    // The finisher's entry names the team and its event the competition.
    return comptesCategorieSexe(
        QStringLiteral("SELECT q.nomequipe AS cle, a.categorie, a.sexe, COUNT(a.noathlete) AS nb FROM tResultat r "
                       "JOIN tCourse c ON c.nocourse = r.nocourse "
                       "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                       "JOIN tAthlete a ON a.noathlete = e.noathlete "
                       "JOIN tEquipe q ON q.noequipe = e.noequipe "
                       "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = e.noepreuvecompetition "
                       "WHERE ep.nocompetition = ? GROUP BY 1, 2, 3"),
        {m_noCompetition});
}

// Runs two queries, one for the rows and one for the total, each with a single ? that receives the
// competition. The total is not deduced from the rows because the two can be chosen by different
// conditions, as for the races.
ComptesParValeur StatistiquesEngagement::comptesParValeur(const QString &parLigne, const QString &total) const
{
    ComptesParValeur comptes;
    // Within this lambda, total is the flag and hides the query text of the same name, which the
    // last call passes in.
    auto lire = [&](const QString &sql, bool total) {
        for (const QVariantMap &r : m_db.rows(sql, {m_noCompetition})) {
            const QVariant valeur = r.value(QStringLiteral("valeur"));
            if (valeur.isNull())
                continue; // counted in no column
            // The total's query has no cle column; the absent key is what sends its counts to the
            // total in ajouter().
            const std::optional<QString> cle =
                total ? std::nullopt : std::optional(cleSansCasse(r.value(QStringLiteral("cle")).toString()));
            comptes.ajouter(cle, cleSansCasse(valeur.toString()), r.value(QStringLiteral("nb")).toLongLong());
        }
    };
    lire(parLigne, false);
    lire(total, true);
    return comptes;
}

namespace
{
// The finishers of the races, by their entry's team and athlete.
const QString kArrivantsDesEngages = kEngages + QStringLiteral("JOIN tResultat r ON r.noengagement = e.noengagement "
                                                               "JOIN tCourse c ON c.nocourse = r.nocourse ");
// Joined from the constants above when the program starts, so these texts must stay below kEngages
// and kEquipesEngagees: within a source file such constants are built in the order they are
// written.
const QString kArrivantsDesEquipes =
    kEquipesEngagees + QStringLiteral("JOIN tResultat r ON r.noengagement = e.noengagement "
                                      "JOIN tCourse c ON c.nocourse = r.nocourse ");
// A race row counts whatever runs in the race; the total row the entries of
// the competition's events.
const QString kCoursesDeLaCompetition =
    QStringLiteral("WHERE c.noepreuvecompetitionind IN "
                   "(SELECT noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = ?)");
} // namespace

namespace
{
// A table of counts per value: the rows' query and the total row's, over the
// same joins, each with its own condition.
struct DecompteParValeur {
    // The methods below fill these six texts by position. As all have the same type, two of them
    // swapped would still compile and give a wrong query, so the order here and there must agree.
    QString cle;    // the row's key
    QString valeur; // the counted value
    QString compte; // what is counted
    QString depuis; // the joins
    QString lignes; // the rows' condition
    QString total;  // the total row's condition
    // The numbers in GROUP BY are places in the select list: 1 is the key, 2 the value. With
    // c.nocourse, a.codeetranger and a.noathlete, the text starts "SELECT c.nocourse AS cle,
    // a.codeetranger AS valeur, COUNT(a.noathlete) AS nb", then come the joins and the rows'
    // condition. The aliases are the names comptesParValeur reads.
    QString requeteLignes() const
    {
        return QStringLiteral("SELECT %1 AS cle, %2 AS valeur, COUNT(%3) AS nb").arg(cle, valeur, compte) + depuis +
               lignes + QStringLiteral(" GROUP BY 1, 2");
    }
    // Without the key the value moves to the first place, hence GROUP BY 1 alone: one count per
    // value over all the rows.
    QString requeteTotal() const
    {
        return QStringLiteral("SELECT %1 AS valeur, COUNT(%2) AS nb").arg(valeur, compte) + depuis + total +
               QStringLiteral(" GROUP BY 1");
    }
};

// Needs the events joined as ep, which holds for the individual joins and the Ekiden ones alike.
const QString kParCompetition = QStringLiteral("WHERE ep.nocompetition = ?");
} // namespace

ComptesParValeur StatistiquesEngagement::GetComptesEtrangerCourse() const
{
    // The rows select by the event of the race and the total by the event of the entry. For a
    // result whose race and entry belong to events of different competitions, the two disagree, so
    // the total is not always the sum of the rows.
    const DecompteParValeur d{QStringLiteral("c.nocourse"),  QStringLiteral("a.codeetranger"),
                              QStringLiteral("a.noathlete"), kArrivantsDesEngages,
                              kCoursesDeLaCompetition,       kParCompetition};
    return comptesParValeur(d.requeteLignes(), d.requeteTotal());
}

ComptesParValeur StatistiquesEngagement::GetComptesTypePartCourse() const
{
    // Counts finishers under the type of their team. Results whose entry has no team are absent
    // from the rows and from the total, as the joins start from tEquipe.
    const DecompteParValeur d{QStringLiteral("c.nocourse"), QStringLiteral("q.typeparticipant"),
                              QStringLiteral("q.noequipe"), kArrivantsDesEquipes,
                              kCoursesDeLaCompetition,      kParCompetition};
    return comptesParValeur(d.requeteLignes(), d.requeteTotal());
}

ComptesParValeur StatistiquesEngagement::GetComptesEtrangerEquipe() const
{
    // Rows and total use one condition here, and the join guarantees a team number, so the total
    // is the sum of the rows.
    const DecompteParValeur d{QStringLiteral("q.noequipe"),
                              QStringLiteral("a.codeetranger"),
                              QStringLiteral("a.noathlete"),
                              kEquipesEngagees + QStringLiteral("JOIN tAthlete a ON a.noathlete = e.noathlete "),
                              kParCompetition,
                              kParCompetition};
    return comptesParValeur(d.requeteLignes(), d.requeteTotal());
}

ComptesParValeur StatistiquesEngagement::GetComptesTypePartEquipe() const
{
    // The number of the team is both the key and the thing counted: after the join it appears once
    // per entry, so a team with five entries shows 5 under its type.
    const DecompteParValeur d{QStringLiteral("q.noequipe"),
                              QStringLiteral("q.typeparticipant"),
                              QStringLiteral("q.noequipe"),
                              kEquipesEngagees,
                              kParCompetition,
                              kParCompetition};
    return comptesParValeur(d.requeteLignes(), d.requeteTotal());
}

ComptesCategorieSexe StatistiquesEngagement::GetComptesNiveau(const FiltreStat &filtre) const
{
    // The level is returned under the name categorie so that ComptesCategorieSexe can hold it: its
    // compte() is then asked with a level where a category is expected. Empty levels are removed
    // in the query itself, so asking for no level adds up the real ones only, as
    // GetNbNiveauFromCourse does.
    Requete q{QStringLiteral("SELECT c.nocourse AS cle, r.niveaures AS categorie, a.sexe, COUNT(r.noresultat) AS nb") +
                  kResultats + QStringLiteral("WHERE ep.nocompetition = ? AND COALESCE(r.niveaures, '') <> '' AND ") +
                  conditionLigneSaisie(),
              {m_noCompetition}};
    q.filtre(filtre);
    q.sql += QStringLiteral(" GROUP BY 1, 2, 3");
    return comptesCategorieSexe(q.sql, q.params);
}

// One pass over the results fills the four tables that ComptesQualifiable::compte chooses from.
// The filter applies to all of them, so another filter needs another call.
ComptesQualifiable StatistiquesEngagement::GetComptesQualifiable(const FiltreStat &filtre) const
{
    // The marks compare as the per-cell counts do, in the column's collation.
    Requete q{QStringLiteral("SELECT q.noligue, q.nodept, e.noequipe, r.nocourse, "
                             "CASE WHEN r.qualif = 'qi' THEN 0 WHEN r.qualif = 'qe' THEN 1 "
                             "WHEN COALESCE(r.qualif, '') = '' THEN 2 END AS marque, COUNT(*) AS nb "
                             "FROM tResultat r "
                             "JOIN tCourse c ON c.nocourse = r.nocourse "
                             "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = c.noepreuvecompetitionind "
                             "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                             "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe "
                             "WHERE ep.nocompetition = ?"),
              {m_noCompetition}};
    q.filtre(filtre);
    q.sql += QStringLiteral(" GROUP BY 1, 2, 3, 4, 5");
    ComptesQualifiable comptes;
    for (const QVariantMap &r : m_db.rows(q.sql, q.params)) {
        // The CASE has no ELSE, so a mark that is neither qi, qe nor empty comes back as NULL. It
        // has to be skipped before toInt(), which would make 0 of it and count it as qi.
        const QVariant marque = r.value(QStringLiteral("marque"));
        if (marque.isNull())
            continue; // another mark: counted in no column
        const int m = marque.toInt();
        const qint64 nb = r.value(QStringLiteral("nb")).toLongLong();
        const qint32 course = r.value(QStringLiteral("nocourse")).toInt();
        // Each group is added twice, to its race and to entry 0, the sum over the races. A group
        // of 3 results marked qe in race 12 adds 3 to parCourse[12][1] and 3 to parCourse[0][1].
        auto ajouter = [&](QHash<qint32, ComptesQualifiable::Trois> &parCourse) {
            parCourse[course][m] += nb;
            parCourse[0][m] += nb;
        };
        // The total takes each group once, before any look at the team, so results without a team
        // are in it. The tables below each take the same group again; they are alternative views
        // and must not be added together.
        ajouter(comptes.total);
        const QVariant ligue = r.value(QStringLiteral("noligue"));
        const QVariant dept = r.value(QStringLiteral("nodept"));
        const QVariant equipe = r.value(QStringLiteral("noequipe"));
        if (!ligue.isNull())
            ajouter(comptes.ligues[cleSansCasse(ligue.toString())]);
        if (!dept.isNull())
            ajouter(comptes.depts[cleSansCasse(dept.toString())]);
        // This is the number carried by the entry, the column that GetNbQualifiableFromCourse
        // compares as well, while the league and the department come from the team's own row.
        if (!equipe.isNull())
            ajouter(comptes.equipes[equipe.toInt()]);
    }
    return comptes;
}

// ---------------------------------------------------------------------------
// Ekiden competitions: the team entries of the Ekiden events

namespace
{
// The aliases q and ep are those of the individual joins, which lets kParCompetition serve here
// too. The category and the sex are now read from the team, not from an athlete.
const QString kEngagementsEkiden =
    QStringLiteral(" FROM tEquipe q JOIN tEngagementEkiden e ON e.noequipe = q.noequipe "
                   "JOIN tEpreuveCompetitionEk ep ON ep.noepreuvecompetition = e.noepreuvecompetition ");
} // namespace

// The LEFT JOIN keeps a category that has no row in tCategorie: it still heads a column, only
// without an order of its own.
QList<QVariantMap> StatistiquesEngagement::GetReqEnteteCategorieSexeEkiden() const
{
    // One column per team category and sex: a category whose rows of the
    // two sexes have different orders headed two identical columns, as
    // grouped by the order too.
    return m_db.rows(QStringLiteral("SELECT q.categorie AS categorie, q.sexe AS sexe") + kEngagementsEkiden +
                         QStringLiteral("LEFT JOIN tCategorie cat ON cat.categorie = q.categorie "
                                        "WHERE q.categorie IS NOT NULL AND q.sexe IS NOT NULL AND ep.nocompetition = ? "
                                        "GROUP BY q.categorie, q.sexe ORDER BY q.sexe, MIN(cat.ordre), q.categorie"),
                     {m_noCompetition});
}

// The types are those of teams entered in an Ekiden event, so the columns can differ from those of
// GetReqEnteteTypeParticipant for the same competition.
QList<QVariantMap> StatistiquesEngagement::GetReqEnteteTypeParticipantEkiden() const
{
    return m_db.rows(QStringLiteral("SELECT q.typeparticipant AS typeparticipant") + kEngagementsEkiden +
                         QStringLiteral("WHERE COALESCE(q.typeparticipant, '') <> '' AND ep.nocompetition = ? "
                                        "GROUP BY q.typeparticipant ORDER BY q.typeparticipant") +
                         names::kCollate,
                     {m_noCompetition});
}

QList<QVariantMap> StatistiquesEngagement::GetReqStatEngageEpreuveEkiden() const
{
    // The number comes after the collated name so that events with the same name keep a fixed
    // order from one call to the next.
    return m_db.rows(QStringLiteral("SELECT nomepreuve, noepreuvecompetition FROM tEpreuveCompetitionEk "
                                    "WHERE nocompetition = ? ORDER BY nomepreuve") +
                         names::kCollate + QStringLiteral(", noepreuvecompetition"),
                     {m_noCompetition});
}

// One line per team number, even when names are equal; the number is the key of the two counts per
// team further down. A team entered in several events still has one line, thanks to the grouping.
QList<QVariantMap> StatistiquesEngagement::GetReqStatTypePartEquipeEkiden() const
{
    return m_db.rows(QStringLiteral("SELECT q.nomequipe AS nomequipe, q.noequipe AS noequipe") + kEngagementsEkiden +
                         QStringLiteral("WHERE ep.nocompetition = ? GROUP BY q.nomequipe, q.noequipe "
                                        "ORDER BY q.nomequipe") +
                         names::kCollate + QStringLiteral(", q.noequipe"),
                     {m_noCompetition});
}

ComptesCategorieSexe StatistiquesEngagement::GetComptesEngageEpreuveEkiden() const
{
    // Counts team entries: a team entered in two events is counted in the row of each and twice in
    // the total.
    return comptesCategorieSexe(
        QStringLiteral("SELECT ep.noepreuvecompetition AS cle, q.categorie, q.sexe, COUNT(q.noequipe) AS nb") +
            kEngagementsEkiden + QStringLiteral("WHERE ep.nocompetition = ? GROUP BY 1, 2, 3"),
        {m_noCompetition});
}

ComptesParValeur StatistiquesEngagement::GetComptesEtrangerEquipeEkiden() const
{
    // Here r is the line-up of a relay, not a result: the athletes listed in tCompositionRelais
    // for the team's entries are counted, and one listed in two line-ups counts twice. tEquipe
    // isn't needed, as the entry already carries the team's number.
    const DecompteParValeur d{
        QStringLiteral("e.noequipe"),
        QStringLiteral("a.codeetranger"),
        QStringLiteral("a.noathlete"),
        QStringLiteral(" FROM tEngagementEkiden e JOIN tEpreuveCompetitionEk ep ON ep.noepreuvecompetition = "
                       "e.noepreuvecompetition JOIN tCompositionRelais r ON r.noengagement = e.noengagement "
                       "JOIN tAthlete a ON a.noathlete = r.noathlete "),
        kParCompetition,
        kParCompetition};
    return comptesParValeur(d.requeteLignes(), d.requeteTotal());
}

ComptesParValeur StatistiquesEngagement::GetComptesTypePartEquipeEkiden() const
{
    // Counts the Ekiden entries of each team, not its runners: a team with two entries shows 2
    // under its type, however many athletes its line-ups hold.
    const DecompteParValeur d{QStringLiteral("q.noequipe"),
                              QStringLiteral("q.typeparticipant"),
                              QStringLiteral("q.noequipe"),
                              kEngagementsEkiden,
                              kParCompetition,
                              kParCompetition};
    return comptesParValeur(d.requeteLignes(), d.requeteTotal());
}

} // namespace qp::rules
