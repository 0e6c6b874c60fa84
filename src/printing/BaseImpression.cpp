/*
 * Builds the SQLite file a print works from and fills its tables. CreerBaseImpression comes first,
 * since it deletes the old file and opens the connection that the table methods share through
 * m_db. Rows given from outside go in through EcritureImpression, which builds its INSERT from the
 * columns it reads back from the table, so a table must exist before its writer. The staging copy
 * and the re-sort keep their sort order as insertion order, which rowid then gives back. Heading
 * tables also supply the print's title, cleared with each new file.
 */
#include "printing/BaseImpression.h"

#include "core/Names.h"
#include "database/SchemaReader.h"
#include "database/SchemaSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QThread>

namespace qp::printing
{

namespace
{

// "Fichier déjà ouvert" of the runtime: what a file held by another program gives.
constexpr qint32 kFichierOuvert = 70;

const QString kSource = QStringLiteral("BaseImpression");

} // namespace

QString nomTable(TableImpression table)
{
    switch (table) {
    case TableImpression::tTitre:
        return QStringLiteral("tTitre");
    case TableImpression::tTitre2:
        return QStringLiteral("tTitre2");
    case TableImpression::tImprime1:
        return QStringLiteral("tImprime1");
    case TableImpression::tImprime12:
        return QStringLiteral("tImprime12");
    case TableImpression::tImprime2:
        return QStringLiteral("tImprime2");
    case TableImpression::tImptemp:
        return QStringLiteral("tImptemp");
    case TableImpression::tImptemp2:
        return QStringLiteral("tImptemp2");
    case TableImpression::tStat:
        return QStringLiteral("tStat");
    }
    // Reached only by a value outside the enumeration; with no default label, a compiler can
    // report a new table left out of the switch.
    return {};
}

// --- EnteteCompetition ---------------------------------------------------

EnteteCompetition EnteteCompetition::lire(Database &db, qint32 noCompetition)
{
    if (noCompetition <= 0)
        return {};
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT nomcompetition, debutcompetition, lieucompetition, titrecompetition, "
                               "organisateur FROM tCompetition WHERE nocompetition = ?"),
                {noCompetition});
    if (rows.isEmpty())
        return {};
    const QVariantMap &r = rows.first();
    auto texte = [&r](const char *champ) {
        const QVariant v = r.value(QLatin1String(champ));
        // A null QString, not an empty one, so that ajouterLigne later writes the heading field as
        // Null.
        return v.isNull() ? QString() : v.toString();
    };
    const QVariant debut = r.value(QStringLiteral("debutcompetition"));
    QDate date = debut.toDate();
    // A text that toDate does not take is cut to its first ten characters and read as yyyy-MM-dd.
    // If that fails too, the date stays invalid and titreDate leaves the day out.
    if (!date.isValid())
        date = QDate::fromString(debut.toString().left(10), Qt::ISODate);
    return {texte("nomcompetition"), date, texte("lieucompetition"), texte("titrecompetition"), texte("organisateur")};
}

// --- EcritureImpression ---------------------------------------------------

