#pragma once

// Scoring of one team result row: which finishers of the race make up the
// team, which of them score, and the team's totals and detail texts.

#include "core/Finding.h"
#include "rules/ReglesEquipe.h"
#include "rules/ResultatsEquipe.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// A finisher who may join a team: a ranked result (on places) or a result
// with a performance (on performances) of an athlete not hors concours,
// passing the filter's criteria.
struct Candidat {
    qint32 noResultat = 0;
    qint32 noEngagement = 0;
    qint32 noAthlete = 0;
    // The performance the ranking counts, the official time in real-time
    // mode; as a whole number, 0 for Null.
    qint32 performance = 0;
    qint32 place = 0;
    QVariant dossard;
    QString sexe;
    qint32 codeEtranger = 0;
    QVariant typeEngagement; // as it stands now: Null, "E", "I" or "-"
};

// Who a candidate is, read for the members of the detailed print only.
struct IdentiteCandidat {
    QString nom;
    QString prenom;
    QVariant nationalite;
    QVariant categorie;
    QVariant anneeNaissance;
};

// What is read of each candidate: what the ranking needs, or that and who
// the athlete is (name, first name, nationality, category, year of birth),
// for the members of the detailed print.
enum class LectureCandidats { Classement, Detail };

// The race's candidates in scoring order, found by team. Loaded once for
// every team row of a ranking; the entry types it holds follow the marks the
// scoring gives. Read for the ranking, a candidate's and his member's names,
// category and year stay empty.
class CandidatsCourse
{
public:
    CandidatsCourse(Database &db, const ReglesEquipe &regles, const CriteresFiltreEquipe &criteres,
                    LectureCandidats lecture = LectureCandidats::Detail);

    // The candidates the row's team condition selects, in scoring order.
    QList<qsizetype> pour(const ResultatEquipeRow &row) const;
    Candidat &at(qsizetype i) { return m_candidats[i]; }
    const Candidat &at(qsizetype i) const { return m_candidats[i]; }
    qsizetype size() const { return m_candidats.size(); }
    bool detail() const { return m_detail; }
    // Who the candidate is; none when read for the ranking.
    const IdentiteCandidat *identite(qsizetype i) const { return m_detail ? &m_identites[i] : nullptr; }

private:
    const ReglesEquipe &m_regles;
    bool m_detail = true;
    QList<Candidat> m_candidats;                 // in the order read
    QList<IdentiteCandidat> m_identites;         // the same order, read for the detailed print
    QList<qsizetype> m_ordre;                    // every candidate, in scoring order
    QHash<qint32, QList<qsizetype>> m_parEquipe; // by entry team number
    QHash<QString, QList<qsizetype>> m_parNom;   // by folded name (team, league or department)
};

// One member of a team, as the detailed print shows him.
struct MembreEquipe {
    qint32 noResultat = 0;
    qint32 place = 0;        // race place, or position within the filter
    qint32 performanceN = 0; // 0 when missing
    QVariant dossard;
    QString nomPrenom;
    QVariant categorie;
    QVariant sexe;
    QVariant anneeNaissance;
    bool comptant = false;
};

// The outcome of scoring one team row: what is written to it, its members,
// and the entries whose composition mark changes.
struct CumulEquipe {
    QList<MembreEquipe> membres; // in order of acceptance
    bool complete = false;
    QVariant performanceCumul;
    QVariant performanceCumulN;
    QVariant placeCumul;
    QVariant placeCumulN;
    QVariant lastPlace;
    QVariant lastPerfN;
    QString detailC;
    QString detailNc;
    QList<qint32> engagementsRefuses; // entry type becomes "-"
    QList<qint32> engagementsRepris;  // entry type "-" becomes Null
};

// Positions of the athletes among the race's results that pass the filter's
// criteria (every result, status codes included, in place order; 1 for all
// in an adapted youth event), by athlete number. Nothing when the criteria
// set no condition on athletes: the race places are used.
std::optional<QHash<qint32, qint32>> GetPlaceFiltre(Database &db, const ReglesEquipe &regles,
                                                    const CriteresFiltreEquipe &criteres);

// A performance or a total written with the mask; a value the mask cannot
// take gives an empty text and a finding.
QString FormaterPerformanceEquipe(const QString &masque, const QVariant &valeur, QList<Finding> *findings);

// Scores one team row. `pris` holds the athletes already taken by rows
// scored before (one team per athlete) and receives this team's members.
// Writes nothing; the candidates' entry types follow the marks given.
// A performance that cannot be formatted leaves an empty text and a finding.
CumulEquipe CalculerCumulEquipe(const ReglesEquipe &regles, CandidatsCourse &candidats, const ResultatEquipeRow &row,
                                QSet<qint32> &pris, const std::optional<QHash<qint32, qint32>> &placesFiltre,
                                QList<Finding> *findings = nullptr);

} // namespace qp::rules

// Moved as bytes when their lists grow (their members are).
Q_DECLARE_TYPEINFO(qp::rules::Candidat, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qp::rules::IdentiteCandidat, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qp::rules::MembreEquipe, Q_RELOCATABLE_TYPE);
