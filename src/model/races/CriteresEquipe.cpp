/*
 * Reads the reference criteria for team rankings and turns database rows into typed records. A
 * filter becomes one SQL query whose conditions and bound values grow side by side, and each row
 * found is converted by the record's own reader, which delegates the shared criteria to a nested
 * one. A separate helper lists the categories that depend on a cross type.
 */
#include "model/races/CriteresEquipe.h"

#include "core/Runtime.h"
#include "platform/Database.h"
#include "reference/ListFillers.h"

namespace qp::races
{

CriteresEquipe CriteresEquipe::fromFields(const QVariantMap &f)
{
    // Values stay as raw variants so that a Null remains distinct from zero or empty text; a field
    // absent from the map gives an invalid variant.
    CriteresEquipe c;
    c.classementPt = f.value(QStringLiteral("classementpt"));
    c.nbAthleteInd = f.value(QStringLiteral("nbathleteind"));
    c.nbAthleteEq = f.value(QStringLiteral("nbathleteeq"));
    c.nbHInd = f.value(QStringLiteral("nbhind"));
    c.nbFInd = f.value(QStringLiteral("nbfind"));
    c.nbEtrangerAut = f.value(QStringLiteral("nbetrangeraut"));
    c.categorieAut = f.value(QStringLiteral("categorieaut"));
    return c;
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
    r.nbMuteAut = f.value(QStringLiteral("nbmuteaut"));
    r.codeEtranger = f.value(QStringLiteral("codeetranger"));
    r.codeMute = f.value(QStringLiteral("codemute"));
    return r;
}

QList<ClassementEquipeRow> GetReqClassementEquipe(Database &db, const FiltreClassementEquipe &filtre)
{
    QString sql = QStringLiteral("SELECT * FROM tClassementEquipe WHERE NoTypeCompet = ? AND NiveauCompet = ?");
    // Placeholders are positional: each condition added below must append its value at the same
    // moment, or later values would bind to the wrong column.
    QVariantList params{filtre.noTypeCompet, filtre.niveauCompet};
    if (!filtre.codeAppel.isEmpty()) {
        sql += QStringLiteral(" AND CodeAppel = ?");
        params << filtre.codeAppel;
    } else {
        // An empty code is itself a condition, not a missing filter. It needs IS NULL because "=
        // ?" never matches a Null in SQL.
        sql += QStringLiteral(" AND CodeAppel IS NULL");
    }
    // Tests presence, not content: an optional holding an empty string still adds its condition.
    if (filtre.categorie) {
        sql += QStringLiteral(" AND Categorie = ?");
        params << *filtre.categorie;
    }
    if (filtre.sexe) {
        sql += QStringLiteral(" AND Sexe = ?");
        params << *filtre.sexe;
    }
    if (filtre.typeCross) {
        sql += QStringLiteral(" AND TypeCross = ?");
        params << *filtre.typeCross;
    }
    if (filtre.categInCategAut) {
        // The category followed by the list separator, anywhere in the list.
        sql += QStringLiteral(" AND instr(upper(CategorieAut), upper(?)) > 0");
        // With the separator appended, searching for "CA" does not match an entry "CAF". The last
        // entry of a list is found only if a separator follows it too.
        params << (*filtre.categInCategAut + QChar(5));
    }
    // The rows keep the order in which the criteria file brought them.
    sql += QStringLiteral(" ORDER BY rowid");
    QList<ClassementEquipeRow> out;
    for (const QVariantMap &row : db.rows(sql, params))
        out << ClassementEquipeRow::fromFields(row);
    return out;
}

QStringList categoriesAvecTypeCross(Database &db)
{
    const OrderedDict d = reference::GetListeCategClassementEquipe(db);
    QStringList out;
    // Only the keys matter here; they come out in the dictionary's own order.
    for (const auto &[categorie, _] : d)
        out << categorie;
    return out;
}

} // namespace qp::races
