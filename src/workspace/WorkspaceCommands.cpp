/*
 * Binds named commands to the workspace methods that add and delete competitions, events and
 * races, and carries out those methods. An add command runs once the grid rows and then the page
 * edits have been left; its method creates the object under the current parent and clicks the new
 * node, so the selection follows. A delete command asks for confirmation instead, deletes, and
 * goes back to the first node of the tree. Model errors are reported through TraiteErreur, whether
 * they come as a list or as an exception.
 */
#include "core/ErrorHandler.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Interaction.h"
#include "workspace/CommandesEquipes.h"
#include "workspace/CommandesReseau.h"
#include "workspace/Workspace.h"

// The commands that add and delete competitions, events and races.
namespace qp::workspace
{

namespace
{
const QString kContinuer = QStringLiteral("\r\nVoulez-vous continuer ?");
} // namespace

void Workspace::registerStandardCommands()
{
    // The edits of the page shown are asked about before anything is made:
    // made first, the new object stayed when the save was then refused (or
    // cancelled) and the page kept, one more at each try.
    m_commandes.add(QStringLiteral("AddCompetition"), [this](const QVariantList &a) {
        // The rows are left first: when quitterLignes() returns false, quitterPage() isn't called
        // and nothing is added. A call without an argument gives type 0, since value(0) of an
        // empty list is an invalid QVariant.
        if (quitterLignes() && quitterPage())
            AddCompetition(static_cast<competition::TypeCompetition>(a.value(0).toInt()));
    });
    m_commandes.add(QStringLiteral("AddEpreuve"), [this](const QVariantList &) {
        if (quitterLignes() && quitterPage())
            AddEpreuve();
    });
    m_commandes.add(QStringLiteral("AddCourse"), [this](const QVariantList &) {
        if (quitterLignes() && quitterPage())
            AddCourse();
    });
    m_commandes.add(QStringLiteral("DeleteCompetition"), [this](const QVariantList &) { DeleteCompetition(); });
    m_commandes.add(QStringLiteral("DeleteEpreuve"), [this](const QVariantList &) { DeleteEpreuve(); });
    m_commandes.add(QStringLiteral("DeleteCourse"), [this](const QVariantList &) { DeleteCourse(); });
    m_commandes.add(QStringLiteral("SelectionAllCategAut"),
                    [this](const QVariantList &a) { SelectionAllCategAut(a.value(0).toBool()); });
    ajouterCommandesEquipes(*this);
    ajouterCommandesReseau(*this);
}

// Keeps one callback for each list number; registering the same number again replaces the former
// one.
void Workspace::setSelectionCategAut(int liste, std::function<void(bool)> selection)
{
    m_selectionCategAut[liste] = std::move(selection);
}

void Workspace::SelectionAllCategAut(bool selection)
{
    // The list number serves one call: with m_listeCategAut at 3, callback 3 is looked up and the
    // member is already back at -1, so a second command finds list 3 again only if the number was
    // set anew.
    const auto it = m_selectionCategAut.find(std::exchange(m_listeCategAut, -1));
    if (it != m_selectionCategAut.end() && it->second)
        it->second(selection);
}

bool Workspace::confirmer(const QString &message)
{
    return ui().message(message + kContinuer, Buttons::YesNo, Icon::Question, DefaultButton::First) == Answer::Yes;
}

void Workspace::AddCompetition(competition::TypeCompetition type)
{
    if (!m_competitions)
        return;
    QList<Error> findings;
    const QString key = m_competitions->AddNew(type, &findings);
    for (const Error &e : findings)
        TraiteErreur(ui(), e,
                     {.affichage = Affichage::Dialogue, .procedure = QStringLiteral("GetTypeLicenceAutorisedefault")});
    NodeClick(key);
}

void Workspace::AddEpreuve()
{
    competition::cCompetition *c = competition();
    if (!c)
        return;
    const events::NouvelleEpreuve nouvelle = c->epreuves().AddNew({});
    for (const Error &refus : nouvelle.refus)
        TraiteErreur(ui(), refus);
    NodeClick(nouvelle.key);
}

void Workspace::AddCourse()
{
    events::cEpreuve *e = epreuve();
    if (!e)
        return;
    OrderedDict champs(KeyMode::LowerCase);
    // In a competition of the national cross challenge a new race is the
    // main race of its own split group.
    if (e->competition().CpteInChallengeNat())
        champs.insert(QStringLiteral("coursescinder"), -1);
    QString key;
    // Here a refusal comes as an exception, unlike the list AddEpreuve() gets; returning keeps
    // NodeClick() from being called with the key still empty.
    try {
        key = e->courses().AddNew(champs);
    } catch (const Error &refus) {
        TraiteErreur(ui(), refus);
        return;
    }
    NodeClick(key);
}

void Workspace::DeleteCompetition()
{
    competition::cCompetition *c = competition();
    if (!c)
        return;
    if (!confirmer(QStringLiteral("Vous allez supprimer une compétition.\r\nTous les éléments liés à la compétition "
                                  "(épreuves, résultats, athlètes créés sur la compétition) seront effacés !")))
        return;
    if (ui().message(QStringLiteral("ATTENTION, TOUTE LA COMPETITION VA ETRE SUPPRIMEE !\r\nCONFIRMATION ?"),
                     Buttons::YesNo, Icon::Question, DefaultButton::First) != Answer::Yes)
        return;
    ui().setPointer(Pointer::Busy);
    // The error is caught here so that the lines after it still run: the title check, the new
    // selection and the return of the normal pointer.
    try {
        c->Delete();
    } catch (const Error &e) {
        TraiteErreur(ui(), e);
    }
    // The title is cleared only when no competition is current any more; a failed deletion that
    // leaves it current keeps the title.
    if (!competition()) {
        m_titre.clear();
        Q_EMIT titreChanged(m_titre);
    }
    selectFirstNode();
    ui().setPointer(Pointer::Default);
}

// Shared course of the event and race deletions: ask, run the deletion, report a failure, then
// select the first node, whether or not the deletion succeeded. An empty tree is left as it is,
// without the frame reset that selectFirstNode() would make.
void Workspace::supprimer(const QString &message, const std::function<void()> &suppression)
{
    if (!confirmer(message))
        return;
    try {
        suppression();
    } catch (const Error &err) {
        TraiteErreur(ui(), err);
    }
    if (!m_state.tree().roots().isEmpty())
        selectFirstNode();
}

void Workspace::DeleteEpreuve()
{
    if (events::cEpreuve *e = epreuve())
        supprimer(QStringLiteral("Vous allez supprimer une liste d'engagé(e)s.\r\nLes courses et les résultats de "
                                 "la liste d'engagé(e)s seront effacés !"),
                  [e] { e->Delete(); });
}

void Workspace::DeleteCourse()
{
    if (races::cCourse *c = course())
        supprimer(QStringLiteral("Vous allez supprimer une course.\r\nLes résultats de la course seront effacés !"),
                  [c] { c->Delete(); });
}

} // namespace qp::workspace
