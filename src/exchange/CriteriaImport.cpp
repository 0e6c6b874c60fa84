#include "exchange/CriteriaImport.h"

#include "core/CelluleFichier.h"
#include "core/Performance.h"
#include "core/Session.h"
#include "database/Catalogue.h"
#include "database/SchemaChange.h"
#include "exchange/ImportTable.h"

namespace qp::exchange
{

namespace
{

const QString kDoublon = QStringLiteral("     Doublon dans la clé (Categ+Sx+TypeCompet+NiveauCompet) !");
// The engine's number for a key field without value.
constexpr qint32 kCleNulle = 3058;

const schema::TableDef &tableDe(TableCriteres table)
{
    return schema::table(table == TableCriteres::ClassementEquipe ? QStringLiteral("tClassementEquipe")
                                                                  : QStringLiteral("tClassementQualif"));
}

// The largest value of a whole-number field; nothing for another type.
std::optional<qint64> maximumEntier(schema::FieldType type)
{
    switch (type) {
    case schema::FieldType::Byte:
        return 255;
    case schema::FieldType::Integer:
        return 32767;
    case schema::FieldType::Long:
        return kMaxEntierCellule;
    default:
        return std::nullopt;
    }
}

std::unique_ptr<ImportTable> charger(const QString &fichier, const schema::TableDef &def, Interaction &ui)
{
    // A line is read for at most as many columns as the table has fields;
    // the requirements apply to the columns line 2 names.
    ImportTableOptions options;
    options.reglesChargement = false;
    options.maxChamps = static_cast<int>(def.fields.size());
    options.lignesCommeLues = true;
    return ImportTable::load(fichier, options, &ui);
}

} // namespace

bool ImportCriteres::verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log)
{
    // The import replaces the whole table: a file of its two header lines,
    // or of blank lines after them, would empty it and say it succeeded.
    const auto table = charger(fichier, tableDe(m_table), ui);
    for (const ImportRow &row : table->rows())
        for (const auto &[column, valeur] : row.valeurs)
            if (!valeur.toString().trimmed().isEmpty())
                return true;
    return refuserFichierSansLigne(ui, log, *table, fichier, QStringLiteral("Aucun critère n'a été supprimé."));
}

