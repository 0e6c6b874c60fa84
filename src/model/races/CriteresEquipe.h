#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::races
{

// The team-ranking criteria that a row of tCourse and a row of
// tClassementEquipe share, as stored (Null kept): ranking on places ("P") or
// times ("T"), team size, scorers, minimum men and women (-1: no rule),
// foreigners or transferred athletes allowed, authorised categories.
struct CriteresEquipe {
    QVariant classementPt;
    QVariant nbAthleteInd;
    QVariant nbAthleteEq;
    QVariant nbHInd;
    QVariant nbFInd;
    QVariant nbEtrangerAut;
    QVariant categorieAut;

    static CriteresEquipe fromFields(const QVariantMap &fields);
};

// A row of tClassementEquipe, the federation's reference criteria.
struct ClassementEquipeRow {
    QString categorie;
    QString sexe;
    QString noTypeCompet;
    QString niveauCompet;
    QString typeCross;
    QVariant codeAppel;
    CriteresEquipe criteres;
    QVariant nbMuteAut;
    QVariant codeEtranger;
    QVariant codeMute;

    static ClassementEquipeRow fromFields(const QVariantMap &fields);
};

// What selects reference criteria: the competition's type and level always;
// an official event code (empty: the rows without code); and, each only when
// given, the category, the sex, the cross type (an empty one selects the rows
// without cross type) and a category that the row's authorised categories
// must hold.
struct FiltreClassementEquipe {
    QString noTypeCompet;
    QString niveauCompet;
    std::optional<QString> categorie{};
    std::optional<QString> sexe{};
    QString codeAppel{};
    std::optional<QString> typeCross{};
    std::optional<QString> categInCategAut{};
};

// The reference rows that match, in the table's order (the callers take the
// first). Every value is bound.
QList<ClassementEquipeRow> GetReqClassementEquipe(Database &db, const FiltreClassementEquipe &filtre);

// The categories whose reference criteria distinguish cross types, upper case.
QStringList categoriesAvecTypeCross(Database &db);

} // namespace qp::races
