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
#include <QFileInfo>
#include <QTemporaryDir>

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

// The columns that name or reach the licensee (names, official, coach,
// address, town): cut to fit rather than refused.
bool colonneLicenceSeCoupe(int colonne)
{
    return colonne == 1 || colonne == 2 || (colonne >= 17 && colonne <= 22 && colonne != 21);
}

// The line cut at each TAB into the table's fields (a TAB at the very end
// opens no further field); answers how many it gives.
int champsDeLaLigne(QStringView line, std::array<QStringView, kChampsLicencie> &champs)
{
    int n = 0;
    qsizetype debut = 0;
    while (n < kChampsLicencie) {
        const qsizetype tab = line.indexOf(u'\t', debut);
        if (tab < 0) {
            if (debut < line.size() || n == 0)
                champs[n++] = line.mid(debut);
            break;
        }
        champs[n++] = line.mid(debut, tab - debut);
        debut = tab + 1;
    }
    return n;
}

// The columns of a licensee up to its club number: a file none of whose
// lines gives them is not a licensee file (a short line alone is accepted,
// as an update may give only a few fields).
constexpr int kColonnesIdentite = 7;

// Whether some line of the file, read as the import reads it, gives the
// licensee's identity; a file without lines passes (the import says it is
// empty). A real file answers at its first line.
bool donneDesLicencies(const QString &path)
{
    LineReader reader(path);
    QString line;
    bool lignes = false;
    while (reader.readLine(line)) {
        lignes = true;
        if (splitFields(referenceLine(line)).size() >= kColonnesIdentite)
            return true;
    }
    return !lignes;
}

std::optional<qint32> codeDeZeroACinq(QStringView v)
{
    const QStringView t = v.trimmed();
    if (t.size() == 1 && t[0] >= u'0' && t[0] <= u'5')
        return t[0].unicode() - u'0';
    return std::nullopt;
}

} // namespace

LicencieFormat::LicencieFormat(bool miseAJour) : m_miseAJour(miseAJour)
{
    const schema::TableDef &t = schema::table(QString::fromLatin1(kTable));
    for (int i = 0; i < kChampsLicencie; ++i)
        m_tailles[i] = t.fields[i].maxLength();
}

LicencieFormat::~LicencieFormat() = default;

void LicencieFormat::beginPass(Database &db)
{
    m_cles.clear();
    m_ecriture.reset();
    m_lecture.reset();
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
        m_lecture = std::make_unique<Statement>(
            db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(QLatin1String(kTable), noms[0]));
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
    m_lecture.reset();
    for (const QString &creation : std::as_const(m_index))
        db.exec(creation);
    m_index.clear();
}

