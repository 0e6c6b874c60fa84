/*
 * Chooses which open object makes a record query and hands the query, or its rows, to record
 * detection and management. An object number is resolved to a race or an Ekiden event, which then
 * answers; without one the competition answers. No query is run while it is being chosen: only the
 * two functions stored in the detection source read the database, each time they are called.
 */
#include "model/races/RequetesRecordObjet.h"

#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "platform/Database.h"

namespace qp::races
{

using competition::cCompetition;
using competition::cCompetitions;

std::optional<SqlStatement> GetRequeteRecordObjet(const cCompetitions &competitions, qint32 noCompetition,
                                                  qint32 noObjet, rules::OptionsRequeteRecord options)
{
    if (options.noResultat != 0 || noObjet != 0) {
        const competition::ObjetRecord objet = competitions.GetObjEpreuveForRecord(noObjet);
        // `options` is a copy, so clearing the competition here does not reach the caller.
        options.noCompetition = 0;
        if (objet.course)
            return objet.course->GetRequeteRecord(options);
        if (objet.epreuve)
            return objet.epreuve->GetRequeteRecord(options);
        // An object that is not open ends the search: the competition is not tried in its place.
        return std::nullopt;
    }
    if (noCompetition != 0)
        if (cCompetition *c = competitions.GetObjCompet(noCompetition))
            return c->GetRequeteRecord(options);
    return std::nullopt;
}

std::optional<SqlStatement> GetRequeteGestionRecord(const cCompetitions &competitions, qint32 noCompetition,
                                                    qint32 noObjet)
{
    std::optional<SqlStatement> s = GetRequeteRecordObjet(competitions, noCompetition, noObjet, {});
    // The query is wrapped whole and no placeholder is added, so its parameters still match in
    // number and order.
    if (s)
        s->sql = QStringLiteral("SELECT q.*, NULL AS vitessevent FROM (") + s->sql + QStringLiteral(") AS q");
    return s;
}

std::optional<SqlStatement> GetReqEpreuveRecordObjet(const cCompetitions &competitions, qint32 noCompetition,
                                                     qint32 noObjet)
{
    if (noObjet != 0) {
        const competition::ObjetRecord objet = competitions.GetObjEpreuveForRecord(noObjet);
        if (objet.course)
            return objet.course->GetReqEpreuveRecord();
        if (objet.epreuve)
            return objet.epreuve->GetReqEpreuveRecord();
        return std::nullopt;
    }
    if (noCompetition != 0)
        if (cCompetition *c = competitions.GetObjCompet(noCompetition))
            return c->GetReqEpreuveRecord();
    return std::nullopt;
}

records::SourceDetection sourceDetection(const cCompetitions &competitions, Database &db)
{
    records::SourceDetection source;
    // Both functions keep references, not copies, and look the object up again at each call.
    source.epreuves = [&competitions, &db](qint32 noCompetition,
                                           qint32 noObjet) -> std::optional<QList<records::EpreuveDetection>> {
        const std::optional<SqlStatement> s = GetReqEpreuveRecordObjet(competitions, noCompetition, noObjet);
        // Nullopt means that no query could be made; an empty list means that the query gave no
        // race.
        if (!s)
            return std::nullopt;
        QList<records::EpreuveDetection> out;
        for (const QVariantMap &r : db.rows(s->sql, s->params))
            out.append({r.value(QStringLiteral("nocourse")), r.value(QStringLiteral("nomcourse")),
                        r.value(QStringLiteral("detectionrecord"))});
        return out;
    };
    source.statutsCandidats = [&competitions, &db](qint32 noCompetition, qint32 noObjet) {
        QList<QVariant> out;
        const std::optional<SqlStatement> s =
            GetRequeteRecordObjet(competitions, noObjet == 0 ? noCompetition : 0, noObjet, {});
        if (s)
            for (const QVariantMap &r : db.rows(s->sql, s->params))
                out << r.value(QStringLiteral("statutih"));
        return out;
    };
    return source;
}

} // namespace qp::races
