#include "rules/TempsEkiden.h"

#include "core/MessageTable.h"
#include "core/Performance.h"
#include "core/TimeArithmetic.h"
#include "platform/Database.h"
#include "rules/LignesClassees.h"
#include "rules/Numerotation.h"
#include "rules/RelaisEkiden.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace qp::rules
{

namespace
{
const QString kSourceTempsEk = QStringLiteral("cResultatEk");

QVariant texteTempsEk(const QString &formatPerf, const std::optional<qint32> &temps)
{
    if (!temps)
        return {};
    return FormaterPerformance(formatPerf, QString::number(*temps)).texte;
}

// A leg result and the team entry it belongs to (0 for a row whose bib is
// not typed yet).
struct ResultatRelais {
    qint32 noCourse = 0;
    qint64 noResultat = 0;
    qint32 noEngagement = 0;
};

// The leg time of a result written from its cumulative time: empty when it
// cannot be derived, also when the time is not above the previous leg's
// (a list or a shift writes on; only a typed time is told).
void ecrireTempsParcours(Database &db, const ResultatRelais &r, const QVariant &cumul, const QString &formatPerf)
{
    std::optional<qint32> parcours;
    if (r.noEngagement != 0) {
        try {
            parcours = GetResIndCalcul(db, r.noCourse, r.noEngagement, cumul);
        } catch (const Error &e) {
            if (e.number() != customError(message::kTempsInferieurCourse))
                throw;
        }
    }
    db.exec(QStringLiteral("UPDATE tResultat SET PerformanceIndN = ?, PerformanceInd = ? WHERE NoResultat = ?"),
            {parcours ? QVariant(*parcours) : QVariant(), texteTempsEk(formatPerf, parcours), r.noResultat});
}

// A leg's results as the leg times read them, in result order: each one's
// team entry (0 for a row whose bib is not typed yet) and cumulative time
// (none for a status text or no time).
struct CumulRelais {
    qint64 noResultat = 0;
    qint32 noEngagement = 0;
    std::optional<qint32> cumul;
};
QList<CumulRelais> cumulsRelais(Database &db, qint32 noCourse)
{
    QList<CumulRelais> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT r.NoResultat, COALESCE(c.NoEngagement, 0), r.PerformanceN, "
                                          "r.Performance FROM tResultat r LEFT JOIN tCompositionRelais c "
                                          "ON c.NoCompositionRelais = r.NoCompositionRelais WHERE r.NoCourse = ? "
                                          "ORDER BY r.NoResultat"),
                           {noCourse});
    while (q.next())
        out << CumulRelais{q.value(0).toLongLong(), q.value(1).toInt(),
                           GetCodeStatutPerf(q.value(3).toString()) ? std::nullopt : tempsValide(q.value(2))};
    return out;
}

// Each team entry's cumulative time on a leg: that of its first result.
QHash<qint32, std::optional<qint32>> cumulsParEquipe(const QList<CumulRelais> &lignes)
{
    QHash<qint32, std::optional<qint32>> out;
    for (const CumulRelais &l : lignes)
        if (l.noEngagement != 0 && !out.contains(l.noEngagement))
            out.insert(l.noEngagement, l.cumul);
    return out;
}

// The leg time from the cumulative time at the end of the leg and the
// team's at the end of the previous leg (none asked on the first leg).
struct TempsParcours {
    std::optional<qint32> temps;
    bool sousPrecedent = false; // not above the previous leg's time
};
TempsParcours parcoursDepuisCumuls(const std::optional<qint32> &cumul, bool premier,
                                   const std::optional<qint32> &precedent)
{
    if (!cumul)
        return {};
    if (premier)
        return {cumul};
    if (!precedent)
        return {};
    if (*precedent >= *cumul)
        return {std::nullopt, true};
    return {SoustraireTemps(*cumul, *precedent)};
}

// The leg run just before or just after a race: the race of its event
// whose edition order is one less (one more); none across a gap in the
// numbers.
struct RangCourse {
    bool premier = false; // the event's lowest edition order
    std::optional<qint32> precedente;
    std::optional<qint32> suivante;
};
RangCourse rangCourse(const QList<CourseEkiden> &courses, qint32 noCourse)
{
    RangCourse r;
    const auto it = std::find_if(courses.cbegin(), courses.cend(),
                                 [noCourse](const CourseEkiden &c) { return c.noCourse == noCourse; });
    if (it == courses.cend())
        return r;
    r.premier = it->ordreEdit == courses.first().ordreEdit;
    for (const CourseEkiden &c : courses) {
        if (c.ordreEdit == it->ordreEdit - 1 && !r.precedente)
            r.precedente = c.noCourse;
        if (c.ordreEdit == it->ordreEdit + 1 && !r.suivante)
            r.suivante = c.noCourse;
    }
    return r;
}

} // namespace

