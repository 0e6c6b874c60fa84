#include "reference_import/LeagueFiles.h"

#include "core/ImportLog.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "platform/TextFile.h"
#include "reference_import/FieldRules.h"

#include <QHash>
#include <QSet>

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
    QString nomPluriel;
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
        QStringLiteral("ligue(s)")};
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
        QStringLiteral("département(s)")};
    return r;
}

struct Ligne {
    QString cle;
    QString nom;
    QString rattachement;
};

class Run
{
public:
    Run(Database &db, Interaction &ui, const Referentiel &ref, const QString &logPath)
        : m_db(db), m_ui(ui), m_ref(ref), m_log(logPath, ImportLog::Mode::Replace)
    {
    }

    ReferentielLigneResult run(const QString &path);

private:
    void erreur(const QString &texte)
    {
        m_log.writeLine(QString(51, QLatin1Char('-')));
        m_log.writeLine(m_ref.titreLog);
        m_log.writeLine(texte);
        ++m_erreurs;
    }
    QStringList clesExistantes();
    qint64 competitionsPerdues(const QStringList &absentes);

    Database &m_db;
    Interaction &m_ui;
    const Referentiel &m_ref;
    ImportLog m_log;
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

qint64 Run::competitionsPerdues(const QStringList &absentes)
{
    const QString compte = m_ref.idVersion == 1 ? QStringLiteral("SELECT COUNT(*) FROM tCompetition WHERE nodept IN "
                                                                 "(SELECT nodept FROM tDept WHERE noligue = ?)")
                                                : QStringLiteral("SELECT COUNT(*) FROM tCompetition WHERE nodept = ?");
    qint64 total = 0;
    for (const QString &cle : absentes)
        total += m_db.scalar(compte, {cle}).toLongLong();
    return total;
}

ReferentielLigneResult Run::run(const QString &path)
{
    ReferentielLigneResult resultat;
    QStringList lignes;
    {
        LineReader reader(path);
        QString ligne;
        while (reader.readLine(ligne))
            lignes << ligne;
    }
    if (lignes.isEmpty()) {
        m_log.close();
        m_ui.message(QStringLiteral("Fichier d'importation vide !"), Buttons::Ok, Icon::Exclamation,
                     DefaultButton::First, m_ref.titreImport);
        return resultat;
    }
    auto fin = [&](ImportResult r) {
        m_log.close();
        resultat.outcome = {r, m_log.text()};
        return resultat;
    };

    // These files are cut at every TAB: a last empty field (a league without
    // inter-region) is a field.
    const QStringList premiere = lignes.first().split(QLatin1Char('\t'));
    if (premiere.size() < 4) {
        erreur(m_ref.erreurFormat);
        return fin(ImportResult::NothingImported);
    }
    const std::optional<double> lue = toNumber(premiere[3]);
    if (!lue) {
        erreur(QStringLiteral("Ligne 1 : le N° de version '%1' n'est pas un nombre.").arg(premiere[3]));
        return fin(ImportResult::NothingImported);
    }
    const double version = roundHalfEven(*lue);
    const QVariant stockee =
        m_db.scalar(QStringLiteral("SELECT valeur FROM tVersion WHERE idversion = ?"), {m_ref.idVersion});
    const QStringList existantes = clesExistantes();
    const bool tableVide = existantes.isEmpty();
    // An empty department table takes the file whatever its version.
    const bool toujours = m_ref.idVersion == 2 && tableVide;
    // Without its row in tVersion the stored version counts as -1.
    const double dejaImportee = stockee.isNull() ? -1 : stockee.toDouble();
    if (!toujours && dejaImportee >= version)
        return fin(ImportResult::AllImported);

    // The whole file is checked before anything is asked or written.
    QSet<QString> ligues;
    if (m_ref.idVersion == 2) {
        QSqlQuery q = m_db.query(QStringLiteral("SELECT noligue FROM tLigue"));
        while (q.next())
            ligues.insert(keyFold(q.value(0).toString()));
    }
    QList<Ligne> valides;
    QSet<QString> clesValides;
    QSet<QString> mentionnees;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QStringList champs = lignes[i].split(QLatin1Char('\t'));
        const QString numero = QStringLiteral("Ligne %1 : ").arg(i + 1);
        if (!champs.isEmpty() && !isBlank(champs[0]))
            mentionnees.insert(keyFold(champs[0]));
        if (champs.size() < 3) {
            erreur(numero + QStringLiteral("3 champs attendus, %1 lu(s).").arg(champs.size()));
            continue;
        }
        if (isBlank(champs[0])) {
            erreur(numero + QStringLiteral("le code est absent."));
            continue;
        }
        Ligne l{champs[0], champs[1], champs[2]};
        QString tropLong;
        const QStringList valeurs{l.cle, l.nom, l.rattachement};
        for (int c = 0; c < 3 && tropLong.isEmpty(); ++c) {
            const int taille = schema::fieldSize(m_ref.table, m_ref.colonnes[c]);
            if (!fits(valeurs[c], taille))
                tropLong = tooLongReason(m_ref.colonnes[c], taille).trimmed();
        }
        if (!tropLong.isEmpty()) {
            erreur(numero + tropLong);
            continue;
        }
        if (m_ref.idVersion == 2 && !ligues.contains(keyFold(l.rattachement))) {
            erreur(numero + QStringLiteral("la ligue %1 n'existe pas.").arg(l.rattachement));
            continue;
        }
        if (clesValides.contains(keyFold(l.cle))) {
            erreur(numero + QStringLiteral("doublon dans la clé (%1).").arg(m_ref.colonnes[0]));
            continue;
        }
        clesValides.insert(keyFold(l.cle));
        valides << l;
    }

