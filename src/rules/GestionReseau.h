#pragma once

#include "core/Finding.h"
#include "rules/Dossards.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// Messages of the multi-station ranges.
namespace message
{
inline constexpr int kAbandon = 894;
inline constexpr int kInfConcurrence = 1183;
inline constexpr int kSupConcurrence = 1184;
inline constexpr int kInfSupSup = 1185;
inline constexpr int kInclutPlage = 1186;
inline constexpr int kDizaines = 1187;
inline constexpr int kNoPlageUtilise = 1188;
inline constexpr int kPlageAvecResultats = 1189;
inline constexpr int kPlageIntrouvable = 1190;
inline constexpr int kTenueAilleurs = 1191;
inline constexpr int kCloturee = 1192;
inline constexpr int kPasTenue = 1193;
inline constexpr int kNoPlageHorsLimites = 1194;
inline constexpr int kPosteInconnu = 1196;
inline constexpr int kPlagePerdue = 1197;
// A finisher typed outside every range of a race typed in ranges: the
// numbering of the closed ranges never places him.
inline constexpr int kHorsPlages = 1199;
inline constexpr int kPasCloturee = 1198;
} // namespace message

// Which event table a bib range belongs to: the field of tGestionReseau that
// names its event, and the field of tCourse that names a race's event.
enum class LienReseau { Individuel, Ekiden };

// One row of tGestionReseau: a bib range of an event (its link set,
// `noCourse` empty) or a numbered result range of a race (`noCourse` and
// `noPlageResultat` set), free, held by a workstation (`poste`) or closed.
struct PlageReseau {
    qint32 noGestionReseau = 0;
    std::optional<qint32> noEpreuve; // the event of a bib range, through the link of its kind
    std::optional<qint32> noCourse;
    QString poste;
    qint32 plageInf = 0;
    qint32 plageSup = 0;
    std::optional<qint16> noPlageResultat;
    bool cloturee = false;

    bool estPlageResultat() const { return noCourse.has_value(); }
    static PlageReseau fromFields(const QVariantMap &fields, LienReseau lien);
};

// Whether two workstation names are the same (letter case aside).
bool memePoste(const QString &a, const QString &b);

// The ranges of tGestionReseau as one workstation works on them. Every change
// that another workstation could race for is one conditional statement whose
// changed-row count decides, or runs inside one write transaction with the
// reads it depends on: two workstations claiming one range, exactly one gets
// it; a range held by another workstation is neither freed nor closed here.
// Refusals come back as findings (message, and the range or workstation in
// their context); a database failure or a busy file throws qp::Error with
// nothing written.
class GestionReseau
{
public:
    GestionReseau(Database &db, QString poste);

    const QString &poste() const { return m_poste; }

    // The event's bib ranges (by lower bound) and the result ranges of its
    // races (by race, then number).
    QList<PlageReseau> plagesEpreuve(LienReseau lien, qint32 noEpreuve) const;
    // This workstation's bib range on the event (the first one, by lower bound).
    std::optional<PlageDossards> plageDossardsPoste(LienReseau lien, qint32 noEpreuve) const;
    // This workstation's open result range of the race, by number.
    std::optional<qint16> plageResultatPoste(qint32 noCourse) const;
    // IsPlagePosteDefined: this workstation holds a bib range of the event
    // (`noCourse` empty) or an open result range of the race.
    bool plagePosteDefinie(LienReseau lien, std::optional<qint32> noEpreuve, std::optional<qint32> noCourse) const;
    // The race has individual results entered in that result range.
    bool resultatsDansPlage(qint32 noCourse, qint16 numero) const;

    // AddPlageDossard: a new bib range of the event held by this workstation
    // (`noModifier` 0), or new bounds for range `noModifier` (its holder
    // stays; a range gone meanwhile is made again, held here). Refused: 1185
    // bounds crossed, 1187 the tens rule, 1183 / 1184 / 1186 overlap with
    // another range of the event (context "21 -> 50").
    std::optional<Finding> AddPlageDossard(LienReseau lien, qint32 noEpreuve, qint32 noModifier, qint32 inf, qint32 sup,
                                           bool regleDizaines);

    // AddPlageResultat: a new result range of the race numbered `numero`,
    // held at once by this workstation (its other open ranges of the race are
    // freed), or a new number for range `noModifier`. Refused: 1194 the
    // number 0, 1188 the number is taken in the race, 1189 results use the
    // range to renumber, 1190 it is gone, 1196 no workstation name. A number
    // beyond a short whole number throws the runtime's overflow.
    std::optional<Finding> AddPlageResultat(qint32 noCourse, qint32 noModifier, qint64 numero);
    // UseReseauPlageResultat: claims a range held by nobody, and frees every
    // other range of its race, whichever workstation held it. Refused: 1196
    // no workstation name, 1190 gone, 1188 held by a workstation (this one
    // too).
    std::optional<Finding> UseReseauPlageResultat(qint32 noGestionReseau);
    // FreeReseauPlageResultat: frees the range this workstation holds.
    // Refused: 1190, 1191, 1193 (held by nobody).
    std::optional<Finding> FreeReseauPlageResultat(qint32 noGestionReseau);
    // ClotureReseauPlageResultat: closes a range held by this workstation or
    // by nobody. Refused: 1190, 1191, 1192 (closed already).
    std::optional<Finding> ClotureReseauPlageResultat(qint32 noGestionReseau);
    // OpenReseauPlageResultat: reopens a closed range, claims it (freeing the
    // other ranges of the race) and erases every place of the race, all in
    // one transaction. Refused: 1190, 1198 (not closed).
    std::optional<Finding> OpenReseauPlageResultat(qint32 noGestionReseau);
    // DeleteReseauPlageSaisie: deletes a range, whoever holds it, unless it is
    // a result range that results use (1189). A range already gone is fine.
    std::optional<Finding> DeleteReseauPlageSaisie(qint32 noGestionReseau);
    // DeleteReseauAllPlageSaisie: deletes, in one statement, those of the
    // ranges that no result uses (with the rows nobody typed there); answers
    // how many went.
    int DeleteReseauAllPlageSaisie(const QList<qint32> &noGestionReseau);

private:
    std::optional<PlageReseau> lire(qint32 noGestionReseau) const;
    // Why a conditional change of a result range found no row to change.
    Finding refusResultat(qint32 noGestionReseau, bool libreRefuse) const;
    void libererAutres(qint32 noCourse, qint32 garder);
    // A claim: every range of the race but `garder` becomes free, whoever held it.
    void libererCourse(const QVariant &noCourse, qint32 garder);
    // The rows nobody typed in those of the ranges `plages` (placeholders of
    // `params`) that no result uses.
    void supprimerLignesVides(const QString &plages, const QVariantList &params);

    Database &m_db;
    QString m_poste;
};

} // namespace qp::rules