EcritureImpression::EcritureImpression(Database &db, const QString &table)
{
    // Position i means the same column in m_colonnes, in the question marks and in m_ligne,
    // because all three follow the table's own field order. A table t with columns a and b gives
    // INSERT INTO t (a,b) VALUES (?,?), apart from the quoting.
    m_colonnes = schema::readTable(db, table).fieldNames();
    QStringList marks;
    for (qsizetype i = 0; i < m_colonnes.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(schema::sql::quoteId(table), schema::sql::quoteIds(m_colonnes), marks.join(','));
    try {
        m_insert = std::make_unique<Statement>(db, sql);
    } catch (const Error &e) {
        // Keeps the number, the text and the engine's details, and changes only the source to this
        // module.
        throw Error(e.number(), e.description(), kSource, e.databaseText(), e.engineCode());
    }
    m_ligne.resize(m_colonnes.size());
}

EcritureImpression::~EcritureImpression() = default;
// A moved-from writer is left with a null m_insert and must not write again.
EcritureImpression::EcritureImpression(EcritureImpression &&) noexcept = default;

// Looks each column up by its exact name, then in lower case, and only then by a scan of the whole
// map, so maps keyed in one of the first two ways avoid the scan. A column found by none of them
// becomes an invalid QVariant, the same value that stands for Null elsewhere.
void EcritureImpression::ajouter(const QVariantMap &valeurs)
{
    QVariantList ligne;
    ligne.reserve(m_colonnes.size());
    for (const QString &c : m_colonnes) {
        auto it = valeurs.constFind(c);
        if (it == valeurs.cend())
            it = valeurs.constFind(c.toLower());
        if (it == valeurs.cend()) {
            // A map with other spellings: look it up without regard to case.
            for (auto j = valeurs.cbegin(); j != valeurs.cend(); ++j)
                if (j.key().compare(c, Qt::CaseInsensitive) == 0) {
                    it = j;
                    break;
                }
        }
        ligne << (it == valeurs.cend() ? QVariant() : *it);
    }
    ajouterLigne(ligne);
}

void EcritureImpression::ajouterLigne(const QVariantList &valeurs)
{
    // An absent text is written as Null, an empty one as the empty text.
    for (qsizetype i = 0; i < m_colonnes.size(); ++i) {
        // A list shorter than the table is padded with Null; surplus values are ignored.
        const QVariant &v = i < valeurs.size() ? valeurs.at(i) : m_vide;
        // In Qt 6, QVariant::isNull() does not look inside the QString it holds, hence the direct
        // test. The type check must stay first, as the cast is valid only for a QString.
        const bool texteAbsent =
            v.typeId() == QMetaType::QString && static_cast<const QString *>(v.constData())->isNull();
        m_ligne[i] = texteAbsent ? m_vide : v;
    }
    try {
        m_insert->exec(m_ligne);
    } catch (const Error &e) {
        throw Error(e.number(), e.description(), kSource, e.databaseText(), e.engineCode());
    }
}

void EcritureImpression::viderLigne()
{
    m_insert->clearBindings();
}

void EcritureImpression::poser(int colonne, const QVariant &valeur)
{
    const bool texteAbsent =
        valeur.typeId() == QMetaType::QString && static_cast<const QString *>(valeur.constData())->isNull();
    m_insert->bind(colonne, texteAbsent ? m_vide : valeur);
}

void EcritureImpression::copier(int colonne, const Statement &source, int colonneSource)
{
    // Null is bound explicitly because bindings last from row to row: skipping the column would
    // repeat the previous row's value.
    if (colonneSource < 0)
        m_insert->bind(colonne, m_vide);
    else
        m_insert->bindColumn(colonne, source, colonneSource);
}

void EcritureImpression::ecrireLigne()
{
    try {
        m_insert->execBound();
    } catch (const Error &e) {
        throw Error(e.number(), e.description(), kSource, e.databaseText(), e.engineCode());
    }
}

// --- BaseImpression -------------------------------------------------------

BaseImpression::BaseImpression(QString chemin) : m_chemin(std::move(chemin)) {}

BaseImpression::~BaseImpression()
{
    fermer();
}

QString BaseImpression::cheminPour(const QString &baseFolder, const QString &nomFichier)
{
    return QDir(baseFolder).filePath(QStringLiteral("base/") + nomFichier);
}

bool BaseImpression::isOpen() const
{
    return m_db.isOpen();
}

void BaseImpression::fermer()
{
    if (!m_db.isOpen())
        return;
    // Nested transactions are undone one level at a time. A rollback that fails ends the loop,
    // which could otherwise run forever, and the file is closed all the same.
    while (m_db.transactionDepth() > 0) {
        try {
            m_db.rollback();
        } catch (const Error &) {
            break;
        }
    }
    m_db.close();
}

void BaseImpression::CreerBaseImpression()
{
    // The connection must let go of the file before it is removed, as Windows refuses to delete an
    // open one.
    fermer();
    // CreerTableTitre fills the title only while it is empty, so the last print's title would
    // otherwise stay.
    m_titreEtat.clear();
    QDir().mkpath(QFileInfo(m_chemin).absolutePath());
    // The previous print's file goes first; another program may hold it a
    // moment, so the removal is tried again a few times, then given up with
    // the file named (the print stops there).
    for (int essai = 1; QFileInfo::exists(m_chemin) || QFileInfo(m_chemin).isSymLink(); ++essai) {
        // exists() follows links, so the loop also tests isSymLink() to catch a link whose target
        // is gone.
        if (QFile::remove(m_chemin))
            break;
        // With three attempts, the first two failures each lead to a pause, 50 ms by default, and
        // the third throws without waiting.
        if (essai >= kEssaisSuppression)
            throw Error(kFichierOuvert,
                        QStringLiteral("Impossible de remplacer la base d'impression %1 : le fichier est utilisé "
                                       "ou protégé. Fermez le programme qui l'utilise et relancez l'impression.")
                            .arg(QDir::toNativeSeparators(m_chemin)),
                        kSource);
        if (m_attenteEssai > 0)
            QThread::msleep(m_attenteEssai);
    }
    m_db.open(m_chemin, true);
    // A file of this workstation rebuilt for every print: no wait for the
    // disk at each commit (a failed print is rebuilt anyway).
    m_db.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    m_db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
}

schema::FieldDef BaseImpression::colonneImpression(const schema::FieldDef &modele)
{
    switch (modele.type) {
    case schema::FieldType::Text:
        return schema::FieldDef::text(modele.name, schema::kDefaultTextSize, true);
    case schema::FieldType::Boolean:
        return schema::FieldDef::text(modele.name, 3, true);
    case schema::FieldType::Memo:
        return schema::FieldDef::memo(modele.name, true);
    default:
        return schema::FieldDef::of(modele.name, modele.type);
    }
}

void BaseImpression::creerTable(const QString &nom, const QList<schema::FieldDef> &champs)
{
    // Creating a table a second time within a print replaces it, rows included.
    m_db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(schema::sql::quoteId(nom)));
    schema::TableDef def;
    def.name = nom;
    def.fields = champs;
    m_db.exec(schema::sql::createTableSql(def, nom, {}));
}

