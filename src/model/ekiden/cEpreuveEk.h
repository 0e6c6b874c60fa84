#pragma once

#include "model/events/cEpreuve.h"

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
    bool IsDossardUnique(const QVariant &, qint32) const override { return true; }
    QString TestUniciteDossard() const override { return {}; }
    std::optional<qint32> GetMaxDossard(qint32) const override { return std::nullopt; }
    std::optional<qint32> GetMinDossard(qint32) const override { return std::nullopt; }
    std::optional<qint32> DossardNouvelEngagement() const override { return std::nullopt; }

    // Bib ranges of relay teams cover whole tens (21 -> 50).
    rules::LienReseau lienReseau() const override { return rules::LienReseau::Ekiden; }
    bool regleDizaines() const override { return true; }
};

} // namespace qp::ekiden
