#include "model/results/ListesChrono.h"

#include "core/Performance.h"
#include "grid/GridModel.h"
#include "model/events/cEpreuve.h"
#include "platform/Database.h"
#include "rules/DetailTours.h"
#include "rules/EditionResultats.h"
#include "rules/LignesClassees.h"
#include "rules/Numerotation.h"
#include "rules/PlagesCourse.h"
#include "rules/RequeteResultats.h"

#include <QHash>
#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

namespace qp::results
{

// The list rules live below the objects; this file only drives them.
using namespace qp::rules;

namespace
{

// The performance's text in the mask, as the database keeps it (Null for
// none); nothing when the mask refuses it (a negative time). A refused time
// is never written: stored without its text it would rank first. The
// refusal is told (1013) once the list is in.
std::optional<QVariant> formater(const QString &mask, const QVariant &performance, qint64 ligne,
                                 QList<Finding> &constats)
{
    try {
        const QString texte = FormaterPerformance(mask, QString::number(performance.toLongLong())).texte;
        return texte.isNull() ? QVariant() : QVariant(texte);
    } catch (const Error &) {
        constats << Finding{
            .message = kFormatPerfNonValide, .field = QStringLiteral("performance"), .row = static_cast<int>(ligne)};
        return std::nullopt;
    }
}

// The statements of a list, prepared once for all its lines.
struct Ecritures {
    Statement temps;
    Statement ligne;
    Statement ligneAvecTemps;
    Statement ligneDansPlage;
    Statement decalage;
    Statement place;
    Statement remplir;
    Statement remplirAvecTemps;
    Statement dansPlage;
    Statement decalagePlage;
    Statement hc;

