#include "rules/EditionResultats.h"

#include "core/Performance.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "rules/LignesClassees.h"
#include "rules/PlagesCourse.h"
#include "rules/RequeteResultats.h"
#include "rules/TempsEkiden.h"

#include <QSqlQuery>

namespace qp::rules
{

namespace
{

bool placeDansPlage(const ContexteCourse &c)
{
    return c.reseau() && c.plage.defined;
}

QVariant plusUn(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toLongLong() + 1);
}

// A write into the workstation's range while it is in force: the range is
// still its own (error 1197 otherwise, nothing written).
void plageTenue(Database &db, const ContexteCourse &c)
{
    if (c.plageEnVigueur())
        VerifierPlageTenue(db, c.plage.poste, c.noCourse(), c.plage.numero);
}

bool placeStatut(const QVariant &place)
{
    return !place.isNull() && place.toLongLong() >= kCodeDNF;
}

// The place after ranked rows given one by one: the last place plus one,
// or the same place when only hors-concours rows hold it; 1 when no row is
// ranked.
class PlaceApres
{
public:
    void ajouter(const QVariant &place, bool hc)
    {
        if (place.isNull() || placeStatut(place))
            return;
        const qint64 p = place.toLongLong();
        if (!m_derniere || p > *m_derniere) {
            m_derniere = p;
            m_classee = false;
        }
        if (p == *m_derniere && !hc)
            m_classee = true;
    }
    qint64 place() const { return m_derniere ? *m_derniere + (m_classee ? 1 : 0) : 1; }

private:
    std::optional<qint64> m_derniere;
    bool m_classee = false;
};

// The place after the last ranked row of the race.
qint64 placeApresDerniereClassee(Database &db, const ContexteCourse &c)
{
    SelectionResultats s;
    s.ordre = OrdreResultats::PlaceHc;
    const bool plage = placeDansPlage(c);
    PlaceApres apres;
    for (const LigneResultat &r : lireResultats(db, c, s))
        apres.ajouter(plage ? r.placePlage : r.place, r.hc);
    return apres.place();
}

void supprimerDetails(Database &db, const QList<qint64> &noResultats)
{
    Statement del(db, QStringLiteral("DELETE FROM tResultatDetailIndCrDuree WHERE noresultat = ?"));
    for (qint64 no : noResultats)
        del.exec({no});
}

// The place of a row added after the row `courante`: `place` when given
// (see Ajouter).
QVariant placeNouvelleLigne(Database &db, const ContexteCourse &c, LigneCourante courante, const QVariant &place)
{
    const bool plage = placeDansPlage(c);
    if (c.course.epAdapteJeune)
        return 1;
    if (!place.isNull())
        return place;
    // A workstation that holds no range of a race typed in ranges: the
    // race's places are those its closed ranges are numbered with, which
    // never reach a row outside them. Counted on from the rows around it
    // (the ranges' rows have no place), a new row would show place 1 and
    // keep it beside the winner; it takes none.
    if (!plage && c.reseau() && IsPlageDefined(db, c.noCourse(), true))
        return {};
    if (!courante)
        return 1;
    QSqlQuery q = db.query(QStringLiteral("SELECT r.place, r.placeplage, e.hc FROM tResultat r "
                                          "LEFT JOIN tEngagement_Individuel e ON e.noengagement = "
                                          "r.noengagement WHERE r.noresultat = ?"),
                           {*courante});
    if (!q.next())
        return 1;
    const QVariant actuelle = plage ? q.value(1) : q.value(0);
    // After a DNF, DQ, DNS or NM row the next place is the one after the
    // last ranked row, not the status code plus one (which would read as
    // the next status). So it is after a row without a place (a row inserted
    // there), shown after the placed ones: place 1 would put the new row
    // ahead of the winner.
    if (placeStatut(actuelle) || actuelle.isNull())
        return placeApresDerniereClassee(db, c);
    return actuelle.toLongLong() + (Database::fromStored(q.value(2)) ? 0 : 1);
}

} // namespace

