/*
 * Fills the print tables of the records report from rows that the rules layer has already worked
 * out. The rows are read first, and the print base is created only when there are some; the title
 * table, the row table and its content then follow in that order.
 */
#include "model/competition/EtatRecords.h"

#include "database/SchemaTypes.h"
#include "printing/Impression.h"
#include "rules/ImpressionRecords.h"

namespace qp::competition
{

using printing::TableImpression;
using schema::FieldDef;
using schema::FieldType;

namespace
{

// The rows are maps keyed by name, so a renamed column here no longer matches its value. A text
// column takes 255 characters unless a size is given, as with the 3 of STATUTIH.
QList<FieldDef> champsRecords()
{
    auto t = [](const char *nom, int taille = 255) { return FieldDef::text(QLatin1String(nom), taille, true); };
    auto n = [](const char *nom) { return FieldDef::of(QLatin1String(nom), FieldType::Long); };
    return {n("NORECORDATHLETE"),
            n("NORESULTAT1"),
            n("NORESULTAT2"),
            t("PERFORMANCEREF"),
            n("PERFORMANCEREFN"),
            t("RECORD"),
            t("CATEGORIERECORD"),
            t("NOMREF"),
            t("PRENOMREF"),
            t("TYPERECORD"),
            t("STATUTIH", 3),
            t("LIBRECORD"),
            t("NOM"),
            t("PRENOM"),
            t("CATEGORIE"),
            t("SEXE"),
            t("NATIONALITE"),
            t("NODEPT"),
            t("NOLIGUE"),
            t("NomClub"),
            t("NomEpreuve"),
            t("CodeAppel"),
            t("OrdreTri"),
            t("NomEpreuveRef"),
            FieldDef::of(QStringLiteral("Recordegalite"), FieldType::Integer),
            t("Performance"),
            n("PerformanceN"),
            n("ordre"),
            n("ordrerecord")};
}

} // namespace

bool PreparerRecords(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                     reports::ReportDesign &etat)
{
    (void)etat;
    const QList<QVariantMap> lignes = rules::LignesImpressionRecords(db, demande.noCompetition);
    // Leaving before CreerBaseImpression means that a competition without rows creates no print
    // base and no title table.
    if (lignes.isEmpty())
        return false;
    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, printing::EnteteCompetition::lire(db, demande.noCompetition),
                         {QStringLiteral("Détection des records")});
    base.CreerTableImpression(TableImpression::tImprime1, {}, champsRecords());
    base.ecrireLignes(TableImpression::tImprime1, lignes);
    return true;
}

} // namespace qp::competition
