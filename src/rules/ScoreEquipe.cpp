#include "rules/ScoreEquipe.h"

#include "core/HelpersListe.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "core/TimeArithmetic.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "rules/LignesClassees.h"
#include "rules/StoredValues.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qp::rules
{

namespace
{

using stored::text;

// The criteria on athletes, each only when set; aliases a (athlete),
// e (entry) and eq (team).
SqlStatement conditionsAthlete(Database &db, const CriteresFiltreEquipe &c)
{
    SqlStatement s;
    if (!c.typeParticipant.isEmpty()) {
        s.sql += QStringLiteral(" AND eq.TypeParticipant = ?");
        s.params << c.typeParticipant;
    }
    if (!c.commentaire.isEmpty()) {
        s.sql += QStringLiteral(" AND e.Commentaire = ?");
        s.params << c.commentaire;
    }
    const SqlInList categories = reference::GetSqlInCategorie(db, c.categories);
    if (!categories.isEmpty()) {
        s.sql += QStringLiteral(" AND a.Categorie IN ") + categories.placeholders;
        s.params += categories.values;
    }
    const SqlInList licences = GetSqlInListe(c.typeLicences);
    if (!licences.isEmpty()) {
        s.sql += QStringLiteral(" AND a.TypeLicence IN ") + licences.placeholders;
        s.params += licences.values;
    }
    if (!c.sexe.isEmpty()) {
        s.sql += QStringLiteral(" AND a.Sexe = ?");
        s.params << c.sexe;
    }
    return s;
}

const QString kJointuresScore =
    QStringLiteral(" FROM tResultat r INNER JOIN tEngagement_Individuel e ON e.NoEngagement = r.NoEngagement"
                   " INNER JOIN tAthlete a ON a.NoAthlete = e.NoAthlete"
                   " LEFT JOIN tEquipe eq ON eq.NoEquipe = e.NoEquipe"
                   " LEFT JOIN tDept d ON d.NoDept = eq.NoDept"
                   " LEFT JOIN tLigue l ON l.NoLigue = d.NoLigue");

qint32 entierOuZero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

// A text column whose few values repeat row after row, each value's text
// made once and shared (a Null as Statement::text reads it).
class TextesRepetes
{
public:
    TextesRepetes(const Statement &q, int colonne) : m_q(q), m_colonne(colonne) {}
    QString texte()
    {
        const QByteArrayView octets = m_q.utf8(m_colonne);
        for (const auto &[lu, texte] : m_vus)
            if (lu == octets && lu.isNull() == octets.isNull())
                return texte;
        QString texte = m_q.text(m_colonne);
        if (m_vus.size() < 8)
            m_vus.emplace_back(octets.toByteArray(), texte);
        return texte;
    }

private:
    const Statement &m_q;
    int m_colonne;
    std::vector<std::pair<QByteArray, QString>> m_vus;
};

QString nomPrenom(const IdentiteCandidat &c)
{
    QString s = c.nom + QLatin1Char(' ') + c.prenom;
    const QString nat = text(c.nationalite);
    if (!nat.isEmpty() && nat != QLatin1String("Fra"))
        s += QStringLiteral(" (") + nat + QLatin1Char(')');
    return s;
}

} // namespace

QString FormaterPerformanceEquipe(const QString &masque, const QVariant &valeur, QList<Finding> *findings)
{
    try {
        return FormaterPerformance(masque, text(valeur)).texte;
    } catch (const Error &e) {
        if (findings)
            findings->append({.message = e.number() - kErrorBase, .context = text(valeur)});
        return {};
    }
}

CandidatsCourse::CandidatsCourse(Database &db, const ReglesEquipe &regles, const CriteresFiltreEquipe &criteres,
                                 LectureCandidats lecture)
    : m_regles(regles), m_detail(lecture == LectureCandidats::Detail)
{
    // The columns the scoring reads, then the team's name under the method,
    // then, for the detailed print, who the athlete is. The team, its
    // department and its league are each joined on their key, so that a join
    // left out changes no row: only those the columns or the criteria use
    // are made.
    const bool detail = m_detail;
    const bool parNomEquipe = regles.methode == MethodeComposition::Club && regles.compositionAuto;
    const bool ligue = regles.methode == MethodeComposition::Ligue;
    const bool dept = regles.methode == MethodeComposition::Dept;
    QString sql = QStringLiteral("SELECT r.NoResultat, r.NoEngagement, a.NoAthlete, r.TpsOfficiel, r.PerformanceN, "
                                 "r.Place, e.Dossard, a.Sexe, a.CodeEtranger, e.TypeEngagement, e.NoEquipe");
    if (parNomEquipe)
        sql += QStringLiteral(", eq.NomEquipe");
    else if (ligue)
        sql += QStringLiteral(", l.NomLigue");
    else if (dept)
        sql += QStringLiteral(", d.NomDept");
    const int colonneDetail = parNomEquipe || ligue || dept ? 12 : 11;
    if (detail)
        sql += QStringLiteral(", a.Nom, a.Prenom, a.Nationalite, a.Categorie, a.AnneeNaissance");
    sql += QStringLiteral(" FROM tResultat r INNER JOIN tEngagement_Individuel e ON e.NoEngagement = r.NoEngagement"
                          " INNER JOIN tAthlete a ON a.NoAthlete = e.NoAthlete");
    if (parNomEquipe || ligue || dept || !criteres.typeParticipant.isEmpty())
        sql += QStringLiteral(" LEFT JOIN tEquipe eq ON eq.NoEquipe = e.NoEquipe");
    if (ligue || dept)
        sql += QStringLiteral(" LEFT JOIN tDept d ON d.NoDept = eq.NoDept");
    if (ligue)
        sql += QStringLiteral(" LEFT JOIN tLigue l ON l.NoLigue = d.NoLigue");
    sql += QStringLiteral(" WHERE r.NoCourse = ? AND COALESCE(e.Hc, 0) = 0");
    QVariantList params{regles.noCourse};
    if (regles.classementPlace)
        sql += QStringLiteral(" AND r.Place < %1 AND r.Place IS NOT NULL").arg(kPlaceMaxi);
    else
        sql += QStringLiteral(" AND r.PerformanceN <> %1 AND r.PerformanceN IS NOT NULL AND r.PerformanceN <> 0")
                   .arg(kPerformanceVide);
    const SqlStatement filtre = conditionsAthlete(db, criteres);
    sql += filtre.sql;
    params += filtre.params;
    // Equal places or times: by place (the placed results first), then in
    // the order the results were typed.
    QString ordre;
    if (regles.classementPlace)
        ordre = QStringLiteral(" ORDER BY ") + ordrePlaces(QStringLiteral("r"), QStringLiteral("Place")) +
                QStringLiteral(", r.NoResultat");
    else
        ordre = QStringLiteral(" ORDER BY ") +
                (regles.modeTempsReel ? QStringLiteral("r.TpsOfficiel") : QStringLiteral("r.PerformanceN")) +
                (regles.epreuveDuree ? QStringLiteral(" DESC") : QString()) + QStringLiteral(", ") +
                ordrePlaces(QStringLiteral("r"), QStringLiteral("Place")) + QStringLiteral(", r.NoResultat");

    // Read straight from the engine (a race of thousands of results); a Null
    // column reads as a Null text, as the program's queries read it. The rows
    // come unsorted and are put in that order here, the engine's sort of
    // whole rows costing more than the rest of the reading: whole numbers
    // and Nulls compare as the engine compares them (Null first; an empty
    // place after the others, as the order asks), and the result number
    // settles every tie. A key of another kind (a decimal or a
    // text typed into the column) leaves the sort to the engine.
    const int colonnePerf = regles.modeTempsReel ? 3 : 4;
    const bool perfDecroissante = !regles.classementPlace && regles.epreuveDuree;
    struct Cle {
        qint64 perf = 0;
        qint64 place = 0;
        qint64 noResultat = 0;
        bool perfNulle = false;
        bool placeNulle = false;
        qsizetype lu = 0; // the candidate's rank in the reading
    };
    QList<Candidat> lus;
    QList<IdentiteCandidat> identites;
    QList<Cle> cles;
    // Each candidate's team as the method finds it: the entry's team
    // number, or the name of its team, league or department.
    QList<QVariant> equipes;
    const auto lire = [&](const QString &texte, bool trier) {
        Statement q(db, texte);
        q.select(params);
        // Each column's kind is asked once: the engine's answers cost more
        // than the rest of a row. A Null column reads as a Null text, as
        // the program's queries read it.
        using Kind = Statement::Kind;
        const QVariant nul(QMetaType::fromType<QString>());
        const auto valeur = [&q, &nul](int i, Kind k) -> QVariant {
            switch (k) {
            case Kind::Null:
                return nul;
            case Kind::Integer:
                return q.integer(i);
            default:
                return q.value(i);
            }
        };
        // A whole number read straight, anything else as its value reads.
        const auto entierOuZeroLu = [&q, &valeur](int i, Kind k) {
            switch (k) {
            case Kind::Null:
                return qint32(0);
            case Kind::Integer:
                return static_cast<qint32>(q.integer(i));
            default:
                return entierOuZero(valeur(i, k));
            }
        };
        const auto entier = [](Kind k) { return k == Kind::Null || k == Kind::Integer; };
        const int colonneEquipe = parNomEquipe || ligue || dept ? 11 : 10;
        // The sex and the entry type repeat from row to row: each text is
        // made once and shared.
        TextesRepetes sexes(q, 7);
        TextesRepetes types(q, 9);
        while (q.next()) {
            const Kind place = q.kind(5);
            // Each value read once: the performance the ranking counts, the
            // place and the result's key serve the sort and the candidate.
            const Kind compte = q.kind(colonnePerf);
            const qint64 noResultat = q.integer(0);
            // (Only whole numbers are read as such: a value read as another
            // kind would be converted, its kind no longer known.)
            const qint64 placeLue = place == Kind::Integer ? q.integer(5) : 0;
            const qint64 perfLue = compte == Kind::Integer ? q.integer(colonnePerf) : 0;
            if (trier) {
                if (!entier(place) || (!regles.classementPlace && !entier(compte)))
                    return false;
                cles.append({.perf = regles.classementPlace ? 0 : perfLue,
                             .place = placeLue,
                             .noResultat = noResultat,
                             .perfNulle = !regles.classementPlace && compte == Kind::Null,
                             .placeNulle = place == Kind::Null,
                             .lu = lus.size()});
            }
            Candidat c;
            c.noResultat = static_cast<qint32>(noResultat);
            c.noEngagement = static_cast<qint32>(q.integer(1));
            c.noAthlete = static_cast<qint32>(q.integer(2));
            c.performance =
                compte == Kind::Integer ? static_cast<qint32>(perfLue) : entierOuZeroLu(colonnePerf, compte);
            c.place = place == Kind::Integer ? static_cast<qint32>(placeLue) : entierOuZeroLu(5, place);
            c.dossard = valeur(6, q.kind(6));
            c.sexe = sexes.texte();
            c.codeEtranger = entierOuZeroLu(8, q.kind(8));
            const Kind type = q.kind(9);
            c.typeEngagement = type == Kind::Text ? QVariant(types.texte()) : valeur(9, type);
            equipes.append(valeur(colonneEquipe, q.kind(colonneEquipe)));
            if (detail)
                identites.append({.nom = q.text(colonneDetail),
                                  .prenom = q.text(colonneDetail + 1),
                                  .nationalite = valeur(colonneDetail + 2, q.kind(colonneDetail + 2)),
                                  .categorie = valeur(colonneDetail + 3, q.kind(colonneDetail + 3)),
                                  .anneeNaissance = valeur(colonneDetail + 4, q.kind(colonneDetail + 4))});
            lus.append(std::move(c));
        }
        return true;
    };
    QList<qsizetype> rangs;
    if (lire(sql, true)) {
        // -1, 0 or 1 as the engine orders two values of a key, Null first.
        const auto comparer = [](bool nulA, qint64 a, bool nulB, qint64 b) {
            if (nulA || nulB)
                return int(nulB) - int(nulA);
            return a < b ? -1 : (a > b ? 1 : 0);
        };
        // The keys sorted in place, each with its candidate's rank read.
        std::sort(cles.begin(), cles.end(), [&](const Cle &a, const Cle &b) {
            if (!regles.classementPlace) {
                const int perf = comparer(a.perfNulle, a.perf, b.perfNulle, b.perf);
                if (perf != 0)
                    return perfDecroissante ? perf > 0 : perf < 0;
            }
            // The placed results first.
            if (const int place = comparer(b.placeNulle, a.place, a.placeNulle, b.place); place != 0)
                return place < 0;
            return a.noResultat < b.noResultat;
        });
        rangs.reserve(cles.size());
        for (const Cle &cle : std::as_const(cles))
            rangs << cle.lu;
    } else {
        lus.clear();
        identites.clear();
        cles.clear();
        equipes.clear();
        lire(sql + ordre, false);
        rangs.resize(lus.size());
        for (qsizetype i = 0; i < rangs.size(); ++i)
            rangs[i] = i;
    }

    // The candidates stay where they were read; the lists by team follow
    // the scoring order.
    m_candidats = std::move(lus);
    m_identites = std::move(identites);
    for (const qsizetype i : std::as_const(rangs)) {
        const QVariant &equipe = equipes.at(i);
        if (regles.methode == MethodeComposition::Autre || equipe.isNull())
            continue;
        if (regles.methode == MethodeComposition::Club && !regles.compositionAuto)
            m_parEquipe[equipe.toInt()] << i;
        else
            m_parNom[names::fold(equipe.toString())] << i;
    }
    m_ordre = std::move(rangs);
}

QList<qsizetype> CandidatsCourse::pour(const ResultatEquipeRow &row) const
{
    switch (m_regles.methode) {
    case MethodeComposition::Club:
        if (!m_regles.compositionAuto)
            return row.noEquipe.isNull() ? QList<qsizetype>{} : m_parEquipe.value(row.noEquipe.toInt());
        [[fallthrough]];
    case MethodeComposition::Ligue:
    case MethodeComposition::Dept:
        return m_parNom.value(names::fold(row.nomEquipe));
    case MethodeComposition::Autre:
        break;
    }
    return m_ordre;
}

std::optional<QHash<qint32, qint32>> GetPlaceFiltre(Database &db, const ReglesEquipe &regles,
                                                    const CriteresFiltreEquipe &criteres)
{
    CriteresFiltreEquipe surAthletes = criteres;
    surAthletes.equipeTouteClasse = false;
    const SqlStatement filtre = conditionsAthlete(db, surAthletes);
    if (filtre.sql.isEmpty())
        return std::nullopt;
    // Every result of the race, not only this workstation's range.
    QVariantList params{regles.noCourse};
    params += filtre.params;
    // The ranked results alone, in place order: a result without a place
    // (its place cleared, a finisher not yet numbered) is ranked nowhere, and
    // counted ahead of the placed ones it would put every finisher of the
    // filter one place down.
    QSqlQuery q =
        db.query(QStringLiteral("SELECT a.NoAthlete") + kJointuresScore +
                     QStringLiteral(" WHERE r.NoCourse = ? AND COALESCE(e.Hc, 0) = 0 AND ") + conditionLigneClassee() +
                     filtre.sql + QStringLiteral(" ORDER BY ") + ordrePlaces() + QStringLiteral(", r.NoResultat"),
                 params);
    QHash<qint32, qint32> places;
    qint32 position = 0;
    while (q.next()) {
        ++position;
        const qint32 noAthlete = q.value(0).toInt();
        if (!places.contains(noAthlete))
            places.insert(noAthlete, regles.epAdapteJeune ? 1 : position);
    }
    return places;
}

CumulEquipe CalculerCumulEquipe(const ReglesEquipe &regles, CandidatsCourse &candidats, const ResultatEquipeRow &row,
                                QSet<qint32> &pris, const std::optional<QHash<qint32, qint32>> &placesFiltre,
                                QList<Finding> *findings)
{
    CumulEquipe cumul;
    CompteursEquipe compteurs;
    qint32 comptants = 0;
    qint64 sommePlaces = 0;
    qint64 sommePerf = 0;
    qint32 dernierePlace = 0;
    qint32 dernierePerf = 0;
    bool manquant = false;
    const QString masque = regles.masque();

    for (const qsizetype i : candidats.pour(row)) {
        Candidat &c = candidats.at(i);
        if (pris.contains(c.noAthlete))
            continue;
        const QString typeEng = text(c.typeEngagement);
        if (!IsAthleteComposeResEquipe(regles, {c.sexe, typeEng, c.codeEtranger}, 1, compteurs)) {
            if (!regles.compositionAuto && typeEng != QLatin1String("I") && typeEng != QLatin1String("-")) {
                c.typeEngagement = QStringLiteral("-");
                cumul.engagementsRefuses << c.noEngagement;
            }
            continue;
        }
        pris.insert(c.noAthlete);
        qint32 perf = c.performance;
        if (perf == kPerformanceVide)
            perf = 0;
        const qint32 place = placesFiltre ? placesFiltre->value(c.noAthlete, 0) : c.place;

        MembreEquipe m;
        m.noResultat = c.noResultat;
        m.place = place;
        m.performanceN = perf;
        m.dossard = c.dossard;
        const IdentiteCandidat *identite = candidats.identite(i);
        if (identite) {
            m.nomPrenom = nomPrenom(*identite);
            m.categorie = identite->categorie;
            m.anneeNaissance = identite->anneeNaissance;
        }
        m.sexe = c.sexe;

        // "place (bib)" or "performance (bib)", written straight into its list.
        const auto ajouterEntree = [&](QString &liste) {
            if (!liste.isEmpty())
                liste += QStringLiteral(", ");
            if (regles.classementPlace)
                liste += QString::number(place);
            else
                liste += FormaterPerformanceEquipe(masque, perf, findings);
            liste += QStringLiteral(" (");
            if (c.dossard.typeId() == QMetaType::LongLong)
                liste += QString::number(c.dossard.toLongLong());
            else
                liste += text(c.dossard);
            liste += QLatin1Char(')');
        };
        if (comptants < regles.nbAthleteComptantEq) {
            ++comptants;
            if ((regles.classementPlace && place == 0) || (!regles.classementPlace && perf == 0))
                manquant = true;
            if (perf != 0)
                sommePerf = regles.epreuveDuree ? sommePerf + perf : AjouterTemps(qint32(sommePerf), perf);
            sommePlaces += place;
            ajouterEntree(cumul.detailC);
            if (compteurs.membres == regles.nbAthleteComptantEq) {
                dernierePlace = place;
                dernierePerf = perf;
            }
            m.comptant = true;
        } else {
            ajouterEntree(cumul.detailNc);
        }
        cumul.membres << std::move(m);
        if (!regles.compositionAuto && typeEng == QLatin1String("-")) {
            c.typeEngagement = QVariant();
            cumul.engagementsRepris << c.noEngagement;
        }
    }

    cumul.complete = !manquant && comptants == regles.nbAthleteComptantEq;
    if (cumul.complete) {
        cumul.performanceCumulN = sommePerf != 0 ? sommePerf : regles.performanceVide();
        cumul.performanceCumul =
            sommePerf != 0 ? QVariant(FormaterPerformanceEquipe(masque, sommePerf, findings)) : QVariant();
        // In an adapted youth event the result typed for the team stays.
        // The mark of a team once incomplete ("Nc") is no result typed: the
        // team now complete would rank first on it.
        if (regles.epAdapteJeune && !row.placeCumulN.isNull() &&
            row.placeCumulN.toDouble() < double(kPerformanceVide)) {
            cumul.placeCumul = row.placeCumul;
            cumul.placeCumulN = row.placeCumulN;
        } else {
            cumul.placeCumul = sommePlaces != 0 ? QVariant(QString::number(sommePlaces)) : QVariant();
            cumul.placeCumulN = sommePlaces != 0 ? QVariant(double(sommePlaces)) : QVariant();
        }
        cumul.lastPlace = dernierePlace;
        cumul.lastPerfN = dernierePerf;
    } else {
        cumul.performanceCumulN = regles.performanceVide();
        cumul.performanceCumul = QStringLiteral("Nc");
        cumul.placeCumul = QStringLiteral("Nc");
        cumul.placeCumulN = double(kPerformanceVide);
        cumul.lastPlace = QVariant();
        cumul.lastPerfN = QVariant();
    }
    return cumul;
}

} // namespace qp::rules
