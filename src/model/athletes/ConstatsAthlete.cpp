#include "model/athletes/ConstatsAthlete.h"

#include "core/ErrorHandler.h"

namespace qp::athletes
{

namespace
{

// Where a finding of a file's line comes from: its line, its column and
// the value read, so that the user finds the runner among the file's lines.
QString origine(const Finding &f)
{
    if (f.row < 0)
        return {};
    QString texte = QStringLiteral("Ligne %1 du fichier").arg(f.row);
    if (!f.field.isEmpty())
        texte += QStringLiteral(", colonne « %1 »").arg(f.field);
    if (!f.context.isEmpty())
        texte += QStringLiteral(" : « %1 »").arg(f.context.left(40));
    return texte + QLatin1Char('.');
}

} // namespace

void AfficherConstatsAthlete(Interaction &ui, const QList<Finding> &constats)
{
    // A value its field cannot take is told too: left out in silence, the
    // row would read as saved with what was typed.
    for (const Finding &f : constats) {
        if (f.message == 628)
            TraiteErreur(ui, messageError(f.message),
                         {.contexte = origine(f),
                          .affichage = Affichage::Dialogue,
                          .procedure = QStringLiteral("GetCategorieCalcul"),
                          .commentaire = GetLibErreur(customError(1163))});
        else
            TraiteErreur(ui, messageError(f.message), {.contexte = origine(f)});
    }
}

} // namespace qp::athletes
