/*
 * Shows the progress of a long operation as a bar, a percentage label and a cancel button. Init()
 * makes the pane visible, ChangeValeurProgress() moves it on, and a click is only relayed as the
 * annulation signal: stopping is up to the listener.
 */
#include "shell/ProgressPane.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace qp::shell
{

ProgressPane::ProgressPane(QWidget *parent) : QWidget(parent), m_bar(new QProgressBar(this)), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("fProgress"));
    m_bar->setObjectName(QStringLiteral("prgAthlete"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_label->setObjectName(QStringLiteral("lblPourcent"));
    // Room for the widest text, so the bar keeps its width as the digits grow.
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_label);
    m_annuler = new QPushButton(QStringLiteral("Annuler"), this);
    m_annuler->setObjectName(QStringLiteral("cmdAnnulerProgression"));
    m_annuler->setToolTip(QStringLiteral("Arrêter le traitement (Échap) : rien n'est modifié"));
    m_annuler->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_annuler);
    connect(m_annuler, &QPushButton::clicked, this, &ProgressPane::annulation);
    hide();
}

void ProgressPane::Init()
{
    m_bar->setValue(0);
    m_label->setText(QStringLiteral("0%"));
    show();
    // Paints at once, without waiting for the event loop.
    repaint();
}

void ProgressPane::ChangeValeurProgress(int intValeur)
{
    // Bounded both ways: -5 gives 0 and 130 gives 100. The label reads the bar back, so the two
    // agree.
    m_bar->setValue(qBound(0, intValeur, 100));
    m_label->setText(QString::number(m_bar->value()) + QLatin1Char('%'));
    QCoreApplication::processEvents();
}

int ProgressPane::valeur() const
{
    return m_bar->value();
}

QString ProgressPane::texte() const
{
    return m_label->text();
}

} // namespace qp::shell
