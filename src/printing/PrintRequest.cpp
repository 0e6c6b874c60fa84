/*
 * Builds the starting value of a print request and the text keys of its team lists. The print
 * code, with the management type for event entries, decides the options frame stored in the
 * request.
 */
#include "printing/PrintRequest.h"

namespace qp::printing
{

CadreImpression cadreImpression(TypeImpression code, reference::TypeGestion gestion)
{
    using T = TypeImpression;
    switch (code) {
    case T::ResultatIndCourse:
        return CadreImpression::ResultatsCourse;
    case T::ResultatIndCompetition:
    case T::ResultatIndEpreuve:
        return CadreImpression::Resultats;
    case T::EngagementEpreuve:
        // The one code whose frame depends on the management type; entries of a whole competition
        // keep the individual frame even for an Ekiden.
        return gestion == reference::TypeGestion::Ekiden ? CadreImpression::EngagementsEkiden
                                                         : CadreImpression::Engagements;
    case T::EngagementCompetition:
        return CadreImpression::Engagements;
    case T::ResultatPresse:
        return CadreImpression::Presse;
    case T::ResultatEkidenInter:
        return CadreImpression::Ekiden;
    case T::DetailCourse:
        return CadreImpression::CourseDuree;
    case T::PlacingTable:
        return CadreImpression::PlacingTable;
    case T::StatNiveau:
    case T::StatQualifiable:
        return CadreImpression::Statistiques;
    // A code without a case of its own, such as Jury or Podiums, gets the frame without options.
    default:
        return CadreImpression::Aucune;
    }
}

// The scope stays Course and the numbers 0 until the caller sets them.
PrintRequest PrintRequest::of(TypeImpression code, reference::TypeGestion gestion)
{
    PrintRequest demande;
    demande.code = code;
    demande.cadre = cadreImpression(code, gestion);
    demande.typeGestion = gestion;
    return demande;
}

QString cleListeEquipes(const PrintRequest &demande)
{
    // The suffix keeps equal numbers apart: competition 12 gives "12_1", event 12 "12_2" and race
    // 12 "12_6".
    switch (demande.portee) {
    case Portee::Competition:
        return QString::number(demande.noCompetition) + QStringLiteral("_1");
    case Portee::Epreuve:
        return QString::number(demande.noEpreuve) + QStringLiteral("_2");
    case Portee::Course:
        break;
    }
    return cleEquipesCourse(demande.noCourse);
}

QString cleEquipesCourse(qint32 noCourse)
{
    return QString::number(noCourse) + QStringLiteral("_6");
}

} // namespace qp::printing
