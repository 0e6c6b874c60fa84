/*
 * Gives rows of tQualifiable a one-letter validity code and stores it with the level checked.
 * CalculCritereValid reads the chosen rows into memory, then takes them one by one: LecteurCritere
 * finds the letter, TestDoublon compares the row with others that carry the same letter, and the
 * result is written before the next row is looked at. That order matters, since the duplicate test
 * reads the stored codes. CodeValidite gives the letter of a single row without the duplicate test
 * or any write. The last two functions shape a performance or a date as typed.
 */
#include "qualification/CritereValid.h"

#include "core/Names.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "platform/Database.h"

#include <QHash>
#include <cmath>
#include <map>
#include <memory>

namespace qp::qualification
{

namespace
{

// Stands for a missing performance where the lower value wins, so that it loses to any smaller
// number; in a duration event a missing one counts as 0 instead.
constexpr qint32 kPerfVide = 99999999;

// A value as text, a missing one as the empty text (never a Null parameter).
QString texte(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("") : v.toString();
}

bool vide(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty();
}

// A stored performance, or the worst value of its direction when missing.
qint64 perfOuPire(const QVariant &perf, bool duree)
{
    return perf.isNull() ? (duree ? 0 : kPerfVide) : perf.toLongLong();
}

} // namespace

const QStringList &nomsNiveaux()
{
    static const QStringList noms = {QStringLiteral("Départemental"), QStringLiteral("Régional"),
                                     QStringLiteral("InterRégional"), QStringLiteral("National"),
                                     QStringLiteral("Europe"),        QStringLiteral("Mondial")};
    return noms;
}

QStringList GetListeCritereValid()
{
    // The letter that opens an entry is the one stored in criterevalid. LecteurCritere gives them
    // all except D, which comes from TestDoublon.
    return {QStringLiteral("Q qualifié valide"),
            QStringLiteral("L licence invalide"),
            QStringLiteral("N licence non saisie"),
            QStringLiteral("I licence incohérente"),
            QStringLiteral("T licence <> COMP"),
            QStringLiteral("D doublon sur l'épreuve"),
            QStringLiteral("C catégorie absente ou non officielle"),
            QStringLiteral("S sexe incohérent"),
            QStringLiteral("_ non qualifié"),
            QString()};
}

LigneCritere LigneCritere::depuisLigne(const QVariantMap &ligne)
{
    // An absent column gives an invalid value, which vide() and texte() treat like a Null; without
    // "noqualifiable" the number is 0.
    LigneCritere l;
    l.noQualifiable = ligne.value(QStringLiteral("noqualifiable")).toLongLong();
    l.codeAppel = ligne.value(QStringLiteral("codeappel"));
    l.categorie = ligne.value(QStringLiteral("categorie"));
    l.sexe = ligne.value(QStringLiteral("sexe"));
    l.performanceN = ligne.value(QStringLiteral("performancen"));
    l.noLicence = ligne.value(QStringLiteral("nolicence"));
    l.nom = ligne.value(QStringLiteral("nom"));
    l.prenom = ligne.value(QStringLiteral("prenom"));
    l.nomCourse = ligne.value(QStringLiteral("nomcourse"));
    l.qualif = ligne.value(QStringLiteral("qualif"));
    l.epreuveDuree = Database::fromStored(ligne.value(QStringLiteral("epreuveduree")));
    return l;
}

QString GetPerfMinQualif(Database &db, const QVariant &codeAppel, const QVariant &categorie, const QVariant &sexe,
                         int niveau)
{
    if (vide(codeAppel))
        return {};
    // The first matching row wins, whatever its competition type.
    return texte(db.scalar(QStringLiteral("SELECT perfmin FROM tClassementQualif WHERE codeappel = ? AND "
                                          "categorie = ? AND sexe = ? AND niveaucompet = ? ORDER BY rowid LIMIT 1"),
                           {texte(codeAppel), texte(categorie), texte(sexe), QString::number(niveau)}));
}

QString CacheMinimum::minimum(Database &db, const QVariant &codeAppel, const QVariant &categorie, const QVariant &sexe,
                              int niveau)
{
    const QStringList cle = {texte(codeAppel), texte(categorie), texte(sexe), QString::number(niveau)};
    // One entry is kept, the last key asked for, so the gain depends on rows arriving grouped by
    // event, category and sex. An empty minimum is remembered too. The key is set after the query:
    // if that throws, the old key still goes with the old minimum.
    if (m_cle != cle) {
        m_minimum = GetPerfMinQualif(db, codeAppel, categorie, sexe, niveau);
        m_cle = cle;
    }
    return m_minimum;
}

bool IsPerfQualifiante(Database &db, CacheMinimum &cache, int niveau, const LigneCritere &ligne)
{
    // With no event code there is no minimum to look up, so the row's own qualification mark
    // decides, compared exactly, case included.
    if (vide(ligne.codeAppel)) {
        const QString q = texte(ligne.qualif);
        return q == u"qi" || q == u"qe" || q == u"q";
    }
    const QString minimum = cache.minimum(db, ligne.codeAppel, ligne.categorie, ligne.sexe, niveau);
    // No minimum for this event, category, sex and level means not qualified, however good the
    // performance.
    if (minimum.isEmpty())
        return false;
    const qint64 seuil = ExtraireNombre(minimum);
    const qint64 perf = perfOuPire(ligne.performanceN, ligne.epreuveDuree);
    // Equality qualifies both ways. Against a minimum of 3500, 3500 passes in either kind of
    // event, 3501 passes only in a duration event and 3499 only in the other. A missing
    // performance then compares as 0 or 99999999 and fails.
    return ligne.epreuveDuree ? perf >= seuil : perf <= seuil;
}

namespace
{

// What the check reads of a licensee.
struct Licencie {
    // Filled by position in licencie(): keep the order of the SELECT in LecteurCritere's
    // constructor.
    QString nom, prenom, sexe, typeLicence;
};

// Holds the prepared licence query and the remembered minimum and categories, so one object should
// serve a whole run. Changes made to those reference tables meanwhile may go unseen.
class LecteurCritere
{
public:
    LecteurCritere(Database &db, int niveau)
        : m_db(db), m_niveau(niveau),
          m_licencie(db, QStringLiteral("SELECT nom, prenom, sexe, typelicence FROM tLicencie WHERE nolicence = ?"))
    {
    }

