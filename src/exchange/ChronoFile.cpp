#include "exchange/ChronoFile.h"

#include "core/Performance.h"
#include "database/Catalogue.h"
#include "database/upgrade/ConfirmerEcrasement.h"
#include "exchange/ExchangeText.h"
#include "exchange/ExchangeWriter.h"
#include "exchange/ImportTable.h"
#include "exchange/TextExport.h"

#include <QFileInfo>

namespace qp::exchange
{

namespace
{

// The number a cell starts with, or nothing for a blank cell.
QVariant nombreCellule(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    return val(text);
}

ImportTableOptions optionsChrono()
{
    ImportTableOptions options;
    options.reglesChargement = false;
    for (const schema::FieldDef &f : schema::table(QStringLiteral("tChrono")).fields)
        if (!f.autoIncrement)
            options.allowedColumns << f.name;
    return options;
}

} // namespace

bool ExporterChrono(Database &db, Interaction &ui, const QString &fichier, bool tours, const QString &poste)
{
    if (QFileInfo::exists(fichier) && !upgrade::ConfirmerEcrasementFichier(ui, fichier))
        return false;
    ExchangeWriter writer(fichier);
    QStringList libelles{QStringLiteral("dossard"), QStringLiteral("temps"), QStringLiteral("commentaire")};
    QStringList champs{QStringLiteral("dossard"), QStringLiteral("performancen"), QStringLiteral("commentaire")};
    if (tours) {
        libelles << QStringLiteral("n° tour") << QStringLiteral("type de tour");
        champs << QStringLiteral("notour") << QStringLiteral("typetour");
    }
    writer.writeRecord(libelles);
    writer.writeRecord(champs);
    QSqlQuery q = db.query(QStringLiteral("SELECT dossard, performancen, commentaire, notour, typetour FROM tChrono "
                                          "WHERE COALESCE(poste, '') = COALESCE(?, '') ") +
                               (tours ? QStringLiteral("ORDER BY dossard, notour, nochrono")
                                      : QStringLiteral("ORDER BY performancen, nochrono")),
                           {poste});
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < champs.size(); ++i)
            values << valeurExport(q.value(i));
        writer.writeRecord(values);
    }
    writer.finish();
    ui.message(texteFinExport(TypeExportation::FichierChrono), Buttons::Ok, Icon::Information);
    return true;
}

ResultatImporteur ImportFichierChrono::importer(ImportRun &run)
{
    const auto table = ImportTable::load(run.contexte.Fichier, optionsChrono(), &run.ui);
    if (m_viderAvant)
        run.db.exec(QStringLiteral("DELETE FROM tChrono WHERE COALESCE(poste, '') = COALESCE(?, '')"), {m_poste});
    run.consignerRejets(*table);
    qint64 fait = 0;
    for (const ImportRow &row : table->rows()) {
        run.progression(++fait, table->rows().size());
        QStringList noms{QStringLiteral("poste")};
        QStringList marques{QStringLiteral("?")};
        QVariantList valeurs{m_poste.isEmpty() ? QVariant() : QVariant(m_poste)};
        QString raison;
        qsizetype indexPerformance = -1;
        bool distance = false;
        for (const auto &[column, valeur] : row.valeurs) {
            // A file carries no workstation: the rows are the importer's.
            if (column == u"poste" || column == u"nochrono")
                continue;
            const QString texte = valeur.toString();
            if (texte.trimmed().isEmpty())
                continue;
            if (column != u"commentaire" && !estNombre(texte)) {
                raison = QStringLiteral("     ") + column + QStringLiteral(" valeur incorrecte!");
                break;
            }
            const schema::TableDef &def = schema::table(QStringLiteral("tChrono"));
            if (column == u"performancen") {
                try {
                    const QString masque = FormaterPerformance(kMasqueTemps, texte.trimmed()).texte;
                    noms << schema::nomSql(def, QStringLiteral("performance"));
                    marques << QStringLiteral("?");
                    indexPerformance = valeurs.size();
                    valeurs << masque;
                } catch (const Error &) {
                    raison = QStringLiteral("     ") + column + QStringLiteral(" valeur incorrecte!");
                    break;
                }
            }
            noms << schema::nomSql(def, column);
            marques << QStringLiteral("?");
            valeurs << (column == u"commentaire" ? QVariant(texte.left(255)) : QVariant(texte.trimmed().toDouble()));
            if (column == u"typetour" && texte.trimmed().toDouble() == 2)
                distance = true;
        }
        if (!raison.isEmpty()) {
            run.rejeter(row.ligne, {raison}, row.texte);
            continue;
        }
        // The final partial lap's value is the distance run in it, in metres.
        if (distance && indexPerformance >= 0)
            valeurs[indexPerformance] =
                FormaterPerformance(kMasqueDistance, valeurs[indexPerformance + 1].toString()).texte;
        run.db.exec(QStringLiteral("INSERT INTO tChrono (%1) VALUES (%2)")
                        .arg(noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                    valeurs);
        ++run.contexte.NbValides;
    }
    return run.contexte.NbInvalides > 0 ? ResultatImporteur::RejetsConsignes : ResultatImporteur::ToutImporte;
}

ResultatImporteur ImportDossardsTemps::importer(ImportRun &run)
{
    m_lignes.clear();
    const auto table = ImportTable::load(run.contexte.Fichier, optionsChrono(), &run.ui);
    run.consignerRejets(*table);
    for (const ImportRow &row : table->rows()) {
        LigneDossardTemps ligne;
        ligne.ligne = row.ligne;
        QString raison;
        for (const auto &[column, valeur] : row.valeurs) {
            const QString texte = valeur.toString();
            const bool vide = texte.trimmed().isEmpty();
            if (column == u"dossard") {
                ligne.dossard = nombreCellule(texte);
                if (vide && m_dossards)
                    raison = QStringLiteral("     dossard absent!");
            } else if (column == u"performancen") {
                ligne.performancen = nombreCellule(texte);
                if (vide && !m_dossards)
                    raison = QStringLiteral("     performancen absent!");
            } else if (column == u"commentaire") {
                if (!vide)
                    ligne.commentaire = texte;
            } else if (column == u"notour") {
                ligne.notour = nombreCellule(texte);
            } else if (column == u"typetour") {
                ligne.typetour = nombreCellule(texte);
            }
            if (!raison.isEmpty())
                break;
        }
        if (!raison.isEmpty()) {
            run.rejeter(row.ligne, {raison}, row.texte);
            continue;
        }
        m_lignes.append(ligne);
        ++run.contexte.NbValides;
    }
    return run.contexte.NbInvalides > 0 ? ResultatImporteur::RejetsConsignes : ResultatImporteur::ToutImporte;
}

} // namespace qp::exchange
