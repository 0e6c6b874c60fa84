#pragma once

#include "workspace/ui/ResultsPage.h"

namespace qp::workspace
{

class Workspace;

// The individual results page of the workspace ("Résultats individuels"):
// the results page of the race whose results node is selected, its grid tied
// to the workspace's results data control, its buttons starting the
// workspace's commands.
class PageResultatsInd : public ResultsPage
{
    Q_OBJECT
public:
    explicit PageResultatsInd(Workspace &workspace, QWidget *parent = nullptr);

protected:
    void clic(results::BoutonRes b) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The results bound to the grid changed: show them.
    void lier();
    // The grid shows its rows again from the first one.
    void rafraichir();

    Workspace &m_ws;
};

} // namespace qp::workspace
