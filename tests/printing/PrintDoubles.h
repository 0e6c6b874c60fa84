#pragma once

// Doubles of the printed objects and of the print windows, for the tests of
// the print engine and of the options dialog.

#include "core/Performance.h"
#include "core/Runtime.h"
#include "printing/FenetresImpression.h"
#include "printing/Impression.h"
#include "printing/Imprimable.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportDesign.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace printtest
{

using namespace qp::printing;

// A printable object whose answers the test sets; it records the requests
// the dialog hands it.
class ImprimableTest : public Imprimable
{
public:
    // The preparation: fills the print database through the engine; when
    // it answers true, Imprime answers the design.
    std::function<bool(cImpression &)> preparation;
    std::shared_ptr<qp::reports::ReportDesign> etat;

    qint32 maxPlace = 0;
    bool duree = false;
    QList<FiltreIndiv> filtres;
    QList<FiltreNomme> filtresEquipe;
    QVariant minDossard, maxDossard;
    std::optional<QList<qp::reference::CategorieListee>> categoriesEpreuve;
    QList<std::pair<QString, int>> legs;

    QList<PrintRequest> demandesRecues;
    QStringList limitesDemandees;

    qp::reports::ReportDesign *Imprime(cImpression &moteur, const PrintRequest &demande) override
    {
        demandesRecues << demande;
        return preparation && preparation(moteur) ? etat.get() : nullptr;
    }
    qint32 GetMaxPlace(const PrintRequest &) const override { return maxPlace; }
    bool EpreuveDuree(const PrintRequest &) const override { return duree; }
    QList<FiltreIndiv> GetFiltre(const PrintRequest &) const override { return filtres; }
    QList<FiltreNomme> GetFiltreEquipe(const PrintRequest &) const override { return filtresEquipe; }
    QVariant GetMinDossard(const PrintRequest &) const override { return minDossard; }
    QVariant GetMaxDossard(const PrintRequest &) const override { return maxDossard; }
    std::optional<QList<qp::reference::CategorieListee>> GetCategoriesEpreuve(const PrintRequest &) const override
    {
        return categoriesEpreuve;
    }
    void MyGetListeCourse(const PrintRequest &, qp::reference::PickList &liste) const override
    {
        for (const auto &leg : legs)
            liste.addText(leg.first, leg.second);
    }
    // "temps maxi" keeps the digits; "%" of a best time of 1h00'00''.
    qp::SqlStatement GetCodeFiltreLimitation(const PrintRequest &, const QString &type,
                                             const QString &limite) const override
    {
        const_cast<ImprimableTest *>(this)->limitesDemandees << type + QLatin1Char('|') + limite;
        if (type == QLatin1String("temps maxi"))
            return {QStringLiteral("PerformanceN <= ?"), {qp::ExtraireNombre(limite)}};
        return {QStringLiteral("PerformanceN <= ?"), {qint32(qp::roundHalfEven(10000 * qp::val(limite) / 100))}};
    }
};

// The windows of the engine, as calls recorded.
class FenetresTest : public FenetresImpression
{
public:
    QList<Imprimable *> ouvertures;
    QList<PrintRequest> demandes;
    int fermetures = 0;
    QList<std::shared_ptr<const qp::reports::PageModel>> affichages;
    int impressions = 0;
    IssueImpression issue = IssueImpression::Imprimee;

    void ouvrirOptions(Imprimable &objet, const PrintRequest &demande) override
    {
        ouvertures << &objet;
        demandes << demande;
    }
    void fermerOptions() override { ++fermetures; }
    void afficherEtat(std::shared_ptr<const qp::reports::PageModel> pages) override { affichages << pages; }
    IssueImpression imprimerEtat(const qp::reports::PageModel &) override
    {
        ++impressions;
        return issue;
    }
};

} // namespace printtest
