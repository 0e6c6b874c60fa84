/*
 * Builds the data of the podium print. PreparerPodiums picks the kinds of podium from the
 * competition's management type and the request, runs one query per kind and turns the codes of
 * each row into printed labels and sort ranks. The rows of the passes are gathered in one list,
 * sorted together, then written to the tImprime12 table of the print base. The sort reads values
 * the labelling loop puts in the rows, so the loop has to finish first. The base is created only
 * once at least one podium has been found.
 */
#include "model/races/EtatPodium.h"

#include "core/Names.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"
#include "records/Podiums.h"
#include "records/RecordLabels.h"
#include "reference/CategoryList.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace qp::races
{

using printing::TableImpression;
using records::TypePodium;
using schema::FieldDef;
using schema::FieldType;

namespace
{

// Columns of tImprime12. Level, title and validation are text because the rows carry printed
// labels there, no longer codes or flags.
QList<FieldDef> champsPodium()
{
    QList<FieldDef> f;
    for (const char *n : {"NOPODIUM", "NORESULTAT1", "NORESULTAT2", "NORESULTAT3"})
        f << FieldDef::of(QLatin1String(n), FieldType::Long);
    for (const char *n : {"NIVEAUPODIUM", "CATEGORIEPODIUM", "SEXEPODIUM"})
        f << FieldDef::text(QLatin1String(n), 255);
    // STATUTVALID holds three characters, the length of "Oui"; a podium not validated leaves it
    // empty.
    f << FieldDef::of(QStringLiteral("PLACEPODIUM"), FieldType::Long)
      << FieldDef::text(QStringLiteral("RATTACHEMENT"), 255) << FieldDef::text(QStringLiteral("STATUTVALID"), 3);
    for (const char *n : {"LIBPODIUM", "NomTypeCompet", "Sexe", "NoLigue", "NoDept", "Categorie", "NomClub", "Nom",
                          "Prenom", "Nationalite"})
        f << FieldDef::text(QLatin1String(n), 255);
    f << FieldDef::of(QStringLiteral("PerformanceN"), FieldType::Long)
      << FieldDef::text(QStringLiteral("Performance"), 255) << FieldDef::text(QStringLiteral("NomCourse"), 255)
      << FieldDef::of(QStringLiteral("listeruptniv2"), FieldType::Long)
      << FieldDef::text(QStringLiteral("listerupt"), 255) << FieldDef::text(QStringLiteral("nomrupt"), 255)
      << FieldDef::of(QStringLiteral("ordre"), FieldType::Long)
      << FieldDef::of(QStringLiteral("ordrepodium"), FieldType::Long)
      << FieldDef::of(QStringLiteral("typegestionpodium"), FieldType::Byte);
    return f;
}

// The management type of the competition itself (2: Ekiden).
qint64 typeGestionCompetition(Database &db, qint32 noCompetition)
{
    // A null result converts to 0, which the caller takes as a competition that is not an Ekiden.
    return db
        .scalar(QStringLiteral("SELECT T.typegestion FROM tCompetition C JOIN tTypeCompetition T ON T.notypecompet = "
                               "C.notypecompet WHERE C.nocompetition = ?"),
                {noCompetition})
        .toLongLong();
}

// A category's rank in tCategorie (by Ordre, then code), and the master
// categories, which are printed without the sex.
struct Categories {
    // Keys are upper-case codes, so lookups must upper-case theirs too.
    QHash<QString, qint64> rang;
    QSet<QString> masters;
    // Rank given to a category missing from the table: one past the last, or 1 when the table is
    // empty.
    qint64 absente = 1;
};

Categories lireCategories(Database &db)
{
    Categories c;
    QSqlQuery q = db.query(QStringLiteral("SELECT categorie, mx FROM tCategorie ORDER BY ordre, categorie"));
    while (q.next()) {
        const QString code = q.value(0).toString().toUpper();
        // A code that repeats once upper-cased keeps its first rank, and the ranks stay without
        // gaps: 1, 2, 3.
        if (!c.rang.contains(code))
            c.rang.insert(code, c.rang.size() + 1);
        if (Database::fromStored(q.value(1)))
            c.masters.insert(code);
    }
    c.absente = c.rang.size() + 1;
    return c;
}

struct LignePodium {
    QVariantMap valeurs;
};

} // namespace

bool PreparerPodiums(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                     reports::ReportDesign &etat)
{
    const bool ekiden = typeGestionCompetition(db, demande.noCompetition) == 2;
    // An Ekiden competition overrides the kind requested. Otherwise 0 asks for individual podiums,
    // 2 for team podiums and any other value for both. Teams come first in that last case, and the
    // sort below relies on it through types.front().
    QList<TypePodium> types;
    if (ekiden)
        types = {TypePodium::Ekiden};
    else if (demande.typePodium == 0)
        types = {TypePodium::Individuel};
    else if (demande.typePodium == 2)
        types = {TypePodium::Equipe};
    else
        types = {TypePodium::Equipe, TypePodium::Individuel};
    // 0 stands for the whole competition; an Ekiden uses it even when the request names a race.
    const qint32 noCourse = ekiden || demande.portee == printing::Portee::Competition ? 0 : demande.noCourse;

    const OrderedMap<QString> niveaux = records::GetDicoNiveauPodium(false);
    const OrderedMap<QString> titres = records::GetDicoTitrePodium(false);
    const QStringList lettres = niveaux.keys();
    const Categories categories = lireCategories(db);

    QList<LignePodium> lignes;
    for (TypePodium type : types) {
        const SqlStatement s =
            records::GetReqImpressionPodium(db, type, {.noCompetition = demande.noCompetition, .noCourse = noCourse});
        for (QVariantMap r : db.rows(s.sql, s.params)) {
            // Level code and category are read before niveaupodium is overwritten with its label:
            // the rank lookup needs the code.
            const QString niveau = r.value(QStringLiteral("niveaupodium")).toString();
            const QString categorie = r.value(QStringLiteral("categoriepodium")).toString();
            const qsizetype position = lettres.indexOf(niveau);
            const QString sexe = categories.masters.contains(categorie.toUpper())
                                     ? QString()
                                     : r.value(QStringLiteral("sexe")).toString();
            r.insert(QStringLiteral("niveaupodium"),
                     records::LibelleNiveauPrint(niveaux.value(niveau), categorie + sexe, niveau,
                                                 r.value(QStringLiteral("nodept")).toString(),
                                                 r.value(QStringLiteral("noligue")).toString()));
            // The rank reverses the dictionary's order: with 5 levels the first key gets 5 and the
            // last gets 1, so the ascending sort puts the last key first. An unknown level gets 0
            // and comes before them.
            r.insert(QStringLiteral("ordrepodium"), position < 0 ? 0 : lettres.size() - position);
            // Goes out with the row; the sort below does not compare it.
            r.insert(QStringLiteral("ordre"), categories.rang.value(categorie.toUpper(), categories.absente));
            r.insert(QStringLiteral("libpodium"), titres.value(r.value(QStringLiteral("placepodium")).toString()));
            r.insert(QStringLiteral("nationalite"),
                     reference::GetLibNationalite(r.value(QStringLiteral("nationalite"))));
            r.insert(QStringLiteral("statutvalid"),
                     Database::fromStored(r.value(QStringLiteral("statutvalid"))) ? QStringLiteral("Oui") : QString());
            r.insert(QStringLiteral("typegestionpodium"), static_cast<int>(type));
            lignes.append({r});
        }
    }
    // Leaves before the print base is created, so the caller gets false and nothing has been
    // written.
    if (lignes.isEmpty())
        return false;

    // By group key (the race, the race and its filter, or the Ekiden event),
    // the team podiums before the individual ones of a key, the highest
    // level first, then level and place. The key sorts as the first pass
    // gives it: text after a team pass (race and filter), a number
    // otherwise, so that event 9 comes before event 10.
    const bool cleTexte = types.front() == TypePodium::Equipe;
    // Each criterion decides only when the ones before it are equal. Equal numbers still go
    // through the text comparison that follows.
    const auto avant = [cleTexte](const LignePodium &a, const LignePodium &b) {
        const QVariantMap &x = a.valeurs;
        const QVariantMap &y = b.valeurs;
        if (!cleTexte) {
            const qint64 gx = x.value(QStringLiteral("listerupt")).toLongLong();
            const qint64 gy = y.value(QStringLiteral("listerupt")).toLongLong();
            if (gx != gy)
                return gx < gy;
        }
        // As text, the separator of a filter before any digit.
        const auto groupe = [](const QVariantMap &v) {
            // Plain "_" sorts after the digits, which would put "120" before "12_3". Replaced by
            // character 1, it keeps the filters of race 12 together: "12", "12_3", then "120".
            return v.value(QStringLiteral("listerupt")).toString().replace(QLatin1Char('_'), QChar(1));
        };
        if (const int c = groupe(x).compare(groupe(y)); c != 0)
            return c < 0;
        const int tx = x.value(QStringLiteral("typegestionpodium")).toInt();
        const int ty = y.value(QStringLiteral("typegestionpodium")).toInt();
        // Descending, so team rows come first as long as the team kind has the larger enum value.
        if (tx != ty)
            return tx > ty;
        const qint64 ox = x.value(QStringLiteral("ordrepodium")).toLongLong();
        const qint64 oy = y.value(QStringLiteral("ordrepodium")).toLongLong();
        if (ox != oy)
            return ox < oy;
        // niveaupodium now holds the printed label, so podiums of the same level are separated by
        // that text, which is built from the category among other values.
        if (const int c = names::compare(x.value(QStringLiteral("niveaupodium")).toString(),
                                         y.value(QStringLiteral("niveaupodium")).toString());
            c != 0)
            return c < 0;
        // An empty place reads as 0 and comes before place 1.
        return x.value(QStringLiteral("placepodium")).toLongLong() <
               y.value(QStringLiteral("placepodium")).toLongLong();
    };
    // Stable, so rows equal on every criterion keep the order their query returned.
    std::stable_sort(lignes.begin(), lignes.end(), avant);

    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, printing::EnteteCompetition::lire(db, demande.noCompetition),
                         {QStringLiteral("Détection des podiums")});
    base.CreerTableImpression(TableImpression::tImprime12, {}, champsPodium());
    QList<QVariantMap> rows;
    rows.reserve(lignes.size());
    for (const LignePodium &l : lignes)
        rows.append(l.valeurs);
    base.ecrireLignes(TableImpression::tImprime12, rows);
    // The Ekiden podiums have no club nor athlete lines.
    etat.setSuppress(QStringLiteral("Section4"), ekiden);
    etat.setSuppress(QStringLiteral("Section5"), ekiden);
    return true;
}

} // namespace qp::races
