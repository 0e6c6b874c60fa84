#pragma once

#include "model/competition/Pages.h"

#include <QObject>

class QLabel;
class QLayout;
class QToolButton;
class QWidget;

namespace qp::events
{
struct EtatPlageSaisie;
}

namespace qp::workspace
{

// The input-range switch of an entries page (ChkPlageSaisie(i) and
// lblPlageSaisie(i)): shown only while this workstation holds a bib range of
// the event in network use; ticked, bibs are typed within the range, not
// ticked, typing is forbidden here. A click reports the state asked for.
class InterrupteurPlage : public QObject
{
    Q_OBJECT
public:
    // Named after the entries page that holds it.
    InterrupteurPlage(competition::Page page, QWidget *parent);

    QToolButton &bouton() const { return *m_bouton; }
    QLabel &libelle() const { return *m_libelle; }
    // Puts both controls into a row of the page.
    void placer(QLayout &ligne) const;
    void afficher(const events::EtatPlageSaisie &etat);

Q_SIGNALS:
    void demande(bool active);

private:
    QToolButton *m_bouton = nullptr;
    QLabel *m_libelle = nullptr;
};

} // namespace qp::workspace