    ImportResult reussite = ImportResult::AllImported;
    if (m_erreurs > 0) {
        m_ui.beep();
        if (m_ui.message(m_ref.erreurQuestion +
                             QStringLiteral("\r\nVeuillez consulter les logs pour plus de détails\r\n\r\n"
                                            "Voulez-vous continuer ?"),
                         Buttons::YesNo, Icon::Information, DefaultButton::Second, m_ref.titreImport) != Answer::Yes)
            return fin(ImportResult::NothingImported);
        reussite = ImportResult::PartlyImported;
    }

    QStringList absentes;
    for (const QString &cle : existantes)
        if (!mentionnees.contains(keyFold(cle)))
            absentes << cle;
    if (!absentes.isEmpty()) {
        const qint64 perdues = competitionsPerdues(absentes);
        const QString question =
            QStringLiteral("ATTENTION ! La mise à jour va supprimer %1 %2 absent(e)s du fichier (%3) et, avec "
                           "elles, %4 compétition(s) !\r\n")
                .arg(absentes.size())
                .arg(m_ref.nomPluriel, absentes.join(QStringLiteral(", ")))
                .arg(perdues) +
            QStringLiteral("Vous devez archiver votre base avant de continuer.\r\n") +
            QStringLiteral("Voulez-vous continuer le traitement ? (les compétitions seront définitivement "
                           "supprimées)");
        if (m_ui.message(question, Buttons::YesNo, Icon::Critical, DefaultButton::Second, m_ref.titreMaj) !=
            Answer::Yes) {
            resultat.departementsAImporter = m_ref.idVersion != 1;
            return fin(ImportResult::AllImported);
        }
    }

    Transaction transaction(m_db);
    const QStringList &c = m_ref.colonnes;
    Statement ecriture(m_db, QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?) ON CONFLICT(%2) DO "
                                            "UPDATE SET %3 = excluded.%3, %4 = excluded.%4")
                                 .arg(m_ref.table, c[0], c[1], c[2]));
    for (const Ligne &l : std::as_const(valides))
        ecriture.exec({l.cle, l.nom, l.rattachement});
    Statement suppression(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_ref.table, c[0]));
    for (const QString &cle : std::as_const(absentes))
        suppression.exec({cle});
    m_db.exec(QStringLiteral("UPDATE tVersion SET valeur = ? WHERE idversion = ?"), {version, m_ref.idVersion});
    transaction.commit();
    return fin(reussite);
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
