#include "reference_import/LeagueFiles.h"

#include "core/CelluleFichier.h"
#include "core/ImportLog.h"
#include "core/Runtime.h"
#include "core/TabFile.h"
#include "database/Catalogue.h"
#include "platform/TextFile.h"
#include "reference_import/FieldRules.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace qp::reference_import
{

namespace
{

// What tells the two files apart.
struct Referentiel {
    QString table;
    QStringList colonnes; // key, name, league or inter-region
    int idVersion;
    QString titreImport;
    QString titreMaj;
    QString titreLog;
    QString erreurFormat;
    QString erreurQuestion;
    QString questionSuppression;
    // A file that gives no row: what it lacks, and that nothing changed.
    QString aucuneLigne;
    QString rienModifie;
    // A line whose name is empty or blank.
    QString nomAbsent;
};

const Referentiel &ligues()
{
    static const Referentiel r{
        QStringLiteral("tLigue"),
        {QStringLiteral("noligue"), QStringLiteral("nomligue"), QStringLiteral("nointerregion")},
        1,
        QStringLiteral("Importation des ligues"),
        QStringLiteral("Mise à jour des ligues"),
        QStringLiteral("Erreur lors de la mise à jour de la table Ligue"),
        QStringLiteral("Le format du fichier des ligues est incorrect. Manque t'il le N° de version ? (les ligues "
                       "n'ont pas été importées)"),
        QStringLiteral("Erreur lors de l'importation du référentiel ligue"),
        QStringLiteral("ATTENTION ! La suppression des ligues va entrainer la suppression des compétitions !\r\n"
                       "Vous devez archiver votre base avant de continuer.\r\n"
                       "Voulez-vous continuer le traitement ? (les compétitions seront définitivement supprimées)"),
        QStringLiteral("ne donne aucune ligue"),
        QStringLiteral("Aucune ligue n'a été modifiée."),
        QStringLiteral("Le nom de la ligue est absent : la ligne est refusée.")};
    return r;
}

const Referentiel &departements()
{
    static const Referentiel r{
        QStringLiteral("tDept"),
        {QStringLiteral("nodept"), QStringLiteral("nomdept"), QStringLiteral("noligue")},
        2,
        QStringLiteral("Importation des departements"),
        QStringLiteral("Mise à jour des départements"),
        QStringLiteral("Erreur lors de la mise à jour de la table departement"),
        QStringLiteral("Le format du fichier des départements est incorrect. Manque t'il le N° de version ? (les "
                       "departements n'ont pas été importés)"),
        QStringLiteral("Erreur lors de l'importation du référentiel departement"),
        QStringLiteral("ATTENTION ! La suppression des départements va entrainer la suppression des compétitions "
                       "!\r\nVous devez archiver votre base avant de continuer.\r\n"
                       "Voulez-vous continuer le traitement ? (les compétitions seront définitivement supprimées)"),
        QStringLiteral("ne donne aucun département"),
        QStringLiteral("Aucun département n'a été modifié."),
        QStringLiteral("Le nom du département est absent : la ligne est refusée.")};
    return r;
}

// The engine's numbers of the refusals a row of these tables meets, and the
// number raised for a first line without version.
constexpr qint32 kFormatIncorrect = -2;
constexpr qint32 kCleNulle = 3058;
constexpr qint32 kEnregistrementConnexe = 3201;

// A version read as a 16-bit number, halves to the even neighbour; nothing
// past its range.
std::optional<qint16> versionCourte(double lue)
{
    const double v = roundHalfEven(lue);
    if (v < -32768 || v > 32767)
        return std::nullopt;
    return static_cast<qint16>(v);
}

struct Ligne {
    QVariant cle;
    QVariant nom;
    QVariant rattachement;
};

// A line as the one reader gives it: its number in the file, its text, its
// cells (spaces around them aside: " ARA" is the league ARA, not a second
// one beside it) and why the reading refused it, when it did. Blank lines
// are none.
struct LigneLue {
    qint64 numero = 0;
    QString texte;
    QStringList champs;
    QString refus;
};

// A line's key: a key of spaces is no key.
QString cleDeLigne(const LigneLue &ligne)
{
    return ligne.champs.value(0);
}

// An error and the line that met it (its number in the file, from 1).
struct ErreurLigne {
    Error erreur;
    qint64 numero;
    QString texte;
};

// The rows a file gives and the errors its lines meet, told only when the
// import goes on.
struct Lecture {
    QList<Ligne> rows;
    QList<ErreurLigne> erreurs;
};

class Run
{
public:
    Run(Database &db, Interaction &ui, const Referentiel &ref, const QString &logPath)
        : m_db(db), m_ui(ui), m_ref(ref), m_logPath(logPath)
    {
    }

    ReferentielLigneResult run(const QString &path);

private:
    // Each error counts and is written to the log: the line of 51 "-", the
    // table's title, and the error's number and description. The first error
    // of the import starts the log afresh and the others follow it: a log
    // that kept the last one only would hide every other error from the user
    // it sends there before deciding whether to keep the import.
    // The line that met the error follows, with its number, so that the user
    // finds it in the file.
    void erreur(qint32 numero, const QString &description, qint64 ligne, const QString &texte)
    {
        ImportLog log(m_logPath, m_erreurs > 0 ? ImportLog::Mode::Append : ImportLog::Mode::Replace);
        log.writeLine(QString(51, QLatin1Char('-')));
        log.writeLine(m_ref.titreLog);
        log.writeLine(QString::number(numero) + QLatin1Char(' ') + description);
        log.writeLine(QStringLiteral("Ligne %1 : ").arg(ligne) + texte);
        log.close();
        ++m_erreurs;
    }
    void erreur(const ErreurLigne &e) { erreur(e.erreur.number(), e.erreur.description(), e.numero, e.texte); }
    // The lines read as rows. A line with an error (its name missing, a
    // value its column refuses, a key given twice, a league unknown to a
    // department) is refused whole: written without the refused value, it
    // would set the stored row's name or league to Null. A refused line
    // takes no key: a later line of its number gives the row. A line without its
    // third field counts its error and gives its row, that column empty. A
    // blank line, and a first line that gives only the version, give nothing.
    Lecture lire(const QList<LigneLue> &lignes);
    // A file none of whose lines gives a row: told, and nothing changes.
    void refuserFichier(const QString &path, bool lignesRefusees);
    QStringList clesExistantes();

    Database &m_db;
    Interaction &m_ui;
    const Referentiel &m_ref;
    QString m_logPath;
    qint64 m_erreurs = 0;
};

QStringList Run::clesExistantes()
{
    QStringList cles;
    QSqlQuery q = m_db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(m_ref.colonnes[0], m_ref.table));
    while (q.next())
        cles << q.value(0).toString();
    return cles;
}

Lecture Run::lire(const QList<LigneLue> &lignes)
{
    QSet<QString> ligues;
    if (m_ref.idVersion == 2) {
        QSqlQuery q = m_db.query(QStringLiteral("SELECT noligue FROM tLigue ORDER BY noligue"));
        while (q.next())
            ligues.insert(keyFold(q.value(0).toString()));
    }
    Lecture lecture;
    QSet<QString> cles;
    for (qsizetype n = 0; n < lignes.size(); ++n) {
        const LigneLue &lue = lignes.at(n);
        const QString &texte = lue.texte;
        const qint64 numero = lue.numero;
        // A byte that does not decode: the line is refused whole.
        if (!lue.refus.isEmpty()) {
            lecture.erreurs << ErreurLigne{Error(kFileAccessNumber, lue.refus.trimmed()), numero, texte};
            continue;
        }
        // Cut at every TAB: a last empty field (a league without
        // inter-region) is a field.
        const QStringList &champs = lue.champs;
        const QString cle = cleDeLigne(lue);
        if (cle.isEmpty()) {
            if (n > 0)
                lecture.erreurs << ErreurLigne{
                    Error(kCleNulle, QStringLiteral("L'index ou la clé primaire ne peut pas contenir "
                                                    "une valeur Null.")),
                    numero, texte};
            continue;
        }
        // A key given twice is taken by its first line that gives a row: a
        // refused line takes none, so that a later line of its number is
        // stored (taken by a line refused for its league, the key left the
        // department out, told only as a duplicate of a row nobody held).
        if (cles.contains(keyFold(cle))) {
            lecture.erreurs << ErreurLigne{erreurDoublon(), numero, texte};
            continue;
        }
        // A line without name lacks a field.
        if (champs.size() < 2) {
            lecture.erreurs << ErreurLigne{rt::error(rt::kSubscript), numero, texte};
            continue;
        }
        // A line of two fields lacks its third: that counts as an error, told
        // in the log and asked about, and its row is written with the third
        // column empty (Null: a department without league is no league
        // unknown). A last field left empty ("ARA\tAuvergne\t") is a field.
        const bool sansTroisieme = champs.size() < 3;
        if (sansTroisieme)
            lecture.erreurs << ErreurLigne{rt::error(rt::kSubscript), numero, texte};
        // A blank name would be stored over the row's name, the import
        // telling all imported.
        if (isBlank(champs[1])) {
            lecture.erreurs << ErreurLigne{Error(kZeroLengthRefused, m_ref.nomAbsent), numero, texte};
            continue;
        }
        const std::array<QVariant, 3> valeurs = {cle, champs[1], sansTroisieme ? QVariant() : QVariant(champs[2])};
        bool refusee = false;
        for (int c = 0; c < 3; ++c)
            if (const std::optional<Error> refus = valeurRefusee(m_ref.table, m_ref.colonnes[c], valeurs[c])) {
                lecture.erreurs << ErreurLigne{*refus, numero, texte};
                refusee = true;
            }
        if (refusee)
            continue;
        if (m_ref.idVersion == 2 && !valeurs[2].isNull() && !ligues.contains(keyFold(valeurs[2].toString()))) {
            lecture.erreurs << ErreurLigne{
                Error(kEnregistrementConnexe,
                      QStringLiteral("Impossible d'ajouter ou de modifier un enregistrement car un "
                                     "enregistrement connexe est requis dans la table 'tLigue'.")),
                numero, texte};
            continue;
        }
        cles.insert(keyFold(cle));
        lecture.rows.append({valeurs[0], valeurs[1], valeurs[2]});
    }
    return lecture;
}

void Run::refuserFichier(const QString &path, bool lignesRefusees)
{
    QString texte = QStringLiteral("Le fichier %1 %2").arg(QDir::toNativeSeparators(path), m_ref.aucuneLigne);
    texte += lignesRefusees ? QStringLiteral(" : chacune de ses lignes est refusée (voir le fichier %1).")
                                  .arg(QDir::toNativeSeparators(m_logPath))
                            : QStringLiteral(" : aucune de ses lignes ne commence par un numéro.");
    m_ui.beep();
    m_ui.message(texte + QStringLiteral("\r\n") + m_ref.rienModifie, Buttons::Ok, Icon::Exclamation,
                 DefaultButton::First, m_ref.titreImport);
}

ReferentielLigneResult Run::run(const QString &path)
{
    ReferentielLigneResult resultat;
    QList<LigneLue> lignes;
    bool lignesLues = false;
    {
        // Key, name, league or inter-region, and on the first line the
        // version: a line with values past them is refused.
        TabFileReader reader(path, {.fields = 4, .trailingTabField = true});
        while (reader.next()) {
            const TabLine &l = reader.line();
            QStringList champs;
            for (const QStringView c : l.cells)
                champs << c.toString();
            lignes << LigneLue{l.number, l.text, champs, l.refusal};
        }
        lignesLues = reader.lineNumber() > 0;
    }
    if (!lignesLues) {
        m_ui.message(QStringLiteral("Fichier d'importation vide !"), Buttons::Ok, Icon::Exclamation,
                     DefaultButton::First, m_ref.titreImport);
        return resultat;
    }
    // A file that names no row (blank lines, a version line alone, a file
    // read as nothing) would, taken as the whole table, delete every row
    // with the competitions and clubs that hang on them: it is refused
    // before anything is asked or changed.
    if (std::ranges::none_of(lignes, [](const LigneLue &l) { return !cleDeLigne(l).isEmpty(); })) {
        refuserFichier(path, false);
        return resultat;
    }

    // The busy pointer until the end; the window's events once before the
    // reading.
    const BusyPointer sablier(m_ui);
    m_ui.processEvents();

    // The version of the file, -1 until its first line gives it.
    std::optional<qint16> versionFichier;
    QList<Ligne> rows;
    QStringList absentes;
    const QVariant stockee =
        m_db.scalar(QStringLiteral("SELECT valeur FROM tVersion WHERE idversion = ?"), {m_ref.idVersion});
    const double dejaImportee = stockee.isNull() ? -1 : stockee.toDouble();
    const LigneLue &premiereLigne = lignes.first();
    const QStringList &premiere = premiereLigne.champs;
    if (premiere.size() < 4) {
        // The reading stops: nothing is deleted or added.
        erreur(kFormatIncorrect, m_ref.erreurFormat, premiereLigne.numero, premiereLigne.texte);
    } else {
        // Digits alone: a version "1e3" or "-5" is no version.
        if (const NombreCellule lue = lireDecimalCellule(premiere[3]); lue.tropGrand)
            erreur({rt::error(rt::kOverflow), premiereLigne.numero, premiereLigne.texte});
        else if (!lue.lue())
            erreur({rt::error(rt::kTypeMismatch), premiereLigne.numero, premiereLigne.texte});
        else if (const std::optional<qint16> v = versionCourte(lue.valeur); !v)
            erreur({rt::error(rt::kOverflow), premiereLigne.numero, premiereLigne.texte});
        else
            versionFichier = *v;
        // An empty department table takes the file whatever its version.
        const bool toujours = m_ref.idVersion == 2 && clesExistantes().isEmpty();
        if (!toujours && dejaImportee >= versionFichier.value_or(-1)) {
            // Not newer: nothing changes, the stored version is written again.
            versionFichier = versionCourte(dejaImportee);
        } else {
            // The rows go by key: the table's rows that the file no longer
            // names are the ones deleted, with what depends on them.
            // A row whose line is refused is named all the same: it stays as
            // it was.
            QSet<QString> nommees;
            for (const LigneLue &l : std::as_const(lignes))
                nommees.insert(keyFold(cleDeLigne(l)));
            Lecture lecture = lire(lignes);
            if (lecture.rows.isEmpty()) {
                // Every line refused: nothing to put in place of what the
                // question would delete.
                for (const ErreurLigne &e : std::as_const(lecture.erreurs))
                    erreur(e);
                refuserFichier(path, true);
                return resultat;
            }
            for (const QString &cle : clesExistantes())
                if (!nommees.contains(keyFold(cle)))
                    absentes << cle;
            // "Oui" by default: the question itself says what goes with the
            // deletion (the competitions, and the clubs).
            if (!absentes.isEmpty() && m_ui.message(m_ref.questionSuppression, Buttons::YesNo, Icon::Critical,
                                                    DefaultButton::First, m_ref.titreMaj) != Answer::Yes) {
                versionFichier = versionCourte(dejaImportee);
                absentes.clear();
                // Without new leagues the departments are not read.
                resultat.departementsAImporter = m_ref.idVersion != 1;
            } else {
                rows = std::move(lecture.rows);
                for (const ErreurLigne &e : std::as_const(lecture.erreurs))
                    erreur(e);
            }
        }
    }

    ImportResult fin = ImportResult::AllImported;
    if (m_erreurs > 0) {
        m_ui.beep();
        if (m_ui.message(m_ref.erreurQuestion +
                             QStringLiteral("\r\nVeuillez consulter les logs pour plus de détails\r\n\r\n"
                                            "Voulez-vous continuer ?"),
                         Buttons::YesNo, Icon::Information, DefaultButton::Second, m_ref.titreImport) != Answer::Yes) {
            resultat.outcome = {ImportResult::AllImported, {}};
            return resultat;
        }
        fin = ImportResult::PartlyImported;
    }

    Transaction transaction(m_db);
    const QStringList &c = m_ref.colonnes;
    Statement ecriture(m_db, QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?) ON CONFLICT(%2) DO "
                                            "UPDATE SET %3 = excluded.%3, %4 = excluded.%4")
                                 .arg(m_ref.table, c[0], c[1], c[2]));
    for (const Ligne &l : std::as_const(rows))
        ecriture.exec({l.cle, l.nom, l.rattachement});
    qint64 clubs = 0;
    if (!absentes.isEmpty()) {
        // The official clubs of a league deleted go with it; the clubs made
        // in the program stay.
        Statement suppressionClubs(m_db, QStringLiteral("DELETE FROM tClub WHERE noligue = ? AND substr(noclub, -1) "
                                                        "BETWEEN '0' AND '9'"));
        Statement suppression(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_ref.table, c[0]));
        for (const QString &cle : std::as_const(absentes)) {
            if (m_ref.idVersion == 1)
                clubs += suppressionClubs.exec({cle});
            suppression.exec({cle});
        }
    }
    m_db.exec(QStringLiteral("UPDATE tVersion SET valeur = ? WHERE idversion = ?"),
              {versionFichier.value_or(-1), m_ref.idVersion});
    transaction.commit();
    if (clubs > 0)
        m_ui.message(QStringLiteral("L’import de la table des ligues a généré la suppression des Clubs.\r\nVous devez "
                                    "mettre à jour votre fichier des clubs dès que possible"),
                     Buttons::Ok, Icon::Information);
    resultat.outcome = {fin, {}};
    return resultat;
}

} // namespace

ReferentielLigneResult ImporterLigues(Database &db, Interaction &ui, const QString &path, const QString &logPath)
{
    try {
        Run run(db, ui, ligues(), logPath);
        return run.run(path);
    } catch (const Error &e) {
        throw withBusyText(e);
    }
}

ImportOutcome ImporterDepartements(Database &db, Interaction &ui, const QString &path, const QString &logPath)
{
    try {
        Run run(db, ui, departements(), logPath);
        return run.run(path).outcome;
    } catch (const Error &e) {
        throw withBusyText(e);
    }
}

} // namespace qp::reference_import
