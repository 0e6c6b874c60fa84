#pragma once

#include "printing/ConfigImpression.h"

#include <QDialog>
#include <QHash>

class QBoxLayout;
class QButtonGroup;
class QLabel;
class QWindow;

namespace qp::printing
{

// fConfigImpression drawn with Qt widgets: one widget per control of the
// dialog's model, named as the control ("chkFiltreCateg(0)"), kept in step
// with it both ways. The behaviour is the model's; this class only lays the
// controls out and passes the user's acts on.
class DialogueImpression : public QDialog
{
    Q_OBJECT
public:
    DialogueImpression(ConfigImpression &modele, QWidget *parent = nullptr);

    ConfigImpression &modele() { return m_modele; }
    QWidget *widget(const QString &nom) const { return m_widgets.value(nom); }

    // Shown for a request: centred on the screen and made the active window;
    // the request's opening runs the activation itself, so the activation
    // this showing brings does not run it twice.
    void ouvrir();

    // Escape is "Annuler".
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construire();
    QWidget *creer(const QString &nom, const Controle &ctl, QWidget *parent);
    QBoxLayout *layoutDe(const QString &conteneur);
    void placer(const QString &nom, QWidget *w);
    void rafraichir(const QString &nom);
    void donnerFocus(const QString &nom);
    void fenetreActiveChangee(QWindow *fenetre);
    void centrer();

    ConfigImpression &m_modele;
    QHash<QString, QWidget *> m_widgets; // the control itself
    QHash<QString, QWidget *> m_blocs;   // what is shown or hidden with it (label and control)
    QHash<QString, QLabel *> m_libelles; // the label before a text box or a combo
    QHash<QString, QButtonGroup *> m_groupes;
    QHash<QString, QBoxLayout *> m_rangees; // rows shared by several controls
    QWidget *m_cadres = nullptr;
    QBoxLayout *m_haut = nullptr; // margins, orientation and buttons, above the frames
    bool m_maj = false;           // the window is being updated from the model
    // The window that had the focus before is one of the program's own (not
    // a message, input, file or printer box, not another application's).
    bool m_precedenteDuProgramme = false;
    bool m_activationDeLOuverture = false; // the activation ouvrir() brings is its own
};

} // namespace qp::printing
