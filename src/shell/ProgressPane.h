#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qp::shell
{

// fProgress: the percentage of a long operation, laid over the status bar's
// "Progression" pane: the bar prgAthlete (0 to 100) and the label
// lblPourcent ("42%"), and "Annuler", which asks the operation to stop (as
// Escape does). Hidden between operations.
class ProgressPane : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressPane(QWidget *parent = nullptr);

    // Resets the bar to 0 and shows it.
    void Init();
    // Shows the percentage (above 100 counts as 100) and lets pending window
    // events run.
    void ChangeValeurProgress(int intValeur);

    int valeur() const;
    QString texte() const;
    QPushButton *annuler() const { return m_annuler; }

Q_SIGNALS:
    // The user clicked "Annuler".
    void annulation();

private:
    QProgressBar *m_bar = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_annuler = nullptr;
};

} // namespace qp::shell
