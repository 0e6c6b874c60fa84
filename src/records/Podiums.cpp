/*
 * Detects podiums from the places of a race or Ekiden event, stores them in tPodium, and builds
 * the queries and statements that list, print, copy and delete them. A group is named by a text
 * key, which is parsed first; a switch on the type then picks the tables and the tPodium column
 * linking the result: noresultat1 for individuals, noresultat3 for teams, noresultat2 for Ekidens.
 * DetecterPodiums reads the stored podiums and writes the new ones in one transaction. The query
 * builders return SQL with its bound values, and sourcePodiums runs the print query to feed the
 * podium check.
 */
#include "records/Podiums.h"

#include "core/Runtime.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "records/RecordLabels.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace qp::records
{

namespace
{

// Status places (DNF, DQ, DNS, NM) are no places for a podium.
constexpr qint64 kPremierePlaceStatut = 9999991;
constexpr qint64 kDernierePlaceStatut = 9999994;

// Parses a whole number, with blanks allowed around it. QString::toInt refuses empty text, stray
// characters and values beyond 32 bits, so "12a" and "3000000000" both fail. On failure valeur is
// 0, which is also a valid number: the caller must look at the return value.
bool entier(const QString &texte, qint32 &valeur)
{
    bool ok = false;
    const QString t = texte.trimmed();
    valeur = t.toInt(&ok);
    return ok && !t.isEmpty();
}

// The competition of a group, for its level, club label and teams.
struct CompetitionGroupe {
    // Kept raw, Null included; GetCodeNiveauPodium() turns it into a letter.
    QVariant niveauCompet;
    // Chooses the club label and, with it, which of the athlete's two club numbers is joined.
    bool impLibClubMSL = false;
    // Values 1 and 2 have their own league and department expressions in expressionsEquipe(); any
    // other takes those of the team row.
    qint64 methodeComposition = 0;
};

// The number is an Ekiden event for TypePodium::Ekiden and a race for the other types, hence two
// join paths to tCompetition. When no row matches, no error is raised and the defaults stand: Null
// level, plain club name, composition 0.
CompetitionGroupe competitionGroupe(Database &db, TypePodium type, qint32 numero)
{
    const QString sql =
        type == TypePodium::Ekiden
            ? QStringLiteral("SELECT C.niveaucompet, C.implibclubmsl, C.methodecompositionequipe FROM tCompetition C "
                             "JOIN tEpreuveCompetitionEk E ON E.nocompetition = C.nocompetition "
                             "WHERE E.noepreuvecompetition = ?")
            : QStringLiteral("SELECT C.niveaucompet, C.implibclubmsl, C.methodecompositionequipe FROM tCompetition C "
                             "JOIN tEpreuveCompetitionInd E ON E.nocompetition = C.nocompetition "
                             "JOIN tCourse CO ON CO.noepreuvecompetitionind = E.noepreuvecompetition "
                             "WHERE CO.nocourse = ?");
    QSqlQuery q = db.query(sql, {numero});
    CompetitionGroupe c;
    if (q.next()) {
        c.niveauCompet = q.value(0);
        c.impLibClubMSL = Database::fromStored(q.value(1));
        // A Null column reads as 0 and so takes the default branch of expressionsEquipe().
        c.methodeComposition = q.value(2).toLongLong();
    }
    return c;
}

// The rows of a group that may take a podium, and the places its podiums
// already hold.
struct RequeteDetection {
    // DetecterPodiums reads both statements by position, so each type must select the same columns
    // in the same order; NULL stands in where a type has no nationality.
    SqlStatement candidats; // noresultat, place, nationalite, categorie, sexe
    SqlStatement occupees;  // placepodium, the result it links, nopodium
    // Spliced into the INSERT as a column name, which cannot be a bound value.
    QString lien;           // the tPodium column linking the result
};

// Builds both statements over the same set of results: a race, a race with one team filter, or an
// Ekiden event. The candidates must come sorted by place, because DetecterPodiums counts the
// finishers ahead as it goes and stops at the first one beyond third; the result key after it
// gives tied finishers a fixed order.
RequeteDetection requeteDetection(TypePodium type, const CleGroupe &cle)
{
    // Leaves out rows without a place and the status places, both bounds included. The text starts
    // with AND, so it has to follow an existing WHERE condition. The first arg() fills every %1 at
    // once.
    const auto horsStatut = [](const QString &place) {
        return QStringLiteral(" AND %1 IS NOT NULL AND %1 NOT BETWEEN %2 AND %3 ")
            .arg(place)
            .arg(kPremierePlaceStatut)
            .arg(kDernierePlaceStatut);
    };
    RequeteDetection r;
    switch (type) {
    case TypePodium::Individuel:
        r.lien = QStringLiteral("noresultat1");
        // A race adapted to young athletes places every finisher 1: its
        // places rank no one, and would make every finisher a champion.
        r.candidats = {QStringLiteral("SELECT R.noresultat, R.place, A.nationalite, A.categorie, A.sexe "
                                      "FROM tResultat R JOIN tEngagement_Individuel EN ON EN.noengagement = "
                                      "R.noengagement JOIN tAthlete A ON A.noathlete = EN.noathlete "
                                      "JOIN tCourse CO ON CO.nocourse = R.nocourse "
                                      "WHERE R.nocourse = ? AND COALESCE(CO.epadaptejeune, 0) = 0") +
                           horsStatut(QStringLiteral("R.place")) + QStringLiteral("ORDER BY R.place, R.noresultat"),
                       {cle.numero}};
        // The join through tResultat keeps only podiums whose result belongs to this race.
        r.occupees = {
            QStringLiteral("SELECT P.placepodium, P.noresultat1, P.nopodium FROM tPodium P JOIN tResultat R ON "
                           "R.noresultat = P.noresultat1 WHERE R.nocourse = ?"),
            {cle.numero}};
        break;
    case TypePodium::Equipe: {
        // A key without filter part means filter 0, and COALESCE reads a stored Null filter as 0
        // too, so "12" and "12_0" find the same teams.
        const qint32 filtre = cle.filtre.value_or(0);
        // A team kept out of the team ranking gets none; a Null flag keeps it,
        // and so does a missing team row: a team ranked by league or
        // department has none, and leaving it out would give such a
        // ranking no podium at all.
        r.lien = QStringLiteral("noresultat3");
        // Category and sex are those of the race, not of the team.
        r.candidats = {QStringLiteral("SELECT RE.noresultatequipe, RE.place, NULL, CO.categorie, CO.sexe "
                                      "FROM tResultatEquipe RE JOIN tCourse CO ON CO.nocourse = RE.nocourse "
                                      "LEFT JOIN tEquipe EQ ON EQ.noequipe = RE.noequipe "
                                      "WHERE RE.nocourse = ? AND COALESCE(RE.nofiltre, 0) = ? "
                                      "AND COALESCE(EQ.classementeq, 0) = 0") +
                           horsStatut(QStringLiteral("RE.place")) +
                           QStringLiteral("ORDER BY RE.place, RE.noresultatequipe"),
                       {cle.numero, filtre}};
        r.occupees = {QStringLiteral("SELECT P.placepodium, P.noresultat3, P.nopodium FROM tPodium P JOIN "
                                     "tResultatEquipe RE ON "
                                     "RE.noresultatequipe = P.noresultat3 WHERE RE.nocourse = ? "
                                     "AND COALESCE(RE.nofiltre, 0) = ?"),
                      {cle.numero, filtre}};
        break;
    }
    case TypePodium::Ekiden:
        r.lien = QStringLiteral("noresultat2");
        // An entry without a team row stays a candidate; its category and sex are then Null and
        // end up as empty text.
        r.candidats = {QStringLiteral("SELECT EK.noengagement, EK.place, NULL, EQ.categorie, EQ.sexe "
                                      "FROM tEngagementEkiden EK LEFT JOIN tEquipe EQ ON EQ.noequipe = EK.noequipe "
                                      "WHERE EK.noepreuvecompetition = ?") +
                           horsStatut(QStringLiteral("EK.place")) +
                           QStringLiteral("ORDER BY EK.place, EK.noengagement"),
                       {cle.numero}};
        r.occupees = {QStringLiteral("SELECT P.placepodium, P.noresultat2, P.nopodium FROM tPodium P JOIN "
                                     "tEngagementEkiden EK ON "
                                     "EK.noengagement = P.noresultat2 WHERE EK.noepreuvecompetition = ?"),
                      {cle.numero}};
        break;
    }
    return r;
}

// Nationality can refuse a podium to individuals only. A missing one, "?" and "Fra" pass; the
// comparison takes case into account.
bool eligible(TypePodium type, const QVariant &nationalite)
{
    if (type != TypePodium::Individuel)
        return true;
    // "?" is what an athlete entered without nationality holds.
    const QString n = nationalite.isNull() ? QString() : nationalite.toString();
    return n.isEmpty() || n == QLatin1String("?") || n == QLatin1String("Fra");
}

// A cast from an integer can give the enum a value that names no type. The switches here have no
// default branch, so such a value would leave a statement empty or run on into the Ekiden query;
// functions that take a type from a caller therefore start with this check.
void verifierType(TypePodium type)
{
    if (type != TypePodium::Individuel && type != TypePodium::Equipe && type != TypePodium::Ekiden)
        throw Error(rt::kInvalidCall, QStringLiteral("Type de podium inconnu."));
}

} // namespace

// Splits at the first underscore: "12" gives number 12 without filter, "12_3" number 12 with
// filter 3. Both parts must be whole numbers, so "12_", "_3" and "12_3_4" give nothing. An absent
// filter stays distinct from filter 0, because podiumsDuGroupe() can then cover every team ranking
// of the race.
std::optional<CleGroupe> DecouperCleGroupe(const QString &cle)
{
    CleGroupe c;
    const qsizetype souligne = cle.indexOf(QLatin1Char('_'));
    if (souligne < 0)
        return entier(cle, c.numero) ? std::optional<CleGroupe>(c) : std::nullopt;
    qint32 filtre = 0;
    if (!entier(cle.left(souligne), c.numero) || !entier(cle.mid(souligne + 1), filtre))
        return std::nullopt;
    c.filtre = filtre;
    return c;
}

// The raising form of DecouperCleGroupe(). It tests the form of the key only: a well-formed number
// that matches no race or event passes and is not looked up here.
CleGroupe cleGroupeValide(const QString &cle)
{
    if (std::optional<CleGroupe> c = DecouperCleGroupe(cle))
        return *c;
    throw Error(rt::kInvalidCall, QStringLiteral("Le groupe de podiums « %1 » n'existe pas.").arg(cle));
}

// The position in the list is the level: 0 gives D, 2 gives I, 5 gives M. Null, text that is no
// number and values outside 0 to 5 give an empty string. The ok flag is needed because a failed
// toInt() returns 0, which would read as D.
QString GetCodeNiveauPodium(const QVariant &niveauCompet)
{
    bool ok = false;
    const int n = niveauCompet.toString().trimmed().toInt(&ok);
    static const QStringList lettres = {QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("I"),
                                        QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("M")};
    return ok && n >= 0 && n < lettres.size() ? lettres.at(n) : QString();
}

// Gives places 1 to 3 to the best eligible finishers of a group and counts the rows it writes. It
// first sorts the stored podiums into those with and without a place, then walks the candidates in
// place order. For instance, eligible finishers placed 1, 2, 2 and 5 get podiums 1, 2 and 2, and
// the walk stops at the last one, who would be fourth.
DetectionPodiums DetecterPodiums(Database &db, TypePodium type, const QString &texteCle)
{
    verifierType(type);
    const CleGroupe cle = cleGroupeValide(texteCle);
    const RequeteDetection req = requeteDetection(type, cle);
    const QString niveau = GetCodeNiveauPodium(competitionGroupe(db, type, cle.numero).niveauCompet);

    DetectionPodiums d;
    // Opened before the stored podiums are read, so that this reading and the writes based on it
    // belong to one transaction.
    Transaction t(db);
    qint64 placeTenue = 0;          // the highest place the group's podiums hold
    QSet<qint64> avecPodium;        // results that have one already
    QHash<qint64, qint64> sansRang; // result -> its podium row without a place
    {
        // The inner block ends the life of this query before the writes begin.
        QSqlQuery q = db.query(req.occupees.sql, req.occupees.params);
        while (q.next()) {
            const qint64 resultat = q.value(1).toLongLong();
            // A podium row without a place (emptied, 0 or a letter typed, or
            // made by "Validé" on a result that had none) holds no place:
            // its result takes part and the row is written over. Passed
            // over, the result would give its place to the next finisher.
            if (!placeDonnee(q.value(0))) {
                // When several rows without a place link the same result, the lowest nopodium is
                // kept whatever order the query returns them in; the other rows are left alone.
                if (!sansRang.contains(resultat) || q.value(2).toLongLong() < sansRang.value(resultat))
                    sansRang.insert(resultat, q.value(2).toLongLong());
                continue;
            }
            // Serves the early exit below only; the ranking of the candidates does not use it.
            placeTenue = std::max(placeTenue, q.value(0).toLongLong());
            avecPodium.insert(resultat);
        }
    }
    // A group whose podiums already reach the third place is left as it is.
    if (placeTenue >= 3) {
        // Nothing was written; the commit just ends the transaction, and the count returned stays
        // as initialised.
        t.commit();
        return d;
    }
    // A new podium starts as not validated, and the result goes into the link column of its type.
    const QString insert = QStringLiteral("INSERT INTO tPodium (%1, statutvalid, placepodium, niveaupodium, "
                                          "categoriepodium, sexepodium, libpodium) VALUES (?, 0, ?, ?, ?, ?, ?)")
                               .arg(req.lien);
    // The link is not touched, as the row already points to the result. Setting statutvalid back
    // to 0 means that a row validated without a place has to be validated again with its new one.
    const QString ecraser =
        QStringLiteral("UPDATE tPodium SET statutvalid = 0, placepodium = ?, niveaupodium = ?, categoriepodium = ?, "
                       "sexepodium = ?, libpodium = ? WHERE nopodium = ?");
    // Each finisher who may take a podium gets the place the race gives him
    // among them: one more than those placed before him, tied places
    // sharing it. The places the group's podiums hold move no one down: a
    // podium set by hand, or a second title of a finisher in his own
    // category, made the next finisher third of a race he was fourth of.
    qint64 devant = 0; // eligible finishers already ranked
    // The race place shared by the current run of tied finishers. Empty until the first eligible
    // one, who therefore opens a run and gets place 1.
    std::optional<qint64> placeSerie;
    qint64 placePodium = 0;
    QSqlQuery q = db.query(req.candidats.sql, req.candidats.params);
    while (q.next()) {
        // Every row is tested, tied or not: a hors-concours foreigner shares
        // the place number of the next ranked athlete, and sharing his
        // podium would make him co-champion and push the next eligible
        // athlete down a step.
        if (!eligible(type, q.value(2)))
            continue;
        const qint64 place = q.value(1).toLongLong();
        // A new race place opens a new run, whose podium place is one more than the eligible
        // finishers counted so far. Race places 1, 1, 3 give podiums 1, 1, 3; places 1, 2, 3 with
        // a foreigner second give podiums 1 and 2.
        if (!placeSerie || place != *placeSerie) {
            placePodium = devant + 1;
            // The rows come in place order and devant never falls, so no later finisher can do
            // better. Finishers tied for third do not reach this test again: they stay in the run
            // and each get place 3.
            if (placePodium > 3)
                break;
            placeSerie = place;
        }
        // Counted before the skip below: a finisher whose podium is already stored still stands
        // ahead of those behind him.
        ++devant;
        // A result with a placed podium keeps it; its row without a place,
        // when it has one, takes the place.
        const auto sansPlace = sansRang.constFind(q.value(0).toLongLong());
        // Both containers are tested because a result can be in each, with one placed podium and
        // another row still waiting for a place.
        if (sansPlace == sansRang.cend() && avecPodium.contains(q.value(0).toLongLong()))
            continue;
        const QString categorie = q.value(3).toString();
        const QString sexe = q.value(4).toString();
        const QString libelle = GetLibellePodium(categorie, sexe, niveau, static_cast<int>(placePodium));
        if (sansPlace != sansRang.cend())
            db.exec(ecraser, {placePodium, niveau, categorie, sexe, libelle, *sansPlace});
        else
            db.exec(insert, {q.value(0), placePodium, niveau, categorie, sexe, libelle});
        // Counts inserted and rewritten rows alike, but not podiums kept from before.
        ++d.podiums;
    }
    t.commit();
    return d;
}

// A place counts from 1 up. toLongLong() gives 0 for text that is no number, so Null, 0 and a
// letter all mean no place. DetecterPodiums and sourcePodiums share this test, so detection and
// the export check agree on which podium holds a place.
bool placeDonnee(const QVariant &placePodium)
{
    return !placePodium.isNull() && placePodium.toLongLong() >= 1;
}

// Lists the groups of a competition, or of one race when noCourse is not 0, each with a text key
// that DecouperCleGroupe() can split. The loop at the end reads seven columns by position, so all
// three queries must begin with them in the same order: level, event, key, name, an empty text,
// category, sex. The Ekiden query is scoped by the competition alone.
QList<GroupePodiums> GetGroupesPodium(Database &db, TypePodium type, qint32 noCompetition, qint32 noCourse,
                                      bool suffixe)
{
    verifierType(type);
    SqlStatement s;
    // This condition and the number below are chosen by the same test: the condition's ? must be
    // bound to the key of the same kind.
    const QString portee =
        noCourse != 0 ? QStringLiteral(" WHERE CO.nocourse = ?") : QStringLiteral(" WHERE E.nocompetition = ?");
    const qint32 numero = noCourse != 0 ? noCourse : noCompetition;
    switch (type) {
    case TypePodium::Individuel:
        // The first ? is the suffix of the name and the second, inside portee, the scope; the
        // parameters must keep that order.
        s = {QStringLiteral("SELECT C.niveaucompet, E.noepreuvecompetition, CAST(CO.nocourse AS TEXT), "
                            "COALESCE(CO.nomcourse, '') || ?, '', CO.categorie, CO.sexe "
                            "FROM tCompetition C JOIN tEpreuveCompetitionInd E ON E.nocompetition = C.nocompetition "
                            "JOIN tCourse CO ON CO.noepreuvecompetitionind = E.noepreuvecompetition") +
                 portee + QStringLiteral(" ORDER BY E.noepreuvecompetition, CO.ordreedit, CO.nocourse"),
             {suffixe ? QStringLiteral(" - Individuel") : QString(""), numero}};
        break;
    case TypePodium::Equipe:
        // One group per race and team filter met in the results: race 12 gives "12_0" for teams
        // without filter and "12_3" for filter 3. The LEFT JOIN keeps a race without team results,
        // which appears as "12_0". DISTINCT folds the many teams of one ranking into one row. The
        // last three columns serve the sort and are not read below.
        s = {
            QStringLiteral(
                "SELECT DISTINCT C.niveaucompet, E.noepreuvecompetition, "
                "CO.nocourse || '_' || COALESCE(RE.nofiltre, 0), "
                "COALESCE(CO.nomcourse, '') || CASE WHEN RE.nofiltre IS NULL THEN '' ELSE '(Filtre ' || "
                "COALESCE(F.nomfiltre, '') || ')' END || ' - Equipe', '', CO.categorie, CO.sexe, CO.ordreedit, "
                "CO.nocourse, COALESCE(RE.nofiltre, 0) "
                "FROM tCompetition C JOIN tEpreuveCompetitionInd E ON E.nocompetition = C.nocompetition "
                "JOIN tCourse CO ON CO.noepreuvecompetitionind = E.noepreuvecompetition "
                "LEFT JOIN tResultatEquipe RE ON RE.nocourse = CO.nocourse "
                "LEFT JOIN tFiltreEquipe F ON F.nofiltre = RE.nofiltre") +
                portee +
                QStringLiteral(" ORDER BY E.noepreuvecompetition, CO.ordreedit, CO.nocourse, COALESCE(RE.nofiltre, 0)"),
            {numero}};
        break;
    case TypePodium::Ekiden:
        // The inner join on the entries drops an event without any entry, and DISTINCT brings the
        // others back to one row each.
        s = {QStringLiteral("SELECT DISTINCT C.niveaucompet, E.noepreuvecompetition, CAST(E.noepreuvecompetition AS "
                            "TEXT), COALESCE(E.nomepreuve, ''), '', '', '' "
                            "FROM tCompetition C JOIN tEpreuveCompetitionEk E ON E.nocompetition = C.nocompetition "
                            "JOIN tEngagementEkiden EK ON EK.noepreuvecompetition = E.noepreuvecompetition "
                            "WHERE C.nocompetition = ? ORDER BY E.noepreuvecompetition"),
             {noCompetition}};
        break;
    }
    QList<GroupePodiums> groupes;
    QSqlQuery q = db.query(s.sql, s.params);
    while (q.next())
        groupes.append({q.value(0), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return groupes;
}

namespace
{

// The podium columns of the grid queries, which reach tPodium through a LEFT JOIN: they are Null
// for a result without podium. The links noresultat1 and noresultat3 are not in this list, so that
// the individual and team queries can select them in their own way.
const QString kChampsPodium =
    QStringLiteral("P.nopodium, P.noresultat2, P.niveaupodium, P.categoriepodium, P.sexepodium, P.placepodium, "
                   "P.rattachement, P.statutvalid, P.libpodium");

// League and department of a team by the competition's team composition:
// club teams, league teams (the team is its league), department teams.
struct ExpressionsEquipe {
    // Both members are SQL expressions, not values. They use the aliases RE, EQ and D, so a query
    // that takes them must join its tables under these names.
    QString ligue;
    QString dept;
};
// With 1 the team's name stands for the league and there is no department; with 2 the name is the
// department, whose league is looked up in tDept; otherwise both come from the team row. The team
// queries join tDept in every case, so only these expressions change with the method.
ExpressionsEquipe expressionsEquipe(qint64 methode)
{
    switch (methode) {
    case 1:
        return {QStringLiteral("RE.nomequipe"), QStringLiteral("''")};
    case 2:
        return {QStringLiteral("D.noligue"), QStringLiteral("RE.nomequipe")};
    default:
        return {QStringLiteral("EQ.noligue"), QStringLiteral("EQ.nodept")};
    }
}

// When classementpt is 'P' the total of places takes the role of the performance. The text
// expression below must test the same condition, or the numeric value and the displayed one would
// describe different things.
const QString kPerformanceEquipeN =
    QStringLiteral("CASE WHEN CO.classementpt = 'P' THEN RE.placecumuln ELSE RE.performancecumuln END");
// A placecumul of 24 shows as "24 pt". Without COALESCE a Null total would make the whole text
// Null, since || with Null gives Null.
const QString kPerformanceEquipe = QStringLiteral("CASE WHEN CO.classementpt = 'P' THEN COALESCE(RE.placecumul, '') "
                                                  "|| ' pt' ELSE RE.performancecumul END");

} // namespace

// Lists the results of one group, each beside its podium if it has one. A result with several
// podium rows, as DupliquerPodium creates, comes out once per podium. The three kinds return the
// same columns in the same order, with empty text where a kind has nothing to give, so one reader
// can serve them all. There is no ORDER BY: the caller cannot count on any order.
SqlStatement GetReqPodiumsGroupe(Database &db, TypePodium type, const QString &texteCle)
{
    verifierType(type);
    const CleGroupe cle = cleGroupeValide(texteCle);
    const CompetitionGroupe c = competitionGroupe(db, type, cle.numero);
    switch (type) {
    case TypePodium::Individuel: {
        // Label and join go together: libimpclubmsl is read from the club in noclubreel, nomclub
        // from the club in noclub. Changing one alone could show the label of another club.
        const QString club = c.impLibClubMSL ? QStringLiteral("CL.libimpclubmsl") : QStringLiteral("CL.nomclub");
        const QString jointure = c.impLibClubMSL ? QStringLiteral("A.noclubreel") : QStringLiteral("A.noclub");
        // The COALESCE fills noresultat1 even on a row without podium, so it does not tell whether
        // a podium exists; a Null nopodium does.
        return {QStringLiteral("SELECT R.place AS place, R.place AS placen, R.performancen AS performancen, "
                               "R.performance AS performance, A.nom AS nom, A.prenom AS prenom, "
                               "A.nationalite AS nationalite, A.categorie AS categorie, A.sexe AS sexe, "
                               "A.noligue AS noligue, A.nodept AS nodept, %1 AS nomclub, %2, "
                               "COALESCE(P.noresultat1, R.noresultat) AS noresultat1, P.noresultat3, "
                               "R.noresultat AS noresultat "
                               "FROM tResultat R JOIN tEngagement_Individuel EN ON EN.noengagement = R.noengagement "
                               "JOIN tAthlete A ON A.noathlete = EN.noathlete LEFT JOIN tClub CL ON CL.noclub = %3 "
                               "LEFT JOIN tPodium P ON P.noresultat1 = R.noresultat WHERE R.nocourse = ?")
                    .arg(club, kChampsPodium, jointure),
                {cle.numero}};
    }
    case TypePodium::Equipe: {
        const ExpressionsEquipe e = expressionsEquipe(c.methodeComposition);
        // Incomplete teams and teams kept out of the ranking are not listed.
        return {QStringLiteral("SELECT RE.place AS place, RE.place AS placen, %1 AS performancen, %2 AS performance, "
                               "COALESCE(RE.nomequipe, '') || ' ' || COALESCE(RE.indiceequipe, '') AS nom, "
                               "'' AS prenom, '' AS nationalite, '' AS categorie, '' AS sexe, %3 AS noligue, "
                               "%4 AS nodept, CL.nomclub AS nomclub, %5, P.noresultat1, "
                               "COALESCE(P.noresultat3, RE.noresultatequipe) AS noresultat3, "
                               "RE.noresultatequipe AS noresultat "
                               "FROM tResultatEquipe RE JOIN tCourse CO ON CO.nocourse = RE.nocourse "
                               "LEFT JOIN tEquipe EQ ON EQ.noequipe = RE.noequipe "
                               "LEFT JOIN tClub CL ON CL.noclub = EQ.noclub "
                               "LEFT JOIN tDept D ON D.nodept = RE.nomequipe "
                               "LEFT JOIN tPodium P ON P.noresultat3 = RE.noresultatequipe "
                               "WHERE RE.nocourse = ? AND COALESCE(RE.nofiltre, 0) = ? "
                               "AND RE.placecumuln IS NOT NULL AND RE.placecumuln <> 99999999 "
                               "AND COALESCE(EQ.classementeq, 0) = 0")
                    .arg(kPerformanceEquipeN, kPerformanceEquipe, e.ligue, e.dept, kChampsPodium),
                {cle.numero, cle.filtre.value_or(0)}};
    }
    case TypePodium::Ekiden:
        break;
    }
    // kChampsPodium names P.noresultat2 directly; in this copy it becomes a COALESCE with the
    // entry's key, as the other kinds do with their own link. The alias keeps the column's name,
    // which an expression would otherwise lose. A Null place leaves an entry out, while a status
    // place does not.
    return {QStringLiteral("SELECT EK.place AS place, EK.place AS placen, EK.performancecumuln AS performancen, "
                           "EK.performancecumul AS performance, "
                           "COALESCE(EQ.nomequipe, '') || ' ' || COALESCE(EQ.indiceequipe, '') AS nom, "
                           "'' AS prenom, '' AS nationalite, EQ.categorie AS categorie, EQ.sexe AS sexe, "
                           "EQ.noligue AS noligue, EQ.nodept AS nodept, CL.nomclub AS nomclub, %1, P.noresultat1, "
                           "P.noresultat3, EK.noengagement AS noresultat "
                           "FROM tEngagementEkiden EK JOIN tEquipe EQ ON EQ.noequipe = EK.noequipe "
                           "LEFT JOIN tClub CL ON CL.noclub = EQ.noclub "
                           "LEFT JOIN tPodium P ON P.noresultat2 = EK.noengagement "
                           "WHERE EK.noepreuvecompetition = ? AND EK.place IS NOT NULL")
                .arg(QString(kChampsPodium)
                         .replace(QStringLiteral("P.noresultat2"),
                                  QStringLiteral("COALESCE(P.noresultat2, EK.noengagement) AS noresultat2"))),
            {cle.numero}};
}

// Builds the query over stored podiums: it starts from tPodium, so results without one do not
// appear. The narrowest scope given wins: a result, then a race, then the whole competition.
// noCompetition matters even with a narrower scope for individuals and teams, because the club
// label and the team composition are read from it.
SqlStatement GetReqImpressionPodium(Database &db, TypePodium type, const PorteePodiums &portee)
{
    verifierType(type);
    // champPortee becomes part of the SQL text and valeur is bound, so each branch must set both;
    // the finished statement holds a single ?.
    QString champPortee;
    QVariant valeur;
    if (portee.noResultat != 0) {
        // For teams and Ekidens this condition is replaced further down by a subquery, because
        // their podiums link a team result or an entry and not a row of tResultat.
        champPortee = type == TypePodium::Ekiden ? QStringLiteral("RT.noresultat") : QStringLiteral("R.noresultat");
        valeur = portee.noResultat;
    } else if (portee.noCourse != 0) {
        // For an Ekiden, noCourse is taken as the number of the event.
        champPortee =
            type == TypePodium::Ekiden ? QStringLiteral("EK.noepreuvecompetition") : QStringLiteral("CO.nocourse");
        valeur = portee.noCourse;
    } else {
        champPortee = QStringLiteral("E.nocompetition");
        valeur = portee.noCompetition;
    }
    // Drops the races of a competition with cpteinchallengenat set, except those whose
    // coursescinder is filled. COALESCE is needed: with a Null flag the NOT could come out Null
    // and the row would be lost. The text starts with AND and so must follow the scope condition.
    const QString exclusion = portee.exclusionChallenge && type != TypePodium::Ekiden
                                  ? QStringLiteral(" AND NOT (COALESCE(C.cpteinchallengenat, 0) <> 0 AND "
                                                   "CO.coursescinder IS NULL)")
                                  : QString();
    // Opens the SELECT of each kind and ends with a comma, so further columns must follow. Each
    // query also has to join tTypeCompetition as TC.
    const QString champs = QStringLiteral("P.nopodium, P.noresultat1, P.noresultat2, P.noresultat3, P.niveaupodium, "
                                          "P.categoriepodium, P.sexepodium, P.placepodium, P.rattachement, "
                                          "P.statutvalid, P.libpodium, TC.nomtypecompet AS nomtypecompet, ");
    switch (type) {
    case TypePodium::Individuel: {
        // Read by competition number, since the scope may span many races and there is no group to
        // start from. An unknown competition leaves the plain club name.
        const CompetitionGroupe c = [&] {
            CompetitionGroupe g;
            QSqlQuery q = db.query(QStringLiteral("SELECT implibclubmsl FROM tCompetition WHERE nocompetition = ?"),
                                   {portee.noCompetition});
            if (q.next())
                g.impLibClubMSL = Database::fromStored(q.value(0));
            return g;
        }();
        const QString club = c.impLibClubMSL ? QStringLiteral("CL.libimpclubmsl") : QStringLiteral("CL.nomclub");
        const QString jointure = c.impLibClubMSL ? QStringLiteral("A.noclubreel") : QStringLiteral("A.noclub");
        // A missing athlete, club or competition type gives Null columns but does not lose the
        // podium. nopodium at the end of the sort gives podiums tied on a place a fixed order.
        return {
            QStringLiteral("SELECT ") + champs +
                QStringLiteral("A.sexe AS sexe, A.noligue AS noligue, A.nodept AS nodept, A.categorie AS categorie, "
                               "%1 AS nomclub, A.nom AS nom, A.prenom AS prenom, A.nationalite AS nationalite, "
                               "R.performancen AS performancen, R.performance AS performance, "
                               "CO.nomcourse AS nomcourse, CO.ordreedit AS ordreedit, CO.noepreuvecompetitionind AS "
                               "listeruptniv2, "
                               "CAST(R.nocourse AS TEXT) AS listerupt, CO.nomcourse AS nomrupt "
                               "FROM tPodium P JOIN tResultat R ON R.noresultat = P.noresultat1 "
                               "JOIN tCourse CO ON CO.nocourse = R.nocourse "
                               "JOIN tEpreuveCompetitionInd E ON E.noepreuvecompetition = "
                               "CO.noepreuvecompetitionind "
                               "JOIN tCompetition C ON C.nocompetition = E.nocompetition "
                               "LEFT JOIN tTypeCompetition TC ON TC.notypecompet = C.notypecompet "
                               "JOIN tEngagement_Individuel EN ON EN.noengagement = R.noengagement "
                               "LEFT JOIN tAthlete A ON A.noathlete = EN.noathlete "
                               "LEFT JOIN tClub CL ON CL.noclub = %2 WHERE %3 = ?%4 "
                               "ORDER BY E.noepreuvecompetition, CO.ordreedit, CO.nocourse, P.placepodium, "
                               "P.nopodium")
                    .arg(club, jointure, champPortee, exclusion),
            {valeur}};
    }
    case TypePodium::Equipe: {
        // A Null or missing value becomes 0, which takes league and department from the team row.
        const qint64 methode =
            db.scalar(QStringLiteral("SELECT methodecompositionequipe FROM tCompetition WHERE nocompetition = ?"),
                      {portee.noCompetition})
                .toLongLong();
        // The league and department by the team composition, as the podium
        // grid shows them: a team ranked by league or department has no team
        // row, and would be printed and exported without either.
        const ExpressionsEquipe e = expressionsEquipe(methode);
        // With a result: the podium of each team result the result counts in.
        const QString parResultat = portee.noResultat != 0
                                        ? QStringLiteral("RE.noresultatequipe IN (SELECT R.noresultatequipe FROM "
                                                         "tResultat R WHERE R.noresultat = ?)")
                                        : champPortee + QStringLiteral(" = ?");
        // listerupt has the form of the team keys of GetGroupesPodium(), such as "12_0" or "12_3",
        // so it can be split by DecouperCleGroupe() as well. parResultat already holds the ?, and
        // the exclusion is added right after it.
        return {QStringLiteral("SELECT ") + champs +
                    QStringLiteral("P.sexepodium AS sexe, %1 AS noligue, %2 AS nodept, '' AS categorie, "
                                   "'' AS nomclub, COALESCE(RE.nomequipe, '') || ' ' || COALESCE(RE.indiceequipe, '') "
                                   "AS nom, '' AS prenom, '' AS nationalite, %3 AS performancen, %4 AS performance, "
                                   "CO.nomcourse AS nomcourse, CO.ordreedit AS ordreedit, CO.noepreuvecompetitionind "
                                   "AS listeruptniv2, "
                                   "CO.nocourse || '_' || COALESCE(RE.nofiltre, 0) AS listerupt, "
                                   "COALESCE(CO.nomcourse, '') || CASE WHEN RE.nofiltre IS NULL THEN '' ELSE "
                                   "'(Filtre ' || COALESCE(F.nomfiltre, '') || ')' END AS nomrupt "
                                   "FROM tPodium P JOIN tResultatEquipe RE ON RE.noresultatequipe = P.noresultat3 "
                                   "JOIN tCourse CO ON CO.nocourse = RE.nocourse "
                                   "JOIN tEpreuveCompetitionInd E ON E.noepreuvecompetition = "
                                   "CO.noepreuvecompetitionind "
                                   "JOIN tCompetition C ON C.nocompetition = E.nocompetition "
                                   "LEFT JOIN tTypeCompetition TC ON TC.notypecompet = C.notypecompet "
                                   "LEFT JOIN tEquipe EQ ON EQ.noequipe = RE.noequipe "
                                   "LEFT JOIN tDept D ON D.nodept = RE.nomequipe "
                                   "LEFT JOIN tFiltreEquipe F ON F.nofiltre = RE.nofiltre WHERE %5%6 "
                                   "ORDER BY E.noepreuvecompetition, CO.ordreedit, CO.nocourse, P.placepodium, "
                                   "P.nopodium")
                        .arg(e.ligue, e.dept, kPerformanceEquipeN, kPerformanceEquipe, parResultat, exclusion),
                {valeur}};
    }
    case TypePodium::Ekiden:
        break;
    }
    // A runner's result reaches the podium through tCompositionRelais, which gives the team entry
    // that noresultat2 links.
    const QString ekPortee =
        portee.noResultat != 0
            ? QStringLiteral("EK.noengagement IN (SELECT CR.noengagement FROM tCompositionRelais CR JOIN tResultat RT "
                             "ON RT.nocompositionrelais = CR.nocompositionrelais WHERE RT.noresultat = ?)")
            : champPortee + QStringLiteral(" = ?");
    // An entry without a team row still comes out; its team columns are Null and its name is a
    // single blank.
    return {
        QStringLiteral("SELECT ") + champs +
            QStringLiteral("EQ.sexe AS sexe, EQ.noligue AS noligue, EQ.nodept AS nodept, EQ.categorie AS categorie, "
                           "'' AS nomclub, COALESCE(EQ.nomequipe, '') || ' ' || COALESCE(EQ.indiceequipe, '') AS "
                           "nom, '' AS prenom, '' AS nationalite, EK.performancecumuln AS performancen, "
                           "EK.performancecumul AS performance, E.nomepreuve AS nomcourse, "
                           "EK.noepreuvecompetition AS listeruptniv2, CAST(EK.noepreuvecompetition AS TEXT) AS "
                           "listerupt, E.nomepreuve AS nomrupt "
                           "FROM tPodium P JOIN tEngagementEkiden EK ON EK.noengagement = P.noresultat2 "
                           "JOIN tEpreuveCompetitionEk E ON E.noepreuvecompetition = EK.noepreuvecompetition "
                           "JOIN tCompetition C ON C.nocompetition = E.nocompetition "
                           "LEFT JOIN tTypeCompetition TC ON TC.notypecompet = C.notypecompet "
                           "LEFT JOIN tEquipe EQ ON EQ.noequipe = EK.noequipe WHERE %1 "
                           "ORDER BY E.noepreuvecompetition, P.placepodium, P.nopodium")
                .arg(ekPortee),
        {valeur}};
}

// Connects the podium check to the database: each call of the returned function builds the print
// query of one kind, runs it and reduces its rows to LignePodium. The function holds a reference
// to db, not a copy, so db must outlive it.
SourcePodiums sourcePodiums(Database &db)
{
    return [&db](TypePodium type, qint32 noCompetition, qint32 noCourse) {
        const SqlStatement s = GetReqImpressionPodium(db, type, {.noCompetition = noCompetition, .noCourse = noCourse});
        // All three links are selected, but only the one of the asked type is sure to be filled,
        // since the query joins on it. Reading another could give Null, and
        // ListerPodiumsNonValides would skip the podium.
        const QString lien = type == TypePodium::Individuel ? QStringLiteral("noresultat1")
                             : type == TypePodium::Equipe   ? QStringLiteral("noresultat3")
                                                            : QStringLiteral("noresultat2");
        QList<LignePodium> lignes;
        QSqlQuery q = db.query(s.sql, s.params);
        const QSqlRecord r = q.record();
        // Looked up by name once, before the loop: the SELECT may be reordered, but these column
        // names must stay.
        const int iLien = r.indexOf(lien);
        const int iValide = r.indexOf(QStringLiteral("statutvalid"));
        const int iCle = r.indexOf(QStringLiteral("listerupt"));
        const int iNom = r.indexOf(QStringLiteral("nomrupt"));
        const int iPlace = r.indexOf(QStringLiteral("placepodium"));
        while (q.next())
            lignes.append({q.value(iLien), q.value(iValide), q.value(iCle).toString(), q.value(iNom).toString(),
                           !placeDonnee(q.value(iPlace))});
        return lignes;
    };
}

namespace
{

// The podiums of a group, as a condition on tPodium: its result link among
// the group's results; with `listees`, only the results the podium grid
// lists (the ranked teams, the placed Ekiden entries). A team key without
// filter part takes every team ranking of the race.
SqlStatement podiumsDuGroupe(TypePodium type, const CleGroupe &cle, bool listees)
{
    // Each condition starts with the link column and is complete in itself, so it can directly
    // follow a "WHERE " on tPodium.
    switch (type) {
    case TypePodium::Individuel:
        return {QStringLiteral("noresultat1 IN (SELECT noresultat FROM tResultat WHERE nocourse = ?)"), {cle.numero}};
    case TypePodium::Equipe: {
        SqlStatement s{QStringLiteral("noresultat3 IN (SELECT RE.noresultatequipe FROM tResultatEquipe RE LEFT JOIN "
                                      "tEquipe EQ ON EQ.noequipe = RE.noequipe WHERE RE.nocourse = ?"),
                       {cle.numero}};
        // With listees false, "12" adds nothing and covers all team rankings of race 12, while
        // "12_3" covers filter 3 alone. With listees true, "12" means filter 0, as in the grid
        // query.
        if (cle.filtre || listees)
            s += {QStringLiteral(" AND COALESCE(RE.nofiltre, 0) = ?"), {cle.filtre.value_or(0)}};
        // The same limits as the team query of GetReqPodiumsGroupe(); the two must change
        // together, or the condition would cover other podiums than the grid lists.
        if (listees)
            s.sql += QStringLiteral(" AND RE.placecumuln IS NOT NULL AND RE.placecumuln <> 99999999 "
                                    "AND COALESCE(EQ.classementeq, 0) = 0");
        // Closes the subquery, left open until here for the optional conditions.
        s.sql += QLatin1Char(')');
        return s;
    }
    case TypePodium::Ekiden:
        break;
    }
    return {QStringLiteral("noresultat2 IN (SELECT noengagement FROM tEngagementEkiden WHERE "
                           "noepreuvecompetition = ?") +
                (listees ? QStringLiteral(" AND place IS NOT NULL)") : QStringLiteral(")")),
            {cle.numero}};
}

// One statement over the podiums of a group, in its transaction.
int executerSurGroupe(Database &db, const QString &debut, TypePodium type, const QString &texteCle, bool listees)
{
    // Type and key are checked before the transaction opens, so a wrong one raises with nothing
    // changed.
    verifierType(type);
    const SqlStatement condition = podiumsDuGroupe(type, cleGroupeValide(texteCle), listees);
    Transaction t(db);
    // The condition is appended as it stands, so debut has to end with "WHERE " and its blank.
    const int n = db.exec(debut + condition.sql, condition.params);
    t.commit();
    return n;
}

} // namespace

int SupprimerPodiumsGroupe(Database &db, TypePodium type, const QString &texteCle)
{
    // With listees false, podiums on results the grid leaves out, such as a team kept out of the
    // ranking, are deleted too; they would otherwise stay in tPodium. For teams, a key without
    // filter part empties every ranking of the race.
    return executerSurGroupe(db, QStringLiteral("DELETE FROM tPodium WHERE "), type, texteCle, false);
}

// Needs no Transaction of its own, as a single SQLite statement takes effect whole or not at all.
// An unknown number deletes nothing and raises no error of its own.
int SupprimerPodium(Database &db, qint64 noPodium)
{
    return db.exec(QStringLiteral("DELETE FROM tPodium WHERE nopodium = ?"), {noPodium});
}

// Copies the links, level and rattachement of a podium into a new row and returns the new key, or
// nothing when noPodium matches no row. Place, category, sex and label are not copied, and the
// copy starts as not validated whatever the source was.
std::optional<qint64> DupliquerPodium(Database &db, qint64 noPodium)
{
    // An INSERT that copies no row leaves the connection's last key as it
    // was: that key was another podium's.
    if (db.exec(QStringLiteral("INSERT INTO tPodium (noresultat1, noresultat2, noresultat3, niveaupodium, "
                               "rattachement, statutvalid) SELECT noresultat1, noresultat2, noresultat3, "
                               "niveaupodium, rattachement, 0 FROM tPodium WHERE nopodium = ?"),
                {noPodium}) == 0)
        return std::nullopt;
    // Has to come directly after the INSERT on the same connection: another insert in between
    // would change the value.
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// Words the counter for n podiums of which i are validated: 0 gives "0 podium", 3 and 3 "3 podiums
// validés", 3 and 1 "3 podiums ,seulement 1 validé", 3 and 0 "3 podiums ,aucun validé".
QString TexteNbPodium(qint64 n, qint64 i)
{
    // French keeps the singular for 0 as well as for 1.
    const auto pluriel = [](qint64 nombre) { return nombre > 1 ? QStringLiteral("s") : QString(); };
    QString texte = QString::number(n) + QStringLiteral(" podium") + pluriel(n);
    // Returns before the comparison below, which 0 of 0 would pass and so read "0 podium validé".
    if (n == 0)
        return texte;
    if (i == n)
        return texte + QStringLiteral(" validé") + pluriel(n);
    // The blank goes before the comma, not after: the counter's own text.
    texte += QStringLiteral(" ,");
    texte += i > 0 ? QStringLiteral("seulement ") + QString::number(i) : QStringLiteral("aucun");
    // Agrees with the number validated, not with n: 3 and 2 end in "2 validés", 3 and 1 in "1
    // validé".
    return texte + QStringLiteral(" validé") + pluriel(i);
}

} // namespace qp::records