std::optional<qint32> tempsValide(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok || n < 0 || n >= kPerformanceVide)
        return std::nullopt;
    return static_cast<qint32>(n);
}

QList<CourseEkiden> GetCoursesEkiden(Database &db, qint32 noEpreuveEk)
{
    QList<CourseEkiden> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT NoCourse, OrdreEdit, NomCourse FROM tCourse "
                                          "WHERE NoEpreuveCompetitionEk = ? ORDER BY OrdreEdit, NoCourse"),
                           {noEpreuveEk});
    while (q.next())
        out << CourseEkiden{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()};
    return out;
}

qint32 EpreuveEkidenDeCourse(Database &db, qint32 noCourse)
{
    return db.scalar(QStringLiteral("SELECT NoEpreuveCompetitionEk FROM tCourse WHERE NoCourse = ?"), {noCourse})
        .toInt();
}

QString FormatPerfEpreuveEkiden(Database &db, qint32 noEpreuveEk)
{
    const QVariant v =
        db.scalar(QStringLiteral("SELECT c.FormatPerf FROM tCompetition c JOIN tEpreuveCompetitionEk e "
                                 "ON e.NoCompetition = c.NoCompetition WHERE e.NoEpreuveCompetition = ?"),
                  {noEpreuveEk});
    return v.isNull() ? kMasqueTemps : v.toString();
}

void PartagerCategorieSexeEkiden(Database &db, qint32 noCourse)
{
    db.exec(QStringLiteral("UPDATE tCourse SET Categorie = (SELECT COALESCE(c.Categorie, '') FROM tCourse c "
                           "WHERE c.NoCourse = ?1), "
                           "Sexe = (SELECT COALESCE(c.Sexe, '') FROM tCourse c WHERE c.NoCourse = ?1) "
                           "WHERE NoEpreuveCompetitionEk = (SELECT c.NoEpreuveCompetitionEk FROM tCourse c "
                           "WHERE c.NoCourse = ?1)"),
            {noCourse});
}

std::optional<qint32> ResultatDuCoureur(Database &db, qint32 noCourse, ChampRelais champ, const QVariant &valeur,
                                        qint32 noResultatExclu)
{
    const QString sql = champ == ChampRelais::Athlete
                            ? QStringLiteral("SELECT r.NoResultat FROM tCompositionRelais c JOIN tResultat r "
                                             "ON r.NoCompositionRelais = c.NoCompositionRelais "
                                             "WHERE r.NoCourse = ? AND c.NoAthlete = ? AND r.NoResultat <> ? "
                                             "ORDER BY r.NoResultat LIMIT 1")
                            : QStringLiteral("SELECT r.NoResultat FROM tCompositionRelais c JOIN tResultat r "
                                             "ON r.NoCompositionRelais = c.NoCompositionRelais "
                                             "WHERE r.NoCourse = ? AND c.Dossard = ? AND r.NoResultat <> ? "
                                             "ORDER BY r.NoResultat LIMIT 1");
    const QVariant v =
        db.scalar(sql, {noCourse, valeur.isNull() || !valeur.isValid() ? QVariant(0) : valeur, noResultatExclu});
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toInt();
}

std::optional<qint32> GetResIndCalcul(Database &db, qint32 noCourse, qint32 noEngagement, const QVariant &perfCumul)
{
    const std::optional<qint32> cumul = tempsValide(perfCumul);
    if (!cumul)
        return std::nullopt;
    const RangCourse rang = rangCourse(GetCoursesEkiden(db, EpreuveEkidenDeCourse(db, noCourse)), noCourse);
    if (rang.premier)
        return cumul;
    if (!rang.precedente)
        return std::nullopt;
    // The previous leg's time as stored: still the empty marker 99999999,
    // it is above any time typed (1016); cleared (Null), the leg has no time.
    const QVariant precedent =
        db.scalar(QStringLiteral("SELECT r.PerformanceN FROM tResultat r "
                                 "JOIN tCompositionRelais c ON c.NoCompositionRelais = r.NoCompositionRelais "
                                 "WHERE c.NoEngagement = ? AND r.NoCourse = ? ORDER BY r.NoResultat LIMIT 1"),
                  {noEngagement, *rang.precedente});
    if (!precedent.isValid() || precedent.isNull())
        return std::nullopt;
    if (precedent.toLongLong() >= *cumul)
        throw messageError(message::kTempsInferieurCourse, kSourceTempsEk);
    return SoustraireTemps(*cumul, static_cast<qint32>(precedent.toLongLong()));
}

