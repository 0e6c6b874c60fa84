/*
 * Loads the rules a team ranking works under and applies them to one athlete at a time.
 * LireReglesEquipe gathers the race's limits and its competition's settings into one ReglesEquipe,
 * which IsAthleteComposeResEquipe then tests against running counts owned by the caller. The join
 * texts and the filter criteria are independent helpers that keep no state.
 */
#include "rules/ReglesEquipe.h"

#include "platform/Database.h"
#include "rules/CompetitionRow.h"
#include "rules/CourseRow.h"
#include "rules/StoredValues.h"

namespace qp::rules
{

// Club teams are matched by number, league and department teams through the name column of the
// team results, which is why the key column changes with the method.
std::optional<JointureResEquipe> GetJointureFromResEquipe(MethodeComposition methode)
{
    const QString cle = QStringLiteral(" AS keyequipequalif");
    switch (methode) {
    case MethodeComposition::Club:
        return JointureResEquipe{QStringLiteral("TRESULTATEQUIPE.NOEQUIPE = TEQUIPE.NOEQUIPE"),
                                 QStringLiteral("TRESULTATEQUIPE.NOEQUIPE") + cle, true};
    case MethodeComposition::Ligue:
        return JointureResEquipe{QStringLiteral("TRESULTATEQUIPE.NOMEQUIPE = TEQUIPE.NOLIGUE"),
                                 QStringLiteral("TRESULTATEQUIPE.NOMEQUIPE") + cle, false};
    case MethodeComposition::Dept:
        return JointureResEquipe{QStringLiteral("TRESULTATEQUIPE.NOMEQUIPE = TEQUIPE.NODEPT"),
                                 QStringLiteral("TRESULTATEQUIPE.NOMEQUIPE") + cle, false};
    case MethodeComposition::Autre:
        break;
    }
    return std::nullopt;
}

// Both lookups must succeed before a rule is filled in; a missing race or competition throws, so
// the caller does not get half-filled rules.
ReglesEquipe LireReglesEquipe(Database &db, qint32 noCourse, bool modeTempsReel)
{
    const std::optional<CourseRow> course = GetParamCourse(db, noCourse);
    if (!course)
        throw Error(kDatabaseErrorNumber, QStringLiteral("La course %1 est introuvable.").arg(noCourse));
    // The race's own competition, through its event (individual or Ekiden).
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("SELECT c.* FROM tCourse co "
                       "LEFT JOIN tEpreuveCompetitionInd ei ON ei.NoEpreuveCompetition = co.NoEpreuveCompetitionInd "
                       "LEFT JOIN tEpreuveCompetitionEk ek ON ek.NoEpreuveCompetition = co.NoEpreuveCompetitionEk "
                       "INNER JOIN tCompetition c ON c.NoCompetition = COALESCE(ei.NoCompetition, ek.NoCompetition) "
                       "WHERE co.NoCourse = ?"),
        {noCourse});
    if (rows.isEmpty())
        throw Error(kDatabaseErrorNumber,
                    QStringLiteral("La compétition de la course %1 est introuvable.").arg(noCourse));
    const CompetitionRow compet = CompetitionRow::fromFields(rows.first());

