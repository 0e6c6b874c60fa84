/*
 * Gives the competition, the set of competitions and the athlete the operations that need the
 * events themselves. They go through epreuves(), which makes a competition's events object on
 * first use, then walk its items: to take the first query an event offers, find an event by number
 * or list an athlete's results. The clean-up of athletes reads only the kind of entries there and
 * leaves the rest to one DELETE.
 */
#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/FormState.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "platform/Database.h"

#include <QScopeGuard>

#include <algorithm>

// What the objects above need of the objects of this folder: they stand
// below it in the model's order and see only their declarations.

namespace qp::competition
{

namespace
{
// The athletes that an entry refers to, by the kind of entries.
QString athletesEngagesSql(TypeGestion type)
{
    // The query feeds a NOT IN: a single NULL among the numbers would make that test true for no
    // athlete, and nothing would be deleted. Hence the filter on the relay runners; in the other
    // query the join already drops entries without athlete.
    if (type == TypeGestion::Ekiden)
        return QStringLiteral("SELECT r.NoAthlete FROM tEpreuveCompetitionEk ek "
                              "INNER JOIN tEngagementEkiden e ON ek.NoEpreuveCompetition = e.NoEpreuveCompetition "
                              "INNER JOIN tCompositionRelais r ON e.NoEngagement = r.NoEngagement "
                              "WHERE r.NoAthlete IS NOT NULL");
    return QStringLiteral("SELECT a.NoAthlete FROM tAthlete a "
                          "INNER JOIN tEngagement_Individuel e ON a.NoAthlete = e.NoAthlete");
}

template <typename Question> std::optional<SqlStatement> premiereReponse(events::cEpreuves &epreuves, Question question)
{
    // The order of the events decides: the first that returns a statement ends the search, and the
    // later ones are not asked.
    for (const events::cEpreuve *e : epreuves.items())
        if (std::optional<SqlStatement> s = question(*e))
            return s;
    return std::nullopt;
}
} // namespace

std::optional<SqlStatement> cCompetition::GetRequeteRecord(rules::OptionsRequeteRecord options)
{
    // The options are a copy, so the caller's own keep their values; whatever competition or
    // result it had set is replaced here.
    options.noCompetition = NoCompetition();
    options.noResultat = 0;
    return premiereReponse(epreuves(), [&options](const events::cEpreuve &e) { return e.GetRequeteRecord(options); });
}

std::optional<SqlStatement> cCompetition::GetRequeteResForRecord()
{
    const qint32 no = NoCompetition();
    return premiereReponse(epreuves(), [no](const events::cEpreuve &e) { return e.GetRequeteResForRecord(no); });
}

std::optional<SqlStatement> cCompetition::GetReqEpreuveRecord()
{
    const qint32 no = NoCompetition();
    return premiereReponse(epreuves(), [no](const events::cEpreuve &e) { return e.GetReqEpreuveRecord(no); });
}

events::cEpreuves &cCompetition::epreuves()
{
    if (!m_epreuves)
        m_epreuves = posseder(std::make_unique<events::cEpreuves>(*this));
    return *m_epreuves;
}

bool cCompetition::IsCourseWithTempsReel()
{
    return std::ranges::any_of(epreuves().items(),
                               [](const events::cEpreuve *e) { return e->IsCourseWithTempsReel(); });
}

int cCompetitions::CleanAthlete()
{
    std::optional<TypeGestion> kind;
    QVariantList numbers;
    QStringList marks;
    for (cCompetition *c : m_items.items()) {
        // The first competition that has events sets the kind for the whole clean-up, by its first
        // event.
        if (!kind && c->epreuves().Count() > 0)
            kind = c->epreuves().Item(1).typeGestion();
        numbers << c->NoCompetition();
        marks << QStringLiteral("?");
    }
    // Without any event the kind of entries is unknown, so no athlete is deleted.
    if (!kind || numbers.isEmpty())
        return 0;
    try {
        // Three competitions give "?,?,?", filled in the order of the numbers. The entries are not
        // limited to these competitions: an athlete that any entry of that kind refers to stays.
        return m_state.db().exec(
            QStringLiteral("DELETE FROM tAthlete WHERE NoCompetition IN (%1) AND NoAthlete NOT IN (%2)")
                .arg(marks.join(QLatin1Char(',')), athletesEngagesSql(*kind)),
            numbers);
    } catch (const Error &e) {
        // A failed deletion is reported here and returns 0, the same as when nothing was deleted.
        TraiteErreur(m_state.ui(), e);
        return 0;
    }
}

events::cEpreuve *cCompetitions::GetObjEpreuve(qint32 number) const
{
    for (cCompetition *c : m_items.items())
        for (events::cEpreuve *e : c->epreuves().items())
            if (e->NoEpreuveCompetition() == number)
                return e;
    return nullptr;
}

} // namespace qp::competition

namespace qp::athletes
{

void cInfoAthlete::AfficheEpreuveAthlete()
{
    QList<QStringList> lignes;
    // The events read so far, however the reading ends: the list never
    // shows another athlete's events.
    const auto poser = qScopeGuard([&] { m_panneau->setRows(QStringLiteral("epreuves"), lignes); });
    events::cEpreuves &epreuves = m_parent.epreuves();
    const qint32 no = m_noAthlete.toInt();
    for (events::cEpreuve *e : epreuves.items()) {
        const QList<events::LigneResultatAthlete> rows = e->GetReqResFromAthlete(no);
        bool ajoute = false;
        QString equipe;
        for (const events::LigneResultatAthlete &r : rows) {
            equipe = nzText(r.nomEquipe) + QLatin1Char(' ') + nzText(r.indiceEquipe);
            // A row is a result only when its result's race is the row's race. Two such rows give
            // two lines; an event whose rows have none gives a single line with its name and the
            // team of the last row.
            if (!r.noCourseR.isNull() && r.noCourseC == r.noCourseR.toInt()) {
                lignes << QStringList{r.nomEpreuve, equipe, r.nomCourse, nzText(r.place), nzText(r.performance)};
                ajoute = true;
            }
        }
        // Entered, without a result.
        if (!rows.isEmpty() && !ajoute)
            lignes << QStringList{rows.last().nomEpreuve, equipe, QString(), QString(), QString()};
    }
}

} // namespace qp::athletes