void BaseImpression::CreerTableImpression(TableImpression table, const QList<schema::FieldDef> &modele,
                                          const QList<schema::FieldDef> &extra)
{
    QList<schema::FieldDef> champs;
    for (const schema::FieldDef &f : modele)
        champs << colonneImpression(f);
    // Extra columns skip colonneImpression and come last, so a row given by position lists their
    // values after those of the model.
    champs << extra;
    creerTable(nomTable(table), champs);
}

QString BaseImpression::titreDate(const EnteteCompetition &competition)
{
    // The fixed locale keeps the names French whatever the system's language: 12 May 2024 at Lyon
    // gives "dimanche 12 mai 2024 - Lyon".
    static const QLocale french(QLocale::French);
    const QString jour = competition.debutCompetition.isValid()
                             ? french.toString(competition.debutCompetition, QStringLiteral("dddd d MMMM yyyy"))
                             : QString();
    return jour + QStringLiteral(" - ") + competition.lieuCompetition;
}

void BaseImpression::CreerTableTitre(TableImpression table, const std::optional<EnteteCompetition> &standard,
                                     const QStringList &lignes)
{
    // A blank first line trims to an empty title, which leaves the next heading table free to give
    // one.
    if (m_titreEtat.isEmpty() && !lignes.isEmpty())
        m_titreEtat = lignes.first().trimmed();
    QVariantList valeurs;
    if (standard)
        valeurs << standard->nomCompetition << titreDate(*standard) << standard->titreCompetition
                << standard->organisateur;
    for (const QString &l : lignes)
        valeurs << l;
    QList<schema::FieldDef> champs;
    // Fields are numbered over the whole list: a competition and two lines make titre1 to titre6.
    for (qsizetype i = 0; i < valeurs.size(); ++i)
        champs << schema::FieldDef::text(QStringLiteral("titre%1").arg(i + 1), schema::kDefaultTextSize, true);
    creerTable(nomTable(table), champs);
    // A Null line stays Null; a line longer than the field is cut, as the
    // heading fields hold 255 characters.
    for (QVariant &v : valeurs)
        if (!v.isNull())
            v = v.toString().left(schema::kDefaultTextSize);
    if (!champs.isEmpty())
        EcritureImpression(m_db, nomTable(table)).ajouterLigne(valeurs);
}

