// The result sections of an individual competition: each placed result
// (RST) and its performance (PRF), the team rankings (EG), the teams (EQG),
// the team results (EEG) and their counted members (RST-EEG).

#include "exchange/PerformanceExportRun.h"

#include "core/Names.h"
#include "core/Performance.h"
#include "rules/LignesClassees.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

namespace qp::exchange::perf
{

// A placed result of the scope, as RST and PRF write it.
struct LigneRstPerf {
    // Identifies the row everywhere: the maps of places are keyed by it, and a single-result
    // export is filtered on it.
    qint64 noResultat = 0;
    qint64 noCourse = 0;
    // The stored place in the race. Values from kPremierePlaceStatut upwards are not real ranks,
    // and sectionRST gives them no place in category.
    qint64 place = 0;
    // Hors concours: the result keeps its stored place, but does not count for the places in
    // category and is shown as HC.
    bool hc = false;
    // Youth race.
    bool jeune = false;
    QString categorie;
    QString sexe;
    // The three optional numbers stay empty for a NULL column, so a missing link is not mistaken
    // for the number 0.
    std::optional<qint64> noAthlete;
    std::optional<qint64> noEquipe;
    // The team result this row counts for. sectionRST writes it as a reference if that team result
    // was exported.
    std::optional<qint64> noResultatEquipe;
    // The performance as a number (a distance run in a fixed time written
    // negative) and as typed; the rest as attributes carry them.
    QString perf;
    QString performance;
    QString qualif;
    QString tpsReel;
    QString tpsReelFormate;
};

namespace
{

// The placed results of the scope, in the order RST and PRF write them.
QList<LigneRstPerf> lignesRstPerf(RunExportPerf &run)
{
    // Places in category and in sex are counted over whole races, so a
    // single result gets the value it has in the export of its race.
    QVariantList params;
    // Sub-races of a split race are left out here as in the other sections. The head race, whose
    // coursescinder is its own number, stays.
    QString portee = QStringLiteral(" AND (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)");
    if (run.portee.noResultat != 0) {
        // For a single result the scope is widened to its whole race: result 57 of a race with 200
        // placed results reads all 200. sectionRST and sectionPRF then skip the 199 others.
        portee += QStringLiteral(" AND s.nocourse = (SELECT nocourse FROM tResultat WHERE noresultat = ?)");
        params << run.portee.noResultat;
    } else if (run.portee.noCourseOuEpreuve != 0) {
        portee += QStringLiteral(" AND s.nocourse = ?");
        params << run.portee.noCourseOuEpreuve;
    } else {
        portee += QStringLiteral(" AND e.nocompetition = ?");
        params << run.portee.noCompetition;
    }
    // The sort is part of the result. placesRstPerf numbers the places in category by walking the
    // rows as they come, so within a race, category and sex they must arrive by place. Changing
    // this ORDER BY changes the exported places, not just the order of the elements.
    LignesPerf q(
        run.db,
        QStringLiteral("SELECT s.noresultat, s.nocourse, s.place, s.performance, s.performancen, s.qualif, "
                       "s.tpsreel, s.tpsreelformate, s.noresultatequipe, g.hc, g.noequipe, a.noathlete, "
                       "a.sexe, a.categorie, c.epreuveduree, c.epadaptejeune FROM tResultat s "
                       "JOIN tEngagement_Individuel g ON g.noengagement = s.noengagement "
                       "JOIN tAthlete a ON a.noathlete = g.noathlete JOIN tCourse c ON c.nocourse = s.nocourse "
                       "JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = c.noepreuvecompetitionind "
                       "WHERE s.place IS NOT NULL") +
            portee + QStringLiteral(" ORDER BY e.noepreuvecompetition, s.nocourse, a.categorie, a.sexe, ") +
            rules::ordrePlaces(QStringLiteral("s")) + QStringLiteral(", s.noresultat"),
        params);
    // Positions in the select list above, from 0 to 15. The two must be changed together.
    enum {
        cNo,
        cCourse,
        cPlace,
        cPerformance,
        cPerformanceN,
        cQualif,
        cTpsReel,
        cTpsReelFormate,
        cResultatEquipe,
        cHc,
        cEquipe,
        cAthlete,
        cSexe,
        cCategorie,
        cDuree,
        cJeune
    };
    QList<LigneRstPerf> lignes;
    while (q.next()) {
        LigneRstPerf l;
        l.noResultat = q.entier(cNo);
        l.noCourse = q.entier(cCourse);
        l.place = q.entier(cPlace);
        l.hc = q.vrai(cHc);
        l.jeune = q.vrai(cJeune);
        l.categorie = q.texte(cCategorie);
        l.sexe = q.texte(cSexe);
        // These three columns can be NULL, and the helper keeps that apart from a real number.
        l.noAthlete = entierOuNulPerf(q, cAthlete);
        l.noEquipe = entierOuNulPerf(q, cEquipe);
        l.noResultatEquipe = entierOuNulPerf(q, cResultatEquipe);
        // A distance run in a fixed time is written negative.
        if (q.vrai(cDuree) && !q.nul(cPerformanceN))
            l.perf = QString::number(-q.valeur(cPerformanceN).toLongLong());
        else
            l.perf = q.attribut(cPerformanceN);
        // The performance as typed goes along unchanged. It is also what sectionRST examines to
        // recognise a status code.
        l.performance = q.attribut(cPerformance);
        l.qualif = q.attribut(cQualif);
        l.tpsReel = q.attribut(cTpsReel);
        l.tpsReelFormate = q.attribut(cTpsReelFormate);
        lignes.append(std::move(l));
    }
    return lignes;
}

// RST and PRF need the same rows, so they are read at the first call and kept in the run. The
// scope of the run must not change after that, as the list would not be read again. The reference
// stays good as long as the run keeps its list.
const QList<LigneRstPerf> &lignesRstCommunes(RunExportPerf &run)
{
    // The test is on the pointer, not on the number of rows, so a scope without results is not
    // queried a second time.
    if (!run.lignesRst)
        run.lignesRst = std::make_shared<const QList<LigneRstPerf>>(lignesRstPerf(run));
    return *run.lignesRst;
}

// Both maps are keyed by result number. A result whose sex is neither M nor F is missing from the
// first, while the second has an entry for each row.
struct PlacesRstPerf {
    QHash<qint64, qint64> sexe;
    QHash<qint64, qint64> categorie;
};

// Expects the rows of whole races in the order lignesRstPerf reads them. A partial list would
// number the places from its own first row.
PlacesRstPerf placesRstPerf(const QList<LigneRstPerf> &lignes)
{
    PlacesRstPerf places;
    QHash<qint64, qint64> &placeSexe = places.sexe;
    QHash<qint64, qint64> &placeCategorie = places.categorie;
    // Place in sex: every placed result of the race numbered by place.
    {
        QList<const LigneRstPerf *> parPlace;
        // Pointers are sorted instead of rows, to leave the caller's order untouched: the category
        // count below and the written elements both depend on it.
        for (const LigneRstPerf &l : lignes)
            parPlace.append(&l);
        // The rows come grouped by category, so they are put back in race and place order. The
        // result number settles equal places, so two results with the same place get two
        // successive places in sex.
        std::stable_sort(parPlace.begin(), parPlace.end(), [](const LigneRstPerf *a, const LigneRstPerf *b) {
            return std::tie(a->noCourse, a->place, a->noResultat) < std::tie(b->noCourse, b->place, b->noResultat);
        });
        // One counter per race and sex. Places 1 M, 2 F and 3 M give M 1, F 1 and M 2. Upper case
        // lets "m" count with "M". Hors concours results are counted here, unlike in the category
        // count below.
        std::map<std::pair<qint64, QString>, qint64> compteurs;
        for (const LigneRstPerf *l : parPlace) {
            const QString s = l->sexe.toUpper();
            if (s == u"M" || s == u"F")
                placeSexe.insert(l->noResultat, ++compteurs[{l->noCourse, s}]);
        }
    }
    // Place in category: the rows of one race, category and sex, hors
    // concours not counted.
    {
        // A new counter starts at 0 and is raised by results in competition. With a first, a hors
        // concours and another normal row the values are 1, 1 and 2. The middle value is stored
        // but not shown, since sectionRST leaves that attribute empty for hors concours.
        std::map<std::tuple<qint64, QString, QString>, qint64> compteurs;
        for (const LigneRstPerf &l : lignes) {
            qint64 &n = compteurs[{l.noCourse, l.categorie, l.sexe}];
            if (!l.hc)
                ++n;
            placeCategorie.insert(l.noResultat, n);
        }
    }
    return places;
}

// How the team results of the competition name their team: the join to
// tEquipe and the column that keys the team.
struct JointureEquipePerf {
    // Written for the aliases q (tEquipe) and r (tResultatEquipe), which the queries that take it
    // must use.
    QString jointure;
    // The column whose text begins the team's key in dicoEQG. sectionEQG and sectionEEG both
    // select it as keyequipequalif, and so find the same entry.
    QString cle;
    // True when teams are joined by their own number. sectionEQG can then read the team's club.
    bool parClub = false;
};

// The composition method decides what a team result's name stands for: teams are joined by number
// under method 0, and by a region or department code held in nomequipe under methods 1 and 2.
JointureEquipePerf jointureEquipePerf(const RunExportPerf &run)
{
    const QString methode = run.competition.value(QStringLiteral("methodecompositionequipe")).toString().trimmed();
    // A competition without a stored method is treated like method 0.
    if (methode == u"0" || methode.isEmpty())
        return {QStringLiteral("q.noequipe = r.noequipe"), QStringLiteral("r.noequipe"), true};
    if (methode == u"1")
        return {QStringLiteral("q.noligue = r.nomequipe"), QStringLiteral("r.nomequipe"), false};
    if (methode == u"2")
        return {QStringLiteral("q.nodept = r.nomequipe"), QStringLiteral("r.nomequipe"), false};
    // An unknown method ends the section with an error instead of guessing a join. EEG and RST_EEG
    // ask for the join before they write anything, whereas EQG does so after its first pass and
    // only for composed teams.
    throw Error(kEchecSectionPerf, QStringLiteral("Méthode de composition des équipes inconnue : %1").arg(methode));
}

// Decides the form of the team key as well as whether sectionEQG makes its second pass. sectionEEG
// must use the same answer, or it would look up keys that were not stored.
bool equipesComposees(const RunExportPerf &run)
{
    // A null or empty method converts to 0, so the automatic flag alone then decides.
    return run.competition.value(QStringLiteral("methodecompositionequipe")).toString().trimmed().toInt() != 0 ||
           vraiPerf(run.competition.value(QStringLiteral("compositionautoequipe")));
}

// The team results with a score in the scope, from teams not left out of
// the ranking.
// Its columns, in order.
enum ColonneResultatEquipePerf {
    // Positions in the select list of resultatsEquipePerf, shared by sectionEEG and sectionRSTEEG.
    // The team key stands last because its column is appended to the text after the fixed ones.
    cNoResultatEquipe,
    cIndiceEquipe,
    cCourse,
    cPerformanceCumul,
    cPerformanceCumulN,
    cPlaceEquipe,
    cPlaceCumul,
    cPlaceCumulN,
    cDetailC,
    cDetailNC,
    cClassementPt,
    cQualifEquipe,
    cCompetition,
    cEpreuveDuree,
    cEpAdapteJeune,
    cUniteResEquipe,
    cFiltre,
    cCleEquipe
};

// The text and its values travel together because the query is run twice, once to count the rows
// and once to read them.
struct RequetePerf {
    QString sql;
    QVariantList params;
};

// sectionEEG asks with parResultat set, which lets a single-result scope narrow the team results.
// sectionRSTEEG asks without it and gets those of the whole race.
RequetePerf resultatsEquipePerf(RunExportPerf &run, const JointureEquipePerf &j, bool parResultat)
{
    QVariantList params;
    const QString portee = parResultat ? porteeParResultat(run.portee, params, porteeCourseOuCompetition)
                                       : porteeCourseOuCompetition(run.portee, params);
    // Placeholders are bound by position. The scope stands before the two tests on the missing
    // value in the text, so these two values must be added after the scope has added its own.
    params << kDureeAbsente << kDureeAbsente;
    // A team result with four members meets four rows of tResultat, and DISTINCT folds them back
    // into one; the outer join keeps a team result that no member points to. The score tested
    // depends on the ranking kind: the points for P, the time or distance for T. Another kind lets
    // no row through. Unfiltered rankings of a race come before those of its filters.
    return {
        QStringLiteral("SELECT DISTINCT r.noresultatequipe, r.indiceequipe, r.nocourse, r.performancecumul, "
                       "r.performancecumuln, r.place, r.placecumul, r.placecumuln, r.detailc, r.detailnc, "
                       "c.classementpt, r.qualif, e.nocompetition, c.epreuveduree, c.epadaptejeune, "
                       "c.uniteresequipe, r.nofiltre, ") +
            j.cle + QStringLiteral(" AS keyequipequalif FROM tResultatEquipe r LEFT JOIN tEquipe q ON ") + j.jointure +
            QStringLiteral(" LEFT JOIN tResultat s ON s.noresultatequipe = r.noresultatequipe "
                           "JOIN tCourse c ON c.nocourse = r.nocourse JOIN tEpreuveCompetitionInd e ON "
                           "e.noepreuvecompetition = c.noepreuvecompetitionind "
                           "WHERE (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)") +
            portee +
            // A team never marked (Null: the entries import makes its teams
            // so) is not excluded, as the ranking and the podiums read it; a
            // team result that meets no team row stays out.
            QStringLiteral(" AND q.noequipe IS NOT NULL AND COALESCE(q.classementeq, 0) = 0 AND ((c.classementpt = 'P' "
                           "AND r.placecumuln IS NOT NULL "
                           "AND r.placecumuln <> ?) OR (c.classementpt = 'T' AND r.performancecumuln IS NOT NULL "
                           "AND r.performancecumuln <> ?)) "
                           "ORDER BY r.nocourse, r.nofiltre IS NOT NULL, r.nofiltre, r.noresultatequipe"),
        params};
}

// The bibs of a team's counted members: each number right after a "(".
QList<qint64> dossardsDetailPerf(const QString &detail)
{
    // "Durand (12), Martin (7)" gives 12 and 7, in the order of the text. A bib that appears twice
    // is returned twice.
    QList<qint64> dossards;
    // The search goes on just after each bracket found, so it ends when no further one exists.
    for (qsizetype i = detail.indexOf(QLatin1Char('(')); i >= 0; i = detail.indexOf(QLatin1Char('('), i + 1)) {
        qsizetype fin = i + 1;
        while (fin < detail.size() && detail.at(fin).isDigit() && detail.at(fin).unicode() < 128)
            ++fin;
        // Digits are limited to the ASCII ones by the loop above. A bracket not followed by a
        // digit gives an empty text and so the number 0, which is looked up like any other bib.
        dossards << detail.mid(i + 1, fin - i - 1).toLongLong();
    }
    return dossards;
}

} // namespace

// Reads dicoEQG and clesEEG, which sectionEQG and sectionEEG fill, so both must have run first.
// Otherwise the references to teams and team results would stay empty.
void sectionRST(RunExportPerf &run)
{
    if (run.ekiden)
        return sectionRSTEkiden(run);
    const QList<LigneRstPerf> &lignes = lignesRstCommunes(run);
    // Computed on the whole list, before the rows outside a single-result scope are skipped, so a
    // lone result keeps the places it has in its race.
    const PlacesRstPerf places = placesRstPerf(lignes);
    const QHash<qint64, qint64> &placeSexe = places.sexe;
    const QHash<qint64, qint64> &placeCategorie = places.categorie;
    // The list may hold a whole race for a single result, so its size would be the wrong total in
    // that case.
    const qint64 total = run.portee.noResultat != 0 ? 1 : lignes.size();
    qint64 position = 0;
    for (const LigneRstPerf &l : lignes) {
        if (run.portee.noResultat != 0 && l.noResultat != run.portee.noResultat)
            continue;
        // A status typed in place of a performance. Its stored place still goes out in place, but
        // the shown place stays empty.
        const bool statut = GetCodeStatutPerf(l.performance).has_value();
        // The key has the form that the first pass of sectionEQG stores: team 9 is found under
        // "9_K". A result without a team gives the end iterator, the same as a team that was not
        // exported, and both leave the reference empty.
        const auto eqg = l.noEquipe ? run.dicoEQG.constFind(QString::number(*l.noEquipe) + QStringLiteral("_K"))
                                    : run.dicoEQG.constEnd();
        const auto sexe = placeSexe.constFind(l.noResultat);
        // Four places go out, each with its own rule. A hors concours result with stored place 5
        // gets HC as shown place, 5 as raw place, no place in category, and still its place in
        // sex. Youth races show neither a place nor a place in category. References to rows that
        // were not written are left empty, so the file does not point to missing elements.
        ecrireRstPerf(run, l.noResultat,
                      {.stRef = QString::number(l.noCourse),
                       .eqgRef = eqg != run.dicoEQG.constEnd() ? QString::number(*eqg) : QString(),
                       // Its own team result, when that was written.
                       .eegRef = l.noResultatEquipe && run.clesEEG.contains(*l.noResultatEquipe)
                                     ? QString::number(*l.noResultatEquipe)
                                     : QString(),
                       .paRef = l.noAthlete ? QString::number(*l.noAthlete) : QString(),
                       .placeC = l.hc                ? QStringLiteral("HC")
                                 : statut || l.jeune ? QString()
                                                     : QString::number(l.place),
                       .place = QString::number(l.place),
                       .placeCat = l.hc || l.jeune || l.place >= kPremierePlaceStatut
                                       ? QString()
                                       : QString::number(placeCategorie.value(l.noResultat)),
                       .placeSexe = sexe != placeSexe.constEnd() ? QString::number(*sexe) : QString(),
                       .perf = l.perf,
                       .perfC = l.performance,
                       .qualif = l.qualif,
                       .tEng = QStringLiteral("0"),
                       .nomEquipe = QString(),
                       .perfReelC = l.tpsReelFormate,
                       .perfReelA = l.tpsReel});
        // Counts the results written, not the rows passed over, to stay within the total above.
        run.progression(position++, total);
    }
}

// Walks the same shared list with the same filter as sectionRST, so performances come out in the
// order of the results they belong to.
void sectionPRF(RunExportPerf &run)
{
    if (run.ekiden)
        return sectionPRFEkiden(run);
    const QList<LigneRstPerf> &lignes = lignesRstCommunes(run);
    const qint64 total = run.portee.noResultat != 0 ? 1 : lignes.size();
    qint64 position = 0;
    for (const LigneRstPerf &l : lignes) {
        if (run.portee.noResultat != 0 && l.noResultat != run.portee.noResultat)
            continue;
        ecrirePrfPerf(run, l.noResultat,
                      {.perf = l.perf, .perfC = l.performance, .perfReelC = l.tpsReelFormate, .perfReelA = l.tpsReel});
        run.progression(position++, total);
    }
}

// The team rankings of the scope's races, then of their filters.
void sectionEG(RunExportPerf &run)
{
    // The section deals with individual competitions. Under Ekiden management it writes nothing
    // and leaves its dictionaries as they are.
    if (run.ekiden)
        return;
    QVariantList params;
    const QString portee = porteeCourseOuCompetition(run.portee, params);
    // One row per race and filter, whatever the number of teams ranked. A row without a filter is
    // the race's own ranking. Sorting on "nomfiltre IS NOT NULL" puts it before the filter
    // rankings, and premierEG below relies on that order.
    LignesPerf q(
        run.db,
        QStringLiteral("SELECT DISTINCT c.nocourse, c.nomcourse, c.categorie, c.sexe, c.ordreedit, c.typecross, "
                       "c.coursescinder, f.nofiltre AS nofiltreeg, f.nomfiltre, t.notypecompet, "
                       "t.cpteinchallengenat, e.nomepreuve FROM tCompetition t "
                       "JOIN tEpreuveCompetitionInd e ON e.nocompetition = t.nocompetition "
                       "JOIN tCourse c ON c.noepreuvecompetitionind = e.noepreuvecompetition "
                       "JOIN tResultatEquipe r ON r.nocourse = c.nocourse "
                       "LEFT JOIN tFiltreEquipe f ON f.nofiltre = r.nofiltre "
                       "WHERE (c.coursescinder IS NULL OR c.nocourse = c.coursescinder) "
                       "AND r.placecumuln IS NOT NULL") +
            portee +
            // Event and filter names in French order, as every list of names.
            QStringLiteral(" ORDER BY e.nomepreuve") + names::kCollate +
            QStringLiteral(", c.nocourse, f.nomfiltre IS NOT NULL, f.nomfiltre") + names::kCollate +
            QStringLiteral(", f.nofiltre"),
        params);
    // Positions in the select list above. The last name is the count of the columns kept: the
    // twelfth, nomepreuve, is selected for the sort and not copied.
    enum {
        cCourseEG,
        cNomCourse,
        cCategorieEG,
        cSexeEG,
        cOrdreEdit,
        cTypeCross,
        cCourseScinder,
        cFiltreEG,
        cNomFiltre,
        cTypeCompet,
        cChallenge,
        cNombreEG
    };
    // Read whole first: the filter rankings are numbered after the last race.
    QList<QVariantList> lignes;
    // Ends as the highest race number read. With races 12 and 15, the filter rankings get 16, 17
    // and so on, and cannot collide with a race's own key.
    qint64 compteur = 0;
    while (q.next()) {
        QVariantList &ligne = lignes.emplace_back();
        for (int c = 0; c < cNombreEG; ++c)
            ligne.append(q.valeur(c));
        compteur = std::max(compteur, q.entier(cCourseEG));
    }
    for (qsizetype position = 0; position < lignes.size(); ++position) {
        const QVariantList &ligne = lignes.at(position);
        const auto f = [&ligne](int colonne) { return ligne.at(colonne); };
        const qint64 course = f(cCourseEG).toLongLong();
        // A ranking without a filter takes the race number as its key. sectionEEG relies on this
        // when it refers to such a ranking by its race.
        qint64 cle = course;
        QString libelle = f(cNomCourse).toString();
        // A filter ranking gets a new number and the filter's name after the race's: "Cross -
        // Jeunes". One that is skipped uses up no number.
        if (!f(cFiltreEG).isNull()) {
            // A challenge counts the filter rankings of split races only.
            if (f(cCourseScinder).isNull() && vraiPerf(f(cChallenge)))
                continue;
            cle = ++compteur;
            // Kept for sectionEEG, which knows a team result's filter number but not the key given
            // here.
            run.dicoEGFiltre.insert(f(cFiltreEG).toLongLong(), cle);
            libelle += QStringLiteral(" - ") + f(cNomFiltre).toString();
        }
        // The first ranking written for a race represents it: its own ranking when there is one,
        // else its first filter ranking. EGREF2 below and the EGREF of the ECS section both use
        // it.
        if (!run.premierEG.contains(course))
            run.premierEG.insert(course, cle);
        const QString defi = vraiPerf(f(cChallenge)) ? QStringLiteral("CRO") : QString();
        const QString typeCross = f(cTypeCross).toString();
        AttributsXml a;
        a.add(QStringLiteral("EGREF"), cle);
        a.add(QStringLiteral("EGLIB"), libelle);
        a.add(QStringLiteral("EGCAT"), f(cCategorieEG));
        a.add(QStringLiteral("EGSEX"), f(cSexeEG));
        a.add(QStringLiteral("EGORD"), f(cOrdreEdit));
        a.add(QStringLiteral("EGREF2"), run.premierEG.value(course));
        a.add(QStringLiteral("EGCCHA"), defi);
        a.add(QStringLiteral("EGCCRI"), defi);
        a.add(QStringLiteral("EGCOFF"), QString());
        // The same rule as typeCross() for races: in a competition of type 1, whatever is not CC
        // goes out as CL.
        a.add(QStringLiteral("EGTCRO"),
              f(cTypeCompet).toInt() == 1 && typeCross != u"CC" ? QStringLiteral("CL") : typeCross);
        run.element(QStringLiteral("EG"), a);
        // Remembers the keys that were written, so that sectionEEG can drop a reference to a
        // ranking that has no element.
        run.clesEG.insert(cle);
        run.progression(position, lignes.size());
    }
}

// Works in two passes: the teams that placed results were entered for, then, if teams are
// composed, those of the team results. Both fill dicoEQG, but with keys of different form.
void sectionEQG(RunExportPerf &run)
{
    if (run.ekiden)
        return;
    QVariantList params;
    QString portee = porteeParResultat(run.portee, params, porteeCourseOuCompetition);
    const QString sqlClubs =
        QStringLiteral("SELECT DISTINCT q.noequipe, q.nocompetition, q.nomequipe, q.indiceequipe, q.noclub "
                       "FROM tEquipe q JOIN tEngagement_Individuel g ON g.noequipe = q.noequipe "
                       "JOIN tResultat s ON s.noengagement = g.noengagement JOIN tCourse c ON c.nocourse = "
                       "s.nocourse JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = "
                       "c.noepreuvecompetitionind WHERE s.place IS NOT NULL "
                       "AND (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)") +
        portee + QStringLiteral(" ORDER BY q.noequipe");
    // The same text and parameters serve for counting and for reading.
    const qint64 totalClubs = compterLignesPerf(run.db, sqlClubs, params);
    QSqlQuery q = run.db.query(sqlClubs, params);
    qint64 compteur = 0;
    for (qint64 position = 0; q.next(); ++position) {
        const qint64 no = q.value(0).toLongLong();
        AttributsXml a;
        a.add(QStringLiteral("EQGREF"), no);
        a.add(QStringLiteral("EQGCC"), q.value(1));
        a.add(QStringLiteral("EQGNOM"), nomEquipePerf(q.value(2), q.value(3)));
        a.add(QStringLiteral("EQGCLUB"), q.value(4));
        run.element(QStringLiteral("EQG"), a);
        run.progression(position, totalClubs);
        // Keeps the highest team number, so the composed teams can be numbered after it: with
        // teams 4 and 9, the first composed one gets 10.
        compteur = std::max(compteur, no);
        // Stored under the plain team number, as "9_K". sectionRST looks results up by this form,
        // and so does sectionEEG when teams are not composed.
        run.dicoEQG.insert(QString::number(no) + QStringLiteral("_K"), no);
    }
    if (!equipesComposees(run))
        return;
    const JointureEquipePerf j = jointureEquipePerf(run);
    // The list still holds the values of the first query, and the scope helper appends to it.
    // Without clearing, the second query would get the wrong values.
    params.clear();
    // A single result does not narrow this pass, unlike the first: it uses the race or competition
    // scope.
    portee = porteeCourseOuCompetition(run.portee, params);
    // The club is read only when teams are joined by their own number. Joined by region or
    // department code, a team result can meet teams of several clubs, and DISTINCT would then
    // return a row for each of them. NULL keeps the fourth column in place, as the sort refers to
    // it by position.
    const QString sqlComposees =
        QStringLiteral("SELECT DISTINCT r.nomequipe, r.indiceequipe, e.nocompetition, ") +
        (j.parClub ? QStringLiteral("q.noclub") : QStringLiteral("NULL")) + QStringLiteral(", ") + j.cle +
        QStringLiteral(" AS keyequipequalif FROM tResultatEquipe r LEFT JOIN tEquipe q ON ") + j.jointure +
        QStringLiteral(" JOIN tCourse c ON c.nocourse = r.nocourse JOIN tEpreuveCompetitionInd e ON "
                       "e.noepreuvecompetition = c.noepreuvecompetitionind WHERE r.place IS NOT NULL "
                       "AND (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)") +
        portee + QStringLiteral(" ORDER BY keyequipequalif, r.indiceequipe, r.nomequipe, 4");
    const qint64 totalComposees = compterLignesPerf(run.db, sqlComposees, params);
    QSqlQuery composees = run.db.query(sqlComposees, params);
    for (qint64 position = 0; composees.next(); ++position) {
        // Key and index together name a composed team: key 33 with index 2 gives "33_2_K".
        // sectionEEG builds the same text to find it, so the two must be changed together.
        const QString cle =
            composees.value(4).toString() + QStringLiteral("_") + composees.value(1).toString() + QStringLiteral("_K");
        AttributsXml a;
        a.add(QStringLiteral("EQGREF"), ++compteur);
        a.add(QStringLiteral("EQGCC"), composees.value(2));
        a.add(QStringLiteral("EQGNOM"), nomEquipePerf(composees.value(0), composees.value(1)));
        a.add(QStringLiteral("EQGCLUB"), composees.value(3));
        run.element(QStringLiteral("EQG"), a);
        run.progression(position, totalComposees);
        // A second row of one team key (the same team under another name or
        // club) ends the section once its element is written.
        if (run.dicoEQG.contains(cle))
            throw Error(kCleEnDouble, QStringLiteral("Cette clé est déjà associée à un élément de cette collection."),
                        QStringLiteral("EQG"));
        // Stored after the element is written and the duplicate check is passed, so an entry is
        // not replaced by a later row.
        run.dicoEQG.insert(cle, compteur);
    }
}

// Refers to the rankings and teams written before, so sectionEG and sectionEQG must run first. It
// records in turn the team results that sectionRST may refer to.
void sectionEEG(RunExportPerf &run)
{
    if (run.ekiden)
        return;
    const JointureEquipePerf j = jointureEquipePerf(run);
    const bool composees = equipesComposees(run);
    // Asks for the narrow scope: for a single result, the query is limited through that result and
    // not just through its race.
    const RequetePerf requete = resultatsEquipePerf(run, j, true);
    const qint64 total = compterLignesPerf(run.db, requete.sql, requete.params);
    LignesPerf q(run.db, requete.sql, requete.params);
    const auto f = [&q](int colonne) { return q.valeur(colonne); };
    for (qint64 position = 0; q.next(); ++position) {
        // Starts null. A ranking without filter is known by its race number, one with a filter by
        // the number sectionEG gave it. A filter that was not numbered leaves it null.
        QVariant eg;
        if (f(cFiltre).isNull())
            eg = f(cCourse);
        else if (run.dicoEGFiltre.contains(f(cFiltre).toLongLong()))
            eg = run.dicoEGFiltre.value(f(cFiltre).toLongLong());
        // A ranking without its EG element is named by nobody.
        if (!eg.isNull() && !run.clesEG.contains(eg.toLongLong()))
            eg = QVariant();
        // Must match what sectionEQG stored: "33_2_K" with the index for composed teams, "33_K"
        // without it otherwise. A key that is not found gives a null team reference further down.
        const QString cle = f(cCleEquipe).toString() +
                            (composees ? QStringLiteral("_") + f(cIndiceEquipe).toString() : QString()) +
                            QStringLiteral("_K");
        // P ranks by points and reads the cumulated places. The query lets through just P and T,
        // so the other case here is T.
        const bool places = f(cClassementPt).toString() == u"P";
        QVariant perf = places ? f(cPlaceCumulN) : f(cPerformanceCumulN);
        // A distance run in a fixed time is written negative, as for single results: 52000 becomes
        // -52000. Points are left alone, since for them the sign would mean nothing.
        if (f(cClassementPt).toString() == u"T" && vraiPerf(f(cEpreuveDuree)) && !perf.isNull())
            perf = -perf.toLongLong();
        // Points get a unit after the number, "27" giving "27pt", or the race's own unit for a
        // youth race. A time or distance goes out as it is stored.
        const QString perfTexte =
            places ? f(cPlaceCumul).toString() +
                         (vraiPerf(f(cEpAdapteJeune)) ? f(cUniteResEquipe).toString() : QStringLiteral("pt"))
                   : f(cPerformanceCumul).toString();
        AttributsXml a;
        a.add(QStringLiteral("EEGREF"), f(cNoResultatEquipe));
        a.add(QStringLiteral("EGREF"), eg);
        a.add(QStringLiteral("EQGREF"), run.dicoEQG.contains(cle) ? QVariant(run.dicoEQG.value(cle)) : QVariant());
        a.add(QStringLiteral("EEGPERF"), perf);
        a.add(QStringLiteral("EEGPERFC"), perfTexte);
        // The place goes out twice with the same value: teams have no separate shown place such as
        // HC.
        a.add(QStringLiteral("EEGPLACE"), f(cPlaceEquipe));
        a.add(QStringLiteral("EEGPLACEC"), f(cPlaceEquipe));
        a.add(QStringLiteral("EEGQUA"), f(cQualifEquipe));
        a.add(QStringLiteral("EEGDEQUC"), f(cDetailC));
        a.add(QStringLiteral("EEGDEQUN"), f(cDetailNC));
        run.element(QStringLiteral("EEG"), a);
        // Lets sectionRST refer to this team result, now that its element exists.
        run.clesEEG.insert(f(cNoResultatEquipe).toLongLong());
        // One team result is enough for the export to count as having content.
        run.exporte = true;
        run.progression(position, total);
    }
}

// Links a team result to the results of its counted members. The detail text holds bibs, not
// result numbers, so they are matched by race and bib.
void sectionRSTEEG(RunExportPerf &run)
{
    if (run.ekiden)
        return;
    const JointureEquipePerf j = jointureEquipePerf(run);
    // The results of the competition by race and bib, a team result's own
    // member first when two share a bib.
    QHash<std::pair<qint64, qint64>, QList<std::pair<qint64, qint64>>> parDossard;
    {
        // Reads the whole competition whatever the scope. The sort by result number puts the
        // lowest first in each list, which makes it the fixed choice when a bib is shared. A
        // result without a team result is stored with -1 to mark that it has none.
        LignesPerf s(run.db,
                     QStringLiteral("SELECT s.noresultat, g.dossard, s.nocourse, s.noresultatequipe FROM tResultat s "
                                    "JOIN tEngagement_Individuel g ON g.noengagement = s.noengagement "
                                    "JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = g.noepreuvecompetition "
                                    "WHERE e.nocompetition = ? AND g.dossard IS NOT NULL ORDER BY s.noresultat"),
                     {run.portee.noCompetition});
        while (s.next())
            parDossard[{s.entier(2), s.entier(1)}].append({s.entier(0), s.nul(3) ? -1 : s.entier(3)});
    }
    // Runs on from one team to the next without starting again, so LRSTREF stays unique within the
    // section.
    qint64 membre = 1;
    // Every team result of the scope's races, the race of the one result
    // exported included.
    const RequetePerf requete = resultatsEquipePerf(run, j, false);
    const qint64 total = compterLignesPerf(run.db, requete.sql, requete.params);
    LignesPerf q(run.db, requete.sql, requete.params);
    for (qint64 position = 0; q.next(); ++position) {
        const qint64 equipe = q.entier(cNoResultatEquipe);
        const qint64 course = q.entier(cCourse);
        // Only the text of the counted members is searched; the detail of the members who did not
        // count is not read here.
        for (const qint64 dossard : dossardsDetailPerf(q.texte(cDetailC))) {
            // A bib with no result in this race is passed over without an element, and the other
            // members are still written.
            const auto it = parDossard.constFind({course, dossard});
            if (it == parDossard.constEnd())
                continue;
            // If results 101 and 130 share a bib and 130 belongs to team result 7, then 7 is
            // linked to 130. A team result that neither belongs to falls back on 101, the first by
            // number.
            qint64 resultat = it->first().first;
            for (const auto &[no, propre] : *it)
                if (propre == equipe) {
                    resultat = no;
                    break;
                }
            AttributsXml a;
            a.add(QStringLiteral("LRSTREF"), membre++);
            a.add(QStringLiteral("RSTREF"), resultat);
            a.add(QStringLiteral("EEGREF"), equipe);
            run.element(QStringLiteral("RST_EEG"), a);
        }
        // Progress moves by team result, not by member, which is what the total above counts.
        run.progression(position, total);
    }
}

} // namespace qp::exchange::perf
