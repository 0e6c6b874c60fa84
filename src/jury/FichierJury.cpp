#include "jury/FichierJury.h"
#include "jury/Jury.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/ImportLog.h"
#include "core/MessageTable.h"
#include "core/TabFile.h"
#include "database/Catalogue.h"
#include "exchange/ExchangeText.h"
#include "exchange/ExchangeWriter.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "platform/TextFile.h"
#include "reference_import/ImportRun.h"

#include <QDate>
#include <QDir>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace qp::jury
{

using exchange::ResultatImporteur;

OrderedMap<QString> GetDicoColonnesJury()
{
    return OrderedMap<QString>{
        {
            {QStringLiteral("nolicence"), QStringLiteral("Licence")},
            {QStringLiteral("noclub"), QStringLiteral("N° club")},
            {QStringLiteral("noligue"), QStringLiteral("N° ligue")},
            {QStringLiteral("nom"), QStringLiteral("Nom")},
            {QStringLiteral("prenom"), QStringLiteral("Prenom")},
            {QStringLiteral("fonction"), QStringLiteral("Fonction")},
            {QStringLiteral("sousdomaine"), QStringLiteral("Sous domaine")},
            {QStringLiteral("qualite"), QStringLiteral("Qualite")},
            {QStringLiteral("ordreeditfonction"), QStringLiteral("Ordre édition fonction")},
            {QStringLiteral("ordreeditsousdomaine"), QStringLiteral("Ordre édition sous domaine")},
            {QStringLiteral("datejury"), QStringLiteral("Date jury")},
        },
        KeyMode::LowerCase};
}

void EcrireFichierJury(Database &db, qint32 noCompetition, const QString &chemin)
{
    const QList<QVariantMap> lignes =
        db.rows(QStringLiteral("SELECT * FROM tJury WHERE NoCompetition = ? ORDER BY NoJury"), {noCompetition});
    if (lignes.isEmpty())
        throw rt::error(kAucunJuryAExporter, QStringLiteral("EcrireFichierJury"));
    const OrderedMap<QString> colonnes = GetDicoColonnesJury();
    QStringList titres;
    QStringList champs;
    for (const auto &[champ, titre] : colonnes) {
        champs << champ;
        titres << titre;
    }
    exchange::ExchangeWriter fichier(chemin);
    fichier.writeRecord(titres);
    fichier.writeRecord(champs);
    for (const QVariantMap &ligne : lignes) {
        QStringList valeurs;
        for (const QString &champ : champs) {
            const QVariant v = ligne.value(champ);
            valeurs << (champ == QLatin1String("datejury") ? exchange::dateExport(v) : exchange::valeurExport(v));
        }
        fichier.writeRecord(valeurs);
    }
    fichier.finish();
}

namespace
{

// The columns the names line binds: position -> field, for the first
// columns of a jury row (further columns are ignored), by the lower-case
// name, in any order.
QMap<qsizetype, QString> colonnesLiees(const QString &ligneNoms)
{
    const OrderedMap<QString> colonnes = GetDicoColonnesJury();
    const qsizetype nbColonnes = schema::table(QStringLiteral("tJury")).fields.size();
    const TabLine noms = tabLine(ligneNoms);
    const QList<QStringView> &champs = noms.cells;
    QMap<qsizetype, QString> liees;
    for (qsizetype i = 0; i < champs.size() && i < nbColonnes; ++i) {
        const QString nom = champs.at(i).toString().toLower();
        if (colonnes.contains(nom))
            liees.insert(i, nom);
    }
    return liees;
}

// The qualities tDEO knows, lower-cased.
QSet<QString> qualitesConnues(Database &db)
{
    QSet<QString> qualites;
    for (const QVariantMap &l : db.rows(QStringLiteral("SELECT DISTINCT libqualifreduit FROM tDEO")))
        qualites.insert(l.value(QStringLiteral("libqualifreduit")).toString().toLower());
    return qualites;
}

// The fields of a jury file's line: as many as its names line has, a
// line with more (values shifted off their columns) is refused.
qsizetype champsJury(const TabFileReader &fichier)
{
    return fichier.headers().size() > 1 ? tabLine(fichier.headers().at(1)).fields.size() : 0;
}

// What a data line gives, field by field in file order: the text of each
// bound column that is not blank (spaces around it aside: a licence
// " 900000 " is the licence 900000), a quality tDEO lacks left out.
QList<std::pair<QString, QString>> valeursDonnees(const QMap<qsizetype, QString> &liees, const TabLine &ligne,
                                                  const QSet<QString> &qualites)
{
    QList<std::pair<QString, QString>> valeurs;
    const QList<QStringView> &champs = ligne.cells;
    for (auto it = liees.cbegin(); it != liees.cend(); ++it) {
        if (it.key() >= champs.size())
            continue;
        const QString texte = champs.at(it.key()).toString();
        if (texte.isEmpty())
            continue;
        if (it.value() == QLatin1String("qualite") && !qualites.contains(texte.toLower()))
            continue;
        valeurs.append({it.value(), texte});
    }
    return valeurs;
}

enum class ContenuJury {
    SansColonne,  // a second line that names no column of the jury file
    SansOfficiel, // no data line gives a value
    Officiels,
};

// A file whose second line names no jury column (a jury file that lost it,
// a file of another kind or encoding), or none of whose lines gives a value
// (an empty file, its header alone, blank lines, columns shifted off the
// names line) holds no official. Read as they come, its lines would each
// store an empty official, or none, the import saying it succeeded, and the
// officials deleted before it would be lost: such a file is refused before
// anything is asked or changed.
ContenuJury contenuFichier(const QString &chemin, const QSet<QString> &qualites)
{
    TabFileReader fichier(chemin, {.headerLines = 2});
    if (fichier.headers().size() < 2)
        return ContenuJury::SansOfficiel;
    const QMap<qsizetype, QString> liees = colonnesLiees(fichier.headers().at(1));
    if (liees.isEmpty())
        return ContenuJury::SansColonne;
    fichier.setFieldCount(champsJury(fichier));
    while (fichier.next())
        if (fichier.line().readable() && !valeursDonnees(liees, fichier.line(), qualites).isEmpty())
            return ContenuJury::Officiels;
    return ContenuJury::SansOfficiel;
}

} // namespace

bool LecteurJury::preparer(Database &db, Interaction &ui)
{
    m_supprimer = false;
    const ContenuJury contenu = contenuFichier(m_chemin, qualitesConnues(db));
    if (contenu != ContenuJury::Officiels) {
        const QString fichier = QDir::toNativeSeparators(m_chemin);
        QString raison;
        if (contenu == ContenuJury::SansColonne) {
            QStringList noms;
            for (const auto &[champ, titre] : GetDicoColonnesJury())
                noms << champ;
            raison = QStringLiteral("Le fichier %1 n'est pas un fichier de jury : sa deuxième ligne ne nomme aucune "
                                    "des colonnes attendues (%2, séparées par des tabulations).")
                         .arg(fichier, noms.join(QStringLiteral(", ")));
        } else {
            raison = QStringLiteral("Le fichier %1 ne contient aucun membre du jury : aucune de ses lignes ne donne "
                                    "de valeur sous les colonnes que nomme sa deuxième ligne.")
                         .arg(fichier);
        }
        ui.beep();
        ui.message(raison + QStringLiteral("\r\nAucun membre du jury n'a été modifié."), Buttons::Ok, Icon::Exclamation,
                   DefaultButton::First, QStringLiteral("Importation du jury"));
        return false;
    }
    if (db.scalar(QStringLiteral("SELECT count(*) FROM tJury WHERE NoCompetition = ?"), {m_noCompetition}).toInt() == 0)
        return true;
    switch (ui.message(QStringLiteral("La liste de jury n'est pas vide. Voulez-vous supprimer le jury existant avant "
                                      "l'importation ?"),
                       Buttons::YesNoCancel, Icon::Information, DefaultButton::Second)) {
    case Answer::Yes:
        m_supprimer = true;
        return true;
    case Answer::No:
        return true;
    default:
        return false;
    }
}

namespace
{

// The licensee's names and club, when the licence is known under the same
// name (or the line gives none), and the league LicencieDuJury gives.
void completerParLicencie(Database &db, QVariantMap &valeurs, bool clubMaitre)
{
    const std::optional<LicencieJury> licencie =
        LicencieDuJury(db, valeurs.value(QStringLiteral("nolicence")).toString(), clubMaitre);
    if (!licencie)
        return;
    const QString nom = valeurs.value(QStringLiteral("nom")).toString();
    if (!nom.isEmpty() && nom != licencie->nom.toString())
        return;
    valeurs.insert(QStringLiteral("nom"), licencie->nom);
    valeurs.insert(QStringLiteral("prenom"), licencie->prenom);
    valeurs.insert(QStringLiteral("noclub"), licencie->noClub);
    if (licencie->noLigue)
        valeurs.insert(QStringLiteral("noligue"), *licencie->noLigue);
}

// A day written dd/MM/yyyy, as the file is written, read without the
// general date reader (the slow part of a line); nothing for another form.
std::optional<QString> jourFichier(const QString &texte)
{
    const QStringList parties = texte.trimmed().split(QLatin1Char('/'));
    if (parties.size() != 3 || parties.at(2).size() != 4)
        return std::nullopt;
    bool j = false, m = false, a = false;
    const QDate jour(parties.at(2).toInt(&a), parties.at(1).toInt(&m), parties.at(0).toInt(&j));
    if (!j || !m || !a || !jour.isValid())
        return std::nullopt;
    return jour.toString(Qt::ISODate);
}

// One value of a data line into its field: the edit orders are digits
// alone, the day a date (a clock time is none), the others as their field
// takes them. The reason it is refused, for the log: the field's message,
// with the value and its column (the message alone, "Incompatibilité de
// type", left the user to find which of the line's values it meant).
std::optional<QString> lireValeur(const QString &champ, const QString &texte, QVariantMap &valeurs)
{
    const auto refus = [&](const QString &message, const QString &precision) {
        return QStringLiteral("%1 : « %2 »%3 (colonne « %4 »)").arg(message, celluleMontree(texte), precision, champ);
    };
    if (champ == QLatin1String("qualite")) {
        valeurs.insert(champ, texte);
        return std::nullopt;
    }
    if (champ == QLatin1String("ordreeditfonction") || champ == QLatin1String("ordreeditsousdomaine")) {
        const NombreCellule n = lireEntierCellule(texte);
        if (!n.lue())
            return raisonCelluleRefusee(n, champ);
        valeurs.insert(champ, n.entier);
        return std::nullopt;
    }
    if (champ == QLatin1String("datejury")) {
        if (const std::optional<QString> jour = jourFichier(texte)) {
            valeurs.insert(champ, *jour);
            return std::nullopt;
        }
    }
    if (!schema::valueFits(QStringLiteral("tJury"), champ, texte))
        return refus(GetLibErreur(customError(schema::kMessageValueTooLong)),
                     QStringLiteral(" a plus de %1 caractères").arg(schema::fieldSize(QStringLiteral("tJury"), champ)));
    try {
        const QVariant v = schema::checkedValue(QStringLiteral("tJury"), champ, texte);
        // A day of service is a day: "12:30:45" reads as a time of no day.
        if (champ == QLatin1String("datejury") &&
            (v.toString().size() != 10 || !QDate::fromString(v.toString(), Qt::ISODate).isValid()))
            throw rt::error(rt::kTypeMismatch);
        valeurs.insert(champ, v);
    } catch (const Error &e) {
        return refus(e.description(),
                     champ == QLatin1String("datejury") ? QStringLiteral(" n'est pas une date") : QString());
    }
    return std::nullopt;
}

} // namespace

ResultatImporteur LecteurJury::importer(exchange::ImportRun &run)
{
    Database &db = run.db;
    // The officials asked to be replaced are deleted inside the import's
    // transaction: an import the user then declines, or one that fails,
    // would otherwise leave the competition with no jury at all.
    if (m_supprimer)
        db.exec(QStringLiteral("DELETE FROM tJury WHERE NoCompetition = ?"), {m_noCompetition});

    const QSet<QString> qualites = qualitesConnues(db);

    const schema::TableDef &tJury = schema::table(QStringLiteral("tJury"));
    const qint64 total = run.contexte.NbLignes + 1;
    bool invalide = false;

    // Blank lines are none (the one reader skips them).
    TabFileReader fichier(run.contexte.Fichier, {.headerLines = 2});
    const QMap<qsizetype, QString> liees = // column -> field, in file order
        fichier.headers().size() > 1 ? colonnesLiees(fichier.headers().at(1)) : QMap<qsizetype, QString>();
    fichier.setFieldCount(champsJury(fichier));
    while (fichier.next()) {
        const TabLine &ligne = fichier.line();
        const qint64 numero = ligne.number;
        run.progression(numero, total);
        // Each failing statement: its line's number and the error, the
        // line's text (cut short: a line of huge fields, written once for
        // each of its faults, would fill the log many times over), an empty
        // line.
        bool ligneInvalide = false;
        const auto consigner = [&](const QString &description) {
            if (run.log) {
                run.log->writeLine(QStringLiteral("Ligne n° %1\t").arg(numero) + description);
                run.log->writeLine(texteLigneLog(ligne.text));
                run.log->writeLine();
            }
            ligneInvalide = true;
        };
        const auto refuser = [&] {
            ++run.contexte.NbInvalides;
            invalide = true;
        };
        // A byte that does not decode, values past the names line's columns.
        if (!ligne.readable()) {
            consigner(ligne.refusal.trimmed());
            refuser();
            continue;
        }
        const QList<std::pair<QString, QString>> donnees = valeursDonnees(liees, ligne, qualites);

        // A value its field refuses is told and left out: the row is stored
        // without it, its line counted invalid, and the count box lets the
        // user keep or drop the import. An official without a name is
        // stored as the jury window saves one.
        QVariantMap valeurs;
        for (const auto &[champ, texte] : donnees) {
            if (const std::optional<QString> refus = lireValeur(champ, texte, valeurs))
                consigner(*refus);
        }
        completerParLicencie(db, valeurs, m_clubMaitre);

        QStringList noms{QStringLiteral("nocompetition")};
        QVariantList params{m_noCompetition};
        for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) {
            noms << schema::nomSql(tJury, it.key());
            params << it.value();
        }
        try {
            // A refused statement leaves nothing behind: the engine undoes it alone.
            db.insert(QStringLiteral("INSERT INTO tJury (%1) VALUES (%2)")
                          .arg(noms.join(QStringLiteral(", ")),
                               QStringList(params.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                      params);
        } catch (const Error &e) {
            if (e.number() == kDatabaseBusyNumber)
                throw;
            consigner(e.databaseText().isEmpty() ? e.description() : e.databaseText());
        }
        if (ligneInvalide)
            refuser();
        else
            ++run.contexte.NbValides;
    }
    return invalide ? ResultatImporteur::RejetsConsignes : ResultatImporteur::ToutImporte;
}

bool ExporterJury(Database &db, Interaction &ui, qint32 noCompetition, const DossiersJury &dossiers)
{
    // The exchange folder is made on first use, as every export's.
    QDir().mkpath(dossiers.dossier);
    const QString chemin = ui.chooseSaveFile(
        {QStringLiteral("Exportation du jury"), dossiers.dossier, {}, QStringLiteral("Fichier texte (*.txt)")});
    if (chemin.isEmpty())
        return false;
    BusyPointer attente(ui);
    try {
        EcrireFichierJury(db, noCompetition, chemin);
        return true;
    } catch (const Error &e) {
        TraiteErreur(ui, e,
                     {.affichage = Affichage::Dialogue,
                      .procedure = QStringLiteral("ExporterJury"),
                      .commentaire = e.description()});
        return false;
    }
}

bool ImporterJury(Database &db, Interaction &ui, qint32 noCompetition, bool clubMaitre, const DossiersJury &dossiers)
{
    QDir().mkpath(dossiers.dossier);
    const QString chemin = ui.chooseOpenFile(
        {QStringLiteral("Importation du jury"), dossiers.dossier, {}, QStringLiteral("Fichier texte (*.txt)")});
    if (chemin.isEmpty())
        return false;
    if (ui.message(QStringLiteral("Ce traitement opère l'importation d'un jury.\r\nVoulez-vous continuer ?"),
                   Buttons::YesNo, Icon::Question, DefaultButton::First,
                   QStringLiteral("Importation d'un jury")) != Answer::Yes)
        return false;
    exchange::ContexteFichier contexte;
    contexte.Fichier = chemin;
    contexte.MsgEnCours = QStringLiteral("Importation du jury en cours.");
    contexte.MsgFin = QStringLiteral("Importation du fichier '") + chemin +
                      QStringLiteral("' terminée.\r\nLe jury a été importé avec succès.");
    LecteurJury lecteur(chemin, noCompetition, clubMaitre);
    const exchange::IssueImport issue = exchange::ImporterFichierTexte(
        db, ui, contexte, lecteur,
        {.fichierLog = dossiers.fichierLog,
         .titre = QStringLiteral("Importation du jury"),
         .finPartielle = reference_import::partialImportText(chemin, dossiers.fichierLog),
         .titreFin = QStringLiteral("Importation du jury."),
         .titreFinPartielle = QString(),
         // An empty file goes on to preparer(), which refuses it with
         // every file that holds no official.
         .fichierVideAdmis = true,
         .journalApresQuestions = true});
    return issue.fin == exchange::FinImport::Termine;
}

} // namespace qp::jury
