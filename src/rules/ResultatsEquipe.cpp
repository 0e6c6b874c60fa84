/*
 * Reads, counts and deletes the stored team results of a race. GetReqResEq() is the one place that
 * decides which rows belong to a ranking and in which order; LireResultatsEquipe() runs its query
 * and fills the rows, and GetNbEquipe() counts over the same query, so a change to its conditions
 * reaches both. A ranking is a layer of the race: rows with a Null NoFiltre form the plain one,
 * and the others belong to the filter they name. DeleteResEquipe() works on the table directly and
 * names the layers by its own number convention.
 */
#include "rules/ResultatsEquipe.h"

#include "core/Names.h"
#include "platform/Database.h"
#include "rules/StoredValues.h"

#include <QHash>

namespace qp::rules
{

namespace
{

// The sortable fields of tResultatEquipe: the sort column is one of them.
bool isChampTri(const QString &champ)
{
    // The sort column is joined into the SQL text, as a column name cannot be bound, so a name has
    // to pass this list first. The names are in lower case to match the lowered argument.
    static const QStringList champs = {QStringLiteral("place"),
                                       QStringLiteral("placecumul"),
                                       QStringLiteral("performancecumul"),
                                       QStringLiteral("qualif"),
                                       QStringLiteral("nomequipe"),
                                       QStringLiteral("indiceequipe"),
                                       QStringLiteral("detailc"),
                                       QStringLiteral("detailnc"),
                                       QStringLiteral("noequipe"),
                                       QStringLiteral("performancecumuln"),
                                       QStringLiteral("lastplace"),
                                       QStringLiteral("lastperfn"),
                                       QStringLiteral("placecumuln"),
                                       QStringLiteral("noresultatequipe"),
                                       QStringLiteral("liguedept")};
    return champs.contains(champ.toLower());
}

// Equal teams always come in one order: by name, number and row key.
const QString kDepartage = QStringLiteral(", qp_pli(re.NomEquipe), re.NomEquipe") + names::kCollate +
                           QStringLiteral(", re.IndiceEquipe, re.NoResultatEquipe");

// The order from which places are given. It ends with kDepartage, whose text begins with a comma
// and so needs a sort term before it.
QString ordreClassement(const ReglesEquipe &r)
{
    // The highest total of places comes first here, and the last place does not separate equal
    // teams.
    if (r.classementPlace && r.epAdapteJeune)
        return QStringLiteral(" ORDER BY re.PlaceCumulN DESC") + kDepartage;
    // The lowest total comes first, then the lower LastPlace: two teams at 30 points with last
    // places 12 and 15 come in the order 12, 15.
    if (r.classementPlace)
        return QStringLiteral(" ORDER BY re.PlaceCumulN, re.LastPlace") + kDepartage;
    // In a duration race the larger performance is the better one, so the total and the last
    // runner's performance both turn to descending; otherwise the smaller comes first.
    const QString sens = r.epreuveDuree ? QStringLiteral(" DESC") : QString();
    return QStringLiteral(" ORDER BY re.PerformanceCumulN") + sens + QStringLiteral(", re.LastPerfN") + sens +
           kDepartage;
}

// The slow path of LireResultatsEquipe(), reading by column name from a row of rows(). It must
// fill the same fields with the same conversions as the loop there: a field added to one alone
// would depend on the path taken.
ResultatEquipeRow depuisLigne(const QVariantMap &row)
{
    using namespace stored;
    const auto v = [&row](const char *name) { return row.value(QLatin1String(name)); };
    ResultatEquipeRow r;
    r.noResultatEquipe = whole(v("noresultatequipe"));
    r.noCourse = whole(v("nocourse"));
    r.noEquipe = v("noequipe");
    r.noFiltre = v("nofiltre");
    r.nomEquipe = text(v("nomequipe"));
    r.indiceEquipe = v("indiceequipe");
    r.ligueDept = v("liguedept");
    r.place = v("place");
    r.detailC = v("detailc");
    r.detailNc = v("detailnc");
    r.performanceCumul = v("performancecumul");
    r.performanceCumulN = v("performancecumuln");
    r.placeCumul = v("placecumul");
    r.placeCumulN = v("placecumuln");
    r.lastPlace = v("lastplace");
    r.lastPerfN = v("lastperfn");
    r.qualif = v("qualif");
    r.noClub = v("noclub");
    r.typeParticipant = v("typeparticipant");
    r.classementEq = flag(v("classementeq"));
    return r;
}

} // namespace

SqlStatement GetReqResEq(const ReglesEquipe &regles, const CoucheEquipe &couche, const CriteresFiltreEquipe &criteres,
                         const OptionsReqResEq &options)
{
    // Only the club method joins tEquipe, so the conditions on eq further down must stay under
    // this flag.
    const bool club = regles.methode == MethodeComposition::Club;
    SqlStatement s;
    // The left join keeps a result whose team is not in the team file, with Null team columns. The
    // other methods have no team to join and give constants under the same three names, so the
    // reader finds the same columns either way.
    if (club)
        s.sql = QStringLiteral("SELECT re.*, eq.NoClub AS noclub, eq.TypeParticipant AS typeparticipant, "
                               "eq.ClassementEq AS classementeq FROM tResultatEquipe re "
                               "LEFT JOIN tEquipe eq ON eq.NoEquipe = re.NoEquipe");
    else
        s.sql = QStringLiteral("SELECT re.*, ' ' AS noclub, ' ' AS typeparticipant, 0 AS classementeq "
                               "FROM tResultatEquipe re");
    s.sql += QStringLiteral(" WHERE re.NoCourse = ?");
    s.params << couche.noCourse;
    // A layer without a filter needs IS NULL, since "= ?" with a Null value matches no row. With
    // all layers asked, the race alone limits the rows.
    if (!options.toutesCouches) {
        if (couche.noFiltre) {
            s.sql += QStringLiteral(" AND re.NoFiltre = ?");
            s.params << *couche.noFiltre;
        } else {
            s.sql += QStringLiteral(" AND re.NoFiltre IS NULL");
        }
    }
    // Teams of the team file: a row without a team is no longer one of them.
    if (club && !regles.compositionAuto)
        s.sql += QStringLiteral(" AND re.NoEquipe IS NOT NULL");
    if (options.filtreUtilisateur) {
        if (club) {
            // A row without a matching team has a Null type and is left out as soon as a type is
            // chosen.
            if (!criteres.typeParticipant.isEmpty()) {
                s.sql += QStringLiteral(" AND eq.TypeParticipant = ?");
                s.params << criteres.typeParticipant;
            }
            // A Null flag is a team that is not excluded.
            if (!criteres.equipeTouteClasse)
                s.sql += QStringLiteral(" AND COALESCE(eq.ClassementEq, 0) = 0");
        }
        // This part applies to every composition method: unless all teams are wanted, a team with
        // no total of places or with 'Nc' in its place is left out.
        if (!criteres.equipeTouteClasse)
            s.sql += QStringLiteral(" AND NOT (re.PlaceCumul IS NULL OR re.PlaceCumul = 'Nc')");
    }
    if (options.placeesSeulement)
        s.sql += QStringLiteral(" AND re.Place IS NOT NULL");
    switch (options.ordre) {
    case OrdreResEq::Aucun:
        break;
    case OrdreResEq::Scoring:
        // The same keys as kDepartage, written out because they open the clause here and cannot
        // begin with its comma.
        s.sql += QStringLiteral(" ORDER BY qp_pli(re.NomEquipe), re.NomEquipe") + names::kCollate +
                 QStringLiteral(", re.IndiceEquipe, re.NoResultatEquipe");
        break;
    case OrdreResEq::Place:
        s.sql += QStringLiteral(" ORDER BY re.Place, re.NoResultatEquipe");
        break;
    case OrdreResEq::Classement:
        s.sql += ordreClassement(regles);
        break;
    case OrdreResEq::Tri: {
        // A name outside the list falls back to the place rather than failing.
        const QString champ = isChampTri(options.champTri) ? options.champTri.toLower() : QStringLiteral("place");
        // The direction goes on the column and on the row key, so equal teams are reversed too,
        // but not on the Null test. "Place" descending gives ORDER BY re.place IS NULL, re.place
        // DESC, re.NoResultatEquipe DESC: the test is 0 for a placed team and 1 for the others,
        // which stay last in both directions.
        const QString sens = options.triDecroissant ? QStringLiteral(" DESC") : QString();
        // As the grid lists them: the teams without a place after the others, a team's name in French order.
        const QString sansPlace = champ == QLatin1String("place") ? QStringLiteral("re.place IS NULL, ") : QString();
        const QString nom = champ == QLatin1String("nomequipe") ? QString(names::kCollate) : QString();
        s.sql += QStringLiteral(" ORDER BY ") + sansPlace + QStringLiteral("re.") + champ + nom + sens +
                 QStringLiteral(", re.NoResultatEquipe") + sens;
        break;
    }
    }
    return s;
}

// Finds the column positions once, then reads by position to spare a map for each row. If a blob
// turns up, what was read is dropped and the query is run again through rows().
QList<ResultatEquipeRow> LireResultatsEquipe(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                                             const CriteresFiltreEquipe &criteres, const OptionsReqResEq &options)
{
    const SqlStatement s = GetReqResEq(regles, couche, criteres, options);
    Statement q(db, s.sql);
    q.select(s.params);
    // Each field found once by its name, as rows() names the columns (the
    // last of one name wins); then every row read by position, each value
    // as rows() reads it. The fields of the table may come in any order.
    QHash<QString, int> colonnes;
    // Keeps what follows the last dot, in lower case: "re.Place" becomes "place", and a name
    // without a dot stays whole because lastIndexOf() gives -1. A later column replaces an earlier
    // one of the same name.
    for (int i = 0; i < q.columnCount(); ++i) {
        const QString nom = q.columnName(i);
        colonnes.insert(nom.mid(nom.lastIndexOf(QLatin1Char('.')) + 1).toLower(), i);
    }
    // A column the query does not return gets -1, which the reading below turns into an invalid
    // value instead of reading a wrong position.
    const auto colonne = [&colonnes](const char *nom) { return colonnes.value(QLatin1String(nom), -1); };
    const int noResultatEquipe = colonne("noresultatequipe");
    const int noCourse = colonne("nocourse");
    const int noEquipe = colonne("noequipe");
    const int noFiltre = colonne("nofiltre");
    const int nomEquipe = colonne("nomequipe");
    const int indiceEquipe = colonne("indiceequipe");
    const int ligueDept = colonne("liguedept");
    const int place = colonne("place");
    const int detailC = colonne("detailc");
    const int detailNc = colonne("detailnc");
    const int performanceCumul = colonne("performancecumul");
    const int performanceCumulN = colonne("performancecumuln");
    const int placeCumul = colonne("placecumul");
    const int placeCumulN = colonne("placecumuln");
    const int lastPlace = colonne("lastplace");
    const int lastPerfN = colonne("lastperfn");
    const int qualif = colonne("qualif");
    const int noClub = colonne("noclub");
    const int typeParticipant = colonne("typeparticipant");
    const int classementEq = colonne("classementeq");
    // A Null column reads as a Null text, as rows() reads it; a blob (never
    // written by the program) sends the whole reading back to rows().
    bool octets = false;
    const QVariant nul(QMetaType::fromType<QString>());
    // Reads one column of the current row, so it may be called only after next() has succeeded. It
    // cannot stop the loop itself: on a blob it raises octets, which the loop checks once the row
    // is filled.
    const auto v = [&q, &nul, &octets](int i) {
        if (i < 0)
            return QVariant();
        switch (q.kind(i)) {
        case Statement::Kind::Null:
            return nul;
        case Statement::Kind::Blob:
            octets = true;
            return QVariant();
        default:
            return q.value(i);
        }
    };

    using namespace stored;
    QList<ResultatEquipeRow> out;
    while (q.next()) {
        ResultatEquipeRow r;
        r.noResultatEquipe = whole(v(noResultatEquipe));
        r.noCourse = whole(v(noCourse));
        r.noEquipe = v(noEquipe);
        r.noFiltre = v(noFiltre);
        r.nomEquipe = text(v(nomEquipe));
        r.indiceEquipe = v(indiceEquipe);
        r.ligueDept = v(ligueDept);
        r.place = v(place);
        r.detailC = v(detailC);
        r.detailNc = v(detailNc);
        r.performanceCumul = v(performanceCumul);
        r.performanceCumulN = v(performanceCumulN);
        r.placeCumul = v(placeCumul);
        r.placeCumulN = v(placeCumulN);
        r.lastPlace = v(lastPlace);
        r.lastPerfN = v(lastPerfN);
        r.qualif = v(qualif);
        r.noClub = v(noClub);
        r.typeParticipant = v(typeParticipant);
        r.classementEq = flag(v(classementEq));
        // Checked before the row is added, so a row with a missing value never enters the list.
        if (octets)
            break;
        out << std::move(r);
    }
    // The second reading starts again from the first row, so the rows already read must go or they
    // would appear twice.
    if (octets) {
        out.clear();
        for (const QVariantMap &row : db.rows(s.sql, s.params))
            out << depuisLigne(row);
    }
    return out;
}

qint32 GetNbEquipe(Database &db, const ReglesEquipe &regles)
{
    // Every row of the plain ranking, incomplete and excluded teams too:
    // the page's filter options do not reach the tree.
    const SqlStatement s = GetReqResEq(regles, {.noCourse = regles.noCourse}, {},
                                       {.filtreUtilisateur = false, .ordre = OrdreResEq::Aucun});
    // The query becomes a subquery with its own bound values, which keeps the count on the same
    // rows as the reading: for a club ranking that is not composed automatically, rows without a
    // team are not counted. No order is asked for, as it would not change the count.
    return db.scalar(QStringLiteral("SELECT count(*) FROM (") + s.sql + QStringLiteral(")"), s.params).toInt();
}

// The sign of noFiltre chooses what goes: 0 deletes the plain ranking, 7 the rows of filter 7
// only, and -1 or any negative number all the layers of the race.
void DeleteResEquipe(Database &db, qint32 noCourse, qint32 noFiltre)
{
    // The plain ranking is stored with a Null NoFiltre, so 0 has to be turned into IS NULL; a
    // comparison with 0 would leave those rows in place.
    if (noFiltre == 0)
        db.exec(QStringLiteral("DELETE FROM tResultatEquipe WHERE NoCourse = ? AND NoFiltre IS NULL"), {noCourse});
    else if (noFiltre > 0)
        db.exec(QStringLiteral("DELETE FROM tResultatEquipe WHERE NoCourse = ? AND NoFiltre = ?"),
                {noCourse, noFiltre});
    else
        db.exec(QStringLiteral("DELETE FROM tResultatEquipe WHERE NoCourse = ? "), {noCourse});
}

} // namespace qp::rules
