#include "records/ControlesExport.h"

#include "platform/Interaction.h"

namespace qp::records
{

bool ControlerAvantExport(Interaction &ui, const SourcePodiums &podiums, const SourceDetection &detection,
                          const ExportControle &controle)
{
    JournalTexte journal(controle.cheminJournal);
    if (controle.noObjet == 0) {
        const std::optional<ValidationPodiums> v =
            ControlerValidationPodium(podiums, journal, controle.typeGestion, controle.noCompetition, 0);
        if (v) {
            if (v->tousValides) {
                ui.message(v->texte, Buttons::Ok, Icon::Information);
            } else if (ui.message(v->texte + QStringLiteral("\r\nVoulez-vous continuer ?"), Buttons::YesNo,
                                  Icon::Information) != Answer::Yes) {
                return false;
            }
        }
    }
    const QString question = ControlerDetectionRecord(ui, detection, journal, controle.noCompetition, controle.noObjet);
    journal.fermer();
    return ui.message(question, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

} // namespace qp::records
