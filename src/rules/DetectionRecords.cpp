/*
 * Searches the results of a competition, or of one race, for beaten records, marks those results
 * with 'R' and stores a candidate row for each record beaten. DetecterRecords picks the individual
 * or the Ekiden query, then passes its rows one by one to a Detection object, which chooses the
 * categories, runs the record search and writes, all inside the caller's transaction. The
 * functions after it set or clear the mark of a single result and undo the detection of a race.
 * Individual results live in tResultat and NoResultat1, Ekiden entries in tEngagementEkiden and
 * NoResultat2, so the Ekiden flag must agree with the numbers passed along.
 */
#include "rules/DetectionRecords.h"

#include "core/HelpersSql.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "records/RecordLabels.h"
#include "records/RecordSearch.h"
#include "reference/CategoryCalculation.h"
#include "reference/ReferenceAdapter.h"
#include "rules/RequetesRecord.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <unordered_set>

namespace qp::rules
{

namespace
{

// The categories a result is searched in: its own, or "VE" with the veteran
// and master categories of the athlete.
struct CategoriesRecherche {
    // The category handed to the search: "VE" for every veteran or master, otherwise the result's
    // category as stored.
    QString recherche;
    // Filled only beside "VE". Both this and the master category stay empty when the birth year is
    // missing or cannot be used.
    QString vx;
    QString mx;
};

// Handles the rows of one detection pass. It keeps the candidates already stored and the kind of
// each category between rows, so one instance must serve the whole pass. It opens no transaction
// itself and relies on the one its caller holds.
class Detection
{
public:
    Detection(Database &db, const OptionsDetection &o, bool ekiden, const QDate &debut)
        : m_db(db), m_options(o), m_ekiden(ekiden), m_debut(debut)
    {
    }

