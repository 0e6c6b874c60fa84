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

void ClubFormat::beginPass(Database &db)
{
    m_club.reset();
    m_info.reset();
    db.exec(QStringLiteral("DELETE FROM tClub WHERE ") + kClubOfficiel);
    db.exec(QStringLiteral("DELETE FROM tClubInfo WHERE ") + kClubOfficiel);
    // A number the table already holds leaves its row as it is: the line is
    // then told a duplicate.
    const QString gardee = QStringLiteral(" ON CONFLICT(noclub) DO NOTHING");
    m_club = std::make_unique<Statement>(db, insertSql(QStringLiteral("tClub"), kColonnesClub) + gardee);
    m_info = std::make_unique<Statement>(
        db, insertSql(QStringLiteral("tClubInfo"), QStringList{QStringLiteral("noclub")} + kColonnesInfo) + gardee);
}

std::variant<LigneClub, LineCheck> ClubFormat::parse(const TabLine &line) const
{
    const QList<QStringView> &champs = line.cells;
    const qint64 lineNumber = line.number;
    LigneClub ligne;
    // A rejected line is not written; the values refused before it are told.
    const auto refus = [&ligne](const QString &texte) {
        LineCheck check = reference_import::refus(texte);
        check.failures = ligne.refus;
        return check;
    };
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
            if (!isNumber(v))
                return refus(QStringLiteral("Le code postal doit être numérique!"));
            valeur = v.toString();
            break;
        default:
            valeur = v.toString();
            break;
        }
        // A value too long for its column leaves the column empty.
        if (valeur.typeId() == QMetaType::QString && !fits(valeur.toString(), m_tailles[i])) {
            ligne.refus +=
                echecEcriture(lineNumber, GetLibErreur(customError(schema::kMessageValueTooLong)), line.text);
            continue;
        }
        ligne.valeurs[i] = valeur;
    }
    return ligne;
}

LineCheck ClubFormat::importLine(const TabLine &line)
{
    const qint64 lineNumber = line.number;
    return accept(parse(line), [&](const LigneClub &ligne) {
        LineCheck check;
        check.failures = ligne.refus;
        QVariantList club;
        QVariantList info{ligne.valeurs[0]};
        for (int i = 0; i < kChampsClub; ++i)
            (i < kColonnesClub.size() ? club : info) << ligne.valeurs[i];
        // A number taken twice is told for each of the two tables.
        const QString doublon = QStringLiteral("     Doublon dans la clé (NoClub) !");
        if (m_club->exec(club) == 0)
            check.failures += echecEcriture(lineNumber, doublon, line.text);
        if (m_info->exec(info) == 0)
            check.failures += echecEcriture(lineNumber, doublon, line.text);
        return check;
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
