#include "reference_import/LevelFile.h"

#include "core/CelluleFichier.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "platform/TextFile.h"
#include "reference_import/FieldRules.h"

namespace qp::reference_import
{

namespace
{

constexpr qint64 kLignePoints = 2;

// Bare message without indent: parsePoints adds kIndent itself, while parseGrille hands the text
// to refus().
QString niveauNonNumerique(const QString &code)
{
    return QStringLiteral("Le niveau ") + code + QStringLiteral(" doit être numérique!");
}

// The schema's column order is also the order of the file's fields, of the insert's parameters and
// of LigneNiveau::valeurs, so a column moved in the schema shifts all of them.
QStringList colonnesGrille()
{
    return schema::table(QStringLiteral("tNiveau2010")).fieldNames();
}

} // namespace

const QStringList &codesNiveau()
{
    // Skips call code, sex, categories and timing type: 4 + 24 = 28, which is kChampsNiveau.
    static const QStringList codes = colonnesGrille().mid(4, 24);
    return codes;
}

NiveauFormat::NiveauFormat() = default;
NiveauFormat::~NiveauFormat() = default;

bool NiveauFormat::givesRow(const TabLine &line) const
{
    return line.number != kLignePoints;
}

QString NiveauFormat::noRowText() const
{
    return QStringLiteral("Fichier d'importation vide !\r\nLe fichier ne donne aucune ligne de la grille des niveaux "
                          "après sa ligne de points : ni la grille ni les points n'ont été modifiés.");
}

void NiveauFormat::beginPass(Database &db)
{
    // State left by an earlier pass would turn its keys into false duplicates, so everything is
    // dropped before the tables change.
    m_cles.clear();
    m_grille.reset();
    m_points.reset();
    m_anciensPoints.clear();
    m_pointsDonnes.clear();
    // Must run before the DELETE below; rowid order lets lineRefused insert the rows again in
    // their former order.
    for (const QVariantMap &r : db.rows(QStringLiteral("SELECT niveau, point FROM tNiveauPoint ORDER BY rowid")))
        m_anciensPoints.append({r.value(QStringLiteral("niveau")), r.value(QStringLiteral("point"))});
    db.exec(QStringLiteral("DELETE FROM tNiveauPoint"));
    // A call code ending in "m" is kept like one in "M". A Null code makes the comparison Null, so
    // its row stays too.
    db.exec(QStringLiteral("DELETE FROM tNiveau2010 WHERE upper(substr(codeappel, -1)) <> 'M'"));
    m_grille = std::make_unique<Statement>(db, insertSql(QStringLiteral("tNiveau2010"), colonnesGrille()));
    m_points =
        std::make_unique<Statement>(db, QStringLiteral("INSERT INTO tNiveauPoint (niveau, point) VALUES (?, ?)"));
}

LignePoints NiveauFormat::parsePoints(const TabLine &line)
{
    const QList<QStringView> &champs = line.cells;
    LignePoints points;
    // With 10 cells, i runs from 4 to 9 and takes codes 0 to 5; levels past the last cell get no
    // point and no refusal.
    for (qsizetype i = 4; i < std::min<qsizetype>(champs.size(), kChampsNiveau); ++i) {
        const QString code = codesNiveau()[i - 4];
        // Points are a decimal column: digits, one separator ("1,5" is 1.5).
        const NombreCellule point = lireDecimalCellule(champs[i]);
        // The points before a refused field stand.
        if (!point.lue()) {
            points.refus = kIndent + niveauNonNumerique(code);
            break;
        }
        points.points.append({code, point.valeur});
    }
    return points;
}

std::variant<LigneNiveau, LineCheck> NiveauFormat::parseGrille(const TabLine &line)
{
    const QList<QStringView> &champs = line.cells;
    LigneNiveau ligne;
    // The fields missing at the end of a line are neither checked nor given.
    const int fin = static_cast<int>(std::min<qsizetype>(champs.size(), kChampsNiveau));
    for (int i = 0; i < fin; ++i) {
        const QStringView v = champs[i];
        const bool vide = isBlank(v);
        switch (i) {
        case 0:
        case 1: {
            const Champ c = i == 0 ? codeAppel(v) : sexe(v);
            if (!c.refus.isEmpty())
                return LineCheck::reject(c.refus);
            ligne.valeurs[i] = c.valeur;
            break;
        }
        case 2: {
            if (vide)
                return refus(QStringLiteral("catégories autorisées absentes!"));
            const QString categories = v.toString().toUpper();
            // Throws on a value too long for the column, which ends the import, whereas refus()
            // only rejects the line.
            exigerValeur(QStringLiteral("tNiveau2010"), QStringLiteral("categaut"), categories);
            ligne.valeurs[i] = categories;
            break;
        }
        case 3: {
            if (vide)
                break;
            const QString chrono = v.toString().toUpper();
            if (chrono != u"E" && chrono != u"M")
                return refus(QStringLiteral("Le type de chrono. est invalide!"));
            ligne.valeurs[i] = chrono;
            break;
        }
        default: {
            if (vide)
                break;
            // A threshold is a performance: its digits alone, whole.
            const QString code = codesNiveau()[i - 4];
            // An overflow is tested before lue() so that it throws instead of passing for a
            // non-numeric field.
            const NombreCellule seuil = lireEntierCellule(v);
            if (seuil.tropGrand)
                throw rt::error(rt::kOverflow, QStringLiteral("ImporterNiveaux"));
            if (!seuil.lue())
                return refus(niveauNonNumerique(code));
            ligne.valeurs[i] = static_cast<qint32>(seuil.entier);
            break;
        }
        }
    }
    return ligne;
}

LineCheck NiveauFormat::importLine(const TabLine &line)
{
    if (line.number == kLignePoints) {
        const LignePoints points = parsePoints(line);
        // Written even when a later field is refused; m_pointsDonnes then tells lineRefused which
        // levels not to restore.
        for (const auto &[code, valeur] : points.points) {
            m_points->exec({code, valeur});
            m_pointsDonnes.insert(code);
        }
        return points.refus.isEmpty() ? LineCheck::ok() : LineCheck::reject(points.refus);
    }
    return accept(parseGrille(line), [&](const LigneNiveau &ligne) {
        // The 0x1F separator keeps "AB" + "C" apart from "A" + "BC".
        const QString cle = keyFold(ligne.valeurs[0].toString()) + QChar(0x1F) + keyFold(ligne.valeurs[1].toString()) +
                            QChar(0x1F) + keyFold(ligne.valeurs[2].toString());
        if (m_cles.contains(cle))
            return LineCheck::duplicate(QStringLiteral("(Code appel + sexe + categ. autorisées)"));
        m_cles.insert(cle);
        m_grille->exec(QVariantList(ligne.valeurs.begin(), ligne.valeurs.end()));
        return LineCheck::ok();
    });
}

// If the third point is not a number, the first two levels keep their new points and the others
// get back their old rows.
void NiveauFormat::lineRefused(const TabLine &line)
{
    if (line.number != kLignePoints)
        return;
    // A refused points line replaces the points of the fields before the
    // refused one; every other level keeps its points (the table emptied
    // for the file's line, they were lost with a line told refused). A line
    // the reading refuses (a byte no encoding reads, fields past the 28th)
    // gives none: every level keeps its points.
    for (const auto &[niveau, point] : std::as_const(m_anciensPoints))
        if (!m_pointsDonnes.contains(niveau.toString()))
            m_points->exec({niveau, point});
}

ImportOutcome ImporterNiveaux(Database &db, Interaction &ui, const QString &path, const QString &partialText,
                              const QString &logPath)
{
    NiveauFormat format;
    return runImport(db, ui, format, path,
                     {.title = QStringLiteral("Importation des niveaux"),
                      .partialText = partialText,
                      .logPath = logPath,
                      .beepWhenEmpty = false});
}

} // namespace qp::reference_import
