/*
 * Gives competitions and events what they need from their races: lookups by number, the race
 * collection of an event, network input lines, new events, and record queries. Lookups walk from
 * the open competitions through their events to the races. An event's collection is made by
 * courses() at its first use; most readers here take a missing one as an event without races.
 * Adding an event writes its row, reads it back, puts the object in the tree and then adds the
 * Ekiden legs as races, in that order, since the legs need the event object.
 */
#include "database/RowWriter.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuveInd.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"

// What the objects above need of the objects of this folder: they stand
// below it in the model's order and see only their declarations.

namespace qp::competition
{

// Answers the first race with this number, or null. The walk goes through courses(), so an event
// visited without a race collection is given one.
races::cCourse *cCompetitions::GetObjCourse(qint32 number) const
{
    for (cCompetition *c : m_items.items())
        for (events::cEpreuve *e : c->epreuves().items())
            for (races::cCourse *r : e->courses().items())
                if (r->NoCourse() == number)
                    return r;
    return nullptr;
}

// The type of each competition decides how the number is read: as an event for an Ekiden, as a
// race otherwise. At most one of the two pointers is set in the answer, and both are null when
// nothing is found.
ObjetRecord cCompetitions::GetObjEpreuveForRecord(qint32 number) const
{
    for (cCompetition *c : m_items.items()) {
        ObjetRecord found;
        if (c->NoTypeCompetition() == static_cast<quint8>(TypeCompetition::Ekiden))
            found.epreuve = GetObjEpreuve(number);
        else
            found.course = GetObjCourse(number);
        if (found.found())
            return found;
    }
    return {};
}

} // namespace qp::competition

