#include "timing/ChronoStore.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "core/TimeArithmetic.h"
#include "database/Catalogue.h"
#include "platform/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace qp::timing
{

namespace
{

const QString kSource = QStringLiteral("fChrono");

bool aUnTemps(const QVariant &perf)
{
    return perf.isValid() && !perf.isNull() && perf.toLongLong() != kPerformanceVide;
}

QVariant dossardDe(const QString &texte, ModeChrono mode)
{
    const NombreCellule lu = lireEntierCellule(texte);
    // A number beyond a bib's range is refused as its conversion refuses it:
    // kept, it named a bib no entry can wear (and was cut to 32 bits where
    // its laps are counted).
    if (lu.tropGrand)
        rt::raise(rt::kOverflow);
    if (lu.refusee()) {
        // A text without any number is no bib, which lap mode refuses as
        // such.
        if (mode == ModeChrono::Duree && val(texte) == 0)
            return {};
        // A bib is its digits alone: read by its leading number, "1e3" was
        // recorded as bib 1000, ".5" as bib 1, "-1" as a bib nobody wears
        // and a letter in race mode as no bib at all, without a word.
        throw messageError(kFormatDossard, kSource);
    }
    return lu.entier == 0 ? QVariant() : QVariant(static_cast<qint32>(lu.entier));
}

QString formaterTemps(qint64 hhmmss)
{
    return FormaterPerformance(kMasqueTemps, QString::number(hhmmss)).texte;
}

const QString kColonnes = QStringLiteral("nochrono, dossard, notour, typetour, performancen, performance, "
                                         "alluretemps, alluretempsn, commentaire");

LigneChrono lireLigne(const QSqlQuery &q)
{
    LigneChrono l;
    l.noChrono = q.value(0).toLongLong();
    l.dossard = q.value(1);
    l.noTour = q.value(2).toInt();
    l.typeTour = q.value(3);
    l.performancen = q.value(4);
    l.performance = q.value(5).toString();
    l.allureTemps = q.value(6).toString();
    l.allureTempsN = q.value(7).isNull() ? kPerformanceVide : q.value(7).toInt();
    l.commentaire = q.value(8).toString();
    return l;
}

} // namespace

// The hours run on past 24 rather than starting again from 00: a race over
// 24 hours or more would otherwise show, and record, 25 hours as 01:00:00.
QString texteHorloge(qint64 secondes)
{
    secondes = std::max<qint64>(0, secondes);
    return QStringLiteral("%1:%2:%3")
        .arg(secondes / 3600, 2, 10, QLatin1Char('0'))
        .arg((secondes % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(secondes % 60, 2, 10, QLatin1Char('0'));
}

qint32 tempsDeSecondes(qint64 secondes)
{
    return static_cast<qint32>(TempsDeSecondes(secondes));
}

std::optional<qint64> lireDecalage(const QString &reponse)
{
    // The digits alone, with a minus sign before them to put the start
    // later: read by its leading number, "1e3" moved every time by 10
    // minutes and "130abc" by 1'30''.
    const QString texte = reponse.trimmed();
    const bool negatif = texte.startsWith(u'-');
    const QStringView nombre = QStringView(texte).mid(negatif ? 1 : 0);
    if (nombre.isEmpty() || nombre.front().isSpace())
        return std::nullopt;
    const NombreCellule lu = lireDecimalCellule(nombre);
    if (!lu.lue())
        return std::nullopt;
    const double v = roundHalfEven(negatif ? -lu.valeur : lu.valeur);
    if (v == 0 || std::fabs(v) > 999999)
        return std::nullopt;
    const qint64 chiffres = static_cast<qint64>(std::fabs(v));
    const qint64 ss = chiffres % 100;
    const qint64 mm = (chiffres / 100) % 100;
    if (ss > 59 || mm > 59)
        return std::nullopt;
    const qint64 secondes = SecondesDeTemps(chiffres);
    return v < 0 ? -secondes : secondes;
}

TempsTour CalculTempsTour(qint32 typeTour, const QVariant &performancen, const QVariant &perfPrecedente,
                          DistancesTour d)
{
    TempsTour t;
    std::optional<qint64> secondes;
    if (typeTour == 0) {
        if (aUnTemps(performancen))
            secondes = SecondesDeTemps(performancen.toLongLong());
    } else if (typeTour == 1) {
        if (aUnTemps(performancen) && aUnTemps(perfPrecedente))
            secondes = SecondesDeTemps(performancen.toLongLong()) - SecondesDeTemps(perfPrecedente.toLongLong());
    }
    if (!secondes)
        return t;
    if (*secondes < 0) {
        t.negatif = true;
        return t;
    }
    if (*secondes == 0)
        return t;
    t.texte = formaterTemps(TempsDeSecondes(*secondes));
    t.texteN = ExtraireNombre(t.texte);
    return t;
}

ChronoStore::ChronoStore(Database &db, QString poste) : m_db(db), m_poste(std::move(poste)) {}

bool ChronoStore::aDesLignes() const
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tChrono WHERE poste = ?)"), {m_poste}).toBool();
}

qint64 ChronoStore::nombreLignes() const
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM tChrono WHERE poste = ?"), {m_poste}).toLongLong();
}

