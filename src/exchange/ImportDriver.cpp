#include "exchange/ImportDriver.h"

#include "core/ErrorHandler.h"
#include "core/StatusMessage.h"
#include "exchange/ImportTable.h"
#include "platform/TextFile.h"
#include "reference_import/ImportRun.h"

#include <QDir>

#include <cmath>
#include <optional>

namespace qp::exchange
{

Answer ImportRun::demander(const MessageBox &box)
{
    if (questions)
        return questions->ask(box);
    // A run outside the driver: nobody to ask, the question's default.
    const bool premier = box.defaultButton == DefaultButton::First;
    switch (box.buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return premier ? Answer::Ok : Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return premier ? Answer::Yes : Answer::No;
    case Buttons::RetryCancel:
        return premier ? Answer::Retry : Answer::Cancel;
    case Buttons::AbortRetryIgnore:
        break;
    }
    return Answer::Abort;
}

void ImportRun::consignerRejets(const ImportTable &table)
{
    for (const RejectedLine &line : table.rejected())
        rejeter(line.ligne, line.raisons, line.texte);
}

void ImportRun::rejeter(qint64 ligne, const QStringList &raisons, const QString &texte, bool ligneVideAvantTexte)
{
    if (log)
        log->writeRejectedLine(ligne, raisons, texte, ligneVideAvantTexte);
    ++contexte.NbInvalides;
}

void ImportRun::rejeterTexte(const QString &texte)
{
    if (log)
        log->write(texte);
    ++contexte.NbInvalides;
}

void ImportRun::progression(qint64 fait, qint64 total)
{
    if (total <= 0)
        return;
    const int percent = static_cast<int>(std::lround(100.0 * static_cast<double>(fait) / static_cast<double>(total)));
    ui.setProgress(std::min(percent, 100));
    ui.processEvents();
}

bool refuserFichierSansLigne(Interaction &ui, ImportLog *log, const ImportTable &table, const QString &fichier,
                             const QString &rienModifie, const QString &ecartees)
{
    return refuserFichierSansLigne(ui, log, table.rejected(), fichier, rienModifie, ecartees);
}

bool refuserFichierSansLigne(Interaction &ui, ImportLog *log, const QList<RejectedLine> &refusees,
                             const QString &fichier, const QString &rienModifie, const QString &ecartees)
{
    // A few lines named in the box; all of them in the log.
    constexpr qsizetype kLignesMontrees = 5;
    QString texte =
        QStringLiteral("Le fichier %1 ne donne aucune ligne à importer").arg(QDir::toNativeSeparators(fichier));
    if (refusees.isEmpty()) {
        texte += ecartees.isEmpty() ? QStringLiteral(" : il ne contient que ses lignes d'en-tête ou des lignes vides.")
                                    : QStringLiteral(" : ") + ecartees + QLatin1Char('.');
    } else {
        texte += ecartees.isEmpty()
                     ? QStringLiteral(" : toutes ses lignes sont refusées.")
                     : QStringLiteral(" : ") + ecartees + QStringLiteral(", et les autres sont refusées.");
        for (qsizetype i = 0; i < refusees.size() && i < kLignesMontrees; ++i) {
            const RejectedLine &l = refusees.at(i);
            QStringList raisons;
            for (const QString &r : l.raisons)
                raisons << r.trimmed();
            texte += QStringLiteral("\r\nLigne %1 : %2").arg(l.ligne).arg(raisons.join(QStringLiteral(" ; ")));
        }
        if (refusees.size() > kLignesMontrees)
            texte += QStringLiteral("\r\n…");
        if (log) {
            for (const RejectedLine &l : refusees)
                log->writeRejectedLine(l.ligne, l.raisons, l.texte);
            log->writeCounts(0, refusees.size());
            texte += QStringLiteral("\r\nVous pouvez consulter le journal des erreurs : ") + log->path();
        }
    }
    if (log)
        log->close();
    ui.message(texte + QStringLiteral("\r\n") + rienModifie, Buttons::Ok, Icon::Exclamation);
    return false;
}

namespace
{

// The progress bar, the busy pointer and the status text for the length of
// the import; "Prêt" afterwards, whatever happens.
class EnCours
{
public:
    EnCours(Interaction &ui, const QString &texte) : m_ui(ui)
    {
        m_ui.setPointer(Pointer::Busy);
        AfficheMessageStatut(m_ui, texte, true);
        m_ui.showProgress(100);
        m_ui.setProgress(0);
        m_ui.processEvents();
    }
    ~EnCours()
    {
        m_ui.hideProgress();
        m_ui.setPointer(Pointer::Default);
        AfficheMessageStatut(m_ui, QString(), false);
    }
    EnCours(const EnCours &) = delete;
    EnCours &operator=(const EnCours &) = delete;

private:
    Interaction &m_ui;
};

} // namespace

namespace
{

struct Comptes {
    qint64 valides = 0;
    qint64 invalides = 0;
    bool operator==(const Comptes &) const = default;
};

// One run of the importer inside a transaction of its own, counted afresh.
// The transaction is committed when `garder` says so, else rolled back. A
// question the run meets rolls it back; it is asked with the file free, and
// the run starts again, its log started afresh.
template <typename Garder>
std::pair<ResultatImporteur, Comptes> passe(Database &db, Interaction &ui, ContexteFichier &contexte,
                                            TextImporter &importer, QuestionReplay &questions,
                                            const QString *fichierLog, std::optional<ImportLog> &log, Garder garder)
{
    return withReplayedQuestions(ui, questions, [&](QuestionReplay &) {
        contexte.NbValides = 0;
        contexte.NbInvalides = 0;
        contexte.TypesLicenceInconnus.clear();
        if (fichierLog)
            log.emplace(*fichierLog, ImportLog::Mode::Replace);
        Transaction transaction(db);
        ImportRun run{db, ui, fichierLog ? &*log : nullptr, contexte, &questions};
        const ResultatImporteur resultat = importer.importer(run);
        // The file is read whole: the bar says so under the end box. Its
        // steps count the file's lines, blank ones too (a spreadsheet's
        // last line), which the reading passes over without a step.
        ui.setProgress(100);
        const Comptes comptes{contexte.NbValides, contexte.NbInvalides};
        if (garder(resultat, comptes))
            transaction.commit();
        else
            transaction.rollback();
        return std::pair{resultat, comptes};
    });
}

} // namespace

IssueImport ImporterFichierTexte(Database &db, Interaction &ui, ContexteFichier &contexte, TextImporter &importer,
                                 const OptionsImport &options)
{
    if (!contexte.MsgConfirmation.isEmpty() && ui.message(contexte.MsgConfirmation, Buttons::YesNo, Icon::Question,
                                                          DefaultButton::First, options.titre) != Answer::Yes)
        return {FinImport::Refuse, 0};

    // The status bar tells the import until every box of its end, a
    // failure's included, has been shown; "Prêt" comes after them.
    EnCours enCours(ui, contexte.MsgEnCours);
    try {
        // A file that cannot be read leaves the log as it was; an empty one
        // empties it.
        contexte.NbLignes = countLines(contexte.Fichier) - 1;
        std::optional<ImportLog> log;
        if (!options.journalApresQuestions)
            log.emplace(options.fichierLog, ImportLog::Mode::Replace);
        if (contexte.NbLignes < 0) {
            if (!options.fichierVideAdmis)
                raiseMessage(863, QStringLiteral("OuvrirFichierImport"));
            contexte.NbLignes = 0;
        }
        const QString fin = reference_import::partialImportText(contexte.Fichier, options.fichierLog);
        // A file that gives nothing is told before any question: nothing
        // is deleted for it.
        if (!importer.verifierFichier(contexte.Fichier, ui, log ? &*log : nullptr))
            return {FinImport::Annule, 0};
        if (!importer.preparer(db, ui))
            return {FinImport::Annule, 0};

        // First run: committed when nothing was rejected; otherwise counted,
        // logged and rolled back before the user is asked.
        // The answers given on the first run hold for the second.
        QuestionReplay questions;
        // A run that stores no row keeps nothing, not even what it deleted.
        const auto [resultat, comptes] = passe(db, ui, contexte, importer, questions, &options.fichierLog, log,
                                               [&options](ResultatImporteur r, const Comptes &c) {
                                                   return r == ResultatImporteur::ToutImporte ||
                                                          options.rejetsNormaux ||
                                                          (options.partielGarde && c.valides > 0);
                                               });
        if (resultat == ResultatImporteur::ToutImporte) {
            log->close();
            importer.signaler(ui);
            if (!contexte.MsgFin.isEmpty())
                ui.message(contexte.MsgFin, Buttons::Ok, Icon::Information, DefaultButton::First,
                           options.titreFin.value_or(options.titre));
            return {FinImport::Termine, 0};
        }
        if (options.rejetsNormaux) {
            log->close();
            importer.signaler(ui);
            return {FinImport::Termine, 0};
        }
        log->writeCounts(comptes.valides, comptes.invalides);
        log->close();
        // What the import has to tell of its rows comes first, as it would
        // while they were read: an error box before the counts.
        importer.signaler(ui);
        if (comptes.valides == 0) {
            QString rien = QStringLiteral("L'importation n'a pas été effectuée !");
            if (const QString garde = importer.rienModifie(); !garde.isEmpty())
                rien += QStringLiteral("\r\n") + garde;
            ui.message(reference_import::finalQuestion(fin, comptes.valides, comptes.invalides, rien), Buttons::Ok,
                       Icon::Exclamation, DefaultButton::First, options.titre);
            return {FinImport::Annule, 0};
        }
        if (options.partielGarde) {
            // Kept already: the counts on an OK box, nothing to undo. A Yes/No
            // box whose default (No) undoes the import would let Enter throw
            // away what the import brought in.
            ui.message(reference_import::finalQuestion(fin, comptes.valides, comptes.invalides, QString()), Buttons::Ok,
                       Icon::Information, DefaultButton::First, options.titre);
            ui.message(options.finPartielle.isEmpty() ? QStringLiteral("Importation du fichier terminée.")
                                                      : options.finPartielle,
                       Buttons::Ok, Icon::Information, DefaultButton::First,
                       options.titreFinPartielle.value_or(options.titre));
            return {FinImport::Termine, 0};
        }
        if (ui.message(reference_import::finalQuestion(fin, comptes.valides, comptes.invalides,
                                                       QStringLiteral("Voulez-vous continuer ?")),
                       Buttons::YesNo, Icon::Information, DefaultButton::Second, options.titre) != Answer::Yes)
            return {FinImport::Annule, 0};

        // Kept: the same work again, written only when it counts the lines
        // the user was shown (the file or the database may have changed).
        const auto again = passe(db, ui, contexte, importer, questions, nullptr, log,
                                 [&](ResultatImporteur, const Comptes &c) { return c == comptes; });
        if (again.second != comptes)
            throw reference_import::changeDuringImport(QStringLiteral("ImporterFichierTexte"));
        ui.message(
            options.finPartielle.isEmpty() ? QStringLiteral("Importation du fichier terminée.") : options.finPartielle,
            Buttons::Ok, Icon::Information, DefaultButton::First, options.titreFinPartielle.value_or(options.titre));
        return {FinImport::Termine, 0};
    } catch (const Error &e) {
        ui.hideProgress();
        const Error shown = reference_import::withBusyText(e);
        TraiteErreur(ui, shown, {.contexte = noterDetailErreur(e, options.fichierLog)});
        return {FinImport::Echec, shown.number()};
    }
}

} // namespace qp::exchange
