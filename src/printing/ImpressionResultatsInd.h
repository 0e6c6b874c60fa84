#pragma once

#include "core/HelpersSql.h"
#include "printing/CourseImpression.h"
#include "printing/Imprimable.h"

#include <QHash>
#include <QList>
#include <memory>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::printing
{

class EcritureImpression;

// The result range of a race that this workstation keeps its input to
// (multi-station use): only the race's rows of that range are printed.
struct PlageCourse {
    qint32 noCourse = 0;
    qint16 plage = 0;
};

// The individual results as a printed object: the results of a race (print
// code 3), of an event (7), of a competition (6) and the press results (9),
// over the request's race, event or competition. It reads the working
// tables, fills tImprime1 race by race (once per stored filter when asked),
// the team results of each race into tImprime2 for the subreport, trims the
// press print and re-sorts. It keeps its two designs from one print to the
// next, and nothing of a request.
class ImpressionResultatsInd : public Imprimable
{
public:
    ImpressionResultatsInd(Database &db, Interaction &ui);
    ~ImpressionResultatsInd() override;

    reports::ReportDesign *Imprime(cImpression &moteur, const PrintRequest &demande) override;

    qint32 GetMaxPlace(const PrintRequest &demande) const override;
    bool EpreuveDuree(const PrintRequest &demande) const override;
    QList<FiltreIndiv> GetFiltre(const PrintRequest &demande) const override;
    QList<FiltreNomme> GetFiltreEquipe(const PrintRequest &demande) const override;
    QVariant GetMinDossard(const PrintRequest &demande) const override;
    QVariant GetMaxDossard(const PrintRequest &demande) const override;
    // The categories of the athletes entered in the event of the race
    // printed (the runners of its relay teams for an Ekiden leg).
    std::optional<QList<reference::CategorieListee>> GetCategoriesEpreuve(const PrintRequest &demande) const override;
    SqlStatement GetCodeFiltreLimitation(const PrintRequest &demande, const QString &typeLimitation,
                                         const QString &limitation) const override;

    // --- the pieces ---
    // The results query in its print form over the scope (competition C,
    // event E, both 0 for the race `noCourse`), with the dialog's condition
    // (bound values) and order; the race of `plage` keeps the rows of that
    // range only.
    SqlStatement GetReqRes(qint32 noCompet, qint32 noEp, qint32 noCourse, const SqlStatement &condition,
                           TriImpression tri, std::optional<PlageCourse> plage = std::nullopt) const;
    // The condition of a stored filter of race `noCourse`: "TRUE" and its
    // categories, sex, participant type and limit, every value bound.
    SqlStatement conditionFiltre(const FiltreIndiv &filtre, qint32 noCourse,
                                 std::optional<PlageCourse> plage = std::nullopt) const;
    // The condition of a limit ("temps maxi" or "%") against the best
    // performance of race `noCourse`, in the direction its kind gives.
    SqlStatement GetCodeFiltreLimitation(const QString &typeLimitation, const QString &limitation, qint32 noCourse,
                                         std::optional<PlageCourse> plage = std::nullopt) const;
    // The best PerformanceN of the race (the largest for a fixed-duration
    // race); 0 when none. The race of `plage` counts the rows of that range
    // only.
    qint32 GetBestPerfN(qint32 noCourse, std::optional<PlageCourse> plage = std::nullopt) const;

private:
    void PrepareImpressionResultatInd(cImpression &moteur, const PrintRequest &demande, reports::ReportDesign &etat,
                                      const CourseImpression &course);
    bool PreparerImpressionResultat(cImpression &moteur, const PrintRequest &demande, reports::ReportDesign &etat);
    bool RemplirClassementEquipe(EcritureImpression &table, const OptionsResultats &options, qint32 noCourse);
    reports::ReportDesign *etatNomme(const QString &nom);

    Database &m_db;
    Interaction &m_ui;
    QHash<QString, std::shared_ptr<reports::ReportDesign>> m_etats;
};

} // namespace qp::printing