    ReglesEquipe r;
    r.noCourse = noCourse;
    // The individual event comes first and the Ekiden one is the fallback, the same preference as
    // COALESCE in the query above.
    r.noEpreuve =
        course->noEpreuveCompetitionInd != 0 ? course->noEpreuveCompetitionInd : course->noEpreuveCompetitionEk;
    r.noCompetition = compet.noCompetition;
    r.classementPlace = course->classementPlace;
    r.epreuveDuree = course->epreuveDuree;
    r.epAdapteJeune = course->epAdapteJeune;
    r.nbAthleteComposantEq = course->nbAthleteComposantEq;
    r.nbAthleteComptantEq = course->nbAthleteComptantEq;
    r.nbHomme = course->nbHomme;
    r.nbFemme = course->nbFemme;
    r.nbEtranger = course->nbEtranger;
    // An unset number of qualifying teams becomes 0, so no team qualifies when marks are computed.
    r.nbEquipeQ = course->nbEquipeQ.value_or(0);
    // Text that is not a number converts to 0 and so reads as Club; a number outside 0 to 2, such
    // as 5, becomes Autre.
    const int methode = compet.methodeCompositionEquipe.toInt();
    r.methode = methode >= 0 && methode <= 2 ? static_cast<MethodeComposition>(methode) : MethodeComposition::Autre;
    r.compositionAuto = compet.compositionAutoEquipe;
    r.gestionResEquipe = compet.gestionResEquipe;
    // An empty stored format leaves the default mask, kMasqueTemps, in place.
    if (!compet.formatPerf.isEmpty())
        r.formatPerf = compet.formatPerf;
    r.modeTempsReel = modeTempsReel;
    r.uniteResEquipe = course->uniteResEquipe;
    return r;
}

// The two item lists stay QVariant so that Null, which sets no condition, is not lost in a
// conversion to text.
CriteresFiltreEquipe CriteresFiltreEquipe::fromFiltreRow(const QVariantMap &row)
{
    using namespace stored;
    CriteresFiltreEquipe c;
    c.categories = row.value(QStringLiteral("categories"));
    c.sexe = text(row.value(QStringLiteral("sexe")));
    c.typeParticipant = text(row.value(QStringLiteral("typeparticipant")));
    c.commentaire = text(row.value(QStringLiteral("commentaire")));
    c.equipeTouteClasse = flag(row.value(QStringLiteral("equipetouteclasse")));
    c.typeLicences = row.value(QStringLiteral("typelicences"));
    return c;
}

// Tests the limits by sex and for foreigners first, then the total, and touches the counts only
// after both have passed. With n of 0 or less the loop does not run and the athlete is refused.
bool IsAthleteComposeResEquipe(const ReglesEquipe &regles, const AthleteCompose &athlete, qint32 n,
                               CompteursEquipe &compteurs)
{
    // Products in 64 bits: a large count times a large limit stays exact.
    const qint64 composant = regles.nbAthleteComposantEq;
    const bool homme = athlete.sexe == QLatin1String("M");
    const bool femme = athlete.sexe == QLatin1String("F");
    const bool etranger = athlete.codeEtranger >= 2;
    bool accepte = false;
    // Passing at one multiple is enough. With 5 members and 2 places kept for women, men are
    // limited to 3 per team: when 4 are already counted, i = 1 refuses (4 >= 3) and i = 2 accepts
    // (4 < 6).
    for (qint64 i = 1; i <= n && !accepte; ++i) {
        if (athlete.typeEngagement == QLatin1String("I") && regles.gestionResEquipe)
            continue;
        // Places kept for one sex cap the other: -1 keeps none, so men may fill the whole team.
        // Nothing here requires the kept places to be filled.
        const qint64 maxHommes = regles.nbFemme == -1 ? i * composant : i * (composant - regles.nbFemme);
        const qint64 maxFemmes = regles.nbHomme == -1 ? i * composant : i * (composant - regles.nbHomme);
        const qint64 maxEtrangers = i * regles.nbEtranger;
        if (homme && compteurs.hommes >= maxHommes)
            continue;
        if (femme && compteurs.femmes >= maxFemmes)
            continue;
        // A negative nbEtranger gives a negative product, which switches the limit off, while 0
        // admits no foreigner.
        if (etranger && maxEtrangers >= 0 && compteurs.etrangers >= maxEtrangers)
            continue;
        accepte = true;
    }
    if (!accepte)
        return false;
    // The total is needed as well because the limits by sex can add up to more than a team: with
    // nothing kept for either sex, 5 men and 5 women would each fit a team of 5.
    if (compteurs.membres >= qint64(n) * composant)
        return false;
    ++compteurs.membres;
    if (homme)
        ++compteurs.hommes;
    if (femme)
        ++compteurs.femmes;
    if (etranger)
        ++compteurs.etrangers;
    return true;
}

} // namespace qp::rules
