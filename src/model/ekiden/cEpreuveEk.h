#pragma once

#include "model/events/cEpreuve.h"
#include "rules/CriteresQualif.h"
#include "rules/ReglesEquipe.h"

namespace qp::ekiden
{

// The event of an Ekiden competition: relay teams entered (tEngagementEkiden),
// one race per leg, and the team results of the event under its own node.
class cEpreuveEk : public events::cEpreuve
{
public:
    explicit cEpreuveEk(events::cEpreuves &container) : cEpreuve(container) {}

    TypeGestion typeGestion() const override { return TypeGestion::Ekiden; }
    const events::TablesEpreuve &tables() const override { return tablesEk(); }
    static const events::TablesEpreuve &tablesEk();
    // "Résultats : " and the event's name, on the team-results node.
    void SetNomResultat() override;

    // The bibs of an Ekiden event are those of its relay legs: the
    // individual bib members do nothing here.
    void AffectDossard(qint32, const rules::OptionsAffectation &) override {}
    void DeleteDossard(qint32) override {}
    // A bib of a leg: free unless a leg of another team entry wears it.
    bool IsDossardUnique(const QVariant &dossard, qint32 noEngagement) const override;
    // The athlete runs a leg of the event other than leg `excluded`.
    bool IsAthleteEngager(const QVariant &noAthlete, const QVariant &excluded = {}) const override;
    // The leg (NoCompositionRelais) whose bib, licence or runner is the value.
    qint32 GetEngagement(const QVariant &value, events::CleEngagement cle, qint32 noEpreuve = 0) const override;
    // The athlete's legs in the event, each race of the event beside the
    // leg results: a race's line carries its place and leg time when the
    // leg result is of that race.
    QList<events::LigneResultatAthlete> GetReqResFromAthlete(qint32 noAthlete) const override;
    // The bibs worn by more than one leg of the event.
    QString TestUniciteDossard() const override;
    // The team entries grid bound by the entries page, read again and put
    // on the team entry `selected` (its first row for 0).
    void RefreshEngagement(qint32 selected, bool usePlageSaisie = true) override;
    // Deletes the selected team entries of the entries page (`several`) or
    // its current one, each only when none of its legs has a result: one
    // team entry kept is told (763), among several they are left silently.
    // The entries grid is read again.
    void DeleteEngagement(bool several) override;
    // Deletes, in one transaction, the team entries that have no leg result;
    // throws 764 when some are kept.
    void DeleteAllEngagement() override;
    std::optional<qint32> GetMaxDossard(qint32) const override { return std::nullopt; }
    std::optional<qint32> GetMinDossard(qint32) const override { return std::nullopt; }
    std::optional<qint32> DossardNouvelEngagement() const override { return std::nullopt; }

    // The filters in force on the event's team results page ("Appliquer
    // filtre" sets them): its grid, its prints and its qualified-teams sheet
    // follow them while the event lives.
    rules::CriteresFiltreEquipe criteresResultats{};
    // The order of the first leg's criteria grid: the teams' qualification
    // meets the event's criteria in it (by category without a leg).
    rules::TriQualif triCriteresQualif();

    // The team entry whose legs the composition shows; none when no team
    // entry is selected.
    std::optional<qint32> noEngagementRelais{};
    // The sorts of the team entries and of the composition, kept while the
    // event lives: a header click changes them, a new leg puts the legs back
    // in their order.
    grid::Sort triEngagementsEk{QStringLiteral("noengagement"), false};
    grid::Sort triRelais{QStringLiteral("ordreathlete"), false};
    // The sort of the team results grid: by place until a header click, and
    // again after "Calcul place".
    grid::Sort triResultatsEk{QStringLiteral("place"), false};
    // The persons ticked in the athlete search become legs of that team
    // entry, in list order, each at the next free position with its bib, in
    // one transaction; entering stops silently at nine legs.
    void EngageAthleteFromListe(QList<athletes::AthleteTrouve> &items, bool manualBibs) override;
    // The workstation's bib range of the event, in network use.
    std::optional<rules::PlageDossards> plageRelais() const;

    // Records are claimed by the team entries on their cumulated time; the
    // event stands for the race of the individual competitions.
    std::optional<SqlStatement> GetRequeteRecord(const rules::OptionsRequeteRecord &options) const override;
    std::optional<SqlStatement> GetRequeteResForRecord(qint32 noCompetition = 0) const override;
    std::optional<SqlStatement> GetReqEpreuveRecord(qint32 noCompetition = 0) const override;

    // Bib ranges of relay teams cover whole tens (21 -> 50).
    rules::LienReseau lienReseau() const override { return rules::LienReseau::Ekiden; }
    bool regleDizaines() const override { return true; }
};

} // namespace qp::ekiden