ResultatImporteur ImportCriteres::importer(ImportRun &run)
{
    const bool equipe = m_table == TableCriteres::ClassementEquipe;
    const schema::TableDef &def = tableDe(m_table);
    const auto table = charger(run.contexte.Fichier, def, run.ui);
    run.consignerRejets(*table);

    run.db.exec(QStringLiteral("DELETE FROM ") + schema::nomSql(def));
    const QStringList requis = equipe ? QStringList{QStringLiteral("categorie"), QStringLiteral("notypecompet"),
                                                    QStringLiteral("niveaucompet"), QStringLiteral("sexe")}
                                      : QStringList{QStringLiteral("categorie"), QStringLiteral("notypecompet"),
                                                    QStringLiteral("niveaucompet")};
    const QStringList ignores = {QStringLiteral("codemute"), QStringLiteral("codeetranger"),
                                 QStringLiteral("nbmuteaut")};
    qint64 fait = 0;
    for (const ImportRow &row : table->rows()) {
        run.progression(++fait, table->rows().size());
        OrderedDict champs(KeyMode::LowerCase);
        QString raison;
        for (const auto &[column, valeur] : row.valeurs) {
            // The qualification minimum as a number is computed from its
            // text below, whatever the file's cell holds.
            if (!equipe && column == u"perfminn")
                continue;
            const QString brut = valeur.toString();
            const QString texte = brut.trimmed();
            if (texte.isEmpty()) {
                if (requis.contains(column))
                    raison = QStringLiteral("     ") + column + QStringLiteral(" absent!");
                else if (column == u"typecross")
                    champs.insert(column, QString(QLatin1String("")));
            } else if (ignores.contains(column)) {
                continue;
            } else if (!def.field(column)) {
                // A value in a column that names no field stops the import,
                // which the driver undoes.
                throw Error(kColonneAbsente,
                            QStringLiteral("La colonne « %1 » n'est pas un champ de la table %2 (ligne %3).")
                                .arg(column, def.name)
                                .arg(row.ligne),
                            QStringLiteral("ImporterCriteres"));
            } else if (column == u"uniteconditionq") {
                champs.insert(column, val(texte) == 1 ? QStringLiteral("%") : QStringLiteral("Premier(s)"));
            } else if (column == u"typecross") {
                const QString haut = brut.toUpper();
                if (haut == u"CC" || haut == u"CL")
                    champs.insert(column, haut);
                else
                    raison = QStringLiteral("     ") + column + QStringLiteral(" valeur incorrecte!");
            } else if (const schema::FieldDef *f = def.field(column); f && f->isText()) {
                champs.insert(column, properCase(f->size > 0 ? texte.left(f->size) : texte));
            } else if (const std::optional<qint64> maximum = maximumEntier(f->type)) {
                // A count or a condition is its digits alone: "2.5" was stored
                // as 2.5 athletes, "inf" as Infinity, "nan" as nothing on a
                // line counted valid, "-3" and "1e3" as counts nobody wrote.
                const NombreCellule n = lireEntierCellule(texte, *maximum);
                if (n.lue())
                    champs.insert(column, n.entier);
                else
                    raison = QStringLiteral("     ") + raisonCelluleRefusee(n, column);
            } else if (!estNombre(texte)) {
                // A value its field cannot take stops the import, which the
                // driver undoes, the emptied table included: rejected as a
                // line, a Yes at the count box would keep the table emptied.
                throw Error(schema::kErrConversion,
                            QStringLiteral("Erreur de conversion de type de données : la valeur « %1 » de la colonne "
                                           "%2 (ligne %3) n'est pas un nombre.")
                                .arg(texte.left(50), column)
                                .arg(row.ligne),
                            QStringLiteral("ImporterCriteres"));
            } else {
                champs.insert(column, texte.toDouble());
            }
            if (!raison.isEmpty())
                break;
        }
        if (!raison.isEmpty()) {
            run.rejeter(row.ligne, {raison}, row.texte);
            continue;
        }
        if (!equipe) {
            const QVariant perfmin = champs.value(QStringLiteral("perfmin"));
            champs.insert(QStringLiteral("perfminn"),
                          perfmin.toString().isEmpty() ? kPerformanceVide : ExtraireNombre(perfmin.toString()));
        } else {
            // A key field the line leaves without value (its column not
            // named, or beyond the line's end) has none: the table refuses
            // the record and the import stops.
            QVariantList cle;
            for (const QString &k :
                 {QStringLiteral("categorie"), QStringLiteral("sexe"), QStringLiteral("notypecompet"),
                  QStringLiteral("niveaucompet"), QStringLiteral("typecross")}) {
                if (champs.value(k).isNull())
                    throw Error(kCleNulle,
                                QStringLiteral("L'index ou la clé primaire ne peut pas contenir une valeur Null : "
                                               "le champ %1 de la table tClassementEquipe n'a pas de valeur "
                                               "(ligne %2).")
                                    .arg(k)
                                    .arg(row.ligne),
                                QStringLiteral("ImporterCriteres"));
                cle << champs.value(k);
            }
            if (run.db
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM tClassementEquipe WHERE categorie IS ? AND "
                                           "sexe IS ? AND notypecompet IS ? AND niveaucompet IS ? AND "
                                           "typecross IS ?"),
                            cle)
                    .toLongLong() > 0) {
                run.rejeter(row.ligne, {kDoublon}, row.texte, false);
                continue;
            }
        }
        QStringList noms;
        QStringList marques;
        QVariantList valeurs;
        for (const auto &[champ, v] : champs) {
            noms << schema::nomSql(def, champ);
            marques << QStringLiteral("?");
            valeurs << v;
        }
        if (noms.isEmpty())
            run.db.exec(QStringLiteral("INSERT INTO ") + schema::nomSql(def) + QStringLiteral(" DEFAULT VALUES"));
        else
            run.db.exec(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(schema::nomSql(def), noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                valeurs);
        ++run.contexte.NbValides;
    }
    return run.contexte.NbInvalides > 0 ? ResultatImporteur::RejetsConsignes : ResultatImporteur::ToutImporte;
}

void importerCriteres(reference_import::ReferenceContext ctx, TableCriteres table)
{
    if (!ctx.session.database.isOpen())
        return;
    const QString chemin = reference_import::choisirFichierImport(ctx, false);
    if (chemin.isEmpty())
        return;
    const bool equipe = table == TableCriteres::ClassementEquipe;
    const QString quoi =
        equipe ? QStringLiteral("critères de classement par équipe") : QStringLiteral("critères de qualification");
    ContexteFichier c;
    c.Fichier = chemin;
    c.TypeTraitement = equipe ? TypeImportation::CriteresClassementEquipe : TypeImportation::CriteresQualif;
    c.MsgConfirmation =
        QStringLiteral("Ce traitement opère l'importation des %1.\r\nVoulez-vous continuer ?").arg(quoi);
    c.MsgFin =
        QStringLiteral("Importation du fichier terminée.\r\nTous les %1 ont été importés avec succès.").arg(quoi);
    c.MsgEnCours = QStringLiteral("Importation des %1 en cours.").arg(quoi);
    ImportCriteres importer(table);
    ImporterFichierTexte(ctx.session.database, ctx.ui, c, importer, {.fichierLog = ctx.session.fichierErrImport()});
}

} // namespace qp::exchange