int SetResCumul(Database &db, qint32 noEngagement, const QString &formatPerf)
{
    const qint32 noEpreuve = db.scalar(QStringLiteral("SELECT NoEpreuveCompetition FROM tEngagementEkiden "
                                                      "WHERE NoEngagement = ?"),
                                       {noEngagement})
                                 .toInt();
    const QList<CourseEkiden> courses = GetCoursesEkiden(db, noEpreuve);
    // The team's results by leg: the first of each leg.
    QHash<qint32, QPair<qint32, QVariant>> parCourse;
    {
        QSqlQuery q =
            db.query(QStringLiteral("SELECT r.NoCourse, r.NoResultat, r.PerformanceIndN FROM tResultat r "
                                    "JOIN tCompositionRelais c ON c.NoCompositionRelais = r.NoCompositionRelais "
                                    "WHERE c.NoEngagement = ? ORDER BY r.NoResultat"),
                     {noEngagement});
        while (q.next())
            if (!parCourse.contains(q.value(0).toInt()))
                parCourse.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2)});
    }
    Transaction t(db);
    std::optional<qint32> cumul = 0;
    int ecrits = 0;
    for (const CourseEkiden &c : courses) {
        const auto it = parCourse.constFind(c.noCourse);
        if (it == parCourse.cend()) {
            cumul.reset();
            continue;
        }
        // From a leg without a leg time (or without a result) on, no
        // cumulative time: carrying the previous leg's one over would give
        // the team a time that leaves that leg out, ranked ahead of teams
        // that ran it.
        const std::optional<qint32> temps = tempsValide(it->second);
        cumul = cumul && temps ? std::optional<qint32>(AjouterTemps(*cumul, *temps)) : std::nullopt;
        db.exec(QStringLiteral("UPDATE tResultat SET PerformanceN = ?, Performance = ? WHERE NoResultat = ?"),
                {cumul ? QVariant(*cumul) : QVariant(), texteTempsEk(formatPerf, cumul), it->first});
        ++ecrits;
    }
    t.commit();
    return ecrits;
}

int CalculerPlaceRelais(Database &db, qint32 noCourse, NumerotationRelais mode)
{
    const bool duree = Database::fromStored(
        db.scalar(QStringLiteral("SELECT EpreuveDuree FROM tCourse WHERE NoCourse = ?"), {noCourse}));
    // Rows without a place or a time come after the others: first, as the
    // engine sorts an empty value, a row whose time was cleared (or not yet
    // typed) would take place 1 ahead of the leg's winner.
    QString ordre = QStringLiteral(" ORDER BY ");
    if (mode == NumerotationRelais::ApresSuppression)
        ordre += ordrePlaces(QString(), QStringLiteral("Place")) + QStringLiteral(", ");
    ordre += duree ? QStringLiteral("PerformanceN IS NULL, PerformanceN DESC, NoResultat")
                   : QStringLiteral("PerformanceN IS NULL, PerformanceN, NoResultat");
    std::vector<LigneResultat> lignes;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT NoResultat, Performance, PerformanceN, Place FROM tResultat "
                                              "WHERE NoCourse = ?") +
                                   ordre,
                               {noCourse});
        while (q.next()) {
            LigneResultat l;
            l.noResultat = q.value(0).toLongLong();
            l.performance = q.value(1).toString();
            l.performancen = q.value(2);
            l.place = q.value(3);
            lignes.push_back(l);
        }
    }
    qint32 compteur = 0;
    if (mode == NumerotationRelais::ApresSuppression && !lignes.empty() && !lignes.front().place.isNull() &&
        lignes.front().place.toInt() < kPlaceMaxi)
        compteur = lignes.front().place.toInt() - 1;
    const std::vector<qint32> places = placesNumerotees(lignes, compteur);
    Transaction t(db);
    Statement placer(db, QStringLiteral("UPDATE tResultat SET Place = ? WHERE NoResultat = ?"));
    for (std::size_t i = 0; i < lignes.size(); ++i)
        placer.exec({places.at(i), lignes.at(i).noResultat});
    t.commit();
    return int(lignes.size());
}

