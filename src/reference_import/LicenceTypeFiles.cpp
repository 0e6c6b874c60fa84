/*
 * Turns two delimited text files into rows of tTypeLicence and tAutorisationLicence, each through
 * a format object handed to runImport. In both, beginPass loads the type numbers already in
 * tTypeLicence and prepares the insert, parse checks a line without touching the database, and
 * importLine writes what parse accepted. The licence types are merged: lines insert or edit rows,
 * and endPass deletes the earlier numbers that no line mentioned. The authorisations are replaced
 * outright and checked against the types in the table, so the types have to be imported first.
 */
#include "reference_import/LicenceTypeFiles.h"

#include "core/CelluleFichier.h"
#include "core/Runtime.h"
#include "platform/TextFile.h"
#include "reference_import/FieldRules.h"

namespace qp::reference_import
{

namespace
{

// Applies to a type's code and to the code of its replacement alike, counted on the cell as given,
// surrounding blanks included.
constexpr int kTailleType = 10;
// The engine's number for a row whose related row is missing.
constexpr qint32 kErrIntegrityAutorisation = 3201;
constexpr int kTailleLibelleType = 100;
const QString kTitre = QStringLiteral("Importation des types de licence");

QString cleIncorrecte(const char *champ)
{
    return QStringLiteral("La clé  %1 doit être numérique est <= 255!").arg(QLatin1String(champ));
}

// The columns of a line; the missing ones read as empty.
QList<QStringView> colonnes(const TabLine &line, qsizetype nombre)
{
    // Copies the list of views, not the characters, so the result must not outlive the line. The
    // padding lets parse index up to nombre - 1 on a short line: three cells where five are asked
    // for gain two null views, which go through the same blank checks as an empty column.
    QList<QStringView> c = line.cells;
    while (c.size() < nombre)
        c.append(QStringView());
    return c;
}

// An O/N column: empty is false.
std::optional<bool> lireON(QStringView v)
{
    if (isBlank(v))
        return false;
    // The whole cell has to be the letter, in either case: "o" is true and "n" is false, while
    // "Oui" or "O " matches neither and ends as nullopt, which the callers turn into a refused
    // line.
    if (v.compare(u"O", Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(u"N", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

} // namespace

std::optional<int> lireCleOctet(QStringView field)
{
    // Digits alone: "1e3", "-1" or "1,5" is no key, refused with its line
    // rather than read as the number it starts with.
    const NombreCellule n = lireEntierCellule(field, 255);
    if (!n.lue())
        return std::nullopt;
    return static_cast<int>(n.entier);
}

TypeLicenceFormat::TypeLicenceFormat() = default;
TypeLicenceFormat::~TypeLicenceFormat() = default;

void TypeLicenceFormat::beginPass(Database &db)
{
    // Both sets are emptied first, because a number left over from an earlier pass would make
    // endPass keep or delete the wrong rows.
    m_existants.clear();
    m_mentionnes.clear();
    m_ecriture.reset();
    QSqlQuery q = db.query(QStringLiteral("SELECT valtypelicence FROM tTypeLicence"));
    while (q.next())
        m_existants.insert(q.value(0).toInt());
    // ON CONFLICT needs valtypelicence to be unique in the table. A known number has its row
    // edited in place; deleting and reinserting it would remove the row its authorisations depend
    // on.
    m_ecriture = std::make_unique<Statement>(
        db,
        QStringLiteral("INSERT INTO tTypeLicence (typelicence, libtypelicence, valtypelicence, "
                       "typelicenceobsolete, typelicenceremplace) VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT(valtypelicence) DO UPDATE SET typelicence = excluded.typelicence, "
                       "libtypelicence = excluded.libtypelicence, typelicenceobsolete = excluded.typelicenceobsolete, "
                       "typelicenceremplace = excluded.typelicenceremplace"));
}

std::variant<LigneTypeLicence, LineCheck> TypeLicenceFormat::parse(const TabLine &line) const
{
    // Columns are checked from left to right and the first refusal returns, so a line yields one
    // message even when several columns are wrong.
    const QList<QStringView> c = colonnes(line, 5);
    LigneTypeLicence ligne;
    if (isBlank(c[0]))
        return refus(QStringLiteral("Type licence absent!"));
    if (c[0].size() > kTailleType)
        return refus(QStringLiteral("Le Type de licence ne doit pas dépassé %1 caractères!").arg(kTailleType));
    ligne.typeLicence = c[0].toString();
    if (c[1].size() > kTailleLibelleType)
        return refus(
            QStringLiteral("Le libellé de Type de licence ne doit pas dépassé %1 caractères!").arg(kTailleLibelleType));
    // Unlike the code and the number, a blank or missing label does not refuse the line.
    ligne.libelle = isBlank(c[1]) ? QStringLiteral("") : c[1].toString();
    if (isBlank(c[2]))
        return refus(QStringLiteral("Clé du type de licence absente!"));
    // Blank was handled just above, so that an absent key and a malformed one get different
    // messages: "256" or "A1" ends here.
    const std::optional<int> valeur = lireCleOctet(c[2]);
    if (!valeur)
        return refus(cleIncorrecte("valtypelicence"));
    ligne.valeur = *valeur;
    const std::optional<bool> obsolete = lireON(c[3]);
    if (!obsolete)
        return refus(QStringLiteral("Type de licence obsolete - O, N ou rien attendu!"));
    ligne.obsolete = *obsolete;
    // A blank replacement leaves the QVariant invalid, which stands for Null. Otherwise the code
    // is kept in upper case, while the type's own code in column 0 keeps its case, so a lookup
    // from one to the other has to ignore case.
    if (!isBlank(c[4])) {
        if (c[4].size() > kTailleType)
            return refus(QStringLiteral("Le Type de licence de remplacement ne doit pas dépassé %1 caractères!")
                             .arg(kTailleType));
        ligne.remplacement = c[4].toString().toUpper();
    }
    return ligne;
}

void TypeLicenceFormat::noteLine(const TabLine &line)
{
    // A line names its type's number even when it is rejected: that row
    // stays, with the authorisations that depend on it. Deleting it would
    // lose a type the file still lists, and the authorisations file that
    // follows would then fail as a whole on that type's lines.
    if (const std::optional<int> valeur = lireCleOctet(line.cell(2)))
        m_mentionnes.insert(*valeur);
}

LineCheck TypeLicenceFormat::importLine(const TabLine &line)
{
    return accept(parse(line), [&](const LigneTypeLicence &l) {
        // A number given by two lines: the later one edits the row the
        // earlier one wrote, its values stay; both lines are valid.
        m_ecriture->exec({l.typeLicence, l.libelle, l.valeur, Database::toStored(l.obsolete), l.remplacement});
        return LineCheck::ok();
    });
}

void TypeLicenceFormat::endPass(Database &db)
{
    Statement suppression(db, QStringLiteral("DELETE FROM tTypeLicence WHERE valtypelicence = ?"));
    // With 1, 2 and 3 in the table beforehand and lines naming 1, 3 and 9, only 2 is deleted.
    // Number 9 is not in m_existants, so a row inserted during the pass is not considered here.
    for (int valeur : std::as_const(m_existants))
        if (!m_mentionnes.contains(valeur))
            suppression.exec({valeur});
}

AutorisationFormat::AutorisationFormat() = default;
AutorisationFormat::~AutorisationFormat() = default;

void AutorisationFormat::beginPass(Database &db)
{
    m_types.clear();
    m_cles.clear();
    m_ecriture.reset();
    // The table is emptied before the first line, so m_cles only has to hold the pairs of this
    // file to find duplicates.
    db.exec(QStringLiteral("DELETE FROM tAutorisationLicence"));
    // Read once per pass: a type added to the table after this point would still count as missing
    // in importLine.
    QSqlQuery q = db.query(QStringLiteral("SELECT valtypelicence FROM tTypeLicence"));
    while (q.next())
        m_types.insert(q.value(0).toInt());
    m_ecriture = std::make_unique<Statement>(
        db, QStringLiteral("INSERT INTO tAutorisationLicence (valtypelicence, typecompetition, autoriser, bloquant) "
                           "VALUES (?, ?, ?, ?)"));
}

std::variant<LigneAutorisation, LineCheck> AutorisationFormat::parse(const TabLine &line) const
{
    const QList<QStringView> c = colonnes(line, 4);
    LigneAutorisation ligne;
    if (isBlank(c[0]))
        return refus(QStringLiteral("Clé type licence absente!"));
    const std::optional<int> valeur = lireCleOctet(c[0]);
    if (!valeur)
        return refus(cleIncorrecte("valtypelicence"));
    ligne.valeur = *valeur;
    if (isBlank(c[1]))
        return refus(QStringLiteral("Clé du type de compétition absente!"));
    const std::optional<int> type = lireCleOctet(c[1]);
    if (!type)
        return refus(cleIncorrecte("typecompetition"));
    ligne.typeCompetition = *type;
    // A blank or absent flag counts as N, so a line with the keys 3 and 7, then O and no fourth
    // column, is accepted as authorised and not blocking.
    const std::optional<bool> autoriser = lireON(c[2]);
    if (!autoriser)
        return refus(QStringLiteral("Type de licence autorisé - O, N ou rien attendu!"));
    ligne.autoriser = *autoriser;
    const std::optional<bool> bloquant = lireON(c[3]);
    if (!bloquant)
        return refus(QStringLiteral("Type de licence bloquant - O, N ou rien attendu!"));
    ligne.bloquant = *bloquant;
    return ligne;
}

LineCheck AutorisationFormat::importLine(const TabLine &line)
{
    return accept(parse(line), [&](const LigneAutorisation &l) {
        // Both parts lie between 0 and 255, so multiplying by 256 gives each pair a key of its
        // own: 3 and 7 give 775, 7 and 3 give 1795.
        const qint64 cle = qint64(l.valeur) * 256 + l.typeCompetition;
        // The first line of a pair wins and later ones are reported as duplicates, whereas for
        // licence types the later line overwrites.
        if (m_cles.contains(cle))
            return LineCheck::duplicate(QStringLiteral("valtypelicence + typecompetition"));
        // An authorisation needs its licence type: the relation refuses the
        // row and the whole import fails.
        if (!m_types.contains(l.valeur))
            throw Error(kErrIntegrityAutorisation,
                        QStringLiteral("Impossible d'ajouter ou de modifier un enregistrement car un enregistrement "
                                       "connexe est requis dans la table 'tTypeLicence'."),
                        QStringLiteral("ImporterAutorisationsTypeLicence"));
        m_cles.insert(cle);
        m_ecriture->exec(
            {l.valeur, l.typeCompetition, Database::toStored(l.autoriser), Database::toStored(l.bloquant)});
        return LineCheck::ok();
    });
}

ImportOutcome ImporterTypesLicence(Database &db, Interaction &ui, const QString &path, const QString &partialText,
                                   const QString &logPath)
{
    // The format holds the sets and the prepared statement of its passes, so each import gets its
    // own, alive until runImport returns.
    TypeLicenceFormat format;
    return runImport(db, ui, format, path,
                     {.title = kTitre, .partialText = partialText, .logPath = logPath, .beepWhenEmpty = false});
}

ImportOutcome ImporterAutorisationsTypeLicence(Database &db, Interaction &ui, const QString &path,
                                               const QString &partialText, const QString &logPath)
{
    AutorisationFormat format;
    return runImport(db, ui, format, path,
                     {.title = kTitre, .partialText = partialText, .logPath = logPath, .beepWhenEmpty = false});
}

} // namespace qp::reference_import
