#include "exchange/ChronoFile.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/Performance.h"
#include "core/TabFile.h"
#include "database/Catalogue.h"
#include "database/SchemaChange.h"
#include "database/upgrade/ConfirmerEcrasement.h"
#include "exchange/ExchangeText.h"
#include "exchange/ExchangeWriter.h"
#include "exchange/ImportTable.h"
#include "exchange/TextExport.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <variant>

namespace qp::exchange
{

namespace
{

// Whether a line's value is a distance in metres (the last partial lap of
// a race run over a fixed duration), not a time.
bool valeurDistance(const ImportRow &row)
{
    return lireEntierCellule(row.text(QStringLiteral("typetour"))).entier == 2;
}

// The correction file's lines: a number field of tChrono takes digits
// alone, a time hours, minutes and seconds (no time of zero); any other
// cell refuses its line.
ImportTableOptions optionsCorrection()
{
    ImportTableOptions options;
    options.reglesChargement = false;
    options.maxChamps = static_cast<int>(schema::table(QStringLiteral("tChrono")).fields.size());
    options.apresLecture = [](ImportRow &row, bool &) -> std::optional<QString> {
        const schema::TableDef &def = schema::table(QStringLiteral("tChrono"));
        for (const auto &[column, valeur] : row.valeurs) {
            const schema::FieldDef *champ = def.field(column);
            if (!champ || champ->isText() || column == u"nochrono")
                continue;
            const NombreCellule cellule = column == u"performancen" && !valeurDistance(row)
                                              ? lireTempsCellule(valeur.toString())
                                              : lireEntierCellule(valeur.toString());
            if (cellule.refusee())
                return QStringLiteral("     ") + raisonCelluleRefusee(cellule, column);
        }
        return std::nullopt;
    };
    return options;
}

// One line of a bib or time list, or why it is refused (indented for the
// log): a bib, a lap number or kind is its digits alone, a time hours,
// minutes and seconds (a time of zero is none); a blank cell gives Null. A
// line without the value the list needs (its cell blank, or the line ended
// before it, or the file without its column) is refused: a bib list places
// bibs, a time list lays times.
std::variant<LigneDossardTemps, QString> ligneLue(const ImportRow &row, bool dossards)
{
    LigneDossardTemps ligne;
    ligne.ligne = row.ligne;
    const bool distance = valeurDistance(row);
    for (const auto &[column, valeur] : row.valeurs) {
        const QString texte = valeur.toString();
        QVariant *nombre = column == u"dossard"        ? &ligne.dossard
                           : column == u"performancen" ? &ligne.performancen
                           : column == u"notour"       ? &ligne.notour
                           : column == u"typetour"     ? &ligne.typetour
                                                       : nullptr;
        if (nombre) {
            const NombreCellule cellule =
                column == u"performancen" && !distance ? lireTempsCellule(texte) : lireEntierCellule(texte);
            // A time of zero is nobody's time: a bib list places its bib
            // without it, a time list refuses the line.
            if (cellule.temps == NombreCellule::Temps::Nul && dossards)
                continue;
            if (cellule.refusee())
                return QStringLiteral("     ") + raisonCelluleRefusee(cellule, column);
            if (cellule.lue())
                *nombre = cellule.entier;
        } else if (column == u"commentaire" && !texte.trimmed().isEmpty()) {
            ligne.commentaire = texte;
        }
    }
    if (dossards && ligne.dossard.isNull())
        return QStringLiteral("     dossard absent!");
    if (!dossards && ligne.performancen.isNull())
        return QStringLiteral("     performancen absent!");
    return ligne;
}

// The file's lines read raw, at most as many fields as tChrono has; a bib
// or time list refuses its lines as it reads them. `sansTemps` gets the
// lines without time: their time cell blank or missing, or a time of zero.
ImportTableOptions optionsChrono(std::optional<bool> dossards = std::nullopt,
                                 std::shared_ptr<QSet<qint64>> sansTemps = {})
{
    ImportTableOptions options;
    options.reglesChargement = false;
    options.maxChamps = static_cast<int>(schema::table(QStringLiteral("tChrono")).fields.size());
    if (dossards)
        options.apresLecture = [liste = *dossards, sansTemps](ImportRow &row, bool &) -> std::optional<QString> {
            if (sansTemps) {
                const NombreCellule temps = lireTempsCellule(row.text(QStringLiteral("performancen")));
                if (temps.vide() || temps.temps == NombreCellule::Temps::Nul)
                    sansTemps->insert(row.ligne);
            }
            const auto lue = ligneLue(row, liste);
            if (const auto *raison = std::get_if<QString>(&lue))
                return *raison;
            return std::nullopt;
        };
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
    const auto table = ImportTable::load(run.contexte.Fichier, optionsCorrection(), &run.ui);
    // The captures go only for a file that gives rows (it was read before
    // the import began; this is the same file read again).
    if (table->rows().isEmpty())
        raiseMessage(863, QStringLiteral("ImporterFichierChrono"));
    if (m_viderAvant)
        run.db.exec(QStringLiteral("DELETE FROM tChrono WHERE COALESCE(poste, '') = COALESCE(?, '')"), {m_poste});
    run.consignerRejets(*table);
    const schema::TableDef &def = schema::table(QStringLiteral("tChrono"));
    // A value the table cannot take stops the import, which the driver
    // undoes: the field named by no column, a comment longer than its
    // field. A number cell that is not digits alone was refused with its
    // line.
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
            }
            // A number cell read digits alone when its line was read.
            const qint64 nombre = champ->isText() ? 0 : lireEntierCellule(texte).entier;
            if (column == u"performancen") {
                noms << schema::nomSql(def, QStringLiteral("performance"));
                marques << QStringLiteral("?");
                indexPerformance = valeurs.size();
                valeurs << FormaterPerformance(kMasqueTemps, texte.trimmed()).texte;
            }
            noms << schema::nomSql(def, column);
            marques << QStringLiteral("?");
            valeurs << (champ->isText() ? QVariant(texte) : QVariant(nombre));
            if (column == u"typetour" && nombre == 2)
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

bool ImportFichierChrono::verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log)
{
    const auto table = ImportTable::load(fichier, optionsCorrection(), &ui);
    if (!table->rows().isEmpty())
        return true;
    return refuserFichierSansLigne(ui, log, *table, fichier,
                                   m_viderAvant ? rienModifie() : QStringLiteral("Aucun temps n'a été importé."));
}

ResultatImporteur ImportDossardsTemps::importer(ImportRun &run)
{
    m_lignes.clear();
    m_sequence.clear();
    const auto sansTemps = std::make_shared<QSet<qint64>>();
    const auto table = ImportTable::load(run.contexte.Fichier, optionsChrono(m_dossards, sansTemps), &run.ui);
    // The lines and the refused ones in file order: a refused time keeps its
    // place in the sequence of a time list (that time is its finisher's),
    // a line without time (or of a time of zero) takes none (the
    // chronometer's export writes a bib captured without time first: it
    // would lay every later time one row late).
    const QList<RejectedLine> &rejetees = table->rejected();
    qsizetype r = 0;
    const auto rejeterJusqua = [&](qint64 ligne) {
        for (; r < rejetees.size() && rejetees.at(r).ligne < ligne; ++r) {
            const RejectedLine &l = rejetees.at(r);
            run.rejeter(l.ligne, l.raisons, l.texte);
            if (!sansTemps->contains(l.ligne))
                m_sequence.append(LigneDossardTemps{.ligne = l.ligne, .refusee = true});
        }
    };
    // The first line of each bib of a time list.
    FileKeys premiereLigne;
    for (const ImportRow &row : table->rows()) {
        rejeterJusqua(row.ligne);
        const LigneDossardTemps ligne = std::get<LigneDossardTemps>(ligneLue(row, m_dossards));
        // A bib a time list gives twice keeps the list's rule (its lines are
        // laid in their order, the later one over the earlier where it goes
        // to the bib's row) but is told, with both lines: its first time was
        // replaced unsaid. A bib list repeats a bib for each of its laps.
        if (!m_dossards && !ligne.dossard.isNull()) {
            if (const std::optional<qint64> premiere =
                    premiereLigne.take(QString::number(ligne.dossard.toLongLong()), ligne.ligne);
                premiere && run.log)
                run.log->writeWarnedLine(
                    ligne.ligne,
                    {keyTwiceReason(QStringLiteral("dossard"), row.text(QStringLiteral("dossard")), *premiere),
                     QStringLiteral("     les deux lignes sont importées, dans l'ordre de la liste")},
                    row.texte);
        }
        m_lignes.append(ligne);
        m_sequence.append(ligne);
        ++run.contexte.NbValides;
    }
    rejeterJusqua(std::numeric_limits<qint64>::max());
    return run.contexte.NbInvalides > 0 ? ResultatImporteur::RejetsConsignes : ResultatImporteur::ToutImporte;
}

bool ImportDossardsTemps::verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log)
{
    const auto table = ImportTable::load(fichier, optionsChrono(m_dossards), &ui);
    if (!table->rows().isEmpty())
        return true;
    return refuserFichierSansLigne(ui, log, *table, fichier,
                                   m_dossards ? QStringLiteral("Aucun dossard n'a été importé.")
                                              : QStringLiteral("Aucun temps n'a été importé."));
}

} // namespace qp::exchange