    explicit Ecritures(Database &db)
        // The row is already the race's: its race (an indexed key with its
        // parent check) is left as it is.
        : temps(db, QStringLiteral("UPDATE tResultat SET performancen = ?, performance = ?, tpsofficiel = ?, "
                                   "tpsofficielformate = ? WHERE noresultat = ?")),
          ligne(db, QStringLiteral("INSERT INTO tResultat (nocourse, place, noengagement) VALUES (?, ?, ?)")),
          ligneAvecTemps(db, QStringLiteral("INSERT INTO tResultat (nocourse, place, noengagement, performancen, "
                                            "performance, tpsofficiel, tpsofficielformate) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)")),
          ligneDansPlage(db, QStringLiteral("INSERT INTO tResultat (nocourse, place, noengagement, noplageresultat, "
                                            "placeplage) VALUES (?, ?, ?, ?, ?)")),
          decalage(db, QStringLiteral("UPDATE tResultat SET place = place + 1 WHERE noresultat = ?")),
          place(db, QStringLiteral("UPDATE tResultat SET place = ? WHERE noresultat = ?")),
          remplir(db, QStringLiteral("UPDATE tResultat SET place = ?, noengagement = ? WHERE noresultat = ?")),
          remplirAvecTemps(db, QStringLiteral("UPDATE tResultat SET place = ?, noengagement = ?, performancen = ?, "
                                              "performance = ?, tpsofficiel = ?, tpsofficielformate = ? "
                                              "WHERE noresultat = ?")),
          dansPlage(db,
                    QStringLiteral("UPDATE tResultat SET noplageresultat = ?, placeplage = ? WHERE noresultat = ?")),
          decalagePlage(db, QStringLiteral("UPDATE tResultat SET placeplage = placeplage + 1 WHERE nocourse = ? AND "
                                           "noplageresultat = ? AND placeplage >= ?")),
          hc(db, QStringLiteral("SELECT hc FROM tEngagement_Individuel WHERE noengagement = ?"))
    {
    }
};

void ecrireTemps(Ecritures &e, qint64 noResultat, const QVariant &performancen, const QVariant &texte)
{
    e.temps.exec({performancen, texte, performancen, texte, noResultat});
}

qint64 nouvelleLigne(Ecritures &e, const rules::ContexteCourse &c, const QVariant &place, const QVariant &noEngagement)
{
    return e.ligne.insert({c.noCourse(), place, noEngagement});
}

QVariant plusUn(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toLongLong() + 1);
}

// The place after `v`, the place of a hors-concours finisher when `apresHc`:
// the runner after him shares it, as the numbering and "Nouveau" give it.
// Counted on past him, that runner would print one place too far (2nd of
// the race shown 3rd), and a bib inserted after him would rank behind the
// runner it finished ahead of.
QVariant placeApres(const QVariant &v, bool apresHc)
{
    return apresHc ? v : plusUn(v);
}

bool engagementHc(Ecritures &e, qint64 noEngagement)
{
    e.hc.select({noEngagement});
    return e.hc.next() && Database::fromStored(e.hc.value(0));
}

// A place to count on from: not a status code (DNF 9999991...), nor none.
bool placeRangee(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() <= kPlaceMaxi;
}

// The first result of each bib in the race, read once: a list of thousands
// of bibs then costs no reading of the race per line.
QHash<qint32, qint64> resultatsParDossard(Database &db, const ContexteCourse &c)
{
    QHash<qint32, qint64> parDossard;
    Statement q(db, QStringLiteral("SELECT e.dossard, MIN(r.noresultat) FROM tResultat r JOIN tEngagement_Individuel e "
                                   "ON e.noengagement = r.noengagement WHERE r.nocourse = ? AND e.dossard IS NOT NULL "
                                   "GROUP BY e.dossard"));
    q.select({c.noCourse()});
    while (q.next())
        parDossard.insert(static_cast<qint32>(q.integer(0)), q.integer(1));
    return parDossard;
}

// Where the entries of the imported bibs come from: the race's event when
// there is one, else the table itself. The event's entries by bib are read
// once, at the first line that needs them, and the entries the list makes
// join them.
struct SourceEngagements {
    events::cEpreuve *epreuve = nullptr;
    const char *liste = "ImportDossard"; // the import an error names
    int crees = 0;
    std::optional<QHash<qint32, qint64>> parDossard{};
};

const QHash<qint32, qint64> &engagementsParDossard(Database &db, const ContexteCourse &c, SourceEngagements &source)
{
    if (!source.parDossard) {
        QHash<qint32, qint64> lus;
        Statement q(db, QStringLiteral("SELECT dossard, MIN(noengagement) FROM tEngagement_Individuel "
                                       "WHERE noepreuvecompetition = ? AND dossard IS NOT NULL GROUP BY dossard"));
        q.select({source.epreuve ? source.epreuve->NoEpreuveCompetition() : c.noEpreuve});
        while (q.next())
            lus.insert(static_cast<qint32>(q.integer(0)), q.integer(1));
        source.parDossard = std::move(lus);
    }
    return *source.parDossard;
}

// The event's entry of the bib, 0 when it has none. Bib 0 as any other: an
// entry of each bib, never two.
qint64 engagementConnu(Database &db, const rules::ContexteCourse &c, SourceEngagements &source, qint32 dossard)
{
    return engagementsParDossard(db, c, source).value(dossard, 0);
}

// The entry of the bib, made (bib only, no athlete) when the event has none.
// An entry the event cannot make stops the whole import, its reason rising
// to the import, which shows it once the write has been undone.
qint64 engagementImporte(Database &db, const rules::ContexteCourse &c, SourceEngagements &source, qint32 dossard)
{
    if (const qint64 connu = engagementConnu(db, c, source, dossard))
        return connu;
    qint64 no = 0;
    if (!source.epreuve) {
        no = rules::engagementDuDossard(db, c, dossard);
    } else {
        // The entries grid is reloaded with the new entry: its pending edits go.
        if (grid::GridModel *entrees = source.epreuve->engagements())
            entrees->discardChanges();
        no = source.epreuve->AjouterEngagement(dossard, true);
        if (no == 0)
            throw Error(kDatabaseErrorNumber,
                        QStringLiteral("L'engagement du dossard %1 n'a pas pu être créé : la liste n'a pas été "
                                       "importée.")
                            .arg(dossard),
                        QString::fromLatin1(source.liste));
        ++source.crees;
    }
    source.parDossard->insert(dossard, no);
    return no;
}

// Whether the race takes the entry's athlete, asked once per category and sex.
class ControleCategories
{
public:
    bool autorise(Database &db, const ContexteCourse &c, qint64 noEngagement)
    {
        QString categorie;
        QString sexe;
        if (!m_athlete)
            m_athlete.emplace(db, QStringLiteral("SELECT a.categorie, a.sexe FROM tAthlete a JOIN "
                                                 "tEngagement_Individuel e ON a.noathlete = e.noathlete "
                                                 "WHERE e.noengagement = ?"));
        m_athlete->select({noEngagement});
        if (m_athlete->next()) {
            categorie = m_athlete->text(0);
            sexe = m_athlete->text(1);
        }
        const QString cle = categorie + QChar(0) + sexe;
        if (const auto it = m_reponses.constFind(cle); it != m_reponses.cend())
            return *it;
        const bool oui = IsCategorieAutorise(db, c, sexe, categorie);
        m_reponses.insert(cle, oui);
        return oui;
    }

private:
    std::optional<Statement> m_athlete;
    QHash<QString, bool> m_reponses;
};

// The result of one bib: its entry (created when missing), after the
// category question in a race that checks categories; 0 when refused. With
// `ouverte` the bib goes into that row, which nobody typed, instead of a
// new one. `apresHc` says whether `place` is a hors-concours finisher's,
// and then whether the bib's entry is hors-concours.
qint64 AddResultatDossard(Database &db, const rules::ContexteCourse &c, const LigneDossardTemps &ligne, bool avecPerf,
                          QVariant &place, bool &apresHc, const EngagerMalgreCategorie &engager,
                          SourceEngagements &source, Ecritures &ecritures, ControleCategories &categories,
                          QList<Finding> &constats, std::optional<qint64> ouverte = std::nullopt)
{
    const qint32 dossard = ligne.dossard.toInt();
    // The category is asked before a missing entry is made (the bib alone,
    // of no category): a "Non" leaves no entry behind, where one made first
    // stayed in the event, a bib-only entry nobody wanted that holds the bib.
    if (c.course.controleCategorie && !categories.autorise(db, c, engagementConnu(db, c, source, dossard)) &&
        !(engager && engager(dossard)))
        return 0;
    const qint64 noEngagement = engagementImporte(db, c, source, dossard);
    const QVariant nouvelle = placeApres(place, apresHc);
    qint64 no = 0;
    // A time the mask refuses leaves the bib's row without time.
    const std::optional<QVariant> texte =
        avecPerf && !ligne.performancen.isNull()
            ? formater(c.competition.formatPerf, ligne.performancen, ligne.ligne, constats)
            : std::nullopt;
    if (ouverte) {
        no = *ouverte;
        if (texte)
            ecritures.remplirAvecTemps.exec(
                {nouvelle, noEngagement, ligne.performancen, *texte, ligne.performancen, *texte, no});
        else
            ecritures.remplir.exec({nouvelle, noEngagement, no});
    } else {
        if (texte)
            no = ecritures.ligneAvecTemps.insert(
                {c.noCourse(), nouvelle, noEngagement, ligne.performancen, *texte, ligne.performancen, *texte});
        else
            no = nouvelleLigne(ecritures, c, nouvelle, noEngagement);
        // While this workstation's range is in force the bib goes into it,
        // next in it, as a finisher typed there: outside every range the
        // page (which shows the range alone) would never show it, nor would
        // the numbering of the closed ranges ever place it.
        if (c.plageEnVigueur())
            ecritures.dansPlage.exec(
                {c.plage.numero, rules::PlacePlageSuivante(db, c.plage.poste, c.noCourse(), c.plage.numero), no});
    }
    place = nouvelle;
    // Only a place is shared: without one (a race over a fixed duration, a
    // range) nothing follows from the flag.
    apresHc = !nouvelle.isNull() && engagementHc(ecritures, noEngagement);
    return no;
}

} // namespace

