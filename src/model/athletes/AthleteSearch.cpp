/*
 * Searches athletes in three sources in turn: the current competition, the licence file, then the
 * other competitions. GetListeAthleteFromCritete builds one Recherche and calls lire for each
 * source; lire runs the SQL put together from select and conditions, turns each row into a line
 * through ligne, and passes the batch to remplir, which drops duplicates and feeds both the result
 * and the caller's callback. The licences and keys gathered by remplir are shared by the sources,
 * so their order decides which one lists a person. A search by licence skips conditions and stops
 * at the first source with a row.
 */
#include "model/athletes/AthleteSearch.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "model/athletes/Athlete.h"
#include "model/athletes/Contextes.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/CategoryCalculation.h"
#include "reference/ReferenceAdapter.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qp::athletes
{

using competition::cCompetition;
using competition::WorkspaceState;

namespace
{

const QString kFichierLicencie = QStringLiteral("Fichier Licencie");

// The source picks the table alias (L for the licence file, A for athletes), the key's suffix and
// whether the category is recomputed.
enum class Source { Competition, Licencies, Autres };

// The clubs of a row: its own club and the club's master club.
const QString kClubs = QStringLiteral(" LEFT JOIN tClub C ON %1.noclub = C.noclub "
                                      "LEFT JOIN tClub M ON C.noclubmaitre = M.noclub");

// State of one search. The reference members point at the caller's objects and locals, so it must
// not outlive the call that builds it; that call fills it by position, so the order of the fields
// matters.
struct Recherche {
    const cCompetition &competition;
    Database &db;
    Interaction &ui;
    const CriteresRecherche &criteres;
    const AjoutLignes &ajout;
    CompetitionRules regles;
    ResultatRecherche resultat;
    QSet<QString> licences; // the licences listed so far
    QSet<QString> cles;     // the keys listed so far

    // Names are matched on the search columns, while the display and the sort use nom and prenom.
    QString nomColonne(Source s) const
    {
        return s == Source::Licencies ? QStringLiteral("L.nomrecherche") : QStringLiteral("A.nomrecherche");
    }
    QString prenomColonne(Source s) const
    {
        return s == Source::Licencies ? QStringLiteral("L.prenomrecherche") : QStringLiteral("A.prenomrecherche");
    }

    // The conditions of the criteria, and the order.
    SqlStatement conditions(Source s) const
    {
        // Each fragment starts with AND because select ends in an open WHERE clause, and the
        // parameters must be added in the order of their question marks.
        SqlStatement q;
        const CriteresRecherche &c = criteres;
        const bool maitre = regles.clubMaitre;
        const QString t = s == Source::Licencies ? QStringLiteral("L") : QStringLiteral("A");
        // Only the narrowest place given counts: a club hides the department, and a department
        // hides the league.
        if (!c.club.isEmpty()) {
            q.sql +=
                maitre ? QStringLiteral(" AND (C.noclub = ? OR M.noclub = ?)") : QStringLiteral(" AND C.noclub = ?");
            // With master clubs the clause has two question marks, own club or master club, so the
            // value is bound twice.
            q.params << c.club.left(6);
            if (maitre)
                q.params << c.club.left(6);
        } else if (!c.dept.isEmpty()) {
            // The department is read from the first three characters of the club number, not from
            // a column of its own.
            q.sql += maitre ? QStringLiteral(" AND (substr(C.noclub, 1, 3) = ? OR substr(M.noclub, 1, 3) = ?)")
                            : QStringLiteral(" AND substr(C.noclub, 1, 3) = ?");
            q.params << c.dept;
            if (maitre)
                q.params << c.dept;
        } else if (!c.ligue.isEmpty()) {
            q.sql +=
                maitre ? QStringLiteral(" AND (C.noligue = ? OR M.noligue = ?)") : QStringLiteral(" AND C.noligue = ?");
            q.params << c.ligue.left(3);
            if (maitre)
                q.params << c.ligue.left(3);
        }
        // This filters on the stored category; outside the competition, ligne checks the computed
        // one as well.
        if (!c.categorie.isEmpty() && c.categorie.compare(QLatin1String("TC"), Qt::CaseInsensitive) != 0) {
            QString categorie = c.categorie;
            // The licence file knows the veterans as "VE" only.
            if (s == Source::Licencies &&
                (reference::IsCategorieVxMx(db, categorie, true) || reference::IsCategorieVxMx(db, categorie, false)))
                categorie = QStringLiteral("VE");
            q.sql += QStringLiteral(" AND %1.categorie = ?").arg(t);
            q.params << categorie;
        }
        if (!c.sexe.isEmpty()) {
            q.sql += QStringLiteral(" AND %1.sexe = ?").arg(t);
            q.params << c.sexe;
        }
        // An empty name adds no condition. The helper returns its SQL with its own parameters, and
        // both must be appended together.
        const auto name = [&](const QString &column, const QString &value) {
            if (value.isEmpty())
                return;
            const SqlStatement st = c.prefixe ? names::startsWith(column, value) : names::sameAs(column, value);
            q.sql += QStringLiteral(" AND ") + st.sql;
            q.params += st.params;
        };
        name(nomColonne(s), c.nom);
        name(prenomColonne(s), c.prenom);
        // The sort follows the kind of club the competition counts by: name, then club, then
        // category and sex.
        q.sql += QStringLiteral(" ORDER BY %1.nom").arg(t) + names::kCollate + QStringLiteral(", ") +
                 (maitre ? QStringLiteral("M.nomclub") : QStringLiteral("C.nomclub")) + names::kCollate +
                 QStringLiteral(", %1.categorie, %1.sexe").arg(t);
        return q;
    }

    // The competition and other-competition queries each hold one question mark, for the
    // competition number, which must be bound before anything the caller appends. The licence file
    // has none, and its "1 = 1" only lets the later AND fragments follow.
    QString select(Source s) const
    {
        const QString clubs = QStringLiteral("C.nomclub, M.nomclub AS nomclubmaitre");
        switch (s) {
        case Source::Competition:
            return QStringLiteral("SELECT A.noathlete, A.nom, A.prenom, A.nolicence, A.categorie, A.sexe, "
                                  "A.anneenaissance, %1 FROM tAthlete A")
                       .arg(clubs) +
                   kClubs.arg(QStringLiteral("A")) + QStringLiteral(" WHERE A.nocompetition = ?");
        case Source::Licencies:
            // The birth date is renamed to anneenaissance so that ligne can read the three sources
            // by the same field names.
            return QStringLiteral("SELECT L.nom, L.prenom, L.categorie, L.sexe, L.nolicence, L.datenaissance AS "
                                  "anneenaissance, %1 FROM tLicencie L")
                       .arg(clubs) +
                   kClubs.arg(QStringLiteral("L")) + QStringLiteral(" WHERE 1 = 1");
        case Source::Autres:
            return QStringLiteral("SELECT A.noathlete, A.nom, A.prenom, A.nolicence, A.categorie, A.sexe, "
                                  "A.anneenaissance, %1, T.nomcompetition, T.nocompetition FROM tCompetition T "
                                  "INNER JOIN tAthlete A ON T.nocompetition = A.nocompetition")
                       .arg(clubs) +
                   kClubs.arg(QStringLiteral("A")) + QStringLiteral(" WHERE T.nocompetition <> ?");
        }
        return {};
    }

    // The line of a row; nothing when the row is not retained.
    std::optional<AthleteTrouve> ligne(Source s, const QSqlQuery &q) const
    {
        const QSqlRecord r = q.record();
        const auto v = [&](const char *f) { return q.value(r.indexOf(QLatin1String(f))); };
        AthleteTrouve a;
        a.nom = nzText(v("nom")).toUpper();
        a.prenom = names::cased(nzText(v("prenom")));
        a.nomPrenom = a.nom + QLatin1Char(' ') + a.prenom;
        a.licence = nzText(v("nolicence"));
        const QString sexe = nzText(v("sexe"));
        QString categorie = nzText(v("categorie"));
        // Athletes of this competition keep their stored category; for the others it is worked out
        // again under this competition's rules.
        if (s != Source::Competition) {
            // A licensee's birth date is stored as a date (ISO text), an
            // athlete's birth as typed.
            const QString naissance = nzText(texteNaissance(v("anneenaissance")));
            const std::optional<QString> calculee =
                naissance.isEmpty() ? std::nullopt
                                    : reference::GetCategorieCalcul(db, ui, naissance, sexe, regles.reglesCategorie());
            // With "JU" stored and "SE" computed, the line shows "SE" and is flagged as changed.
            // Without a computed category the stored one stays.
            if (calculee) {
                a.categorieChangee = *calculee != categorie;
                categorie = *calculee;
            }
            // With a category asked, only the athletes of that category for
            // this competition are kept; a licence is the only criterion.
            const QString voulue = criteres.licence.isEmpty() ? criteres.categorie : QString();
            // A row whose category could not be computed is dropped too, since it cannot be shown
            // to match.
            if (!voulue.isEmpty() && voulue.compare(QLatin1String("TC"), Qt::CaseInsensitive) != 0 &&
                (!calculee || calculee->compare(voulue, Qt::CaseInsensitive) != 0))
                return std::nullopt;
        }
        // "SE" and "M" give "SEM", while a master category stands without the sex. An empty
        // category skips the lookup and leaves the sex alone.
        const bool master = !categorie.isEmpty() && reference::IsCategorieVxMx(db, categorie, false);
        a.categSexe = master ? categorie : categorie + sexe;
        const QString maitre = nzText(v("nomclubmaitre"));
        // A club without a master club is shown under its own name, even where master clubs are
        // used.
        a.nomClub = regles.clubMaitre && !maitre.isEmpty() ? maitre : nzText(v("nomclub"));
        switch (s) {
        case Source::Competition:
            // The suffix keeps athlete number 12 and licence 12 apart in the set of keys; numero()
            // relies on it being two characters long.
            a.key = nzText(v("noathlete")) + QStringLiteral("_A");
            a.noCompetition = competition.NoCompetition();
            a.nomCompetition = competition.NomCompetition();
            break;
        case Source::Licencies:
            a.key = a.licence + QStringLiteral("_L");
            a.nomCompetition = kFichierLicencie;
            break;
        case Source::Autres:
            a.key = nzText(v("noathlete")) + QStringLiteral("_A");
            a.noCompetition = v("nocompetition").toInt();
            a.nomCompetition = nzText(v("nomcompetition"));
            break;
        }
        return a;
    }

    // Lists the lines of a source not listed yet, letting window events
    // through at each; Escape stops the listing (not the search, and the key
    // stays pressed for the next look).
    void remplir(const QList<std::optional<AthleteTrouve>> &lus)
    {
        // Only the lines new to the list go to the callback, in one batch per source, including
        // those accepted before Escape broke the loop.
        QList<AthleteTrouve> ajoutees;
        for (const std::optional<AthleteTrouve> &a : lus) {
            ui.processEvents();
            if (ui.escapePressed())
                break;
            // Empty entries are rows that lire or ligne turned down.
            if (!a || a->key.isEmpty() || cles.contains(a->key))
                continue;
            cles.insert(a->key);
            if (!a->licence.isEmpty())
                licences.insert(a->licence);
            resultat.lignes << *a;
            ajoutees << *a;
        }
        if (ajout && !ajoutees.isEmpty())
            ajout(ajoutees);
    }

    // Reads a source and lists its rows; false when Escape stopped it.
    bool lire(Source s, QString sql, QVariantList params, bool licenceSeule)
    {
        // A lookup by licence shows no progress message, lets no events through and does not look
        // at Escape, as it reads one row at most.
        if (!licenceSeule)
            AfficheMessageStatut(ui, QStringLiteral("Recherche d'athlètes en cours."), true);
        QSqlQuery q = db.query(sql, params);
        if (!licenceSeule)
            AfficheMessageStatut(ui,
                                 QStringLiteral("Recherche d'athlètes en cours. Appuyer sur la touche ECHAP pour "
                                                "arrêter."),
                                 false);
        // A licence listed by an earlier source is not listed again; within a
        // source each row is its own (one person in two other competitions
        // is listed for each).
        const QSet<QString> exclues = licences;
        QList<std::optional<AthleteTrouve>> lus;
        while (q.next()) {
            // Set before any filter, so a row that is later rejected still counts as found.
            resultat.trouve = true;
            const QString licence = nzText(q.value(q.record().indexOf(QStringLiteral("nolicence"))));
            // Rows without a licence cannot be matched between sources, so such a person may be
            // listed by several of them.
            const bool deja = s != Source::Competition && !licence.isEmpty() && exclues.contains(licence);
            lus << (deja ? std::nullopt : ligne(s, q));
            if (licenceSeule)
                break;
            ui.processEvents();
            if (ui.escapePressed()) {
                resultat.interrompu = true;
                // The key must be cleared before remplir, which looks at it too and would
                // otherwise stop at its first line, losing the rows already read.
                ui.resetEscape();
                remplir(lus);
                return false;
            }
        }
        remplir(lus);
        // Also true when Escape cut short the listing in remplir, so the next source is still
        // started.
        return true;
    }
};

} // namespace

ResultatRecherche GetListeAthleteFromCritete(const cCompetition &competition, const CriteresRecherche &criteres,
                                             const AjoutLignes &ajout)
{
    WorkspaceState &state = competition.state();
    // A double quote typed in a name is looked for as two apostrophes.
    CriteresRecherche lus = criteres;
    for (QString *texte : {&lus.nom, &lus.prenom})
        texte->replace(QLatin1Char('"'), QStringLiteral("''"));
    // The search keeps a reference to the adjusted copy of the criteria, which therefore has to
    // live as long as r.
    Recherche r{competition, state.db(), state.ui(), lus, ajout, reglesCompetition(competition), {}, {}, {}};
    // An Escape pressed before the search began must not stop it.
    r.ui.resetEscape();
    r.ui.setPointer(Pointer::Busy);
    const qint32 no = competition.NoCompetition();
    if (!criteres.licence.isEmpty()) {
        // The licence alone, in the three sources in turn.
        // Each lookup only while the earlier ones found no row.
        const QString lic = criteres.licence;
        // The competition number comes first because its question mark is in the select part,
        // ahead of the licence.
        r.lire(Source::Competition, r.select(Source::Competition) + QStringLiteral(" AND A.nolicence = ?"), {no, lic},
               true);
        if (!r.resultat.trouve)
            r.lire(Source::Licencies, r.select(Source::Licencies) + QStringLiteral(" AND L.nolicence = ?"), {lic},
                   true);
        if (!r.resultat.trouve) {
            // The athlete record made last wins.
            r.lire(Source::Autres,
                   r.select(Source::Autres) + QStringLiteral(" AND A.nolicence = ? ORDER BY A.noathlete DESC"),
                   {no, lic}, true);
        }
    } else {
        // Each source is paired with the parameters its select part needs; those of the conditions
        // are added behind them.
        const std::pair<Source, QVariantList> sources[] = {
            {Source::Competition, {no}}, {Source::Licencies, {}}, {Source::Autres, {no}}};
        for (const auto &[source, head] : sources) {
            SqlStatement q{r.select(source), head};
            q += r.conditions(source);
            // An Escape seen while reading also gives up the sources not yet searched.
            if (!r.lire(source, q.sql, q.params, false))
                break;
        }
    }
    AfficheMessageStatut(r.ui, QString(), false);
    r.ui.setPointer(Pointer::Default);
    // A plain return would copy the member, so it is moved out explicitly; r is not used
    // afterwards.
    return std::move(r.resultat);
}

} // namespace qp::athletes
