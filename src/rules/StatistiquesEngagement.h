#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// The filter of the statistics print options: the entries of teams of one
// participant type, or every entry.
struct FiltreStat {
    std::optional<QString> typeParticipant;
};

// The foreign-athlete class counted: any class (the athlete's CodeEtranger is
// not Null, code 0 included), or one code.
inline constexpr qint32 kToutEtranger = -1;

// A text as the database compares it: its columns ignore the case of
// ASCII letters only.
QString cleSansCasse(const QString &texte);

// The counts of a statistics table by category and sex, read by one grouped
// query: per row key (an event or race number, or a team name as
// cleSansCasse gives it) the count of each category and sex met.
class ComptesCategorieSexe
{
public:
    struct Groupe {
        QString categorie; // as cleSansCasse gives it; empty for Null
        QString sexe;
        bool categorieNulle = false;
        bool sexeNul = false;
        qint64 nombre = 0;
    };
    void ajouter(const QString &cle, Groupe groupe) { m_parLigne[cle] << std::move(groupe); }
    // The count of a row (none: every row) of a category and a sex, each
    // empty for any, as the per-cell counts give it.
    qint64 compte(const std::optional<QString> &cle, const QString &categorie, const QString &sexe) const;

private:
    QHash<QString, QList<Groupe>> m_parLigne;
};

// The counts of a table whose columns each count one value (a
// foreign-athlete code, a participant type): per row key and per value, as
// cleSansCasse gives them, and the total row's own.
class ComptesParValeur
{
public:
    void ajouter(const std::optional<QString> &cle, const QString &valeur, qint64 nombre);
    // The count of a row (none: the total row) for one value.
    qint64 compte(const std::optional<QString> &cle, const QString &valeur) const;

private:
    QHash<QString, QHash<QString, qint64>> m_parLigne;
    QHash<QString, qint64> m_total;
};

// The qualifiable counts read by one grouped query: per structure (league,
// department, team, or the whole competition) and race (0: every race) the
// results marked "qi", "qe" and the unmarked ones.
class ComptesQualifiable
{
public:
    enum Marque { Qi = 0, Qe = 1, SansMarque = 2 };
    using Trois = std::array<qint64, 3>;
    // The same structure as the per-cell count: the league when given, else
    // the department, else the team (0: any).
    qint64 compte(qint32 noCourse, const QString &noLigue, const QString &noDept, qint32 noEquipe, Marque marque) const;

    QHash<QString, QHash<qint32, Trois>> ligues; // by cleSansCasse
    QHash<QString, QHash<qint32, Trois>> depts;
    QHash<qint32, QHash<qint32, Trois>> equipes;
    QHash<qint32, Trois> total;
};

// The entry and finisher statistics of a competition's individual events:
// the lines and the column headers of each statistics table, and the count
// of one cell. Every query covers the whole competition; a number 0 (event,
// race, team) or an empty text (category, sex, team name) adds no condition,
// which gives the totals. Entered athletes are the entries with their
// athlete; finishers are the entered athletes with a result (whatever its
// place or status). Every value is bound; a database error throws qp::Error.
class StatistiquesEngagement
{
public:
    StatistiquesEngagement(Database &db, qint32 noCompetition) : m_db(db), m_noCompetition(noCompetition) {}

    // Column headers.
    // Category and sex of the entered athletes ("categorie", "sexe"), by sex then category order.
    QList<QVariantMap> GetReqEnteteCategorieSexe() const;
    // Participant types of the entries' teams ("typeparticipant").
    QList<QVariantMap> GetReqEnteteTypeParticipant() const;
    // Levels of the results by sex ("niveaures", "sexe", "point"), the highest points first.
    QList<QVariantMap> GetReqEnteteNiveau(const FiltreStat &filtre) const;
    // The races ("nocourse", "nomcourse"), by event name then edition order.
    QList<QVariantMap> GetReqEnteteCourse() const;

    // Lines.
    // The events ("nomepreuve", "noepreuvecompetition"), by name.
    QList<QVariantMap> GetReqStatEngageEpreuve() const;
    // The named teams that have entries ("nomequipe"), by name; also for the
    // finishers per team, where a team none of whose athletes finished shows 0.
    QList<QVariantMap> GetReqStatEngageEquipe() const;
    QList<QVariantMap> GetReqStatArrivantEquipe() const { return GetReqStatEngageEquipe(); }
    // The races ("nomcourse", "nocourse"), by event name then edition order.
    QList<QVariantMap> GetReqStatArrivantCourse() const;
    QList<QVariantMap> GetReqStatTypePartCourse() const { return GetReqStatArrivantCourse(); }
    QList<QVariantMap> GetReqStatNiveau() const { return GetReqStatArrivantCourse(); }
    // Every team that has entries, named or not ("nomequipe", "noequipe").
    QList<QVariantMap> GetReqStatTypePartEquipe() const;
    // The teams with a league and a department ("noligue", "nodept",
    // "noequipe", "nomequipe", "indiceequipe"), by league, department, name, index.
    QList<QVariantMap> GetReqStatQualifiable(const FiltreStat &filtre) const;