BilanDossards ImportDossard(Database &db, const rules::ContexteCourse &c, const QList<LigneDossardTemps> &lignes,
                            const EngagerMalgreCategorie &engager, events::cEpreuve *epreuve)
{
    BilanDossards bilan;
    SourceEngagements source{.epreuve = epreuve};
    Transaction tr(db);
    Ecritures ecritures(db);
    ControleCategories categories;
    QHash<qint32, qint64> resultats = resultatsParDossard(db, c);
    if (c.duree()) {
        Statement tour(db, QStringLiteral("INSERT INTO tResultatDetailIndCrDuree (noresultat, performancen, "
                                          "performance, commentaire, notour, typetour) VALUES (?, ?, ?, ?, ?, ?)"));
        Statement effacerTours(db, QStringLiteral("DELETE FROM tResultatDetailIndCrDuree WHERE noresultat = ?"));
        qint32 precedent = 0;
        qint64 courant = 0;
        for (const LigneDossardTemps &l : lignes) {
            const qint32 dossard = l.dossard.toInt();
            if (dossard != precedent) {
                precedent = dossard;
                if (const auto existant = resultats.constFind(dossard); existant != resultats.cend()) {
                    courant = *existant;
                    effacerTours.exec({courant});
                } else {
                    QVariant sansPlace;
                    bool sansHc = false;
                    courant = AddResultatDossard(db, c, l, false, sansPlace, sansHc, engager, source, ecritures,
                                                 categories, bilan.findings);
                    if (courant != 0) {
                        resultats.insert(dossard, courant);
                        ++bilan.ajoutes;
                    }
                }
            }
            if (courant == 0)
                continue;
            const QString masque = l.typetour.toInt() == 2 ? kMasqueDistance : c.competition.formatPerf;
            // A value the mask refuses gives no lap.
            const std::optional<QVariant> texte = l.performancen.isNull()
                                                      ? std::optional<QVariant>(QVariant())
                                                      : formater(masque, l.performancen, l.ligne, bilan.findings);
            if (!texte)
                continue;
            tour.exec({courant, l.performancen, *texte, l.commentaire, l.notour, l.typetour});
            ++bilan.tours;
        }
        // The laps give the paces and each result's distance, on which the
        // places rest.
        bilan.findings += UpdateAllure(db, c, std::nullopt);
        CalculerPlace(db, c, {.mode = rules::ModeNumerotation::Performance});
    } else {
        rules::SelectionResultats s;
        s.ordre = rules::OrdreResultats::ListeChrono;
        const std::vector<rules::RangListe> rows = rules::lireRangsListe(db, c, s);
        // While this workstation's range is in force the rows read are the
        // range's, in their positions, without places: the bibs take none.
        const bool plage = c.plageEnVigueur();
        const auto enSequence = [plage](const rules::RangListe &r) { return plage || placeRangee(r.place); };
        // The bibs follow the last ranked row somebody typed: a DNF, DQ, DNS
        // or NM row at the end is no place to count on from (its code plus
        // one would read as the next status), nor is a row without a place
        // (listed after the placed ones). Only rows without a place (a race
        // typed in ranges) give new rows without a place too.
        const auto derniere = std::find_if(rows.crbegin(), rows.crend(),
                                           [&](const rules::RangListe &r) { return r.saisie && enSequence(r); });
        // The rows nobody typed that hold the places after it ("Nouveau"
        // left open for the next finisher) take the first bibs. Counted on
        // from them, the list would leave their places to nobody, and the
        // results, which leave such a row out, would print the 4th finisher
        // 5th.
        std::deque<qint64> ouvertes;
        for (auto it = derniere.base(); it != rows.cend(); ++it)
            if (!it->saisie && enSequence(*it))
                ouvertes.push_back(it->noResultat);
        const bool sansPlace =
            std::any_of(rows.cbegin(), rows.cend(), [](const rules::RangListe &r) { return r.place.isNull(); });
        QVariant place = plage                           ? QVariant()
                         : derniere != rows.crend()      ? derniere->place
                         : sansPlace && ouvertes.empty() ? QVariant()
                                                         : QVariant(0);
        // After a hors-concours finisher the next bib shares his place.
        bool apresHc = !plage && derniere != rows.crend() && derniere->hc;
        for (const LigneDossardTemps &l : lignes) {
            const qint32 dossard = l.dossard.toInt();
            // In an event adapted for young athletes every finisher is first.
            if (c.course.epAdapteJeune && !plage) {
                place = 0;
                apresHc = false;
            }
            if (resultats.contains(dossard)) {
                bilan.findings << Finding{rules::kMessageDejaClasse, QStringLiteral("dossard"),
                                          static_cast<int>(l.ligne), QStringLiteral(" (Dossard %1)").arg(dossard)};
                continue;
            }
            const std::optional<qint64> ouverte =
                ouvertes.empty() ? std::nullopt : std::optional<qint64>(ouvertes.front());
            if (const qint64 no = AddResultatDossard(db, c, l, true, place, apresHc, engager, source, ecritures,
                                                     categories, bilan.findings, ouverte)) {
                if (ouverte)
                    ouvertes.pop_front();
                resultats.insert(dossard, no);
                ++bilan.ajoutes;
            }
        }
    }
    tr.commit();
    bilan.engagementsCrees = source.crees;
    return bilan;
}

