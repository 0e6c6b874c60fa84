#include "exchange/ChronoFile.h"

#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/Performance.h"
#include "database/Catalogue.h"
#include "database/SchemaChange.h"
#include "database/upgrade/ConfirmerEcrasement.h"
#include "exchange/ExchangeText.h"
#include "exchange/ExchangeWriter.h"
#include "exchange/ImportTable.h"
#include "exchange/TextExport.h"

#include <QFileInfo>

#include <cmath>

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

// The file's lines read raw, at most as many fields as tChrono has.
ImportTableOptions optionsChrono()
{
    ImportTableOptions options;
    options.reglesChargement = false;
    options.maxChamps = static_cast<int>(schema::table(QStringLiteral("tChrono")).fields.size());
    return options;
}

// A whole number of at least 0: what the time mask takes.
bool entierPositif(const QString &texte)
{
    bool ok = false;
    const double v = texte.trimmed().toDouble(&ok);
    return ok && v >= 0 && v == std::floor(v);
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
    m_constats.clear();
    const auto table = ImportTable::load(run.contexte.Fichier, optionsChrono(), &run.ui);
    if (m_viderAvant)
        run.db.exec(QStringLiteral("DELETE FROM tChrono WHERE COALESCE(poste, '') = COALESCE(?, '')"), {m_poste});
    run.consignerRejets(*table);
    const schema::TableDef &def = schema::table(QStringLiteral("tChrono"));
    // A value the table cannot take stops the import, which the driver
    // undoes: the field named by no column, a text where a number goes, a
    // comment longer than its field.
    const auto refus = [](qint32 numero, const QString &texte, qint64 ligne) {
        return Error(numero, texte + QStringLiteral(" (ligne %1).").arg(ligne),
                     QStringLiteral("ImporterFichierChrono"));
    };
    qint64 fait = 0;
    for (const ImportRow &row : table->rows()) {
        run.progression(++fait, table->rows().size());
        QStringList noms{QStringLiteral("poste")};
        QStringList marques{QStringLiteral("?")};
        QVariantList valeurs{m_poste.isEmpty() ? QVariant() : QVariant(m_poste)};
        qsizetype indexPerformance = -1;
        bool distance = false;
        for (const auto &[column, valeur] : row.valeurs) {
            // A file carries no workstation: the rows are the importer's.
            if (column == u"poste" || column == u"nochrono")
                continue;
            const QString texte = valeur.toString();
            if (texte.trimmed().isEmpty())
                continue;
            const schema::FieldDef *champ = def.field(column);
            if (!champ)
                throw refus(kColonneAbsente,
                            QStringLiteral("La colonne « %1 » n'est pas un champ de la table tChrono").arg(column),
                            row.ligne);
            if (champ->isText()) {
                if (champ->size > 0 && texte.size() > champ->size)
                    throw refus(kChampTropPetit,
                                QStringLiteral("La valeur de la colonne « %1 » dépasse %2 caractères")
                                    .arg(column)
                                    .arg(champ->size),
                                row.ligne);
            } else if (!estNombre(texte)) {
                throw refus(schema::kErrConversion,
                            QStringLiteral("Erreur de conversion de type de données : la valeur « %1 » de la "
                                           "colonne « %2 » n'est pas un nombre")
                                .arg(texte.left(50), column),
                            row.ligne);
            }
            if (column == u"performancen") {
                // A value the mask cannot take is told once the import is
                // over; the row keeps it without its text.
                QString masque = QStringLiteral("");
                if (entierPositif(texte))
                    masque = FormaterPerformance(kMasqueTemps, texte.trimmed()).texte;
                else
                    m_constats << Finding{.message = 1013,
                                          .field = QStringLiteral("performancen"),
                                          .row = static_cast<int>(row.ligne),
                                          .context = texte};
                noms << schema::nomSql(def, QStringLiteral("performance"));
                marques << QStringLiteral("?");
                indexPerformance = valeurs.size();
                valeurs << masque;
            }
            noms << schema::nomSql(def, column);
            marques << QStringLiteral("?");
            valeurs << (champ->isText() ? QVariant(texte) : QVariant(std::rint(texte.trimmed().toDouble())));
            if (column == u"typetour" && texte.trimmed().toDouble() == 2)
                distance = true;
        }
        // The final partial lap's value is the distance run in it, in metres.
        if (distance && indexPerformance >= 0 && !valeurs[indexPerformance].toString().isEmpty())
            valeurs[indexPerformance] =
                FormaterPerformance(kMasqueDistance, valeurs[indexPerformance + 1].toString()).texte;
        run.db.exec(QStringLiteral("INSERT INTO tChrono (%1) VALUES (%2)")
                        .arg(noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                    valeurs);
        ++run.contexte.NbValides;
    }
    return run.contexte.NbInvalides > 0 ? ResultatImporteur::RejetsConsignes : ResultatImporteur::ToutImporte;
}

void ImportFichierChrono::signaler(Interaction &ui)
{
    for (const Finding &f : std::as_const(m_constats))
        TraiteErreur(ui, messageError(f.message));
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
