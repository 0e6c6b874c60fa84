#pragma once

#include "core/HelpersSql.h"
#include "printing/FiltreIndiv.h"
#include "printing/PrintCodes.h"
#include "printing/PrintRequest.h"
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
// The message raised when labels are asked for with no label format.
inline constexpr int kAucunFormat = 913;

// A printable object: entries, results, team results, teams, lap details...
// It holds no request: every member is given the request it serves. The
// engine and the dialog reach it only through these members; what a member
// does not apply to keeps its default.
class Imprimable
{
public:
    virtual ~Imprimable() = default;

    // Prepares the print of the request: chooses the report design of its
    // kind (created on first use and kept), shapes it and fills the print
    // database through the engine. The design to lay out; none when there
    // is nothing to print (the object said "Aucune donnée à imprimer !") or
    // for a code it does not print. Failures are thrown (qp::Error).
    virtual reports::ReportDesign *Imprime(cImpression &moteur, const PrintRequest &demande) = 0;

    // What the dialog's set-up reads of the request's rows.
    // Results: the last place; the race is run over a fixed duration; the
    // race's stored filters and stored team filters.
    virtual qint32 GetMaxPlace(const PrintRequest &demande) const
    {
        (void)demande;
        return 0;
    }
    virtual bool EpreuveDuree(const PrintRequest &demande) const
    {
        (void)demande;
        return false;
    }
    virtual QList<FiltreIndiv> GetFiltre(const PrintRequest &demande) const
    {
        (void)demande;
        return {};
    }
    virtual QList<FiltreNomme> GetFiltreEquipe(const PrintRequest &demande) const
    {
        (void)demande;
        return {};
    }
    // Entries, results, lap details: the lowest and highest bib of the
    // request's rows (Null when there is none).
    virtual QVariant GetMinDossard(const PrintRequest &demande) const
    {
        (void)demande;
        return {};
    }
    virtual QVariant GetMaxDossard(const PrintRequest &demande) const
    {
        (void)demande;
        return {};
    }
    // The categories of the event's entered athletes, in their order; none
    // for every category of the reference table.
    virtual std::optional<QList<reference::CategorieListee>> GetCategoriesEpreuve(const PrintRequest &demande) const
    {
        (void)demande;
        return std::nullopt;
    }
    // Ekiden team results: the legs of the event (text NomCourse, item data OrdreEdit).
    virtual void MyGetListeCourse(const PrintRequest &demande, PickList &liste) const
    {
        (void)demande;
        (void)liste;
    }
    // Results of a race: the condition of a performance limit ("temps maxi"
    // or "%" and the limit as shown), with its bound value.
    virtual SqlStatement GetCodeFiltreLimitation(const PrintRequest &demande, const QString &typeLimitation,
                                                 const QString &limitation) const
    {
        (void)demande;
        (void)typeLimitation;
        (void)limitation;
        return {};
    }
};

} // namespace qp::printing