qint64 Ajouter(Database &db, const ContexteCourse &c, LigneCourante courante, const QVariant &place, bool sansPlace)
{
    // The place is read and the row written in one write: another
    // workstation neither takes the same position in the range meanwhile
    // nor takes over the range. A range this workstation no longer holds
    // (another one claimed a range of the race, which frees every other)
    // takes no row: 1197, nothing stored.
    Transaction tr(db);
    const bool plage = placeDansPlage(c);
    if (plage)
        PlacePlageSuivante(db, c.plage.poste, c.noCourse(), c.plage.numero);
    // Without a place, in the workstation's range as outside it: a race run
    // over a fixed duration is ranked on its distances.
    const QVariant nouvelle = sansPlace ? QVariant() : placeNouvelleLigne(db, c, courante, place);
    const QVariant vide = c.performanceVide();
    if (plage) {
        db.exec(QStringLiteral("INSERT INTO tResultat (nocourse, performancen, performanceindn, placeplage, "
                               "noplageresultat) VALUES (?, ?, ?, ?, ?)"),
                {c.noCourse(), vide, vide, nouvelle, c.plage.numero});
    } else {
        db.exec(QStringLiteral("INSERT INTO tResultat (nocourse, performancen, performanceindn, place) "
                               "VALUES (?, ?, ?, ?)"),
                {c.noCourse(), vide, vide, nouvelle});
    }
    const qint64 no = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    tr.commit();
    return no;
}

namespace
{

// The rows of the race in place order, read inside the write that adds the
// next one.
std::vector<LigneResultat> lignesEnOrdreDePlace(Database &db, const ContexteCourse &c)
{
    SelectionResultats s;
    s.tri = {c.champPlace(), false};
    return lireResultats(db, c, s);
}

// The last row that has a place: the rows without one come after the
// placed ones, and a new row counts on from the last place, not from
// nothing (which would make it 1st).
LigneCourante dernierePlacee(const ContexteCourse &c, const std::vector<LigneResultat> &rows)
{
    const bool plage = placeDansPlage(c);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!(plage ? it->placePlage : it->place).isNull())
            return it->noResultat;
    return {};
}

qint64 ajouterApres(Database &db, const ContexteCourse &c, const std::vector<LigneResultat> &rows)
{
    return Ajouter(db, c, dernierePlacee(c, rows));
}

} // namespace

qint64 AjouterEnFin(Database &db, const ContexteCourse &c)
{
    Transaction tr(db);
    const qint64 no = ajouterApres(db, c, lignesEnOrdreDePlace(db, c));
    tr.commit();
    return no;
}

qint64 LigneSuivante(Database &db, const ContexteCourse &c, const QSet<qint64> &ouvertesIci)
{
    Transaction tr(db);
    const std::vector<LigneResultat> rows = lignesEnOrdreDePlace(db, c);
    // A race run over a fixed duration is ranked on the distances once they
    // are typed ("Calcul place"): its new row takes no place.
    const bool sansPlace = c.duree();
    // In a range, a new row goes through the check that the range is still
    // this workstation's.
    for (auto it = rows.rbegin(); !c.plageEnVigueur() && it != rows.rend(); ++it) {
        // Status rows (DNF, DNS…) sort after the ranked ones.
        if (placeStatut(it->place))
            continue;
        // The open row of a range is that range's: a finisher typed into it
        // here would take a position in it among another block of arrivals.
        const bool autrePlage = c.reseau() && !it->noPlage.isNull();
        if (!autrePlage && (!c.reseau() || ouvertesIci.contains(it->noResultat)) && it->dossard.isNull() &&
            !ligneSaisie({.noEngagement = it->noEngagement,
                          .performance = it->performance,
                          .performancen = it->performancen,
                          .tpsReel = it->tpsReel})) {
            // An empty row a numbering left without a place (it comes last)
            // takes the next place as it is taken again.
            if (it->place.isNull() && !sansPlace) {
                const QVariant place = placeNouvelleLigne(db, c, dernierePlacee(c, rows), {});
                if (!place.isNull())
                    db.exec(QStringLiteral("UPDATE tResultat SET place = ? WHERE noresultat = ?"),
                            {place, it->noResultat});
            }
            tr.commit();
            return it->noResultat;
        }
        break;
    }
    const qint64 no = Ajouter(db, c, dernierePlacee(c, rows), {}, sansPlace);
    tr.commit();
    return no;
}

