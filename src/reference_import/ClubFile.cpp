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

// The fields that name or reach the club (sigle, name, contact, address,
// town, phone, fax, e-mail), counted from 1: cut to fit rather than refused.
bool champClubSeCoupe(int numero)
{
    return numero == 2 || numero == 3 || (numero >= 11 && numero <= 18 && numero != 14);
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
    m_cles.clear();
    m_club.reset();
    m_info.reset();
    db.exec(QStringLiteral("DELETE FROM tClub WHERE ") + kClubOfficiel);
    db.exec(QStringLiteral("DELETE FROM tClubInfo WHERE ") + kClubOfficiel);
    m_club = std::make_unique<Statement>(db, insertSql(QStringLiteral("tClub"), kColonnesClub));
    m_info = std::make_unique<Statement>(
        db, insertSql(QStringLiteral("tClubInfo"), QStringList{QStringLiteral("noclub")} + kColonnesInfo));
}

std::variant<LigneClub, LineCheck> ClubFormat::parse(const QString &line) const
{
    const QList<QStringView> champs = splitFields(line);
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
            if (!isNumber(v))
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
        case 16:
        case 17: {
            const QString tel = phoneNumber(v);
            valeur = tel.isEmpty() ? QVariant() : QVariant(tel);
            break;
        }
        default:
            valeur = v.toString();
            break;
        }
        if (valeur.typeId() == QMetaType::QString && !fits(valeur.toString(), m_tailles[i])) {
            if (!champClubSeCoupe(numero))
                return LineCheck::reject(tooLongReason(m_noms[i], m_tailles[i]));
            const Coupe coupe = cutToFit(m_noms[i], valeur.toString(), m_tailles[i]);
            valeur = coupe.valeur;
            ligne.notes << coupe.note;
        }
        ligne.valeurs[i] = valeur;
    }
    return ligne;
}

LineCheck ClubFormat::importLine(qint64, const QString &line, bool store)
{
    return accept(parse(line), [&](const LigneClub &ligne) {
        const QString cle = keyFold(ligne.valeurs[0].toString());
        if (m_cles.contains(cle))
            return LineCheck::duplicate(QStringLiteral("(NoClub)"));
        m_cles.insert(cle);
        if (store) {
            QVariantList club;
            QVariantList info{ligne.valeurs[0]};
            for (int i = 0; i < kChampsClub; ++i)
                (i < kColonnesClub.size() ? club : info) << ligne.valeurs[i];
            m_club->exec(club);
            m_info->exec(info);
        }
        return LineCheck::noted(ligne.notes);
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