    QString code(const LigneCritere &l)
    {
        // The tests run in a fixed order and the first that fails gives the letter: a row with
        // neither licence nor official category gets N, not C. The "x" mark comes before them all
        // and forces Q even without a qualifying performance.
        if (texte(l.qualif).compare(QLatin1String("x"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Q");
        if (!IsPerfQualifiante(m_db, m_cache, m_niveau, l))
            return QStringLiteral("_");
        if (vide(l.noLicence))
            return QStringLiteral("N");
        const std::optional<Licencie> lic = licencie(texte(l.noLicence));
        if (!lic)
            return QStringLiteral("L");
        // Four characters of the name and one of the first name are enough: MARTIN and MARTINEZ
        // agree on MART. Case counts here, unlike in the sex test below, so Martin does not match
        // MARTIN.
        if (texte(l.nom).left(4) != lic->nom.left(4) || texte(l.prenom).left(1) != lic->prenom.left(1))
            return QStringLiteral("I");
        if (texte(l.sexe).compare(lic->sexe, Qt::CaseInsensitive) != 0)
            return QStringLiteral("S");
        if (!categorieOfficielle(texte(l.categorie)))
            return QStringLiteral("C");
        if (lic->typeLicence != u"COMP")
            return QStringLiteral("T");
        return QStringLiteral("Q");
    }

private:
    // The licence is bound, so no licence breaks the look-up; a failure of
    // the database fails the run rather than passing for an unknown licence.
    std::optional<Licencie> licencie(const QString &noLicence)
    {
        m_licencie.select({noLicence});
        if (!m_licencie.next())
            return std::nullopt;
        return Licencie{m_licencie.text(0), m_licencie.text(1), m_licencie.text(2), m_licencie.text(3)};
    }

    bool categorieOfficielle(const QString &categorie)
    {
        // Keyed in upper case, so spellings that differ only by case share one answer; a negative
        // answer is remembered as well. An empty category is refused without a query.
        const auto it = m_categories.constFind(categorie.toUpper());
        if (it != m_categories.constEnd())
            return *it;
        const bool officielle =
            !categorie.isEmpty() &&
            !m_db.scalar(QStringLiteral("SELECT categorie FROM tCategorie WHERE categorie = ? AND categofficiel <> 0"),
                         {categorie})
                 .isNull();
        m_categories.insert(categorie.toUpper(), officielle);
        return officielle;
    }

    Database &m_db;
    int m_niveau;
    CacheMinimum m_cache;
    Statement m_licencie;
    QHash<QString, bool> m_categories;
};

// The duplicate test of a row that has just been given `code`: among the
// rows of the same athlete, event and race that carry the same code, the
// best performance keeps the code and every other gets "D".
class TestDoublon
{
public:
    TestDoublon(Database &db, const TriQualifiables &tri)
        : m_db(db), m_ecrire(db, QStringLiteral("UPDATE tQualifiable SET criterevalid = ? WHERE noqualifiable = ?"))
    {
        // The request is built just for its ORDER BY clause, which must be present, to be put
        // after the duplicates' own SELECT. The sort has an effect on the result: among equally
        // good duplicates, the first one read is preferred.
        const SqlStatement ordre = GetReqQualifiable(nullptr, tri);
        m_tri = ordre.sql.mid(ordre.sql.lastIndexOf(QLatin1String(" ORDER BY ")));
        // The club's name is read only when the rows are sorted by it.
        m_source = tri.champ.compare(QLatin1String("nomclub"), Qt::CaseInsensitive) == 0
                       ? selectQualifiables(nullptr).sql
                       : QStringLiteral("SELECT q.* FROM tQualifiable q WHERE 1 = 1");
    }

    // The code the row keeps.
    QString appliquer(const LigneCritere &l, const QString &code)
    {
        // The condition has a few shapes (which values the row holds): one
        // prepared statement each, kept for the run. An emptied cell holds
        // no value, as a Null: rows whose licence cells were emptied would
        // otherwise all be taken for one athlete, and all but one marked D.
        const bool licence = !vide(l.noLicence);
        const QVariant *termes[] = {&l.nom, &l.prenom, &l.categorie, &l.sexe};
        // One bit for each part of the condition: 1 for the licence, 2, 4, 8 and 16 for name,
        // first name, category and sex, 64 for the event code. A row with no licence and no
        // category but the rest filled gives 2 + 4 + 16 + 64 = 86; one with licence and event code
        // gives 65.
        int forme = licence ? 1 : 0;
        if (!licence)
            for (int i = 0; i < 4; ++i)
                forme |= vide(*termes[i]) ? 0 : 2 << i;
        forme |= vide(l.codeAppel) ? 0 : 64;
        // The names are the same whatever their accents and case; the race
        // whatever its case, accented capitals included (the engine's NOCASE
        // folds plain letters only): read by its primary form, then compared.
        const QString course = texte(l.nomCourse);
        QVariantList params;
        params.reserve(9);
        if (licence) {
            params << l.noLicence.toString();
        } else {
            // The values follow the order of the placeholders in the conditions built below. An
            // empty term adds no value, because its condition is IS NULL and has no placeholder.
            for (int i = 0; i < 4; ++i)
                if (!vide(*termes[i]))
                    params << (i < 2 ? names::fold(termes[i]->toString()) : termes[i]->toString());
        }
        if (forme & 64)
            params << l.codeAppel.toString();
        params << names::fold(course) << code << l.noQualifiable;
        std::unique_ptr<Statement> &requete = m_requetes[forme];
        if (!requete) {
            static const char *const kChamps[] = {"nom", "prenom", "categorie", "sexe"};
            QString conditions;
            if (licence) {
                conditions += QStringLiteral(" AND q.nolicence = ?");
            } else {
                // The order of kChamps must stay that of termes, as the same index picks the bit,
                // the column and the bound value.
                for (int i = 0; i < 4; ++i) {
                    const QString champ = QStringLiteral("q.") + QLatin1String(kChamps[i]);
                    if (!(forme & (2 << i)))
                        conditions += QStringLiteral(" AND %1 IS NULL").arg(champ);
                    else if (i < 2)
                        conditions += QStringLiteral(" AND %1 = ?").arg(names::folded(champ));
                    else
                        conditions += QStringLiteral(" AND %1 = ?").arg(champ);
                }
            }
            if (forme & 64)
                conditions += QStringLiteral(" AND q.codeappel = ?");
            // Compares with the codes as stored now: those this run has already written, and for
            // rows not yet reached those left from before. The row itself is excluded.
            conditions += QStringLiteral(" AND %1 = ? AND q.criterevalid = ? AND q.noqualifiable <> ?")
                              .arg(names::folded(u"q.nomcourse"));
            requete = std::make_unique<Statement>(
                m_db, QStringLiteral("SELECT noqualifiable, performancen, epreuveduree, nomcourse FROM (") + m_source +
                          conditions + QStringLiteral(") AS l") + m_tri);
        }
        requete->select(params);
        struct Doublon {
            qint64 no;
            QVariant perf;
            bool duree;
        };
        // The matches are all read before the updates below, which change the very column the
        // query filters on.
        QList<Doublon> doublons;
        while (requete->next())
            if (requete->text(3).compare(course, Qt::CaseInsensitive) == 0)
                doublons.append({requete->integer(0), requete->value(1), requete->integer(2) != 0});
        if (doublons.isEmpty())
            return code;

        // The candidate: the current row, replaced by a strictly better
        // performance only; of equal ones the candidate stays, so that the
        // row processed last keeps the code.
        qint64 candidat = l.noQualifiable;
        // Starts from the row being processed, even when its performance is missing; a duplicate
        // without a performance cannot replace it.
        QVariant perfCandidat = l.performanceN;
        for (const Doublon &d : doublons) {
            if (d.perf.isNull())
                continue;
            const qint64 p = d.perf.toLongLong();
            const qint64 c = perfOuPire(perfCandidat, d.duree);
            // Strict comparison: with 3600 for the current row and two duplicates at 3550, the
            // first one read becomes the candidate and the second does not displace it.
            if (d.duree ? p > c : p < c) {
                candidat = d.no;
                perfCandidat = d.perf;
            }
        }
        // Updates the other rows only; the current row's code is returned for the caller to write.
        // With times 3600, 3500 and 3550 processed in that order and no earlier codes, the second
        // row turns the first to D, then the third finds the second better and gets D itself.
        for (const Doublon &d : doublons)
            m_ecrire.exec({d.no == candidat ? code : QStringLiteral("D"), d.no});
        return candidat == l.noQualifiable ? code : QStringLiteral("D");
    }

private:
    Database &m_db;
    QString m_tri;
    QString m_source;
    Statement m_ecrire;
    std::map<int, std::unique_ptr<Statement>> m_requetes; // by the shape of the condition
};

} // namespace

QString CodeValidite(Database &db, int niveau, const LigneCritere &ligne)
{
    // A new reader for each call, so nothing is remembered from one call to the next, and D is not
    // among the possible answers.
    LecteurCritere lecteur(db, niveau);
    return lecteur.code(ligne);
}

void CalculCritereValid(Database &db, const OptionsCalculCritere &options)
{
    // The preliminary sort groups rows with the same event, category and sex, which is what lets
    // CacheMinimum reuse its single entry.
    SqlStatement req = GetReqQualifiable(options.noQualifiable ? nullptr : options.filtre, options.tri,
                                         TriPrealable::CodeCategorieSexe);
    // A single row asked for by number takes precedence: the filter and the sort are then left out
    // of the request.
    if (options.noQualifiable) {
        req = selectQualifiables(nullptr);
        req.sql += QStringLiteral(" AND q.noqualifiable = ?");
        req.params << *options.noQualifiable;
    }
    // Only the fields the check reads.
    static const QStringList kChamps = {"noqualifiable", "codeappel", "categorie",   "sexe",
                                        "performancen",  "nolicence", "nom",         "prenom",
                                        "nomcourse",     "qualif",    "epreuveduree"};
    // The request comes in two shapes. One that opens with "SELECT * FROM (" has its first 8
    // characters, "SELECT *", replaced by the field list; any other is wrapped as a subquery. The
    // order of kChamps fixes the column numbers 0 to 10 read below.
    if (req.sql.startsWith(QLatin1String("SELECT * FROM (")))
        req.sql = QStringLiteral("SELECT ") + kChamps.join(QStringLiteral(", ")) + req.sql.mid(8);
    else
        req.sql = QStringLiteral("SELECT ") + kChamps.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + req.sql +
                  QStringLiteral(") AS l");
    // Opened before the rows are read and committed after the last one, so an exception on the way
    // leaves before the commit.
    Transaction t(db);
    QList<LigneCritere> lignes;
    {
        // The block ends the reading statement before the same table is updated.
        Statement lecture(db, req.sql);
        lecture.select(req.params);
        while (lecture.next()) {
            LigneCritere l;
            l.noQualifiable = lecture.integer(0);
            l.codeAppel = lecture.value(1);
            l.categorie = lecture.value(2);
            l.sexe = lecture.value(3);
            l.performanceN = lecture.value(4);
            l.noLicence = lecture.value(5);
            l.nom = lecture.value(6);
            l.prenom = lecture.value(7);
            l.nomCourse = lecture.value(8);
            l.qualif = lecture.value(9);
            // A missing duration flag counts as false, so the lower performance is then the
            // better.
            l.epreuveDuree = !lecture.isNull(10) && lecture.integer(10) != 0;
            lignes.append(l);
        }
    }
    LecteurCritere lecteur(db, options.niveau);
    TestDoublon doublon(db, options.tri);
    Statement ecrire(db, QStringLiteral("UPDATE tQualifiable SET criterevalid = ?, niveaucompet = ? "
                                        "WHERE noqualifiable = ?"));
    const QString niveau = QString::number(options.niveau);
    const qint64 total = options.lignes ? options.lignes->size() : lignes.size();
    qint64 faits = 0;
    int dernier = -1;
    for (const LigneCritere &l : lignes) {
        // Rows outside the given selection are neither recomputed nor counted, though the
        // duplicate test can still find them in the table and mark them D.
        if (options.lignes && !options.lignes->contains(l.noQualifiable))
            continue;
        // The duplicate test below applies whatever the letter, so two matching rows that both get
        // N or _ are also reduced to one, the other becoming D.
        QString code = lecteur.code(l);
        // A row forced by "x" is not tested as the current row.
        if (options.testDoublon && texte(l.qualif).compare(QLatin1String("x"), Qt::CaseInsensitive) != 0)
            code = doublon.appliquer(l, code);
        // Must be done before the next row, whose duplicate test looks for this code in the table.
        ecrire.exec({code, niveau, l.noQualifiable});
        ++faits;
        if (options.progression && total > 0) {
            // Reported only when the rounded value changes: three rows give 33, 67 and 100, a
            // thousand rows give 101 calls rather than 1000. Starting from -1 lets a first 0
            // through.
            const int pourcent = static_cast<int>(std::lround(100.0 * static_cast<double>(faits) / total));
            if (pourcent != dernier)
                options.progression(dernier = pourcent);
        }
    }
    t.commit();
}

PerfGrille AffecterPerformance(const QString &saisie, bool epreuveDuree)
{
    const QString ordre = epreuveDuree ? QStringLiteral("D") : QStringLiteral("C");
    const QString masque = epreuveDuree ? QStringLiteral("xxxkmxxxm") : QStringLiteral("xxhxx'xx''");
    // The typed text is reduced to a number first, so the layout shown comes from the mask and not
    // from how it was typed.
    return AffecterPerfGrille(QString::number(ExtraireNombre(saisie)), masque, ordre);
}

QVariant ConvertirDateSaisie(const QString &texteSaisi, const QDate &aujourdhui)
{
    // Text already accepted as a date is returned untouched, not reformatted, and so is an empty
    // cell.
    if (texteSaisi.isEmpty() || isDate(texteSaisi, aujourdhui))
        return texteSaisi;
    const QString t = texteSaisi.trimmed();
    // Day and month take two characters each and the year at least one, hence five; a shorter text
    // gives Null, as does one that forms no date.
    if (t.size() < 5)
        return {};
    // Slashes are put into a date typed without separators: "15062024" becomes "15/06/2024" and
    // "150624" becomes "15/06/24", whose century is left to parseDate.
    const QDate d = parseDate(t.left(2) + u'/' + t.mid(2, 2) + u'/' + t.mid(4), aujourdhui);
    if (!d.isValid())
        return {};
    return formatDate(d);
}

} // namespace qp::qualification
