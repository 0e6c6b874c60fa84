/*
 * Qualifies a race's teams and then its athletes in one transaction, on the ranking without a
 * stored filter. The qualified teams are passed to the athletes' step as text values by key, with
 * a callback that tests a member against the race's team rules. The commit is reached only if both
 * steps finish without an exception.
 */
#include "model/teams/QualifCourse.h"

#include "model/results/ContexteCourse.h"
#include "model/teams/QualifEquipe.h"
#include "platform/Database.h"

namespace qp::teams
{

results::Qualification CalculQualif(Database &db, qint32 noCourse, const OptionsCalculQualif &options)
{
    const ReglesEquipe regles = LireReglesEquipe(db, noCourse, options.modeTempsReel);
    Transaction transaction(db);
    const OrderedDict qualifiees = GetQualifEquipe(db, regles, {noCourse, std::nullopt}, {}, options.calculEquipes);
    results::EquipesQualifiees equipes;
    for (const auto &[cle, valeur] : qualifiees)
        equipes.insert(cle, valeur.toString());

    results::OptionsQualification o;
    o.modeTempsReel = options.modeTempsReel;
    // A qualified team takes its members as the team ranking does, with
    // the limits multiplied by its number of qualified teams.
    o.composition = [&regles](const results::MembreEquipe &m, qint16 nb, results::ComptesComposition &comptes) {
        // The rule works on its own counter type, so the totals are copied in and back out,
        // whether the member is accepted or not. With 2 members counted, if the rule leaves 3, the
        // next call starts from 3.
        CompteursEquipe c{comptes.membres, comptes.hommes, comptes.femmes, comptes.etrangers};
        const bool accepte = IsAthleteComposeResEquipe(regles, {m.sexe, m.typeEngagement, m.codeEtranger}, nb, c);
        comptes.membres = qint16(c.membres);
        comptes.hommes = qint16(c.hommes);
        comptes.femmes = qint16(c.femmes);
        comptes.etrangers = qint16(c.etrangers);
        return accepte;
    };
    const results::Qualification q =
        results::CalculQualifAthlete(db, results::chargerContexte(db, noCourse), equipes, o);
    transaction.commit();
    return q;
}

} // namespace qp::teams