    // The same for a competition of Ekiden events, where the team entries
    // count, by their team's category, sex and participant type.
    // Category and sex of the entered teams, by sex then category order.
    QList<QVariantMap> GetReqEnteteCategorieSexeEkiden() const;
    // Participant types of the entered teams, by name.
    QList<QVariantMap> GetReqEnteteTypeParticipantEkiden() const;
    // The Ekiden events ("nomepreuve", "noepreuvecompetition"), by name.
    QList<QVariantMap> GetReqStatEngageEpreuveEkiden() const;
    // The entered teams once each ("nomequipe", "noequipe"), by name.
    QList<QVariantMap> GetReqStatTypePartEquipeEkiden() const;
    // Team entries per Ekiden event, by the team's category and sex.
    ComptesCategorieSexe GetComptesEngageEpreuveEkiden() const;
    // Runners of the legs per team, by foreign-athlete class: one per leg run.
    ComptesParValeur GetComptesEtrangerEquipeEkiden() const;
    // Team entries per team, by participant type.
    ComptesParValeur GetComptesTypePartEquipeEkiden() const;

    // Counts.
    // Entered athletes of an event (0: the competition).
    qint64 GetNbEngageFromEpreuve(qint32 noEpreuve, const QString &categorie, const QString &sexe) const;
    // Entered athletes of a named team (empty: every team, unnamed ones too).
    qint64 GetNbEngageFromEquipe(const QString &nomEquipe, const QString &categorie, const QString &sexe) const;
    // Finishers of a race (0: the competition).
    qint64 GetNbArrivantFromCourse(qint32 noCourse, const QString &categorie, const QString &sexe) const;
    // Finishers of a named team (empty: every team, unnamed ones too).
    qint64 GetNbArrivantFromEquipe(const QString &nomEquipe, const QString &categorie, const QString &sexe) const;
    // Finishers of a race (0: the competition) of a foreign-athlete class.
    qint64 GetNbEtrangerFromCourse(qint32 noCourse, qint32 typeEtranger) const;
    // Finishers of a race whose team has that participant type (empty: any type).
    qint64 GetNbTypePartFromCourse(qint32 noCourse, const QString &typeParticipant) const;
    // Entered athletes (not finishers) of a team (0: every team) of a foreign-athlete class.
    qint64 GetNbEtrangerFromEquipe(qint32 noEquipe, qint32 typeEtranger) const;
    // Entered athletes of a team (0: every team) whose team has that participant type (empty: any type).
    qint64 GetNbTypePartFromEquipe(qint32 noEquipe, const QString &typeParticipant) const;
    // Results of a race (0: the competition) at a level (empty: any level),
    // of a sex (empty: both).
    qint64 GetNbNiveauFromCourse(qint32 noCourse, const QString &niveau, const QString &sexe,
                                 const FiltreStat &filtre) const;
    // Results of a race (0: the competition) with a qualification ("qi",
    // "qe"; empty: none), of one structure: the league when given, else the
    // department, else the team (0: any).
    qint64 GetNbQualifiableFromCourse(qint32 noCourse, const QString &noLigue, const QString &noDept, qint32 noEquipe,
                                      const QString &qualif, const FiltreStat &filtre) const;

    // Whole tables of counts, one grouped query each, giving what the
    // counts above give cell by cell.
    ComptesCategorieSexe GetComptesEngageEpreuve() const;
    ComptesCategorieSexe GetComptesEngageEquipe() const;
    ComptesCategorieSexe GetComptesArrivantCourse() const;
    ComptesCategorieSexe GetComptesArrivantEquipe() const;
    ComptesQualifiable GetComptesQualifiable(const FiltreStat &filtre) const;
    // Per race number, finishers by foreign-athlete code and by participant type.
    ComptesParValeur GetComptesEtrangerCourse() const;
    ComptesParValeur GetComptesTypePartCourse() const;
    // Per team number, entered athletes by foreign-athlete code and by participant type.
    ComptesParValeur GetComptesEtrangerEquipe() const;
    ComptesParValeur GetComptesTypePartEquipe() const;
    // Per race number, results by level (as the category) and sex.
    ComptesCategorieSexe GetComptesNiveau(const FiltreStat &filtre) const;

private:
    ComptesCategorieSexe comptesCategorieSexe(const QString &sql, const QVariantList &params) const;
    // The rows' counts, then the total row's (their columns "cle", "valeur", "nb").
    ComptesParValeur comptesParValeur(const QString &parLigne, const QString &total) const;
    qint64 compter(QString sql, QVariantList params) const;

    Database &m_db;
    qint32 m_noCompetition;
};

} // namespace qp::rules