    // Takes one row from filter to mark: performance test, categories, search, candidates, then
    // the 'R'. The order matters for the counts, since each early return leaves the later counters
    // untouched.
    void ligne(const QVariantMap &r, BilanDetection &bilan)
    {
        // Counted before the performance test, so the total includes rows that are never searched.
        ++bilan.resultats;
        const qint32 noResultat = r.value(QStringLiteral("noresultat")).toInt();
        const QVariant perf = r.value(QStringLiteral("performancen"));
        if (!performanceDonnee(perf))
            return;
        // "C" means an ascending sort, where the smallest value ranks first, as for a time;
        // anything else, Null included, is treated as descending.
        const bool croissant = nzText(r.value(QStringLiteral("ordretri"))) == QLatin1String("C");
        const QString sexe = nzText(r.value(QStringLiteral("sexe")));
        const CategoriesRecherche cat = categories(r, sexe, noResultat, bilan);

        records::RecordCherche cherche;
        cherche.codeAppel = nzText(r.value(QStringLiteral("codeappel")));
        cherche.categorie = cat.recherche;
        cherche.sexe = sexe;
        // The sign makes the lower number the better one in both directions: 7520 stays 7520 when
        // ascending and becomes -7520 when descending. The product is computed in 64 bits before
        // it is narrowed to 32.
        cherche.performance = static_cast<qint32>(perf.toLongLong() * (croissant ? 1 : -1));
        cherche.noLigue = nzText(r.value(QStringLiteral("noligue")));
        cherche.noDept = nzText(r.value(QStringLiteral("nodept")));
        cherche.categorieVx = cat.vx;
        cherche.categorieMx = cat.mx;
        const records::RecordsBattus battus = m_recherche.rechercher(cherche);
        if (!battus.trouve)
            return;

        // Only new candidates are counted. One result can beat several records, for instance at
        // different levels, and each gets its own row.
        for (const records::InfoRecordBattu &record : battus.records)
            if (ajouterCandidat(r, noResultat, record, cherche))
                ++bilan.candidats;
        // Written even when every candidate was already there, so a second pass over the same race
        // puts back a mark that had been cleared.
        m_db.exec(m_ekiden ? QStringLiteral("UPDATE tEngagementEkiden SET Record = 'R' WHERE NoEngagement = ?")
                           : QStringLiteral("UPDATE tResultat SET Record = 'R' WHERE NoResultat = ?"),
                  {noResultat});
        // Counts results, not records: a result with three new candidates adds 3 to the candidates
        // and 1 here.
        ++bilan.marques;
    }

private:
    // A stored "VE" says nothing of the age group, so the Vx and Mx categories are calculated from
    // the birth year. A category that is itself a Vx or an Mx goes the other way: it is searched
    // as "VE" with itself as the detail.
    CategoriesRecherche categories(const QVariantMap &r, const QString &sexe, qint32 noResultat, BilanDetection &bilan)
    {
        const QString categorie = nzText(r.value(QStringLiteral("categorie")));
        const QString c = categorie.toUpper();
        if (c == QLatin1String("VE")) {
            const QVariant naissance = r.value(QStringLiteral("anneenaissance"));
            // Without a birth year nothing can be calculated, and the search still runs on "VE"
            // alone.
            if (naissance.isNull())
                return {QStringLiteral("VE"), {}, {}};
            // Ages are taken against the start date of the competition, not the day the detection
            // is run.
            reference::OptionsCategorieCalcul calcul{
                .reference = m_debut, .calendrier = m_options.calendrier, .aujourdhui = m_options.aujourdhui};
            try {
                calcul.vx = true;
                const QString vx =
                    reference::CategorieCalcul(m_db, naissance.toString(), sexe, calcul).value_or(QString());
                // The same options object serves both calls, so vx must be switched off before mx
                // is switched on, or the second call would still carry the veteran request.
                calcul.vx = false;
                calcul.mx = true;
                const QString mx =
                    reference::CategorieCalcul(m_db, naissance.toString(), sexe, calcul).value_or(QString());
                return {QStringLiteral("VE"), vx, mx};
            } catch (const Error &e) {
                // Only error 628 is turned into a finding, and the result is then searched on "VE"
                // alone. Any other error leaves the pass before its commit.
                if (e.number() != customError(628))
                    throw;
                bilan.constats.append({.message = 628,
                                       .field = QStringLiteral("anneenaissance"),
                                       .row = noResultat,
                                       .context = naissance.toString()});
                return {QStringLiteral("VE"), {}, {}};
            }
        }
        // The two lookups run once per distinct category and are kept for the following rows. The
        // key is the category exactly as stored, so two spellings differing in case are looked up
        // separately.
        auto connue = m_vxMx.constFind(categorie);
        if (connue == m_vxMx.cend())
            connue = m_vxMx.insert(categorie, {reference::IsCategorieVxMx(m_db, categorie, true),
                                               reference::IsCategorieVxMx(m_db, categorie, false)});
        // Vx is tested first, so a category that answered yes to both would be searched as a
        // veteran's.
        if (connue->first)
            return {QStringLiteral("VE"), categorie, {}};
        if (connue->second)
            return {QStringLiteral("VE"), {}, categorie};
        return {categorie, {}, {}};
    }

