#include "model/results/ListesChrono.h"

#include "core/Performance.h"
#include "grid/GridModel.h"
#include "model/events/cEpreuve.h"
#include "platform/Database.h"
#include "rules/DetailTours.h"
#include "rules/EditionResultats.h"
#include "rules/Numerotation.h"
#include "rules/PlagesCourse.h"
#include "rules/RequeteResultats.h"

#include <QHash>
#include <algorithm>
#include <optional>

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
          place(db, QStringLiteral("UPDATE tResultat SET place = ? WHERE noresultat = ?"))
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

// The place after `v` when `v` is a ranked place (not 0, a status code or
// none: the places of a race typed in ranges are its ranges').
QVariant placeSuivante(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() >= 1 && v.toLongLong() <= kPlaceMaxi ? plusUn(v) : QVariant();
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

// The entry of the bib, made (bib only, no athlete) when the event has none.
// An entry the event cannot make stops the whole import, its reason rising
// to the import, which shows it once the write has been undone.
qint64 engagementImporte(Database &db, const rules::ContexteCourse &c, SourceEngagements &source, qint32 dossard)
{
    // Bib 0 as any other: an entry of each bib, never two.
    const QHash<qint32, qint64> &connus = engagementsParDossard(db, c, source);
    if (const auto it = connus.constFind(dossard); it != connus.cend())
        return *it;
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
// category question in a race that checks categories; 0 when refused.
qint64 AddResultatDossard(Database &db, const rules::ContexteCourse &c, const LigneDossardTemps &ligne, bool avecPerf,
                          QVariant &place, const EngagerMalgreCategorie &engager, SourceEngagements &source,
                          Ecritures &ecritures, ControleCategories &categories, QList<Finding> &constats)
{
    const qint32 dossard = ligne.dossard.toInt();
    const qint64 noEngagement = engagementImporte(db, c, source, dossard);
    if (c.course.controleCategorie && !categories.autorise(db, c, noEngagement) && !(engager && engager(dossard)))
        return 0;
    qint64 no = 0;
    // A time the mask refuses leaves the bib's row without time.
    const std::optional<QVariant> texte =
        avecPerf && !ligne.performancen.isNull()
            ? formater(c.competition.formatPerf, ligne.performancen, ligne.ligne, constats)
            : std::nullopt;
    if (texte) {
        no = ecritures.ligneAvecTemps.insert(
            {c.noCourse(), plusUn(place), noEngagement, ligne.performancen, *texte, ligne.performancen, *texte});
    } else {
        no = nouvelleLigne(ecritures, c, plusUn(place), noEngagement);
    }
    place = plusUn(place);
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
                    courant = AddResultatDossard(db, c, l, false, sansPlace, engager, source, ecritures, categories,
                                                 bilan.findings);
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
        // The bibs follow the last ranked row: a DNF, DQ, DNS or NM row at
        // the end is no place to count on from (its code plus one would
        // read as the next status), nor is a row without a place (listed
        // after the placed ones). Only rows without a place (a race typed
        // in ranges) give new rows without a place too.
        auto derniere = std::find_if(rows.crbegin(), rows.crend(), [](const rules::RangListe &r) {
            return !r.place.isNull() && r.place.toLongLong() <= kPlaceMaxi;
        });
        const bool sansPlace =
            std::any_of(rows.cbegin(), rows.cend(), [](const rules::RangListe &r) { return r.place.isNull(); });
        QVariant place = derniere != rows.crend() ? derniere->place : sansPlace ? QVariant() : QVariant(0);
        for (const LigneDossardTemps &l : lignes) {
            const qint32 dossard = l.dossard.toInt();
            // In an event adapted for young athletes every finisher is first.
            if (c.course.epAdapteJeune)
                place = 0;
            if (resultats.contains(dossard)) {
                bilan.findings << Finding{rules::kMessageDejaClasse, QStringLiteral("dossard"),
                                          static_cast<int>(l.ligne), QStringLiteral(" (Dossard %1)").arg(dossard)};
                continue;
            }
            if (const qint64 no =
                    AddResultatDossard(db, c, l, true, place, engager, source, ecritures, categories, bilan.findings)) {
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

// The rows that take the times in sequence. A DNF, DQ, DNS or NM row keeps
// its status and takes no time: a list longer than the timed rows gets new
// rows rather than writing over a status at the end of the race.
std::vector<Rang> lireRangs(Database &db, const rules::ContexteCourse &c)
{
    std::vector<Rang> rangs = lireRangsListe(db, c);
    std::erase_if(rangs, [](const Rang &r) { return GetCodeStatutPerf(r.performance).has_value(); });
    return rangs;
}

// The status of each bib whose row is a status row, in upper case.
QHash<qint32, QString> statutsParDossard(Database &db, const rules::ContexteCourse &c)
{
    QHash<qint32, QString> statuts;
    for (const Rang &r : lireRangsListe(db, c))
        if (!r.dossard.isNull() && GetCodeStatutPerf(r.performance))
            statuts.insert(r.dossard.toInt(), r.performance.toUpper());
    return statuts;
}

// The first row of each bib, so that a line finds its bib's row at once.
QHash<qint32, std::size_t> rangsParDossard(const std::vector<Rang> &rangs)
{
    QHash<qint32, std::size_t> index;
    for (std::size_t i = 0; i < rangs.size(); ++i) {
        if (rangs[i].dossard.isNull())
            continue;
        const qint32 dossard = rangs[i].dossard.toInt();
        if (!index.contains(dossard))
            index.insert(dossard, i);
    }
    return index;
}

} // namespace

BilanTemps ImportTemps(Database &db, const rules::ContexteCourse &c, const QList<LigneDossardTemps> &lignes,
                       const DossardAbsent &absent, events::cEpreuve *epreuve)
{
    BilanTemps bilan;
    SourceEngagements source{.epreuve = epreuve, .liste = "ImportTemps"};
    Transaction tr(db);
    Ecritures ecritures(db);
    std::vector<Rang> rangs = lireRangs(db, c);
    QHash<qint32, std::size_t> parDossard = rangsParDossard(rangs);
    const QHash<qint32, QString> statuts = statutsParDossard(db, c);
    std::size_t pos = 0; // the row in sequence; rangs.size() once they are exhausted
    QVariant compteur = 0;
    // In an event adapted for young athletes every finisher is first: a row
    // the list adds takes place 1 and moves no other row.
    const bool tousPremiers = c.course.epAdapteJeune;
    for (const LigneDossardTemps &l : lignes) {
        if (tousPremiers)
            compteur = 0;
        if (l.refusee) {
            // A line the file refused writes nothing: its row in sequence
            // keeps its time, and the later times stay on their rows.
            if (pos < rangs.size())
                compteur = rangs[pos].place;
            ++pos;
            continue;
        }
        // The time is formatted before anything is written: a time the mask
        // refuses writes nothing, neither time nor row nor entry.
        QList<Finding> refus;
        const std::optional<QVariant> texte = formater(c.competition.formatPerf, l.performancen, l.ligne, refus);
        QVariant nouvellePlace;
        QVariant engagement;
        if (!l.dossard.isNull()) {
            const qint32 dossard = l.dossard.toInt();
            const std::size_t p = pos;
            const auto trouve = parDossard.constFind(dossard);
            const std::size_t q = trouve == parDossard.cend() ? rangs.size() : *trouve;
            if (q == rangs.size() && statuts.contains(dossard)) {
                // The bib's row is a status row: it keeps its status, and the
                // time, that runner's, goes to no other row.
                bilan.avertir(l.ligne, QStringLiteral("Le dossard %1 est %2 : son temps n'a pas été importé.")
                                           .arg(dossard)
                                           .arg(statuts.value(dossard)));
                continue;
            }
            if (q == rangs.size()) {
                // Nothing to insert for a refused time: no question.
                const ChoixDossardAbsent choix = absent && texte ? absent(dossard) : ChoixDossardAbsent::Ignorer;
                if (choix == ChoixDossardAbsent::Arreter) {
                    bilan.arrete = true;
                    break;
                }
                if (choix == ChoixDossardAbsent::Inserer) {
                    engagement = engagementImporte(db, c, source, dossard);
                    nouvellePlace = plusUn(compteur);
                }
            } else if (p > q + 10) {
                // A refused time is imported nowhere: its refusal alone is told.
                if (texte)
                    bilan.avertir(l.ligne, QStringLiteral("Temps importé à la %1ème place - Dossard %2 trouvé à la "
                                                          "%3ème place")
                                               .arg(p + 1)
                                               .arg(dossard)
                                               .arg(q + 1));
            } else {
                pos = q;
            }
        }
        if (!texte) {
            // The row in sequence keeps its time, and the next times go to
            // the rows after it, as they would have.
            bilan.findings << refus;
            if (pos < rangs.size())
                compteur = rangs[pos].place;
            ++pos;
            continue;
        }
        qint64 no = 0;
        if (nouvellePlace.isNull()) {
            if (pos >= rangs.size()) {
                // A time left over: a new row at the end. While this
                // workstation's range is in force it goes into the range,
                // next in it: outside it, the grid (which shows the range
                // alone) would never show it, and the next list would lay
                // its times one row off.
                if (c.plageEnVigueur())
                    no = ecritures.ligneDansPlage.insert(
                        {c.noCourse(), plusUn(compteur), QVariant(), c.plage.numero,
                         rules::PlacePlageSuivante(db, c.plage.poste, c.noCourse(), c.plage.numero)});
                else
                    no = nouvelleLigne(ecritures, c, plusUn(compteur), {});
                ++bilan.sansLigne;
                rangs.push_back({no, {}, plusUn(compteur)});
                pos = rangs.size() - 1;
            } else {
                no = rangs[pos].noResultat;
                // The rows without a place come after the placed ones (a row
                // a numbering left empty, a finisher whose place was
                // cleared): the time that reaches one makes it the next
                // finisher, with the place after the last one written. Left
                // without, it would give the extra times after it no place
                // either, and the next renumbering would rank them first.
                if (rangs[pos].place.isNull()) {
                    const QVariant suivante = tousPremiers ? QVariant(1) : placeSuivante(compteur);
                    if (!suivante.isNull()) {
                        ecritures.place.exec({suivante, no});
                        rangs[pos].place = suivante;
                    }
                }
            }
            compteur = rangs[pos].place;
        } else {
            no = nouvelleLigne(ecritures, c, nouvellePlace, engagement);
            compteur = nouvellePlace;
        }
        ecrireTemps(ecritures, no, l.performancen, *texte);
        ++bilan.ecrits;
        if (!nouvellePlace.isNull()) {
            // The inserted bib pushes down one place every row from its place
            // on, the row that held that place included: no two rows share it.
            // In an adapted event it moves no row, and the row in sequence
            // still waits for the next time.
            const std::optional<qint64> enAttente =
                tousPremiers && pos < rangs.size() ? std::optional<qint64>(rangs[pos].noResultat) : std::nullopt;
            if (!tousPremiers)
                for (const Rang &r : rangs)
                    if (!r.place.isNull() && r.place.toLongLong() >= nouvellePlace.toLongLong() &&
                        r.place.toLongLong() <= kPlaceMaxi)
                        ecritures.decalage.exec({r.noResultat});
            rangs = lireRangs(db, c);
            parDossard = rangsParDossard(rangs);
            pos = 0;
            while (pos < rangs.size() && rangs[pos].noResultat != enAttente.value_or(no))
                ++pos;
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
