#include "model/results/ListesChrono.h"

#include "core/Performance.h"
#include "grid/GridModel.h"
#include "model/events/cEpreuve.h"
#include "platform/Database.h"
#include "rules/DetailTours.h"
#include "rules/EditionResultats.h"
#include "rules/Numerotation.h"
#include "rules/RequeteResultats.h"

namespace qp::results
{

namespace
{

// The performance's text in the mask; empty when the mask refuses it.
QString formater(const QString &mask, const QVariant &performance)
{
    try {
        return FormaterPerformance(mask, QString::number(performance.toLongLong())).texte;
    } catch (const Error &) {
        return {};
    }
}

void ecrireTemps(Database &db, const rules::ContexteCourse &c, qint64 noResultat, const QVariant &performance)
{
    const QString texte = formater(c.competition.formatPerf, performance);
    db.exec(QStringLiteral("UPDATE tResultat SET nocourse = ?, performancen = ?, performance = ?, tpsofficiel = ?, "
                           "tpsofficielformate = ? WHERE noresultat = ?"),
            {c.noCourse(), performance, texte, performance, texte, noResultat});
}

qint64 nouvelleLigne(Database &db, const rules::ContexteCourse &c, const QVariant &place, const QVariant &noEngagement)
{
    db.exec(QStringLiteral("INSERT INTO tResultat (nocourse, place, noengagement) VALUES (?, ?, ?)"),
            {c.noCourse(), place, noEngagement});
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

QVariant plusUn(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toLongLong() + 1);
}

// Where the entries of the imported bibs come from: the race's event when
// there is one, else the table itself.
struct SourceEngagements {
    events::cEpreuve *epreuve = nullptr;
    const char *liste = "ImportDossard"; // the import an error names
    int crees = 0;
};

// The entry of the bib, made (bib only, no athlete) when the event has none.
// An entry the event cannot make stops the whole import, its reason rising
// to the import, which shows it once the write has been undone.
qint64 engagementImporte(Database &db, const rules::ContexteCourse &c, SourceEngagements &source, qint32 dossard)
{
    if (!source.epreuve)
        return rules::engagementDuDossard(db, c, dossard);
    if (const qint32 no = source.epreuve->GetEngagement(dossard, events::CleEngagement::Dossard))
        return no;
    // The entries grid is reloaded with the new entry: its pending edits go.
    if (grid::GridModel *entrees = source.epreuve->engagements())
        entrees->discardChanges();
    const qint32 no = source.epreuve->AjouterEngagement(dossard, true);
    if (no == 0)
        throw Error(kDatabaseErrorNumber,
                    QStringLiteral("L'engagement du dossard %1 n'a pas pu être créé : la liste n'a pas été importée.")
                        .arg(dossard),
                    QString::fromLatin1(source.liste));
    ++source.crees;
    return no;
}

// The result of one bib: its entry (created when missing), after the
// category question in a race that checks categories; 0 when refused.
qint64 AddResultatDossard(Database &db, const rules::ContexteCourse &c, const LigneDossardTemps &ligne, bool avecPerf,
                          QVariant &place, const EngagerMalgreCategorie &engager, SourceEngagements &source)
{
    const qint32 dossard = ligne.dossard.toInt();
    const qint64 noEngagement = engagementImporte(db, c, source, dossard);
    if (c.course.controleCategorie && !rules::IsCategorieAutorise(db, c, noEngagement) &&
        !(engager && engager(dossard)))
        return 0;
    const qint64 no = nouvelleLigne(db, c, plusUn(place), noEngagement);
    if (avecPerf && !ligne.performancen.isNull())
        ecrireTemps(db, c, no, ligne.performancen);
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
    if (c.duree()) {
        Statement tour(db, QStringLiteral("INSERT INTO tResultatDetailIndCrDuree (noresultat, performancen, "
                                          "performance, commentaire, notour, typetour) VALUES (?, ?, ?, ?, ?, ?)"));
        qint32 precedent = 0;
        qint64 courant = 0;
        for (const LigneDossardTemps &l : lignes) {
            const qint32 dossard = l.dossard.toInt();
            if (dossard != precedent) {
                precedent = dossard;
                if (const auto existant = rules::resultatDuDossard(db, c, dossard)) {
                    courant = *existant;
                    db.exec(QStringLiteral("DELETE FROM tResultatDetailIndCrDuree WHERE noresultat = ?"), {courant});
                } else {
                    QVariant sansPlace;
                    courant = AddResultatDossard(db, c, l, false, sansPlace, engager, source);
                    bilan.ajoutes += courant != 0 ? 1 : 0;
                }
            }
            if (courant == 0)
                continue;
            const QString masque = l.typetour.toInt() == 2 ? kMasqueDistance : c.competition.formatPerf;
            tour.exec({courant, l.performancen, l.performancen.isNull() ? QVariant() : formater(masque, l.performancen),
                       l.commentaire, l.notour, l.typetour});
            ++bilan.tours;
        }
        // The laps give the paces and each result's distance, on which the
        // places rest.
        UpdateAllure(db, c, std::nullopt);
        CalculerPlace(db, c, {.mode = rules::ModeNumerotation::Performance});
    } else {
        rules::SelectionResultats s;
        s.ordre = rules::OrdreResultats::ListeChrono;
        const std::vector<rules::LigneResultat> rows = rules::lireResultats(db, c, s);
        QVariant place = rows.empty() ? QVariant(0) : rows.back().place;
        for (const LigneDossardTemps &l : lignes) {
            const qint32 dossard = l.dossard.toInt();
            if (rules::resultatDuDossard(db, c, dossard)) {
                bilan.findings << Finding{rules::kMessageDejaClasse, QStringLiteral("dossard"),
                                          static_cast<int>(l.ligne), QStringLiteral(" (Dossard %1)").arg(dossard)};
                continue;
            }
            if (AddResultatDossard(db, c, l, true, place, engager, source) != 0)
                ++bilan.ajoutes;
        }
    }
    tr.commit();
    bilan.engagementsCrees = source.crees;
    return bilan;
}

namespace
{

struct Rang {
    qint64 noResultat = 0;
    QVariant dossard;
    QVariant place;
};

std::vector<Rang> lireRangs(Database &db, const rules::ContexteCourse &c)
{
    rules::SelectionResultats s;
    s.ordre = c.duree() ? rules::OrdreResultats::Place : rules::OrdreResultats::ListeChrono;
    std::vector<Rang> rangs;
    for (const rules::LigneResultat &r : rules::lireResultats(db, c, s))
        rangs.push_back({r.noResultat, r.dossard, r.place});
    return rangs;
}

} // namespace

BilanTemps ImportTemps(Database &db, const rules::ContexteCourse &c, const QList<LigneDossardTemps> &lignes,
                       const DossardAbsent &absent, events::cEpreuve *epreuve)
{
    BilanTemps bilan;
    SourceEngagements source{.epreuve = epreuve, .liste = "ImportTemps"};
    Transaction tr(db);
    std::vector<Rang> rangs = lireRangs(db, c);
    std::size_t pos = 0; // the row in sequence; rangs.size() once they are exhausted
    QVariant compteur = 0;
    for (const LigneDossardTemps &l : lignes) {
        QVariant nouvellePlace;
        QVariant engagement;
        if (!l.dossard.isNull()) {
            const qint32 dossard = l.dossard.toInt();
            const std::size_t p = pos;
            std::size_t q = 0;
            while (q < rangs.size() && (rangs[q].dossard.isNull() || rangs[q].dossard.toInt() != dossard))
                ++q;
            if (q == rangs.size()) {
                const ChoixDossardAbsent choix = absent ? absent(dossard) : ChoixDossardAbsent::Ignorer;
                if (choix == ChoixDossardAbsent::Arreter) {
                    bilan.arrete = true;
                    break;
                }
                if (choix == ChoixDossardAbsent::Inserer) {
                    engagement = engagementImporte(db, c, source, dossard);
                    nouvellePlace = plusUn(compteur);
                }
            } else if (p > q + 10) {
                bilan.avertissements << QStringLiteral("Temps importé à la %1ème place - Dossard %2 trouvé à la "
                                                       "%3ème place")
                                            .arg(p + 1)
                                            .arg(dossard)
                                            .arg(q + 1);
            } else {
                pos = q;
            }
        }
        qint64 no = 0;
        if (nouvellePlace.isNull()) {
            if (pos >= rangs.size()) {
                no = nouvelleLigne(db, c, plusUn(compteur), {});
                rangs.push_back({no, {}, plusUn(compteur)});
                pos = rangs.size() - 1;
            } else {
                no = rangs[pos].noResultat;
            }
            compteur = rangs[pos].place;
        } else {
            no = nouvelleLigne(db, c, nouvellePlace, engagement);
            compteur = nouvellePlace;
        }
        ecrireTemps(db, c, no, l.performancen);
        ++bilan.ecrits;
        if (!nouvellePlace.isNull()) {
            // The inserted bib pushes down one place every row from its place
            // on, the row that held that place included: no two rows share it.
            Statement update(db, QStringLiteral("UPDATE tResultat SET place = place + 1 WHERE noresultat = ?"));
            for (const Rang &r : rangs)
                if (!r.place.isNull() && r.place.toLongLong() >= nouvellePlace.toLongLong() &&
                    r.place.toLongLong() <= kPlaceMaxi)
                    update.exec({r.noResultat});
            rangs = lireRangs(db, c);
            pos = 0;
            while (pos < rangs.size() && rangs[pos].noResultat != no)
                ++pos;
        }
        ++pos;
    }
    tr.commit();
    bilan.engagementsCrees = source.crees;
    return bilan;
}

} // namespace qp::results
