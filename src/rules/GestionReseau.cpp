/*
 * Keeps the bib ranges of events and the numbered result ranges of races, both stored as rows of
 * tGestionReseau and told apart by NoCourse, which is NULL for a bib range. An empty Poste marks a
 * range as free, a name marks its holder. A change is tried as a conditional statement, and when
 * no row changed the range is read again to find which refusal to answer. Changes that span
 * several statements sit in a transaction committed last, so the checks and the writes see the
 * same ranges. The object itself holds no range, just the database and the workstation name.
 */
#include "rules/GestionReseau.h"

#include "core/Runtime.h"
#include "platform/Database.h"
#include "rules/LignesClassees.h"
#include "rules/PlagesCourse.h"

namespace qp::rules
{

namespace
{

// The field of tGestionReseau that links a bib range to its event, and the
// field of tCourse that links a race to its event.
QString champLien(LienReseau lien)
{
    // The name goes into SQL text through arg(), which is possible because it is one of two fixed
    // literals and not input.
    return lien == LienReseau::Ekiden ? QStringLiteral("NoEpreuveCompetitionEk")
                                      : QStringLiteral("NoEpreuveCompetitionInd");
}

QString plageTexte(qint32 inf, qint32 sup)
{
    return QString::number(inf) + QStringLiteral(" -> ") + QString::number(sup);
}

// Keeps NULL apart from 0: a column without a value gives an empty optional, while a stored 0
// stays a number. The tests on noCourse that tell the two kinds of range apart depend on this.
std::optional<qint32> entierOuAbsent(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return static_cast<qint32>(v.toLongLong());
}

} // namespace

bool memePoste(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Reads a whole row of tGestionReseau under lower-case keys, which is why the link field's name is
// lowered before the lookup. The link decides which event column fills noEpreuve; a range linked
// through the other column comes back with noEpreuve empty.
PlageReseau PlageReseau::fromFields(const QVariantMap &f, LienReseau lien)
{
    PlageReseau p;
    p.noGestionReseau = f.value(QStringLiteral("nogestionreseau")).toInt();
    p.noEpreuve = entierOuAbsent(f.value(champLien(lien).toLower()));
    p.noCourse = entierOuAbsent(f.value(QStringLiteral("nocourse")));
    p.poste = f.value(QStringLiteral("poste")).toString();
    p.plageInf = f.value(QStringLiteral("plageinf")).toInt();
    p.plageSup = f.value(QStringLiteral("plagesup")).toInt();
    // The narrowing loses nothing for numbers written by AddPlageResultat, which turns away values
    // outside -32768 to 32767.
    if (const auto n = entierOuAbsent(f.value(QStringLiteral("noplageresultat"))))
        p.noPlageResultat = static_cast<qint16>(*n);
    // Closing writes -1 and opening writes 0; the queries here also take NULL as open.
    p.cloturee = Database::fromStored(f.value(QStringLiteral("plageresultatcloture")));
    return p;
}

GestionReseau::GestionReseau(Database &db, QString poste) : m_db(db), m_poste(std::move(poste)) {}

// The LEFT JOIN keeps the bib ranges, which have no race to join. A result range is found through
// its race's event, since AddPlageResultat writes no event link on the row, so the event number is
// bound twice. SQLite sorts NULL first, which puts the bib ranges ahead of the result ranges.
QList<PlageReseau> GestionReseau::plagesEpreuve(LienReseau lien, qint32 noEpreuve) const
{
    const QString champ = champLien(lien);
    const QList<QVariantMap> rows =
        m_db.rows(QStringLiteral("SELECT g.* FROM tGestionReseau g LEFT JOIN tCourse c ON c.NoCourse = g.NoCourse "
                                 "WHERE c.%1 = ? OR g.%1 = ? "
                                 "ORDER BY g.NoCourse, g.PlageInf, g.NoPlageResultat, g.NoGestionReseau")
                      .arg(champ),
                  {noEpreuve, noEpreuve});
    QList<PlageReseau> out;
    for (const QVariantMap &r : rows)
        out << PlageReseau::fromFields(r, lien);
    return out;
}

std::optional<PlageDossards> GestionReseau::plageDossardsPoste(LienReseau lien, qint32 noEpreuve) const
{
    // An unnamed workstation holds nothing. Without this test the query would compare Poste with
    // an empty name.
    if (m_poste.isEmpty())
        return std::nullopt;
    const QList<QVariantMap> rows =
        m_db.rows(QStringLiteral("SELECT PlageInf, PlageSup FROM tGestionReseau WHERE %1 = ? AND NoCourse IS NULL "
                                 "AND Poste = ? COLLATE NOCASE ORDER BY PlageInf, NoGestionReseau")
                      .arg(champLien(lien)),
                  {noEpreuve, m_poste});
    if (rows.isEmpty())
        return std::nullopt;
    return PlageDossards{rows.first().value(QStringLiteral("plageinf")).toInt(),
                         rows.first().value(QStringLiteral("plagesup")).toInt()};
}

std::optional<qint16> GestionReseau::plageResultatPoste(qint32 noCourse) const
{
    // Freed ranges store an empty Poste, so an empty name would match them and a free range would
    // pass for one held here.
    if (m_poste.isEmpty())
        return std::nullopt;
    const QVariant n =
        m_db.scalar(QStringLiteral("SELECT NoPlageResultat FROM tGestionReseau WHERE NoCourse = ? "
                                   "AND Poste = ? COLLATE NOCASE AND COALESCE(PlageResultatCloture, 0) = 0 "
                                   "ORDER BY NoPlageResultat"),
                    {noCourse, m_poste});
    if (!n.isValid())
        return std::nullopt;
    return static_cast<qint16>(n.toInt());
}

// A race, when given, decides alone and the event is not looked at. With neither race nor event
// the answer is false, and the && keeps the empty event from being dereferenced.
bool GestionReseau::plagePosteDefinie(LienReseau lien, std::optional<qint32> noEpreuve,
                                      std::optional<qint32> noCourse) const
{
    if (noCourse)
        return plageResultatPoste(*noCourse).has_value();
    return noEpreuve && plageDossardsPoste(lien, *noEpreuve).has_value();
}

// The individual link is passed whatever the range's kind, so noEpreuve stays empty for an ekiden
// bib range. The callers in this class use the race, number, holder and closed state, which do not
// depend on the link; a caller that needs the event must pass the right link.
std::optional<PlageReseau> GestionReseau::lire(qint32 noGestionReseau) const
{
    const QList<QVariantMap> rows =
        m_db.rows(QStringLiteral("SELECT * FROM tGestionReseau WHERE NoGestionReseau = ?"), {noGestionReseau});
    if (rows.isEmpty())
        return std::nullopt;
    return PlageReseau::fromFields(rows.first(), LienReseau::Individuel);
}

// The checks on the bounds and the name need no database and come before the write lock is taken.
// The overlap test then covers the event's other bib ranges, leaving out the range being changed
// so that it cannot collide with its own old bounds.
std::optional<Finding> GestionReseau::AddPlageDossard(LienReseau lien, qint32 noEpreuve, qint32 noModifier, qint32 inf,
                                                      qint32 sup, bool regleDizaines)
{
    if (inf >= sup)
        return Finding{message::kInfSupSup};
    // Tests the last digit as text: 21 to 50 passes, 20 to 50 and 21 to 49 are refused.
    if (regleDizaines &&
        (!QString::number(inf).endsWith(QLatin1Char('1')) || !QString::number(sup).endsWith(QLatin1Char('0'))))
        return Finding{message::kDizaines};
    // Changing bounds leaves the holder alone, so a name is demanded just for a new range.
    if (noModifier == 0 && m_poste.isEmpty())
        return Finding{message::kPosteInconnu};

    const QString champ = champLien(lien);
    // The test and the write under one write lock: no other workstation can
    // add a range in between.
    Transaction transaction(m_db);
    const QList<QVariantMap> autres =
        m_db.rows(QStringLiteral("SELECT PlageInf, PlageSup FROM tGestionReseau WHERE %1 = ? AND NoCourse IS NULL "
                                 "AND NoGestionReseau <> ? ORDER BY PlageInf, NoGestionReseau")
                      .arg(champ),
                  {noEpreuve, noModifier});
    // The rows come by lower bound, so with several overlaps the lowest range is the one named in
    // the refusal.
    for (const QVariantMap &r : autres) {
        const qint32 pInf = r.value(QStringLiteral("plageinf")).toInt();
        const qint32 pSup = r.value(QStringLiteral("plagesup")).toInt();
        int refus = 0;
        // Both bounds are inclusive. Against a stored 21 to 50, a new 41 to 70 is refused for its
        // lower bound, 11 to 30 for its upper bound, and 11 to 60 because it encloses the range;
        // 51 to 80 passes. The third test is needed because an enclosing range has neither bound
        // inside the stored one.
        if (inf >= pInf && inf <= pSup)
            refus = message::kInfConcurrence;
        else if (sup >= pInf && sup <= pSup)
            refus = message::kSupConcurrence;
        else if (inf <= pInf && sup >= pSup)
            refus = message::kInclutPlage;
        if (refus != 0)
            return Finding{refus, {}, -1, plageTexte(pInf, pSup)};
    }
    // A range to change that another workstation deleted meanwhile is made
    // again, held here.
    if (noModifier == 0 || m_db.exec(QStringLiteral("UPDATE tGestionReseau SET PlageInf = ?, PlageSup = ? "
                                                    "WHERE NoGestionReseau = ? AND %1 = ? AND NoCourse IS NULL")
                                         .arg(champ),
                                     {inf, sup, noModifier, noEpreuve}) == 0)
        m_db.exec(QStringLiteral("INSERT INTO tGestionReseau (%1, NoCourse, Poste, PlageInf, PlageSup, "
                                 "PlageResultatCloture) VALUES (?, NULL, ?, ?, ?, 0)")
                      .arg(champ),
                  {noEpreuve, m_poste, inf, sup});
    transaction.commit();
    return std::nullopt;
}

// Frees just the ranges of the race held under this workstation's name, unlike libererCourse,
// which takes them from other workstations too.
void GestionReseau::libererAutres(qint32 noCourse, qint32 garder)
{
    m_db.exec(QStringLiteral("UPDATE tGestionReseau SET Poste = '' WHERE NoCourse = ? AND NoGestionReseau <> ? "
                             "AND Poste = ? COLLATE NOCASE"),
              {noCourse, garder, m_poste});
}

// The race is a QVariant so that a NULL read from a bib range can be handed over as it is: in SQL,
// NoCourse = NULL is true for no row, and nothing is freed.
void GestionReseau::libererCourse(const QVariant &noCourse, qint32 garder)
{
    m_db.exec(QStringLiteral("UPDATE tGestionReseau SET Poste = '' WHERE NoCourse = ? AND NoGestionReseau <> ?"),
              {noCourse, garder});
}

bool GestionReseau::resultatsDansPlage(qint32 noCourse, qint16 numero) const
{
    return IsCourseHaveResultatIndivForPlage(m_db, noCourse, numero);
}

// Numbers from -32768 to 32767 except 0 are accepted, negative ones included; 40000 raises the
// overflow before the database is touched. The value stays 64 bits wide until that test, so it
// cannot wrap into a valid number first.
std::optional<Finding> GestionReseau::AddPlageResultat(qint32 noCourse, qint32 noModifier, qint64 numero)
{
    // The number is a short whole number; 0 would not be told from the "no
    // closed range" of the closed ranges' list, and the places would count it.
    if (numero < -32768 || numero > 32767)
        rt::raise(rt::kOverflow);
    if (numero == 0)
        return Finding{message::kNoPlageHorsLimites};
    if (noModifier == 0 && m_poste.isEmpty())
        return Finding{message::kPosteInconnu};

    Transaction transaction(m_db);
    std::optional<qint16> ancien;
    if (noModifier != 0) {
        const std::optional<PlageReseau> plage = lire(noModifier);
        // A bib range has no race and no result number, so its key is answered like that of a
        // deleted range.
        if (!plage || !plage->noCourse)
            return Finding{message::kPlageIntrouvable};
        // The range's own race replaces the one passed in, so the duplicate test and the move of
        // rows below work on the race the range belongs to.
        noCourse = *plage->noCourse;
        if (plage->noPlageResultat && resultatsDansPlage(noCourse, *plage->noPlageResultat))
            return Finding{message::kPlageAvecResultats};
        // Kept before the UPDATE, because the rows in tResultat can be found by the old number
        // alone.
        ancien = plage->noPlageResultat;
    }
    // The range itself is left out of the count, so giving it the number it already has is
    // accepted.
    if (m_db.scalar(QStringLiteral("SELECT count(*) FROM tGestionReseau WHERE NoCourse = ? AND NoGestionReseau <> ? "
                                   "AND NoPlageResultat = ?"),
                    {noCourse, noModifier, numero})
            .toInt() > 0)
        return Finding{message::kNoPlageUtilise};
    if (noModifier != 0) {
        m_db.exec(QStringLiteral("UPDATE tGestionReseau SET NoPlageResultat = ? WHERE NoGestionReseau = ?"),
                  {numero, noModifier});
        // The rows nobody typed there yet (the row "Nouveau" left open) stay
        // in the range under its new number.
        if (ancien)
            m_db.exec(QStringLiteral("UPDATE tResultat SET NoPlageResultat = ? WHERE NoCourse = ? AND "
                                     "NoPlageResultat = ?"),
                      {numero, noCourse, *ancien});
    } else {
        m_db.exec(QStringLiteral("INSERT INTO tGestionReseau (NoCourse, Poste, NoPlageResultat, PlageResultatCloture) "
                                 "VALUES (?, ?, ?, 0)"),
                  {noCourse, m_poste, numero});
        // A new range is held at once: this workstation types in one range
        // of a race at a time.
        libererAutres(noCourse, m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt());
    }
    transaction.commit();
    return std::nullopt;
}

// Reads the range again after a change that touched no row and turns its state into a message. The
// order matters: closing empties Poste, so the closed test must come before the tests on the
// holder, or a closed range would be reported as merely free. libreRefuse says whether being free
// is a reason to refuse, as it is for freeing but not for closing.
Finding GestionReseau::refusResultat(qint32 noGestionReseau, bool libreRefuse) const
{
    const std::optional<PlageReseau> plage = lire(noGestionReseau);
    if (!plage || !plage->estPlageResultat())
        return Finding{message::kPlageIntrouvable};
    if (plage->cloturee)
        return Finding{message::kCloturee};
    if (!plage->poste.isEmpty() && !memePoste(plage->poste, m_poste))
        return Finding{message::kTenueAilleurs, {}, -1, plage->poste};
    if (libreRefuse && plage->poste.isEmpty())
        return Finding{message::kPasTenue};
    // Reached when the row, as it reads now, shows none of the reasons above.
    return Finding{message::kPlageIntrouvable};
}

std::optional<Finding> GestionReseau::UseReseauPlageResultat(qint32 noGestionReseau)
{
    // Without a name the claim would hold nothing, yet free every other
    // workstation's range of the race.
    if (m_poste.isEmpty())
        return Finding{message::kPosteInconnu};
    Transaction transaction(m_db);
    // Held by somebody, this workstation included, the range is refused:
    // of two workstations claiming it at once, the one whose write comes
    // second finds it taken.
    if (m_db.exec(QStringLiteral("UPDATE tGestionReseau SET Poste = ? WHERE NoGestionReseau = ? "
                                 "AND COALESCE(Poste, '') = ''"),
                  {m_poste, noGestionReseau}) == 0)
        return Finding{lire(noGestionReseau) ? message::kNoPlageUtilise : message::kPlageIntrouvable};
    // Runs after the claim succeeded, so a refused claim takes no range from anybody.
    libererCourse(
        m_db.scalar(QStringLiteral("SELECT NoCourse FROM tGestionReseau WHERE NoGestionReseau = ?"), {noGestionReseau}),
        noGestionReseau);
    transaction.commit();
    return std::nullopt;
}

// The statement tests holder and kind itself, so exactly one changed row means this workstation
// held the range and let it go. The reads that follow serve just to choose the message.
std::optional<Finding> GestionReseau::FreeReseauPlageResultat(qint32 noGestionReseau)
{
    if (m_poste.isEmpty())
        return Finding{message::kPasTenue};
    if (m_db.exec(QStringLiteral("UPDATE tGestionReseau SET Poste = '' WHERE NoGestionReseau = ? "
                                 "AND NoCourse IS NOT NULL AND Poste = ? COLLATE NOCASE"),
                  {noGestionReseau, m_poste}) == 1)
        return std::nullopt;
    // A free range is answered here, ahead of refusResultat, which looks at the closed state
    // first. A closed range has an empty Poste too, so freeing it gives 1193 and not 1192.
    const std::optional<PlageReseau> plage = lire(noGestionReseau);
    if (plage && plage->estPlageResultat() && plage->poste.isEmpty())
        return Finding{message::kPasTenue};
    return refusResultat(noGestionReseau, true);
}

// Closing also empties Poste, so plageResultatPoste no longer finds the range for the workstation
// that typed in it. A workstation without a name can still close a free range.
std::optional<Finding> GestionReseau::ClotureReseauPlageResultat(qint32 noGestionReseau)
{
    if (m_db.exec(QStringLiteral("UPDATE tGestionReseau SET PlageResultatCloture = -1, Poste = '' "
                                 "WHERE NoGestionReseau = ? AND NoCourse IS NOT NULL "
                                 "AND COALESCE(PlageResultatCloture, 0) = 0 "
                                 "AND (COALESCE(Poste, '') = '' OR Poste = ? COLLATE NOCASE)"),
                  {noGestionReseau, m_poste}) == 1)
        return std::nullopt;
    return refusResultat(noGestionReseau, false);
}

std::optional<Finding> GestionReseau::OpenReseauPlageResultat(qint32 noGestionReseau)
{
    if (m_poste.isEmpty())
        return Finding{message::kPosteInconnu};
    Transaction transaction(m_db);
    if (m_db.exec(QStringLiteral("UPDATE tGestionReseau SET PlageResultatCloture = 0, Poste = ? "
                                 "WHERE NoGestionReseau = ? AND NoCourse IS NOT NULL "
                                 "AND COALESCE(PlageResultatCloture, 0) <> 0"),
                  {m_poste, noGestionReseau}) == 0) {
        // No row changed, so the range is either missing, a bib range, or open already; the read
        // tells the last case from the others.
        const std::optional<PlageReseau> plage = lire(noGestionReseau);
        if (!plage || !plage->estPlageResultat())
            return Finding{message::kPlageIntrouvable};
        return Finding{message::kPasCloturee};
    }
    // The UPDATE required NoCourse to be set, so the conversion cannot turn a NULL into race 0.
    const qint32 noCourse =
        m_db.scalar(QStringLiteral("SELECT NoCourse FROM tGestionReseau WHERE NoGestionReseau = ?"), {noGestionReseau})
            .toInt();
    // Reopened, the range is claimed as "Utiliser la plage" claims one.
    libererCourse(noCourse, noGestionReseau);
    // The race's places counted the closed ranges: they go with the reopening.
    EffacePlace(m_db, noCourse);
    transaction.commit();
    return std::nullopt;
}

// The subquery finds a row's range through tGestionReseau, so this must run before the ranges are
// deleted; afterwards it would match nothing and leave the rows behind. It opens no transaction,
// the callers hold one around both steps. Just the IN list has placeholders to bind.
void GestionReseau::supprimerLignesVides(const QString &plages, const QVariantList &params)
{
    // The rows nobody typed in a range deleted (the row "Nouveau" left open)
    // go with it: left behind, they would sit in the next range given the
    // same number, ahead of its first finisher.
    m_db.exec(QStringLiteral("DELETE FROM tResultat WHERE NOT ") + conditionLigneSaisie(QStringLiteral("tResultat")) +
                  QStringLiteral(" AND EXISTS (SELECT 1 FROM tGestionReseau WHERE NoGestionReseau IN (%1) AND "
                                 "tGestionReseau.NoCourse = tResultat.NoCourse AND "
                                 "tGestionReseau.NoPlageResultat = tResultat.NoPlageResultat AND ")
                      .arg(plages) +
                  conditionPlageSansResultat() + QStringLiteral(")"),
              params);
}

std::optional<Finding> GestionReseau::DeleteReseauPlageSaisie(qint32 noGestionReseau)
{
    Transaction transaction(m_db);
    supprimerLignesVides(QStringLiteral("?"), {noGestionReseau});
    if (m_db.exec(QStringLiteral("DELETE FROM tGestionReseau WHERE NoGestionReseau = ? AND ") +
                      conditionPlageSansResultat(),
                  {noGestionReseau}) == 1) {
        transaction.commit();
        return std::nullopt;
    }
    // Nothing was deleted: a range still there was kept by the condition on results, while a
    // missing one counts as success.
    if (lire(noGestionReseau))
        return Finding{message::kPlageAvecResultats};
    return std::nullopt;
}

// Ranges with results are passed over without a finding, so the answer can be lower than the
// length of the list. An empty list returns before the lock is taken.
int GestionReseau::DeleteReseauAllPlageSaisie(const QList<qint32> &noGestionReseau)
{
    if (noGestionReseau.isEmpty())
        return 0;
    QStringList marques;
    QVariantList params;
    // One placeholder for each key, so three keys give "?,?,?". The same text and values serve
    // both statements, which keeps them on the same ranges.
    for (qint32 no : noGestionReseau) {
        marques << QStringLiteral("?");
        params << no;
    }
    Transaction transaction(m_db);
    supprimerLignesVides(marques.join(QLatin1Char(',')), params);
    // A key given twice or already gone does not raise the count, since the database counts
    // deleted rows and not keys.
    const int supprimees = m_db.exec(QStringLiteral("DELETE FROM tGestionReseau WHERE NoGestionReseau IN (%1) AND ")
                                             .arg(marques.join(QLatin1Char(','))) +
                                         conditionPlageSansResultat(),
                                     params);
    transaction.commit();
    return supprimees;
}

} // namespace qp::rules
