/*
 * Builds the report rows of a competition's record candidates from a single query, which differs
 * for an Ekiden competition. Each raw row is copied, its codes are replaced by labels, and numeric
 * keys for level and category are added. The list is then sorted in memory on the rewritten rows,
 * so the wording and sign given to a field in the loop also decide its place in the report.
 */
#include "rules/ImpressionRecords.h"

#include "core/Runtime.h"
#include "platform/Database.h"
#include "records/RecordLabels.h"
#include "reference/CategoryCalculation.h"
#include "reference/CategoryList.h"
#include "rules/DetectionRecords.h"
#include "rules/RequetesRecord.h"

#include <QHash>
#include <algorithm>

namespace qp::rules
{

namespace
{

// The rank of each category code in the category table, from 1.
QHash<QString, int> rangsCategories(Database &db)
{
    // GROUP BY gives one row per code, so the map's size before the insertion, plus one, is the
    // next rank. A code found under several Ordre values ranks by its smallest, and equal orders
    // are settled by the code itself.
    QHash<QString, int> rangs;
    for (const QVariantMap &r :
         db.rows(QStringLiteral("SELECT Categorie FROM tCategorie GROUP BY Categorie ORDER BY MIN(Ordre), Categorie")))
        rangs.insert(r.value(QStringLiteral("categorie")).toString(), static_cast<int>(rangs.size()) + 1);
    return rangs;
}

QString texteRecord(const QVariant &v)
{
    return nzText(v);
}

} // namespace

QList<QVariantMap> LignesImpressionRecords(Database &db, qint32 noCompetition)
{
    const bool libClubMSL = Database::fromStored(
        db.scalar(QStringLiteral("SELECT ImpLibClubMSL FROM tCompetition WHERE NoCompetition = ?"), {noCompetition}));
    const SqlStatement s = competitionEkiden(db, noCompetition)
                               ? RequeteRecordEkiden({.noCompetition = noCompetition}, 0)
                               : RequeteRecordInd({.noCompetition = noCompetition}, 0, libClubMSL);
    const QList<QVariantMap> source = db.rows(s.sql, s.params);
    if (source.isEmpty())
        return {};

    const OrderedMap<QString> niveaux = records::GetDicoNiveauRecord(false);
    const OrderedMap<QString> types = records::GetDicoTypeRecord(false);
    const QStringList codesNiveaux = niveaux.keys();
    const QHash<QString, int> rangs = rangsCategories(db);
    // Remembers the answer for each category, so that the database is asked once per distinct
    // category and not once per candidate.
    QHash<QString, bool> masters;

    QList<QVariantMap> lignes;
    lignes.reserve(source.size());
    for (const QVariantMap &r : source) {
        // The whole row is copied: columns not rewritten below reach the report as the query gave
        // them. Raw codes are read from r, because fields of l such as "record" are overwritten on
        // the way.
        QVariantMap l = r;
        // A French athlete's column is empty, not Null.
        l.insert(QStringLiteral("nationalite"),
                 QString(QStringLiteral("") + reference::GetLibNationalite(r.value(QStringLiteral("nationalite")))));

        const QString niveau = texteRecord(r.value(QStringLiteral("record")));
        const QString categorie = texteRecord(r.value(QStringLiteral("categorierecord")));
        const QString sexe = texteRecord(r.value(QStringLiteral("sexe")));
        // The rank counts from the end of the key list: with five levels the first key gets 5 - 0
        // = 5 and the last 5 - 4 = 1. A level not in the list gets 0 and sorts ahead of them.
        const qsizetype position = codesNiveaux.indexOf(niveau);
        l.insert(QStringLiteral("ordrerecord"), position < 0 ? 0 : static_cast<int>(codesNiveaux.size() - position));
        auto master = masters.find(categorie);
        if (master == masters.end())
            master = masters.insert(categorie, reference::IsCategorieVxMx(db, categorie, false));
        l.insert(QStringLiteral("record"),
                 records::LibelleNiveauPrint(niveaux.value(niveau), categorie + (*master ? QString() : sexe), niveau,
                                             texteRecord(r.value(QStringLiteral("nodept"))),
                                             texteRecord(r.value(QStringLiteral("noligue")))));

        // With 30 categories ranked, an unlisted one gets 31.
        l.insert(QStringLiteral("ordre"), rangs.value(categorie, static_cast<int>(rangs.size()) + 1));
        // The flag becomes a word here, and the sort key below compares that word with "Oui":
        // change both together.
        const bool homologation = Database::fromStored(r.value(QStringLiteral("statutih")));
        l.insert(QStringLiteral("statutih"), homologation ? QStringLiteral("Oui") : QStringLiteral("Non"));
        l.insert(QStringLiteral("librecord"),
                 types.value(texteRecord(r.value(QStringLiteral("typerecord")))) + QStringLiteral(" - ") +
                     texteRecord(r.value(QStringLiteral("nomepreuveref"))) + QStringLiteral(" (") +
                     (homologation ? QStringLiteral("Instance Homologation") : QStringLiteral("proposé")) +
                     QLatin1Char(')'));
        // Only the order "C" keeps the sign. Otherwise 1850 and 1790 become -1850 and -1790, so
        // the greater value comes first in an ascending sort. A null performance stays null.
        const QVariant perf = r.value(QStringLiteral("performancen"));
        if (!perf.isNull())
            l.insert(QStringLiteral("performancen"),
                     perf.toLongLong() *
                         (texteRecord(r.value(QStringLiteral("ordretri"))) == QLatin1String("C") ? 1 : -1));
        l.insert(QStringLiteral("nom"), texteRecord(r.value(QStringLiteral("nom"))) + QLatin1Char(' ') +
                                            texteRecord(r.value(QStringLiteral("prenom"))));
        // A null becomes 0 here.
        l.insert(QStringLiteral("recordegalite"), r.value(QStringLiteral("recordegalite")).toInt());
        lignes.append(l);
    }

    // Event, kind (descending), proposed first, sex, level from the world's
    // down, category, best performance first.
    const auto cle = [](const QVariantMap &l) {
        // Tuples compare from left to right, a field counting only when those before it are equal.
        // False sorts before true, which puts the proposed records first.
        return std::make_tuple(
            texteRecord(l.value(QStringLiteral("codeappel"))), texteRecord(l.value(QStringLiteral("typerecord"))),
            l.value(QStringLiteral("statutih")).toString() == QLatin1String("Oui"),
            texteRecord(l.value(QStringLiteral("sexe"))), l.value(QStringLiteral("ordrerecord")).toInt(),
            l.value(QStringLiteral("ordre")).toInt(), l.value(QStringLiteral("performancen")).toLongLong());
    };
    // Stable, so candidates with equal keys keep the order of the query.
    std::stable_sort(lignes.begin(), lignes.end(), [&cle](const QVariantMap &a, const QVariantMap &b) {
        auto ka = cle(a);
        auto kb = cle(b);
        // The kind goes in descending order: swap it.
        std::swap(std::get<1>(ka), std::get<1>(kb));
        // After the swap ka holds b's kind and kb holds a's. If a has kind "B" and b has "A", the
        // test reads "A" < "B" and a goes first; equal kinds pass on to the next field.
        return ka < kb;
    });
    return lignes;
}

} // namespace qp::rules
