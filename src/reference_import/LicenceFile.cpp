#include "reference_import/LicenceFile.h"

#include "core/HelpersZip.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/Catalogue.h"
#include "platform/NameCollation.h"
#include "platform/TextFile.h"
#include "platform/Zip.h"
#include "reference_import/FieldRules.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <future>

namespace qp::reference_import
{

namespace
{

const char *const kTable = "tLicencie";

// Field position of each column: the file gives the club before the birth
// date, category and sex, the table keeps it after them.
constexpr std::array<int, kChampsLicencie> kPosition = {0,  1,  2,  4,  5,  6,  3,  7,  8,  9,  10, 11, 12,
                                                        13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// The fields of the file, by position, then the two name keys of the
// prefix lookups, which the import writes with the names.
QStringList champs()
{
    return schema::table(QString::fromLatin1(kTable)).fieldNames().mid(0, kChampsLicencie);
}
const QStringList kCles = {QStringLiteral("nomrecherche"), QStringLiteral("prenomrecherche")};

// A code of one character "0" to "5", as the file writes it.
std::optional<qint32> codeDeZeroACinq(QStringView v)
{
    if (v.size() == 1 && v[0] >= u'0' && v[0] <= u'5')
        return v[0].unicode() - u'0';
    return std::nullopt;
}

// What the log says of a value or a row the database refused: the field, its
// message, and the line on the next line.
QString echecEcriture(const QString &champ, const QString &message, const QString &ligne)
{
    return champ + QStringLiteral(" : ") + message + QStringLiteral("\r\n") + ligne + QStringLiteral("\r\n");
}

// The reasons of a line's refused values ("nom : La valeur saisie est trop
// longue"), one per value, indented for the log.
QStringList raisonsDesRefus(const LigneLicencie &ligne)
{
    QStringList raisons;
    for (const auto &[champ, message] : std::as_const(ligne.refus))
        raisons << kIndent + champ + QStringLiteral(" : ") + message;
    return raisons;
}

} // namespace

LicencieFormat::LicencieFormat(bool miseAJour) : m_miseAJour(miseAJour)
{
    const schema::TableDef &t = schema::table(QString::fromLatin1(kTable));
    for (int i = 0; i < kChampsLicencie; ++i) {
        m_tailles[i] = t.fields[i].maxLength();
        m_sansChaineVide.set(i, t.fields[i].isText() && !t.fields[i].allowZeroLength);
    }
}

LicencieFormat::~LicencieFormat() = default;

void LicencieFormat::beginPass(Database &db)
{
    m_ecriture.reset();
    const QStringList noms = champs() + kCles;
    QString sql = insertSql(QString::fromLatin1(kTable), noms);
    if (m_miseAJour) {
        // One statement for new and known licences: a known licence keeps
        // every field the line does not give (its flag is 0).
        QStringList maj;
        for (qsizetype i = 1; i < noms.size(); ++i)
            maj << QStringLiteral("%1 = CASE WHEN ? <> 0 THEN excluded.%1 ELSE %2.%1 END")
                       .arg(noms[i], QLatin1String(kTable));
        sql += QStringLiteral(" ON CONFLICT(%1) DO UPDATE SET %2").arg(noms[0], maj.join(QStringLiteral(", ")));
    } else {
        // A licence given twice is kept once: the table's key tells.
        sql += QStringLiteral(" ON CONFLICT(%1) DO NOTHING").arg(noms[0]);
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(kTable)));
        m_index.clear();
        QSqlQuery index = db.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                                  "tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL ORDER BY name"),
                                   {QString::fromLatin1(kTable)});
        QStringList noms;
        while (index.next()) {
            // The unique ones stay: they keep the licence numbers apart.
            if (index.value(1).toString().startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive))
                continue;
            noms << index.value(0).toString();
            m_index << index.value(1).toString();
        }
        index.finish();
        for (const QString &nom : std::as_const(noms))
            db.exec(QStringLiteral("DROP INDEX \"%1\"")
                        .arg(QString(nom).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    }
    m_ecriture = std::make_unique<Statement>(db, sql);
}

void LicencieFormat::endPass(Database &db)
{
    m_ecriture.reset();
    for (const QString &creation : std::as_const(m_index))
        db.exec(creation);
    m_index.clear();
}

