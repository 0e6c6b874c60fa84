#pragma once

#include "core/HelpersSql.h"
#include "printing/FiltreIndiv.h"
#include "printing/PrintCodes.h"
#include "reference/ListFillers.h"
#include "reference/PickList.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp::reports
{
class ReportDesign;
}

namespace qp::printing
{

using reference::PickItem;
using reference::PickList;
using reference::PickListKind;

class cImpression;

// What a print reports when its query finds no row.
inline const QString kAucuneDonnee = QStringLiteral("Aucune donnée à imprimer !");

// What the print dialog hands to a results object (frames 0, 1 and 4).
struct OptionsResultats {
    bool triImpressionCateg = false;     // "avec rupture par catégorie"
    bool triImpressionEquipe = false;    // "avec rupture par équipe"
    bool affichClEqImp = false;          // team ranking under the results
    qint32 impPlaceMax = 0;              // last place printed; 0 every place
    qint32 impNbAthlete = -1;            // press print: athletes (0: none given); -1 other prints
    qint32 impNbEquipe = -1;             // press print: teams
    bool impFiltreEnreg = false;         // once per stored filter of the race
    std::optional<qint32> impNoFiltreEq; // stored team filter printed under the results
    QString impNomFiltreSelected;        // name of the stored filter chosen in the dialog
    bool filtreImp = false;              // the rows are a filtered subset: number them anew
    bool tempsReel = false;              // "imprimer les temps réels" shown and ticked
};

// What the print dialog hands to an event for its entries (frames 3 and 8).
struct OptionsEngagements {
    quint8 impSpecif = 0;   // 0 list, 1 posting, 2 disputes, 3 labels, 4 missing from the results
    quint8 impTypeEtiq = 0; // label content (0 address, 1 bib, 2 name, 3 bar code)
    qint32 impKeyEtiq = 0;  // noetiquette of the label format
    bool triImpressionCateg = false;
    bool triImpressionEquipe = false;
    bool triImpressionSautPageEquipe = false;
    bool isFiltreImpressionEquipe = false;
    QString impFiltreSexe;      // "M", "F" or ""
    QString impFiltreCategorie; // ticked categories joined by ","
};

// Everything the dialog hands over at a launch, by frame.
struct OptionsImpression {
    CadreImpression cadre = CadreImpression::Aucune;
    std::optional<OptionsResultats> resultats;
    std::optional<OptionsEngagements> engagements;
    std::optional<qint16> indiceCourseResInterImp; // Ekiden leg after which the ranking is printed; -1 none
    std::optional<QString> impChallenge;           // statistics: the participant type chosen
};

// A printable domain object: a competition, an event, a race, results,
// team results, teams, lap details or the qualifiables window. The engine
// and the dialog reach it only through these members; what a member does
// not apply to keeps its default.
class Imprimable
{
public:
    virtual ~Imprimable() = default;

    virtual ClasseImprimable classe() const = 0;
    // The option frame of the current request, -1 (Aucune) for none.
    virtual CadreImpression IndexOptionImpression() const = 0;
    // The print code of the current request.
    virtual TypeImpression TypeImp() const = 0;

    // Takes the options of the dialog, before Imprime.
    virtual void AffecterOptionsImpression(const OptionsImpression &options) = 0;
    // Chooses the report design (MyEtat) and prepares the print database
    // through the engine; true when there is something to show. It reports
    // its own kAucuneDonnee and returns false.
    virtual bool Imprime(cImpression &moteur) = 0;
    // The design of the current print, kept by the object between prints.
    virtual reports::ReportDesign *MyEtat() = 0;

    // What the dialog's set-up reads.
    // Results: the last place of the race; the race is run over a fixed
    // duration; the race's stored filters and stored team filters.
    virtual qint32 GetMaxPlace() const { return 0; }
    virtual bool EpreuveDuree() const { return false; }
    virtual QList<FiltreIndiv> GetFiltre() const { return {}; }
    virtual QList<FiltreNomme> GetFiltreEquipe() const { return {}; }
    // Events, competition, results, lap details: the lowest and highest bib
    // of the scope (Null when there is none).
    virtual QVariant GetMinDossard() const { return {}; }
    virtual QVariant GetMaxDossard() const { return {}; }
    // The categories of the event's entered athletes, in their order; none
    // for every category of the reference table.
    virtual std::optional<QList<reference::CategorieListee>> GetCategoriesEpreuve() const { return std::nullopt; }
    // Key of the team list's scope in the form of a tree node key
    // ("12_6" the teams with a result in race 12, "3_2" the teams entered in
    // event 3, "1_1" the teams of competition 1).
    virtual QString CleListeEquipes() const { return {}; }
    // Ekiden team results: the legs of the event (text NomCourse, item data OrdreEdit).
    virtual void MyGetListeCourse(PickList &liste) const { (void)liste; }
    // Results of a race: the condition of a performance limit ("temps maxi"
    // or "%" and the limit as shown), with its bound value.
    virtual SqlStatement GetCodeFiltreLimitation(const QString &typeLimitation, const QString &limitation) const
    {
        (void)typeLimitation;
        (void)limitation;
        return {};
    }
};

} // namespace qp::printing
