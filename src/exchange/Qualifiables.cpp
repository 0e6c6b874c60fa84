/*
 * Passes the qualifiable athletes between files and the owner of their table. On import, charger
 * turns either file format into one ImportTable; verifierFichier uses it to refuse a file without
 * rows, then importer reads the file anew and lets the owner check and store the rows. On export,
 * the owner names the columns and writes its rows through an ExchangeWriter opened here.
 */
#include "exchange/Qualifiables.h"

#include "database/upgrade/ConfirmerEcrasement.h"
#include "exchange/ExchangeText.h"
#include "exchange/PerformanceFile.h"
#include "exchange/TextExport.h"

#include <QFileInfo>

#include <algorithm>

namespace qp::exchange
{

OrderedMap<QString> ProprietaireQualifiables::GetColChpExport() const
{
    return GetLibelleChampExport();
}

QStringList valeursQualifiable(const QSqlRecord &row, const OrderedMap<QString> &colonnes)
{
    // The keys are lower case because the lookup lowers the column's name first: a column
    // NomEquipe is looked up as nomequipe and read from nomclub. A name the map lacks is its own
    // field name.
    static const QHash<QString, QString> kDepuis = {
        {QStringLiteral("ligueequipe"), QStringLiteral("noligue")},
        {QStringLiteral("nodeptequipe"), QStringLiteral("nodept")},
        {QStringLiteral("noclubequipe"), QStringLiteral("noclub")},
        {QStringLiteral("nomequipe"), QStringLiteral("nomclub")},
        {QStringLiteral("perfengagementn"), QStringLiteral("performancen")}};
    QStringList valeurs;
    for (const auto &[colonne, libelle] : colonnes) {
        (void)libelle;
        const QString champ = kDepuis.value(colonne.toLower(), colonne.toLower());
        const int at = row.indexOf(champ);
        if (at < 0)
            valeurs << QString();
        else
            valeurs << (champ == u"debutcompetition" ? dateExport(row.value(at)) : valeurExport(row.value(at)));
    }
    return valeurs;
}

namespace
{

std::unique_ptr<ImportTable> charger(const QString &fichier, FormatQualifiables format, Interaction &ui)
{
    if (format == FormatQualifiables::FichierExportPerf)
        return ChargerFichierExportPerf(fichier);
    return ImportTable::load(fichier, {}, &ui);
}

} // namespace

bool ImportQualifiables::verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log)
{
    const auto table = charger(fichier, m_format, ui);
    if (!table->rows().isEmpty())
        return true;
    return refuserFichierSansLigne(ui, log, *table, fichier,
                                   QStringLiteral("Aucun athlète qualifiable n'a été importé."));
}

ResultatImporteur ImportQualifiables::importer(ImportRun &run)
{
    // Emptied first, so that a second run does not name the rows stored by the one before.
    m_enregistrements.clear();
    const std::unique_ptr<ImportTable> table = charger(run.contexte.Fichier, m_format, run.ui);
    run.consignerRejets(*table);
    QString texteErreurs;
    m_proprietaire.ImportDonnee(run, *table, texteErreurs, m_enregistrements);
    if (run.log && !texteErreurs.isEmpty())
        run.log->write(texteErreurs);
    // The owner has counted each row by now, so the total is the sum: 40 accepted and 2 refused
    // give 42 lines and RejetsConsignes.
    run.contexte.NbLignes = run.contexte.NbValides + run.contexte.NbInvalides;
    // A row refused (a column that fails, a row the base cannot take) is
    // logged: the import is not whole.
    return run.contexte.NbInvalides > 0 || !texteErreurs.isEmpty() ? ResultatImporteur::RejetsConsignes
                                                                   : ResultatImporteur::ToutImporte;
}

IssueExportQualifiables ExporterQualifiables(Interaction &ui, const QString &fichier,
                                             ProprietaireQualifiables &proprietaire)
{
    // Asked before the writer is opened, so that a refusal leaves the existing file untouched.
    if (QFileInfo::exists(fichier) && !upgrade::ConfirmerEcrasementFichier(ui, fichier))
        return IssueExportQualifiables::Abandonne;
    const OrderedMap<QString> colonnes = proprietaire.GetColChpExport();
    const BusyProgress attente(ui, 100);
    ExchangeWriter writer(fichier);
    // Labels first, then field names, both in the order of the map; the values of each row must
    // follow that same order.
    writer.writeRecord(colonnes.values());
    writer.writeRecord(colonnes.keys());
    // Each row moves the bar and lets the window's events through.
    const qint64 lignes = proprietaire.ExporterDonnee(writer, colonnes, [&ui](int pourcent) {
        ui.setProgress(pourcent);
        ui.processEvents();
    });
    writer.finish();
    if (lignes > 0) {
        ui.message(texteFinExport(TypeExportation::Qualifiables), Buttons::Ok, Icon::Information);
        return IssueExportQualifiables::Ecrit;
    }
    ui.message(QStringLiteral("Aucune donnée à exporter !"), Buttons::Ok, Icon::Information);
    return IssueExportQualifiables::RienAExporter;
}

} // namespace qp::exchange
