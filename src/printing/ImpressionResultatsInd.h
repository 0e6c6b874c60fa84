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

// The individual results of a race as a printed object: the results of the
// race (print code 3), of its event (7), of its competition (6) and the
// press results (9). It reads the working tables, fills tImprime1 race by
// race (once per stored filter when asked), the team results of each race
// into tImprime2 for the subreport, trims the press print and re-sorts.
class ImpressionResultatsInd : public Imprimable
{
public:
    ImpressionResultatsInd(Database &db, Interaction &ui, qint32 noCourse);
    ~ImpressionResultatsInd() override;

    qint32 noCourse() const { return m_noCourse; }
    // 1 individual competitions, 2 Ekiden.
    int typeGestion = 1;
    // The result range of the race `noCourse` that this workstation holds
    // and keeps its input to (multi-station use): the race's rows printed
    // are those of that range; other races print whole.
    std::optional<qint16> plageResultat;

    // A print request: the code, the dialog's frame and the scope (the race,
    // its event or its competition), then the engine opens the dialog.
    void DemandeImpression(cImpression &moteur, TypeImpression code);

    ClasseImprimable classe() const override { return ClasseImprimable::cResultatInd; }
    CadreImpression IndexOptionImpression() const override { return m_cadre; }
    TypeImpression TypeImp() const override { return m_code; }
    void AffecterOptionsImpression(const OptionsImpression &options) override;
    bool Imprime(cImpression &moteur) override;
    reports::ReportDesign *MyEtat() override { return m_etat; }

    qint32 GetMaxPlace() const override;
    bool EpreuveDuree() const override;
    QList<FiltreIndiv> GetFiltre() const override;
    QList<FiltreNomme> GetFiltreEquipe() const override;
    QVariant GetMinDossard() const override;
    QVariant GetMaxDossard() const override;
    QString CleListeEquipes() const override;
    SqlStatement GetCodeFiltreLimitation(const QString &typeLimitation, const QString &limitation) const override;

    // --- the pieces ---
    const OptionsResultats &options() const { return m_options; }
    // The results query in its print form over the scope (competition C,
    // event E, both 0 for the race `noCourse`), with the dialog's condition
    // (bound values) and order.
    SqlStatement GetReqRes(qint32 noCompet, qint32 noEp, qint32 noCourse, const SqlStatement &condition,
                           TriImpression tri) const;
    // The condition of a stored filter: "TRUE" and its categories, sex,
    // participant type and limit, every value bound.
    SqlStatement conditionFiltre(const FiltreIndiv &filtre, qint32 noCourseFiltre) const;
    // The condition of a limit ("temps maxi" or "%") against the best
    // performance of race `noCourseBest` (0: the print's scope).
    SqlStatement GetCodeFiltreLimitation(const QString &typeLimitation, const QString &limitation,
                                         qint32 noCourseBest) const;
    // The best PerformanceN of the race (the largest for a fixed-duration race); 0 when none.
    qint32 GetBestPerfN(qint32 noCourse) const;

private:
    void PrepareImpressionResultatInd(cImpression &moteur, const CourseImpression &course, qint32 noCompet,
                                      qint32 noEp);
    bool PreparerImpressionResultat(cImpression &moteur, qint32 noCompet, qint32 noEp);
    bool RemplirClassementEquipe(EcritureImpression &table, qint32 noCourse);
    reports::ReportDesign *etatNomme(const QString &nom);
    QString scopeCondition(qint32 noCompet, qint32 noEp, qint32 noCourse, QVariantList &params) const;

    Database &m_db;
    Interaction &m_ui;
    qint32 m_noCourse;
    TypeImpression m_code = TypeImpression::ResultatIndCourse;
    CadreImpression m_cadre = CadreImpression::ResultatsCourse;
    qint32 m_scopeCompet = 0;
    qint32 m_scopeEpreuve = 0;
    OptionsResultats m_options;
    QHash<QString, std::shared_ptr<reports::ReportDesign>> m_etats;
    reports::ReportDesign *m_etat = nullptr;
};

} // namespace qp::printing
