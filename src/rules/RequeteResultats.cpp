#include "rules/RequeteResultats.h"

#include "core/Names.h"
#include "core/Performance.h"
#include "platform/Database.h"

#include <QHash>

namespace qp::rules
{

bool LigneResultat::sansPerformance() const
{
    const qint64 n = performancen.toLongLong();
    return performance.isEmpty() && (performancen.isNull() || n == 0 || n == kPerformanceVide);
}

namespace
{

// The columns the grid may be sorted by, with their qualified names.
const QHash<QString, QString> &colonnesTri()
{
    static const QHash<QString, QString> columns = [] {
        QHash<QString, QString> m;
        for (const char *f : {"noresultat", "noengagement", "performance", "performancen", "performanceind",
                              "performanceindn", "niveaures", "place", "qualif", "record", "noplageresultat",
                              "placeplage", "tpsofficiel", "tpsofficielformate", "tpsreel", "tpsreelformate"})
            m.insert(QLatin1String(f), QStringLiteral("r.") + QLatin1String(f));
        for (const char *f : {"dossard", "typeengagement", "hc", "noathlete", "noequipe"})
            m.insert(QLatin1String(f), QStringLiteral("e.") + QLatin1String(f));
        for (const char *f : {"nom", "prenom", "categorie", "sexe", "noclub", "anneenaissance", "nationalite",
                              "noligue", "nodept", "nolicence"})
            m.insert(QLatin1String(f), QStringLiteral("a.") + QLatin1String(f));
        for (const char *f : {"nomequipe", "indiceequipe", "typeparticipant", "classementeq"})
            m.insert(QLatin1String(f), QStringLiteral("q.") + QLatin1String(f));
        m.insert(QStringLiteral("ordreedit"), QStringLiteral("c.ordreedit"));
        return m;
    }();
    return columns;
}

} // namespace

QString sqlRelayeurs()
{
    return QStringLiteral("SELECT cr.nocompositionrelais, cr.noengagement, cr.noathlete, cr.dossard, ee.noequipe, "
                          "NULL AS typeengagement, 0 AS hc FROM tCompositionRelais cr "
                          "JOIN tEngagementEkiden ee ON ee.noengagement = cr.noengagement");
}

namespace
{

const QString kColonnesCalcul = QStringLiteral(
    "SELECT r.noresultat, r.noengagement, e.dossard, r.performance, r.performancen, r.performanceindn, r.place, "
    "r.placeplage, r.noplageresultat, r.tpsreel, r.tpsofficiel, r.niveaures, e.hc, a.categorie, a.sexe ");

const QString kColonnesGrille = QStringLiteral(
    "SELECT r.*, e.noathlete, e.noequipe, e.dossard, e.typeengagement, a.nom, a.prenom, a.categorie, a.sexe, "
    "a.noclub, a.anneenaissance, a.nationalite, a.noligue, a.nodept, q.nomequipe, q.classementeq, e.hc, "
    "q.indiceequipe, q.typeparticipant, a.nolicence, ep.nomepreuve, c.nomcourse, c.distancecourse, "
    "c.commentaire, c.epreuveduree, c.ordreedit, c.duree, c.heurecourse, c.epadaptejeune ");

const QString kJointuresRequete =
    QStringLiteral("FROM tResultat r JOIN tCourse c ON c.nocourse = r.nocourse "
                   "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = c.noepreuvecompetitionind "
                   "LEFT JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                   "LEFT JOIN tAthlete a ON a.noathlete = e.noathlete "
                   "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe ");

// A leg's rows: the runner's leg of the team entry stands for the entry (its
// bib, athlete and team); a leg row is never hors-concours.
const QString kJointuresRequeteEkiden =
    QStringLiteral("FROM tResultat r JOIN tCourse c ON c.nocourse = r.nocourse "
                   "JOIN tEpreuveCompetitionEk ep ON ep.noepreuvecompetition = c.noepreuvecompetitionek "
                   "LEFT JOIN (") +
    sqlRelayeurs() +
    QStringLiteral(") e ON e.nocompositionrelais = r.nocompositionrelais "
                   "LEFT JOIN tAthlete a ON a.noathlete = e.noathlete "
                   "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe ");

} // namespace

QString ordreSql(const ContexteCourse &c, const SelectionResultats &s)
{
    const QString perf =
        c.duree() ? QStringLiteral("r.performancen DESC, r.performanceindn") : QStringLiteral("r.performancen");
    const QString champPlace = ordrePlaces(QStringLiteral("r"), c.champPlace());
    switch (s.ordre) {
    case OrdreResultats::Performance:
        return QStringLiteral(" ORDER BY %1, r.noresultat").arg(perf);
    // The rows without a place after the placed ones: first, a finisher
    // whose place was cleared would be ranked ahead of the winner.
    case OrdreResultats::PlacePerf:
        return QStringLiteral(" ORDER BY %1, %2, r.noresultat").arg(ordrePlaces(), perf);
    case OrdreResultats::PlageEtPlace:
        return QStringLiteral(" ORDER BY ") + ordrePlages() + QStringLiteral(", r.noresultat");
    // The insertion and the time shifts act on the rows that follow the
    // current one as the grid shows them, the rows without a place after the
    // placed ones: first, a row left without a place (shown last) would have
    // every finisher after it, and an insertion or a shift there would move
    // every place or every time of the race.
    case OrdreResultats::PlaceHc:
        return QStringLiteral(" ORDER BY %1, COALESCE(e.hc, 0), r.noresultat").arg(champPlace);
    case OrdreResultats::PlaceField:
        return QStringLiteral(" ORDER BY %1, r.noresultat").arg(champPlace);
    // The lists' times go to the rows in this order, the rows without a
    // place after the placed ones: first, a row left without a place by a
    // numbering would take the winner's time, and every time after it would
    // land one row late. A hors-concours finisher comes before the runner
    // who shares his place, as he arrived: after him, a bib inserted for
    // him took that runner's time, and the next one his.
    case OrdreResultats::Place:
        return QStringLiteral(" ORDER BY %1, COALESCE(e.hc, 0), r.noresultat").arg(ordrePlaces());
    case OrdreResultats::ListeChrono:
        return QStringLiteral(" ORDER BY %1, COALESCE(e.hc, 0), r.noplageresultat, r.placeplage, r.noresultat")
            .arg(ordrePlaces());
    case OrdreResultats::NoResultat:
        return QStringLiteral(" ORDER BY r.noresultat");
    case OrdreResultats::Grille:
        break;
    }
    const QString champ = s.tri.champ.toLower();
    const QString desc = s.tri.decroissant ? QStringLiteral(" DESC") : QString();
    const QString performance = c.duree() ? QStringLiteral("r.performancen DESC") : QStringLiteral("r.performancen");
    const bool connue = colonnesTri().contains(champ);
    if (champ == QLatin1String("place") || champ == QLatin1String("placeplage") || !connue) {
        const QString place = connue ? champ : QStringLiteral("place");
        // A leg's rows of one place come in their order of creation, as the
        // page lists them (the other way round when the places are): Ctrl+R
        // numbers the rows shown, not their cumulative times. Rows without
        // a place come after the placed ones, either way, as the grid shows
        // them.
        if (c.ekiden())
            return QStringLiteral(" ORDER BY %1%2, r.noresultat%2").arg(ordrePlaces(QStringLiteral("r"), place), desc);
        return QStringLiteral(" ORDER BY %1%2, COALESCE(e.hc, 0), %3, r.noresultat")
            .arg(ordrePlaces(QStringLiteral("r"), place), desc, performance);
    }
    // The rows the sort leaves equal come as the grid shows them: Ctrl+R
    // numbers the order shown, not another one.
    const QString egalites = c.ekiden() ? QStringLiteral(", r.noresultat")
                                        : QStringLiteral(", COALESCE(e.hc, 0), %1, r.noresultat").arg(performance);
    if (champ == QLatin1String("noplageresultat"))
        return QStringLiteral(" ORDER BY ") + ordrePlages(QStringLiteral("r"), s.tri.decroissant) + egalites;
    // Names in French order, as the grid shows them (Ctrl+R numbers that order).
    const bool nom =
        champ == QLatin1String("nom") || champ == QLatin1String("prenom") || champ == QLatin1String("nomequipe");
    // An empty flag is a No, as the grid sorts it.
    const QString colonne =
        champ == QLatin1String("hc") ? QStringLiteral("COALESCE(e.hc, 0)") : colonnesTri().value(champ);
    return QStringLiteral(" ORDER BY %1%2%3").arg(colonne, nom ? QString(names::kCollate) : QString(), desc) + egalites;
}

namespace
{

SqlStatement sqlSelection(const QString &colonnes, const ContexteCourse &c, const SelectionResultats &s,
                          bool avecOrdre = true)
{
    SqlStatement q{colonnes + (c.ekiden() ? kJointuresRequeteEkiden : kJointuresRequete) +
                       QStringLiteral("WHERE r.nocourse = ?"),
                   {c.noCourse()}};
    if (s.restreindrePlage && c.plageEnVigueur()) {
        q.sql += QStringLiteral(" AND r.noplageresultat = ?");
        q.params << c.plage.numero;
    }
    if (!s.plages.isEmpty()) {
        QStringList marks;
        for (qint16 n : s.plages) {
            marks << QStringLiteral("?");
            q.params << n;
        }
        q.sql += QStringLiteral(" AND r.noplageresultat IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    if (s.avecPlace)
        q.sql += QStringLiteral(" AND r.place IS NOT NULL");
    if (avecOrdre)
        q.sql += ordreSql(c, s);
    return q;
}

} // namespace

SqlStatement sqlResultats(const ContexteCourse &c, const SelectionResultats &s, bool pourGrille)
{
    return sqlSelection(pourGrille ? kColonnesGrille : kColonnesCalcul, c, s);
}

SqlStatement sqlGrilleResultats(const ContexteCourse &c)
{
    return sqlSelection(kColonnesGrille, c, {}, false);
}

QString colonneStatutNumerotation()
{
    // A status text has at most three letters and upper-casing never shortens
    // a text: the longer performances (every time of a race) are not read.
    return QStringLiteral("CASE WHEN COALESCE(r.performance, '') <> '' THEN CASE WHEN length(r.performance) <= 3 "
                          "THEN r.performance END WHEN r.performancen IS NULL OR r.performancen IN (0, 99999999) "
                          "THEN '' END");
}

SqlStatement sqlNumerotation(const ContexteCourse &c, const SelectionResultats &s)
{
    return sqlSelection(QStringLiteral("SELECT r.noresultat, ") + colonneStatutNumerotation() +
                            QStringLiteral(", r.place, e.hc, CASE WHEN ") + conditionLigneSaisie() +
                            QStringLiteral(" THEN 1 ELSE 0 END, r.noplageresultat IS NOT NULL "),
                        c, s);
}

std::vector<LigneResultat> lireResultats(Database &db, const ContexteCourse &c, const SelectionResultats &s)
{
    const SqlStatement requete = sqlResultats(c, s);
    // Read straight from the engine: a race of thousands of rows is read
    // whole by the numbering and the lists.
    Statement q(db, requete.sql);
    q.select(requete.params);
    std::vector<LigneResultat> rows;
    while (q.next()) {
        LigneResultat r;
        r.noResultat = q.integer(0);
        r.noEngagement = q.value(1);
        r.dossard = q.value(2);
        r.performance = q.value(3).toString();
        r.performancen = q.value(4);
        r.performanceindn = q.value(5);
        r.place = q.value(6);
        r.placePlage = q.value(7);
        r.noPlage = q.value(8);
        r.tpsReel = q.value(9);
        r.tpsOfficiel = q.value(10);
        r.niveau = q.value(11).toString();
        r.hc = Database::fromStored(q.value(12));
        r.categorie = q.value(13).toString();
        r.sexe = q.value(14).toString();
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<RangListe> lireRangsListe(Database &db, const ContexteCourse &c, const SelectionResultats &s)
{
    const SqlStatement requete =
        sqlSelection(QStringLiteral("SELECT r.noresultat, e.dossard, r.place, r.performance, r.noplageresultat, "
                                    "CASE WHEN ") +
                         conditionLigneSaisie() + QStringLiteral(" THEN 1 ELSE 0 END, e.hc "),
                     c, s);
    Statement q(db, requete.sql);
    q.select(requete.params);
    std::vector<RangListe> rangs;
    while (q.next())
        rangs.push_back({q.integer(0), q.value(1), q.value(2), q.text(3), q.value(4), q.integer(5) != 0,
                         Database::fromStored(q.value(6))});
    return rangs;
}

} // namespace qp::rules
