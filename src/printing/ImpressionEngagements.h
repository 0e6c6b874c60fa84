#pragma once

#include "core/HelpersSql.h"
#include "printing/Imprimable.h"

#include <QHash>
#include <memory>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::printing
{

// The columns by which the entries grid, and so the entries print, sorts.
enum class TriEngagement { Dossard, NomPrenom, Categorie, Equipe, NoLicence, NoEngagement };

// The entries of an individual event as a printed object (print codes 4
// and 5): the entry list, the list for posting, the disputed entries, the
// entries missing from the results and the bib labels. It runs the entries
// print query, shapes the design of the variant chosen in the dialog and
// copies the rows into tImprime1.
class ImpressionEngagements : public Imprimable
{
public:
    ImpressionEngagements(Database &db, Interaction &ui, qint32 noEpreuve);
    ~ImpressionEngagements() override;

    // The sort of the entries grid.
    TriEngagement ChampTri = TriEngagement::Dossard;
    bool TriDecroissant = false;

    // Codes 4 (this event, `noCompet` 0) and 5 (the whole competition
    // `noCompet`); the engine then opens the dialog on the entries frame.
    void DemandeImpression(cImpression &moteur, TypeImpression code, qint32 noCompet);

    ClasseImprimable classe() const override { return ClasseImprimable::cEpreuveInd; }
    CadreImpression IndexOptionImpression() const override { return CadreImpression::Engagements; }
    TypeImpression TypeImp() const override { return m_code; }
    void AffecterOptionsImpression(const OptionsImpression &options) override;
    bool Imprime(cImpression &moteur) override;
    reports::ReportDesign *MyEtat() override { return m_etat; }

    QVariant GetMinDossard() const override;
    QVariant GetMaxDossard() const override;
    std::optional<QList<reference::CategorieListee>> GetCategoriesEpreuve() const override;
    QString CleListeEquipes() const override;

    // --- the pieces ---
    const OptionsEngagements &options() const { return m_options; }
    // The entries of the event, or of every individual event of competition
    // `noCompet`, with the dialog's condition, grouped as the print groups
    // them and sorted like the grid.
    SqlStatement GetReqImpressionEngagement(qint32 noCompet, const SqlStatement &filtre) const;
    // The label design of a size code, kept per code; none for a code
    // without a design.
    reports::ReportDesign *GetEtatEtiquette(const QVariant &tailleEtiq);
    // The heading the list variant gives the print (titre5).
    QString titre(qint32 noCompet) const;

private:
    void PrepareImpressionEngagementInd(cImpression &moteur, qint32 noCompet);
    void PrepareImpressionEngagementEtiquette(cImpression &moteur, double taillePolice);
    reports::ReportDesign *etatNomme(const QString &nom);
    bool libellesClub() const;

    Database &m_db;
    Interaction &m_ui;
    qint32 m_noEpreuve;
    TypeImpression m_code = TypeImpression::EngagementEpreuve;
    qint32 m_noCompet = 0;
    OptionsEngagements m_options;
    QHash<QString, std::shared_ptr<reports::ReportDesign>> m_etats;
    reports::ReportDesign *m_etat = nullptr;
};

} // namespace qp::printing