QList<LigneChrono> ChronoStore::lignes(ModeChrono mode, DistancesTour d, TriChrono tri, bool decroissant) const
{
    const QString desc = decroissant ? QStringLiteral(" DESC") : QString();
    QString ordre;
    switch (tri) {
    case TriChrono::Performance:
        // Lap mode groups the times by lap kind, the order applying to the kind.
        ordre = mode == ModeChrono::Duree ? QStringLiteral("typetour%1, performancen, nochrono").arg(desc)
                                          : QStringLiteral("performancen%1, nochrono").arg(desc);
        break;
    case TriChrono::Dossard:
        ordre = QStringLiteral("dossard%1, notour, nochrono").arg(desc);
        break;
    case TriChrono::NoTour:
        ordre = QStringLiteral("notour%1, nochrono").arg(desc);
        break;
    case TriChrono::AllureTemps:
        // By the lap time's value, not its text: as text 10'05'' came before
        // 9'58''. A row without lap time (a race-mode row has none at all)
        // goes with the empty ones.
        ordre = QStringLiteral("COALESCE(alluretempsn, %1)%2, nochrono").arg(kPerformanceVide).arg(desc);
        break;
    case TriChrono::Commentaire:
        ordre = QStringLiteral("commentaire%1, nochrono").arg(desc);
        break;
    }
    QSqlQuery q = m_db.query(QStringLiteral("SELECT %1 FROM tChrono WHERE poste = ? ORDER BY %2").arg(kColonnes, ordre),
                             {m_poste});
    QList<LigneChrono> resultat;
    while (q.next()) {
        LigneChrono l = lireLigne(q);
        if (mode == ModeChrono::Duree) {
            // A row recorded in race mode has no lap kind, and no lap label.
            if (!l.typeTour.isNull())
                l.libTour = rules::libTour(l.typeTour.toInt(), l.noTour, d.depart);
            if (const auto m = rules::cumulN(l.typeTour, l.noTour, l.performancen, d))
                l.cumul = rules::texteCumul(*m);
        }
        resultat.append(l);
    }
    return resultat;
}

std::optional<ChronoStore::DernierTour> ChronoStore::GetDernierTour(qint32 dossard) const
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT notour, typetour FROM tChrono WHERE poste = ? AND dossard = ? "
                                            "ORDER BY notour DESC, nochrono DESC LIMIT 1"),
                             {m_poste, dossard});
    if (!q.next())
        return std::nullopt;
    return DernierTour{q.value(0).toInt(), q.value(1).toInt()};
}

bool ChronoStore::IsDossardLibre(const QString &dossard) const
{
    // Race mode's test: a bib there may be left out.
    const QVariant no = dossardDe(dossard, ModeChrono::Course);
    if (no.isNull())
        return true;
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM tChrono WHERE poste = ? AND dossard = ?"), {m_poste, no})
               .toLongLong() == 0;
}

bool ChronoStore::aLaLigne(qint64 noChrono) const
{
    return m_db
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tChrono WHERE nochrono = ? AND poste = ?)"),
                {noChrono, m_poste})
        .toBool();
}

