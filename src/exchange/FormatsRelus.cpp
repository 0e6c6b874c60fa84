#include "exchange/FormatsRelus.h"

namespace qp::exchange
{

const QList<TypeExportation> &typesExportation()
{
    static const QList<TypeExportation> types{
        TypeExportation::Competition,  TypeExportation::FichierChrono, TypeExportation::Engages,
        TypeExportation::Qualifies,    TypeExportation::Resultats,     TypeExportation::Personnalise,
        TypeExportation::Qualifiables, TypeExportation::Performance,   TypeExportation::Jury};
    return types;
}

QList<Relecture> relectures(TypeExportation type)
{
    using I = TypeImportation;
    const auto dans = [type](I importation, Gestion gestion) { return Relecture{type, importation, gestion}; };
    // No default: a new export kind must say which imports read it.
    switch (type) {
    case TypeExportation::Competition:
        return {dans(I::Competition, Gestion::Individuelle), dans(I::FusionCompetition, Gestion::Individuelle),
                dans(I::Competition, Gestion::Ekiden), dans(I::FusionCompetition, Gestion::Ekiden)};
    case TypeExportation::FichierChrono:
        // Read back for correction, and as a race's list of bibs or times.
        return {dans(I::FichierChrono, Gestion::Toutes), dans(I::ListeDossards, Gestion::Individuelle),
                dans(I::ListeTemps, Gestion::Individuelle), dans(I::ListeDossards, Gestion::Ekiden),
                dans(I::ListeTemps, Gestion::Ekiden)};
    case TypeExportation::Engages:
    case TypeExportation::Qualifies:
    case TypeExportation::Personnalise:
        // The entries import takes any file of the exchange text.
        return {dans(I::Engagements, Gestion::Individuelle), dans(I::Engagements, Gestion::Ekiden)};
    case TypeExportation::Resultats:
        return {dans(I::ResultatsInd, Gestion::Individuelle), dans(I::ResultatsEkiden, Gestion::Ekiden)};
    case TypeExportation::Qualifiables:
        return {dans(I::Qualifiables, Gestion::Toutes)};
    case TypeExportation::Performance:
        // The qualifiables window reads the athletes' results of the archive;
        // an Ekiden's archive ranks teams, whose legs it does not read.
        return {dans(I::Qualifiables, Gestion::Individuelle)};
    case TypeExportation::Jury:
        return {dans(I::Jury, Gestion::Toutes)};
    }
    return {};
}

} // namespace qp::exchange
