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

// A printable object whose answers the test sets; it records what the
// dialog hands it.
class ImprimableTest : public Imprimable
{
public:
    ClasseImprimable classeObjet = ClasseImprimable::cResultatInd;
    CadreImpression cadre = CadreImpression::Aucune;
    TypeImpression code = TypeImpression::ResultatIndCourse;
    // The preparation: fills the print database through the engine; its
    // answer is Imprime's.
    std::function<bool(cImpression &)> preparation;
    std::shared_ptr<qp::reports::ReportDesign> etat;

    qint32 maxPlace = 0;
    bool duree = false;
    QList<FiltreIndiv> filtres;
    QList<FiltreNomme> filtresEquipe;
    QVariant minDossard, maxDossard;
    std::optional<QList<qp::reference::CategorieListee>> categoriesEpreuve;
    QString cleEquipes;
    QList<std::pair<QString, int>> legs;

    QList<OptionsImpression> optionsRecues;
    int impressions = 0;
    QStringList limitesDemandees;

    ClasseImprimable classe() const override { return classeObjet; }
    CadreImpression IndexOptionImpression() const override { return cadre; }
    TypeImpression TypeImp() const override { return code; }
    void AffecterOptionsImpression(const OptionsImpression &options) override { optionsRecues << options; }
    bool Imprime(cImpression &moteur) override
    {
        ++impressions;
        return preparation ? preparation(moteur) : false;
    }
    qp::reports::ReportDesign *MyEtat() override { return etat.get(); }
    qint32 GetMaxPlace() const override { return maxPlace; }
    bool EpreuveDuree() const override { return duree; }
    QList<FiltreIndiv> GetFiltre() const override { return filtres; }
    QList<FiltreNomme> GetFiltreEquipe() const override { return filtresEquipe; }
    QVariant GetMinDossard() const override { return minDossard; }
    QVariant GetMaxDossard() const override { return maxDossard; }
    std::optional<QList<qp::reference::CategorieListee>> GetCategoriesEpreuve() const override
    {
        return categoriesEpreuve;
    }
    QString CleListeEquipes() const override { return cleEquipes; }
    void MyGetListeCourse(qp::reference::PickList &liste) const override
    {
        for (const auto &leg : legs)
            liste.addText(leg.first, leg.second);
    }
    // "temps maxi" keeps the digits; "%" of a best time of 1h00'00''.
    qp::SqlStatement GetCodeFiltreLimitation(const QString &type, const QString &limite) const override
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
    int fermetures = 0;
    QList<std::shared_ptr<const qp::reports::PageModel>> affichages;
    int impressions = 0;
    bool imprimerFini = true;

    void ouvrirOptions(Imprimable &objet) override { ouvertures << &objet; }
    void fermerOptions() override { ++fermetures; }
    void afficherEtat(std::shared_ptr<const qp::reports::PageModel> pages) override { affichages << pages; }
    bool imprimerEtat(const qp::reports::PageModel &) override
    {
        ++impressions;
        return imprimerFini;
    }
};

} // namespace printtest
