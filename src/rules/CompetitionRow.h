#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// One row of tCompetition, typed. A Null whole number reads as 0, a Null
// text as "", a Null flag as false (Yes/No fields held no Null); a Null or
// unreadable start date stays an invalid date rather than refusing the row.
struct CompetitionRow {
    qint32 noCompetition = 0;
    quint8 noTypeCompetition = 0;
    QString noDept;
    QString nomCompetition;
    QString titreCompetition;
    QString organisateur;
    QDate debutCompetition;
    qint32 nbJour = 0;
    QString lieuCompetition;
    QString niveauCompet;
    bool categorieVx = false;
    bool categorieMx = false;
    bool affectDossardAuto = false;
    QString uniteAllure;
    bool gestionResEquipe = false; // field "gestioneiresequipe"
    QString methodeCompositionEquipe;
    bool compositionAutoEquipe = false;
    bool multiCourse = false;
    bool calculCategNOff = false;
    bool controleLicenceAut = false;
    bool blocageAffectDossAuto = false;
    QString formatPerf;
    bool dossardUnique = false;
    bool clubMaitre = false;
    QString multiPoste;
    qint32 typeLicenceAut = 0;
    bool cpteInChallengeNat = false;
    bool saisieTempsParcours = false;
    bool memoriserInfoEngage = false;
    bool utilisationReseau = false;
    QString codeFederation; // "" for the national federation (stored Null)
    bool impLibClubMSL = false;
    bool prenomFeminin = false;

    // From a row whose keys are the lower-case field names.
    static CompetitionRow fromFields(const QVariantMap &fields);
    // The row keyed by lower-case field name, in stored form (flags -1/0,
    // the national federation Null).
    QVariantMap toFields() const;

    bool operator==(const CompetitionRow &) const = default;
};

// cCompetition.GetParam: the row of a competition; nothing when it is not
// in the table.
std::optional<CompetitionRow> GetParamCompetition(Database &db, qint32 noCompetition);

} // namespace qp::rules
