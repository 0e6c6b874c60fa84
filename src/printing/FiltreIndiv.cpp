/*
 * Converts a stored filter between a database row and its structure, both ways with the same
 * lower-case keys, so that a row read and written back keeps its values.
 */
#include "printing/FiltreIndiv.h"

namespace qp::printing
{

namespace
{
// A column absent from the row gives an invalid variant, which counts as Null.
QVariant champ(const QVariantMap &ligne, const char *nom)
{
    return ligne.value(QString::fromLatin1(nom));
}
} // namespace

FiltreIndiv filtreIndivDepuisLigne(const QVariantMap &ligne)
{
    FiltreIndiv f;
    f.nofiltre = champ(ligne, "nofiltre").toInt();
    f.nocourse = champ(ligne, "nocourse").toInt();
    // From here on the variants are copied unconverted to keep Null distinct from an empty text;
    // the two numbers above turn Null into 0.
    f.nomfiltre = champ(ligne, "nomfiltre");
    f.categories = champ(ligne, "categories");
    f.sexe = champ(ligne, "sexe");
    f.typeparticipant = champ(ligne, "typeparticipant");
    f.performance = champ(ligne, "performance");
    f.performancen = champ(ligne, "performancen");
    f.unitelimitation = champ(ligne, "unitelimitation");
    return f;
}

QVariantMap ligneDepuisFiltreIndiv(const FiltreIndiv &f)
{
    return {{QStringLiteral("nofiltre"), f.nofiltre},
            {QStringLiteral("nocourse"), f.nocourse},
            {QStringLiteral("nomfiltre"), f.nomfiltre},
            {QStringLiteral("categories"), f.categories},
            {QStringLiteral("sexe"), f.sexe},
            {QStringLiteral("typeparticipant"), f.typeparticipant},
            {QStringLiteral("performance"), f.performance},
            {QStringLiteral("performancen"), f.performancen},
            {QStringLiteral("unitelimitation"), f.unitelimitation}};
}

} // namespace qp::printing