QVariant PlaceRetrouvee(Database &db, const ContexteCourse &c, qint64 noResultat, const QVariant &performancen,
                        bool dansUnePlage)
{
    if (dansUnePlage)
        return {};
    if (c.course.epAdapteJeune)
        return 1;
    QString sql = QStringLiteral("SELECT r.place, e.hc FROM tResultat r LEFT JOIN tEngagement_Individuel e ON "
                                 "e.noengagement = r.noengagement WHERE r.nocourse = ? AND r.noresultat <> ? "
                                 "AND r.place IS NOT NULL");
    QVariantList params{c.noCourse(), noResultat};
    const qint64 perf = performancen.toLongLong();
    if (!performancen.isNull() && perf != 0 && perf != kPerformanceVide) {
        // Ahead of it: a better performance (a greater distance in a race
        // run over a fixed duration).
        sql += QStringLiteral(" AND r.performancen IS NOT NULL AND r.performancen NOT IN (0, 99999999) AND "
                              "r.performancen ") +
               (c.duree() ? QStringLiteral("> ?") : QStringLiteral("< ?"));
        params << perf;
    }
    PlaceApres apres;
    QSqlQuery q = db.query(sql, params);
    while (q.next())
        apres.ajouter(q.value(0), Database::fromStored(q.value(1)));
    return apres.place();
}

namespace
{

// The row a command starts from, checked in its transaction against what the
// grid read of `champs` and of its runner: a command is never run from a row
// that is no longer the one the user chose it on.
void ligneTelleQueLue(Database &db, qint64 noResultat, const schema::FieldValues &lue, const QStringList &champs)
{
    if (lue.isEmpty())
        return;
    schema::RowAsRead tel;
    for (const QString &champ :
         champs + QStringList{QStringLiteral("noengagement"), QStringLiteral("nocompositionrelais")})
        for (const auto &[nom, valeur] : lue)
            if (schema::sameName(nom, champ))
                tel.values.append({nom, valeur});
    schema::checkRow(db, QStringLiteral("tResultat"), noResultat, tel);
}

} // namespace

qint64 Inserer(Database &db, const ContexteCourse &c, LigneCourante courante, const schema::FieldValues &lue)
{
    Transaction tr(db);
    const bool plage = c.reseau() && c.plage.active;
    if (courante)
        ligneTelleQueLue(db, *courante, lue, {plage ? QStringLiteral("placeplage") : QStringLiteral("place")});
    QVariant actuelle;
    if (courante)
        actuelle = db.scalar(plage ? QStringLiteral("SELECT placeplage FROM tResultat WHERE noresultat = ?")
                                   : QStringLiteral("SELECT place FROM tResultat WHERE noresultat = ?"),
                             {*courante});
    if (!c.course.epAdapteJeune && courante) {
        SelectionResultats s;
        s.ordre = OrdreResultats::PlaceHc;
        const std::vector<LigneResultat> rows = lireResultats(db, c, s);
        Statement update(db, plage ? QStringLiteral("UPDATE tResultat SET placeplage = ? WHERE noresultat = ?")
                                   : QStringLiteral("UPDATE tResultat SET place = ? WHERE noresultat = ?"));
        bool atteinte = false;
        for (const LigneResultat &r : rows) {
            atteinte = atteinte || r.noResultat == *courante;
            // A status place is no rank: it stays as it is.
            const QVariant place = plage ? r.placePlage : r.place;
            if (atteinte && !placeStatut(place))
                update.exec({plusUn(place), r.noResultat});
        }
    }
    // Inserted at a status row, the new row follows the last ranked one (as
    // at a row without a place).
    if (placeStatut(actuelle))
        actuelle = QVariant();
    const qint64 no = Ajouter(db, c, courante, actuelle);
    tr.commit();
    return no;
}

namespace
{

// Whether the result `no` was changed on another workstation since it was
// read as `lue` (a row gone meanwhile is not: it is deleted as asked; none
// read, nothing to compare).
bool changeeDepuisLue(Database &db, qint64 no, const schema::FieldValues *lue)
{
    return lue && schema::changedElsewhere(db, QStringLiteral("tResultat"), no, {*lue});
}

} // namespace

