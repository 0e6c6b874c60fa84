/*
 * Puts the podium summary, for a whole competition, and then the record question to the user, and
 * lets the export go on only if each question asked is answered Yes.
 */
#include "records/ControlesExport.h"

#include "platform/Interaction.h"

namespace qp::records
{

bool ControlerAvantExport(Interaction &ui, const SourcePodiums &podiums, const SourceDetection &detection,
                          const ExportControle &controle)
{
    if (controle.noObjet == 0) {
        JournalTexte journal(controle.cheminJournal);
        const std::optional<ValidationPodiums> v =
            ControlerValidationPodium(podiums, journal, controle.typeGestion, controle.noCompetition, 0);
        // Closed before a box is shown and before the record check, which is given the same path
        // and not this journal.
        journal.fermer();
        // Empty for a management type other than 1 or 2: no podium box is shown then.
        if (v) {
            if (v->tousValides) {
                ui.message(v->texte, Buttons::Ok, Icon::Information);
            } else if (ui.message(v->texte + QStringLiteral("\r\nVoulez-vous continuer ?"), Buttons::YesNo,
                                  Icon::Information) != Answer::Yes) {
                return false;
            }
        }
    }
    // The record check creates the log anew: its list of the races left out
    // replaces the podium lists.
    const QString question =
        ControlerDetectionRecord(ui, detection, controle.cheminJournal, controle.noCompetition, controle.noObjet);
    return ui.message(question, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

} // namespace qp::records