Enregistrement ChronoStore::EnregistrerTemps(ModeChrono mode, const SaisieChrono &s)
{
    Enregistrement e;
    const QVariant dossard = s.sansDossard ? QVariant() : dossardDe(s.dossard, mode);
    if (!s.sansDossard && mode == ModeChrono::Course && !IsDossardLibre(s.dossard))
        throw messageError(kDossardAttribue, kSource);
    if (!s.sansDossard && mode == ModeChrono::Duree && dossard.isNull())
        throw messageError(kDossardObligatoire, kSource);

    Transaction tr(m_db);
    const QString sqlAjouter =
        QStringLiteral("INSERT INTO tChrono (poste, dossard, notour, typetour, performancen, "
                       "performance, alluretemps, alluretempsn) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const auto ajouter = [&](const QVariantList &valeurs) { return m_db.insert(sqlAjouter, valeurs); };
    std::optional<qint32> temps = s.temps;
    if (mode == ModeChrono::Duree && s.sansDossard) {
        // A passage whose bib was refused: kept as a row without bib or lap,
        // which takes its place among the laps of the bib typed on it. The
        // race's first passage still gives its time to the later bibs.
        if (!aDesLignes() && temps)
            e.tempsCommun = *temps;
        e.noChrono = ajouter({m_poste, QVariant(), 0, QVariant(), temps ? QVariant(*temps) : QVariant(),
                              temps ? formaterTemps(*temps) : QString(), QString(), kPerformanceVide});
    } else if (mode == ModeChrono::Duree) {
        std::optional<DernierTour> dernier = GetDernierTour(dossard.toInt());
        if (dernier && dernier->typeTour == 2)
            throw messageError(kDernierTourSaisi, kSource);
        if (!aDesLignes()) {
            // The race's first record: later bibs may take its time as their
            // first lap, also when it is a row without time (the clock's).
            if (const std::optional<qint32> premier = temps ? temps : s.horloge)
                e.tempsCommun = *premier;
        } else if (!dernier && s.tempsCommunATous && s.tempsCommun && aDesLignes()) {
            const TempsTour t = CalculTempsTour(0, *s.tempsCommun, {}, s.distances);
            ajouter({m_poste, dossard, 0, 0, *s.tempsCommun, formaterTemps(*s.tempsCommun),
                     s.distances.depart > 0 && s.distances.tour > 0 ? t.texte : QString(),
                     s.distances.depart > 0 && s.distances.tour > 0 ? t.texteN : kPerformanceVide});
            e.ligneCommune = true;
            dernier = DernierTour{0, 0};
        }
        const qint32 noTour = dernier ? dernier->noTour + 1 : 0;
        qint32 typeTour = noTour == 0 ? 0 : 1;
        if (s.dernierTour) {
            typeTour = 2;
            temps.reset();
        }
        QString allure;
        qint32 allureN = kPerformanceVide;
        if (temps && s.distances.depart > 0 && s.distances.tour > 0) {
            const QVariant precedent =
                typeTour == 1 ? m_db.scalar(QStringLiteral("SELECT performancen FROM tChrono WHERE poste = ? AND "
                                                           "dossard = ? AND notour = ?"),
                                            {m_poste, dossard, noTour - 1})
                              : QVariant();
            const TempsTour t = CalculTempsTour(typeTour, *temps, precedent, s.distances);
            allure = t.texte;
            allureN = t.texteN;
            e.tempsTourNegatif = t.negatif;
        }
        e.noChrono = ajouter({m_poste, dossard, noTour, typeTour, temps ? QVariant(*temps) : QVariant(),
                              temps ? formaterTemps(*temps) : QString(), allure, allureN});
    } else {
        e.nbSaisie = s.nbSaisie + 1;
        e.noChrono = ajouter({m_poste, dossard, e.nbSaisie, QVariant(), temps ? QVariant(*temps) : QVariant(),
                              temps ? formaterTemps(*temps) : QString(), QVariant(), QVariant()});
    }
    e.sansTemps = !temps.has_value();
    tr.commit();
    return e;
}

void ChronoStore::renumeroterTours(const QVariant &dossard)
{
    // Rows without bib are race mode's records: their numbers are the order
    // they were taken in, not laps.
    if (dossard.isNull())
        return;
    QSqlQuery q = m_db.query(QStringLiteral("SELECT nochrono, typetour FROM tChrono WHERE poste = ? AND dossard = ? "
                                            "ORDER BY notour, nochrono"),
                             {m_poste, dossard});
    QList<std::pair<qint64, bool>> tours;
    while (q.next())
        tours.append({q.value(0).toLongLong(), !q.value(1).isNull() && q.value(1).toInt() == 2});
    q.finish();
    Statement ecrire(m_db, QStringLiteral("UPDATE tChrono SET notour = ?, typetour = ? WHERE nochrono = ?"));
    for (qsizetype i = 0; i < tours.size(); ++i) {
        // A final partial lap keeps its kind: its value is a distance. A row
        // recorded in race mode becomes a passage: its value is a time.
        const qint32 type = tours[i].second ? 2 : (i == 0 ? 0 : 1);
        ecrire.exec({qint32(i), type, tours[i].first});
    }
}

void ChronoStore::SupprimerTemps(ModeChrono mode, const QList<qint64> &noChronos)
{
    Transaction tr(m_db);
    for (const qint64 no : noChronos) {
        // Each row's lap is read as the rows deleted before it left it: by
        // its number before them, two laps of its bib would end with one
        // number and a gap would stay where it was.
        QSqlQuery q = m_db.query(QStringLiteral("SELECT dossard, notour FROM tChrono WHERE nochrono = ? AND poste = ?"),
                                 {no, m_poste});
        if (!q.next())
            continue;
        const QVariant dossard = q.value(0);
        const QVariant noTour = q.value(1);
        q.finish();
        if (mode == ModeChrono::Duree) {
            // The bib's later laps move down by one, those before it keep
            // their numbers; the lap that becomes lap 0 is the start segment,
            // unless it is the final partial lap: its value is a distance,
            // which the start segment would give as the bib's first time.
            const QString sql =
                QStringLiteral("UPDATE tChrono SET notour = notour - 1, typetour = CASE WHEN notour = 1 "
                               "AND COALESCE(typetour, 0) <> 2 THEN 0 ELSE typetour END WHERE poste = ? "
                               "AND %1 AND notour > ?")
                    .arg(dossard.isNull() ? QStringLiteral("dossard IS NULL") : QStringLiteral("dossard = ?"));
            m_db.exec(sql, dossard.isNull() ? QVariantList{m_poste, noTour} : QVariantList{m_poste, dossard, noTour});
        }
        m_db.exec(QStringLiteral("DELETE FROM tChrono WHERE nochrono = ? AND poste = ?"), {no, m_poste});
    }
    tr.commit();
}

qint64 ChronoStore::DecalerTempsDossard(qint64 noChrono, bool versLaFin)
{
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT dossard, notour, typetour FROM tChrono WHERE nochrono = ? AND poste = ?"),
                   {noChrono, m_poste});
    if (!q.next() || q.value(0).isNull() || q.value(0).toLongLong() == 0)
        return 0;
    const QVariant dossard = q.value(0);
    const qint32 noTour = q.value(1).toInt();
    const bool depart = !q.value(2).isNull() && q.value(2).toInt() == 0;
    q.finish();
    // Only the bib's laps from the current one move: those before it keep
    // their numbers.
    Transaction tr(m_db);
    qint64 nouveau = 0;
    if (versLaFin) {
        m_db.exec(QStringLiteral("UPDATE tChrono SET notour = notour + 1, typetour = CASE WHEN typetour = 0 THEN 1 "
                                 "ELSE typetour END WHERE poste = ? AND dossard = ? AND (notour > ? OR nochrono = ?)"),
                  {m_poste, dossard, noTour, noChrono});
        nouveau =
            m_db.insert(QStringLiteral("INSERT INTO tChrono (poste, dossard, notour, typetour) VALUES (?, ?, ?, ?)"),
                        {m_poste, dossard, noTour, depart ? 0 : 1});
    } else {
        const bool premier = !m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tChrono WHERE poste = ? AND "
                                                         "dossard = ? AND notour < ?)"),
                                          {m_poste, dossard, noTour})
                                  .toBool();
        m_db.exec(QStringLiteral("DELETE FROM tChrono WHERE nochrono = ?"), {noChrono});
        m_db.exec(
            QStringLiteral("UPDATE tChrono SET notour = notour - 1 WHERE poste = ? AND dossard = ? AND notour > ?"),
            {m_poste, dossard, noTour});
        // The lap that follows a deleted first lap becomes the first: the
        // start segment, unless it is the final partial lap, whose value is
        // a distance the start segment would give as a time.
        if (premier)
            m_db.exec(QStringLiteral("UPDATE tChrono SET typetour = 0 WHERE nochrono = (SELECT nochrono FROM tChrono "
                                     "WHERE poste = ? AND dossard = ? ORDER BY notour, nochrono LIMIT 1) AND "
                                     "COALESCE(typetour, 0) <> 2"),
                      {m_poste, dossard});
    }
    tr.commit();
    return nouveau;
}

