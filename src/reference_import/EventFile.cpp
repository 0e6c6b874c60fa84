/*
 * Turns the lines of an events file into rows of tEpreuve. beginPass clears the way: it collects
 * the codes of the events that stay, deletes the others and prepares the insert. Each line then
 * goes through importLine, where parse converts the 17 cells or returns the first refusal, and an
 * accepted line is written unless its code is already taken. m_cles and m_ecriture carry the state
 * of a pass from beginPass to importLine, so importLine cannot run before it.
 */
#include "reference_import/EventFile.h"

#include "core/CelluleFichier.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "platform/TextFile.h"
#include "reference/CategoryList.h"
#include "reference_import/FieldRules.h"

namespace qp::reference_import
{

namespace
{

const QStringList kFamilles = {QStringLiteral("Df"), QStringLiteral("Ec"), QStringLiteral("Em"), QStringLiteral("Fo"),
                               QStringLiteral("Ha"), QStringLiteral("Lr"), QStringLiteral("Lt"), QStringLiteral("Ma"),
                               QStringLiteral("Re"), QStringLiteral("Sa"), QStringLiteral("Sb"), QStringLiteral("Sp"),
                               QStringLiteral("Ju")};

// Three digits (an official event), or digits followed by "M" (an event
// made in the program).
bool isCodeAppel(QStringView code)
{
    if (isDigits(code, 3))
        return true;
    // A lone "M" must stop here: without the size test the remaining text would be empty, and
    // isDigits accepts an empty text for a count of 0.
    if (code.size() < 2 || code.back() != u'M')
        return false;
    const QStringView nombre = code.chopped(1);
    // Passing the text's own size leaves only the digits to check, so "7M" and "1234M" both pass.
    return isDigits(nombre, nombre.size());
}

// Each category-and-sex code once, so that its bit counts once.
QString codesUniques(const QString &liste)
{
    QStringList codes;
    // Steps two characters at a time and keeps the first occurrence of each pair: "ABCDAB" gives
    // "ABCD". A last character without a partner is left out.
    for (qsizetype i = 0; i + 1 < liste.size(); i += 2) {
        const QString code = liste.mid(i, 2);
        if (!codes.contains(code))
            codes << code;
    }
    return codes.join(QString());
}

// A whole number of a column, digits alone: nothing when the cell is no such
// number ("1e3", "-5", "1,5" included).
std::optional<qint32> entier(QStringView v)
{
    const NombreCellule n = lireEntierCellule(v);
    if (!n.lue())
        return std::nullopt;
    return static_cast<qint32>(n.entier);
}

} // namespace

// Skips the table's first column, NoEpreuve, so that m_colonnes[i] names the column of cell i. The
// insert and the value checks both rely on tEpreuve declaring its columns in the order of the
// file's fields.
EpreuveFormat::EpreuveFormat()
    : m_colonnes(schema::table(QStringLiteral("tEpreuve")).fieldNames().mid(1, kChampsEpreuve))
{
}

EpreuveFormat::~EpreuveFormat() = default;

// Narrower than isCodeAppel: a line with code "12M" can be imported, but does not count as an
// official event.
bool EpreuveFormat::givesRow(const TabLine &line) const
{
    return isDigits(line.cell(0), 3);
}

QString EpreuveFormat::noRowText() const
{
    return QStringLiteral(
        "Fichier d'importation vide !\r\nLe fichier ne donne aucune épreuve officielle (code appel de "
        "3 chiffres) : aucune épreuve n'a été modifiée.");
}

// The codes ending with M are loaded into m_cles because their rows survive the delete: a line of
// the file that gives one of them again is then a duplicate. The statement prepared at the end
// serves every importLine of the pass.
void EpreuveFormat::beginPass(Database &db)
{
    m_cles.clear();
    m_ecriture.reset();
    QSqlQuery q = db.query(QStringLiteral("SELECT codeappel FROM tEpreuve WHERE upper(substr(codeappel, -1)) = 'M'"));
    while (q.next())
        m_cles.insert(keyFold(q.value(0).toString()));
    db.exec(QStringLiteral("DELETE FROM tEpreuve WHERE upper(substr(codeappel, -1)) <> 'M'"));
    m_ecriture = std::make_unique<Statement>(db, insertSql(QStringLiteral("tEpreuve"), m_colonnes));
}

// Goes through the cells in order and stops at the first refusal. Fields 1, 4, 5, 6, 7, 13 and 17
// refuse a blank in their own case; the others share the default branch, where a blank is allowed.
// Cells past the 17th are ignored, and a cell the line lacks leaves its value null.
std::variant<LigneEpreuve, LineCheck> EpreuveFormat::parse(const TabLine &line) const
{
    const QList<QStringView> &champs = line.cells;
    LigneEpreuve ligne;
    const int fin = static_cast<int>(std::min<qsizetype>(champs.size(), kChampsEpreuve));
    for (int i = 0; i < fin; ++i) {
        const QStringView v = champs[i];
        const bool vide = isBlank(v);
        const int numero = i + 1;
        QVariant valeur;
        switch (numero) {
        case 1:
            if (vide)
                return refus(QStringLiteral("code appel absent!"));
            if (!isCodeAppel(v))
                return refus(QStringLiteral("Le No Epreuve et le Code Appel doivent être numériques sur 3 chiffres  "
                                            "ou doivent se terminer par M pour les épreuves non officielle!"));
            valeur = v.toString();
            break;
        case 4:
            if (vide)
                return refus(QStringLiteral("code Discipline absent!"));
            if (!kFamilles.contains(v.toString()))
                return LineCheck{{kIndent + QStringLiteral("La discipline est incorrecte!"),
                                  QStringLiteral("'DF', 'EC', 'EM', 'FO', 'HA', 'LR', 'LT','MA', 'RE', 'SA', 'SB', "
                                                 "'SP' attendus!")},
                                 false};
            valeur = v.toString();
            break;
        case 5: {
            if (vide)
                return refus(QStringLiteral("catégories autorisées absentes!"));
            const QString liste = v.trimmed().toString().toUpper();
            // The whole list is validated before repeated codes are dropped; what the column
            // receives is the mask, not the text.
            if (!reference::IsListeCategorieValide(liste))
                return refus(QStringLiteral("Les catégories autorisées sont incorrectes!"));
            valeur = reference::GetMasqueCategorie(codesUniques(liste));
            break;
        }
        case 6: {
            if (vide)
                return refus(QStringLiteral("Ordre de tri absent!"));
            const QString ordre = v.toString().toUpper();
            if (ordre != u"C" && ordre != u"D")
                return refus(QStringLiteral("L'ordre de tri est incorrect. 'C' ou 'D' attendu!"));
            // Stored in upper case, so "c" in the file becomes "C".
            valeur = ordre;
            break;
        }
        case 7:
            if (vide)
                return refus(QStringLiteral("Format de la performance absent!"));
            valeur = v.toString().toLower();
            break;
        case 13:
            if (vide)
                return refus(QStringLiteral("Ordre d'édition absent!"));
            if (!entier(v))
                return refus(QStringLiteral("L'ordre d'édition doit être numérique!"));
            // The test above makes this dereference valid, since both calls read the same cell.
            valeur = *entier(v);
            break;
        case 17:
            if (vide)
                return refus(QStringLiteral("type de record absent!"));
            valeur = v.toString();
            break;
        default:
            // A blank optional cell skips the column check below as well, and its value stays a
            // null QVariant.
            if (vide)
                continue; // the column stays empty
            switch (numero) {
            case 2:
                valeur = properCase(v.toString());
                break;
            case 3:
                // A longer text is cut to its first six characters, not refused; the cut comes
                // before the change of case.
                valeur = properCase(v.left(6).toString());
                break;
            case 8: {
                // Only the first character is tested, in either case, and the cell is stored as
                // written. The cell is not blank here, so front() has a character to read.
                const QChar premier = v.front().toUpper();
                if (premier != u'E' && premier != u'M')
                    return refus(QStringLiteral("Le code Chrono est incorrect. 'E', 'M' ou champ vide attendu!"));
                valeur = v.toString();
                break;
            }
            case 9: {
                const std::optional<qint32> n = entier(v);
                // No lower bound is needed, since entier already gives nothing for a negative
                // number.
                if (!n || *n > 2)
                    return refus(QStringLiteral("Le code vent est incorrect. 0, 1 ou 2 attendu!"));
                valeur = *n;
                break;
            }
            case 10:
            case 14: {
                // Fields 10 and 14 are read alike; only the text of the refusal differs.
                const std::optional<bool> drapeau = readFlag(v);
                if (!drapeau)
                    return refus(numero == 10
                                     ? QStringLiteral("Le code Toutes catégories est incorrect. 'O' ou 'N' attendu!")
                                     : QStringLiteral("Le code Modifiable est incorrect. 'O' ou 'N' attendu!"));
                valeur = Database::toStored(*drapeau);
                break;
            }
            case 11:
                if (!entier(v))
                    return refus(QStringLiteral("Le nombre de perf. classantes doit être numérique!"));
                valeur = *entier(v);
                break;
            case 12: {
                // A decimal, digits and one separator, or the line is refused
                // and told: "1e3" or ".5" is no adjustment the file gives.
                const NombreCellule ajustement = lireDecimalCellule(v);
                if (!ajustement.lue())
                    return refus(raisonCelluleRefusee(ajustement, QStringLiteral("ajustement")));
                valeur = ajustement.valeur;
                break;
            }
            case 16: {
                // Digits alone, or the line is refused and told: "1e3" or
                // "-500" are no distance the file gives.
                const NombreCellule distance = lireEntierCellule(v);
                if (!distance.lue())
                    return refus(raisonCelluleRefusee(distance, QStringLiteral("distance")));
                valeur = static_cast<qint32>(distance.entier);
                break;
            }
            // Of the 17 fields only number 15 gets here; its text is stored unchanged.
            default:
                valeur = v.toString();
                break;
            }
        }
        // Checks the converted value, not the cell, so field 3 is measured after its cut. A
        // failure here leaves parse by an exception, whereas the refusals above are returned and
        // concern their line alone.
        exigerValeur(QStringLiteral("tEpreuve"), m_colonnes[i], valeur);
        ligne.valeurs[i] = valeur;
    }
    return ligne;
}

LineCheck EpreuveFormat::importLine(const TabLine &line)
{
    return accept(parse(line), [&](const LigneEpreuve &ligne) {
        // Folding makes a stored "12m" and a "12M" of the file the same key.
        const QString cle = keyFold(ligne.valeurs[0].toString());
        if (m_cles.contains(cle))
            return LineCheck::duplicate(QStringLiteral("(Code appel)"));
        // The first line with a code wins; a later one in the same pass is reported as a
        // duplicate.
        m_cles.insert(cle);
        // The values are bound by position, in the order of m_colonnes given to insertSql.
        m_ecriture->exec(QVariantList(ligne.valeurs.begin(), ligne.valeurs.end()));
        return LineCheck::ok();
    });
}

ImportOutcome ImporterEpreuves(Database &db, Interaction &ui, const QString &path, const QString &logPath)
{
    // The format holds a statement prepared on db, released when this function returns.
    EpreuveFormat format;
    return runImport(db, ui, format, path,
                     ImportOptions::ofFile(QStringLiteral("Importation des épreuves"), path, logPath));
}

} // namespace qp::reference_import
