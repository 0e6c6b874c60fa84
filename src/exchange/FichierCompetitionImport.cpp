#include "exchange/FichierCompetition.h"
#include "exchange/FichierCompetitionTables.h"

#include "core/DatesNaissance.h"
#include "core/MessageTable.h"
#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/Properties.h"
#include "database/SchemaSql.h"
#include "database/SearchKeys.h"
#include "database/ValueConversion.h"
#include "database/upgrade/VersionCheck.h"
#include "exchange/Leftovers.h"
#include "platform/DetailedError.h"
#include "platform/FileReplace.h"
#include "platform/HandedInDatabase.h"
#include "platform/PrivateFolder.h"
#include "reference/Clubs.h"
#include "reference_import/LicenceTypeUpkeep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace qp::exchange
{

namespace
{

const QString kSourceImport = QStringLiteral("ImporterFichierCompetition");

using Ligne = QList<QVariant>; // one row, in the catalogue's field order
using Cles = QHash<qint64, qint64>;

// Table names as the file or the catalogue spell them, in any case: looked
// up for every row, so compared in place rather than lower-cased.
struct SansCasse {
    bool operator()(const QString &a, const QString &b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

// A table of the file, read into memory with its values in the working
// structure's types.
struct TableLue {
    const schema::TableDef *def = nullptr;
    bool presente = false;
    QList<Ligne> lignes;

    int col(const char *champ) const
    {
        // Asked for every row a link is written to: found once.
        const auto trouve = colonnes.constFind(champ);
        if (trouve != colonnes.constEnd())
            return *trouve;
        const int i = *def->fieldIndex(QLatin1String(champ));
        colonnes.insert(champ, i);
        return i;
    }
    // The search keys of the table, as (key, name) field positions.
    const QList<std::pair<int, int>> &clesRecherche() const
    {
        if (!recherche) {
            recherche.emplace();
            for (const schema::SearchKey &k : schema::searchKeys(def->name))
                recherche->append({*def->fieldIndex(k.key), *def->fieldIndex(k.name)});
        }
        return *recherche;
    }

private:
    mutable QHash<const char *, int> colonnes;
    mutable std::optional<QList<std::pair<int, int>>> recherche;
};

std::optional<qint64> entier(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toLongLong();
}

QString texte(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

bool memeTexte(const QVariant &a, const QVariant &b)
{
    return texte(a).compare(texte(b), Qt::CaseInsensitive) == 0;
}

// An athlete's names as the merge compares them: accents, case and the
// blanks around them aside, as every import finds an athlete by name (one
// workstation may have typed the accents the other left out; a name stored
// before names were trimmed, or by an older program, keeps a blank).
QString cleNom(const QVariant &nom, const QVariant &prenom)
{
    return names::fold(texte(nom).trimmed()) + QLatin1Char('\t') + names::fold(texte(prenom).trimmed());
}

// Where athletes finished: for each athlete, the (event, bib) of his entries
// that have a bib and a result.
using ArriveesAthletes = QHash<qint64, QList<std::pair<qint64, qint64>>>;

// Whether two athletes finished in one event under two bibs.
bool arrivesSousDeuxDossards(const QList<std::pair<qint64, qint64>> &a, const QList<std::pair<qint64, qint64>> &b)
{
    return std::any_of(a.cbegin(), a.cend(), [&b](const std::pair<qint64, qint64> &x) {
        return std::any_of(b.cbegin(), b.cend(), [&x](const std::pair<qint64, qint64> &y) {
            return x.first == y.first && x.second != y.second;
        });
    });
}

// A bib worn in one event: an individual event by its key here (the event
// the file's became), or an Ekiden event of the file by its key there.
struct DossardPorte {
    bool ekiden = false;
    qint64 epreuve = 0;
    qint64 numero = 0;
    bool operator==(const DossardPorte &) const = default;
};

size_t qHash(const DossardPorte &d, size_t seed = 0)
{
    return qHashMulti(seed, d.ekiden, d.epreuve, d.numero);
}

class Importeur
{
public:
    Importeur(Database &db, Interaction &ui, const OptionsImportCompetition &o) : m_db(db), m_ui(ui), m_o(o) {}

    IssueImportCompetition importer(const QString &fichier);

private:
    // The reason in French; the library's own text, when it said one, kept
    // for the import log.
    DetailedError refus(const QString &raison, const QString &detail = {}) const
    {
        return DetailedError(
            Error(kDatabaseErrorNumber,
                  QStringLiteral("Le fichier %1 ne peut pas être importé : %2").arg(m_nomFichier, raison),
                  kSourceImport),
            detail);
    }
    IssueImportCompetition importerCopie(const QString &fichier);
    void ouvrirCopie(const QString &fichier, const QString &copie);
    void lireTables();
    void lireTable(const QString &nom);
    bool lireLigne(Statement &q) const;
    void poserQuestions();
    void ecrire();

    TableLue &t(const QString &nom) { return m_tables[nom.toLower()]; }
    // A table's keys, found by its name in any case: a step over many rows
    // finds them once, before its loop.
    Cles &cles(const QString &table) { return m_cles[table]; }
    // The new key of a file's key in `table`; Null when the row is not
    // taken (or not in the file).
    QVariant nouvelle(const QString &table, const QVariant &ancienne) { return nouvelle(cles(table), ancienne); }
    static QVariant nouvelle(const Cles &c, const QVariant &ancienne)
    {
        const auto a = entier(ancienne);
        if (!a)
            return {};
        const auto it = c.constFind(*a);
        return it == c.constEnd() ? QVariant() : QVariant(*it);
    }
    const QSet<qint64> &presentes(const QString &table) { return m_presentes[table]; }
    bool dansFichier(const QString &table, const QVariant &ancienne) { return dansFichier(presentes(table), ancienne); }
    static bool dansFichier(const QSet<qint64> &presentes, const QVariant &ancienne)
    {
        const auto a = entier(ancienne);
        return a && presentes.contains(*a);
    }
    // Adds the row with the given links (field -> value) in place of the
    // file's; the key is left to the database unless `avecCle`.
    qint64 ajouter(const TableLue &table, Ligne ligne, std::initializer_list<std::pair<const char *, QVariant>> liens,
                   bool avecCle = false);
    // As ajouter, for the many rows of one loop: the key is given here, the
    // next the engine would give, and the rows go to the database many at a
    // time (viderLots() writes what is left).
    qint64 ajouterEnLot(const TableLue &table, Ligne ligne,
                        std::initializer_list<std::pair<const char *, QVariant>> liens);
    void viderLot(const schema::TableDef &def);
    void viderLots();
    // The links and search keys of a row about to be written.
    static void completer(const TableLue &table, Ligne &ligne,
                          std::initializer_list<std::pair<const char *, QVariant>> liens);
    Statement &instructionInsert(const schema::TableDef &def, bool avecCle, int lignes = 1);
    // The progress bar follows each table's rows: back to 0 as the table
    // starts (unless `depuisZero` is false), then, before each row, the
    // row's position in the table.
    void debutTable(qsizetype lignes, bool depuisZero = true);
    void ligneSuivante();
    // The bar hidden after a table's last row; the next table shows it again.
    void cacherProgression();

    void etapeCompetition();
    void etapeClubs();
    void etapeJury();
    void etapeEpreuvesInd();
    void etapeEpreuvesEk();
    void etapeCourses();
    void etapeCriteres();
    void etapeAthletes();
    // For a merge's athletes: the finishes of the open competition's
    // athletes (by athlete) and those of the file that may arrive (by the
    // file's athlete).
    std::pair<ArriveesAthletes, ArriveesAthletes> arriveesAvecDossard();
    // For a merge's athletes: who wears each bib here, and the bibs each
    // athlete of the file wears (by the file's athlete).
    QHash<DossardPorte, qint64> porteursIci();
    QHash<qint64, QList<DossardPorte>> dossardsFichier();
    void etapeEquipes();
    void etapeEngagements();
    void etapeEkiden();
    void etapeFiltres();
    void etapeResultatsEquipe();
    void etapeResultats();
    void etapeDependants();

    QString GetNomEpreuve(const QVariant &noEpreuve);
    QString GetLibelleCourse(const QVariant &noCourse);
    // How the duplicates text names a finisher: "Le dossard " and his bib,
    // or, without bib, his athlete.
    QString nommerArrivant(const QVariant &dossard, const QVariant &noAthlete);

    Database &m_db;
    Interaction &m_ui;
    const OptionsImportCompetition &m_o;
    QString m_nomFichier;
    Database m_copie;
    QHash<QString, TableLue> m_tables;
    std::map<QString, Cles, SansCasse> m_cles;
    std::map<QString, QSet<qint64>, SansCasse> m_presentes; // keys of the file's rows, by table
    // The insert of each table, with or without its key, for one row or a
    // whole batch.
    std::map<std::tuple<const schema::TableDef *, bool, int>, std::unique_ptr<Statement>> m_inserts;
    // The rows of a table waiting to be written, with their keys.
    struct Lot {
        qint64 prochaine = 0; // the key of the next row
        bool connue = false;  // false until asked, and after a row the engine keyed
        QVariantList valeurs; // the rows' values one after the other
        int lignes = 0;
    };
    // Rows per statement: at most 64, and never more values than the 999
    // an engine of any version takes in one statement.
    static int lignesParLot(const schema::TableDef &def)
    {
        return std::clamp(999 / static_cast<int>(def.fields.size()), 1, 64);
    }
    std::map<const schema::TableDef *, Lot> m_lots;
    std::optional<bool> m_sequences; // whether the database keeps the keys it gave
    bool fusion() const { return m_o.mode == ModeImportCompetition::Fusion; }
    qint32 m_noCompetition = 0;
    // Ekiden events of the file already present in a merge: the existing
    // event, and whether the user chose to replace its entry list.
    struct ChoixEkiden {
        qint64 existante = 0;
        bool remplacer = false;
    };
    QHash<qint64, ChoixEkiden> m_choixEkiden;
    // Who wore each bib of the Ekiden lists already here, read before a
    // list replaced is deleted.
    QHash<DossardPorte, qint64> m_porteursEkiden;
    IssueImportCompetition m_issue;
    qsizetype m_lignesTable = 0;
    qsizetype m_ligneTable = 0;
    bool m_progressionCachee = false;
    bool m_enteteEngagement = false;
    bool m_enteteArrivant = false;
};

void Importeur::ouvrirCopie(const QString &fichier, const QString &copie)
{
    if (!QFileInfo(fichier).isFile())
        throw databaseFileNotFound(m_nomFichier, kSourceImport);
    // A copy that does not fit is told as such, not as an unreadable file.
    if (const std::optional<QString> echec = copierFichier(fichier, copie))
        throw refus(*echec + QLatin1Char('.'));
    // A read-only file gives a copy that can be upgraded and written.
    QFile::setPermissions(copie, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    try {
        m_copie.open(copie);
    } catch (const Error &e) {
        // A file cut short opens as a damaged database, not as another kind of file.
        throw refus(e.description().contains(QStringLiteral("malformed"))
                        ? QStringLiteral("il est endommagé.")
                        : QStringLiteral("ce n'est pas un fichier de compétition."),
                    e.description());
    }
    QString verdict;
    try {
        verdict = m_copie.scalar(QStringLiteral("PRAGMA quick_check")).toString();
    } catch (const Error &e) {
        verdict = e.description();
    }
    if (verdict != QLatin1String("ok"))
        throw refus(QStringLiteral("il est endommagé."), verdict);
    refuserSchemaEtranger(m_copie, m_nomFichier, kSourceImport);
    try {
        if (!schema::structureVersion(m_copie))
            throw refus(QStringLiteral("il ne porte pas de version de structure."));
    } catch (const Error &e) {
        if (e.source() == kSourceImport)
            throw;
        throw refus(QStringLiteral("sa version de structure ne peut pas être lue."));
    }
}

bool Importeur::lireLigne(Statement &q) const
{
    try {
        return q.next();
    } catch (const Error &e) {
        throw refus(QStringLiteral("il est endommagé."), e.description());
    }
}

namespace
{

bool entierFractionnaire(const QVariant &valeur, schema::FieldType type)
{
    const bool entier =
        type == schema::FieldType::Byte || type == schema::FieldType::Integer || type == schema::FieldType::Long;
    if (!entier || valeur.typeId() != QMetaType::Double)
        return false;
    const double d = valeur.toDouble();
    return std::trunc(d) != d;
}

} // namespace

void Importeur::lireTable(const QString &nom)
{
    TableLue &table = t(nom);
    table.def = &schema::table(nom);
    const QStringList existantes = m_copie.tables();
    table.presente = std::any_of(existantes.cbegin(), existantes.cend(),
                                 [&](const QString &e) { return e.compare(nom, Qt::CaseInsensitive) == 0; });
    const bool facultative = nom == u"tRecordAthlete" || nom == u"tPodium";
    if (!table.presente) {
        if (facultative)
            return;
        throw refus(QStringLiteral("la table %1 manque.").arg(nom));
    }
    // Read straight from the engine: the rows are many, and each value is
    // checked once here.
    Statement q(m_copie, QStringLiteral("SELECT * FROM ") + schema::nomSql(*table.def));
    const int colonnes = q.columnCount();
    QList<int> versCatalogue(colonnes, -1);
    QList<bool> trouves(table.def->fields.size(), false);
    for (int i = 0; i < colonnes; ++i) {
        const QString nomChamp = q.columnName(i);
        const auto at = table.def->fieldIndex(nomChamp);
        if (at) {
            versCatalogue[i] = *at;
            trouves[*at] = true;
        } else {
            m_issue.remarques << QStringLiteral("Table %1 : le champ %2 est inconnu de cette version, il n'est pas "
                                                "importé.")
                                     .arg(nom, nomChamp);
        }
    }
    for (int f = 0; f < trouves.size(); ++f)
        if (!trouves[f] && !schema::isSearchKey(nom, table.def->fields[f].name))
            throw refus(QStringLiteral("le champ %1 de la table %2 manque.").arg(table.def->fields[f].name, nom));
    const bool avecCle = tablesCles().contains(nom);
    QSet<qint64> &presentes = m_presentes[nom];
    q.select({});
    while (lireLigne(q)) {
        Ligne ligne(table.def->fields.size());
        for (int i = 0; i < colonnes; ++i) {
            const int f = versCatalogue[i];
            if (f < 0)
                continue;
            // Most fields of a row are empty: a Null stays as the row starts.
            if (q.isNull(i))
                continue;
            const schema::FieldDef &champ = table.def->fields[f];
            QVariant brute = q.value(i);
            // A whole-number field holds no fraction: rounded, a place 0.5
            // would come in as place 0 and a bib 2.5 as bib 2.
            auto valeur =
                entierFractionnaire(brute, champ.type) ? std::nullopt : schema::convertValue(brute, champ.type);
            const auto vue = [&brute] { return brute.toString().left(40); };
            if (!valeur)
                throw refus(QStringLiteral("la valeur « %1 » ne convient pas au champ %2 de la table %3.")
                                .arg(vue(), champ.name, nom));
            if (champ.maxLength() > 0 && valeur->typeId() == QMetaType::QString &&
                valeur->toString().size() > champ.maxLength())
                throw refus(QStringLiteral("la valeur « %1 » est trop longue pour le champ %2 de la table %3.")
                                .arg(vue(), champ.name, nom));
            ligne[f] = std::move(*valeur);
        }
        if (avecCle) {
            const auto cle = entier(ligne[0]);
            if (!cle || presentes.contains(*cle))
                throw refus(QStringLiteral("la table %1 contient une clé vide ou en double.").arg(nom));
            presentes.insert(*cle);
        }
        table.lignes << std::move(ligne);
    }
}

void Importeur::lireTables()
{
    for (const QString &nom : tablesFichierCompetition())
        lireTable(nom);
    const qsizetype n = t(QStringLiteral("tCompetition")).lignes.size();
    if (n == 0)
        throw Error(customError(863), GetLibErreur(customError(863)), kSourceImport);
    if (n > 1)
        throw Error(customError(864), GetLibErreur(customError(864)), kSourceImport);
}

void Importeur::poserQuestions()
{
    if (!fusion())
        return;
    if (!entier(m_db.scalar(QStringLiteral("SELECT nocompetition FROM tCompetition WHERE nocompetition = ?"),
                            {m_o.noCompetitionCible})))
        throw Error(kDatabaseErrorNumber, QStringLiteral("La compétition à compléter n'existe plus."), kSourceImport);
    const TableLue &ek = t(QStringLiteral("tEpreuveCompetitionEk"));
    const QList<QVariantMap> existantes =
        m_db.rows(QStringLiteral("SELECT noepreuvecompetition, codeappel, nomepreuve FROM tEpreuveCompetitionEk WHERE "
                                 "nocompetition = ? ORDER BY noepreuvecompetition"),
                  {m_o.noCompetitionCible});
    const int code = ek.col("codeappel");
    const int nom = ek.col("nomepreuve");
    for (const Ligne &l : ek.lignes) {
        for (const QVariantMap &e : existantes) {
            const QVariant codeExistant = e.value(QStringLiteral("codeappel"));
            const bool memeCode =
                l[code].isNull() ? codeExistant.isNull() : !codeExistant.isNull() && memeTexte(codeExistant, l[code]);
            if (!memeCode || !memeTexte(e.value(QStringLiteral("nomepreuve")), l[nom]))
                continue;
            const Answer a = m_ui.message(
                QStringLiteral("La liste d'engagé(e)s suivante est déjà présente dans la compétition : ") +
                    texte(l[nom]) + kCrLf +
                    QStringLiteral("Si vous choisissez Oui, toutes les données de cette liste d'engagé(e)s seront "
                                   "remplacées.") +
                    kCrLf +
                    QStringLiteral("Si vous choisissez Non, aucune mise à jour ne sera faite sur cette liste "
                                   "d'engagé(e)s."),
                Buttons::YesNo, Icon::Question);
            const qint64 existante = e.value(QStringLiteral("noepreuvecompetition")).toLongLong();
            m_choixEkiden.insert(l[0].toLongLong(), {existante, a == Answer::Yes});
            Statement q(m_db, QStringLiteral("SELECT c.dossard, c.noathlete FROM tCompositionRelais c JOIN "
                                             "tEngagementEkiden e ON e.noengagement = c.noengagement WHERE "
                                             "e.noepreuvecompetition = ? AND c.dossard IS NOT NULL AND c.noathlete "
                                             "IS NOT NULL ORDER BY c.nocompositionrelais"));
            q.select({existante});
            while (q.next()) {
                const DossardPorte d{.ekiden = true, .epreuve = l[0].toLongLong(), .numero = q.integer(0)};
                if (!m_porteursEkiden.contains(d))
                    m_porteursEkiden.insert(d, q.integer(1));
            }
            break;
        }
    }
}

void Importeur::completer(const TableLue &table, Ligne &ligne,
                          std::initializer_list<std::pair<const char *, QVariant>> liens)
{
    for (const auto &[champ, valeur] : liens)
        ligne[table.col(champ)] = valeur;
    // The search keys follow the names written.
    for (const auto &[cle, nom] : table.clesRecherche())
        ligne[cle] = names::fold(texte(ligne[nom]));
}

Statement &Importeur::instructionInsert(const schema::TableDef &def, bool avecCle, int lignes)
{
    auto &insert = m_inserts[{&def, avecCle, lignes}];
    if (!insert) {
        const QStringList champs = def.fieldNames().mid(avecCle ? 0 : 1);
        const QString valeurs = QLatin1Char('(') +
                                QStringList(champs.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                                QLatin1Char(')');
        insert = std::make_unique<Statement>(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                                       .arg(schema::nomSql(def), schema::sql::quoteIds(champs),
                                                            QStringList(lignes, valeurs).join(QLatin1Char(','))));
    }
    return *insert;
}

qint64 Importeur::ajouter(const TableLue &table, Ligne ligne,
                          std::initializer_list<std::pair<const char *, QVariant>> liens, bool avecCle)
{
    const schema::TableDef &def = *table.def;
    // The rows given keys before go first: the engine gives the next one.
    viderLot(def);
    if (const auto lot = m_lots.find(&def); lot != m_lots.end())
        lot->second.connue = false;
    completer(table, ligne, liens);
    if (!avecCle)
        ligne.removeFirst();
    return instructionInsert(def, avecCle).insert(ligne);
}

qint64 Importeur::ajouterEnLot(const TableLue &table, Ligne ligne,
                               std::initializer_list<std::pair<const char *, QVariant>> liens)
{
    const schema::TableDef &def = *table.def;
    Lot &lot = m_lots[&def];
    if (!lot.connue) {
        // The key the engine would give: after the greatest one there and
        // the greatest one it ever gave.
        const QString cle = schema::sql::quoteId(def.fields.first().name);
        const QString plusGrande = QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(cle, schema::nomSql(def));
        qint64 derniere = m_db.scalar(plusGrande).toLongLong();
        if (!m_sequences)
            m_sequences = m_db.tableExists(QStringLiteral("sqlite_sequence"));
        if (*m_sequences)
            derniere = std::max(
                derniere, m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(seq), 0) FROM sqlite_sequence WHERE name = ? "
                                                     "COLLATE NOCASE"),
                                      {def.name})
                              .toLongLong());
        lot.prochaine = derniere + 1;
        lot.connue = true;
    }
    completer(table, ligne, liens);
    const qint64 cle = lot.prochaine++;
    ligne[0] = cle;
    lot.valeurs.append(std::move(ligne));
    if (++lot.lignes == lignesParLot(def))
        viderLot(def);
    return cle;
}

void Importeur::viderLot(const schema::TableDef &def)
{
    const auto trouve = m_lots.find(&def);
    if (trouve == m_lots.end() || trouve->second.lignes == 0)
        return;
    Lot &lot = trouve->second;
    if (const int pleines = lignesParLot(def); lot.lignes == pleines) {
        instructionInsert(def, true, pleines).exec(lot.valeurs);
    } else {
        const qsizetype n = def.fields.size();
        Statement &une = instructionInsert(def, true);
        for (qsizetype i = 0; i < lot.valeurs.size(); i += n)
            une.exec(lot.valeurs.mid(i, n));
    }
    lot.valeurs.clear();
    lot.lignes = 0;
}

void Importeur::viderLots()
{
    for (auto &[def, lot] : m_lots)
        viderLot(*def);
}

void Importeur::debutTable(qsizetype lignes, bool depuisZero)
{
    if (m_progressionCachee) {
        m_ui.showProgress(100);
        m_progressionCachee = false;
    }
    if (depuisZero)
        m_ui.setProgress(0);
    m_ui.processEvents();
    m_lignesTable = lignes;
    m_ligneTable = 0;
}

void Importeur::ligneSuivante()
{
    // The display moves (and lets window events run) only when the
    // percentage changes.
    if (m_lignesTable > 0)
        m_ui.setProgress(static_cast<int>(
            std::lround(100.0 * static_cast<double>(m_ligneTable) / static_cast<double>(m_lignesTable))));
    ++m_ligneTable;
}

void Importeur::cacherProgression()
{
    m_ui.hideProgress();
    m_progressionCachee = true;
}

void Importeur::etapeCompetition()
{
    const TableLue &c = t(QStringLiteral("tCompetition"));
    Ligne ligne = c.lignes.first();
    if (fusion()) {
        m_db.exec(QStringLiteral("UPDATE tCompetition SET multiposte = ? WHERE nocompetition = ?"),
                  {QStringLiteral("Monoposte"), m_o.noCompetitionCible});
        m_noCompetition = m_o.noCompetitionCible;
    } else {
        // The competition's department must be one of this database's: an
        // unknown one would be refused by its link to the departments and
        // fail the whole import. It is left out and said.
        const int dept = c.col("nodept");
        if (!ligne[dept].isNull() &&
            !m_db.scalar(QStringLiteral("SELECT 1 FROM tDept WHERE nodept = ?"), {ligne[dept]}).isValid()) {
            m_issue.remarques << QStringLiteral("Le département %1 de la compétition est inconnu de votre "
                                                "référentiel : il n'est pas importé.")
                                     .arg(texte(ligne[dept]));
            ligne[dept] = QVariant();
        }
        m_noCompetition = static_cast<qint32>(ajouter(c, ligne, {}));
    }
    cles(c.def->name).insert(ligne[0].toLongLong(), m_noCompetition);
}

void Importeur::etapeClubs()
{
    TableLue &clubs = t(QStringLiteral("tClub"));
    TableLue &infos = t(QStringLiteral("tClubInfo"));
    struct ClubTravail {
        QString numero;
        QString nom;
    };
    std::map<QString, ClubTravail> travail; // number in capitals -> club
    {
        QSqlQuery q = m_db.query(QStringLiteral("SELECT noclub, nomclub FROM tClub"));
        while (q.next())
            travail.insert_or_assign(q.value(0).toString().toUpper(),
                                     ClubTravail{q.value(0).toString(), q.value(1).toString()});
    }
    QSet<QString> ligues;
    {
        QSqlQuery q = m_db.query(QStringLiteral("SELECT noligue FROM tLigue"));
        while (q.next())
            ligues.insert(q.value(0).toString().toUpper());
    }
    QSet<QString> infosTravail;
    {
        QSqlQuery q = m_db.query(QStringLiteral("SELECT noclub FROM tClubInfo"));
        while (q.next())
            infosTravail.insert(q.value(0).toString().toUpper());
    }
    const int noClub = clubs.col("noclub");
    const int nomClub = clubs.col("nomclub");
    const int noLigue = clubs.col("noligue");
    QSet<QString> fichier;
    for (const Ligne &l : clubs.lignes)
        fichier.insert(texte(l[noClub]).toUpper());
    const auto renumeroter = [this](const QString &ancien, const QString &nouveau) {
        // The club's rows of the file, its athletes, teams and officials follow
        // it: an official left with the old number would belong to the other
        // club that has it here.
        for (const char *table : {"tClub", "tClubInfo", "tAthlete", "tEquipe", "tJury"}) {
            TableLue &tl = t(QLatin1String(table));
            const int col = tl.col("noclub");
            for (Ligne &l : tl.lignes)
                if (memeTexte(l[col], ancien))
                    l[col] = nouveau;
        }
    };
    debutTable(clubs.lignes.size());
    for (int i = 0; i < clubs.lignes.size(); ++i) {
        ligneSuivante();
        const QString numero = texte(clubs.lignes[i][noClub]).trimmed();
        // No number, no club: a club row without its key would be refused
        // and fail the whole import.
        if (numero.isEmpty())
            continue;
        const auto existant = travail.find(numero.toUpper());
        if (existant != travail.end()) {
            // A federation number names the same club; a number made by an
            // installation is the same club only under the same name, its
            // accents and case aside as every import compares names: one
            // workstation's "SAINT-ETIENNE ATHLE" is the other's "Saint-Étienne
            // Athlé", and renumbering it would make its athletes new ones
            // whose finishes are then left out.
            const QString nom = texte(clubs.lignes[i][nomClub]);
            if (numero.back().isDigit() || names::same(existant->second.nom, nom))
                continue;
            // This base's club of that name under another number of the same
            // prefix, made by an installation, is the file's club renumbered
            // by an earlier import of the same workstation's file: its rows
            // take that number and nothing is copied. Renumbered anew, each
            // merge of that file would add one more copy of the club to the
            // base, a plainly wrong club list (a number the file gives
            // another club is not taken).
            const auto deja = std::find_if(travail.cbegin(), travail.cend(), [&](const auto &club) {
                const QString &n = club.first;
                return n.size() == numero.size() && n.left(3) == numero.left(3).toUpper() && !n.back().isDigit() &&
                       !fichier.contains(n) && names::same(club.second.nom, nom);
            });
            if (deja != travail.cend()) {
                renumeroter(numero, deja->second.numero);
                continue;
            }
            const auto pris = [&](const QString &n) {
                return fichier.contains(n.toUpper()) || travail.contains(n.toUpper());
            };
            const QString nouveau = reference::GetNoClubLibre(pris, numero.left(3));
            renumeroter(numero, nouveau);
            fichier.insert(nouveau.toUpper());
        }
        const Ligne &club = clubs.lignes[i];
        // A club without league number brings no league: without its key a
        // league row would be refused and fail the whole import, and a blank
        // number names no league.
        const QString ligue = texte(club[noLigue]);
        if (!ligue.isEmpty() && !ligues.contains(ligue.toUpper())) {
            m_db.exec(QStringLiteral("INSERT INTO tLigue (noligue, nomligue) VALUES (?, ?)"), {ligue, ligue});
            ligues.insert(ligue.toUpper());
        }
        ajouter(clubs, club, {}, true);
        const QString numeroFinal = texte(club[noClub]);
        travail.insert_or_assign(numeroFinal.toUpper(), ClubTravail{numeroFinal, texte(club[nomClub])});
        // Information this base already holds under that number stays: a
        // second row for it would be refused and fail the whole import.
        if (infosTravail.contains(numeroFinal.toUpper()))
            continue;
        const int infoClub = infos.col("noclub");
        for (const Ligne &info : infos.lignes) {
            if (memeTexte(info[infoClub], numeroFinal)) {
                ajouter(infos, info, {}, true);
                infosTravail.insert(numeroFinal.toUpper());
                break;
            }
        }
    }
}

void Importeur::etapeJury()
{
    const TableLue &jury = t(QStringLiteral("tJury"));
    if (fusion() && m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM tJury WHERE nocompetition = ?"), {m_noCompetition})
                            .toLongLong() > 0)
        return;
    debutTable(jury.lignes.size());
    for (const Ligne &l : jury.lignes) {
        ligneSuivante();
        ajouter(jury, l, {{"nocompetition", m_noCompetition}});
    }
}

void Importeur::etapeEpreuvesInd()
{
    const TableLue &ep = t(QStringLiteral("tEpreuveCompetitionInd"));
    QList<std::pair<qint64, QVariant>> existantes; // key, name
    if (fusion()) {
        QSqlQuery q = m_db.query(QStringLiteral("SELECT noepreuvecompetition, nomepreuve FROM tEpreuveCompetitionInd "
                                                "WHERE nocompetition = ? ORDER BY noepreuvecompetition"),
                                 {m_noCompetition});
        while (q.next())
            existantes.append({q.value(0).toLongLong(), q.value(1)});
    }
    const int nom = ep.col("nomepreuve");
    debutTable(ep.lignes.size());
    for (const Ligne &l : ep.lignes) {
        ligneSuivante();
        std::optional<qint64> cle;
        if (fusion())
            for (const auto &[no, nomExistant] : existantes)
                if (memeTexte(nomExistant, l[nom])) {
                    cle = no;
                    break;
                }
        if (!cle) {
            cle = ajouter(ep, l, {{"nocompetition", m_noCompetition}});
            existantes.append({*cle, l[nom]});
        }
        cles(ep.def->name).insert(l[0].toLongLong(), *cle);
    }
}

void Importeur::etapeEpreuvesEk()
{
    const TableLue &ep = t(QStringLiteral("tEpreuveCompetitionEk"));
    debutTable(ep.lignes.size());
    for (const Ligne &l : ep.lignes) {
        ligneSuivante();
        const auto choix = m_choixEkiden.constFind(l[0].toLongLong());
        if (choix != m_choixEkiden.constEnd()) {
            if (!choix->remplacer)
                continue;
            // The old list goes with its races, entries, legs and results.
            m_db.exec(QStringLiteral("DELETE FROM tEpreuveCompetitionEk WHERE noepreuvecompetition = ?"),
                      {choix->existante});
        }
        const qint64 cle = ajouter(ep, l, {{"nocompetition", m_noCompetition}});
        cles(ep.def->name).insert(l[0].toLongLong(), cle);
    }
}

void Importeur::etapeCourses()
{
    const TableLue &co = t(QStringLiteral("tCourse"));
    const int ind = co.col("noepreuvecompetitionind");
    const int ek = co.col("noepreuvecompetitionek");
    const int ordre = co.col("ordreedit");
    const int nom = co.col("nomcourse");
    QList<Ligne> lignes = co.lignes;
    // Event by event in their print order (Null first, as the engine sorts).
    const auto avant = [](const QVariant &a, const QVariant &b) {
        if (a.isNull() || b.isNull())
            return a.isNull() && !b.isNull();
        return a.toLongLong() < b.toLongLong();
    };
    std::stable_sort(lignes.begin(), lignes.end(), [&](const Ligne &a, const Ligne &b) {
        for (int c : {ind, ek, ordre}) {
            if (avant(a[c], b[c]))
                return true;
            if (avant(b[c], a[c]))
                return false;
        }
        return false;
    });
    struct CourseExistante {
        qint64 no;
        QVariant ind, ek, nom, ordre;
    };
    QList<CourseExistante> existantes;
    if (fusion()) {
        QSqlQuery q = m_db.query(
            QStringLiteral(
                "SELECT nocourse, noepreuvecompetitionind, noepreuvecompetitionek, nomcourse, ordreedit "
                "FROM tCourse WHERE noepreuvecompetitionind IN (SELECT noepreuvecompetition FROM "
                "tEpreuveCompetitionInd WHERE nocompetition = ?) OR noepreuvecompetitionek IN (SELECT "
                "noepreuvecompetition FROM tEpreuveCompetitionEk WHERE nocompetition = ?) ORDER BY nocourse"),
            {m_noCompetition, m_noCompetition});
        while (q.next())
            existantes.append({q.value(0).toLongLong(), q.value(1), q.value(2), q.value(3), q.value(4)});
    }
    const bool cross =
        t(QStringLiteral("tCompetition")).lignes.first()[t(QStringLiteral("tCompetition")).col("notypecompet")] ==
        QVariant(1);
    debutTable(lignes.size());
    for (const Ligne &l : lignes) {
        ligneSuivante();
        const QVariant nInd = nouvelle(QStringLiteral("tEpreuveCompetitionInd"), l[ind]);
        const QVariant nEk = nouvelle(QStringLiteral("tEpreuveCompetitionEk"), l[ek]);
        if (nInd.isNull() && nEk.isNull())
            continue;
        std::optional<qint64> cle;
        if (fusion()) {
            for (const CourseExistante &e : existantes) {
                const bool meme = !nInd.isNull() ? e.ind == nInd && memeTexte(e.nom, l[nom])
                                                 : e.ek == nEk && !l[ordre].isNull() && e.ordre == l[ordre];
                if (meme) {
                    cle = e.no;
                    break;
                }
            }
        }
        if (!cle) {
            QVariant ordreEdit = l[ordre];
            // Only races of an individual event are numbered on: a relay race
            // has no such event to number within (looking one up would fail
            // the whole import), and its order is kept.
            if (cross && !nInd.isNull())
                ordreEdit = m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(ordreedit), 0) + 1 FROM tCourse WHERE "
                                                       "noepreuvecompetitionind = ?"),
                                        {nInd});
            cle = ajouter(co, l,
                          {{"noepreuvecompetitionind", nInd},
                           {"noepreuvecompetitionek", nEk},
                           {"coursescinder", QVariant()},
                           {"ordreedit", ordreEdit}});
            existantes.append({*cle, nInd, nEk, l[nom], ordreEdit});
        }
        cles(co.def->name).insert(l[0].toLongLong(), *cle);
    }
    // Split races keep their links, main races pointing at themselves.
    const int scinder = co.col("coursescinder");
    for (const Ligne &l : co.lignes) {
        if (!dansFichier(co.def->name, l[scinder]))
            continue;
        const QVariant course = nouvelle(co.def->name, l[0]);
        if (!course.isNull())
            m_db.exec(QStringLiteral("UPDATE tCourse SET coursescinder = ? WHERE nocourse = ?"),
                      {nouvelle(co.def->name, l[scinder]), course});
    }
}

void Importeur::etapeCriteres()
{
    const TableLue &q = t(QStringLiteral("tQualifCourse"));
    QSet<qint64> coursesAvec, ekidenAvec;
    if (fusion()) {
        QSqlQuery r = m_db.query(QStringLiteral("SELECT DISTINCT nocourse, noepreuvecompetition FROM tQualifCourse"));
        while (r.next()) {
            if (!r.value(0).isNull())
                coursesAvec.insert(r.value(0).toLongLong());
            else if (!r.value(1).isNull())
                ekidenAvec.insert(r.value(1).toLongLong());
        }
    }
    const int course = q.col("nocourse");
    const int ek = q.col("noepreuvecompetition");
    debutTable(q.lignes.size());
    for (const Ligne &l : q.lignes) {
        ligneSuivante();
        const QVariant nCourse = nouvelle(QStringLiteral("tCourse"), l[course]);
        const QVariant nEk = nouvelle(QStringLiteral("tEpreuveCompetitionEk"), l[ek]);
        if (nCourse.isNull() && nEk.isNull())
            continue;
        // A race (or Ekiden list) that had criteria keeps its own; one without
        // takes the file's whole set: its first row alone would drop the
        // criteria of the other categories and sexes, and the race would then
        // qualify them by no rule.
        if (fusion() &&
            (!nCourse.isNull() ? coursesAvec.contains(nCourse.toLongLong()) : ekidenAvec.contains(nEk.toLongLong())))
            continue;
        ajouter(q, l, {{"nocourse", nCourse}, {"noepreuvecompetition", nEk}});
    }
}

std::pair<ArriveesAthletes, ArriveesAthletes> Importeur::arriveesAvecDossard()
{
    std::pair<ArriveesAthletes, ArriveesAthletes> arrivees;
    auto &[existantes, fichier] = arrivees;
    // Every bib entered in the open competition: a file's entry whose bib
    // is already entered in its event never brings a second finish (it is
    // the entry there, or another athlete's and left out).
    QSet<std::pair<qint64, qint64>> inscrits;
    // Read straight from the engine, as every read of the open
    // competition's entries and results in a merge: a race's thousands.
    Statement q(m_db, QStringLiteral("SELECT e.noepreuvecompetition, e.dossard, e.noathlete, EXISTS (SELECT 1 FROM "
                                     "tResultat r WHERE r.noengagement = e.noengagement) FROM tEngagement_Individuel "
                                     "e WHERE e.dossard IS NOT NULL AND e.noepreuvecompetition IN (SELECT "
                                     "noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = ?)"));
    q.select({m_noCompetition});
    while (q.next()) {
        const std::pair<qint64, qint64> inscrit{q.integer(0), q.integer(1)};
        inscrits.insert(inscrit);
        if (!q.isNull(2) && q.integer(3) != 0)
            existantes[q.integer(2)].append(inscrit);
    }
    const TableLue &r = t(QStringLiteral("tResultat"));
    const int engagement = r.col("noengagement"), course = r.col("nocourse");
    const Cles &courses = cles(QStringLiteral("tCourse"));
    QSet<qint64> arrives; // the file's entries with a result in a race taken
    for (const Ligne &l : r.lignes)
        if (!l[engagement].isNull() && !nouvelle(courses, l[course]).isNull())
            arrives.insert(l[engagement].toLongLong());
    const TableLue &e = t(QStringLiteral("tEngagement_Individuel"));
    const int epreuve = e.col("noepreuvecompetition"), dossard = e.col("dossard"), athlete = e.col("noathlete");
    const Cles &epreuves = cles(QStringLiteral("tEpreuveCompetitionInd"));
    for (const Ligne &l : e.lignes) {
        if (l[dossard].isNull() || l[athlete].isNull() || !arrives.contains(l[0].toLongLong()))
            continue;
        const QVariant nEp = nouvelle(epreuves, l[epreuve]);
        const std::pair<qint64, qint64> inscrit{nEp.toLongLong(), l[dossard].toLongLong()};
        if (!nEp.isNull() && !inscrits.contains(inscrit))
            fichier[l[athlete].toLongLong()].append(inscrit);
    }
    return arrivees;
}

QHash<DossardPorte, qint64> Importeur::porteursIci()
{
    QHash<DossardPorte, qint64> porteurs = m_porteursEkiden;
    // The first entry of a bib in an event, as the entries' step finds it.
    Statement q(m_db,
                QStringLiteral("SELECT noepreuvecompetition, dossard, noathlete FROM tEngagement_Individuel WHERE "
                               "dossard IS NOT NULL AND noathlete IS NOT NULL AND noepreuvecompetition IN "
                               "(SELECT noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = "
                               "?) ORDER BY noengagement"));
    q.select({m_noCompetition});
    while (q.next()) {
        const DossardPorte d{.ekiden = false, .epreuve = q.integer(0), .numero = q.integer(1)};
        if (!porteurs.contains(d))
            porteurs.insert(d, q.integer(2));
    }
    return porteurs;
}

QHash<qint64, QList<DossardPorte>> Importeur::dossardsFichier()
{
    QHash<qint64, QList<DossardPorte>> dossards;
    const TableLue &e = t(QStringLiteral("tEngagement_Individuel"));
    const Cles &epreuves = cles(QStringLiteral("tEpreuveCompetitionInd"));
    for (const int athlete = e.col("noathlete"), epreuve = e.col("noepreuvecompetition"), dossard = e.col("dossard");
         const Ligne &l : e.lignes) {
        const QVariant nEp = nouvelle(epreuves, l[epreuve]);
        if (!l[athlete].isNull() && !l[dossard].isNull() && !nEp.isNull())
            dossards[l[athlete].toLongLong()].append(
                {.ekiden = false, .epreuve = nEp.toLongLong(), .numero = l[dossard].toLongLong()});
    }
    const TableLue &k = t(QStringLiteral("tEngagementEkiden"));
    QHash<qint64, qint64> epreuveEkiden; // the file's team entry -> its event
    for (const int epreuve = k.col("noepreuvecompetition"); const Ligne &l : k.lignes)
        if (!l[epreuve].isNull())
            epreuveEkiden.insert(l[0].toLongLong(), l[epreuve].toLongLong());
    const TableLue &r = t(QStringLiteral("tCompositionRelais"));
    for (const int athlete = r.col("noathlete"), engagement = r.col("noengagement"), dossard = r.col("dossard");
         const Ligne &l : r.lignes) {
        const auto ep = epreuveEkiden.constFind(l[engagement].toLongLong());
        if (!l[athlete].isNull() && !l[dossard].isNull() && !l[engagement].isNull() && ep != epreuveEkiden.constEnd())
            dossards[l[athlete].toLongLong()].append(
                {.ekiden = true, .epreuve = *ep, .numero = l[dossard].toLongLong()});
    }
    return dossards;
}

void Importeur::etapeAthletes()
{
    const TableLue &a = t(QStringLiteral("tAthlete"));
    const int licence = a.col("nolicence"), nom = a.col("nom"), prenom = a.col("prenom"),
              categorie = a.col("categorie"), sexe = a.col("sexe"), club = a.col("noclub"),
              annee = a.col("anneenaissance"), type = a.col("typelicence");
    struct AthleteExistant {
        qint64 no;
        QVariant licence, nom, prenom, categorie, sexe, club, annee;
    };
    QList<AthleteExistant> existants;
    QHash<QString, qsizetype> parLicence;
    QMultiHash<QString, qsizetype> parNom;
    QHash<qint64, qsizetype> parNo;
    const auto indexer = [&](const AthleteExistant &e) {
        existants.append(e);
        parNo.insert(e.no, existants.size() - 1);
        const QString l = texte(e.licence).toUpper();
        if (!l.isEmpty() && !parLicence.contains(l))
            parLicence.insert(l, existants.size() - 1);
        parNom.insert(cleNom(e.nom, e.prenom), existants.size() - 1);
    };
    // The athletes' finishes there and the file's, for the name search;
    // an athlete added keeps the file's.
    ArriveesAthletes arrivees, arriveesFichier;
    QHash<DossardPorte, qint64> porteurs;
    QHash<qint64, QList<DossardPorte>> dossards;
    // The athletes here that an athlete of the file already stands for.
    QSet<qint64> pris;
    if (fusion()) {
        porteurs = porteursIci();
        dossards = dossardsFichier();
        Statement q(m_db, QStringLiteral("SELECT noathlete, nolicence, nom, prenom, categorie, sexe, noclub, "
                                         "anneenaissance FROM tAthlete WHERE nocompetition = ? ORDER BY noathlete"));
        q.select({m_noCompetition});
        while (q.next())
            indexer({q.integer(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7)});
        std::tie(arrivees, arriveesFichier) = arriveesAvecDossard();
    }
    const OrderedMap<QString> obsoletes = reference_import::GetDicoTypesLicenceObsoletes(m_db);
    QSet<QString> connus;
    {
        QSqlQuery q = m_db.query(QStringLiteral("SELECT typelicence FROM tTypeLicence"));
        while (q.next())
            connus.insert(q.value(0).toString().toUpper());
    }
    QSet<QString> signales;
    Cles &clesAthletes = cles(a.def->name);
    // The athlete here that stands for a line of the file: by licence, by
    // the bib she wears here, then (`parNoms`) by name among those not taken.
    const auto chercher = [&](const Ligne &l, bool parNoms) -> std::optional<qint64> {
        const QString lic = texte(l[licence]).toUpper();
        if (!lic.isEmpty() && parLicence.contains(lic))
            return existants[parLicence.value(lic)].no;
        // A namesake who holds another licence is another person (two
        // Élodie Martin of one club and year): taken for the file's
        // athlete, it would drop that athlete's finish as a duplicate.
        const auto autreLicence = [&](const AthleteExistant &e) {
            return !lic.trimmed().isEmpty() && !texte(e.licence).trimmed().isEmpty() &&
                   !memeTexte(e.licence, l[licence]);
        };
        const QString nomFichier = cleNom(l[nom], l[prenom]);
        // A bib is a runner: the namesake who wears here the bib the
        // file's athlete wears in that event is that athlete, whoever
        // a search by name would find first. Two namesakes on both
        // workstations' lists would otherwise become one, the second's
        // entry refused as another's and her finish lost.
        for (const DossardPorte &d : dossards.value(l[0].toLongLong())) {
            const auto porteur = porteurs.constFind(d);
            if (porteur == porteurs.constEnd() || pris.contains(*porteur) || !parNo.contains(*porteur))
                continue;
            const AthleteExistant &e = existants[parNo.value(*porteur)];
            if (cleNom(e.nom, e.prenom) == nomFichier && !autreLicence(e))
                return e.no;
        }
        if (!parNoms)
            return std::nullopt;
        const bool avecAnnee = IsDateNaissanceValide(l[annee], m_o.aujourdhui).has_value();
        QList<qsizetype> candidats = parNom.values(nomFichier);
        std::sort(candidats.begin(), candidats.end());
        for (qsizetype i : candidats) {
            const AthleteExistant &e = existants[i];
            if (autreLicence(e))
                continue;
            // Two athletes of the file are two people: one athlete
            // here standing for both would hold both entries of an
            // event, or both legs, and lose one finish as a repeat.
            if (pris.contains(e.no))
                continue;
            // Two bibs that both finished in one event are two
            // runners, whatever their names: taken for one athlete,
            // one person would hold two finishes of a race (counted
            // twice in team scores and category places), or one of
            // them would be dropped as a repeat.
            if (arrivesSousDeuxDossards(arrivees.value(e.no), arriveesFichier.value(l[0].toLongLong())))
                continue;
            if (memeTexte(e.categorie, l[categorie]) && memeTexte(e.sexe, l[sexe]) &&
                (l[club].isNull() || memeTexte(e.club, l[club])) && (!avecAnnee || texte(e.annee) == texte(l[annee])))
                return e.no;
        }
        return std::nullopt;
    };
    // Every bib is matched before any name: a namesake without bib met
    // first in the file would take by name the athlete who wears a bib of
    // the file here, and that bib's entry and finish would then be refused
    // as another athlete's.
    QHash<qsizetype, qint64> parDossard;
    if (fusion())
        for (qsizetype i = 0; i < a.lignes.size(); ++i)
            if (const std::optional<qint64> cle = chercher(a.lignes[i], false)) {
                parDossard.insert(i, *cle);
                pris.insert(*cle);
            }
    debutTable(a.lignes.size());
    for (qsizetype i = 0; i < a.lignes.size(); ++i) {
        const Ligne &l = a.lignes[i];
        ligneSuivante();
        std::optional<qint64> cle;
        if (fusion())
            cle = parDossard.contains(i) ? std::optional(parDossard.value(i)) : chercher(l, true);
        if (!cle) {
            Ligne ligne = l;
            if (!ligne[type].isNull()) {
                const QString code = texte(ligne[type]);
                if (obsoletes.contains(code.toUpper()))
                    ligne[type] = obsoletes.value(code.toUpper());
                else if (!connus.contains(code.toUpper()) && !signales.contains(code)) {
                    signales.insert(code);
                    if (!m_issue.typesLicenceInconnus.isEmpty())
                        m_issue.typesLicenceInconnus += QStringLiteral(" - ");
                    m_issue.typesLicenceInconnus += code;
                }
            }
            cle = ajouterEnLot(a, std::move(ligne), {{"nocompetition", m_noCompetition}});
            if (fusion()) {
                indexer({*cle, l[licence], l[nom], l[prenom], l[categorie], l[sexe], l[club], l[annee]});
                arrivees.insert(*cle, arriveesFichier.value(l[0].toLongLong()));
            }
        }
        clesAthletes.insert(l[0].toLongLong(), *cle);
        if (fusion())
            pris.insert(*cle);
    }
}

void Importeur::etapeEquipes()
{
    const TableLue &e = t(QStringLiteral("tEquipe"));
    const int nom = e.col("nomequipe"), indice = e.col("indiceequipe");
    QList<std::tuple<qint64, QVariant, QVariant>> existantes;
    if (fusion()) {
        QSqlQuery q = m_db.query(QStringLiteral("SELECT noequipe, nomequipe, indiceequipe FROM tEquipe WHERE "
                                                "nocompetition = ? ORDER BY noequipe"),
                                 {m_noCompetition});
        while (q.next())
            existantes.append({q.value(0).toLongLong(), q.value(1), q.value(2)});
    }
    debutTable(e.lignes.size());
    for (const Ligne &l : e.lignes) {
        ligneSuivante();
        std::optional<qint64> cle;
        if (fusion() && !l[nom].isNull()) {
            for (const auto &[no, nomExistant, indiceExistant] : existantes)
                // Accents and case aside, as the imports and the grids find a
                // team: "Athlétic Club" typed on one workstation and
                // "Athletic Club" on the other are one team.
                if (names::same(texte(nomExistant), texte(l[nom])) &&
                    (l[indice].isNull() || indiceExistant == l[indice])) {
                    cle = no;
                    break;
                }
        }
        if (!cle) {
            cle = ajouter(e, l, {{"nocompetition", m_noCompetition}});
            existantes.append({*cle, l[nom], l[indice]});
        }
        cles(e.def->name).insert(l[0].toLongLong(), *cle);
    }
}

QString Importeur::nommerArrivant(const QVariant &dossard, const QVariant &noAthlete)
{
    if (!dossard.isNull())
        return QStringLiteral("Le dossard ") + texte(dossard);
    // Without bib the line would read "Le dossard  est présent...": the
    // athlete names the finisher instead.
    const QList<QVariantMap> a =
        noAthlete.isNull()
            ? QList<QVariantMap>{}
            : m_db.rows(QStringLiteral("SELECT nom, prenom FROM tAthlete WHERE noathlete = ?"), {noAthlete});
    if (a.isEmpty())
        return QStringLiteral("Un arrivant sans dossard");
    const QString nom =
        (texte(a.first().value(QStringLiteral("nom"))) + u' ' + texte(a.first().value(QStringLiteral("prenom"))))
            .trimmed();
    return QStringLiteral("L'athlète ") + nom + QStringLiteral(" (sans dossard)");
}

QString Importeur::GetNomEpreuve(const QVariant &noEpreuve)
{
    return texte(m_db.scalar(
        QStringLiteral("SELECT nomepreuve FROM tEpreuveCompetitionInd WHERE noepreuvecompetition = ?"), {noEpreuve}));
}

QString Importeur::GetLibelleCourse(const QVariant &noCourse)
{
    const QList<QVariantMap> r = m_db.rows(
        QStringLiteral("SELECT c.nomcourse, CASE WHEN c.noepreuvecompetitionind IS NULL THEN k.nomepreuve ELSE "
                       "i.nomepreuve END AS nomepreuve FROM tCourse c LEFT JOIN tEpreuveCompetitionInd i ON "
                       "i.noepreuvecompetition = c.noepreuvecompetitionind LEFT JOIN tEpreuveCompetitionEk k ON "
                       "k.noepreuvecompetition = c.noepreuvecompetitionek WHERE c.nocourse = ?"),
        {noCourse});
    if (r.isEmpty())
        return {};
    return texte(r.first().value(QStringLiteral("nomepreuve"))) + QStringLiteral(" - ") +
           texte(r.first().value(QStringLiteral("nomcourse")));
}

void Importeur::etapeEngagements()
{
    const TableLue &e = t(QStringLiteral("tEngagement_Individuel"));
    const int epreuve = e.col("noepreuvecompetition"), athlete = e.col("noathlete"), equipe = e.col("noequipe"),
              dossard = e.col("dossard");
    // (event, bib) -> first entry (key, athlete), the rows added included.
    QHash<std::pair<qint64, qint64>, std::pair<qint64, QVariant>> parDossard;
    // (event, athlete) -> first entry, the rows added included.
    QHash<std::pair<qint64, qint64>, qint64> parAthlete;
    // (event, athlete) -> the first entry here without bib.
    QHash<std::pair<qint64, qint64>, qint64> sansDossard;
    if (fusion()) {
        Statement q(m_db, QStringLiteral("SELECT noengagement, noepreuvecompetition, dossard, noathlete FROM "
                                         "tEngagement_Individuel WHERE noepreuvecompetition IN (SELECT "
                                         "noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = ?) "
                                         "ORDER BY noengagement"));
        q.select({m_noCompetition});
        while (q.next()) {
            const std::pair<qint64, qint64> bib{q.integer(1), q.integer(2)};
            if (!q.isNull(2) && !parDossard.contains(bib))
                parDossard.insert(bib, {q.integer(0), q.isNull(3) ? QVariant() : QVariant(q.integer(3))});
            const std::pair<qint64, qint64> engage{q.integer(1), q.integer(3)};
            if (!q.isNull(3) && !parAthlete.contains(engage))
                parAthlete.insert(engage, q.integer(0));
            if (!q.isNull(3) && q.isNull(2) && !sansDossard.contains(engage))
                sansDossard.insert(engage, q.integer(0));
        }
    }
    Statement donnerDossard(m_db, QStringLiteral("UPDATE tEngagement_Individuel SET dossard = ? WHERE noengagement = "
                                                 "? AND dossard IS NULL"));
    const QString tEp = QStringLiteral("tEpreuveCompetitionInd");
    const Cles &epreuves = cles(tEp), &athletes = cles(QStringLiteral("tAthlete")),
               &equipes = cles(QStringLiteral("tEquipe"));
    Cles &engagements = cles(e.def->name);
    const QSet<qint64> &epreuvesFichier = presentes(tEp);
    // Each event's name is asked once for the duplicates text.
    QHash<qint64, QString> nomsEpreuve;
    debutTable(e.lignes.size());
    for (const Ligne &l : e.lignes) {
        ligneSuivante();
        if (!dansFichier(epreuvesFichier, l[epreuve]))
            continue;
        const QVariant nEp = nouvelle(epreuves, l[epreuve]);
        const QVariant nAth = nouvelle(athletes, l[athlete]);
        std::optional<qint64> cle;
        if (fusion() && !l[dossard].isNull()) {
            const auto trouve = parDossard.constFind({nEp.toLongLong(), l[dossard].toLongLong()});
            if (trouve != parDossard.constEnd()) {
                if (!m_enteteEngagement) {
                    m_issue.doublons += QStringLiteral("Doublons d'engagement") + kCrLf;
                    m_enteteEngagement = true;
                }
                auto nom = nomsEpreuve.constFind(nEp.toLongLong());
                if (nom == nomsEpreuve.constEnd())
                    nom = nomsEpreuve.insert(nEp.toLongLong(), GetNomEpreuve(nEp));
                const QString &nomEpreuve = *nom;
                // The same athlete, or on both sides an entry without
                // athlete: the same entry. Taken for another athlete's,
                // the entry without athlete would lose its results.
                if (trouve->second.isNull() ? nAth.isNull() : trouve->second == nAth) {
                    m_issue.doublons += QStringLiteral("Le dossard ") + texte(l[dossard]) +
                                        QStringLiteral(" est déjà présent dans la liste d'engagé(e)s : ") + nomEpreuve +
                                        kCrLf;
                    engagements.insert(l[0].toLongLong(), trouve->first);
                } else {
                    // Another athlete's bib: taken as the entry there, this
                    // athlete's finishes would be credited to the other one.
                    // This entry and its results stay out.
                    m_issue.doublons += QStringLiteral("Le dossard ") + texte(l[dossard]) +
                                        QStringLiteral(" est déjà attribué à un autre athlète dans la liste "
                                                       "d'engagé(e)s : ") +
                                        nomEpreuve + QStringLiteral(" (engagement et résultats non importés)") + kCrLf;
                }
                continue;
            }
        }
        // The athlete entered here without bib, given a bib there: that
        // entry, which takes the bib. A second entry would list him twice
        // in the event, his finish on the one with the bib.
        if (fusion() && !l[dossard].isNull() && !nAth.isNull()) {
            const auto trouve = sansDossard.constFind({nEp.toLongLong(), nAth.toLongLong()});
            if (trouve != sansDossard.constEnd()) {
                const qint64 engagement = *trouve;
                donnerDossard.exec({l[dossard], engagement});
                sansDossard.erase(trouve);
                parDossard.insert({nEp.toLongLong(), l[dossard].toLongLong()}, {engagement, nAth});
                engagements.insert(l[0].toLongLong(), engagement);
                continue;
            }
        }
        // An entry without bib of an athlete already entered in the event
        // is that entry: a second one would list the athlete twice (the
        // file's results attach to the entry there).
        if (fusion() && l[dossard].isNull() && !nAth.isNull()) {
            const auto trouve = parAthlete.constFind({nEp.toLongLong(), nAth.toLongLong()});
            if (trouve != parAthlete.constEnd()) {
                engagements.insert(l[0].toLongLong(), *trouve);
                continue;
            }
        }
        cle = ajouterEnLot(
            e, l, {{"noathlete", nAth}, {"noequipe", nouvelle(equipes, l[equipe])}, {"noepreuvecompetition", nEp}});
        if (fusion() && !l[dossard].isNull())
            parDossard.insert({nEp.toLongLong(), l[dossard].toLongLong()}, {*cle, nAth});
        if (fusion() && !nAth.isNull() && !parAthlete.contains({nEp.toLongLong(), nAth.toLongLong()}))
            parAthlete.insert({nEp.toLongLong(), nAth.toLongLong()}, *cle);
        engagements.insert(l[0].toLongLong(), *cle);
    }
}

void Importeur::etapeEkiden()
{
    const TableLue &e = t(QStringLiteral("tEngagementEkiden"));
    const QString tEk = QStringLiteral("tEpreuveCompetitionEk");
    debutTable(e.lignes.size());
    for (const Ligne &l : e.lignes) {
        ligneSuivante();
        const QVariant nEp = nouvelle(tEk, l[e.col("noepreuvecompetition")]);
        if (nEp.isNull())
            continue; // a list kept as it was, or not in the file
        cles(e.def->name)
            .insert(l[0].toLongLong(),
                    ajouter(e, l,
                            {{"noepreuvecompetition", nEp},
                             {"noequipe", nouvelle(QStringLiteral("tEquipe"), l[e.col("noequipe")])}}));
    }
    const TableLue &r = t(QStringLiteral("tCompositionRelais"));
    debutTable(r.lignes.size());
    for (const Ligne &l : r.lignes) {
        ligneSuivante();
        const QVariant nEng = nouvelle(e.def->name, l[r.col("noengagement")]);
        if (nEng.isNull())
            continue;
        cles(r.def->name)
            .insert(l[0].toLongLong(),
                    ajouterEnLot(r, l,
                                 {{"noengagement", nEng},
                                  {"noathlete", nouvelle(QStringLiteral("tAthlete"), l[r.col("noathlete")])}}));
    }
}

void Importeur::etapeFiltres()
{
    for (const char *nom : {"tFiltreEquipe", "tFiltreIndiv"}) {
        const TableLue &f = t(QLatin1String(nom));
        debutTable(f.lignes.size());
        for (const Ligne &l : f.lignes) {
            ligneSuivante();
            // A merge keeps the open competition's filters as they are.
            if (fusion())
                continue;
            const QVariant nCourse = nouvelle(QStringLiteral("tCourse"), l[f.col("nocourse")]);
            if (nCourse.isNull())
                continue;
            cles(f.def->name).insert(l[0].toLongLong(), ajouter(f, l, {{"nocourse", nCourse}}));
        }
    }
}

void Importeur::etapeResultatsEquipe()
{
    const TableLue &r = t(QStringLiteral("tResultatEquipe"));
    QHash<qint64, bool> courseAvecResultat;
    debutTable(r.lignes.size());
    for (const Ligne &l : r.lignes) {
        ligneSuivante();
        const QVariant nCourse = nouvelle(QStringLiteral("tCourse"), l[r.col("nocourse")]);
        if (nCourse.isNull())
            continue;
        if (fusion()) {
            // A race that has results keeps its own team results; a ranking
            // made under a filter stays out with its filter. A race that
            // has team results already keeps them too: the file's would
            // rank each team twice.
            const qint64 c = nCourse.toLongLong();
            if (!courseAvecResultat.contains(c))
                courseAvecResultat.insert(
                    c, m_db.scalar(QStringLiteral("SELECT 1 FROM tResultat WHERE nocourse = ? UNION ALL SELECT 1 FROM "
                                                  "tResultatEquipe WHERE nocourse = ? LIMIT 1"),
                                   {c, c})
                           .isValid());
            if (courseAvecResultat.value(c) || !l[r.col("nofiltre")].isNull())
                continue;
        }
        cles(r.def->name)
            .insert(l[0].toLongLong(),
                    ajouter(r, l,
                            {{"nocourse", nCourse},
                             {"noequipe", nouvelle(QStringLiteral("tEquipe"), l[r.col("noequipe")])},
                             {"nofiltre", nouvelle(QStringLiteral("tFiltreEquipe"), l[r.col("nofiltre")])}}));
    }
}

void Importeur::etapeResultats()
{
    const TableLue &r = t(QStringLiteral("tResultat"));
    const TableLue &eng = t(QStringLiteral("tEngagement_Individuel"));
    const TableLue &rel = t(QStringLiteral("tCompositionRelais"));
    // The file's bib and athlete of each of its entries and legs, for a
    // merge's check of the finishers already there.
    struct Arrivant {
        QVariant dossard;
        QVariant athlete;
    };
    QHash<qint64, Arrivant> arrivantEngagement, arrivantRelais;
    if (fusion()) {
        for (const auto &[table, arrivants] : {std::pair{&eng, &arrivantEngagement}, {&rel, &arrivantRelais}}) {
            const int dossard = table->col("dossard"), athlete = table->col("noathlete");
            for (const Ligne &l : table->lignes)
                arrivants->insert(l[0].toLongLong(), {l[dossard], l[athlete]});
        }
    }
    // The finishers of each race already there, and those added: by bib,
    // by entry or leg, by athlete.
    QSet<std::pair<qint64, qint64>> parDossard, parEngagement, parRelais, parAthlete;
    if (fusion()) {
        Statement q(m_db, QStringLiteral(
                              "SELECT r.nocourse, CASE WHEN e.noengagement IS NULL THEN c.dossard ELSE e.dossard END, "
                              "r.noengagement, r.nocompositionrelais, COALESCE(e.noathlete, c.noathlete) "
                              "FROM tResultat r LEFT JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                              "LEFT JOIN tCompositionRelais c ON c.nocompositionrelais = r.nocompositionrelais WHERE "
                              "r.nocourse IN (SELECT nocourse FROM tCourse WHERE noepreuvecompetitionind IN (SELECT "
                              "noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = ?) OR "
                              "noepreuvecompetitionek IN (SELECT noepreuvecompetition FROM tEpreuveCompetitionEk WHERE "
                              "nocompetition = ?))"));
        q.select({m_noCompetition, m_noCompetition});
        while (q.next()) {
            const qint64 course = q.integer(0);
            for (const auto &[colonne, ensemble] :
                 {std::pair{1, &parDossard}, {2, &parEngagement}, {3, &parRelais}, {4, &parAthlete}})
                if (!q.isNull(colonne))
                    ensemble->insert({course, q.integer(colonne)});
        }
    }
    const Cles &courses = cles(QStringLiteral("tCourse")), &engagements = cles(eng.def->name),
               &relais = cles(rel.def->name), &athletes = cles(QStringLiteral("tAthlete")),
               &resultatsEquipe = cles(QStringLiteral("tResultatEquipe"));
    Cles &resultats = cles(r.def->name);
    // Each race's label is asked once for the duplicates text.
    QHash<qint64, QString> libelles;
    const int engagement = r.col("noengagement"), course = r.col("nocourse"), leg = r.col("nocompositionrelais"),
              resEq = r.col("noresultatequipe");
    debutTable(r.lignes.size());
    for (const Ligne &l : r.lignes) {
        ligneSuivante();
        const QVariant nCourse = nouvelle(courses, l[course]);
        if (nCourse.isNull())
            continue;
        const QVariant nEng = nouvelle(engagements, l[engagement]);
        const QVariant nRel = nouvelle(relais, l[leg]);
        if (fusion() && nEng.isNull() && nRel.isNull())
            continue;
        if (fusion()) {
            const Arrivant arrivant = !nEng.isNull() ? arrivantEngagement.value(l[engagement].toLongLong())
                                                     : arrivantRelais.value(l[leg].toLongLong());
            const QVariant &dossard = arrivant.dossard;
            const QVariant nAth = nouvelle(athletes, arrivant.athlete);
            const qint64 c = nCourse.toLongLong();
            const auto deja = [c](const QSet<std::pair<qint64, qint64>> &ensemble, const QVariant &v) {
                return !v.isNull() && ensemble.contains({c, v.toLongLong()});
            };
            // A finisher already in the race (the same bib, entry, leg or
            // athlete) is told and not added again: a merge of a file that
            // holds the open competition would otherwise give each of its
            // finishers twice, with their podiums and record candidates.
            // The result there keeps its own laps, candidates and podiums;
            // the file's go with the result left out. One athlete under
            // two bibs is one person, his second finish a repeat: namesakes
            // who both finished under two bibs were kept apart as two
            // athletes (see the athletes' step).
            if (deja(parDossard, dossard) || deja(parEngagement, nEng) || deja(parRelais, nRel) ||
                deja(parAthlete, nAth)) {
                if (!m_enteteArrivant) {
                    m_issue.doublons += kCrLf + QStringLiteral("Doublons d'arrivant") + kCrLf;
                    m_enteteArrivant = true;
                }
                auto libelle = libelles.constFind(c);
                if (libelle == libelles.constEnd())
                    libelle = libelles.insert(c, GetLibelleCourse(nCourse));
                m_issue.doublons += nommerArrivant(dossard, nAth) +
                                    QStringLiteral(" est présent plusieurs fois dans la course : ") + *libelle + kCrLf;
                continue;
            }
            for (const auto &[ensemble, v] :
                 {std::pair{&parDossard, dossard}, {&parEngagement, nEng}, {&parRelais, nRel}, {&parAthlete, nAth}})
                if (!v.isNull())
                    ensemble->insert({c, v.toLongLong()});
        }
        resultats.insert(l[0].toLongLong(), ajouterEnLot(r, l,
                                                         {{"noengagement", nEng},
                                                          {"nocourse", nCourse},
                                                          {"nocompositionrelais", nRel},
                                                          {"noresultatequipe", nouvelle(resultatsEquipe, l[resEq])}}));
    }
}

void Importeur::etapeDependants()
{
    const QString tRes = QStringLiteral("tResultat"), tEk = QStringLiteral("tEngagementEkiden");
    const TableLue &tours = t(QStringLiteral("tResultatDetailIndCrDuree"));
    const Cles &resultats = cles(tRes);
    debutTable(tours.lignes.size());
    for (const Ligne &l : tours.lignes) {
        ligneSuivante();
        const QVariant nRes = nouvelle(resultats, l[tours.col("noresultat")]);
        if (!nRes.isNull())
            ajouterEnLot(tours, l, {{"noresultat", nRes}});
    }
    // The record candidates and the podiums, in a file that has them, move
    // the bar on from where it stands and hide it after their last row.
    const TableLue &rec = t(QStringLiteral("tRecordAthlete"));
    if (rec.presente)
        debutTable(rec.lignes.size(), false);
    for (const Ligne &l : rec.lignes) {
        ligneSuivante();
        const QVariant r1 = nouvelle(tRes, l[rec.col("noresultat1")]);
        const QVariant r2 = nouvelle(tEk, l[rec.col("noresultat2")]);
        if (!r1.isNull() || !r2.isNull())
            ajouter(rec, l, {{"noresultat1", r1}, {"noresultat2", r2}});
    }
    if (rec.presente)
        cacherProgression();
    const TableLue &pod = t(QStringLiteral("tPodium"));
    if (pod.presente)
        debutTable(pod.lignes.size(), false);
    for (const Ligne &l : pod.lignes) {
        ligneSuivante();
        const QVariant r1 = nouvelle(tRes, l[pod.col("noresultat1")]);
        const QVariant r2 = nouvelle(tEk, l[pod.col("noresultat2")]);
        const QVariant r3 = nouvelle(QStringLiteral("tResultatEquipe"), l[pod.col("noresultat3")]);
        if (!r1.isNull() || !r2.isNull() || !r3.isNull())
            ajouter(pod, l, {{"noresultat1", r1}, {"noresultat2", r2}, {"noresultat3", r3}});
    }
    if (pod.presente)
        cacherProgression();
    const TableLue &res = t(QStringLiteral("tGestionReseau"));
    debutTable(res.lignes.size());
    for (const Ligne &l : res.lignes) {
        ligneSuivante();
        // A merge leaves the open competition's ranges as they are.
        if (fusion())
            continue;
        ajouter(res, l,
                {{"noepreuvecompetitionind",
                  nouvelle(QStringLiteral("tEpreuveCompetitionInd"), l[res.col("noepreuvecompetitionind")])},
                 {"noepreuvecompetitionek",
                  nouvelle(QStringLiteral("tEpreuveCompetitionEk"), l[res.col("noepreuvecompetitionek")])},
                 {"nocourse", nouvelle(QStringLiteral("tCourse"), l[res.col("nocourse")])}});
    }
}

void Importeur::ecrire()
{
    Transaction transaction(m_db);
    etapeCompetition();
    etapeClubs();
    etapeJury();
    etapeEpreuvesInd();
    etapeEpreuvesEk();
    etapeCourses();
    etapeCriteres();
    // The rows of a step written in batches are all in the database before
    // the next step reads it.
    etapeAthletes();
    viderLots();
    etapeEquipes();
    etapeEngagements();
    viderLots();
    etapeEkiden();
    viderLots();
    etapeFiltres();
    etapeResultatsEquipe();
    etapeResultats();
    viderLots();
    etapeDependants();
    viderLots();
    m_inserts.clear();
    transaction.commit();
}

IssueImportCompetition Importeur::importer(const QString &fichier)
{
    m_nomFichier = QDir::toNativeSeparators(fichier);
    try {
        return importerCopie(fichier);
    } catch (const Error &e) {
        // The engine's failures are told in French; its text goes to the log.
        if (!e.fromDatabase() || e.number() == kDatabaseBusyNumber)
            throw;
        throw refus(raisonMoteur(e.databaseText()) + QLatin1Char('.'), e.databaseText());
    }
}

IssueImportCompetition Importeur::importerCopie(const QString &fichier)
{
    const QString dossier = m_o.dossierTemporaire.isEmpty() ? QDir::tempPath() : m_o.dossierTemporaire;
    QDir().mkpath(dossier);
    // The private copy goes with its folder however the import ends (at the
    // next start when the program is killed).
    PrivateFolder prive(dossier, kPrefixeImportCompetition);
    if (!prive.isValid())
        throw Error(kDatabaseErrorNumber,
                    QStringLiteral("Le dossier %1 ne peut pas recevoir la copie de travail de l'importation.")
                        .arg(QDir::toNativeSeparators(dossier)),
                    kSourceImport);
    ouvrirCopie(fichier, prive.filePath(QStringLiteral("CompetTemp.db")));
    upgrade::IssueVersion version{};
    try {
        version = upgrade::ControlerVersionFichierImport(m_copie, m_ui);
    } catch (const Error &) {
        throw refus(QStringLiteral("sa version de structure ne peut pas être lue."));
    }
    if (version == upgrade::IssueVersion::Refus)
        throw Error(customError(894), GetLibErreur(customError(894)), kSourceImport);
    if (version == upgrade::IssueVersion::MiseAJour) {
        upgrade::UpgradeServices services = m_o.services;
        services.working = &m_db;
        // A failed upgrade, reported by the upgrade itself, ends the import
        // with its own error, which the import's failure reports again.
        if (std::optional<Error> echec = upgrade::PatcherBdd(m_copie, m_ui, services))
            throw *echec;
    }
    {
        BusyProgress attente(m_ui, 100);
        lireTables();
    }
    m_copie.close();
    poserQuestions();
    BusyProgress attente(m_ui, 100);
    ecrire();
    m_issue.importe = true;
    m_issue.noCompetition = m_noCompetition;
    return m_issue;
}

} // namespace

IssueImportCompetition ImporterFichierCompetition(Database &db, Interaction &ui, const QString &fichier,
                                                  const OptionsImportCompetition &options)
{
    Importeur importeur(db, ui, options);
    return importeur.importer(fichier);
}

} // namespace qp::exchange