std::variant<LigneLicencie, LineCheck> LicencieFormat::parse(const TabLine &line) const
{
    if (!line.text.contains(QLatin1Char('\t')))
        return refus(QStringLiteral("Ligne sans tabulation : ses champs ne peuvent pas être lus!"));
    // The reader gives no more cells than the table's fields.
    const QList<QStringView> &colonnes = line.cells;
    const int fin = static_cast<int>(std::min<qsizetype>(colonnes.size(), kChampsLicencie));
    LigneLicencie ligne;
    // A value as the line gives it: its characters, not a copy.
    auto tel = [](QStringView v) { return QString::fromRawData(v.data(), v.size()); };
    auto donner = [&](int colonne, const QVariant &valeur) {
        const int pos = kPosition[colonne];
        ligne.valeurs[pos] = valeur;
        ligne.donnes.set(pos);
    };
    // A text the database refuses for its field is not given: the line is
    // invalid, its row is written without it.
    auto donnerTexte = [&](int colonne, const QString &texte) {
        const int pos = kPosition[colonne];
        if (!fits(texte, m_tailles[pos]) || (texte.isEmpty() && m_sansChaineVide.test(pos))) {
            ligne.refus.append({champs()[pos], valeurRefusee(QString::fromLatin1(kTable), champs()[pos], texte)
                                                   .value_or(Error(0, QString()))
                                                   .description()});
            return;
        }
        donner(colonne, texte);
    };

    // A rejected line is not written; the values refused before it are told
    // first.
    auto rejet = [&](LineCheck check) {
        check.reasons = raisonsDesRefus(ligne) + check.reasons;
        return check;
    };

    // Any number of at most 10 characters without quote passes, spaces
    // around it aside: "   " stored as a key, or " 123" beside "123", would
    // be a licence no search finds. A line without number gives no row.
    const QStringView licence = colonnes[0].trimmed();
    if (licence.size() > kLongueurLicence || licence.contains(u'\'') || licence.contains(u'"'))
        return LineCheck::reject(kIndent + GetLibErreur(customError(626)));
    if (licence.isEmpty())
        return refus(QStringLiteral("Numéro de licence absent!"));
    donnerTexte(0, tel(licence));

    bool dateMutation = false;
    bool etranger = false;
    for (int c = 1; c < fin; ++c) {
        const QStringView v = colonnes[c];
        const bool vide = isBlank(v);
        switch (c) {
        case 1:
        case 2: {
            if (vide)
                return rejet(refus(c == 1 ? QStringLiteral("Nom absent!") : QStringLiteral("Prénom absent!")));
            donnerTexte(c, c == 1 ? tel(v.trimmed()) : names::cased(v.trimmed().toString()));
            break;
        }
        case 3:
        case 8:
        case 9:
        case 15:
        case 16: {
            if (vide)
                break;
            const std::optional<QDate> d = readDate(v);
            if (!d) {
                switch (c) {
                case 3:
                    return rejet(refus(QStringLiteral("La date de naissance est incorrecte!")));
                case 8:
                    return rejet(refus(QStringLiteral("La date dépôt licence est incorrecte!")));
                case 9:
                    return rejet(refus(QStringLiteral("La date de mutation est incorrecte!")));
                case 15:
                    return rejet(refus(QStringLiteral("La date de première licence est incorrecte!")));
                default:
                    return rejet(refus(QStringLiteral("La date de mise à jour est incorrecte!")));
                }
            }
            if (c == 9)
                dateMutation = true;
            donner(c, storedDate(*d));
            break;
        }
        case 4:
            if (vide)
                return rejet(refus(QStringLiteral("Catégorie absente!")));
            if (v.size() != 2)
                return rejet(refus(QStringLiteral("La catégorie du Licencie doit être sur 2 caractères!")));
            donnerTexte(c, tel(v));
            break;
        case 5:
            if (vide)
                return rejet(refus(QStringLiteral("Code sexe absent!")));
            if (v.compare(u"M", Qt::CaseInsensitive) == 0)
                donner(c, QStringLiteral("M"));
            else if (v.compare(u"F", Qt::CaseInsensitive) == 0)
                donner(c, QStringLiteral("F"));
            else
                return rejet(refus(QStringLiteral("Le sexe du licencié doit être M ou F!")));
            break;
        case 6:
            if (vide)
                return rejet(refus(QStringLiteral("Code club absent!")));
            if (!isDigits(v, 6))
                return rejet(
                    refus(QStringLiteral("Le numéro de club du licencié doit être numérique sur 6 chiffres!")));
            donnerTexte(c, tel(v));
            break;
        case 7:
            if (vide)
                break;
            if (!isDigits(v, 4))
                return rejet(refus(QStringLiteral("L'année de 1ère licence est incorrecte!")));
            donnerTexte(c, tel(v));
            break;
        case 10:
            if (vide) {
                if (dateMutation)
                    return rejet(refus(QStringLiteral("Code muté absent avec la date muté renseignée!")));
                donner(c, 0);
                break;
            }
            if (v == u"O" || v == u"1")
                donner(c, 1);
            else if (v == u"N" || v == u"0")
                donner(c, 0);
            else if (const auto n = codeDeZeroACinq(v))
                donner(c, *n);
            else if (dateMutation)
                return rejet(
                    refus(QStringLiteral("Le code muté est incorrect. '0', '1', '2', '3', '4' ou '5' attendu!")));
            break;
        case 12:
            if (vide)
                return rejet(refus(QStringLiteral("Nationalité absente!")));
            etranger = v != u"FRA";
            donnerTexte(c, tel(v));
            break;
        case 13:
            if (vide) {
                if (etranger)
                    return rejet(refus(QStringLiteral("Code étranger absent!")));
                break;
            }
            if (const auto n = codeDeZeroACinq(v))
                donner(c, *n);
            else if (etranger)
                return rejet(
                    refus(QStringLiteral("Le code étranger est incorrect. '0', '1', '2', '3', '4' ou '5' attendu!")));
            break;
        case 14: {
            if (!etranger || vide)
                break;
            const std::optional<QDate> d = readDate(v);
            if (!d)
                return rejet(refus(QStringLiteral("La date de carte de séjour est incorrecte!")));
            donner(c, storedDate(*d));
            break;
        }
        case 23:
            if (vide)
                break;
            donner(c, Database::toStored(v.compare(u"O", Qt::CaseInsensitive) == 0));
            break;
        default:
            // Stored as read: level, official, coach, address, town, type.
            if (vide)
                break;
            donnerTexte(c, tel(v));
            break;
        }
    }
    return ligne;
}

