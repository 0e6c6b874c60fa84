/*
 * Builds the rows printed for an ekiden, as maps keyed by lower-case column names. The results
 * sheet takes its teams from GetEquipesEkiden and their times from CalculerTempsEquipes, joined by
 * noEngagement, and comes either as a ranking after a given leg or as the final result with
 * optional leg details. The qualification sheet pairs a list of events with a list of qualified
 * teams, tied together by the number of each event's first race. CoursesJusqua supplies the names
 * of the legs up to a given one.
 */
#include "rules/ImpressionEkiden.h"

#include "core/Names.h"
#include "platform/Database.h"

#include <algorithm>

namespace qp::rules
{

namespace
{
// Holds the team's stored values; the callers overwrite what they calculate themselves and add
// dossarddiz, which is not set here.
QVariantMap ligneEquipeEk(const EquipeEkidenRow &e)
{
    QVariantMap m;
    m.insert(QStringLiteral("noengagement"), e.noEngagement);
    m.insert(QStringLiteral("noepreuvecompetition"), e.noEpreuveCompetition);
    m.insert(QStringLiteral("noequipe"), e.noEquipe);
    m.insert(QStringLiteral("nomequipe"), e.nomEquipe);
    m.insert(QStringLiteral("indiceequipe"), e.indiceEquipe);
    m.insert(QStringLiteral("noclub"), e.noClub);
    m.insert(QStringLiteral("noligue"), e.noLigue);
    m.insert(QStringLiteral("nodept"), e.noDept);
    m.insert(QStringLiteral("typeparticipant"), e.typeParticipant);
    m.insert(QStringLiteral("categorie"), e.categorie);
    m.insert(QStringLiteral("sexe"), e.sexe);
    m.insert(QStringLiteral("commentaire"), e.commentaire);
    m.insert(QStringLiteral("performancecumuln"), e.performanceCumulN);
    m.insert(QStringLiteral("performancecumul"), e.performanceCumul);
    m.insert(QStringLiteral("place"), e.place);
    m.insert(QStringLiteral("detailc"), e.detailC);
    m.insert(QStringLiteral("qualif"), e.qualif);
    m.insert(QStringLiteral("record"), e.record);
    m.insert(QStringLiteral("commentaireepreuve"), e.commentaireEpreuve);
    m.insert(QStringLiteral("ordreedit"), 0);
    // Ten leg columns, five names with suffix 0 or 1, start out empty. A line with one leg, or
    // with none, therefore has the same keys as a full one.
    for (const char *colonne : {"nomcourse", "performance", "nomprenom", "categoriesexe", "licence"})
        for (int b = 0; b < 2; ++b)
            m.insert(QLatin1String(colonne) + QString::number(b), QString());
    return m;
}

// Fills one half of a print line, b being 0 for the first leg on it and 1 for the second; another
// value would create columns that ligneEquipeEk does not prepare.
void remplirParcours(QVariantMap &ligne, int b, const DetailParcours &d)
{
    const QString s = QString::number(b);
    ligne.insert(QStringLiteral("nomcourse") + s, d.nomCourse + QStringLiteral(" :"));
    ligne.insert(QStringLiteral("performance") + s, d.performance);
    ligne.insert(QStringLiteral("nomprenom") + s, d.nomPrenom);
    ligne.insert(QStringLiteral("categoriesexe") + s, d.categorie + d.sexe);
    ligne.insert(QStringLiteral("licence") + s, d.licence);
}

// Print order: by place, the teams without one last (first, they would
// head the sheet above the winner). Lines of one place keep the order they
// were made in, team after team and each team's legs in order: sorting them
// by their legs would interleave the lines of teams without a place, and
// the print, which heads each team's lines, would cut them apart.
bool avantImpressionEk(const QVariantMap &a, const QVariantMap &b)
{
    const QVariant pa = a.value(QStringLiteral("place"));
    const QVariant pb = b.value(QStringLiteral("place"));
    if (pa.isNull() != pb.isNull())
        return pb.isNull();
    // Two lines without a place compare as equal both ways round, which the sort needs in order to
    // keep them as they came.
    return !pa.isNull() && pa.toInt() < pb.toInt();
}
} // namespace

// A jusquA of 1 or more selects the ranking after that leg, with one line a team and the detail
// option ignored. Otherwise the stored totals and places are printed, with the legs two to a line
// if asked for.
QList<QVariantMap> LignesResultatsEkiden(Database &db, qint32 noEpreuveEk, const OptionsImpressionEkiden &options)
{
    const bool intermediaire = options.jusquA >= 1;
    CriteresFiltreEquipe criteres = options.criteres;
    // After a leg, incomplete teams take part: their time stops there.
    if (intermediaire)
        criteres.equipeTouteClasse = true;
    PorteeEquipesEkiden portee{.noEpreuveEk = noEpreuveEk, .criteres = criteres};
    portee.ordre = options.ordre;
    portee.decroissant = options.decroissant;
    const QList<EquipeEkidenRow> equipes = GetEquipesEkiden(db, portee);
    const QHash<qint32, TempsEquipeEkiden> temps = CalculerTempsEquipes(db, noEpreuveEk, options.jusquA);
    const QString formatPerf = FormatPerfEpreuveEkiden(db, noEpreuveEk);

    QList<QVariantMap> lignes;
    if (intermediaire) {
        QList<std::pair<qint32, QVariantMap>> classees;
        for (const EquipeEkidenRow &e : equipes) {
            const TempsEquipeEkiden &t = *temps.constFind(e.noEngagement);
            // A team whose time is not complete for the legs asked for gets neither a line nor a
            // place, so it leaves no gap in the numbering.
            if (!t.complete)
                continue;
            QVariantMap l = ligneEquipeEk(e);
            // The calculated time replaces the stored total, both as a number and as text, since
            // the stored one is not limited to the legs asked for.
            l.insert(QStringLiteral("performancecumuln"), t.temps);
            l.insert(QStringLiteral("performancecumul"),
                     FormaterPerformance(formatPerf, QString::number(t.temps)).texte);
            l.insert(QStringLiteral("detailc"), t.detail);
            l.insert(QStringLiteral("dossarddiz"), t.premierDossard);
            classees.append({t.temps, l});
        }
        // Orders by time, then by noengagement so that equal times print in a steady order. This
        // replaces the order asked for in the options.
        std::stable_sort(classees.begin(), classees.end(), [](const auto &a, const auto &b) {
            if (a.first != b.first)
                return a.first < b.first;
            return a.second.value(QStringLiteral("noengagement")).toInt() <
                   b.second.value(QStringLiteral("noengagement")).toInt();
        });
        qint32 place = 0;
        for (auto &[t, l] : classees) {
            // Places are counted here and overwrite the stored ones. Equal times still get
            // successive places: 3600, 3600 and 3700 give 1, 2 and 3.
            l.insert(QStringLiteral("place"), ++place);
            lignes << l;
        }
        return lignes;
    }
    for (const EquipeEkidenRow &e : equipes) {
        const TempsEquipeEkiden &t = *temps.constFind(e.noEngagement);
        // The team's leg results two by two; one line without them.
        const qsizetype n = options.detail && !t.parcours.isEmpty() ? t.parcours.size() - 1 : 0;
        QVariantMap ligne;
        // n is the index of the last leg, or 0 without details, so the loop runs at least once and
        // a team without legs still gets its line. With five legs, n is 4 and lines are added at i
        // = 1, 3 and 4, with ordreedit 0, 2 and 4; the last one keeps its second half empty.
        for (qsizetype i = 0; i <= n; ++i) {
            if (i % 2 == 0) {
                ligne = ligneEquipeEk(e);
                ligne.insert(QStringLiteral("dossarddiz"), t.premierDossard);
                ligne.insert(QStringLiteral("ordreedit"), qint32(i));
            }
            // The size test matters for a team without legs, where the single pass at i = 0 has
            // nothing to read.
            if (options.detail && i < t.parcours.size())
                remplirParcours(ligne, int(i % 2), t.parcours.at(i));
            if (i % 2 == 1 || i == n)
                lignes << ligne;
        }
    }
    // Place outranks the order asked for in the options, which survives just among teams of equal
    // place or without one. The sort must be stable to keep a team's lines in leg order.
    std::stable_sort(lignes.begin(), lignes.end(), avantImpressionEk);
    return lignes;
}

QStringList CoursesJusqua(Database &db, qint32 noEpreuveEk, qint32 jusquA)
{
    // Leg after leg from the first, the first race of each number; a number
    // missing ends the list.
    const QList<CourseEkiden> courses = GetCoursesEkiden(db, noEpreuveEk);
    QStringList noms;
    for (qint32 k = 1;; ++k) {
        const auto c = std::ranges::find(courses, k, &CourseEkiden::ordreEdit);
        if (c == courses.end())
            break;
        noms << c->nomCourse;
        // A jusquA below 1 never equals k, so the list then runs to the first missing number: legs
        // numbered 1, 2 and 4 give the names of 1 and 2.
        if (k == jusquA)
            break;
    }
    return noms;
}

FeuilleQualifEkiden LignesQualifiesEkiden(Database &db, const PorteeEquipesEkiden &portee, const TriQualif &triCriteres)
{
    FeuilleQualifEkiden feuille;
    // A copy, so that the sheet can impose ascending place order whatever order the caller's scope
    // carries.
    PorteeEquipesEkiden p = portee;
    p.ordre = OrdreEquipesEkiden::Place;
    p.decroissant = false;
    // The events of the sheet by name: each one's first leg.
    const QList<QVariantMap> courses =
        portee.noCompetition != 0
            ? db.rows(QStringLiteral("SELECT c.*, p.NomEpreuve FROM tEpreuveCompetitionEk p JOIN tCourse c "
                                     "ON c.NoEpreuveCompetitionEk = p.NoEpreuveCompetition WHERE p.NoCompetition = ? "
                                     "ORDER BY p.NomEpreuve") +
                          names::kCollate + QStringLiteral(", p.NoEpreuveCompetition, c.OrdreEdit, c.NoCourse"),
                      {portee.noCompetition})
            : db.rows(QStringLiteral("SELECT c.*, p.NomEpreuve FROM tEpreuveCompetitionEk p JOIN tCourse c "
                                     "ON c.NoEpreuveCompetitionEk = p.NoEpreuveCompetition "
                                     "WHERE p.NoEpreuveCompetition = ? ORDER BY c.OrdreEdit, c.NoCourse"),
                      {portee.noEpreuveEk});
    // Rows of one event arrive together, sorted by OrdreEdit, so the first one met is its first
    // leg and the later ones are skipped. NoEpreuveCompetition in the sort keeps two events of the
    // same name from mixing.
    QHash<qint32, qint32> premiereCourse;
    for (const QVariantMap &c : courses) {
        const qint32 ep = c.value(QStringLiteral("noepreuvecompetitionek")).toInt();
        if (premiereCourse.contains(ep))
            continue;
        premiereCourse.insert(ep, c.value(QStringLiteral("nocourse")).toInt());
        // The sheet's event is its first race's row with the event name and the qualification
        // conditions added.
        QVariantMap l = c;
        l.insert(QStringLiteral("condqualif"), ConditionsQualifEkiden(db, ep, triCriteres));
        feuille.epreuves << l;
    }
    for (const EquipeEkidenRow &e : GetEquipesEkiden(db, p)) {
        // The comparison is exact and case-sensitive: any other mark, or none, leaves the team off
        // the sheet.
        if (e.qualif != QLatin1String("q"))
            continue;
        QVariantMap l;
        l.insert(QStringLiteral("place"), e.place);
        l.insert(QStringLiteral("noequipe"), e.noEquipe);
        l.insert(QStringLiteral("nomequipe"), e.nomEquipe);
        l.insert(QStringLiteral("indiceequipe"), e.indiceEquipe);
        l.insert(QStringLiteral("noclub"), e.noClub);
        l.insert(QStringLiteral("detailc"), e.detailC);
        l.insert(QStringLiteral("liguedept"), e.noLigue + QStringLiteral(" / ") + e.noDept);
        l.insert(QStringLiteral("cumul"), e.performanceCumul);
        l.insert(QStringLiteral("libperfcumul"), QStringLiteral("Temps"));
        // Ties the team to its event's entry in epreuves. An event without a race has no entry
        // there, because of the inner join, and its teams get 0.
        l.insert(QStringLiteral("nocourse"), premiereCourse.value(e.noEpreuveCompetition));
        feuille.equipes << l;
    }
    return feuille;
}

} // namespace qp::rules
