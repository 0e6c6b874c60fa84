#include "rules/ResultatsEquipe.h"

#include "core/Names.h"
#include "platform/Database.h"
#include "rules/StoredValues.h"

namespace qp::rules
{

namespace
{

// The sortable fields of tResultatEquipe: the sort column is one of them.
bool isChampTri(const QString &champ)
{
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

QString ordreClassement(const ReglesEquipe &r)
{
    if (r.classementPlace && r.epAdapteJeune)
        return QStringLiteral(" ORDER BY re.PlaceCumulN DESC") + kDepartage;
    if (r.classementPlace)
        return QStringLiteral(" ORDER BY re.PlaceCumulN, re.LastPlace") + kDepartage;
    const QString sens = r.epreuveDuree ? QStringLiteral(" DESC") : QString();
    return QStringLiteral(" ORDER BY re.PerformanceCumulN") + sens + QStringLiteral(", re.LastPerfN") + sens +
           kDepartage;
}

} // namespace

ResultatEquipeRow ResultatEquipeRow::fromRow(const QVariantMap &row)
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

SqlStatement GetReqResEq(const ReglesEquipe &regles, const CoucheEquipe &couche, const CriteresFiltreEquipe &criteres,
                         const OptionsReqResEq &options)
{
    const bool club = regles.methode == MethodeComposition::Club;
    SqlStatement s;
    if (club)
        s.sql = QStringLiteral("SELECT re.*, eq.NoClub AS noclub, eq.TypeParticipant AS typeparticipant, "
                               "eq.ClassementEq AS classementeq FROM tResultatEquipe re "
                               "LEFT JOIN tEquipe eq ON eq.NoEquipe = re.NoEquipe");
    else
        s.sql = QStringLiteral("SELECT re.*, ' ' AS noclub, ' ' AS typeparticipant, 0 AS classementeq "
                               "FROM tResultatEquipe re");
    s.sql += QStringLiteral(" WHERE re.NoCourse = ?");
    s.params << couche.noCourse;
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
            if (!criteres.typeParticipant.isEmpty()) {
                s.sql += QStringLiteral(" AND eq.TypeParticipant = ?");
                s.params << criteres.typeParticipant;
            }
            // A Null flag is a team that is not excluded.
            if (!criteres.equipeTouteClasse)
                s.sql += QStringLiteral(" AND COALESCE(eq.ClassementEq, 0) = 0");
        }
        if (!criteres.equipeTouteClasse)
            s.sql += QStringLiteral(" AND NOT (re.PlaceCumul IS NULL OR re.PlaceCumul = 'Nc')");
    }
    if (options.placeesSeulement)
        s.sql += QStringLiteral(" AND re.Place IS NOT NULL");
    switch (options.ordre) {
    case OrdreResEq::Aucun:
        break;
    case OrdreResEq::Scoring:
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
        const QString champ = isChampTri(options.champTri) ? options.champTri.toLower() : QStringLiteral("place");
        const QString sens = options.triDecroissant ? QStringLiteral(" DESC") : QString();
        s.sql += QStringLiteral(" ORDER BY re.") + champ + sens + QStringLiteral(", re.NoResultatEquipe") + sens;
        break;
    }
    }
    return s;
}

QList<ResultatEquipeRow> LireResultatsEquipe(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                                             const CriteresFiltreEquipe &criteres, const OptionsReqResEq &options)
{
    const SqlStatement s = GetReqResEq(regles, couche, criteres, options);
    QList<ResultatEquipeRow> out;
    for (const QVariantMap &row : db.rows(s.sql, s.params))
        out << ResultatEquipeRow::fromRow(row);
    return out;
}

qint32 GetNbEquipe(Database &db, const ReglesEquipe &regles)
{
    // Every row of the plain ranking, incomplete and excluded teams too:
    // the page's filter options do not reach the tree.
    const SqlStatement s = GetReqResEq(regles, {.noCourse = regles.noCourse}, {},
                                       {.filtreUtilisateur = false, .ordre = OrdreResEq::Aucun});
    return db.scalar(QStringLiteral("SELECT count(*) FROM (") + s.sql + QStringLiteral(")"), s.params).toInt();
}

void DeleteResEquipe(Database &db, qint32 noCourse, qint32 noFiltre)
{
    if (noFiltre == 0)
        db.exec(QStringLiteral("DELETE FROM tResultatEquipe WHERE NoCourse = ? AND NoFiltre IS NULL"), {noCourse});
    else if (noFiltre > 0)
        db.exec(QStringLiteral("DELETE FROM tResultatEquipe WHERE NoCourse = ? AND NoFiltre = ?"),
                {noCourse, noFiltre});
    else
        db.exec(QStringLiteral("DELETE FROM tResultatEquipe WHERE NoCourse = ? "), {noCourse});
}

} // namespace qp::rules