    // A new candidate for the result and the record; false when the result
    // already has one for that record category and level.
    bool ajouterCandidat(const QVariantMap &r, qint32 noResultat, const records::InfoRecordBattu &record,
                         const records::RecordCherche &cherche)
    {
        // Filled at the first beaten record, so a pass that beats none does not read the table.
        // The optional tells "not read yet" from "read and empty".
        if (!m_existants) {
            // The candidates already there, read once (the table has no index
            // on its results): those added by the pass join them.
            m_existants.emplace();
            // The Null filter on this column keeps out the candidates of the other kind, whose
            // missing number would otherwise be read as result 0.
            const QString colonne = m_ekiden ? QStringLiteral("NoResultat2") : QStringLiteral("NoResultat1");
            for (const QVariantMap &c : m_db.rows(QStringLiteral("SELECT ") + colonne +
                                                  QStringLiteral(" AS no, CategorieRecord, Record "
                                                                 "FROM tRecordAthlete WHERE ") +
                                                  colonne + QStringLiteral(" IS NOT NULL")))
                m_existants->insert(cleCandidat(c.value(QStringLiteral("no")).toInt(),
                                                nzText(c.value(QStringLiteral("categorierecord"))),
                                                nzText(c.value(QStringLiteral("record")))));
        }
        // The insertion is both the test and the registration: it fails when the key is known,
        // whether from the table or from an earlier record of this pass.
        if (!m_existants->insert(cleCandidat(noResultat, record.categorie, record.niveau)).second)
            return false;
        const QString typeRecord = nzText(r.value(QStringLiteral("typerecord")));
        const QString libelle =
            records::GetLibelleRecord({.codeAppel = cherche.codeAppel,
                                       .nomEpreuve = nzText(r.value(QStringLiteral("nomepreuveref"))),
                                       .categorie = record.categorie,
                                       .sexe = cherche.sexe,
                                       .niveau = record.niveau,
                                       .typeRecord = typeRecord,
                                       .noLigue = cherche.noLigue,
                                       .noDept = cherche.noDept});
        // Exactly one of NoResultat1 and NoResultat2 is filled and the other stays Null. The
        // reading of existing candidates above and the joins of SupprimerRecordsCourse depend on
        // it.
        m_db.exec(QStringLiteral("INSERT INTO tRecordAthlete (NoResultat1, NoResultat2, PerformanceRef, "
                                 "PerformanceRefN, CategorieRecord, Record, NomRef, PrenomRef, TypeRecord, StatutIH, "
                                 "LibRecord) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                  {m_ekiden ? QVariant() : QVariant(noResultat), m_ekiden ? QVariant(noResultat) : QVariant(),
                   record.performance, record.performanceN, record.categorie, record.niveau, record.nom, record.prenom,
                   typeRecord, libelle});
        return true;
    }

    // A candidate's result, record category and level, as the file compares
    // them (letter case ignored).
    static QString cleCandidat(qint32 noResultat, const QString &categorie, const QString &niveau)
    {
        // The separator keeps neighbouring parts apart: without it, result 1 in category "2A" and
        // result 12 in category "A" would both start with "12A".
        return QString::number(noResultat) + QChar(0x1f) + categorie.toCaseFolded() + QChar(0x1f) +
               niveau.toCaseFolded();
    }

