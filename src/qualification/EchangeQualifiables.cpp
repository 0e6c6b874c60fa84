#include "qualification/EchangeQualifiables.h"

#include "core/CelluleFichier.h"
#include "core/MessageTable.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "exchange/ExchangeText.h"
#include "exchange/ImportTable.h"
#include "platform/Database.h"
#include "reference/AthleteLookup.h"
#include "reference/Clubs.h"
#include "rules/RecherchesSaisie.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace qp::qualification
{

namespace
{

const QString kTableQualif = QStringLiteral("tQualifiable");

bool dureeLue(const QString &valeur)
{
    return !valeur.isEmpty() && valeur != u"99999999";
}

QVariant nulSiVide(const QString &v)
{
    return v.isEmpty() ? QVariant() : QVariant(v);
}

// The stored row an imported row replaces: same licence, same first five
// letters of the name, same event code (both without one) and race.
struct Correspondance {
    qint64 noQualifiable = 0;
    QVariant performanceN;
    bool epreuveDuree = false;
};

std::optional<Correspondance> chercherCorrespondance(Database &db, const QString &tri, const QString &licence,
                                                     const QString &nom, const QString &code, const QVariant &nomCourse)
{
    QString sql = QStringLiteral(
        "SELECT noqualifiable, performancen, epreuveduree, nom, nomcourse FROM (SELECT q.*, c.nomclub AS nomclub "
        "FROM tQualifiable q LEFT JOIN tClub c ON c.noclub = q.noclub WHERE q.nolicence = ? AND ");
    QVariantList params{licence};
    if (code.isEmpty()) {
        sql += QStringLiteral("q.codeappel IS NULL");
    } else {
        sql += QStringLiteral("q.codeappel = ?");
        params << code;
    }
    sql += QStringLiteral(") AS l") + tri;
    // The names and the race compared whatever their case, accented capitals
    // included (the engine's NOCASE folds plain letters only): a file written
    // "LÉGER" again as "Léger" replaces its row rather than adding a second.
    const QString course = nomCourse.isNull() ? QString() : nomCourse.toString();
    for (const QVariantMap &m : db.rows(sql, params)) {
        const QVariant nomStocke = m.value(QStringLiteral("nom"));
        const QVariant courseStockee = m.value(QStringLiteral("nomcourse"));
        if (nomStocke.isNull() || courseStockee.isNull() || !names::same(nomStocke.toString().left(5), nom.left(5)) ||
            courseStockee.toString().compare(course, Qt::CaseInsensitive) != 0)
            continue;
        return Correspondance{m.value(QStringLiteral("noqualifiable")).toLongLong(),
                              m.value(QStringLiteral("performancen")),
                              Database::fromStored(m.value(QStringLiteral("epreuveduree")))};
    }
    return std::nullopt;
}

// Whether an imported row replaces its match, both performances known: the
// new one is strictly better (a smaller time, a longer distance in a
// duration race).
bool remplace(const Correspondance &c, const QVariant &perfSource)
{
    const qint64 signe = c.epreuveDuree ? -1 : 1;
    return signe * perfSource.toLongLong() < signe * c.performanceN.toLongLong();
}

// The performance of an imported row, as its number and its text in the
// race's mask.
struct PerformanceImportee {
    QVariant n;
    QVariant texte;
};

// A number column (a place, the duration flag): digits alone or nothing;
// any other cell refuses its row.
NombreCellule nombreLu(const QString &texte, const QString &colonne)
{
    const NombreCellule n = lireEntierCellule(texte);
    if (n.refusee())
        throw Error(rt::kTypeMismatch, raisonCelluleRefusee(n, colonne), QStringLiteral("ImportDonnee"));
    return n;
}

// The performance column as the exported files write it: digits alone. A
// text the runtime would still read as a number ("-3105,25", "3 105,25",
// "1e3", ",25") is refused: stored, its number would not be what its text
// says (a negative time ranking first), and the row would replace a real one.
PerformanceImportee lirePerformance(const QString &texte, bool duree)
{
    if (texte.isEmpty())
        return {};
    if (!std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        throw messageError(1013, QStringLiteral("ImportDonnee"));
    PerformanceImportee p;
    p.n = schema::checkedValue(kTableQualif, QStringLiteral("performancen"), texte);
    const QString masque = duree ? QStringLiteral("xxxkmxxxm") : QStringLiteral("xxhxx'xx''");
    const QString formatee = FormaterPerformance(masque, texte).texte;
    p.texte =
        formatee.isEmpty() ? QVariant() : schema::checkedValue(kTableQualif, QStringLiteral("performance"), formatee);
    return p;
}

} // namespace

QStringList GetColChpImport()
{
    static const QSet<QString> champs = {QStringLiteral("nolicence"),       QStringLiteral("nom"),
                                         QStringLiteral("prenom"),          QStringLiteral("nationalite"),
                                         QStringLiteral("noclub"),          QStringLiteral("anneenaissance"),
                                         QStringLiteral("categorie"),       QStringLiteral("sexe"),
                                         QStringLiteral("nodept"),          QStringLiteral("noligue"),
                                         QStringLiteral("nomcourse"),       QStringLiteral("codeappel"),
                                         QStringLiteral("duree"),           QStringLiteral("place"),
                                         QStringLiteral("performancen"),    QStringLiteral("qualif"),
                                         QStringLiteral("lieucompetition"), QStringLiteral("nomcompetition"),
                                         QStringLiteral("debutcompetition")};
    QStringList r;
    for (const QString &c : exchange::GetLibelleChampExport().keys())
        if (champs.contains(c.toLower()))
            r << c.toLower();
    return r;
}

const QStringList &colonnesRequises()
{
    static const QStringList c = {QStringLiteral("nolicence"), QStringLiteral("nom"), QStringLiteral("codeappel"),
                                  QStringLiteral("nomcourse")};
    return c;
}

QSet<qint64> lignesImportees(const QStringList &cles)
{
    QSet<qint64> r;
    for (const QString &c : cles) {
        bool ok = false;
        const qint64 n = (c.startsWith(u'C') ? c.mid(1) : c.endsWith(u'C') ? c.chopped(1) : c).toLongLong(&ok);
        if (ok)
            r.insert(n);
    }
    return r;
}

EchangeQualifiables::EchangeQualifiables(Database &db, std::function<EtatQualifiables()> etat,
                                         std::function<OptionsCompletion()> options)
    : m_db(db), m_etat(std::move(etat)), m_options(std::move(options))
{
}

void EchangeQualifiables::ImportDonnee(exchange::ImportRun &run, exchange::ImportTable &table, QString &texteErreurs,
                                       QStringList &enregistrements)
{
    for (const QString &c : colonnesRequises())
        if (!table.hasColumn(c))
            throw Error(exchange::kColonneAbsente,
                        QStringLiteral("La colonne %1 est absente du fichier d'importation.").arg(c),
                        QStringLiteral("ImportDonnee"));
    const EtatQualifiables etat = m_etat();
    const OptionsCompletion options = m_options();
    const SqlStatement ordre = GetReqQualifiable(nullptr, etat.tri);
    const QString tri = ordre.sql.mid(ordre.sql.lastIndexOf(QLatin1String(" ORDER BY ")));
    const QStringList champsImport = GetColChpImport();
    QStringList colonnes;
    for (const QString &c : table.columns())
        if (champsImport.contains(c.toLower()) && !colonnes.contains(c.toLower()))
            colonnes << c.toLower();

    // The source's own spelling of each column, for the log.
    QHash<QString, QString> orthographe;
    for (const QString &c : table.columns())
        if (!orthographe.contains(c.toLower()))
            orthographe.insert(c.toLower(), c);

    qint64 lus = 0;
    const qint64 total = table.rows().size();
    for (const exchange::ImportRow &row : table.rows()) {
        ++lus;
        run.progression(lus, total);
        const auto val = [&row](const char *c) { return row.text(QLatin1String(c)).trimmed(); };
        // A column a rule reads: missing from the source, the rule fails.
        const auto lue = [&](const char *c) {
            if (!table.hasColumn(QLatin1String(c)))
                throw Error(exchange::kColonneAbsente,
                            QStringLiteral("La colonne %1 est absente du fichier d'importation.").arg(QLatin1String(c)),
                            QStringLiteral("ImportDonnee"));
            return val(c);
        };

        // The event: an official code gives its name; without code the
        // race name as the file holds it.
        const QString codeSource = val("codeappel");
        QVariant nomCourse, codeAppel;
        if (!codeSource.isEmpty()) {
            if (const std::optional<QString> nom = rules::GetNomEpreuveFromCodeAppel(m_db, codeSource)) {
                codeAppel = codeSource;
                nomCourse = nom->isEmpty() ? QVariant() : QVariant(*nom);
            }
        } else {
            nomCourse = val("nomcourse");
        }

        // A value its field cannot take throws: the failure of its column.
        const auto verifiee = [](const QString &nomChamp, const QVariant &v) {
            return v.isNull() ? v : schema::checkedValue(kTableQualif, nomChamp, v);
        };

        // The performance read first: the match compares it. Unreadable, the
        // row is compared with nothing; it is refused below.
        std::optional<PerformanceImportee> perf;
        std::optional<Error> perfErreur;
        if (colonnes.contains(QStringLiteral("performancen"))) {
            try {
                perf = lirePerformance(val("performancen"), dureeLue(lue("duree")));
            } catch (const Error &e) {
                if (e.number() == kDatabaseBusyNumber)
                    throw;
                perfErreur = e;
            }
        }
        const QVariant perfSource = perf ? perf->n : QVariant();

        const QString licence = val("nolicence");
        std::optional<Correspondance> trouve;
        if (!licence.isEmpty() && !perfErreur)
            trouve = chercherCorrespondance(m_db, tri, licence, val("nom"), codeSource, nomCourse);
        // Without a performance on either side nothing can be compared: the
        // row is written, as a row of its own (a match is never replaced by
        // it, nor is a stored performance lost).
        if (trouve && (perfSource.isNull() || trouve->performanceN.isNull()))
            trouve.reset();
        if (trouve && !remplace(*trouve, perfSource)) {
            ++run.contexte.NbValides; // an equal or worse performance: kept as stored
            continue;
        }

        QVariantMap licencie;
        if (!licence.isEmpty())
            licencie = reference::RechercherLicencie(m_db, reference::ModeRecherche::Licence, licence,
                                                     {.dansLicencies = true, .naissanceLicencie = true})
                           .premiere();
        const bool licencieTrouve = !licencie.isEmpty();

        // Each column in turn, every failure logged. A row one of whose
        // columns fails is refused and nothing of it is written: kept without
        // that value it would not be what the file says (a replaced row
        // mixing two performances, a number without its text) and would
        // still count as imported.
        QVariantMap valeurs;
        QString refus;
        for (const QString &colonne : colonnes) {
            const QString v = row.text(colonne).trimmed();
            try {
                if (colonne == u"nodept" || colonne == u"noligue") {
                    continue; // written with the club
                } else if (colonne == u"performancen") {
                    if (perfErreur)
                        throw *perfErreur;
                    valeurs.insert(QStringLiteral("performancen"), perf->n);
                    valeurs.insert(QStringLiteral("performance"), perf->texte);
                } else if (colonne == u"nationalite") {
                    valeurs.insert(colonne, verifiee(colonne, v.isEmpty() ? QVariant() : QVariant(properCase(v))));
                } else if (colonne == u"noclub") {
                    if (licencieTrouve) {
                        const std::optional<ClubQualifiable> club =
                            clubQualifiable(m_db, licencie.value(QStringLiteral("noclub")), options.clubMaitre);
                        valeurs.insert(QStringLiteral("noclub"), club ? club->noClub : QVariant());
                        valeurs.insert(QStringLiteral("nodept"), club ? club->noDept : QVariant());
                        valeurs.insert(QStringLiteral("noligue"), club ? club->noLigue : QVariant());
                    } else {
                        valeurs.insert(QStringLiteral("noclub"), verifiee(colonne, nulSiVide(v)));
                        const QString dept = lue("nodept");
                        valeurs.insert(QStringLiteral("nodept"),
                                       !dept.isEmpty() && reference::GetLigueDepartement(m_db, dept) ? QVariant(dept)
                                                                                                     : QVariant());
                        valeurs.insert(QStringLiteral("noligue"),
                                       verifiee(QStringLiteral("noligue"), nulSiVide(lue("noligue"))));
                    }
                } else if (colonne == u"categorie") {
                    if (licencieTrouve) {
                        valeurs.insert(colonne, licencie.value(QStringLiteral("categorie")));
                        continue;
                    }
                    const QString naissance = lue("anneenaissance");
                    const QString sexe = lue("sexe");
                    const QString debut = lue("debutcompetition");
                    // An empty date cell is no date, as an empty birth year
                    // or sex: the file's category stands. Taken for a date
                    // that does not convert, it would refuse the row, and a
                    // row typed without its date, exported, could never be
                    // read back.
                    if (naissance.isEmpty() || sexe.isEmpty() || debut.isEmpty()) {
                        valeurs.insert(colonne, verifiee(colonne, nulSiVide(v)));
                        continue;
                    }
                    const QDate date = lireDate(debut, options.categories.aujourdhui);
                    if (!date.isValid())
                        throw rt::error(rt::kTypeMismatch, QStringLiteral("ImportDonnee"));
                    reference::OptionsCategorieCalcul o = options.categories;
                    o.reference = date;
                    const std::optional<QString> c = reference::CategorieCalcul(m_db, naissance, sexe, o);
                    valeurs.insert(colonne, c ? QVariant(*c) : QVariant());
                } else if (colonne == u"nomcourse") {
                    valeurs.insert(colonne, verifiee(colonne, nomCourse));
                } else if (colonne == u"codeappel") {
                    valeurs.insert(colonne, codeAppel);
                } else if (colonne == u"duree") {
                    nombreLu(v, colonne);
                    valeurs.insert(QStringLiteral("epreuveduree"), Database::toStored(dureeLue(v)));
                } else if (colonne == u"place") {
                    const NombreCellule place = nombreLu(v, colonne);
                    valeurs.insert(colonne, place.lue() ? QVariant(place.entier) : QVariant());
                } else {
                    valeurs.insert(colonne, verifiee(colonne, nulSiVide(v)));
                }
            } catch (const Error &e) {
                if (e.number() == kDatabaseBusyNumber)
                    throw;
                refus += QStringLiteral("Ligne: %1 -> %2 : %3\r\n")
                             .arg(lus)
                             .arg(orthographe.value(colonne, colonne), e.description());
            }
        }
        if (!refus.isEmpty()) {
            texteErreurs += refus;
            ++run.contexte.NbInvalides;
            continue;
        }
        valeurs.insert(QStringLiteral("niveaucompet"), QString::number(etat.niveau));

        const schema::TableDef &def = schema::table(kTableQualif);
        QStringList noms;
        QVariantList params;
        for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) {
            noms << schema::nomSql(def, it.key());
            params << it.value();
        }
        qint64 no = 0;
        try {
            if (trouve) {
                QStringList sets;
                for (const QString &n : noms)
                    sets << n + QStringLiteral(" = ?");
                m_db.exec(QStringLiteral("UPDATE tQualifiable SET %1 WHERE noqualifiable = ?")
                              .arg(sets.join(QStringLiteral(", "))),
                          QVariantList(params) << trouve->noQualifiable);
                no = trouve->noQualifiable;
            } else {
                no = m_db.insert(QStringLiteral("INSERT INTO tQualifiable (%1) VALUES (%2)")
                                     .arg(noms.join(QStringLiteral(", ")),
                                          QStringList(noms.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                 params);
            }
        } catch (const Error &e) {
            if (e.number() == kDatabaseBusyNumber)
                throw;
            // A row that cannot be stored is said and counted, not passed
            // over: the import would end as a success without it.
            texteErreurs += QStringLiteral("Ligne: %1 -> enregistrement : %2\r\n").arg(lus).arg(e.description());
            ++run.contexte.NbInvalides;
            continue;
        }
        const QString cle = QString::number(no) + u'C';
        if (!enregistrements.contains(cle))
            enregistrements << cle;
        ++run.contexte.NbValides;
    }
}

qint64 EchangeQualifiables::ExporterDonnee(exchange::ExchangeWriter &writer, const OrderedMap<QString> &colonnes,
                                           const std::function<void(int)> &progression)
{
    const EtatQualifiables etat = m_etat();
    const SqlStatement req = GetReqQualifiable(&etat.filtre, etat.tri);
    const qint64 total =
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + req.sql + QStringLiteral(") AS l"), req.params)
            .toLongLong();
    QSqlQuery q = m_db.query(req.sql, req.params);
    qint64 n = 0;
    while (q.next()) {
        // The row's position among the rows, in percent, before it is written.
        if (progression && total > 0)
            progression(static_cast<int>(std::lround(100.0 * static_cast<double>(n) / static_cast<double>(total))));
        QSqlRecord r = q.record();
        // The duration flag travels in `duree`: left empty, a distance read
        // back would be taken for a time, and the better of two performances
        // would be the worse.
        r.setValue(QStringLiteral("duree"),
                   Database::fromStored(r.value(QStringLiteral("epreuveduree"))) ? QVariant(1) : QVariant());
        writer.writeRecord(exchange::valeursQualifiable(r, colonnes));
        ++n;
    }
    return n;
}

} // namespace qp::qualification