DossardRelais ChercherDossardRelais(Database &db, qint32 noCourse, qint32 dossard)
{
    const qint32 noEpreuve = EpreuveEkidenDeCourse(db, noCourse);
    // The leg of a team's position is run in the race of that edition order.
    const qint32 position =
        db.scalar(QStringLiteral("SELECT OrdreEdit FROM tCourse WHERE NoCourse = ?"), {noCourse}).toInt();
    // This race's runner first, then a leg whose position nobody gave.
    const QList<QVariantMap> legs = db.rows(
        QStringLiteral("SELECT c.NoCompositionRelais, c.OrdreAthlete FROM tCompositionRelais c "
                       "JOIN tEngagementEkiden e ON e.NoEngagement = c.NoEngagement "
                       "WHERE e.NoEpreuveCompetition = ? AND c.Dossard = ? "
                       "ORDER BY CASE WHEN c.OrdreAthlete = ? THEN 0 WHEN c.OrdreAthlete IS NULL THEN 1 ELSE 2 END, "
                       "c.OrdreAthlete, c.NoCompositionRelais LIMIT 1"),
        {noEpreuve, dossard, position});
    if (legs.isEmpty())
        return {};
    const QVariant ordre = legs.first().value(QStringLiteral("ordreathlete"));
    // The runner of another leg: taken for this one, one athlete would run
    // two legs and this leg's result would be his.
    if (!ordre.isNull() && ordre.toInt() != position)
        return {.relais = std::nullopt, .autrePosition = ordre.toInt()};
    return {.relais = legs.first().value(QStringLiteral("nocompositionrelais")).toInt(), .autrePosition = {}};
}

std::optional<qint32> RelaisDuDossard(Database &db, qint32 noCourse, qint32 dossard)
{
    return ChercherDossardRelais(db, noCourse, dossard).relais;
}

BilanDossardsRelais ImportDossardsRelais(Database &db, qint32 noCourse, const QList<TempsDossard> &lignes)
{
    const QString formatPerf = FormatPerfEpreuveEkiden(db, EpreuveEkidenDeCourse(db, noCourse));
    BilanDossardsRelais bilan;
    Transaction t(db);
    qint32 place = DernierePlace(db, noCourse);
    for (const TempsDossard &ligne : lignes) {
        const std::optional<qint32> relais =
            ligne.dossard.isNull() ? std::nullopt : RelaisDuDossard(db, noCourse, ligne.dossard.toInt());
        if (!relais) {
            bilan.inconnus << ligne;
            continue;
        }
        if (db.scalar(QStringLiteral("SELECT count(*) FROM tResultat WHERE NoCourse = ? AND NoCompositionRelais = ?"),
                      {noCourse, *relais})
                .toInt() > 0) {
            bilan.deja << ligne;
            continue;
        }
        const qint32 noEngagement =
            db.scalar(QStringLiteral("SELECT NoEngagement FROM tCompositionRelais WHERE NoCompositionRelais = ?"),
                      {*relais})
                .toInt();
        const std::optional<qint32> cumul = ligne.temps > 0 ? tempsValide(ligne.temps) : std::nullopt;
        std::optional<qint32> parcours;
        try {
            parcours = GetResIndCalcul(db, noCourse, noEngagement, cumul ? QVariant(*cumul) : QVariant());
        } catch (const Error &e) {
            if (e.number() != customError(message::kTempsInferieurCourse))
                throw;
        }
        // Without a time the row is a new one (both times the empty marker);
        // with one, a leg time that cannot be derived is none (Null), as
        // when the time is typed.
        const QVariant tempsParcours =
            parcours ? QVariant(*parcours) : (cumul ? QVariant() : QVariant(kPerformanceVide));
        db.exec(
            QStringLiteral("INSERT INTO tResultat (NoCourse, NoCompositionRelais, Place, PerformanceN, Performance, "
                           "PerformanceIndN, PerformanceInd) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {noCourse, *relais, ++place, cumul ? QVariant(*cumul) : QVariant(kPerformanceVide),
             texteTempsEk(formatPerf, cumul), tempsParcours, texteTempsEk(formatPerf, parcours)});
        ++bilan.ajoutes;
    }
    t.commit();
    return bilan;
}