    Database &m_db;
    // Built from m_db, so it must stay declared after it: members are initialised in declaration
    // order.
    records::RechercheRecords m_recherche{m_db};
    std::optional<std::unordered_set<QString>> m_existants;
    // Whether each category met is a veteran's (Vx) or a master's (Mx).
    QHash<QString, std::pair<bool, bool>> m_vxMx;
    // A reference, not a copy: the options must outlive this object.
    const OptionsDetection &m_options;
    bool m_ekiden;
    QDate m_debut;
};

} // namespace

// Type 2 is the Ekiden. A Null type converts to 0 and so counts as an individual competition.
bool competitionEkiden(Database &db, qint32 noCompetition)
{
    return db.scalar(QStringLiteral("SELECT NoTypeCompet FROM tCompetition WHERE NoCompetition = ?"), {noCompetition})
               .toInt() == 2;
}

// Runs the whole pass and returns its counts and findings. A race number other than 0 narrows the
// search to that race, but the competition is still needed for its type and start date.
BilanDetection DetecterRecords(Database &db, const OptionsDetection &o)
{
    BilanDetection bilan;
    bilan.ekiden = competitionEkiden(db, o.noCompetition);
    const QDate debut = db.scalar(QStringLiteral("SELECT DebutCompetition FROM tCompetition WHERE NoCompetition = ?"),
                                  {o.noCompetition})
                            .toDate();
    // Only one of the two numbers is passed as non-zero: competition 12 with race 0 gives (12, 0),
    // while race 7 of that competition gives (0, 7).
    const SqlStatement requete = bilan.ekiden
                                     ? RequeteResForRecordEkiden(o.noCourse != 0 ? 0 : o.noCompetition, o.noCourse)
                                     : RequeteResForRecordInd(o.noCourse != 0 ? 0 : o.noCompetition, o.noCourse);
    const QString flag = bilan.ekiden ? QStringLiteral("UPDATE tEpreuveCompetitionEk SET DetectionRecord = -1 "
                                                       "WHERE NoEpreuveCompetition = ?")
                                      : QStringLiteral("UPDATE tCourse SET DetectionRecord = -1 WHERE NoCourse = ?");

    // All or nothing: a detection stopped half-way would leave races flagged
    // as detected whose results were never searched, and the check before
    // the performance export would then report the detection as done.
    Transaction t(db);
    // The rows are read whole before the first write: the marks written go
    // into the rows the query walks.
    const QList<QVariantMap> lignes = db.rows(requete.sql, requete.params);
    Detection detection(db, o, bilan.ekiden, debut);
    // Starts invalid so that the first row always writes its flag. After that the flag is written
    // when the event number changes: rows of events 4, 4, 9 give two updates. An event without a
    // row in the query is not flagged here.
    QVariant noepPrecedent;
    for (const QVariantMap &r : lignes) {
        const QVariant noep = r.value(QStringLiteral("noep"));
        if (!noepPrecedent.isValid() || noep != noepPrecedent)
            db.exec(flag, {noep});
        noepPrecedent = noep;
        detection.ligne(r, bilan);
    }
    t.commit();
    return bilan;
}

// The result takes precedence: the entry is looked at only when the result number is Null, and two
// Nulls do nothing. The candidate rows are left alone.
void EffacerMarqueRecord(Database &db, const QVariant &noResultat, const QVariant &noEngagement)
{
    if (!noResultat.isNull())
        db.exec(QStringLiteral("UPDATE tResultat SET Record = NULL WHERE NoResultat = ?"), {noResultat});
    else if (!noEngagement.isNull())
        db.exec(QStringLiteral("UPDATE tEngagementEkiden SET Record = NULL WHERE NoEngagement = ?"), {noEngagement});
}

namespace
{

// A performance read as a number that a record can hold: a time or a
// distance, no empty one, no status code.
bool performanceDeRecord(const QVariant &performance, const QVariant &performanceN)
{
    // The text is tested as well as the number, so a row showing a status code is refused whatever
    // its number holds.
    if (GetCodeStatutPerf(nzText(performance)))
        return false;
    // Numbers from kCodeDNF upward are refused as status codes.
    return performanceDonnee(performanceN) && performanceN.toLongLong() < kCodeDNF;
}

} // namespace

// Marks one result and answers whether it did. Each refusal returns before the commit with nothing
// written.
bool MarquerRecordResultat(Database &db, const QVariant &noResultat, const schema::FieldValues &lue)
{
    // The check and the mark in one transaction: no other workstation comes
    // between them to put another runner or time on the row.
    Transaction tr(db);
    // Only who ran and what was performed are compared, the columns the mark rests on; a change
    // elsewhere in the row does not stop it. With nothing read by the caller the comparison is
    // skipped, and the tests below still apply.
    if (!lue.isEmpty()) {
        schema::RowAsRead tel;
        for (const auto &[champ, valeur] : lue)
            for (const char *suivi : {"noengagement", "nocompositionrelais", "performance", "performancen"})
                if (schema::sameName(champ, QLatin1String(suivi)))
                    tel.values.append({champ, valeur});
        schema::checkRow(db, QStringLiteral("tResultat"), noResultat.toLongLong(), tel);
    }
    // The row is read again, so the tests bear on what is stored now and not on the values the
    // caller had.
    const QList<QVariantMap> lignes =
        db.rows(QStringLiteral("SELECT noengagement, nocompositionrelais, performance, performancen FROM tResultat "
                               "WHERE noresultat = ?"),
                {noResultat});
    if (lignes.isEmpty())
        return false;
    const QVariantMap &r = lignes.front();
    // A row without entry (a time nobody claimed) is no runner's.
    if (r.value(QStringLiteral("noengagement")).isNull() && r.value(QStringLiteral("nocompositionrelais")).isNull())
        return false;
    if (!performanceDeRecord(r.value(QStringLiteral("performance")), r.value(QStringLiteral("performancen"))))
        return false;
    db.exec(QStringLiteral("UPDATE tResultat SET Record = 'R' WHERE NoResultat = ?"), {noResultat});
    tr.commit();
    return true;
}

// Judges an Ekiden entry on its cumulative performance, with the same test as a single result.
// False means the entry is missing or its performance cannot be a record.
bool MarquerRecordEngagement(Database &db, qint32 noEngagement)
{
    const QList<QVariantMap> lignes = db.rows(
        QStringLiteral("SELECT performancecumul, performancecumuln FROM tEngagementEkiden WHERE noengagement = ?"),
        {noEngagement});
    if (lignes.isEmpty() || !performanceDeRecord(lignes.front().value(QStringLiteral("performancecumul")),
                                                 lignes.front().value(QStringLiteral("performancecumuln"))))
        return false;
    db.exec(QStringLiteral("UPDATE tEngagementEkiden SET Record = 'R' WHERE NoEngagement = ?"), {noEngagement});
    return true;
}

// Undoes a detection: deletes the candidates, clears the marks of their results and resets the
// detection flag. The number given is a race's, or an event's when the Ekiden flag is set, and
// only the list of that same kind is read.
void SupprimerRecordsCourse(Database &db, const CandidatsASupprimer &quoi)
{
    // The candidates of the race (event), those of the listed results only
    // when a list is given.
    SqlStatement s;
    if (quoi.ekiden) {
        s.sql = QStringLiteral("SELECT R.NoRecordAthlete, R.NoResultat2 AS no FROM tRecordAthlete R"
                               " INNER JOIN tEngagementEkiden E ON E.NoEngagement = R.NoResultat2"
                               " WHERE E.NoEpreuveCompetition = ?");
    } else {
        s.sql = QStringLiteral("SELECT R.NoRecordAthlete, R.NoResultat1 AS no FROM tRecordAthlete R"
                               " INNER JOIN tResultat E ON E.NoResultat = R.NoResultat1 WHERE E.NoCourse = ?");
    }
    // Must be the first parameter, since its placeholder comes before those of the list.
    s.params << quoi.noEpreuve;
    const QList<qint32> &liste = quoi.ekiden ? quoi.noEngagements : quoi.noResultats;
    if (!liste.isEmpty()) {
        QStringList marks;
        for (qint32 n : liste) {
            marks << QStringLiteral("?");
            s.params << n;
        }
        // Results 5 and 8 add " AND E.NoResultat IN (?,?)", with the parameters being the race, 5,
        // 8. An empty list adds nothing, as "IN ()" would select no row.
        s.sql += QStringLiteral(" AND E.") +
                 (quoi.ekiden ? QStringLiteral("NoEngagement") : QStringLiteral("NoResultat")) +
                 QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }

    Transaction t(db);
    // A result with several candidates has its mark cleared once: candidates of results 5, 5, 8
    // give three deletions and two clearings.
    QSet<qint32> effaces;
    for (const QVariantMap &r : db.rows(s.sql, s.params)) {
        db.exec(QStringLiteral("DELETE FROM tRecordAthlete WHERE NoRecordAthlete = ?"),
                {r.value(QStringLiteral("norecordathlete"))});
        const qint32 no = r.value(QStringLiteral("no")).toInt();
        if (effaces.contains(no))
            continue;
        effaces.insert(no);
        // Only results reached through a deleted candidate lose their mark; an 'R' set on a result
        // without candidates stays.
        if (quoi.ekiden)
            EffacerMarqueRecord(db, QVariant(), no);
        else
            EffacerMarqueRecord(db, no, QVariant());
    }
    // Reset for the whole race or event, even when only listed results were treated or no
    // candidate was found, so its detection no longer counts as done.
    db.exec(quoi.ekiden ? QStringLiteral("UPDATE tEpreuveCompetitionEk SET DetectionRecord = 0 "
                                         "WHERE NoEpreuveCompetition = ?")
                        : QStringLiteral("UPDATE tCourse SET DetectionRecord = 0 WHERE NoCourse = ?"),
            {quoi.noEpreuve});
    t.commit();
}

} // namespace qp::rules
