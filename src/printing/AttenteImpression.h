#pragma once

#include <QString>

namespace qp
{
class Interaction;
}

namespace qp::printing
{

// A long step of a print (laying out, writing a PDF, printing): the wait
// pointer, the message in the status bar and the progress bar, put back
// however the step ends. Escape, pressed while it runs, stops the step.
class AttenteImpression
{
public:
    AttenteImpression(Interaction &ui, const QString &message);
    ~AttenteImpression();
    AttenteImpression(const AttenteImpression &) = delete;
    AttenteImpression &operator=(const AttenteImpression &) = delete;

    // Shows how far the step is and lets the windows breathe; false once
    // Escape was pressed.
    bool avancer(qsizetype fait, qsizetype total);

    // What the user is told when a step was stopped.
    static QString interrompue();

private:
    Interaction &m_ui;
    int m_pourcent = -1;
};

} // namespace qp::printing
