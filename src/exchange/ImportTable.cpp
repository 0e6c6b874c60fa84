#include "exchange/ImportTable.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "exchange/ExchangeText.h"
#include "exchange/Leftovers.h"
#include "platform/Interaction.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace qp::exchange
{

bool estNombre(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

namespace
{

std::optional<QString> celluleRefusee(const ImportRow &row, const QStringList &colonnes,
                                      NombreCellule (*lire)(QStringView))
{
    for (const QString &colonne : colonnes) {
        const QVariant *v = row.valeurs.find(colonne);
        if (!v)
            continue;
        const NombreCellule cellule = lire(v->toString());
        if (cellule.refusee())
            return QStringLiteral("     ") + raisonCelluleRefusee(cellule, colonne);
    }
    return std::nullopt;
}

NombreCellule lireEntierImport(QStringView cellule)
{
    return lireEntierCellule(cellule);
}

} // namespace

std::optional<QString> nombreRefuse(const ImportRow &row, const QStringList &colonnes)
{
    return celluleRefusee(row, colonnes, lireEntierImport);
}

std::optional<QString> tempsRefuse(const ImportRow &row, const QStringList &colonnes)
{
    return celluleRefusee(row, colonnes, lireTempsCellule);
}

namespace
{

QString guillemets(const QString &name)
{
    return QStringLiteral("« ") + name + QStringLiteral(" »");
}

// A blank a spreadsheet puts between digit groups: the space, the no-break
// space and the narrow one.
bool blancEntreChiffres(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool chiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A licence without the blanks between its digit groups ("1 234 567" is
// 1234567): a spreadsheet's way of writing the number, not another one.
QString sansBlancsEntreChiffres(const QString &licence)
{
    QString out;
    out.reserve(licence.size());
    for (qsizetype i = 0; i < licence.size(); ++i) {
        if (blancEntreChiffres(licence[i]) && !out.isEmpty() && chiffre(out.back())) {
            qsizetype j = i;
            while (j < licence.size() && blancEntreChiffres(licence[j]))
                ++j;
            if (j < licence.size() && chiffre(licence[j])) {
                i = j - 1;
                continue;
            }
        }
        out += licence[i];
    }
    return out;
}

// A cell shown in a message: its control characters (a NUL, a TAB) made
// visible, a long cell cut.
QString texteLisible(const QString &cellule)
{
    QString texte = cellule.left(40);
    for (QChar &c : texte)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    return cellule.size() > 40 ? texte + QStringLiteral("…") : texte;
}

Error enteteRefusee(qint32 number, const QString &text)
{
    return Error(number, text, QStringLiteral("ChargerFichierImport"));
}

// The column names of line 2, by position; the columns in file order go
// to `columns`. Throws when a name cannot be a column.
QList<QString> lireEntete(const QString &line, const ImportTableOptions &options, QStringList &columns)
{
    QList<QString> parPosition;
    QSet<QString> vus;
    const QList<QStringView> entete = LireChampsImport(line);
    for (const QStringView field : entete) {
        const QString name = field.trimmed().toString().toLower();
        if (!name.isEmpty()) {
            if (vus.contains(name) || options.keyColumns.contains(name, Qt::CaseInsensitive))
                throw enteteRefusee(kColonneEnDouble,
                                    QStringLiteral("Le fichier est refusé : la colonne %1 est nommée deux fois "
                                                   "à la ligne 2.")
                                        .arg(guillemets(name)));
            vus.insert(name);
            columns << name;
        }
        parPosition << name;
    }
    return parPosition;
}

} // namespace

ImportTable::~ImportTable()
{
    m_insert.reset();
    m_db.close();
}

void ImportTable::createTable()
{
    // The columns are named by their position, never by the file's text, so
    // that nothing read from the file reaches a statement.
    QStringList definitions{QStringLiteral("ligne INTEGER")};
    QStringList marks{QStringLiteral("?")};
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        definitions << QStringLiteral("c%1 TEXT").arg(i);
        marks << QStringLiteral("?");
    }
    m_db.exec(QStringLiteral("CREATE TABLE tImport (%1)").arg(definitions.join(QStringLiteral(", "))));
    QStringList names{QStringLiteral("ligne")};
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        names << QStringLiteral("c%1").arg(i);
    m_insert =
        std::make_unique<Statement>(m_db, QStringLiteral("INSERT INTO tImport (%1) VALUES (%2)")
                                              .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
}

void ImportTable::store(const ImportRow &row)
{
    QVariantList values{row.ligne};
    for (const QString &column : std::as_const(m_columns))
        values << row.valeurs.value(column);
    m_insert->exec(values);
}

ImportTable::ImportTable() : m_dir(QDir::tempPath(), kPrefixeImportTexte) {}

void ImportTable::openDatabase()
{
    const QString base = m_dir.isValid() ? m_dir.path() : QString();
    if (base.isEmpty())
        throw Error(kFileAccessNumber, QStringLiteral("Le fichier temporaire d'importation ne peut pas être créé."),
                    QStringLiteral("ChargerFichierImport"));
    m_db.open(base + QStringLiteral("/CompetTemp.db"), true);
    m_db.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    m_db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
}

std::unique_ptr<ImportTable> ImportTable::fromRows(QStringList columns, QList<ImportRow> rows,
                                                   QList<RejectedLine> rejected)
{
    std::unique_ptr<ImportTable> table(new ImportTable);
    for (QString &column : columns)
        column = column.toLower();
    table->m_columns = std::move(columns);
    table->openDatabase();
    table->createTable();
    Transaction staging(table->m_db);
    for (const ImportRow &row : std::as_const(rows))
        table->store(row);
    staging.commit();
    table->m_rows = std::move(rows);
    table->m_rejected = std::move(rejected);
    table->m_lineCount = table->m_rows.size() + table->m_rejected.size();
    return table;
}

qint64 ImportTable::storedRows()
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM tImport")).toLongLong();
}

LecteurImport::LecteurImport(const QString &path, const ImportTableOptions &options) : m_options(options)
{
    const bool fixes = !options.colonnesFixes.isEmpty();
    // A TAB at the end of a line opens one more, empty, field.
    m_reader =
        std::make_unique<TabFileReader>(path, TabFileOptions{.headerLines = fixes ? 1 : 2, .trailingTabField = true});
    const QStringList &entete = m_reader->headers();
    // Labels, then the names: a file without names holds nothing to import.
    if (entete.isEmpty())
        raiseMessage(863, QStringLiteral("ChargerFichierImport"));
    if (fixes) {
        // The outside program's positions: further fields are not read (its
        // files may hold more columns than the program reads).
        for (const QString &name : options.colonnesFixes) {
            m_parPosition << name.toLower();
            if (!name.isEmpty())
                m_columns << name.toLower();
        }
    } else if (entete.size() > 1) {
        m_parPosition = lireEntete(entete.at(1), options, m_columns);
        // A line names its values in the order of line 2: one with more
        // fields than line 2 has would give its values to other columns.
        m_reader->setFieldCount(m_parPosition.size());
    } else if (!options.lignesCommeLues) {
        raiseMessage(863, QStringLiteral("ChargerFichierImport"));
    }
    for (const QString &key : options.keyColumns)
        m_columns << key.toLower();
    for (const QString &column : std::as_const(m_parPosition)) {
        m_nomParPosition << (!column.isEmpty() && estColonneNom(column));
        m_tempsParPosition << estColonneTemps(column);
        m_zeroParPosition << (!column.isEmpty() && options.zeroLu.contains(column, Qt::CaseInsensitive));
    }
}

LecteurImport::~LecteurImport() = default;

bool LecteurImport::ligneSuivante()
{
    return m_reader->next();
}

qint64 LecteurImport::lineNumber() const
{
    return m_reader->line().number;
}

int LecteurImport::percentRead() const
{
    return m_reader->percentRead();
}

namespace
{

// The key a row gives for `cle`: empty when its column is empty.
QString cleDeLigne(const ImportRow &row, const CleUnique &cle)
{
    const QString valeur = row.text(cle.colonne);
    if (valeur.trimmed().isEmpty())
        return {};
    const QString propre = cle.nombre ? numberKey(valeur) : textKey(valeur);
    if (cle.portee.isEmpty())
        return propre;
    // Made in one allocation: each line of the file makes its key.
    QString out;
    out.reserve(propre.size() + 32);
    for (const QString &colonne : cle.portee) {
        out += row.text(colonne);
        out += QChar(0x1F);
    }
    out += propre;
    return out;
}

// The owner a row gives for `cle`: empty when the key names none, or when
// the row leaves its first column empty.
QString proprietaireDeLigne(const ImportRow &row, const CleUnique &cle)
{
    if (cle.proprietaire.isEmpty() || row.text(cle.proprietaire.first()).trimmed().isEmpty())
        return {};
    QString out;
    for (const QString &colonne : cle.proprietaire) {
        out += row.text(colonne);
        out += QChar(0x1F);
    }
    return out;
}

} // namespace

bool LecteurImport::lire(ImportRow &row, RejectedLine &rejet)
{
    const ImportTableOptions &options = m_options;
    const TabLine &line = m_reader->line();
    // The row's room serves line after line.
    row.valeurs.clear();
    row.valeurs.reserve(m_columns.size());
    row.ligne = line.number;
    row.texte = line.text;
    if (!line.readable()) {
        rejet = RejectedLine{line.number, {line.refusal}, line.text};
        return false;
    }
    QStringList raisons;
    qsizetype lus = std::min(line.fields.size(), m_parPosition.size());
    if (options.maxChamps > 0)
        lus = std::min(lus, qsizetype(options.maxChamps));
    // A field at a position line 2 names nothing for is not read.
    for (qsizetype i = 0; i < lus; ++i) {
        const QString &column = m_parPosition.at(i);
        if (column.isEmpty())
            continue;
        QString value = options.reglesChargement && !m_zeroParPosition.at(i)
                            ? valeurImport(line.fields.at(i), m_tempsParPosition.at(i))
                            : line.cells.at(i).toString();
        if (options.reglesChargement && m_nomParPosition.at(i) && !value.isEmpty()) {
            const bool licence = column == u"nolicence";
            // A licence number is taken as it stands, the blanks between its
            // digit groups aside: cleaned ("4", NUL, "2" made "42"), it would
            // be another person's number.
            const QString lue = licence ? sansBlancsEntreChiffres(value) : value;
            QString nettoyee = NettoyerTexteImport(lue);
            nettoyee.truncate(kTailleChampImport);
            if (nettoyee != lue && licence) {
                raisons << QStringLiteral("     « %1 » n'est pas un numéro de licence (colonne « nolicence »)")
                               .arg(texteLisible(value));
                // The refused line has no licence: its cleaned text, met
                // by the keys of a timing program's file, refused the valid
                // line of that number after it as a repeat.
                nettoyee.clear();
            }
            value = std::move(nettoyee);
        }
        // The table's texts hold 255 characters: a longer value stops the
        // load, as its field would refuse it.
        if (options.reglesChargement && value.size() > kTailleChampImport)
            throw Error(kChampTropPetit,
                        QStringLiteral("La valeur de la colonne %1 de la ligne %2 dépasse %3 caractères : le fichier "
                                       "ne peut pas être importé.")
                            .arg(guillemets(column))
                            .arg(line.number)
                            .arg(kTailleChampImport),
                        QStringLiteral("ChargerFichierImport"));
        // Line 2 names each column once: the row holds none of them yet.
        row.valeurs.append(column, QVariant(std::move(value)));
    }
    bool garder = true;
    if (options.apresLecture) {
        if (const auto raison = options.apresLecture(row, garder))
            raisons << *raison;
    }
    if (raisons.isEmpty() && garder)
        return true;
    rejet = RejectedLine{line.number, raisons, line.text};
    return false;
}

ClesLignes::ClesLignes(QList<CleUnique> cles) : m_cles(std::move(cles)) {}

QStringList ClesLignes::clesDe(const ImportRow &row)
{
    if (m_ligneVue != row.ligne || m_clesVues.size() != m_cles.size()) {
        m_clesVues.clear();
        for (const CleUnique &cle : std::as_const(m_cles))
            m_clesVues << cleDeLigne(row, cle);
        m_ligneVue = row.ligne;
    }
    return m_clesVues;
}

QStringList ClesLignes::refus(const ImportRow &row)
{
    QStringList raisons;
    if (m_cles.isEmpty())
        return raisons;
    const QStringList cles = clesDe(row);
    for (qsizetype i = 0; i < m_cles.size(); ++i) {
        const CleUnique &cle = m_cles.at(i);
        const std::optional<qint64> premiere = m_lignes.find(cles.at(i));
        if (!premiere)
            continue;
        // A key given again by its owner is no repeat.
        const QString proprietaire = proprietaireDeLigne(row, cle);
        if (!proprietaire.isEmpty() && m_proprietaires.value(cles.at(i)) == proprietaire)
            continue;
        raisons << keyTwiceReason(cle.colonne, row.text(cle.colonne), *premiere);
    }
    if (!raisons.isEmpty())
        m_refusees.insert(row.ligne);
    return raisons;
}

void ClesLignes::prendre(const ImportRow &row)
{
    if (m_cles.isEmpty())
        return;
    const QStringList cles = clesDe(row);
    for (qsizetype i = 0; i < m_cles.size(); ++i) {
        const CleUnique &cle = m_cles.at(i);
        if (!m_lignes.take(cles.at(i), row.ligne) && !cles.at(i).isEmpty() && !cle.proprietaire.isEmpty())
            m_proprietaires.insert(cles.at(i), proprietaireDeLigne(row, cle));
    }
}

std::unique_ptr<ImportTable> ImportTable::load(const QString &path, const ImportTableOptions &options,
                                               Interaction *progress)
{
    std::unique_ptr<ImportTable> table(new ImportTable);
    LecteurImport lecteur(path, options);
    table->m_columns = lecteur.columns();
    table->openDatabase();
    table->createTable();

    Transaction staging(table->m_db);
    int shown = -1;
    while (lecteur.ligneSuivante()) {
        if (progress) {
            const int percent = lecteur.percentRead();
            if (percent != shown) {
                shown = percent;
                progress->setProgress(percent);
                progress->processEvents();
            }
        }
        ImportRow row;
        RejectedLine rejet;
        if (!lecteur.lire(row, rejet)) {
            // A row dropped without a reason is neither kept nor counted.
            if (!rejet.raisons.isEmpty())
                table->m_rejected.append(std::move(rejet));
            continue;
        }
        table->store(row);
        table->m_rows.append(std::move(row));
    }
    staging.commit();
    table->m_lineCount = lecteur.lineNumber();
    return table;
}

} // namespace qp::exchange