bool ChronoStore::DecalerTemps(qint64 secondes)
{
    if (secondes == 0)
        return true;
    const QString avecTemps = QStringLiteral("poste = ? AND performancen IS NOT NULL AND performancen <> 99999999 "
                                             "AND COALESCE(typetour, 0) <> 2");
    Transaction tr(m_db);
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT nochrono, performancen FROM tChrono WHERE ") + avecTemps, {m_poste});
    QList<std::pair<qint64, qint64>> nouveaux;
    while (q.next()) {
        const qint64 s = SecondesDeTemps(q.value(1).toLongLong()) + secondes;
        if (s < 0)
            return false;
        nouveaux.append({q.value(0).toLongLong(), TempsDeSecondes(s)});
    }
    Statement ecrire(m_db, QStringLiteral("UPDATE tChrono SET performancen = ?, performance = ? WHERE nochrono = ?"));
    for (const auto &[no, temps] : nouveaux)
        ecrire.exec({temps, formaterTemps(temps), no});
    tr.commit();
    return true;
}

QList<Finding> ChronoStore::MajAllure(DistancesTour d)
{
    QList<Finding> findings;
    Transaction tr(m_db);
    QSqlQuery q = m_db.query(QStringLiteral("SELECT nochrono, dossard, notour, typetour, performancen FROM tChrono "
                                            "WHERE poste = ? AND typetour IS NOT NULL ORDER BY dossard, notour"),
                             {m_poste});
    struct Tour {
        qint64 no;
        QVariant dossard;
        qint32 noTour;
        qint32 type;
        QVariant perf;
    };
    QList<Tour> tours;
    while (q.next())
        tours.append({q.value(0).toLongLong(), q.value(1), q.value(2).toInt(), q.value(3).toInt(), q.value(4)});
    Statement ecrire(m_db, QStringLiteral("UPDATE tChrono SET alluretemps = ?, alluretempsn = ? WHERE nochrono = ?"));
    for (qsizetype i = 0; i < tours.size(); ++i) {
        const Tour &t = tours[i];
        QVariant precedent;
        if (t.type == 1 && i > 0 && tours[i - 1].dossard == t.dossard && tours[i - 1].noTour == t.noTour - 1)
            precedent = tours[i - 1].perf;
        const TempsTour tt = CalculTempsTour(t.type, t.perf, precedent, d);
        if (tt.negatif)
            findings << Finding{kFormatPerfInvalide, QStringLiteral("performance"), static_cast<int>(t.no)};
        ecrire.exec({tt.texte, tt.texteN, t.no});
    }
    tr.commit();
    return findings;
}

