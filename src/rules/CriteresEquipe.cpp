/*
 * Reads team-ranking criteria from a race's row or from the federation's reference rows, tests
 * them and turns them into display texts. Both tables go through CriteresEquipe::fromFields, so a
 * change there to how Null or negative counts are read affects both. An absent count then travels
 * as an empty optional up to textesCriteresEquipe, which shows it as an empty text and not as 0.
 * GetReqClassementEquipe builds its query from the filter, adding conditions only for what the
 * filter gives.
 */
#include "rules/CriteresEquipe.h"

#include "core/Runtime.h"
#include "platform/Database.h"
#include "reference/ListFillers.h"

namespace qp::rules
{

namespace
{

// Keeps Null apart from 0: a stored 0 comes back as 0, a Null or a missing key as nothing.
std::optional<qint32> nombreOuAbsent(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return static_cast<qint32>(v.toLongLong());
}

// A minimum: a negative value means no rule.
std::optional<qint32> minimum(const QVariant &v)
{
    const std::optional<qint32> n = nombreOuAbsent(v);
    if (n && *n < 0)
        return std::nullopt;
    return n;
}

QString texte(const std::optional<qint32> &n)
{
    return n ? QString::number(*n) : QString();
}

} // namespace

CriteresEquipe CriteresEquipe::fromFields(const QVariantMap &f)
{
    CriteresEquipe c;
    c.classementPlace = f.value(QStringLiteral("classementpt")).toString() == QLatin1String("P");
    c.nbAthleteComposant = nombreOuAbsent(f.value(QStringLiteral("nbathleteind")));
    c.nbAthleteComptant = nombreOuAbsent(f.value(QStringLiteral("nbathleteeq")));
    c.nbHommeMin = minimum(f.value(QStringLiteral("nbhind")));
    c.nbFemmeMin = minimum(f.value(QStringLiteral("nbfind")));
    c.nbEtrangerAut = minimum(f.value(QStringLiteral("nbetrangeraut")));
    c.nbMuteAut = minimum(f.value(QStringLiteral("nbmuteaut")));
    // The two codes, like the two team sizes above, keep a negative value; only the fields read
    // through minimum() turn -1 into nothing.
    c.codeEtranger = nombreOuAbsent(f.value(QStringLiteral("codeetranger")));
    c.codeMute = nombreOuAbsent(f.value(QStringLiteral("codemute")));
    const QVariant aut = f.value(QStringLiteral("categorieaut"));
    // An empty text is folded into Null, so that operator== sees no difference between the two.
    c.categorieAut = aut.isNull() || aut.toString().isEmpty() ? QVariant() : aut;
    c.nbEquipeQ = minimum(f.value(QStringLiteral("nbqeq")));
    return c;
}

std::optional<CriteresEquipe> criteresCourse(Database &db, qint32 noCourse)
{
    const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT * FROM tCourse WHERE NoCourse = ?"), {noCourse});
    if (rows.isEmpty())
        return std::nullopt;
    return CriteresEquipe::fromFields(rows.first());
}

// A team of 4 with minima of 3 men and 2 women fails, as 4 < 5; with the minimum of 3 men alone it
// passes, as 4 >= 3.
bool TestCoherenceCritereEquipe(const CriteresEquipe &c)
{
    if ((!c.nbHommeMin && !c.nbFemmeMin) || !c.nbAthleteComposant)
        return true;
    // One minimum given: the other counts as none required. Summed wide:
    // two large minima must not wrap round to a small sum.
    return *c.nbAthleteComposant >= qint64{c.nbHommeMin.value_or(0)} + c.nbFemmeMin.value_or(0);
}

TextesCriteresEquipe textesCriteresEquipe(const std::optional<CriteresEquipe> &criteres)
{
    TextesCriteresEquipe t;
    // Without criteria the defaults stand: ranking on places and empty texts.
    if (!criteres)
        return t;
    t.classementPlace = criteres->classementPlace;
    t.nbAthleteInd = texte(criteres->nbAthleteComposant);
    t.nbAthleteEq = texte(criteres->nbAthleteComptant);
    t.nbHInd = texte(criteres->nbHommeMin);
    t.nbFInd = texte(criteres->nbFemmeMin);
    t.nbEtrangerAut = texte(criteres->nbEtrangerAut);
    t.categorieAut = criteres->categorieAut;
    return t;
}

ClassementEquipeRow ClassementEquipeRow::fromFields(const QVariantMap &f)
{
    ClassementEquipeRow r;
    r.categorie = nzText(f.value(QStringLiteral("categorie")));
    r.sexe = nzText(f.value(QStringLiteral("sexe")));
    r.noTypeCompet = nzText(f.value(QStringLiteral("notypecompet")));
    r.niveauCompet = nzText(f.value(QStringLiteral("niveaucompet")));
    r.typeCross = nzText(f.value(QStringLiteral("typecross")));
    r.codeAppel = f.value(QStringLiteral("codeappel"));
    r.criteres = CriteresEquipe::fromFields(f);
    return r;
}

QList<ClassementEquipeRow> GetReqClassementEquipe(Database &db, const FiltreClassementEquipe &filtre)
{
    QString sql = QStringLiteral("SELECT * FROM tClassementEquipe WHERE NoTypeCompet = ? AND NiveauCompet = ?");
    // Values are bound by position, so each condition added below must append its values in the
    // same step and in the order of its placeholders.
    QVariantList params{filtre.noTypeCompet, filtre.niveauCompet};
    if (!filtre.codeAppel.isEmpty()) {
        sql += QStringLiteral(" AND CodeAppel = ?");
        params << filtre.codeAppel;
    } else {
        // In SQL an equality is never true for a Null code, so the rows without code need IS NULL,
        // which binds nothing.
        sql += QStringLiteral(" AND CodeAppel IS NULL");
    }
    if (filtre.categorie) {
        sql += QStringLiteral(" AND Categorie = ?");
        params << *filtre.categorie;
    }
    if (filtre.sexe) {
        sql += QStringLiteral(" AND Sexe = ?");
        params << *filtre.sexe;
    }
    if (filtre.typeCross) {
        // No cross type is the empty text (a null one would bind NULL and
        // select nothing): the rows without cross type.
        sql += QStringLiteral(" AND COALESCE(TypeCross, '') = ?");
        params << (filtre.typeCross->isNull() ? QStringLiteral("") : *filtre.typeCross);
    }
    if (filtre.categInCategAut) {
        // A whole item of the list: "SE" is not found in "ASE". "VE" in a
        // list stands for every veteran category: a V1 athlete is found in
        // it (else every veteran went to the all-categories sub-race).
        sql += QStringLiteral(
            " AND (instr(char(5) || upper(COALESCE(CategorieAut, '')), ?) > 0"
            " OR (instr(char(5) || upper(COALESCE(CategorieAut, '')), char(5) || 'VE' || char(5)) > 0"
            " AND EXISTS (SELECT 1 FROM tCategorie WHERE upper(Categorie) = ? AND COALESCE(Vx, 0) <> 0)))");
        // The SQL adds only a leading char(5) to the stored list, so the last item is found only
        // when the list itself ends in char(5). The first value is the category between two
        // char(5), the second its bare name for the lookup in tCategorie.
        params << (QChar(5) + filtre.categInCategAut->toUpper() + QChar(5)) << filtre.categInCategAut->toUpper();
    }
    sql += QStringLiteral(" ORDER BY rowid");
    QList<ClassementEquipeRow> out;
    for (const QVariantMap &row : db.rows(sql, params))
        out << ClassementEquipeRow::fromFields(row);
    return out;
}

} // namespace qp::rules