namespace qp::events
{

namespace
{
// Call code of the Ekiden event.
const QString kCodeAppelEkiden = QStringLiteral("296");
} // namespace

using races::cCourse;
using races::cCourses;

races::cCourses &cEpreuve::courses()
{
    // The collection is built with a reference to this event, so it must not outlive it.
    if (!m_courses)
        m_courses = competition::posseder(std::make_unique<races::cCourses>(*this));
    return *m_courses;
}

// Searches by print order when `ordre` is above 0, the name then being ignored, and by exact name
// otherwise. With ("Finale", 3) a race of order 3 is found whatever it is called; with ("Finale",
// 0) only the name counts.
races::cCourse *cEpreuve::IsCourseExists(const QString &nom, int ordre) const
{
    if (!m_courses)
        return nullptr;
    for (races::cCourse *c : m_courses->items()) {
        if (ordre <= 0 ? c->NomCourse() == nom : c->OrdreEdit() == ordre)
            return c;
    }
    return nullptr;
}

bool cEpreuve::IsCourseWithTempsReel() const
{
    if (!m_courses)
        return false;
    // Both iterators must come from the same list, so items() is called once and its result kept.
    const auto items = m_courses->items();
    return std::any_of(items.begin(), items.end(), [](const races::cCourse *c) { return c->IsCourseWithTempsReel(); });
}

// Appends to `lignes` one line for each range of each race, or a single line for a race without
// any; lines already there stay. A range whose race is not in this event is passed over.
void cEpreuve::RefreshParamReseauCourses(const QList<rules::PlageReseau> &plages, QList<LigneReseau> &lignes)
{
    const QString poste = state().nomPoste();
    const auto aMoi = [&poste](const rules::PlageReseau &p) {
        // A workstation without a name owns no range, even one whose own name is empty.
        return !poste.isEmpty() && rules::memePoste(p.poste, poste);
    };
    if (cCourses *courses = coursesIfCreated()) {
        for (cCourse *c : courses->items()) {
            // Forgets the range of the previous refresh first, so that a range released since then
            // does not stay with the race.
            c->setPlageSaisieRes(std::nullopt);
            bool aucune = true;
            for (const rules::PlageReseau &p : plages) {
                if (p.noCourse != c->NoCourse())
                    continue;
                aucune = false;
                LigneReseau l;
                // The suffix keeps the two kinds of line apart: range 12 gives "12_CP", while race
                // 12 without a range gives "12_CV".
                l.key = QString::number(p.noGestionReseau) + QStringLiteral("_CP");
                l.texte = c->NomCourse();
                l.icone = QStringLiteral("Course");
                l.poste = p.poste;
                l.noPlageResultat = p.noPlageResultat ? QString::number(*p.noPlageResultat) : QString();
                l.keybdd = QString::number(c->NoCourse());
                l.keyobj = c->key;
                // Closed is tested before ownership: this workstation's own closed range is
                // neither bold nor given to the race for input.
                if (p.cloturee) {
                    l.cloturee = true;
                } else if (aMoi(p)) {
                    l.gras = true;
                    // A range without a number is passed as 0, not as nullopt, which stands for no
                    // range at all.
                    c->setPlageSaisieRes(p.noPlageResultat.value_or(0));
                }
                lignes << l;
            }
            if (aucune)
                lignes << LigneReseau::sansPlage(QString::number(c->NoCourse()) + QStringLiteral("_CV"), c->NomCourse(),
                                                 QStringLiteral("Course"));
            // Decided once all the race's ranges are read: input stays
            // switched on only while this workstation holds a range.
            if (!c->PlageSaisieDefined())
                c->UsePlageSaisie(false);
        }
    }
}

NouvelleEpreuve cEpreuves::AddNew(const QString &nom)
{
    OrderedDict values(KeyMode::LowerCase);
    values.insert(QStringLiteral("nocompetition"), m_parent.NoCompetition());
    if (state().isEkiden())
        values.insert(QStringLiteral("codeappel"), kCodeAppelEkiden);
    if (!nom.isEmpty())
        values.insert(QStringLiteral("nomepreuve"), nom);
    const qint32 number = static_cast<qint32>(schema::writeRow(state().db(), tables().epreuve, values, std::nullopt));
    const std::optional<rules::EpreuveRow> row = GetParam(number);
    if (!row)
        throw rt::error(rt::kInvalidCall);
    cEpreuve &e = Add(*row, number);

    NouvelleEpreuve out{e.key, {}};
    if (state().isEkiden()) {
        for (const competition::EkidenLeg &leg : state().ekidenLegs()) {
            OrderedDict fields(KeyMode::LowerCase);
            fields.insert(QStringLiteral("nomcourse"), leg.libelle);
            fields.insert(QStringLiteral("distancecourse"), leg.distance);
            // A leg refused with an Error is noted and the next one is still tried, so the event
            // can come back with only some of its legs. Another kind of exception leaves the
            // function.
            try {
                e.courses().AddNew(fields);
            } catch (const Error &refus) {
                out.refus << refus;
            }
        }
    }
    return out;
}

namespace
{
races::cCourse *premiereCourse(const cEpreuve &e)
{
    // Item counts from 1, so the count is checked before the first race is asked for.
    const races::cCourses *courses = e.coursesIfCreated();
    return courses && courses->Count() > 0 ? &courses->Item(1) : nullptr;
}
} // namespace

// An individual event has its record queries made by its first race; without a race there is no
// query.
std::optional<SqlStatement> cEpreuveInd::GetRequeteRecord(const rules::OptionsRequeteRecord &options) const
{
    races::cCourse *c = premiereCourse(*this);
    return c ? c->GetRequeteRecord(options) : std::nullopt;
}

std::optional<SqlStatement> cEpreuveInd::GetRequeteResForRecord(qint32 noCompetition) const
{
    races::cCourse *c = premiereCourse(*this);
    return c ? c->GetRequeteResForRecord(noCompetition) : std::nullopt;
}

std::optional<SqlStatement> cEpreuveInd::GetReqEpreuveRecord(qint32 noCompetition) const
{
    races::cCourse *c = premiereCourse(*this);
    return c ? c->GetReqEpreuveRecord(noCompetition) : std::nullopt;
}

} // namespace qp::events
