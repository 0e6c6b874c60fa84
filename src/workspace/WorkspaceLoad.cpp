/*
 * Fills the workspace with the competitions asked for, refreshes parts of it, and empties it
 * again. InitForm() leads to ChargerCompetition(), which puts a fresh collection in place of the
 * old one, then reads competitions, events and races from the database, or creates one new
 * competition when a type is given. m_state.typeGestion must be set before objects are added,
 * because reading the races depends on it. The tree, the stored keys and the title belong to the
 * collection, so replacing or dropping it resets them too.
 */
#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "workspace/Workspace.h"

#include <algorithm>

// Loading the open competitions into the workspace, and closing it.
namespace qp::workspace
{

using competition::NodeType;

// The workspace counts as open while the loading runs, but openChanged is sent after it, and just
// for the change from closed to open.
void Workspace::InitForm(const QList<qint32> &tabCompet, quint8 typeNewCompet)
{
    const bool wasOpen = m_open;
    m_open = true;
    try {
        ChargerCompetition(tabCompet, typeNewCompet);
    } catch (const Error &e) {
        TraiteErreur(ui(), e);
    }
    if (!wasOpen)
        Q_EMIT openChanged(true);
}

void Workspace::newCollection()
{
    // The tree goes with the collection: its nodes name the objects of the
    // collection being released.
    m_state.tree().clear();
    m_state.pages().InitFramePropriete();
    m_epreuveKey.clear();
    m_resultatKey.clear();
    m_resultatEqKey.clear();
    m_competitions = std::make_unique<competition::cCompetitions>(m_state);
    // The sender is the collection itself, so Qt drops this connection when the collection is
    // destroyed and each new one needs its own.
    connect(m_competitions.get(), &competition::cCompetitions::EVENTCompetSelectedChanged, this, [this] {
        competition::cCompetition *c = competition();
        m_titre = c ? c->NomCompetition() : QString();
        Q_EMIT titreChanged(m_titre);
    });
    if (!m_titre.isEmpty()) {
        m_titre.clear();
        Q_EMIT titreChanged(m_titre);
    }
}

void Workspace::ChargerCompetition(const QList<qint32> &tabCompet, quint8 typeNewCompet)
{
    // The rows typed into the competitions being replaced are written first.
    if (!quitterLignes())
        return;
    Interaction &port = ui();
    port.processEvents();
    port.setPointer(Pointer::Busy);
    // The collection being replaced may be the caller's (its refresh): it is
    // released once the load is over.
    std::unique_ptr<competition::cCompetitions> previous = std::move(m_competitions);
    try {
        newCollection();
        ChargerArbreCompetitions(tabCompet, typeNewCompet);
        if (typeNewCompet != 0)
            AddCompetition(static_cast<competition::TypeCompetition>(typeNewCompet));
        Q_EMIT competitionsChargees();
        if (m_competitions->Count() > 0)
            NodeClick(m_competitions->Item(1).key());
    } catch (const Error &e) {
        // The pointer is put back before the error is shown, so the message doesn't appear under
        // the busy pointer.
        port.setPointer(Pointer::Default);
        TraiteErreur(port, e);
    }
    port.setPointer(Pointer::Default);
}

void Workspace::ChargerArbreCompetitions(const QList<qint32> &tabCompet, quint8 typeNewCompet)
{
    // A new competition needs no reading, only the management type: 2 gives Ekiden, any other
    // non-zero value Individuel. tabCompet is ignored then.
    if (typeNewCompet != 0) {
        m_state.typeGestion = typeNewCompet == 2 ? TypeGestion::Ekiden : TypeGestion::Individuel;
        return;
    }
    // An error in the reading is reported here and goes no further, so ChargerCompetition() still
    // announces the load and opens the first competition that got in.
    try {
        ChargerCompetitionsBdd(tabCompet);
    } catch (const Error &e) {
        TraiteErreur(ui(), e);
    }
}

void Workspace::ChargerCompetitionsBdd(const QList<qint32> &tabCompet)
{
    if (tabCompet.isEmpty())
        return;
    Database &db = m_state.db();
    // One placeholder per number: three numbers give IN (?,?,?), with the numbers bound as
    // parameters. An empty list would give IN (), hence the early return above.
    QStringList marks;
    QVariantList params;
    for (qint32 n : tabCompet) {
        marks << QStringLiteral("?");
        params << n;
    }
    QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT * FROM tCompetition WHERE NoCompetition IN (%1)").arg(marks.join(',')), params);
    if (rows.isEmpty())
        return;
    // The competitions come in the order of the list.
    std::stable_sort(rows.begin(), rows.end(), [&tabCompet](const QVariantMap &a, const QVariantMap &b) {
        // With tabCompet holding 12 then 7, row 12 has index 0 and row 7 index 1, so 12 comes
        // first whatever order the database returned.
        return tabCompet.indexOf(a.value(QStringLiteral("nocompetition")).toInt()) <
               tabCompet.indexOf(b.value(QStringLiteral("nocompetition")).toInt());
    });

    // Every competition opened together takes the management type of the
    // first: the variant classes are chosen by it.
    const rules::CompetitionRow first = rules::CompetitionRow::fromFields(rows.first());
    const TypeGestion type = competition::GetTypeGestion(db, first.noTypeCompetition);
    // Thrown before the first Add(), so an unknown type leaves the collection empty.
    if (type == TypeGestion::Aucune)
        throw Error(rt::kInvalidCall,
                    QStringLiteral("La compétition « %1 » est d'un type inconnu (%2) : elle ne peut pas être ouverte.")
                        .arg(first.nomCompetition)
                        .arg(first.noTypeCompetition),
                    QStringLiteral("ChargerCompetition"));
    m_state.typeGestion = type;

    for (const QVariantMap &fields : rows) {
        const rules::CompetitionRow row = rules::CompetitionRow::fromFields(fields);
        competition::cCompetition &c = m_competitions->Add(row, row.noCompetition);
        if (m_majClubReel)
            m_majClubReel(row.noCompetition);
        events::cEpreuves &epreuves = c.epreuves();
        // The table name comes from the collection and is put into the text, since SQL can't bind
        // a name; the competition number is bound.
        const QList<QVariantMap> eventRows = db.rows(
            QStringLiteral("SELECT * FROM %1 WHERE NoCompetition = ? ORDER BY NomEpreuve%2, NoEpreuveCompetition")
                .arg(epreuves.tables().epreuve, names::kCollate),
            {row.noCompetition});
        for (const QVariantMap &ev : eventRows) {
            const rules::EpreuveRow eventRow = rules::EpreuveRow::fromFields(ev);
            ChargerCoursesEpreuve(epreuves.Add(eventRow, eventRow.noEpreuveCompetition));
        }
    }
}

void Workspace::ChargerCoursesEpreuve(events::cEpreuve &epreuve)
{
    races::cCourses &courses = epreuve.courses();
    for (const rules::CourseRow &row :
         races::cCourses::lireCourses(m_state.db(), m_state.typeGestion, epreuve.NoEpreuveCompetition()))
        courses.Add(row, row.noCourse);
}

void Workspace::RefreshNodeCourses(events::cEpreuve &epreuve)
{
    races::cCourses &courses = epreuve.courses();
    // The first race is taken out until none is left, as positions shift with each removal; a
    // rising index would skip races.
    while (courses.Count() > 0)
        courses.Remove(courses.Item(1));
    ChargerCoursesEpreuve(epreuve);
}

void Workspace::RefreshListeCompet()
{
    // Unsaved page edits are asked about before the pages are read again.
    if (m_competitions && quitterPage())
        m_competitions->RefreshListeCompet();
}

void Workspace::selectFirstNode()
{
    const QStringList roots = m_state.tree().roots();
    if (roots.isEmpty()) {
        m_state.pages().InitFramePropriete();
        return;
    }
    NodeClick(roots.first());
}

void Workspace::FermerCompetitions(const QList<qint32> &numbers)
{
    if (!m_competitions)
        return;
    // What is being typed into a competition that goes (grid rows, page
    // edits) is not written.
    if (const competition::cCompetition *c = competition(); c && numbers.contains(c->NoCompetition())) {
        // Done before the removal, while the competition being typed into still exists. When the
        // competition shown isn't among the numbers, its edits are left alone.
        m_state.donnees().dropAllRows();
        abandonnerPage();
    }
    bool removed = false;
    for (qint32 n : numbers) {
        if (competition::cCompetition *c = m_competitions->GetObjCompet(n)) {
            m_competitions->Remove(c->key());
            removed = true;
        }
    }
    if (!removed)
        return;
    if (!competition()) {
        m_titre.clear();
        Q_EMIT titreChanged(m_titre);
    }
    selectFirstNode();
}

void Workspace::Unload()
{
    if (!m_open)
        return;
    m_competitions.reset();
    m_state.tree().clear();
    m_state.pages().InitFramePropriete();
    m_state.typeGestion = TypeGestion::Aucune;
    m_epreuveKey.clear();
    m_resultatKey.clear();
    m_resultatEqKey.clear();
    m_titre.clear();
    m_open = false;
    // All the state is reset before the two signals, so their receivers already see a closed
    // workspace.
    Q_EMIT titreChanged(m_titre);
    Q_EMIT openChanged(false);
}

} // namespace qp::workspace