LineCheck LicencieFormat::importLine(const TabLine &line)
{
    return accept(parse(line), [&](LigneLicencie &ligne) {
        // A value refused refuses its line, told with its number: written
        // without it, the row would lose the stored value (a name become
        // Null).
        if (!ligne.refus.isEmpty()) {
            LineCheck check;
            check.reasons = raisonsDesRefus(ligne);
            return check;
        }
        LineCheck check;
        // Without its number the row cannot be written.
        if (!ligne.donnes.test(0)) {
            check.failures += echecEcriture(
                champs()[0], QStringLiteral("L'index ou la clé primaire ne peut pas contenir une valeur Null."),
                line.text);
            return check;
        }
        // A licence an update already took from an earlier line: the later
        // line edits the row the earlier one wrote, as it edits a stored one.
        // A licence the replacement already holds: the table's key tells.
        if (!ecrire(ligne) && !m_miseAJour)
            return LineCheck::duplicate(QStringLiteral("(NoLicence)"));
        return check;
    });
}

bool LicencieFormat::ecrire(const LigneLicencie &ligne)
{
    // Positions of the surname and the first name, whose keys follow.
    constexpr int kNom = 1;
    constexpr int kPrenom = 2;
    Statement &s = *m_ecriture;
    for (int i = 0; i < kChampsLicencie; ++i) {
        const QVariant &v = ligne.valeurs[i];
        if (v.typeId() != QMetaType::QString) {
            s.bind(i, v);
            continue;
        }
        const std::string_view utf8 = s.bindText(i, *static_cast<const QString *>(v.constData()));
        if (i == kNom || i == kPrenom) {
            std::string &cle = m_clesNom[i - kNom];
            cle.clear();
            collation::fold(utf8, cle);
            s.bindUtf8(kChampsLicencie + i - kNom, cle);
        }
    }
    for (int i : {kNom, kPrenom})
        if (ligne.valeurs[i].typeId() != QMetaType::QString)
            s.bind(kChampsLicencie + i - kNom, {});
    if (m_miseAJour) {
        int n = kChampsLicencie + 2;
        for (int i = 1; i < kChampsLicencie; ++i)
            s.bind(n++, ligne.donnes.test(i) ? 1 : 0);
        for (int i : {kNom, kPrenom})
            s.bind(n++, ligne.donnes.test(i) ? 1 : 0);
    }
    return s.execBound() > 0;
}

