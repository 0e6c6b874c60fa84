#include "reference/ui/SaisieAvantBouton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace qp::reference::ui
{

namespace
{

const char *kBoutonSuivi = "qp_saisieQuitteeAvantBouton";

// The box a user types into that has the focus: a line, an editable list or
// a spin box (the focus of the last two is the box itself); none for
// anything else, or for a cell editor of a grid.
QWidget *boiteEnSaisie(QWidget *focus)
{
    QWidget *boite = nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->isEditable())
        boite = combo;
    else if (qobject_cast<QAbstractSpinBox *>(focus))
        boite = focus;
    else if (auto *ligne = qobject_cast<QLineEdit *>(focus))
        boite = qobject_cast<QComboBox *>(ligne->parentWidget()) ? ligne->parentWidget() : ligne;
    for (QWidget *w = boite; w; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView *>(w))
            return nullptr;
    return boite;
}

// Whether `w` lies in `fenetre`, in the same window.
bool dans(const QWidget *w, const QWidget *fenetre)
{
    for (; w; w = w->parentWidget()) {
        if (w == fenetre)
            return true;
        if (w->isWindow())
            return false;
    }
    return false;
}

class SaisieAvantBouton : public QObject
{
public:
    explicit SaisieAvantBouton(QWidget &fenetre) : QObject(&fenetre), m_fenetre(fenetre)
    {
        setObjectName(QLatin1String(kBoutonSuivi));
        for (QAbstractButton *b : fenetre.findChildren<QAbstractButton *>())
            suivre(b);
        // The buttons made later, once they are about to show.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *b = qobject_cast<QAbstractButton *>(watched); b && dans(b, &m_fenetre))
                suivre(b);
        return false;
    }

private:
    void suivre(QAbstractButton *bouton)
    {
        if (bouton->property(kBoutonSuivi).toBool())
            return;
        bouton->setProperty(kBoutonSuivi, true);
        connect(bouton, &QAbstractButton::pressed, this, [this, bouton] { avantBouton(bouton); });
    }

    void avantBouton(QAbstractButton *bouton)
    {
        // A click with the mouse has taken the focus already; a button that
        // takes none on a click leaves the box alone.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus == bouton || bouton->isAncestorOf(focus) || !(bouton->focusPolicy() & Qt::ClickFocus))
            return;
        QWidget *boite = boiteEnSaisie(focus);
        if (!boite || !dans(boite, &m_fenetre) || boite->window() != bouton->window())
            return;
        const QPointer<QWidget> quittee = boite;
        boite->clearFocus();
        // Back into the box once the button has acted (connected after its
        // own handlers, this runs after them).
        connect(
            bouton, &QAbstractButton::clicked, this,
            [quittee] {
                if (quittee && quittee->isVisible() && quittee->isEnabled() && !QApplication::focusWidget())
                    quittee->setFocus(Qt::OtherFocusReason);
            },
            Qt::SingleShotConnection);
    }

    QWidget &m_fenetre;
};

} // namespace

bool focusStaysWithTheBox(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

void quitterSaisieAvantBoutons(QWidget &fenetre)
{
    if (!fenetre.findChild<QObject *>(QLatin1String(kBoutonSuivi), Qt::FindDirectChildrenOnly))
        new SaisieAvantBouton(fenetre);
}

} // namespace qp::reference::ui
