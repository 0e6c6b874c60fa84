/*
 * Registers the commands that assign, remove and check bibs on the workspace. Each one looks up
 * the current event or competition when it runs, not when it is registered, and ends silently when
 * there is none. The assignments and removals then ask their question and change nothing without a
 * Yes, while the two tests only show a report. No guard is set here, so the default Ecrites
 * applies: rows being typed are written before a command the user starts.
 */
#include "workspace/CommandesDossards.h"

#include "core/ErrorHandler.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "workspace/Workspace.h"

namespace qp::workspace
{

namespace
{

const QString kQuestionAffectation =
    QStringLiteral("Vous allez affecter des dossards aux athlètes de façon automatique.\r\nLes anciens dossards seront "
                   "perdus !\r\nVoulez-vous continuer ?");

// Any answer but Yes counts as a refusal, so the callers return before a bib is touched.
bool demander(Interaction &ui, const QString &question)
{
    return ui.message(question, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

// cCompetition.AffectDossard / DeleteDossard: the first event of the
// competition works for all of them; nothing without an event.
events::cEpreuve *premiereEpreuve(competition::cCompetition &c)
{
    events::cEpreuves &epreuves = c.epreuves();
    // With no event the result is null instead of a call to Item(1). Both callers test it, so the
    // command then ends without a message, even after a Yes.
    return epreuves.Count() > 0 ? &epreuves.Item(1) : nullptr; // positions start at 1
}

void informer(Interaction &ui, const QString &texte)
{
    ui.message(texte, Buttons::Ok, Icon::Information);
}

} // namespace

void ajouterCommandesDossards(Workspace &ws, std::function<rules::OptionsAffectation()> dialogue)
{
    // The lambdas run long after this function has returned: `dialogue` is copied into them, but
    // the workspace is held by reference and must outlive its commands.
    Commandes &c = ws.commandes();
    c.add(QStringLiteral("AffectDossardEngagement"), [&ws, dialogue](const QVariantList &) {
        events::cEpreuve *e = ws.epreuve();
        if (!e || !demander(ws.ui(), kQuestionAffectation))
            return;
        // The options are asked for only after the Yes. The 0 goes where the competition command
        // passes its competition number, and keeps the run to this event.
        e->AffectDossard(0, dialogue());
    });
    c.add(QStringLiteral("AffectDossardCompetition"), [&ws, dialogue](const QVariantList &) {
        competition::cCompetition *compet = ws.competition();
        if (!compet || !demander(ws.ui(), kQuestionAffectation))
            return;
        if (events::cEpreuve *e = premiereEpreuve(*compet))
            e->AffectDossard(compet->NoCompetition(), dialogue());
    });
    c.add(QStringLiteral("DeleteDossardEngagement"), [&ws](const QVariantList &) {
        events::cEpreuve *e = ws.epreuve();
        if (!e || !demander(ws.ui(), QStringLiteral("Vous allez supprimer les dossards pour la liste d'engagés.\r\n"
                                                    "Voulez-vous continuer ?")))
            return;
        e->DeleteDossard(0);
    });
    c.add(QStringLiteral("DeleteDossardCompetition"), [&ws](const QVariantList &) {
        competition::cCompetition *compet = ws.competition();
        if (!compet || !demander(ws.ui(), QStringLiteral("Vous allez supprimer les dossards pour la compétition.\r\n"
                                                         "Voulez-vous continuer ?")))
            return;
        if (events::cEpreuve *e = premiereEpreuve(*compet))
            e->DeleteDossard(compet->NoCompetition());
    });
    c.add(QStringLiteral("TestUniciteDossardEpreuve"), [&ws](const QVariantList &) {
        events::cEpreuve *e = ws.epreuve();
        if (!e)
            return;
        const QString rapport = e->TestUniciteDossard();
        informer(ws.ui(), rapport.isEmpty()
                              ? QStringLiteral("Pas de doublon sur les dossards de la liste d'engagé(e)s.")
                              : rapport);
    });
    c.add(QStringLiteral("TestUniciteDossardCompet"), [&ws](const QVariantList &) {
        competition::cCompetition *compet = ws.competition();
        if (!compet)
            return;
        // Unlike the assignment, this goes straight to the database with the competition's number,
        // so it needs no event.
        const QString rapport = rules::TestUniciteDossardCompetition(ws.state().db(), compet->NoCompetition());
        informer(ws.ui(),
                 rapport.isEmpty() ? QStringLiteral("Pas de doublon sur les dossards de la compétition.") : rapport);
    });
}

} // namespace qp::workspace
