/*
 * Loads one race by its number and turns the untyped row into a CourseRow. The query hands its
 * first row to fromFields, which looks each field up by its lower-case name and passes it to a
 * reader for its type. The two fields whose Null carries a meaning go through wholeOrNull, so that
 * a caller can tell it from 0.
 */
#include "rules/CourseRow.h"

#include "platform/Database.h"
#include "rules/StoredValues.h"

namespace qp::rules
{

using namespace stored;

CourseRow CourseRow::fromFields(const QVariantMap &f)
{
    // A key that is not in the map gives an invalid QVariant, so a missing column raises no error
    // here and is left to the readers.
    const auto v = [&f](const char *name) { return f.value(QLatin1String(name)); };
    CourseRow r;
    r.noCourse = whole(v("nocourse"));
    r.noEpreuveCompetitionInd = whole(v("noepreuvecompetitionind"));
    r.noEpreuveCompetitionEk = whole(v("noepreuvecompetitionek"));
    r.courseScinder = wholeOrNull(v("coursescinder"));
    r.codeAppel = text(v("codeappel"));
    r.categorie = text(v("categorie"));
    r.sexe = text(v("sexe"));
    r.categorieAut = text(v("categorieaut"));
    r.nomCourse = text(v("nomcourse"));
    r.distance = whole(v("distancecourse"));
    r.controleCategorie = flag(v("controlecateg"));
    r.commentaire = text(v("commentaire"));
    r.heure = text(v("heurecourse"));
    r.jourCourse = whole(v("jourcourse"));
    r.modifiable = flag(v("modifiable"));
    r.duree = whole(v("duree"));
    r.distanceDepart = whole(v("distancedepart"));
    r.distanceTour = whole(v("distancetour"));
    r.epreuveDuree = flag(v("epreuveduree"));
    r.ordreTri = text(v("ordretri"));
    r.ordreEdit = whole(v("ordreedit"));
    // Only an exact "P" gives true; a lower-case "p" or an empty text gives false.
    r.classementPlace = text(v("classementpt")) == QLatin1String("P");
    r.nbAthleteComposantEq = whole(v("nbathleteind"));
    r.nbHomme = whole(v("nbhind"));
    r.nbFemme = whole(v("nbfind"));
    r.nbAthleteComptantEq = whole(v("nbathleteeq"));
    r.nbEtranger = whole(v("nbetrangeraut"));
    r.nbMute = whole(v("nbmuteaut"));
    r.codeEtranger = whole(v("codeetranger"));
    r.codeMute = whole(v("codemute"));
    r.nbEquipeQ = wholeOrNull(v("nbqeq"));
    r.detectionRecord = flag(v("detectionrecord"));
    r.typeCross = text(v("typecross"));
    r.epAdapteJeune = flag(v("epadaptejeune"));
    r.uniteResEquipe = text(v("uniteresequipe"));
    return r;
}

std::optional<CourseRow> GetParamCourse(Database &db, qint32 noCourse)
{
    const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT * FROM tCourse WHERE NoCourse = ?"), {noCourse});
    if (rows.isEmpty())
        return std::nullopt;
    return CourseRow::fromFields(rows.first());
}

} // namespace qp::rules