SuppressionResultats Supprimer(Database &db, const ContexteCourse &c, const QList<qint64> &noResultats,
                               const QList<schema::FieldValues> &lus)
{
    Transaction tr(db);
    plageTenue(db, c);
    // A finish, a runner or a time another workstation typed on a row since
    // it was read is never deleted unseen: that row is kept, the others go.
    SuppressionResultats bilan;
    QList<qint64> parties;
    for (qsizetype i = 0; i < noResultats.size(); ++i)
        (changeeDepuisLue(db, noResultats[i], i < lus.size() ? &lus[i] : nullptr) ? bilan.changees : parties)
            << noResultats[i];
    bilan.supprimes = parties.size();
    if (parties.isEmpty()) {
        tr.commit();
        return bilan;
    }
    supprimerDetails(db, parties);
    Statement del(db, QStringLiteral("DELETE FROM tResultat WHERE noresultat = ? AND nocourse = ?"));
    for (qint64 no : std::as_const(parties))
        del.exec({no, c.noCourse()});
    if (!c.plageEnVigueur())
        bilan.numerotation = CalculerPlace(db, c, {.mode = ModeNumerotation::ApresHc, .depuisPremierePlace = true});
    tr.commit();
    return bilan;
}

int SupprimerTout(Database &db, const ContexteCourse &c, const QList<qint64> &noResultats,
                  const QList<schema::FieldValues> &lus)
{
    Transaction tr(db);
    plageTenue(db, c);
    // A finish, a runner or a time another workstation typed on a row since
    // the page read it is never deleted unseen.
    qsizetype changees = 0;
    for (qsizetype i = 0; i < lus.size() && i < noResultats.size(); ++i)
        if (changeeDepuisLue(db, noResultats[i], &lus[i]))
            ++changees;
    if (changees > 0)
        throw schema::notDeleted(changees, QStringLiteral("tResultat"));
    SelectionResultats s;
    s.ordre = OrdreResultats::NoResultat;
    int gardes = 0;
    for (const LigneResultat &r : lireResultats(db, c, s))
        if (!noResultats.contains(r.noResultat))
            ++gardes;
    supprimerDetails(db, noResultats);
    Statement del(db, QStringLiteral("DELETE FROM tResultat WHERE noresultat = ? AND nocourse = ?"));
    for (qint64 no : noResultats)
        del.exec({no, c.noCourse()});
    tr.commit();
    return gardes;
}

int DecaleTemps(Database &db, const ContexteCourse &c, qint64 courante, bool versLaFin, const schema::FieldValues &lue)
{
    Transaction tr(db);
    plageTenue(db, c);
    ligneTelleQueLue(db, courante, lue, {QStringLiteral("performance"), QStringLiteral("performancen")});
    SelectionResultats s;
    s.ordre = OrdreResultats::PlaceField;
    std::vector<LigneResultat> rows = lireResultats(db, c, s);
    // A DNF, DQ, DNS or NM row keeps its status through a shift: the times
    // move between the other rows only, and a status never lands on a
    // finisher's row.
    std::erase_if(rows, [courante](const LigneResultat &r) {
        return r.noResultat != courante && GetCodeStatutPerf(r.performance).has_value();
    });
    std::size_t debut = 0;
    while (debut < rows.size() && rows[debut].noResultat != courante)
        ++debut;
    if (debut == rows.size() || GetCodeStatutPerf(rows[debut].performance))
        return 0;
    // On a relay leg the cumulative times move, whichever time is typed;
    // the leg times stay as they are.
    std::vector<std::pair<QVariant, QVariant>> temps; // text and number of each row
    temps.reserve(rows.size());
    for (const LigneResultat &r : rows)
        temps.emplace_back(r.performance.isNull() ? QVariant() : QVariant(r.performance), r.performancen);
    Statement update(db, QStringLiteral("UPDATE tResultat SET performance = ?, performancen = ? WHERE noresultat = ?"));
    int deplaces = 0;
    for (std::size_t i = debut; i < rows.size(); ++i) {
        ++deplaces;
        if (versLaFin) {
            if (i == debut)
                update.exec({QVariant(), QVariant(), rows[i].noResultat});
            else
                update.exec({temps[i - 1].first, temps[i - 1].second, rows[i].noResultat});
        } else if (i + 1 < rows.size()) {
            update.exec({temps[i + 1].first, temps[i + 1].second, rows[i].noResultat});
        } else {
            update.exec({QVariant(), QVariant(), rows[i].noResultat});
        }
    }
    tr.commit();
    return deplaces;
}

