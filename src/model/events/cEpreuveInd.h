#pragma once

#include "grid/Grille.h"
#include "model/events/cEpreuve.h"

#include <QVariant>
#include <memory>

namespace qp::competition
{
enum class Page : int;
}

namespace qp::events
{

// The event of a cross-country or road-race competition: athletes entered
// one by one (tEngagement_Individuel), one or more races run from the list.
class cEpreuveInd : public cEpreuve
{
public:
    explicit cEpreuveInd(cEpreuves &container);
    ~cEpreuveInd() override;

    TypeGestion typeGestion() const override { return TypeGestion::Individuel; }
    const TablesEpreuve &tables() const override { return tablesInd(); }
    static const TablesEpreuve &tablesInd();

    void AfficheEngagement(qint32 noEngagement) override;
    qint32 AjouterEngagement(const QVariant &dossard, bool vide) override;
    void InsereEngagement() override;
    void DeleteEngagement(bool several) override;
    void DeleteAllEngagement() override;
    bool IsAthleteEngager(const QVariant &noAthlete, const QVariant &excluded = {}) const override;
    qint32 GetEngagement(const QVariant &value, CleEngagement cle, qint32 noEpreuve = 0) const override;
    qint32 UpdateEngagement(const QVariant &noEngagement, const QVariant &noAthlete, const QVariant &noEquipe) override;
    qint32 UpdateEngagementAth(const OrderedDict &fields, const QVariant &noEngagement, const QVariant &noAthlete,
                               const QVariant &noEquipe) override;
    QVariant GetFirstEquipeAthlete(qint32 noAthlete) const override;
    QList<LigneResultatAthlete> GetReqResFromAthlete(qint32 noAthlete) const override;
    void RefreshEngagement(qint32 selected, bool usePlageSaisie = true) override;
    grid::GridModel *engagements() override;
    void EngageAthleteFromListe(QList<athletes::AthleteTrouve> &items, bool manualBibs) override;
    void InitTypeEngage() override;
    qint32 NbEngagementsListe() const override;
    // The record queries of the event's first race (nothing without race).
    std::optional<SqlStatement> GetRequeteRecord(const rules::OptionsRequeteRecord &options) const override;
    std::optional<SqlStatement> GetRequeteResForRecord(qint32 noCompetition = 0) const override;
    std::optional<SqlStatement> GetReqEpreuveRecord(qint32 noCompetition = 0) const override;

    // The entries grid of an entries page (the list or the form), made on
    // first use.
    grid::GridModel &engagementsPage(competition::Page page);
    // Whether this workstation's bib range is in force for the entries.
    bool plageEnVigueur() const;
    // ActiverSaisieEngagement: the entries may be typed at this workstation
    // (false while its bib range is switched off).
    void ActiverSaisieEngagement(bool enabled);

protected:
    // "12 engagements" on the entries page in use.
    void countShown(qint32 count) override;

private:
    // The values of the previous entry offered to a new one.
    struct Memoire {
        QVariant noEquipe, noLigue, noDept, categorie, sexe;
    };
    competition::Page pageEngagement() const;
    grid::Grille grilleEngagements() const;
    bool hasResult(qint32 noEngagement) const;
    // The bib given, or when Null the automatic bib of a new entry (Null when
    // the competition gives none); throws 656 when this workstation's range
    // is full.
    QVariant bibOrAutomatic(const QVariant &dossard) const;
    qint32 insertEntry(const QVariant &dossard, const QVariant &noEquipe);
    // The values of the current entry (of the last one when none is
    // current), offered to the next new entry.
    void memoriserLigneCourante();
    // The grid on a new entry: with the memorised values written into its
    // row (or the form) and the cursor on its licence or bib, else on its
    // first column.
    void afficheNouvelEngagement(qint32 noEngagement, bool memoriser);

    std::unique_ptr<grid::GridModel> m_liste;
    std::unique_ptr<grid::GridModel> m_fiche;
    Memoire m_memoire;
};

} // namespace qp::events
