/*
 * Turns one print request into a filled report: the request gives the race, the competition and
 * whether the print is detailed, while the stored view gives the filter, criteria and sort. The
 * ranking rows are fetched first, the findings met on the way are reported, and only then is the
 * engine prepared and given the rows. A null result means the engine was left untouched, either
 * for a code not handled here or for an empty ranking.
 */
#include "model/teams/EtatResultatsEquipe.h"

#include "core/ErrorHandler.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/CourseImpression.h"
#include "printing/Impression.h"
#include "printing/ImpressionResultatsEquipe.h"
#include "printing/reports/ReportDesign.h"
#include "reference/CategoryList.h"
#include "rules/FiltresEquipe.h"
#include "rules/ImpressionEquipe.h"

namespace qp::teams
{

using printing::TableImpression;
using printing::TypeImpression;

EtatResultatsEquipe::EtatResultatsEquipe(Database &db, Interaction &ui, rules::VueResultatsEquipe vue,
                                         bool modeTempsReel)
    : m_db(db), m_ui(ui), m_vue(std::move(vue)), m_modeTempsReel(modeTempsReel)
{
}

EtatResultatsEquipe::~EtatResultatsEquipe() = default;

reports::ReportDesign *EtatResultatsEquipe::Imprime(printing::cImpression &moteur,
                                                    const printing::PrintRequest &demande)
{
    if (demande.code != TypeImpression::ResultatEqSimple && demande.code != TypeImpression::ResultatEqDetail)
        return nullptr;
    const bool detail = demande.code == TypeImpression::ResultatEqDetail;
    const qint32 noCourse = demande.noCourse;
    // Loaded at the first print and kept for the next ones. The caller gets a plain pointer, so
    // m_etat is what keeps the design alive while it is used.
    if (!m_etat)
        m_etat = reports::ReportDesign::loadNamed(QStringLiteral("crptResultat_Eq"));
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(m_db, noCourse, m_modeTempsReel);
    QString nomFiltre;
    // A filter number that finds no filter leaves the name empty, yet the number still goes into
    // the row selection below.
    if (m_vue.noFiltre)
        if (const std::optional<rules::FiltreEquipeRow> f = rules::GetFiltre(m_db, noCourse, *m_vue.noFiltre))
            nomFiltre = f->nomFiltre;
    QList<Finding> findings;
    const QList<QVariantMap> lignes =
        rules::LignesResultatsEquipe(m_db, regles, {noCourse, m_vue.noFiltre}, m_vue.criteres,
                                     {.detail = detail,
                                      .nomFiltre = QString(""),
                                      .nomFiltreSelected = nomFiltre,
                                      .champTri = m_vue.champTri,
                                      .triDecroissant = m_vue.triDecroissant},
                                     &findings);
    // Reported before the empty check, so the findings are shown even when no row is left to
    // print.
    for (const Finding &f : findings)
        TraiteErreur(m_ui, messageError(f.message), {.contexte = f.context});
    if (lignes.isEmpty()) {
        m_ui.message(QStringLiteral("Aucune donnée à imprimer !"), Buttons::Ok, Icon::Information);
        return nullptr;
    }
    printing::AttenteImpression attente(m_ui, QStringLiteral("Préparation de l'impression des résultats par équipe."));
    const printing::CourseImpression course = printing::CourseImpression::lire(m_db, noCourse);
    const QString filtre = printing::resultatsequipe::texteFiltre(
        reference::GetLibListeCategorie(m_db, m_vue.criteres.categories), m_vue.criteres.sexe);
    // Comes before the rows are written: base() is asked for only after the engine has been
    // prepared.
    printing::resultatsequipe::PrepareImpressionResultatEq(
        moteur, m_etat.get(), printing::EnteteCompetition::lire(m_db, demande.noCompetition), course, filtre, detail,
        false);
    printing::BaseImpression &base = moteur.base();
    base.ecrireLignes(TableImpression::tImprime2, lignes);
    return m_etat.get();
}

} // namespace qp::teams
