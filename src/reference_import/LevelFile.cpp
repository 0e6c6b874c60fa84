#include "reference_import/LevelFile.h"

#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "platform/TextFile.h"
#include "reference_import/FieldRules.h"

namespace qp::reference_import
{

namespace
{

constexpr qint64 kLignePoints = 2;

QString niveauNonNumerique(const QString &code)
{
    return QStringLiteral("Le niveau ") + code + QStringLiteral(" doit être numérique!");
}

QStringList colonnesGrille()
{
    return schema::table(QStringLiteral("tNiveau2010")).fieldNames();
}

} // namespace

const QStringList &codesNiveau()
{
    static const QStringList codes = colonnesGrille().mid(4, 24);
    return codes;
}

NiveauFormat::NiveauFormat() = default;
NiveauFormat::~NiveauFormat() = default;

void NiveauFormat::beginPass(Database &db)
{
    m_db = &db;
    m_cles.clear();
    m_grille.reset();
    m_points.reset();
    db.exec(QStringLiteral("DELETE FROM tNiveau2010 WHERE upper(substr(codeappel, -1)) <> 'M'"));
    m_grille = std::make_unique<Statement>(db, insertSql(QStringLiteral("tNiveau2010"), colonnesGrille()));
    m_points =
        std::make_unique<Statement>(db, QStringLiteral("INSERT INTO tNiveauPoint (niveau, point) VALUES (?, ?)"));
}

std::variant<LignePoints, LineCheck> NiveauFormat::parsePoints(const QString &line) const
{
    const QList<QStringView> champs = splitFields(line);
    LignePoints points;
    for (qsizetype i = 4; i < std::min<qsizetype>(champs.size(), kChampsNiveau); ++i) {
        const QString code = codesNiveau()[i - 4];
        if (!isNumber(champs[i]))
            return refus(niveauNonNumerique(code));
        points.append({code, val(champs[i].toString())});
    }
    return points;
}

std::variant<LigneNiveau, LineCheck> NiveauFormat::parseGrille(const QString &line) const
{
    const QList<QStringView> champs = splitFields(line);
    LigneNiveau ligne;
    // The key fields are checked even when the line stops before them.
    for (int i = 0; i < kChampsNiveau; ++i) {
        const bool present = i < champs.size();
        const QStringView v = present ? champs[i] : QStringView();
        if (!present && i >= 3)
            break;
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
            const int taille = schema::fieldSize(QStringLiteral("tNiveau2010"), QStringLiteral("categaut"));
            if (!fits(categories, taille))
                return LineCheck::reject(tooLongReason(QStringLiteral("categaut"), taille));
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
            const QString code = codesNiveau()[i - 4];
            const std::optional<double> n = toNumber(v.toString());
            if (!n)
                return refus(niveauNonNumerique(code));
            const std::optional<qint32> seuil = toLong(*n);
            if (!seuil)
                return refus(QStringLiteral("Le niveau ") + code + QStringLiteral(" est hors limites!"));
            ligne.valeurs[i] = *seuil;
            break;
        }
        }
    }
    return ligne;
}

LineCheck NiveauFormat::importLine(qint64 lineNumber, const QString &line, bool store)
{
    if (lineNumber == kLignePoints)
        return accept(parsePoints(line), [&](const LignePoints &points) {
            if (store) {
                // The points are replaced only by a points line that is whole.
                m_db->exec(QStringLiteral("DELETE FROM tNiveauPoint"));
                for (const auto &[code, valeur] : points)
                    m_points->exec({code, valeur});
            }
            return LineCheck::ok();
        });
    return accept(parseGrille(line), [&](const LigneNiveau &ligne) {
        const QString cle = keyFold(ligne.valeurs[0].toString()) + QChar(0x1F) + keyFold(ligne.valeurs[1].toString()) +
                            QChar(0x1F) + keyFold(ligne.valeurs[2].toString());
        if (m_cles.contains(cle))
            return LineCheck::duplicate(QStringLiteral("(Code appel + sexe + categ. autorisées)"));
        m_cles.insert(cle);
        if (store)
            m_grille->exec(QVariantList(ligne.valeurs.begin(), ligne.valeurs.end()));
        return LineCheck::ok();
    });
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
