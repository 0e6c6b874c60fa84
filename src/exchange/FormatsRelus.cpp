#include "exchange/FormatsRelus.h"

#include <limits>
#include <type_traits>

namespace qp::exchange
{

// The switches over the kinds have no default: a kind they do not name
// fails the build, whatever its type (warnings are errors in Debug builds
// only).
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"

namespace
{

// Whether `type` is an export kind: every value of the byte is tried.
constexpr bool estTypeExportation(TypeExportation type)
{
    switch (type) {
    case TypeExportation::Competition:
    case TypeExportation::FichierChrono:
    case TypeExportation::Engages:
    case TypeExportation::Qualifies:
    case TypeExportation::Resultats:
    case TypeExportation::Personnalise:
    case TypeExportation::Qualifiables:
    case TypeExportation::Performance:
    case TypeExportation::Jury:
        return true;
    }
    return false;
}

} // namespace

const QList<TypeExportation> &typesExportation()
{
    using Octet = std::underlying_type_t<TypeExportation>;
    // Each value of the kinds' type is tried: a type past a byte would be
    // more than the loop tries.
    static_assert(std::is_same_v<Octet, quint8>, "an export kind is a byte");
    static const QList<TypeExportation> types = [] {
        QList<TypeExportation> liste;
        for (int n = 0; n <= std::numeric_limits<Octet>::max(); ++n)
            if (estTypeExportation(TypeExportation(n)))
                liste << TypeExportation(n);
        return liste;
    }();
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

#pragma GCC diagnostic pop

} // namespace qp::exchange
