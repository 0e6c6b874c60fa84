/*
 * Converts the settings of a competition between a row of tCompetition, held as a map from column
 * name to value, and a typed CompetitionRow. GetParamCompetition reads the row by its number and
 * hands it to fromFields; toFields goes the other way and builds the map from the struct. The two
 * conversions cover the same columns under the same keys, so a column added, dropped or renamed in
 * one has to change in the other, or its value is lost on a round trip.
 */
#include "rules/CompetitionRow.h"

#include "core/Runtime.h"
#include "platform/Database.h"
#include "rules/StoredValues.h"

namespace qp::rules
{

using namespace stored;

// Each column is looked up by name and passed through the reader for its type. QVariantMap
// compares keys case-sensitively, so the map has to carry them in lower case, as spelled here. A
// missing key raises no error: the reader simply gets an invalid QVariant.
CompetitionRow CompetitionRow::fromFields(const QVariantMap &f)
{
    CompetitionRow r;
    r.noCompetition = whole(f.value(QStringLiteral("nocompetition")));
    r.noTypeCompetition = byte(f.value(QStringLiteral("notypecompet")));
    r.noDept = text(f.value(QStringLiteral("nodept")));
    r.nomCompetition = text(f.value(QStringLiteral("nomcompetition")));
    r.titreCompetition = text(f.value(QStringLiteral("titrecompetition")));
    r.organisateur = text(f.value(QStringLiteral("organisateur")));
    r.debutCompetition = date(f.value(QStringLiteral("debutcompetition")));
    r.nbJour = whole(f.value(QStringLiteral("nbjour")));
    r.lieuCompetition = text(f.value(QStringLiteral("lieucompetition")));
    r.niveauCompet = text(f.value(QStringLiteral("niveaucompet")));
    r.categorieVx = flag(f.value(QStringLiteral("categorievx")));
    r.categorieMx = flag(f.value(QStringLiteral("categoriemx")));
    r.affectDossardAuto = flag(f.value(QStringLiteral("affectdossardauto")));
    r.uniteAllure = text(f.value(QStringLiteral("uniteallure")));
    // The key is not spelled like the field; toFields writes under this same spelling, and the two
    // must stay equal.
    r.gestionResEquipe = flag(f.value(QStringLiteral("gestioneiresequipe")));
    // The column is read as a whole number but kept as its decimal text: a stored 2 becomes "2",
    // which toFields parses back to 2.
    r.methodeCompositionEquipe = QString::number(whole(f.value(QStringLiteral("methodecompositionequipe"))));
    r.compositionAutoEquipe = flag(f.value(QStringLiteral("compositionautoequipe")));
    r.multiCourse = flag(f.value(QStringLiteral("multicourse")));
    r.calculCategNOff = flag(f.value(QStringLiteral("calculcategnoff")));
    r.controleLicenceAut = flag(f.value(QStringLiteral("controlelicenceaut")));
    r.blocageAffectDossAuto = flag(f.value(QStringLiteral("blocageaffectdossauto")));
    r.formatPerf = text(f.value(QStringLiteral("formatperf")));
    r.dossardUnique = flag(f.value(QStringLiteral("dossardunique")));
    r.clubMaitre = flag(f.value(QStringLiteral("clubmaitre")));
    r.multiPoste = text(f.value(QStringLiteral("multiposte")));
    r.typeLicenceAut = whole(f.value(QStringLiteral("typelicenceaut")));
    r.cpteInChallengeNat = flag(f.value(QStringLiteral("cpteinchallengenat")));
    r.saisieTempsParcours = flag(f.value(QStringLiteral("saisietempsparcours")));
    r.memoriserInfoEngage = flag(f.value(QStringLiteral("memoriserinfoengage")));
    r.utilisationReseau = flag(f.value(QStringLiteral("utilisationreseau")));
    r.codeFederation = text(f.value(QStringLiteral("codefederation")));
    r.impLibClubMSL = flag(f.value(QStringLiteral("implibclubmsl")));
    r.prenomFeminin = flag(f.value(QStringLiteral("prenomfeminin")));
    return r;
}

// Flags, the start date, the composition method and the federation code need a conversion on the
// way out; the other fields go into the map as they are, empty texts and zeros included.
QVariantMap CompetitionRow::toFields() const
{
    // Flags go through Database::toStored, so the map holds them in the database's own form and
    // not as a plain bool.
    const auto b = [](bool v) { return QVariant(Database::toStored(v)); };
    QVariantMap f;
    f.insert(QStringLiteral("nocompetition"), noCompetition);
    f.insert(QStringLiteral("notypecompet"), noTypeCompetition);
    f.insert(QStringLiteral("nodept"), noDept);
    f.insert(QStringLiteral("nomcompetition"), nomCompetition);
    f.insert(QStringLiteral("titrecompetition"), titreCompetition);
    f.insert(QStringLiteral("organisateur"), organisateur);
    // An unset date goes out as an invalid QVariant, which Qt SQL binds as Null, instead of a
    // variant wrapping an invalid date.
    f.insert(QStringLiteral("debutcompetition"), debutCompetition.isValid() ? QVariant(debutCompetition) : QVariant());
    f.insert(QStringLiteral("nbjour"), nbJour);
    f.insert(QStringLiteral("lieucompetition"), lieuCompetition);
    f.insert(QStringLiteral("niveaucompet"), niveauCompet);
    f.insert(QStringLiteral("categorievx"), b(categorieVx));
    f.insert(QStringLiteral("categoriemx"), b(categorieMx));
    f.insert(QStringLiteral("affectdossardauto"), b(affectDossardAuto));
    f.insert(QStringLiteral("uniteallure"), uniteAllure);
    f.insert(QStringLiteral("gestioneiresequipe"), b(gestionResEquipe));
    // Text from which toLong gets no value is written as 0, not as Null.
    f.insert(QStringLiteral("methodecompositionequipe"), toLong(val(methodeCompositionEquipe)).value_or(0));
    f.insert(QStringLiteral("compositionautoequipe"), b(compositionAutoEquipe));
    f.insert(QStringLiteral("multicourse"), b(multiCourse));
    f.insert(QStringLiteral("calculcategnoff"), b(calculCategNOff));
    f.insert(QStringLiteral("controlelicenceaut"), b(controleLicenceAut));
    f.insert(QStringLiteral("blocageaffectdossauto"), b(blocageAffectDossAuto));
    f.insert(QStringLiteral("formatperf"), formatPerf);
    f.insert(QStringLiteral("dossardunique"), b(dossardUnique));
    f.insert(QStringLiteral("clubmaitre"), b(clubMaitre));
    f.insert(QStringLiteral("multiposte"), multiPoste);
    f.insert(QStringLiteral("typelicenceaut"), typeLicenceAut);
    f.insert(QStringLiteral("cpteinchallengenat"), b(cpteInChallengeNat));
    f.insert(QStringLiteral("saisietempsparcours"), b(saisieTempsParcours));
    f.insert(QStringLiteral("memoriserinfoengage"), b(memoriserInfoEngage));
    f.insert(QStringLiteral("utilisationreseau"), b(utilisationReseau));
    // Unlike the other texts, an empty code is written as Null and not as an empty string.
    f.insert(QStringLiteral("codefederation"), codeFederation.isEmpty() ? QVariant() : QVariant(codeFederation));
    f.insert(QStringLiteral("implibclubmsl"), b(impLibClubMSL));
    f.insert(QStringLiteral("prenomfeminin"), b(prenomFeminin));
    return f;
}

// Gives nullopt when no competition has this number, so a caller can tell a missing row from one
// whose fields are all empty.
std::optional<CompetitionRow> GetParamCompetition(Database &db, qint32 noCompetition)
{
    // With every column selected and found by name, the column order of the table does not matter,
    // and columns that fromFields does not look up are ignored.
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT * FROM tCompetition WHERE NoCompetition = ?"), {noCompetition});
    if (rows.isEmpty())
        return std::nullopt;
    return CompetitionRow::fromFields(rows.first());
}

} // namespace qp::rules