void UpdatePlaceForEpAdapteJeune(Database &db, qint32 noCourse)
{
    // A DNF, DQ, DNS or NM row keeps its status place, as the numbering
    // gives it: it is no finisher. Nor is a row nobody typed: at place 1 it
    // would print first, an empty name, and count as a finisher.
    db.exec(QStringLiteral("UPDATE tResultat SET place = CASE WHEN ") + conditionLigneSaisie(QString()) +
                QStringLiteral(" THEN 1 END WHERE nocourse = ? AND UPPER(COALESCE(performance, '')) "
                               "NOT IN ('DNF', 'DQ', 'DNS', 'NM')"),
            {noCourse});
}

void EffaceTemps(Database &db, const ContexteCourse &c)
{
    Transaction tr(db);
    // The times only: a DNF, DQ, DNS or NM row keeps its place code, after
    // the ranked rows.
    db.exec(QStringLiteral("UPDATE tResultat SET performance = NULL, performancen = NULL, performanceind = NULL, "
                           "performanceindn = NULL, tpsofficiel = NULL, tpsofficielformate = NULL, tpsreel = NULL, "
                           "tpsreelformate = NULL WHERE nocourse = ?"),
            {c.noCourse()});
    if (c.duree())
        db.exec(QStringLiteral("DELETE FROM tResultatDetailIndCrDuree WHERE noresultat IN "
                               "(SELECT noresultat FROM tResultat WHERE nocourse = ?)"),
                {c.noCourse()});
    tr.commit();
}

bool IsCategorieAutorise(Database &db, const ContexteCourse &c, const QString &sexe, const QString &categorie)
{
    if (!reference::IsCategorieInListe(db, categorie, c.course.categorieAut))
        return false;
    return c.course.sexe.isEmpty() || c.course.sexe == sexe;
}

bool IsCategorieAutorise(Database &db, const ContexteCourse &c, qint64 noEngagement)
{
    // On an Ekiden leg the key is the leg's, and its runner is checked.
    QSqlQuery q = db.query(c.ekiden() ? QStringLiteral("SELECT a.categorie, a.sexe FROM tAthlete a JOIN "
                                                       "tCompositionRelais r ON a.noathlete = r.noathlete "
                                                       "WHERE r.nocompositionrelais = ?")
                                      : QStringLiteral("SELECT a.categorie, a.sexe FROM tAthlete a JOIN "
                                                       "tEngagement_Individuel e ON a.noathlete = e.noathlete "
                                                       "WHERE e.noengagement = ?"),
                           {noEngagement});
    if (q.next())
        return IsCategorieAutorise(db, c, q.value(1).toString(), q.value(0).toString());
    return IsCategorieAutorise(db, c, QString(), QString());
}

std::optional<qint64> resultatDuDossard(Database &db, const ContexteCourse &c, qint32 dossard)
{
    const QVariant no = db.scalar(QStringLiteral("SELECT r.noresultat FROM tResultat r JOIN tEngagement_Individuel e "
                                                 "ON e.noengagement = r.noengagement WHERE r.nocourse = ? "
                                                 "AND e.dossard = ? ORDER BY r.noresultat"),
                                  {c.noCourse(), dossard});
    if (no.isNull())
        return std::nullopt;
    return no.toLongLong();
}

qint64 engagementDuDossard(Database &db, const ContexteCourse &c, qint32 dossard)
{
    const QVariant no = db.scalar(QStringLiteral("SELECT noengagement FROM tEngagement_Individuel "
                                                 "WHERE noepreuvecompetition = ? AND dossard = ? "
                                                 "ORDER BY noengagement"),
                                  {c.noEpreuve, dossard});
    if (!no.isNull())
        return no.toLongLong();
    db.exec(QStringLiteral("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard, hc) VALUES (?, ?, 0)"),
            {c.noEpreuve, dossard});
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

} // namespace qp::rules
