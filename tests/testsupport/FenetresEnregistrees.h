#pragma once

#include "printing/FenetresImpression.h"
#include "printing/PrintRequest.h"

#include <QList>
#include <utility>

namespace qp::test
{

// The print windows of a test: the options dialog's openings recorded
// (object and request) instead of shown, nothing previewed or printed.
struct FenetresEnregistrees : printing::FenetresImpression {
    QList<std::pair<printing::Imprimable *, printing::PrintRequest>> ouvertures;
    void ouvrirOptions(printing::Imprimable &objet, const printing::PrintRequest &demande) override
    {
        ouvertures.append({&objet, demande});
    }
    void fermerOptions() override {}
    void afficherEtat(std::shared_ptr<const reports::PageModel>) override {}
    printing::IssueImpression imprimerEtat(const reports::PageModel &) override
    {
        return printing::IssueImpression::Abandonnee;
    }
};

} // namespace qp::test
