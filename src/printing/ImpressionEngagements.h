#pragma once

#include "core/HelpersSql.h"
#include "printing/EtiquettesEngagement.h"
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

// The categories of the athletes entered in an event, each once with its
// veteran and master flags, in category order: the runners of the relay
// teams for an Ekiden event.
QList<reference::CategorieListee> CategoriesEngagees(Database &db, qint32 noEpreuve, bool ekiden);

// The entries of an individual event, or of every individual event of the
// competition, as a printed object (print codes 4 and 5): the entry list,
// the list for posting, the disputed entries, the entries missing from the
// results and the bib labels. It runs the entries print query over the
// request's event or competition, shapes the design of the variant chosen
// in the dialog and copies the rows into tImprime1. It keeps its designs
// from one print to the next, and nothing of a request.
class ImpressionEngagements : public Imprimable
{
public:
    ImpressionEngagements(Database &db, Interaction &ui);
    ~ImpressionEngagements() override;

    reports::ReportDesign *Imprime(cImpression &moteur, const PrintRequest &demande) override;

    QVariant GetMinDossard(const PrintRequest &demande) const override;
    QVariant GetMaxDossard(const PrintRequest &demande) const override;
    std::optional<QList<reference::CategorieListee>> GetCategoriesEpreuve(const PrintRequest &demande) const override;

    // --- the pieces ---
    // The entries of the request's event, or of every individual event of
    // its competition (code 5), with the dialog's condition, grouped as the
    // print groups them and sorted like the grid.
    SqlStatement GetReqImpressionEngagement(const PrintRequest &demande) const;
    // The label design of a size code, kept per code; none for a code
    // without a design.
    reports::ReportDesign *GetEtatEtiquette(const QVariant &tailleEtiq)
    {
        return m_etiquettes->GetEtatEtiquette(tailleEtiq);
    }
    // The heading the list variant gives the print (titre5).
    QString titre(const PrintRequest &demande) const;

private:
    void PrepareImpressionEngagementInd(cImpression &moteur, const PrintRequest &demande, reports::ReportDesign &etat);
    void PrepareImpressionEngagementEtiquette(cImpression &moteur, const PrintRequest &demande,
                                              reports::ReportDesign &etat, double taillePolice);
    reports::ReportDesign *etatNomme(const QString &nom);
    bool libellesClub(const PrintRequest &demande) const;

    Database &m_db;
    Interaction &m_ui;
    QHash<QString, std::shared_ptr<reports::ReportDesign>> m_etats;
    std::unique_ptr<EtiquettesEngagement> m_etiquettes;
};

} // namespace qp::printing
