/*
 * Prepares the data of the printed jury list: one query reads the officials with their club label,
 * and only if it gives rows is the print base created, then its title table, its detail table and
 * the rows themselves.
 */
#include "jury/ImpressionJury.h"

#include "database/Catalogue.h"
#include "platform/Database.h"
#include "printing/Impression.h"

namespace qp::jury
{

using printing::TableImpression;

// Both joins are LEFT, so an official without a licence, or whose licence is not in tLicencie,
// keeps his line with a null nomclub.
bool PreparerListeJury(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                       reports::ReportDesign &etat)
{
    (void)etat;
    // The club printed is the one of the licence, not the one typed in the
    // window; rows equal on the three orders keep their numbers' order.
    const QList<QVariantMap> lignes =
        db.rows(QStringLiteral("SELECT tJury.*, tClub.LibImpClubMSL AS nomclub FROM tJury "
                               "LEFT JOIN tLicencie ON tJury.NoLicence = tLicencie.NoLicence "
                               "LEFT JOIN tClub ON tClub.NoClub = tLicencie.NoClub "
                               "WHERE tJury.NoCompetition = ? "
                               "ORDER BY tJury.DateJury, tJury.OrdreEditFonction, tJury.OrdreEditSousDomaine, "
                               "tJury.NoJury"),
                {demande.noCompetition});
    // Leaves before the engine is touched, so no print base is created for an empty list.
    if (lignes.isEmpty())
        return false;
    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, printing::EnteteCompetition::lire(db, demande.noCompetition),
                         {QStringLiteral("Liste des jurys de la compétition")});
    // NOMCLUB is added to tJury's own fields because the query takes it from tClub.
    base.CreerTableImpression(TableImpression::tImprime1, schema::table(QStringLiteral("tJury")).fields,
                              {schema::FieldDef::text(QStringLiteral("NOMCLUB"), 255)});
    base.ecrireLignes(TableImpression::tImprime1, lignes);
    return true;
}

} // namespace qp::jury
