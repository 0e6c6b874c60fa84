/*
 * Runs the reference imports that a user starts: each front end asks for confirmation, calls an
 * importer, then announces the result or reports the error. importerReference has the user choose
 * a file where one is needed and passes it to the front end of its kind. Levels and official
 * events import the chosen file and then the official package's member, while licence types and
 * their authorisations come from the package alone. DemandeMajReferentielsOfficiels updates the
 * references from the package, then reads its parameter file, and merges both endings into one
 * result. Imports of chosen files and the summary of that update share the session's import log.
 */
#include "reference_import/ReferenceCommands.h"

#include "core/AppContext.h"
#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/FileDialogs.h"
#include "core/ImportLog.h"
#include "core/ProgramSettings.h"
#include "core/StatusMessage.h"
#include "core/TabFile.h"
#include "platform/TextFile.h"
#include "reference_import/ClubFile.h"
#include "reference_import/EventFile.h"
#include "reference_import/LevelFile.h"
#include "reference_import/LicenceFile.h"
#include "reference_import/LicenceTypeFiles.h"
#include "reference_import/LicenceTypeUpkeep.h"
#include "reference_import/QualificationFiles.h"
#include "reference_import/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qp::reference_import
{

namespace
{

const QString kContinuer = QStringLiteral("\r\nVoulez-vous continuer ?");
const QString kTermine = QStringLiteral("Importation du fichier terminée.");

// The log of the chosen files' imports and of the update's summary. Members of the package are
// logged elsewhere, in the file that paquetOfficiel passes on.
QString journal(const ReferenceContext &ctx)
{
    return ctx.session.fichierErrImport();
}

// Yes is the default button, and an answer other than Yes counts as a refusal.
bool confirmer(Interaction &ui, const QString &texte, const QString &titre = {})
{
    return ui.message(texte, Buttons::YesNo, Icon::Question, DefaultButton::First, titre) == Answer::Yes;
}

// The confirmation of the licensee and club imports names the date of the
// data imported last.
QString ligneDate(const QString &dateStockee, const QString &debut)
{
    // The date is kept as text and shown as it was stored. A blank one means no import has been
    // recorded yet, and the sentence then leaves out `debut`.
    if (dateStockee.trimmed().isEmpty())
        return QStringLiteral("Aucune importation n'a été effectuée précédemment");
    return debut + dateStockee;
}

// The end of an import.
void annoncer(Interaction &ui, ImportResult result, const QString &texteSucces)
{
    // NothingImported gets no box from here. A partial import gets the closing sentence without
    // the success text, so the user is not told that everything went in.
    if (result == ImportResult::AllImported)
        ui.message(kTermine + QStringLiteral("\r\n") + texteSucces, Buttons::Ok, Icon::Information);
    else if (result == ImportResult::PartlyImported)
        ui.message(kTermine, Buttons::Ok, Icon::Information);
}

// Clears the status line with an empty text. Front ends that set a status must come through here
// on each way out, or the message of a finished import would stay displayed.
void pret(Interaction &ui)
{
    AfficheMessageStatut(ui, QString(), false);
}

// The front-ends of the package members report a missing package in a
// warning box, any other failure in the error dialog that names them.
void signaler(Interaction &ui, const Error &e, const QString &procedure)
{
    if (e.number() == customError(10723))
        TraiteErreur(ui, e);
    else
        TraiteErreur(ui, e, {.affichage = Affichage::Dialogue, .procedure = procedure});
}

// Turns the empty path of a failed extraction into error 10723, the one number that signaler
// treats apart. It throws, so callers have it inside their try block.
QString extraireOuEchouer(OfficialPackage &package, TypeReferentiel kind, const QString &procedure)
{
    const QString chemin = package.ExtraireReferentielOfficiel(static_cast<int>(kind));
    if (chemin.isEmpty())
        throw messageError(10723, procedure);
    return chemin;
}

// Levels and official events: the chosen file, then the package's own file
// of the same reference.
template <typename Import>
void importerAvecMembre(ReferenceContext ctx, TypeReferentiel kind, const QString &confirmation, const QString &succes,
                        const QString &procedure, Import importerFichier)
{
    Interaction &ui = ctx.ui;
    if (!confirmer(ui, confirmation + kContinuer))
        return;
    try {
        const auto package = paquetOfficiel(ctx.session, ctx.settings, ctx.ui);
        // The member is extracted before the chosen file is imported. If it cannot be had, the
        // exception skips importerFichier as well, and the existing references are left as they
        // were.
        const QString membre = extraireOuEchouer(*package, kind, procedure);
        const ImportResult r = importerFichier();
        // A partial import is enough for the member to follow; only a file that gave nothing stops
        // it.
        if (r != ImportResult::NothingImported) {
            // The package's own file follows; how it ends is not looked at.
            try {
                package->importer(static_cast<int>(kind), membre, QString());
            } catch (const Error &) {
            }
        }
        // The box comes after both imports but speaks of the chosen file alone, since `r` was set
        // before the member was imported.
        annoncer(ui, r, succes);
    } catch (const Error &e) {
        signaler(ui, e, procedure);
    }
}

// Licence types and authorisations: the package's file alone.
ImportResult importerMembre(ReferenceContext ctx, TypeReferentiel kind, const QString &confirmation,
                            const QString &succes, const QString &procedure)
{
    Interaction &ui = ctx.ui;
    if (!confirmer(ui, confirmation + kContinuer))
        return ImportResult::NothingImported;
    try {
        const auto package = paquetOfficiel(ctx.session, ctx.settings, ctx.ui);
        const QString membre = extraireOuEchouer(*package, kind, procedure);
        const ImportResult r = package->importer(static_cast<int>(kind), membre, QString()).result;
        annoncer(ui, r, succes);
        return r;
    } catch (const Error &e) {
        signaler(ui, e, procedure);
        // A failure already reported gives the same value as a declined confirmation, so a caller
        // that tests for NothingImported skips its follow-up in both cases.
        return ImportResult::NothingImported;
    }
}

} // namespace

ReferenceContext ReferenceContext::of(AppContext &ctx)
{
    return {ctx.session, ctx.settings, ctx.ui()};
}

std::unique_ptr<OfficialPackage> paquetOfficiel(Session &session, const ProgramSettings &settings, Interaction &ui)
{
    // The smaller limit wins: with a setting of 100 MiB members stop at the built-in 64 MiB, with
    // one of 10 MiB they stop at 10. The package keeps references to the database and to `ui`, so
    // it must not outlive them.
    return std::make_unique<OfficialPackage>(session.database, ui,
                                             session.programFolder + QLatin1Char('/') + kFichierReferentiel,
                                             settings.GetMotDePasseReferentiel(), session.fichierErrImportRefOff(),
                                             std::min(kTailleMaxMembre, settings.GetTailleMaxDecompression()));
}

QString choisirFichierImport(ReferenceContext ctx, bool avecZip)
{
    const QString filtre = avecZip ? kFiltreFichierTexteOuZip : kFiltreFichierTexte;
    return choisirFichierEchange(
        ctx.settings, ctx.ui, SensEchange::Import,
        {QStringLiteral("Importation"), ctx.session.baseFolder + QStringLiteral("/ImportExport"), {}, filtre});
}

void importerReference(ReferenceContext ctx, TypeImportation kind, bool option)
{
    // With no database open, nothing is asked and no file dialog appears.
    if (!ctx.session.database.isOpen())
        return;
    // An empty path ends the command quietly, before the front end asks for its confirmation. The
    // first argument lets the dialog offer zip files, which is done for licensees only.
    auto avecFichier = [&](bool zip, const auto &frontEnd) {
        const QString chemin = choisirFichierImport(ctx, zip);
        if (!chemin.isEmpty())
            frontEnd(chemin);
    };
    // `option` has two meanings: for licensees it is the update flag, for records it asks to add
    // instead of replace. The other kinds ignore it.
    switch (kind) {
    case TypeImportation::Licencies:
        avecFichier(true, [&](const QString &c) { DemandeImportLicencies(ctx, c, option); });
        break;
    case TypeImportation::Clubs:
        avecFichier(false, [&](const QString &c) { DemandeImportClubs(ctx, c); });
        break;
    case TypeImportation::Niveaux:
        avecFichier(false, [&](const QString &c) { UpdateNiveau(ctx, c); });
        break;
    case TypeImportation::EpreuvesOfficielles:
        avecFichier(false, [&](const QString &c) { UpdateEpreuveOff(ctx, c); });
        break;
    case TypeImportation::Records:
        avecFichier(false, [&](const QString &c) { DemandeImportRecords(ctx, c, option); });
        break;
    case TypeImportation::Deo:
        avecFichier(false, [&](const QString &c) { DemandeImportDEO(ctx, c); });
        break;
    case TypeImportation::Nationalites:
        avecFichier(false, [&](const QString &c) { DemandeImportNationalites(ctx, c); });
        break;
    case TypeImportation::TypesLicence:
        // This front end returns nothing, so the update of the competitions below runs whatever
        // happened here, a declined confirmation included.
        DemandeImportTypesLicence(ctx);
        try {
            MajTypeLicenceAutCompetitions(ctx.session.database);
        } catch (const Error &) {
            // Said nowhere: the competitions keep the types they admitted.
        }
        break;
    case TypeImportation::AutorisationsTypeLicence:
        DemandeImportAutorisationsTypeLicence(ctx);
        break;
    }
}

void DemandeImportLicencies(ReferenceContext ctx, const QString &path, bool miseAJour)
{
    Interaction &ui = ctx.ui;
    const QString texte = QStringLiteral("Ce traitement opère l'importation des Licenciés.\r\n") +
                          ligneDate(ctx.settings.GetMajLicence(),
                                    QStringLiteral("La dernière importation a été effectuée avec des données du ")) +
                          QStringLiteral(".") + kContinuer;
    if (!confirmer(ui, texte, QStringLiteral("Importation des Licenciés")))
        return;
    // The status appears only once the user has agreed, so a refusal has nothing to clear.
    AfficheMessageStatut(ui, QStringLiteral("Importation des licenciés en cours."), true);
    LicencieImport import;
    try {
        import = ImporterLicencies(ctx.session.database, ui, path, miseAJour, partialImportText(path, journal(ctx)),
                                   journal(ctx));
    } catch (const Error &e) {
        // The status line is cleared before the error is shown, so it does not announce a running
        // import behind the error.
        pret(ui);
        TraiteErreur(ui, e);
        return;
    }
    pret(ui);
    annoncer(ui, import.outcome.result, QStringLiteral("Tous les licenciés ont été importés avec succès."));
    // The date kept is that of the data, as the importer gives it, and not the day of the import.
    // A partial import records it too; the next confirmation will quote it.
    if (import.outcome.result != ImportResult::NothingImported)
        ctx.settings.SetMajLicence(ctx.ui, formatDate(import.dateDonnees.date()));
}

void DemandeImportClubs(ReferenceContext ctx, const QString &path)
{
    Interaction &ui = ctx.ui;
    const QString texte = QStringLiteral("Ce traitement opère l'importation des clubs.\r\n") +
                          ligneDate(ctx.settings.GetMajClub(),
                                    QStringLiteral("La dernière importation a été effectuée avec des données du ")) +
                          QStringLiteral(".") + kContinuer;
    if (!confirmer(ui, texte, QStringLiteral("Importation des clubs")))
        return;
    AfficheMessageStatut(ui, QStringLiteral("Importation des clubs en cours."), true);
    // For clubs, the file's modification date stands for the date of the data. It is read before
    // the import and stored only if something was imported.
    const QDateTime date = QFileInfo(path).lastModified();
    ImportOutcome outcome;
    try {
        outcome = ImporterClubs(ctx.session.database, ui, path, partialImportText(path, journal(ctx)), journal(ctx));
    } catch (const Error &e) {
        pret(ui);
        TraiteErreur(ui, e);
        return;
    }
    pret(ui);
    annoncer(ui, outcome.result, QStringLiteral("Tous les clubs ont été importés avec succès."));
    if (outcome.result != ImportResult::NothingImported)
        ctx.settings.SetMajClub(ctx.ui, formatDate(date.date()));
}

void UpdateNiveau(ReferenceContext ctx, const QString &path)
{
    importerAvecMembre(ctx, TypeReferentiel::Niveaux, QStringLiteral("Ce traitement opère l'importation des niveaux."),
                       QStringLiteral("Tous les niveaux ont été importés avec succès."), QStringLiteral("UpdateNiveau"),
                       [&] {
                           // Evaluated inside importerAvecMembre, after the confirmation and the
                           // extraction. An Error thrown here is therefore reported there, under
                           // the name UpdateNiveau.
                           return ImporterNiveaux(ctx.session.database, ctx.ui, path,
                                                  partialImportText(path, journal(ctx)), journal(ctx))
                               .result;
                       });
}

void UpdateEpreuveOff(ReferenceContext ctx, const QString &path)
{
    // Same path as the levels: confirmation, extraction of the package's events, the chosen file,
    // then the extracted copy.
    importerAvecMembre(ctx, TypeReferentiel::Epreuves,
                       QStringLiteral("Ce traitement opère l'importation des épreuves officielles."),
                       QStringLiteral("Toutes les épreuves officielles ont été importées avec succès."),
                       QStringLiteral("UpdateEpreuveOff"),
                       [&] { return ImporterEpreuves(ctx.session.database, ctx.ui, path, journal(ctx)).result; });
}

void DemandeImportRecords(ReferenceContext ctx, const QString &path, bool ajout)
{
    Interaction &ui = ctx.ui;
    if (!confirmer(ui, QStringLiteral("Ce traitement opère l'importation des records.") + kContinuer))
        return;
    AfficheMessageStatut(ui, QStringLiteral("Importation des records en cours."), true);
    ImportOutcome outcome;
    try {
        outcome =
            ImporterRecords(ctx.session.database, ui, path, partialImportText(path, journal(ctx)), journal(ctx), ajout);
    } catch (const Error &e) {
        pret(ui);
        TraiteErreur(ui, e);
        return;
    }
    pret(ui);
    // Unlike licensees and clubs, records leave no import date in the settings, so their
    // confirmation cannot name one.
    annoncer(ui, outcome.result, QStringLiteral("Tous les records ont été importés avec succès."));
}

namespace
{
// Common course of the imports that need neither a date nor the package. `importer` is called
// inside the try block and must return an ImportOutcome, whose result alone is used.
template <typename Import>
void importerSimple(ReferenceContext ctx, const QString &confirmation, const QString &statut, const QString &succes,
                    Import importer)
{
    Interaction &ui = ctx.ui;
    if (!confirmer(ui, confirmation + kContinuer))
        return;
    AfficheMessageStatut(ui, statut, true);
    try {
        annoncer(ui, importer().result, succes);
    } catch (const Error &e) {
        // Said, not passed over in silence: a file that failed as a whole (a
        // code given twice, a value its column cannot hold) would otherwise
        // end as if the user had declined.
        TraiteErreur(ui, e);
    }
    // Placed after the catch so that success and failure both clear the status. Here the status
    // stays up while the closing or error box is shown.
    pret(ui);
}
} // namespace

void DemandeImportDEO(ReferenceContext ctx, const QString &path)
{
    // The lambda captures by reference, which holds because importerSimple calls it before
    // returning.
    importerSimple(ctx, QStringLiteral("Ce traitement opère l'importation du référentiel DEO."),
                   QStringLiteral("Importation du référentiel DEO en cours."),
                   QStringLiteral("Le référentiel DEO a été importé avec succès."),
                   [&] { return ImporterDEO(ctx.session.database, ctx.ui, path, journal(ctx)); });
}

void DemandeImportNationalites(ReferenceContext ctx, const QString &path)
{
    importerSimple(ctx, QStringLiteral("Ce traitement opère l'importation du référentiel Nationalité."),
                   QStringLiteral("Importation du référentiel Nationalité en cours."),
                   QStringLiteral("Le référentiel Nationalité a été importé avec succès."),
                   [&] { return ImporterNationalites(ctx.session.database, ctx.ui, path, journal(ctx)); });
}

void DemandeImportTypesLicence(ReferenceContext ctx)
{
    const ImportResult r =
        importerMembre(ctx, TypeReferentiel::TypesLicence,
                       QStringLiteral("Ce traitement opère l'importation du référentiel Type de licence."),
                       QStringLiteral("Tous les types de licence ont été importés avec succès."),
                       QStringLiteral("DemandeImportTypesLicence"));
    // A partial import also brings in new types, so only NothingImported (declined, failed or
    // empty) skips the upkeep of the database.
    if (r != ImportResult::NothingImported)
        UpdateBDDWithNewTypeLicence(ctx.session.database, ctx.ui);
}

void DemandeImportAutorisationsTypeLicence(ReferenceContext ctx)
{
    // The result is dropped because no later step depends on it; the user has already been told
    // how it ended.
    importerMembre(ctx, TypeReferentiel::AutorisationsTypeLicence,
                   QStringLiteral("Ce traitement opère l'importation du référentiel Autorisation type de licence."),
                   QStringLiteral("Toutes les autorisations liées aux types de licence ont été importés avec succès."),
                   QStringLiteral("DemandeImportAutorisationsTypeLicence"));
}

ImportResult ImporterParamApp(ReferenceContext ctx, OfficialPackage &package)
{
    const QString chemin = package.ExtraireParamApp();
    // A package that yields no parameter file is not a failure: AllImported leaves the result of
    // the references' update unchanged.
    if (chemin.isEmpty())
        return ImportResult::AllImported;
    // Removes the extracted copy on every way out, the exceptions below included. It is declared
    // before the reader so that it is destroyed after it: Windows refuses to delete a file that is
    // still open.
    struct Nettoyage {
        QString chemin;
        ~Nettoyage()
        {
            QFile::remove(chemin);
            // rmdir removes a folder only when it is empty, so a folder that still holds another
            // copy stays.
            QDir().rmdir(QFileInfo(chemin).absolutePath());
        }
    } nettoyage{chemin};

    TabFileReader lecteur(chemin, {.trailingTabField = true});
    bool vide = true;
    // Each line takes effect as it is read: a line that cannot be read
    // leaves what the lines before it wrote. Blank lines are none.
    while (lecteur.next()) {
        vide = false;
        // Cut at every TAB: a last empty field is a field.
        const QList<QStringView> &champs = lecteur.line().cells;
        if (!lecteur.line().readable())
            throw rt::error(rt::kTypeMismatch, QStringLiteral("ImporterParamApp"));
        // A parameter's number is its digits alone: "+1" or "1e0" is none.
        const NombreCellule numero = lireEntierCellule(champs[0]);
        if (!numero.lue())
            throw rt::error(rt::kTypeMismatch, QStringLiteral("ImporterParamApp"));
        // Only parameter 1 is used, and its value is the third field, so the line needs at least
        // three. Lines with another number are passed over whatever their length.
        if (numero.entier == 1 && champs.size() < 3)
            throw rt::error(rt::kSubscript, QStringLiteral("ImporterParamApp"));
        if (numero.entier == 1) {
            // The setting is written first, then read back through IsModeTempsReel, so the startup
            // copy holds the mode as the settings interpret it and not the raw text of the file.
            ctx.settings.SetModeTempsReel(ctx.ui, champs[2].toString());
            ctx.settings.startup.modeTempsReel = ctx.settings.IsModeTempsReel();
        }
    }
    // Reached for a file without lines and for one made of blank lines only, since neither enters
    // the loop.
    if (vide) {
        ctx.ui.message(QStringLiteral("Fichier de paramètrage vide !"), Buttons::Ok, Icon::Exclamation,
                       DefaultButton::First, QStringLiteral("Importation du fichier de paramètrage"));
        return ImportResult::NothingImported;
    }
    return ImportResult::AllImported;
}

FinMajReferentiels DemandeMajReferentielsOfficiels(ReferenceContext ctx)
{
    Interaction &ui = ctx.ui;
    FinMajReferentiels fin;
    if (!confirmer(ui, QStringLiteral("Vous allez mettre à jour vos référentiels officiels.") + kContinuer))
        return fin;
    ui.setPointer(Pointer::Busy);
    AfficheMessageStatut(ui, QStringLiteral("Mise à jour des référentiels officiels."), false);
    const auto package = paquetOfficiel(ctx.session, ctx.settings, ctx.ui);
    // Tells the parameter step below whether this run has already written to the log. It is set
    // only after the log is closed, so a failed write leaves it false.
    bool resume = false;
    try {
        const MiseAJourReferentiels maj = UpdateReferentielsOfficiels(*package, GetListeReferentielsOfficiels());
        // Set before the summary is written. If the log then throws, the catch below replaces this
        // result with NothingImported and the error's number.
        fin.resultat = maj.result;
        if (!maj.summary.isEmpty()) {
            ImportLog log(journal(ctx), ImportLog::Mode::Replace);
            log.write(maj.summary);
            log.close();
            resume = true;
        }
    } catch (const Error &e) {
        // The update stops there; the parameter file is still read.
        TraiteErreur(ui, e);
        // The error number is kept beside the result: it later prevents both the closing box and
        // the replacement of this ending by the parameter file's.
        fin = {ImportResult::NothingImported, e.number()};
    }

    // Has the same form as `fin`, so that it can take its place whole, error number included.
    FinMajReferentiels parametres{ImportResult::AllImported, std::nullopt};
    try {
        parametres.resultat = ImporterParamApp(ctx, *package);
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        parametres = {ImportResult::NothingImported, e.number()};
    }
    // True for an empty parameter file as well as for one that failed, since the catch above sets
    // NothingImported.
    if (parametres.resultat != ImportResult::AllImported) {
        try {
            // The log is started afresh, unless this update has just written
            // the references' blocks there: they stay, the block after them.
            ImportLog log(journal(ctx), resume ? ImportLog::Mode::Append : ImportLog::Mode::Replace);
            log.writeLine(QString(43, QLatin1Char('*')));
            log.writeLine(QStringLiteral("Import paramètrage quorel"));
            log.close();
        } catch (const Error &e) {
            // A log that cannot be written is reported, but it changes neither ending.
            TraiteErreur(ui, e);
        }
    }
    // The parameter file counts only if the references ended without fault. References partly
    // imported stay PartlyImported even if it failed; references all imported followed by an
    // unreadable parameter line end with that line's error.
    if (fin.resultat == ImportResult::AllImported && !fin.erreur)
        fin = parametres;

    // NothingImported without an error number shows no box either: that is the case of an empty
    // parameter file, which has had its own message.
    if (fin.erreur) {
        // A failure was told: no closing box.
    } else if (fin.resultat == ImportResult::PartlyImported)
        ui.message(QStringLiteral("Mise à jour des référentiels officiels terminée.\r\nDes erreurs se sont produites. "
                                  "Veuillez consulter le fichier ") +
                       QDir::toNativeSeparators(journal(ctx)),
                   Buttons::Ok, Icon::Information);
    else if (fin.resultat == ImportResult::AllImported)
        ui.message(QStringLiteral("Mise à jour des référentiels officiels terminée avec succès."), Buttons::Ok,
                   Icon::Information);
    pret(ui);
    return fin;
}

} // namespace qp::reference_import