BilanImportTemps ImportTemps(Database &db, qint32 noCourse, const QList<TempsDossard> &temps)
{
    const qint32 noEpreuve = EpreuveEkidenDeCourse(db, noCourse);
    const QString formatPerf = FormatPerfEpreuveEkiden(db, noEpreuve);
    BilanImportTemps bilan;
    Transaction t(db);
    for (const TempsDossard &ligne : temps) {
        if (ligne.dossard.isNull() || !ligne.dossard.isValid())
            continue;
        const qint32 dossard = ligne.dossard.toInt();
        std::optional<qint32> relais = RelaisDuDossard(db, noCourse, dossard);
        const QList<QVariantMap> rows =
            relais
                ? db.rows(QStringLiteral("SELECT r.NoResultat, c.NoEngagement FROM tResultat r "
                                         "JOIN tCompositionRelais c ON c.NoCompositionRelais = r.NoCompositionRelais "
                                         "WHERE r.NoCourse = ? AND r.NoCompositionRelais = ? ORDER BY ") +
                              ordrePlaces(QStringLiteral("r"), QStringLiteral("Place")) +
                              QStringLiteral(", r.NoResultat LIMIT 1"),
                          {noCourse, *relais})
                : QList<QVariantMap>{};
        if (rows.isEmpty()) {
            bilan.inconnus << ligne;
            continue;
        }
        const qint32 noResultat = rows.first().value(QStringLiteral("noresultat")).toInt();
        const qint32 noEngagement = rows.first().value(QStringLiteral("noengagement")).toInt();
        db.exec(QStringLiteral("UPDATE tResultat SET PerformanceN = ?, Performance = ? WHERE NoResultat = ?"),
                {ligne.temps, texteTempsEk(formatPerf, ligne.temps), noResultat});
        ecrireTempsParcours(db, {.noCourse = noCourse, .noResultat = noResultat, .noEngagement = noEngagement},
                            ligne.temps, formatPerf);
        ++bilan.ecrits;
    }
    t.commit();
    return bilan;
}

int SuivreTempsModifies(Database &db, qint32 noCourse, const QList<qint64> &noResultats, bool parcours,
                        const QString &formatPerf)
{
    Transaction t(db);
    const QSet<qint64> modifies(noResultats.cbegin(), noResultats.cend());
    const QList<CumulRelais> lignes = cumulsRelais(db, noCourse);
    QList<qint32> engagements;
    QSet<qint32> equipes;
    for (const CumulRelais &l : lignes)
        if (modifies.contains(l.noResultat) && l.noEngagement != 0 && !equipes.contains(l.noEngagement)) {
            engagements << l.noEngagement;
            equipes.insert(l.noEngagement);
        }
    if (parcours) {
        for (qint32 e : engagements)
            SetResCumul(db, e, formatPerf);
        t.commit();
        return 0;
    }
    // Read once for the whole leg; a time not above the previous leg's
    // leaves the leg time empty, as a time list does.
    const RangCourse rang = rangCourse(GetCoursesEkiden(db, EpreuveEkidenDeCourse(db, noCourse)), noCourse);
    Statement ecrire(db, QStringLiteral("UPDATE tResultat SET PerformanceIndN = ?, PerformanceInd = ? "
                                        "WHERE NoResultat = ?"));
    int sousPrecedent = 0;
    const auto ecrireParcours = [&](const CumulRelais &l, bool premier,
                                    const QHash<qint32, std::optional<qint32>> &precedents) {
        TempsParcours p;
        if (l.noEngagement != 0)
            p = parcoursDepuisCumuls(l.cumul, premier, precedents.value(l.noEngagement));
        sousPrecedent += p.sousPrecedent ? 1 : 0;
        ecrire.exec({p.temps ? QVariant(*p.temps) : QVariant(), texteTempsEk(formatPerf, p.temps), l.noResultat});
    };
    const QHash<qint32, std::optional<qint32>> precedents = rang.premier || !rang.precedente
                                                                ? QHash<qint32, std::optional<qint32>>{}
                                                                : cumulsParEquipe(cumulsRelais(db, *rang.precedente));
    for (const CumulRelais &l : lignes)
        if (modifies.contains(l.noResultat))
            ecrireParcours(l, rang.premier, precedents);
    // The next leg's times are counted from this leg's cumulative times: a
    // leg time left as it was would no longer be the difference of the two.
    if (rang.suivante) {
        const QHash<qint32, std::optional<qint32>> cumuls = cumulsParEquipe(lignes);
        for (const CumulRelais &l : cumulsRelais(db, *rang.suivante))
            if (equipes.contains(l.noEngagement))
                ecrireParcours(l, false, cumuls);
    }
    t.commit();
    return sousPrecedent;
}

} // namespace qp::rules