namespace
{

using Rang = RangListe;

std::vector<Rang> lireRangsListe(Database &db, const rules::ContexteCourse &c)
{
    rules::SelectionResultats s;
    s.ordre = c.duree() ? rules::OrdreResultats::Place : rules::OrdreResultats::ListeChrono;
    return rules::lireRangsListe(db, c, s);
}

// A DNF, DQ, DNS or NM row of a bib, out of the sequence; `suite` is the row
// in sequence that follows it.
struct RangStatut {
    Rang rang;
    std::size_t suite = 0;
};

// The rows a time list lays its times on, read again after each row it
// inserts.
struct Sequence {
    // The rows that take the times in sequence. A DNF, DQ, DNS or NM row
    // keeps its status and takes no time in sequence: a list longer than the
    // timed rows gets new rows rather than writing over a status at the end
    // of the race.
    std::vector<Rang> rangs;
    // The first row of each bib, so that a line finds its bib's row at once.
    QHash<qint32, std::size_t> parDossard;
    // The bibs whose row is a status row.
    QHash<qint32, RangStatut> statuts;

    std::size_t position(qint64 noResultat) const
    {
        std::size_t i = 0;
        while (i < rangs.size() && rangs[i].noResultat != noResultat)
            ++i;
        return i;
    }
};

Sequence lireSequence(Database &db, const rules::ContexteCourse &c)
{
    Sequence s;
    for (Rang &r : lireRangsListe(db, c)) {
        const bool statut = GetCodeStatutPerf(r.performance).has_value();
        if (!r.dossard.isNull()) {
            const qint32 dossard = r.dossard.toInt();
            if (!statut && !s.parDossard.contains(dossard))
                s.parDossard.insert(dossard, s.rangs.size());
            else if (statut && !s.statuts.contains(dossard))
                s.statuts.insert(dossard, {r, s.rangs.size()});
        }
        if (!statut)
            s.rangs.push_back(std::move(r));
    }
    return s;
}

} // namespace