std::unique_ptr<EcritureImpression> BaseImpression::ecrire(TableImpression table)
{
    // The writer takes its columns from the table as it is now, so ask for a new one after the
    // table is created again.
    return std::make_unique<EcritureImpression>(m_db, nomTable(table));
}

void BaseImpression::ecrireLignes(TableImpression table, const QList<QVariantMap> &lignes)
{
    // One commit serves the whole list. When a row throws, commit() is not reached, and the
    // writer, declared after the transaction, is destroyed before it.
    Transaction t(m_db);
    auto ecriture = ecrire(table);
    for (const QVariantMap &ligne : lignes)
        ecriture->ajouter(ligne);
    t.commit();
}

QString BaseImpression::orderBy(const QList<ColonneTri> &ordre)
{
    if (ordre.isEmpty())
        return {};
    QStringList parts;
    // IS NULL yields 0 or 1, so sorting on it first puts the rows without a value last, even under
    // DESC, which applies to the second term alone. A column place with both flags gives place IS
    // NULL,place DESC, apart from the quoting.
    for (const ColonneTri &c : ordre)
        parts << (c.videsEnDernier ? schema::sql::quoteId(c.colonne) + QStringLiteral(" IS NULL,") : QString()) +
                     schema::sql::quoteId(c.colonne) + (c.nom ? QString(names::kCollate) : QString()) +
                     (c.decroissant ? QStringLiteral(" DESC") : QString());
    return QStringLiteral(" ORDER BY ") + parts.join(QLatin1Char(','));
}

void BaseImpression::copierEtape(TableImpression cible, const SqlStatement &condition, const QList<ColonneTri> &ordre)
{
    const QString source = nomTable(TableImpression::tImptemp);
    const QString nom = nomTable(cible);
    Transaction t(m_db);
    // The fields are taken as read from tImptemp, without another pass through colonneImpression,
    // so SELECT * matches column for column. The target must not be tImptemp itself, since
    // creerTable drops it before the copy.
    creerTable(nom, schema::readTable(m_db, source).fields);
    QString sql = QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY rowid")
                      .arg(schema::sql::quoteId(nom), schema::sql::quoteId(source));
    if (!condition.sql.isEmpty() || !ordre.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                  .arg(schema::sql::quoteId(nom), schema::sql::quoteId(source));
        // The condition goes in as SQL text, while its values travel separately in
        // condition.params.
        if (!condition.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + condition.sql;
        // The final rowid settles ties, so rows with equal keys stay in the order tImptemp
        // received them.
        sql += ordre.isEmpty() ? QStringLiteral(" ORDER BY rowid") : orderBy(ordre) + QStringLiteral(", rowid");
    }
    m_db.exec(sql, condition.params);
    t.commit();
}

void BaseImpression::retrierImprime1(const QList<ColonneTri> &ordre)
{
    const QString imprime = schema::sql::quoteId(nomTable(TableImpression::tImprime1));
    const QString temp = nomTable(TableImpression::tImptemp2);
    Transaction t(m_db);
    // Whatever tImptemp2 held is lost, and the copy made here stays in it afterwards.
    creerTable(temp, schema::readTable(m_db, nomTable(TableImpression::tImprime1)).fields);
    m_db.exec(
        QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY rowid").arg(schema::sql::quoteId(temp), imprime));
    // Emptying the table rather than dropping it keeps its definition; the rows inserted next get
    // rising rowids in the new order.
    m_db.exec(QStringLiteral("DELETE FROM %1").arg(imprime));
    // Equal keys keep the order they were written in.
    m_db.exec(
        QStringLiteral("INSERT INTO %1 SELECT * FROM %2%3")
            .arg(imprime, schema::sql::quoteId(temp),
                 ordre.isEmpty() ? QStringLiteral(" ORDER BY rowid") : orderBy(ordre) + QStringLiteral(", rowid")));
    t.commit();
}

} // namespace qp::printing
