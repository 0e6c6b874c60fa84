#include "reference_import/ClubFile.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/upgrade/ClubLabels.h"
#include "platform/TextFile.h"
#include "reference/Clubs.h"
#include "reference_import/FieldRules.h"

namespace qp::reference_import
{

namespace
{

// Columns of the two tables that the file's fields fill, in field order.
const QStringList kColonnesClub = {QStringLiteral("noclub"),       QStringLiteral("sigleclub"),
                                   QStringLiteral("nomclub"),      QStringLiteral("interregion"),
                                   QStringLiteral("noligue"),      QStringLiteral("nature"),
                                   QStringLiteral("noclubmaitre"), QStringLiteral("clubactif"),
                                   QStringLiteral("dateradie"),    QStringLiteral("clubetranger")};
const QStringList kColonnesInfo = {QStringLiteral("correspondant"), QStringLiteral("adresse1"),
                                   QStringLiteral("adresse2"),      QStringLiteral("codepostal"),
                                   QStringLiteral("ville"),         QStringLiteral("tel"),
                                   QStringLiteral("fax"),           QStringLiteral("email")};

// A record of the log for what the database refused while the line was
// stored: its number, the refusal and the line.
QString echecEcriture(qint64 numero, const QString &raison, const QString &ligne)
{
    return QStringLiteral("\r\nErreur d'importation, ligne %1\r\n").arg(numero) + raison + QStringLiteral("\r\n") +
           ligne + QStringLiteral("\r\n\r\n");
}

// An official club's number ends with a digit.
const QString kClubOfficiel = QStringLiteral("substr(noclub, -1) BETWEEN '0' AND '9'");

} // namespace

ClubFormat::ClubFormat()
{
    for (int i = 0; i < kChampsClub; ++i) {
        const bool club = i < kColonnesClub.size();
        const QString nom = club ? kColonnesClub[i] : kColonnesInfo[i - kColonnesClub.size()];
        m_noms << nom;
        m_tailles[i] = schema::fieldSize(club ? QStringLiteral("tClub") : QStringLiteral("tClubInfo"), nom);
    }
}

ClubFormat::~ClubFormat() = default;

namespace
{

// An upsert of every column of a club's row but its number: the file's
// values replace the stored ones, a column the line does not give empty.
QString ecritureClub(const QString &table, const QStringList &colonnes)
{
    QStringList maj;
    for (const QString &c : colonnes)
        if (c != u"noclub")
            maj << QStringLiteral("%1 = excluded.%1").arg(c);
    return insertSql(table, colonnes) + QStringLiteral(" ON CONFLICT(noclub) DO UPDATE SET ") +
           maj.join(QStringLiteral(", "));
}

} // namespace

void ClubFormat::beginPass(Database &db)
{
    m_club.reset();
    m_info.reset();
    m_pris.clear();
    m_nommes.clear();
    // Not the official clubs deleted first: a club whose line is refused
    // would be lost with them, told only as a line of the log.
    m_club = std::make_unique<Statement>(db, ecritureClub(QStringLiteral("tClub"), kColonnesClub));
    m_info = std::make_unique<Statement>(
        db, ecritureClub(QStringLiteral("tClubInfo"), QStringList{QStringLiteral("noclub")} + kColonnesInfo));
}

void ClubFormat::endPass(Database &db)
{
    for (const QString &table : {QStringLiteral("tClub"), QStringLiteral("tClubInfo")}) {
        QStringList partis;
        QSqlQuery q = db.query(QStringLiteral("SELECT noclub FROM %1 WHERE %2").arg(table, kClubOfficiel));
        while (q.next())
            if (!m_nommes.contains(q.value(0).toString()))
                partis << q.value(0).toString();
        q.finish();
        Statement suppression(db, QStringLiteral("DELETE FROM %1 WHERE noclub = ?").arg(table));
        for (const QString &noclub : std::as_const(partis))
            suppression.exec({noclub});
    }
}

std::variant<LigneClub, LineCheck> ClubFormat::parse(const TabLine &line) const
{
    const QList<QStringView> &champs = line.cells;
    LigneClub ligne;
    const int fin = static_cast<int>(std::min<qsizetype>(champs.size(), kChampsClub));
    for (int i = 0; i < fin; ++i) {
        const QStringView v = champs[i];
        const bool vide = isBlank(v);
        const int numero = i + 1;
        if (vide) {
            switch (numero) {
            case 1:
                return refus(QStringLiteral("No club absent!"));
            case 3:
                return refus(QStringLiteral("Nom club absent!"));
            case 5:
                return refus(QStringLiteral("Code Ligue absent!"));
            default:
                continue; // the column stays empty
            }
        }
        QVariant valeur;
        switch (numero) {
        case 1:
            if (!isDigits(v, 6))
                return refus(QStringLiteral("Le No Club doit être numérique sur 6 chiffres!"));
            valeur = v.toString();
            break;
        case 2:
        case 3:
        case 11:
        case 12:
        case 13:
        case 15:
            // Names of clubs, people and places: one rule wherever they show.
            valeur = names::cased(v.toString());
            break;
        case 6: {
            const QString nature = v.toString().toUpper();
            if (nature != u"C" && nature != u"E")
                return refus(QStringLiteral("La nature du club doit être 'C', 'E' ou caractère blanc (Espace)!"));
            valeur = v.toString();
            break;
        }
        case 7:
            // Digits alone: "1e3456" or "12.345" is no club number.
            if (!isDigits(v, v.size()))
                return refus(QStringLiteral("Le No Club maitre doit être numérique!"));
            if (!isDigits(v, 6))
                return refus(QStringLiteral("Le No Club maitre doit être numérique sur 6 chiffres!"));
            valeur = v.toString();
            break;
        case 8:
        case 10: {
            const std::optional<bool> drapeau = readFlag(v);
            if (!drapeau)
                return refus(QStringLiteral("Le club actif ou le club étranger est incorrect. 'O' ou 'N' attendu!"));
            valeur = Database::toStored(*drapeau);
            break;
        }
        case 9: {
            const std::optional<QDate> d = readDate(v);
            if (!d)
                return refus(QStringLiteral("La date de radiation est incorrecte!"));
            valeur = storedDate(*d);
            break;
        }
        case 14:
            // Digits alone: "+75", ".5" or "1e3" is no postal code.
            if (!isDigits(v, v.size()))
                return refus(QStringLiteral("Le code postal doit être numérique!"));
            valeur = v.toString();
            break;
        default:
            valeur = v.toString();
            break;
        }
        // A value too long for its column refuses the line: written without
        // it, the club's stored value (its league) would become Null.
        if (valeur.typeId() == QMetaType::QString && !fits(valeur.toString(), m_tailles[i]))
            return LineCheck::reject(raisonTropLong(m_noms[i], m_tailles[i]));
        ligne.valeurs[i] = valeur;
    }
    return ligne;
}

void ClubFormat::noteLine(const TabLine &line)
{
    // A line names its club even when it is refused: that club stays.
    if (const QStringView numero = line.cell(0); isDigits(numero, 6))
        m_nommes.insert(numero.toString());
}

LineCheck ClubFormat::importLine(const TabLine &line)
{
    return accept(parse(line), [&](const LigneClub &ligne) {
        const QString numero = ligne.valeurs[0].toString();
        // A number taken twice is told for each of the two tables; the row
        // of its first line stays.
        if (m_pris.contains(numero)) {
            const QString doublon = QStringLiteral("     Doublon dans la clé (NoClub) !");
            LineCheck check;
            check.failures =
                echecEcriture(line.number, doublon, line.text) + echecEcriture(line.number, doublon, line.text);
            return check;
        }
        m_pris.insert(numero);
        QVariantList club;
        QVariantList info{ligne.valeurs[0]};
        for (int i = 0; i < kChampsClub; ++i)
            (i < kColonnesClub.size() ? club : info) << ligne.valeurs[i];
        m_club->exec(club);
        m_info->exec(info);
        return LineCheck::ok();
    });
}

ImportOutcome ImporterClubs(Database &db, Interaction &ui, const QString &path, const QString &partialText,
                            const QString &logPath)
{
    ClubFormat format;
    const ImportOutcome outcome =
        runImport(db, ui, format, path,
                  {.title = QStringLiteral("Importation des clubs"), .partialText = partialText, .logPath = logPath});
    if (outcome.result != ImportResult::NothingImported) {
        // The clubs are in; a failure of their print labels is told and the import stands.
        try {
            upgrade::MajLibelleClubMaitre(db);
        } catch (const Error &e) {
            TraiteErreur(ui, e);
        }
    }
    return outcome;
}

} // namespace qp::reference_import
