/*
 * Keeps a race clock as two pairs, one for the start and one for the memorised top: a UTC instant,
 * which is what gets stored, and the monotonic reading in milliseconds that elapsed time is
 * subtracted from. Both halves of a pair must change together, or the time shown would jump at the
 * next reprendre(), which rebuilds the readings from the UTC instants. HorlogeChrono never touches
 * the database: its caller loads with lireEtat() and saves with ecrireEtat(). InputTimeMapper
 * turns an event's timestamp into a reading that demarrer(), memoriserTop() and ecouleMsA() can
 * take.
 */
#include "timing/HorlogeChrono.h"

#include "core/Clock.h"
#include "platform/Database.h"

#include <QSqlQuery>

#include <algorithm>

namespace qp::timing
{

namespace
{

// Null, empty and unparsable values all read as no instant. Text without a UTC offset is taken as
// local time before the conversion.
std::optional<QDateTime> instant(const QVariant &v)
{
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    return t.toUTC();
}

QVariant texte(const std::optional<QDateTime> &t)
{
    return t ? QVariant(t->toUTC().toString(Qt::ISODateWithMs)) : QVariant();
}

// Rounds down below zero too, where plain division would round towards zero: 1999 gives 1, -1
// gives -1, -1001 gives -2.
qint64 secondes(qint64 ms)
{
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

} // namespace

EtatChrono lireEtat(Database &db, const QString &poste)
{
    EtatChrono e;
    QSqlQuery q = db.query(QStringLiteral("SELECT modechrono, datedepart, datetop, enmarche, nbsaisie, tempscommun, "
                                          "repertoireexport, distancedepart, distancetour FROM tChronoEtat WHERE "
                                          "poste = ? ORDER BY nochronoetat DESC LIMIT 1"),
                           {poste});
    if (!q.next())
        return e;
    e.mode = q.value(0).toInt() == 1 ? ModeChrono::Duree : ModeChrono::Course;
    e.depart = instant(q.value(1));
    e.top = instant(q.value(2));
    // A running flag without a readable start is dropped, as there would be nothing to count from.
    e.enMarche = Database::fromStored(q.value(3)) && e.depart.has_value();
    e.nbSaisie = q.value(4).toInt();
    if (!q.value(5).isNull())
        e.tempsCommun = q.value(5).toInt();
    e.repertoireExport = q.value(6).toString();
    e.distanceDepart = q.value(7).toString();
    e.distanceTour = q.value(8).toString();
    return e;
}

void ecrireEtat(Database &db, const QString &poste, const EtatChrono &e)
{
    // Both statements bind this list by position, so `poste` stays last: it is the UPDATE's WHERE
    // value and the INSERT's final column.
    const QVariantList valeurs{static_cast<int>(e.mode),
                               texte(e.depart),
                               texte(e.top),
                               Database::toStored(e.enMarche),
                               e.nbSaisie,
                               e.tempsCommun ? QVariant(*e.tempsCommun) : QVariant(),
                               e.repertoireExport,
                               e.distanceDepart,
                               e.distanceTour,
                               poste};
    Transaction tr(db);
    if (db.exec(QStringLiteral("UPDATE tChronoEtat SET modechrono = ?, datedepart = ?, datetop = ?, enmarche = ?, "
                               "nbsaisie = ?, tempscommun = ?, repertoireexport = ?, distancedepart = ?, "
                               "distancetour = ? WHERE poste = ?"),
                valeurs) == 0)
        db.exec(QStringLiteral("INSERT INTO tChronoEtat (modechrono, datedepart, datetop, enmarche, nbsaisie, "
                               "tempscommun, repertoireexport, distancedepart, distancetour, poste) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                valeurs);
    tr.commit();
}

// With the clock at 50000 and a start 20 s ago, this gives 30000. A start older than the monotonic
// zero gives a negative reading, which subtracts just as well.
qint64 HorlogeChrono::ancrage(const QDateTime &t) const
{
    // The monotonic reading the instant stands for: the wall clock is read
    // once, here, and never again while the clock runs.
    return m_clock.monotonicMs() - t.msecsTo(m_clock.nowUtc());
}

void HorlogeChrono::reprendre(const EtatChrono &etat)
{
    m_etat = etat;
    if (m_etat.depart)
        m_ancrageDepart = ancrage(*m_etat.depart);
    if (m_etat.top)
        m_ancrageTop = ancrage(*m_etat.top);
}

void HorlogeChrono::demarrer(std::optional<qint64> instant)
{
    const qint64 maintenant = m_clock.monotonicMs();
    // An instant ahead of the clock is brought back to now. For a key at 9700 handled at 10000,
    // the UTC start is set 300 ms before now.
    m_ancrageDepart = std::min(instant.value_or(maintenant), maintenant);
    m_etat.depart = m_clock.nowUtc().addMSecs(m_ancrageDepart - maintenant);
    m_etat.enMarche = true;
}

void HorlogeChrono::demarrerSurTop()
{
    m_etat.depart = m_etat.top;
    m_ancrageDepart = m_ancrageTop;
    m_etat.top.reset();
    m_etat.enMarche = true;
}

// The start instant stays, so demarre() remains true while ecoule() returns 0.
void HorlogeChrono::arreter(bool oublierTop)
{
    m_etat.enMarche = false;
    if (oublierTop)
        m_etat.top.reset();
    m_etat.tempsCommun.reset();
    m_etat.nbSaisie = 0;
}

void HorlogeChrono::memoriserTop(std::optional<qint64> instant)
{
    const qint64 maintenant = m_clock.monotonicMs();
    m_ancrageTop = std::min(instant.value_or(maintenant), maintenant);
    m_etat.top = m_clock.nowUtc().addMSecs(m_ancrageTop - maintenant);
}

qint64 HorlogeChrono::ecoule() const
{
    return secondes(ecouleMsA(m_clock.monotonicMs()));
}

qint64 HorlogeChrono::ecouleMsA(qint64 instant) const
{
    if (!m_etat.enMarche || !m_etat.depart)
        return 0;
    return std::max<qint64>(0, instant - m_ancrageDepart);
}

std::optional<qint64> HorlogeChrono::ecouleTop() const
{
    if (!m_etat.top)
        return std::nullopt;
    return std::max<qint64>(0, secondes(m_clock.monotonicMs() - m_ancrageTop));
}

// At 5 s elapsed, -5 is accepted and -6 refused; a stopped clock accepts any shift.
bool HorlogeChrono::peutDecaler(qint64 s) const
{
    return !m_etat.enMarche || ecoule() + s >= 0;
}

// Does not check the limit itself: peutDecaler() has to be asked first.
void HorlogeChrono::decaler(qint64 s)
{
    if (!m_etat.depart)
        return;
    m_etat.depart = m_etat.depart->addSecs(-s);
    m_ancrageDepart -= s * 1000;
}

qint64 InputTimeMapper::instant(quint64 timestamp)
{
    // Longer than any wait of the file (its busy timeout) or of a box.
    constexpr qint64 kRetardPlausible = 120'000;
    const qint64 maintenant = m_clock.monotonicMs();
    if (timestamp == 0)
        return maintenant;
    const qint64 ecart = maintenant - static_cast<qint64>(timestamp);
    // Timestamp 1000 handled at 5000 sets the gap to 4000; timestamp 2000 handled at 6300 then
    // maps to 6000, 300 ms before its handling. As the kept gap never exceeds the current one, the
    // result is never later than now.
    if (!m_ecart || ecart < *m_ecart)
        m_ecart = ecart;
    const qint64 t = static_cast<qint64>(timestamp) + *m_ecart;
    if (maintenant - t > kRetardPlausible) {
        // The gap is learnt afresh here; with the old one kept, later events would go on failing
        // the same test.
        m_ecart = ecart;
        return maintenant;
    }
    return t;
}

} // namespace qp::timing
