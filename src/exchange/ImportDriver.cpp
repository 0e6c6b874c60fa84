#include "exchange/ImportDriver.h"

#include "core/ErrorHandler.h"
#include "core/StatusMessage.h"
#include "exchange/ImportTable.h"
#include "platform/TextFile.h"
#include "reference_import/ImportRun.h"

#include <cmath>

namespace qp::exchange
{

void ImportRun::consignerRejets(const ImportTable &table)
{
    for (const RejectedLine &line : table.rejected())
        rejeter(line.ligne, line.raisons, line.texte);
}

void ImportRun::rejeter(qint64 ligne, const QStringList &raisons, const QString &texte, bool ligneVideAvantTexte)
{
    log.writeRejectedLine(ligne, raisons, texte, ligneVideAvantTexte);
    ++contexte.NbInvalides;
}

void ImportRun::progression(qint64 fait, qint64 total)
{
    if (total <= 0)
        return;
    const int percent = static_cast<int>(std::lround(100.0 * static_cast<double>(fait) / static_cast<double>(total)));
    ui.setProgress(std::min(percent, 100));
    if (fait % 256 == 0)
        ui.processEvents();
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

IssueImport ImporterFichierTexte(Database &db, Interaction &ui, ContexteFichier &contexte, TextImporter &importer,
                                 const OptionsImport &options)
{
    if (!contexte.MsgConfirmation.isEmpty() &&
        ui.message(contexte.MsgConfirmation, Buttons::YesNo, Icon::Question) != Answer::Yes)
        return {FinImport::Refuse, 0};

    try {
        EnCours enCours(ui, contexte.MsgEnCours);
        ImportLog log(options.fichierLog, ImportLog::Mode::Replace);
        contexte.NbLignes = countLines(contexte.Fichier) - 1;
        if (contexte.NbLignes < 0)
            raiseMessage(863, QStringLiteral("OuvrirFichierImport"));
        const QString fin = reference_import::partialImportText(contexte.Fichier, options.fichierLog);

        Transaction transaction(db);
        ImportRun run{db, ui, log, contexte};
        const ResultatImporteur resultat = importer.importer(run);
        switch (resultat) {
        case ResultatImporteur::ToutImporte:
            transaction.commit();
            log.close();
            if (!contexte.MsgFin.isEmpty())
                ui.message(contexte.MsgFin, Buttons::Ok, Icon::Information);
            return {FinImport::Termine, 0};
        case ResultatImporteur::ArretUtilisateur:
            transaction.rollback();
            return {FinImport::Annule, 0};
        case ResultatImporteur::RejetsConsignes:
            break;
        }
        log.writeCounts(contexte.NbValides, contexte.NbInvalides);
        log.close();
        if (!options.choixConserver) {
            ui.message(reference_import::finalQuestion(fin, contexte.NbValides, contexte.NbInvalides, QString()),
                       Buttons::Ok, Icon::Information);
            transaction.commit();
            ui.message(QStringLiteral("Importation du fichier terminée."), Buttons::Ok, Icon::Information);
            return {FinImport::Termine, 0};
        }
        if (ui.message(reference_import::finalQuestion(fin, contexte.NbValides, contexte.NbInvalides,
                                                       QStringLiteral("Voulez-vous continuer ?")),
                       Buttons::YesNo, Icon::Information, DefaultButton::Second) != Answer::Yes) {
            transaction.rollback();
            return {FinImport::Annule, 0};
        }
        transaction.commit();
        ui.message(QStringLiteral("Importation du fichier terminée."), Buttons::Ok, Icon::Information);
        return {FinImport::Termine, 0};
    } catch (const Error &e) {
        const Error shown = reference_import::withBusyText(e);
        TraiteErreur(ui, shown);
        return {FinImport::Echec, shown.number()};
    }
}

} // namespace qp::exchange
