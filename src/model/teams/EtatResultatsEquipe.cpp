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

EtatResultatsEquipe::EtatResultatsEquipe(Database &db, Interaction &ui, qint32 noCourse, bool modeTempsReel)
    : m_db(db), m_ui(ui), m_noCourse(noCourse), m_modeTempsReel(modeTempsReel)
{
}

EtatResultatsEquipe::~EtatResultatsEquipe() = default;

void EtatResultatsEquipe::DemandeImpression(printing::cImpression &moteur, TypeImpression code)
{
    m_code = code;
    moteur.Imprime(*this);
}

bool EtatResultatsEquipe::Imprime(printing::cImpression &moteur)
{
    if (m_code != TypeImpression::ResultatEqSimple && m_code != TypeImpression::ResultatEqDetail)
        return false;
    const bool detail = m_code == TypeImpression::ResultatEqDetail;
    if (!m_etat)
        m_etat = reports::ReportDesign::loadNamed(QStringLiteral("crptResultat_Eq"));
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(m_db, m_noCourse, m_modeTempsReel);
    QString nomFiltre;
    if (vue.noFiltre)
        if (const std::optional<rules::FiltreEquipeRow> f = rules::GetFiltre(m_db, m_noCourse, *vue.noFiltre))
            nomFiltre = f->nomFiltre;
    QList<Finding> findings;
    const QList<QVariantMap> lignes =
        rules::LignesResultatsEquipe(m_db, regles, {m_noCourse, vue.noFiltre}, vue.criteres,
                                     {.detail = detail,
                                      .nomFiltre = QString(""),
                                      .nomFiltreSelected = nomFiltre,
                                      .champTri = vue.champTri,
                                      .triDecroissant = vue.triDecroissant},
                                     &findings);
    for (const Finding &f : findings)
        TraiteErreur(m_ui, messageError(f.message), {.contexte = f.context});
    if (lignes.isEmpty()) {
        m_ui.message(QStringLiteral("Aucune donnée à imprimer !"), Buttons::Ok, Icon::Information);
        return false;
    }
    printing::AttenteImpression attente(m_ui, QStringLiteral("Préparation de l'impression des résultats par équipe."));
    const printing::CourseImpression course = printing::CourseImpression::lire(m_db, m_noCourse);
    const QString filtre = printing::resultatsequipe::texteFiltre(
        reference::GetLibListeCategorie(m_db, vue.criteres.categories), vue.criteres.sexe);
    printing::resultatsequipe::PrepareImpressionResultatEq(moteur, m_etat.get(), course, filtre, detail, false);
    printing::BaseImpression &base = moteur.base();
    base.ecrireLignes(TableImpression::tImprime2, lignes);
    return true;
}

} // namespace qp::teams
