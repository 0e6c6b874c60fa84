/*
 * Looks up the request's code among the registered entries, loads that entry's design on first
 * use, then has its preparation fill and shape it for each print.
 */
#include "printing/ImpressionsPreparees.h"

#include "platform/Interaction.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"

namespace qp::printing
{

ImpressionsPreparees::ImpressionsPreparees(Database &db, Interaction &ui) : m_db(db), m_ui(ui) {}

ImpressionsPreparees::~ImpressionsPreparees() = default;

void ImpressionsPreparees::ajouter(TypeImpression code, const QString &etat, const QString &attente,
                                   Preparation preparation)
{
    // Registering a code again replaces its earlier entry.
    m_sortes.insert(code, Sorte{etat, attente, std::move(preparation)});
}

reports::ReportDesign *ImpressionsPreparees::Imprime(cImpression &moteur, const PrintRequest &demande)
{
    const auto sorte = m_sortes.constFind(demande.code);
    if (sorte == m_sortes.cend())
        return nullptr;
    // Keyed by design name, not code: codes naming the same design share one object, so a
    // preparation may receive it as another left it.
    std::shared_ptr<reports::ReportDesign> &etat = m_etats[sorte->etat];
    if (!etat)
        etat = reports::ReportDesign::loadNamed(sorte->etat);
    bool prepare = false;
    {
        // Shown once the preparation finds rows to print.
        cImpression::AttentePreparation attente(moteur, sorte->attente);
        prepare = sorte->preparation(m_db, moteur, demande, *etat);
    }
    // The block above has ended the wait object's life before this message opens.
    if (!prepare) {
        m_ui.message(QStringLiteral("Aucune donnée à imprimer !"), Buttons::Ok, Icon::Information);
        return nullptr;
    }
    // m_etats keeps ownership; the caller must not delete it.
    return etat.get();
}

} // namespace qp::printing