QString texteExtraction(int tick)
{
    return QStringLiteral("Extraction du zip en cours ") + QString((tick - 1) % 10 + 1, QLatin1Char('.'));
}

namespace
{

// The extraction runs beside the window, whose status bar shows one more
// dot each second until it ends.
ExtractionLicences extraireEnComptant(Interaction &ui, const QString &zipPath, const QString &folder)
{
    auto extraction =
        std::async(std::launch::async, [zipPath, folder] { return ExtraireFichierLicencies(zipPath, folder); });
    QElapsedTimer horloge;
    horloge.start();
    int tick = 0;
    while (extraction.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        ui.processEvents();
        while (tick < horloge.elapsed() / 1000)
            AfficheMessageStatut(ui, texteExtraction(++tick), false);
    }
    return extraction.get();
}

} // namespace

ExtractionLicences ExtraireFichierLicencies(const QString &zipPath, const QString &folder, qint64 tailleMax)
{
    const QString membre = QStringLiteral("LICENCE.txt");
    const QString archive = QDir::toNativeSeparators(zipPath);
    const zip::Result present = zip::containsFile(zipPath, membre, QString());
    if (!present.ok)
        return {{}, QStringLiteral("L'archive %1 ne peut pas être lue : %2.").arg(archive, present.error)};
    if (!present.found)
        return {{}, QStringLiteral("Le fichier LICENCE.txt est introuvable dans l'archive %1.").arg(archive), true};
    if (const zip::Result extrait = zip::extractFile(zipPath, membre, folder, QString(), tailleMax); !extrait)
        return {.erreur = QStringLiteral("Le fichier LICENCE.txt de l'archive %1 n'a pas été extrait : %2.")
                              .arg(archive, extrait.error),
                .extractionEchouee = true,
                .raisonZip = extrait.error};
    const QString chemin = QDir(folder).filePath(membre);
    if (!QFileInfo(chemin).isFile())
        return {{}, QStringLiteral("Le fichier LICENCE.txt de l'archive %1 n'a pas été extrait.").arg(archive)};
    return {chemin, {}};
}

LicencieImport ImporterLicencies(Database &db, Interaction &ui, const QString &path, bool miseAJour,
                                 const QString &partialText, const QString &logPath)
{
    QString fichier = path;
    std::unique_ptr<QTemporaryDir> copie;
    if (path.toLower().endsWith(QLatin1String(".zip"))) {
        copie = std::make_unique<QTemporaryDir>();
        const ExtractionLicences extraction =
            copie->isValid()
                ? extraireEnComptant(ui, path, copie->path())
                : ExtractionLicences{{}, QStringLiteral("Le dossier temporaire d'extraction ne peut pas être créé.")};
        AfficheMessageStatut(ui, QString(), false);
        // An archive that holds the member but cannot give it: the zip
        // helper's report first, then the import stops on the missing file.
        if (extraction.chemin.isEmpty() && extraction.extractionEchouee)
            SignalerEchecZip(ui, OperationZip::Decompression, extraction.raisonZip);
        if (extraction.chemin.isEmpty())
            throw Error(extraction.absent ? kFileNotFoundNumber : kFileAccessNumber, extraction.erreur,
                        QStringLiteral("ImporterLicencies"));
        fichier = extraction.chemin;
    }
    const QString titre = QStringLiteral("Importation des Licenciés");
    LicencieImport resultat;
    resultat.dateDonnees = QFileInfo(fichier).lastModified();
    // A whole file of licensees is larger than the engine's page cache:
    // this import works with a larger one, the connection's own afterwards.
    struct Cache {
        Database &db;
        QVariant avant;
        explicit Cache(Database &d) : db(d), avant(d.scalar(QStringLiteral("PRAGMA cache_size")))
        {
            db.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        }
        ~Cache()
        {
            try {
                db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(avant.toLongLong()));
            } catch (...) {
            }
        }
    } cache(db);
    LicencieFormat format(miseAJour);
    const ImportOptions options{.title = titre, .partialText = partialText, .logPath = logPath};
    resultat.outcome = runImport(db, ui, format, fichier, options);
    return resultat;
}

} // namespace qp::reference_import