void ChronoStore::modifierPerformance(qint64 noChrono, const QString &chiffres)
{
    const QVariant type = m_db.scalar(QStringLiteral("SELECT typetour FROM tChrono WHERE nochrono = ? AND poste = ?"),
                                      {noChrono, m_poste});
    // A final partial lap holds a distance (larger is better): its empty
    // value is 0; a time's is the empty performance, which no offset or lap
    // time takes for a time.
    const bool distance = !type.isNull() && type.toInt() == 2;
    const qint32 vide = distance ? 0 : kPerformanceVide;
    PerformanceFormatee f;
    if (!chiffres.trimmed().isEmpty())
        f = FormaterPerformanceSaisie(distance ? kMasqueDistance : kMasqueTemps, chiffres);
    // A status text ("DNF", "DQ", "DNS", "NM") is shown as typed and counts
    // as no time: the chronometer keeps no status code of its own.
    const bool sansValeur = f.texte.isEmpty() || GetCodeStatutPerf(f.texte).has_value();
    const QVariant n = sansValeur ? QVariant(vide) : QVariant(std::llround(val(f.brut)));
    m_db.exec(QStringLiteral("UPDATE tChrono SET performancen = ?, performance = ? WHERE nochrono = ? AND poste = ?"),
              {n, f.texte.isEmpty() ? QStringLiteral("") : f.texte, noChrono, m_poste});
}