std::variant<LigneLicencie, LineCheck> LicencieFormat::parse(const QString &line) const
{
    if (!line.contains(QLatin1Char('\t')))
        return refus(QStringLiteral("Ligne sans tabulation : ses champs ne peuvent pas être lus!"));
    // The columns past the table's fields are not read.
    std::array<QStringView, kChampsLicencie> colonnes;
    const int fin = champsDeLaLigne(line, colonnes);
    LigneLicencie ligne;
    // A value as the line gives it: its characters, not a copy.
    auto tel = [](QStringView v) { return QString::fromRawData(v.data(), v.size()); };
    auto donner = [&](int colonne, const QVariant &valeur) {
        const int pos = kPosition[colonne];
        ligne.valeurs[pos] = valeur;
        ligne.donnes.set(pos);
    };
    // A value longer than its field: cut when it may be, else the refusal.
    auto tropLong = [&](int colonne, QString &valeur) -> std::optional<LineCheck> {
        const int pos = kPosition[colonne];
        if (fits(valeur, m_tailles[pos]))
            return std::nullopt;
        if (!colonneLicenceSeCoupe(colonne))
            return LineCheck::reject(tooLongReason(champs()[pos], m_tailles[pos]));
        Coupe coupe = cutToFit(champs()[pos], valeur, m_tailles[pos]);
        valeur = std::move(coupe.valeur);
        ligne.notes << coupe.note;
        return std::nullopt;
    };

    const QStringView licence = colonnes[0];
    if (isBlank(licence))
        return refus(QStringLiteral("No de licence absent!"));
    if (licence.size() > kLongueurLicence || licence.contains(u'\'') || licence.contains(u'"'))
        return LineCheck::reject(kIndent + GetLibErreur(customError(626)));
    donner(0, tel(licence));

    bool dateMutation = false;
    bool etranger = false;
    for (int c = 1; c < fin; ++c) {
        const QStringView v = colonnes[c];
        const bool vide = isBlank(v);
        switch (c) {
        case 1:
        case 2: {
            if (vide)
                return refus(c == 1 ? QStringLiteral("Nom absent!") : QStringLiteral("Prénom absent!"));
            QString texte = c == 1 ? tel(v.trimmed()) : names::cased(v.trimmed().toString());
            if (auto r = tropLong(c, texte))
                return *r;
            donner(c, texte);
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
                    return refus(QStringLiteral("La date de naissance est incorrecte!"));
                case 8:
                    return refus(QStringLiteral("La date dépôt licence est incorrecte!"));
                case 9:
                    return refus(QStringLiteral("La date de mutation est incorrecte!"));
                case 15:
                    return refus(QStringLiteral("La date de première licence est incorrecte!"));
                default:
                    return refus(QStringLiteral("La date de mise à jour est incorrecte!"));
                }
            }
            if (c == 9)
                dateMutation = true;
            donner(c, storedDate(*d));
            break;
        }
        case 4:
            if (vide)
                return refus(QStringLiteral("Catégorie absente!"));
            if (v.size() != 2)
                return refus(QStringLiteral("La catégorie du Licencie doit être sur 2 caractères!"));
            donner(c, tel(v));
            break;
        case 5: {
            if (vide)
                return refus(QStringLiteral("Code sexe absent!"));
            const QStringView sexe = v.trimmed();
            if (sexe.compare(u"M", Qt::CaseInsensitive) == 0)
                donner(c, QStringLiteral("M"));
            else if (sexe.compare(u"F", Qt::CaseInsensitive) == 0)
                donner(c, QStringLiteral("F"));
            else
                return refus(QStringLiteral("Le sexe du licencié doit être M ou F!"));
            break;
        }
        case 6:
            if (vide)
                return refus(QStringLiteral("Code club absent!"));
            if (!isDigits(v, 6))
                return refus(QStringLiteral("Le numéro de club du licencié doit être numérique sur 6 chiffres!"));
            donner(c, tel(v));
            break;
        case 7:
            if (vide)
                break;
            if (!isDigits(v, 4))
                return refus(QStringLiteral("L'année de 1ère licence est incorrecte!"));
            donner(c, tel(v));
            break;
        case 10: {
            if (vide) {
                if (dateMutation)
                    return refus(QStringLiteral("Code muté absent avec la date muté renseignée!"));
                donner(c, 0);
                break;
            }
            const QStringView code = v.trimmed();
            if (code.compare(u"O", Qt::CaseInsensitive) == 0 || code == u"1")
                donner(c, 1);
            else if (code.compare(u"N", Qt::CaseInsensitive) == 0 || code == u"0")
                donner(c, 0);
            else if (const auto n = codeDeZeroACinq(v))
                donner(c, *n);
            else if (dateMutation)
                return refus(QStringLiteral("Le code muté est incorrect. '0', '1', '2', '3', '4' ou '5' attendu!"));
            break;
        }
        case 12: {
            if (vide)
                return refus(QStringLiteral("Nationalité absente!"));
            etranger = v != u"FRA";
            QString texte = tel(v);
            if (auto r = tropLong(c, texte))
                return *r;
            donner(c, texte);
            break;
        }
        case 13:
            if (vide) {
                if (etranger)
                    return refus(QStringLiteral("Code étranger absent!"));
                break;
            }
            if (const auto n = codeDeZeroACinq(v))
                donner(c, *n);
            else if (etranger)
                return refus(QStringLiteral("Le code étranger est incorrect. '0', '1', '2', '3', '4' ou '5' attendu!"));
            break;
        case 14: {
            if (!etranger || vide)
                break;
            const std::optional<QDate> d = readDate(v);
            if (!d)
                return refus(QStringLiteral("La date de carte de séjour est incorrecte!"));
            donner(c, storedDate(*d));
            break;
        }
        case 23:
            if (vide)
                break;
            donner(c, Database::toStored(v.trimmed().compare(u"O", Qt::CaseInsensitive) == 0));
            break;
        default: {
            // Stored as read: level, official, coach, address, town, type.
            if (vide)
                break;
            QString texte = tel(v);
            if (auto r = tropLong(c, texte))
                return *r;
            donner(c, texte);
            break;
        }
        }
    }
    return ligne;
}

LineCheck LicencieFormat::importLine(qint64, const QString &line, bool store)
{
    return accept(parse(line), [&](LigneLicencie &ligne) {
        if (!m_miseAJour) {
            // A licence the file already gave: while the rows are stored the
            // table's key finds it; once storing stopped, the rows stored
            // before and the licences read since.
            if (store) {
                if (!ecrire(ligne))
                    return LineCheck::duplicate(QStringLiteral("(NoLicence)"));
                return LineCheck::noted(ligne.notes);
            }
            const QString cle = keyFold(ligne.valeurs[0].toString());
            if (m_cles.contains(cle) || licenceEcrite(ligne.valeurs[0].toString()))
                return LineCheck::duplicate(QStringLiteral("(NoLicence)"));
            m_cles.insert(cle);
        } else if (store) {
            ecrire(ligne);
        }
        return LineCheck::noted(ligne.notes);
    });
}

bool LicencieFormat::licenceEcrite(const QString &licence)
{
    m_lecture->select({licence});
    const bool trouvee = m_lecture->next();
    m_lecture->select({});
    return trouvee;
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
        AfficheMessageStatut(ui, QStringLiteral("Extraction du zip en cours ."), false);
        copie = std::make_unique<QTemporaryDir>();
        const ExtractionLicences extraction =
            copie->isValid()
                ? ExtraireFichierLicencies(path, copie->path())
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
    // Checked before the table is touched: a replacement from another kind
    // of file would leave only its junk rows.
    if (!donneDesLicencies(fichier)) {
        // The import is over: the status bar must not say it runs while the box waits.
        AfficheMessageStatut(ui, QString(), false);
        ui.beep();
        ui.message(QStringLiteral("Le fichier %1 n'est pas un fichier de licenciés : aucune de ses lignes ne donne les "
                                  "colonnes attendues (numéro de licence, nom, prénom, date de naissance, catégorie, "
                                  "sexe et numéro de club, séparés par des tabulations).\r\nAucun licencié n'a été "
                                  "modifié.")
                       .arg(QDir::toNativeSeparators(path)),
                   Buttons::Ok, Icon::Exclamation, DefaultButton::First, titre);
        return resultat;
    }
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
    const ImportOptions options{.title = titre, .emptyTitle = {}, .partialText = partialText, .logPath = logPath};
    resultat.outcome = runImport(db, ui, format, fichier, options);
    return resultat;
}

} // namespace qp::reference_import
