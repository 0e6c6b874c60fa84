#include "rules/ClassementEquipe.h"

#include "core/HelpersSql.h"
#include "core/Names.h"
#include "platform/Database.h"
#include "rules/FiltresEquipe.h"
#include "rules/LignesClassees.h"
#include "rules/ScoreEquipe.h"
#include "rules/StoredValues.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace qp::rules
{

namespace
{

using stored::text;

// A team found among the race's results, as the rebuild sees it.
struct EquipeTrouvee {
    QString nom;
    QVariant indice;
    QVariant noEquipe;
    QVariant ligueDept; // club teams only
};

const QString kJointuresResultats =
    QStringLiteral(" FROM tResultat r INNER JOIN tEngagement_Individuel e ON e.NoEngagement = r.NoEngagement");

QVariant ligueDept(const QVariant &noLigue, const QVariant &noDept)
{
    return text(noLigue) + QStringLiteral(" / ") + text(noDept);
}

// Whether a stored filter keeps a team: one excluded from the ranking only
// when the filter ranks every team, and one of the filter's participant
// type when it has one. No filter keeps every team.
bool filtreGardeEquipe(const CriteresFiltreEquipe *filtre, bool classementEq, const QString &typeParticipant)
{
    if (!filtre)
        return true;
    if (!filtre->equipeTouteClasse && classementEq)
        return false;
    return filtre->typeParticipant.isEmpty() ||
           filtre->typeParticipant.compare(typeParticipant, Qt::CaseInsensitive) == 0;
}

// The teams of the race, one per team row to keep, in a stable order; under
// a stored filter, only the teams it keeps (with automatic composition, the
// results of a team it does not keep are not counted in the blocks).
QList<EquipeTrouvee> equipesCourse(Database &db, const ReglesEquipe &regles, const CriteresFiltreEquipe *filtre)
{
    QList<EquipeTrouvee> equipes;
    const QVariantList params{regles.noCourse};
    const bool club = regles.methode == MethodeComposition::Club;
    const bool ligue = regles.methode == MethodeComposition::Ligue;
    if (regles.methode == MethodeComposition::Autre)
        return equipes;

    if (club && !regles.compositionAuto) {
        // Each team of the race once, by its key: the team numbers of the
        // race's results gathered and sorted here (the engine's own list of
        // them, for an IN, costs more than their reading), then each team
        // read once. A number stored otherwise than as a whole number leaves
        // it to the engine.
        std::vector<qint64> numeros;
        bool entiers = true;
        {
            Statement nos(db, QStringLiteral("SELECT e.NoEquipe") + kJointuresResultats +
                                  QStringLiteral(" WHERE r.NoCourse = ? AND e.NoEquipe IS NOT NULL"));
            nos.select(params);
            while (entiers && nos.next()) {
                entiers = nos.kind(0) == Statement::Kind::Integer;
                numeros.push_back(nos.integer(0));
            }
        }
        if (entiers) {
            std::sort(numeros.begin(), numeros.end());
            numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
            Statement equipe(db, QStringLiteral("SELECT NoEquipe, NomEquipe, IndiceEquipe, NoLigue, NoDept, "
                                                "ClassementEq, TypeParticipant FROM tEquipe WHERE NoEquipe = ?"));
            // A Null reads as a Null text, as the query's rows read it.
            const QVariant nul(QMetaType::fromType<QString>());
            const auto valeur = [&equipe, &nul](int i) { return equipe.isNull(i) ? nul : equipe.value(i); };
            for (const qint64 no : numeros) {
                equipe.select({no});
                if (equipe.next() && filtreGardeEquipe(filtre, Database::fromStored(valeur(5)), text(valeur(6))))
                    equipes << EquipeTrouvee{text(valeur(1)), valeur(2), valeur(0), ligueDept(valeur(3), valeur(4))};
            }
            return equipes;
        }
        QSqlQuery q =
            db.query(QStringLiteral("SELECT eq.NoEquipe, eq.NomEquipe, eq.IndiceEquipe, eq.NoLigue, eq.NoDept, "
                                    "eq.ClassementEq, eq.TypeParticipant FROM tEquipe eq WHERE eq.NoEquipe IN "
                                    "(SELECT e.NoEquipe") +
                         kJointuresResultats + QStringLiteral(" WHERE r.NoCourse = ?) ORDER BY eq.NoEquipe"),
                     params);
        while (q.next())
            if (filtreGardeEquipe(filtre, Database::fromStored(q.value(5)), text(q.value(6))))
                equipes << EquipeTrouvee{text(q.value(1)), q.value(2), q.value(0), ligueDept(q.value(3), q.value(4))};
        return equipes;
    }

    if (!club && !regles.compositionAuto) {
        const QString sql =
            ligue ? QStringLiteral("SELECT DISTINCT a.NoLigue, g.NomLigue") + kJointuresResultats +
                        QStringLiteral(" INNER JOIN tAthlete a ON a.NoAthlete = e.NoAthlete "
                                       "LEFT JOIN tLigue g ON g.NoLigue = a.NoLigue "
                                       "WHERE COALESCE(a.NoLigue, '') <> '' AND r.NoCourse = ? ORDER BY a.NoLigue")
                  : QStringLiteral("SELECT DISTINCT a.NoDept, d.NomDept") + kJointuresResultats +
                        QStringLiteral(" INNER JOIN tAthlete a ON a.NoAthlete = e.NoAthlete "
                                       "LEFT JOIN tDept d ON d.NoDept = a.NoDept "
                                       "WHERE COALESCE(a.NoDept, '') <> '' AND r.NoCourse = ? ORDER BY a.NoDept");
        QSqlQuery q = db.query(sql, params);
        while (q.next())
            if (filtreGardeEquipe(filtre, false, QString()))
                equipes << EquipeTrouvee{text(q.value(1)), QVariant(), QVariant(), QVariant()};
        return equipes;
    }

    // Automatic composition: blocks of at most NbAthleteComposantEq
    // consecutive results of one team, in place order (the placed results
    // first, as they rank).
    const QString enPlace = ordrePlaces(QStringLiteral("r"), QStringLiteral("Place"));
    QString sql;
    if (club)
        sql = QStringLiteral("SELECT qp_pli(eq.NomEquipe), eq.NomEquipe, eq.NoEquipe, eq.NoLigue, eq.NoDept, "
                             "eq.ClassementEq, eq.TypeParticipant") +
              kJointuresResultats +
              QStringLiteral(" INNER JOIN tEquipe eq ON eq.NoEquipe = e.NoEquipe WHERE r.NoCourse = ? "
                             "ORDER BY qp_pli(eq.NomEquipe), ") +
              enPlace + QStringLiteral(", r.NoResultat");
    else if (ligue)
        // A league team is named by the league, as its members are found.
        sql = QStringLiteral("SELECT a.NoLigue, COALESCE(g.NomLigue, ''), NULL, NULL, NULL, 0, NULL") +
              kJointuresResultats +
              QStringLiteral(" INNER JOIN tAthlete a ON a.NoAthlete = e.NoAthlete "
                             "LEFT JOIN tLigue g ON g.NoLigue = a.NoLigue "
                             "WHERE COALESCE(a.NoLigue, '') <> '' AND r.NoCourse = ? "
                             "ORDER BY a.NoLigue, ") +
              enPlace + QStringLiteral(", r.NoResultat");
    else
        sql = QStringLiteral("SELECT a.NoDept, COALESCE(d.NomDept, ''), NULL, NULL, NULL, 0, NULL") +
              kJointuresResultats +
              QStringLiteral(" INNER JOIN tAthlete a ON a.NoAthlete = e.NoAthlete "
                             "LEFT JOIN tDept d ON d.NoDept = a.NoDept "
                             "WHERE COALESCE(a.NoDept, '') <> '' AND r.NoCourse = ? "
                             "ORDER BY a.NoDept, ") +
              enPlace + QStringLiteral(", r.NoResultat");
    QSqlQuery q = db.query(sql, params);
    QString cleAvant;
    bool premier = true;
    qint32 bloc = 0;
    qint32 dansBloc = 0;
    while (q.next()) {
        if (!filtreGardeEquipe(filtre, Database::fromStored(q.value(5)), text(q.value(6))))
            continue;
        const QString cle = text(q.value(0));
        if (premier || cle != cleAvant || dansBloc >= regles.nbAthleteComposantEq) {
            bloc = (premier || cle != cleAvant) ? 1 : bloc + 1;
            premier = false;
            cleAvant = cle;
            dansBloc = 1;
            equipes << EquipeTrouvee{text(q.value(1)), bloc, q.value(2),
                                     club ? ligueDept(q.value(3), q.value(4)) : QVariant()};
        } else {
            ++dansBloc;
        }
    }
    return equipes;
}

// Writes `valeur` by `debut` ("UPDATE … SET champ = ? WHERE cle") into the
// rows of the keys given, a few hundred keys per statement.
void ecrireParLots(Database &db, const QString &debut, const QVariant &valeur, QList<qint32> cles)
{
    std::sort(cles.begin(), cles.end());
    constexpr qsizetype kLot = 500;
    for (qsizetype i = 0; i < cles.size(); i += kLot) {
        QVariantList lot;
        for (const qint32 cle : cles.mid(i, kLot))
            lot << cle;
        const SqlInList in = SqlInList::ofValues(lot);
        db.exec(debut + QStringLiteral(" IN ") + in.placeholders, QVariantList{valeur} + in.values);
    }
}

// The identity of a team row within its ranking.
QString identite(const ReglesEquipe &regles, const QVariant &noEquipe, const QString &nom, const QVariant &indice)
{
    if (regles.methode == MethodeComposition::Club && !regles.compositionAuto)
        return QString::number(noEquipe.toInt());
    return names::fold(nom) + QLatin1Char('\n') + (indice.isNull() ? QString() : QString::number(indice.toInt()));
}

} // namespace

BilanClassementEquipe CalculerPlace(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                                    const CriteresFiltreEquipe &criteres)
{
    BilanClassementEquipe bilan;
    Transaction transaction(db);

    // Scoring: team 1 of a name takes its members before team 2.
    const QList<ResultatEquipeRow> aCalculer =
        LireResultatsEquipe(db, regles, couche, criteres, {.ordre = OrdreResEq::Scoring});
    CandidatsCourse candidats(db, regles, criteres, LectureCandidats::Classement);
    const std::optional<QHash<qint32, qint32>> placesFiltre = GetPlaceFiltre(db, regles, criteres);
    QSet<qint32> pris;
    {
        // The entries' marks and the results' teams are gathered, the last
        // one given to each row holding, and written in a few statements:
        // nothing reads them while the teams are scored.
        QHash<qint32, bool> refuses;    // entry: "-" (true) or Null
        QHash<qint32, qint32> equipeDe; // result: its team row
        Statement totaux(db, QStringLiteral("UPDATE tResultatEquipe SET PerformanceCumulN = ?, PerformanceCumul = ?, "
                                            "PlaceCumul = ?, PlaceCumulN = ?, LastPlace = ?, LastPerfN = ?, "
                                            "DetailC = ?, DetailNc = ? WHERE NoResultatEquipe = ?"));
        for (const ResultatEquipeRow &row : aCalculer) {
            const CumulEquipe cumul = CalculerCumulEquipe(regles, candidats, row, pris, placesFiltre, &bilan.findings);
            for (const qint32 no : cumul.engagementsRefuses)
                refuses.insert(no, true);
            for (const qint32 no : cumul.engagementsRepris)
                refuses.insert(no, false);
            for (const MembreEquipe &m : cumul.membres)
                equipeDe.insert(m.noResultat, row.noResultatEquipe);
            totaux.exec({cumul.performanceCumulN, cumul.performanceCumul, cumul.placeCumul, cumul.placeCumulN,
                         cumul.lastPlace, cumul.lastPerfN, cumul.detailC, cumul.detailNc, row.noResultatEquipe});
            ++bilan.equipesCalculees;
        }
        QList<qint32> marques, repris;
        for (auto it = refuses.cbegin(); it != refuses.cend(); ++it)
            (it.value() ? marques : repris) << it.key();
        const QString typeEngagement =
            QStringLiteral("UPDATE tEngagement_Individuel SET TypeEngagement = ? WHERE NoEngagement");
        ecrireParLots(db, typeEngagement, QStringLiteral("-"), std::move(marques));
        ecrireParLots(db, typeEngagement, QVariant(), std::move(repris));
        // One statement prepared once, run row by row in key order: one per
        // team would build its list of keys anew each time.
        std::vector<std::pair<qint32, qint32>> membres;
        membres.reserve(std::size_t(equipeDe.size()));
        for (auto it = equipeDe.cbegin(); it != equipeDe.cend(); ++it)
            membres.emplace_back(it.key(), it.value());
        std::sort(membres.begin(), membres.end());
        Statement membre(db, QStringLiteral("UPDATE tResultat SET NoResultatEquipe = ? WHERE NoResultat = ?"));
        for (const auto &[noResultat, noResultatEquipe] : membres) {
            membre.bind(0, noResultatEquipe);
            membre.bind(1, noResultat);
            membre.execBound();
        }
    }

    // Numbering, in the ranking order, of the teams the page lists.
    const QList<ResultatEquipeRow> aNumeroter =
        LireResultatsEquipe(db, regles, couche, criteres, {.filtreUtilisateur = true, .ordre = OrdreResEq::Classement});
    Statement placer(db, QStringLiteral("UPDATE tResultatEquipe SET Place = ? WHERE NoResultatEquipe = ?"));
    Statement placerIndice(
        db, QStringLiteral("UPDATE tResultatEquipe SET Place = ?, IndiceEquipe = ? WHERE NoResultatEquipe = ?"));
    Statement sansPlace(
        db, QStringLiteral("UPDATE tResultatEquipe SET Place = NULL, Qualif = NULL WHERE NoResultatEquipe = ?"));
    QSet<qint32> numerotees;
    QHash<QString, qint32> indices;
    qint32 compteur = 1;
    for (const ResultatEquipeRow &row : aNumeroter) {
        numerotees.insert(row.noResultatEquipe);
        if (!row.placeCumul.isNull() || criteres.equipeTouteClasse) {
            if (regles.compositionAuto)
                placerIndice.exec({compteur, ++indices[names::fold(row.nomEquipe)], row.noResultatEquipe});
            else
                placer.exec({compteur, row.noResultatEquipe});
            ++compteur;
            ++bilan.equipesClassees;
        } else {
            sansPlace.exec({row.noResultatEquipe});
        }
    }
    // A row the ranking no longer lists (a team now incomplete, or excluded
    // from the ranking) keeps no place and no qualification: left with them,
    // it would hold a place another team holds now, and the podium
    // detection, which reads the places of every row of the race, would give
    // the podium twice. The rows scored are every row of the ranking, their
    // places and qualifications as read before the scoring, which writes
    // neither.
    for (const ResultatEquipeRow &row : aCalculer) {
        if (!numerotees.contains(row.noResultatEquipe) && (!row.place.isNull() || !row.qualif.isNull()))
            sansPlace.exec({row.noResultatEquipe});
    }
    transaction.commit();
    return bilan;
}

BilanClassementEquipe RemplirResultatEquipe(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                                            const CriteresFiltreEquipe &criteres)
{
    BilanClassementEquipe bilan;
    Transaction transaction(db);
    const QList<EquipeTrouvee> equipes = equipesCourse(db, regles, couche.noFiltre ? &criteres : nullptr);

    // The rows of this ranking, by identity; a second row of one identity
    // is not kept.
    QHash<QString, qint32> lignes;
    const QList<ResultatEquipeRow> existantes =
        LireResultatsEquipe(db, regles, couche, {}, {.ordre = OrdreResEq::Scoring});
    for (const ResultatEquipeRow &row : existantes) {
        const QString id = identite(regles, row.noEquipe, row.nomEquipe, row.indiceEquipe);
        if (!lignes.contains(id))
            lignes.insert(id, row.noResultatEquipe);
    }

    const bool clubFichier = regles.methode == MethodeComposition::Club && !regles.compositionAuto;
    const QVariant noFiltre = couche.noFiltre ? QVariant(*couche.noFiltre) : QVariant();
    QSet<qint32> gardees;
    Statement ajout(db, QStringLiteral("INSERT INTO tResultatEquipe (NoCourse, NoFiltre, NomEquipe, IndiceEquipe, "
                                       "NoEquipe, LigueDept) VALUES (?, ?, ?, ?, ?, ?)"));
    Statement renomme(db, QStringLiteral("UPDATE tResultatEquipe SET NomEquipe = ?, IndiceEquipe = ?, LigueDept = ? "
                                         "WHERE NoResultatEquipe = ?"));
    for (const EquipeTrouvee &eq : equipes) {
        const QString id = identite(regles, eq.noEquipe, eq.nom, eq.indice);
        auto it = lignes.constFind(id);
        qint32 no = 0;
        if (it == lignes.constEnd()) {
            no = qint32(ajout.insert({regles.noCourse, noFiltre, eq.nom, eq.indice, eq.noEquipe, eq.ligueDept}));
            lignes.insert(id, no);
        } else {
            no = it.value();
            if (clubFichier)
                renomme.exec({eq.nom, eq.indice, eq.ligueDept, no});
        }
        gardees.insert(no);
    }
    Statement suppression(db, QStringLiteral("DELETE FROM tResultatEquipe WHERE NoResultatEquipe = ?"));
    for (const ResultatEquipeRow &row : existantes) {
        if (!gardees.contains(row.noResultatEquipe))
            suppression.exec({row.noResultatEquipe});
    }

    if (couche.noFiltre) {
        bilan = CalculerPlace(db, regles, couche, criteres);
        if (!criteres.equipeTouteClasse)
            db.exec(QStringLiteral("DELETE FROM tResultatEquipe WHERE NoCourse = ? AND NoFiltre = ? AND Place IS NULL"),
                    {regles.noCourse, *couche.noFiltre});
    }
    transaction.commit();
    return bilan;
}

BilanClassementEquipe ClasserEquipes(Database &db, qint32 noCourse, const OptionsClassementEquipe &options)
{
    const ReglesEquipe regles = LireReglesEquipe(db, noCourse, options.modeTempsReel);
    CriteresFiltreEquipe criteres = options.criteres;
    if (options.noFiltre) {
        const std::optional<FiltreEquipeRow> filtre = GetFiltre(db, noCourse, *options.noFiltre);
        if (!filtre)
            throw Error(kDatabaseErrorNumber, QStringLiteral("Le filtre %1 est introuvable.").arg(*options.noFiltre));
        criteres = filtre->criteres;
    }
    const CoucheEquipe couche{noCourse, options.noFiltre};
    Transaction transaction(db);
    BilanClassementEquipe bilan = RemplirResultatEquipe(db, regles, couche, criteres);
    if (!options.noFiltre)
        bilan = CalculerPlace(db, regles, couche, criteres);
    transaction.commit();
    return bilan;
}

BilanClassementEquipe UpdateFiltre(Database &db, const ReglesEquipe &regles)
{
    BilanClassementEquipe bilan;
    Transaction transaction(db);
    for (const FiltreEquipeRow &filtre : GetFiltres(db, regles.noCourse)) {
        const BilanClassementEquipe un =
            RemplirResultatEquipe(db, regles, {regles.noCourse, filtre.noFiltre}, filtre.criteres);
        bilan.equipesCalculees += un.equipesCalculees;
        bilan.equipesClassees += un.equipesClassees;
        bilan.findings += un.findings;
    }
    transaction.commit();
    return bilan;
}

BilanClassementEquipe UpdatePlaceForEpAdapteJeune(Database &db, qint32 noCourse, bool modeTempsReel)
{
    Transaction transaction(db);
    // Newly an adapted youth event: the teams' totals are sums of the
    // places before, not results typed for them (nothing could be typed
    // before), and would be kept as such and rank the teams upside down.
    db.exec(QStringLiteral("UPDATE tResultatEquipe SET placecumul = NULL, placecumuln = NULL WHERE nocourse = ?"),
            {noCourse});
    BilanClassementEquipe bilan = ClasserEquipes(db, noCourse, {.modeTempsReel = modeTempsReel});
    const BilanClassementEquipe filtres = UpdateFiltre(db, LireReglesEquipe(db, noCourse, modeTempsReel));
    bilan.findings += filtres.findings;
    transaction.commit();
    return bilan;
}

} // namespace qp::rules
