#include "model/athletes/ConstatsAthlete.h"

#include "core/ErrorHandler.h"

namespace qp::athletes
{

void AfficherConstatsAthlete(Interaction &ui, const QList<Finding> &constats)
{
    // A value its field cannot take is told too: left out in silence, the
    // row would read as saved with what was typed.
    for (const Finding &f : constats) {
        if (f.message == 628)
            TraiteErreur(ui, messageError(f.message),
                         {.affichage = Affichage::Dialogue,
                          .procedure = QStringLiteral("GetCategorieCalcul"),
                          .commentaire = GetLibErreur(customError(1163))});
        else
            TraiteErreur(ui, messageError(f.message));
    }
}

} // namespace qp::athletes