BilanTemps ImportTemps(Database &db, const rules::ContexteCourse &c, const QList<LigneDossardTemps> &lignes,
                       const DossardAbsent &absent, events::cEpreuve *epreuve)
{
    BilanTemps bilan;
    SourceEngagements source{.epreuve = epreuve, .liste = "ImportTemps"};
    Transaction tr(db);
    Ecritures ecritures(db);
    Sequence seq = lireSequence(db, c);
    std::size_t pos = 0; // the row in sequence; seq.rangs.size() once they are exhausted
    QVariant compteur = 0;
    // Whether the counter is a hors-concours finisher's place: the row
    // after him shares it.
    bool compteurHc = false;
    // The last place a row of the race holds, every range included: a place
    // after it is nobody's (a hors-concours finisher's is the next one's).
    rules::DernierePlaceCourse derniere = rules::DernierePlaceEtHc(db, c.noCourse());
    // In an event adapted for young athletes every finisher is first: a row
    // the list adds takes place 1 and moves no other row.
    const bool tousPremiers = c.course.epAdapteJeune;
    // In network use the places of a range's rows are those its closed
    // ranges are numbered with ("Calcul place"): the list gives them none.
    const auto dansUnePlage = [&c](const Rang &r) { return c.reseau() && !r.noPlage.isNull(); };
    // The place of a time left over, on a new row or on a row nobody typed:
    // the place after the last one of the race. Counted on from the row
    // written before it (a row reached by its bib out of sequence), it could
    // take a place another row holds.
    const auto placeLibre = [&](bool plage) -> QVariant {
        if (plage)
            return {};
        if (tousPremiers)
            return 1;
        if (std::exchange(derniere.horsConcours, false))
            return derniere.place;
        return ++derniere.place;
    };
    // A row a refused line passes over keeps its time, as if the line had
    // written it: the next rows count on from its place. One without a place
    // leaves the counter as it was: the times left over after it still take
    // the following places.
    const auto passer = [&](std::size_t i) {
        if (i >= seq.rangs.size())
            return;
        if (!seq.rangs[i].place.isNull()) {
            compteur = seq.rangs[i].place;
            compteurHc = seq.rangs[i].hc;
        } else if (dansUnePlage(seq.rangs[i])) {
            compteur = QVariant();
            compteurHc = false;
        }
    };
    for (const LigneDossardTemps &l : lignes) {
        if (tousPremiers) {
            compteur = 0;
            compteurHc = false;
        }
        if (l.refusee) {
            // A line the file refused writes nothing: its row in sequence
            // keeps its time, and the later times stay on their rows.
            passer(pos);
            ++pos;
            continue;
        }
        // The time is formatted before anything is written: a time the mask
        // refuses writes nothing, neither time nor row nor entry.
        QList<Finding> refus;
        const std::optional<QVariant> texte = formater(c.competition.formatPerf, l.performancen, l.ligne, refus);
        // A bib inserted ("Oui" to the missing bib): its place, or none in
        // this workstation's range in force.
        std::optional<QVariant> insere;
        QVariant engagement;
        if (!l.dossard.isNull()) {
            const qint32 dossard = l.dossard.toInt();
            const std::size_t p = pos;
            const auto trouve = seq.parDossard.constFind(dossard);
            const auto statut = seq.statuts.constFind(dossard);
            if (trouve == seq.parDossard.cend() && statut != seq.statuts.cend()) {
                const RangStatut rs = *statut;
                if (p > rs.suite + 10) {
                    // A refused time is imported nowhere: its refusal alone is told.
                    if (texte)
                        bilan.avertir(l.ligne, QStringLiteral("Temps importé à la %1ème place - Dossard %2 trouvé à "
                                                              "la %3ème place")
                                                   .arg(p + 1)
                                                   .arg(dossard)
                                                   .arg(rs.suite + 1));
                } else if (!texte) {
                    // The row keeps its status; the next line goes on after it.
                    bilan.findings << refus;
                    pos = rs.suite;
                    continue;
                } else {
                    // The bib's row receives the time: the runner finished
                    // after all. His status code goes with his status (kept,
                    // it would print as a place), and like any row a time
                    // reaches he takes no new place: the next numbering
                    // places him, after the placed rows. The counter takes
                    // his place, none, and the next line goes on from his
                    // row.
                    ecritures.place.exec({QVariant(), rs.rang.noResultat});
                    ecrireTemps(ecritures, rs.rang.noResultat, l.performancen, *texte);
                    ++bilan.ecrits;
                    compteur = QVariant();
                    compteurHc = false;
                    seq = lireSequence(db, c);
                    pos = seq.position(rs.rang.noResultat) + 1;
                    continue;
                }
            } else if (trouve == seq.parDossard.cend()) {
                // Nothing to insert for a refused time: no question.
                const ChoixDossardAbsent choix = absent && texte ? absent(dossard) : ChoixDossardAbsent::Ignorer;
                if (choix == ChoixDossardAbsent::Arreter) {
                    bilan.arrete = true;
                    break;
                }
                if (choix == ChoixDossardAbsent::Inserer) {
                    engagement = engagementImporte(db, c, source, dossard);
                    // While this workstation's range is in force the bib
                    // goes into the range at the position of the row in
                    // sequence, without a place, as a finisher typed there:
                    // given a place outside every range, it took one a
                    // closed range's row holds, and out of the range's
                    // sequence it left every later time to new rows instead
                    // of the range's finishers. The range's rows hold
                    // positions, not places: their count is never empty
                    // there, where elsewhere a count without a place writes
                    // the time as "Non" would.
                    if (c.plageEnVigueur())
                        insere = QVariant();
                    else if (!compteur.isNull())
                        insere = placeApres(compteur, compteurHc);
                }
            } else if (p > *trouve + 10) {
                // A refused time is imported nowhere: its refusal alone is told.
                if (texte)
                    bilan.avertir(l.ligne, QStringLiteral("Temps importé à la %1ème place - Dossard %2 trouvé à la "
                                                          "%3ème place")
                                               .arg(p + 1)
                                               .arg(dossard)
                                               .arg(*trouve + 1));
            } else {
                pos = *trouve;
            }
        }
        if (!texte) {
            // The row in sequence keeps its time, and the next times go to
            // the rows after it, as they would have.
            bilan.findings << refus;
            passer(pos);
            ++pos;
            continue;
        }
        qint64 no = 0;
        if (!insere) {
            if (pos >= seq.rangs.size()) {
                // A time left over: a new row at the end. While this
                // workstation's range is in force it goes into the range,
                // next in it: outside it, the grid (which shows the range
                // alone) would never show it, and the next list would lay
                // its times one row off.
                const bool plage = c.plageEnVigueur();
                const QVariant place = compteur.isNull() ? QVariant() : placeLibre(plage);
                if (plage)
                    no = ecritures.ligneDansPlage.insert(
                        {c.noCourse(), place, QVariant(), c.plage.numero,
                         rules::PlacePlageSuivante(db, c.plage.poste, c.noCourse(), c.plage.numero)});
                else
                    no = nouvelleLigne(ecritures, c, place, {});
                seq.rangs.push_back(
                    {.noResultat = no, .place = place, .noPlage = plage ? QVariant(c.plage.numero) : QVariant()});
                pos = seq.rangs.size() - 1;
            } else {
                // A time that reaches a finisher without a place (his
                // place cleared, his row reached by its bib) writes no place
                // on it: the next numbering places the rows without one
                // after the placed rows, by time. The counter takes its
                // place, none: a time left over after it takes none either,
                // where a place would rank it ahead of this row's earlier
                // time. A row nobody typed (the row "Nouveau" left open,
                // which a numbering left without a place) is no finisher:
                // the time fills it as it would a new row, with the
                // following place.
                no = seq.rangs[pos].noResultat;
                if (seq.rangs[pos].place.isNull() && !seq.rangs[pos].saisie) {
                    const QVariant place = placeLibre(dansUnePlage(seq.rangs[pos]));
                    if (!place.isNull()) {
                        ecritures.place.exec({place, no});
                        seq.rangs[pos].place = place;
                    }
                }
            }
            compteur = seq.rangs[pos].place;
            compteurHc = seq.rangs[pos].hc;
        } else if (c.plageEnVigueur()) {
            // The rows of the range from the one in sequence on move down
            // one position: no two rows share one.
            const QVariant position =
                pos < seq.rangs.size()
                    ? db.scalar(QStringLiteral("SELECT placeplage FROM tResultat WHERE noresultat = ?"),
                                {seq.rangs[pos].noResultat})
                    : QVariant();
            const QVariant suivante = rules::PlacePlageSuivante(db, c.plage.poste, c.noCourse(), c.plage.numero);
            if (!position.isNull())
                ecritures.decalagePlage.exec({c.noCourse(), c.plage.numero, position});
            no = ecritures.ligneDansPlage.insert(
                {c.noCourse(), QVariant(), engagement, c.plage.numero, position.isNull() ? suivante : position});
            compteur = QVariant();
            compteurHc = false;
        } else {
            no = nouvelleLigne(ecritures, c, *insere, engagement);
            compteur = *insere;
            compteurHc = !insere->isNull() && engagementHc(ecritures, engagement.toLongLong());
        }
        ecrireTemps(ecritures, no, l.performancen, *texte);
        ++bilan.ecrits;
        if (insere) {
            // The inserted bib pushes down one place every row from its place
            // on, the row that held that place included: no two rows share it.
            // In an adapted event it moves no row, nor does a hors-concours
            // bib, who shares his place with the runner after him as if he
            // took none (pushed down, the 2nd of the race printed 3rd): the
            // row in sequence then still waits for the next time.
            const bool sansDecalage = tousPremiers || compteurHc;
            const std::optional<qint64> enAttente = sansDecalage && pos < seq.rangs.size()
                                                        ? std::optional<qint64>(seq.rangs[pos].noResultat)
                                                        : std::nullopt;
            // The hors-concours finishers it follows, before it in sequence,
            // keep the place they share with it.
            if (!sansDecalage && !insere->isNull())
                for (std::size_t i = 0; i < seq.rangs.size(); ++i) {
                    const Rang &r = seq.rangs[i];
                    if (!r.place.isNull() && r.place.toLongLong() >= insere->toLongLong() &&
                        r.place.toLongLong() <= kPlaceMaxi && !(i < pos && r.place == *insere))
                        ecritures.decalage.exec({r.noResultat});
                }
            seq = lireSequence(db, c);
            derniere = rules::DernierePlaceEtHc(db, c.noCourse());
            pos = seq.position(enAttente.value_or(no));
            if (enAttente)
                continue;
        }
        ++pos;
    }
    tr.commit();
    bilan.engagementsCrees = source.crees;
    return bilan;
}

QStringList BilanTemps::avertissements() const
{
    QStringList textes;
    for (const Finding &f : findings)
        if (f.message == 0)
            textes << f.context;
    return textes;
}

void BilanTemps::avertir(qint64 ligne, const QString &texte)
{
    findings << Finding{.row = static_cast<int>(ligne), .context = texte};
}

} // namespace qp::results