void ChronoStore::modifierDossard(ModeChrono mode, qint64 noChrono, const QString &dossard)
{
    const QVariant no = dossardDe(dossard, mode);
    if (mode == ModeChrono::Duree) {
        if (no.isNull())
            throw messageError(kDossardObligatoire, kSource);
        changerDossardTour(noChrono, no);
        return;
    }
    // The list may repeat a bib while it is corrected: only a press is
    // refused a bib already recorded, and the list's import tells a bib
    // given twice.
    m_db.exec(QStringLiteral("UPDATE tChrono SET dossard = ? WHERE nochrono = ? AND poste = ?"),
              {no, noChrono, m_poste});
}

void ChronoStore::changerDossardTour(qint64 noChrono, const QVariant &dossard)
{
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT dossard, typetour, performancen FROM tChrono WHERE nochrono = ? AND poste = ?"),
        {noChrono, m_poste});
    if (!q.next() || q.value(0).toLongLong() == dossard.toLongLong())
        return;
    const QVariant ancien = q.value(0);
    const bool final = !q.value(1).isNull() && q.value(1).toInt() == 2;
    const QVariant temps = q.value(2);
    const std::optional<DernierTour> dernier = GetDernierTour(dossard.toInt());
    const bool finalPresent = dernier && dernier->typeTour == 2;
    if (final && finalPresent)
        throw messageError(kDernierTourSaisi, kSource);
    // The passage takes its place by time among the bib's laps: after the
    // last one passed no later; without a time, or as the final lap, last
    // (before the final lap).
    qint32 place = dernier ? dernier->noTour + (finalPresent ? 0 : 1) : 0;
    if (!final && aUnTemps(temps)) {
        const QVariant avant = m_db.scalar(
            QStringLiteral("SELECT MAX(notour) FROM tChrono WHERE poste = ? AND dossard = ? AND COALESCE(typetour, "
                           "0) <> 2 AND performancen IS NOT NULL AND performancen <> 99999999 AND performancen <= ?"),
            {m_poste, dossard, temps});
        place = avant.isNull() ? 0 : avant.toInt() + 1;
    }
    Transaction tr(m_db);
    m_db.exec(QStringLiteral("UPDATE tChrono SET notour = notour + 1 WHERE poste = ? AND dossard = ? AND notour >= ?"),
              {m_poste, dossard, place});
    m_db.exec(QStringLiteral("UPDATE tChrono SET dossard = ?, notour = ? WHERE nochrono = ?"),
              {dossard, place, noChrono});
    renumeroterTours(ancien);
    renumeroterTours(dossard);
    tr.commit();
}

void ChronoStore::modifierCommentaire(qint64 noChrono, const QString &texte)
{
    schema::checkValueLength(QStringLiteral("tChrono"), QStringLiteral("commentaire"), texte);
    m_db.exec(QStringLiteral("UPDATE tChrono SET commentaire = ? WHERE nochrono = ? AND poste = ?"),
              {texte, noChrono, m_poste});
}

void ChronoStore::vider()
{
    m_db.exec(QStringLiteral("DELETE FROM tChrono WHERE poste = ?"), {m_poste});
}

void ChronoStore::adopterLignesSansPoste()
{
    // Looked for first: a write, even of no row, would wait for another
    // workstation holding the file, and the chronometer would not open.
    if (!m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tChrono WHERE poste IS NULL)")).toBool())
        return;
    m_db.exec(QStringLiteral("UPDATE tChrono SET poste = ? WHERE poste IS NULL"), {m_poste});
}

QList<exchange::LigneDossardTemps> ChronoStore::lignesResultats(ModeChrono mode) const
{
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT dossard, performancen, commentaire, notour, typetour FROM tChrono WHERE poste = ? ") +
            (mode == ModeChrono::Duree ? QStringLiteral("ORDER BY dossard, notour, nochrono")
                                       : QStringLiteral("ORDER BY performancen, nochrono")),
        {m_poste});
    QList<exchange::LigneDossardTemps> lignes;
    qint64 ligne = 2;
    while (q.next()) {
        exchange::LigneDossardTemps l;
        l.ligne = ++ligne;
        l.dossard = q.value(0);
        l.performancen = q.value(1);
        if (!q.value(2).toString().isEmpty())
            l.commentaire = q.value(2);
        l.notour = q.value(3);
        l.typetour = q.value(4);
        lignes.append(l);
    }
    return lignes;
}

} // namespace qp::timing
