/*
 * Makes a checkable button and its label, named by page number, and keeps them in step with the
 * range state given to afficher(); a user's click leaves as demande() with the state asked for.
 */
#include "workspace/ui/InterrupteurPlage.h"

#include "model/events/ListeReseau.h"

#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <QToolButton>

namespace qp::workspace
{

InterrupteurPlage::InterrupteurPlage(competition::Page page, QWidget *parent) : QObject(parent)
{
    const int index = static_cast<int>(page);
    m_bouton = new QToolButton(parent);
    m_bouton->setObjectName(QStringLiteral("ChkPlageSaisie(%1)").arg(index));
    m_bouton->setCheckable(true);
    m_libelle = new QLabel(parent);
    m_libelle->setObjectName(QStringLiteral("lblPlageSaisie(%1)").arg(index));
    afficher(events::EtatPlageSaisie{});
    // Connected to clicked, which setChecked() does not emit: afficher() can tick the button
    // without sending a new request.
    connect(m_bouton, &QToolButton::clicked, this, &InterrupteurPlage::demande);
}

void InterrupteurPlage::placer(QLayout &ligne) const
{
    ligne.addWidget(m_bouton);
    ligne.addWidget(m_libelle);
}

// Writes the whole state at each call, so the tick a click has just changed is replaced by
// `etat.active`.
void InterrupteurPlage::afficher(const events::EtatPlageSaisie &etat)
{
    m_bouton->setHidden(!etat.visible);
    m_libelle->setHidden(!etat.visible);
    m_bouton->setChecked(etat.active);
    m_bouton->setIcon(
        m_bouton->style()->standardIcon(etat.active ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
    m_libelle->setText(etat.libelle);
}

} // namespace qp::workspace
