/*
 * Qualifies a race's teams, then its athletes, within one outer transaction. The team map from
 * GetQualifEquipe is turned into text values and handed to CalculQualifAthlete, together with a
 * composition check bound to the race's rules. The rules are read before the transaction opens, so
 * a race that is not found throws before it.
 */
#include "rules/QualifCourse.h"

#include "platform/Database.h"
#include "rules/ContexteCourse.h"
#include "rules/QualifEquipe.h"

namespace qp::rules
{

Qualification CalculQualif(Database &db, qint32 noCourse, const OptionsCalculQualif &options)
{
    const ReglesEquipe regles = LireReglesEquipe(db, noCourse, options.modeTempsReel);
    Transaction transaction(db);
    const OrderedDict qualifiees =
        GetQualifEquipe(db, regles, {noCourse, options.noFiltre}, options.criteres, options.calculEquipes);
    EquipesQualifiees equipes;
    for (const auto &[cle, valeur] : qualifiees)
        equipes.insert(cle, valeur.toString());

    OptionsQualification o;
    o.modeTempsReel = options.modeTempsReel;
    o.triCriteres = options.triCriteres;
    // A qualified team takes its members as the team ranking does, with
    // the limits multiplied by its number of qualified teams.
    o.composition = [&regles](const CandidatComposition &m, qint16 nb, ComptesComposition &comptes) {
        // The initialiser follows the field order of CompteursEquipe, which starts with membres,
        // while ComptesComposition starts with hommes.
        CompteursEquipe c{comptes.membres, comptes.hommes, comptes.femmes, comptes.etrangers};
        const bool accepte = IsAthleteComposeResEquipe(regles, {m.sexe, m.typeEngagement, m.codeEtranger}, nb, c);
        comptes.membres = qint16(c.membres);
        comptes.hommes = qint16(c.hommes);
        comptes.femmes = qint16(c.femmes);
        comptes.etrangers = qint16(c.etrangers);
        return accepte;
    };
    const Qualification q = CalculQualifAthlete(db, chargerContexte(db, noCourse), equipes, o);
    transaction.commit();
    return q;
}

} // namespace qp::rules
