#include "workspace/ui/LongueurCombo.h"

#include "core/ErrorHandler.h"
#include "database/Catalogue.h"
#include "platform/Interaction.h"
#include "workspace/ui/ChampsCombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>

namespace qp::workspace
{

namespace
{

const QString kNom = QStringLiteral("limiteLongueur");

class LimiteLongueur : public QObject
{
public:
    LimiteLongueur(QComboBox &combo, Interaction &ui, int max, std::function<void()> ensuite, bool sauvegardeVerifie,
                   QList<QPointer<QAbstractButton>> sauvegardes = {})
        : QObject(&combo), m_combo(combo), m_ui(ui), m_max(max), m_ensuite(std::move(ensuite)),
          m_sauvegardeVerifie(sauvegardeVerifie), m_sauvegardes(std::move(sauvegardes))
    {
        setObjectName(kNom);
        combo.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_combo || event->type() != QEvent::FocusOut)
            return false;
        // Not when a message, another window or the combo's own list takes
        // the focus.
        const Qt::FocusReason raison = static_cast<QFocusEvent *>(event)->reason();
        if (focusStaysWithTheBox(raison))
            return false;
        // Nor when its page goes, what was typed dropped ("Non" to saving
        // it): told again, the cursor went back into a box no longer shown.
        if (!m_combo.isVisible())
            return false;
        // Nor when the box is left for a button of its panel, whose save
        // checks the text itself: it was told twice.
        if (m_sauvegardeVerifie && raison == Qt::OtherFocusReason && !QApplication::focusWidget())
            return false;
        // Nor when a click takes it to a button that saves the panel: the
        // save tells it (told by the box, then by the save).
        if (raison == Qt::MouseFocusReason && QApplication::focusWidget() &&
            m_sauvegardes.contains(qobject_cast<QAbstractButton *>(QApplication::focusWidget())))
            return false;
        if (m_combo.currentText().size() <= m_max) {
            if (m_ensuite)
                m_ensuite();
            return false;
        }
        TraiteErreur(m_ui, messageError(schema::kMessageValueTooLong),
                     {.contexte = QStringLiteral("(%1car.)").arg(m_max)});
        m_combo.setFocus();
        return false;
    }

private:
    QComboBox &m_combo;
    Interaction &m_ui;
    int m_max;
    std::function<void()> m_ensuite;
    bool m_sauvegardeVerifie;
    QList<QPointer<QAbstractButton>> m_sauvegardes;
};

} // namespace

void limiterLongueur(QComboBox &combo, Interaction &ui, int max, std::function<void()> ensuite,
                     QList<QPointer<QAbstractButton>> sauvegardes)
{
    if (combo.findChild<QObject *>(kNom, Qt::FindDirectChildrenOnly))
        return;
    new LimiteLongueur(combo, ui, max, std::move(ensuite), false, std::move(sauvegardes));
}

void limiterLongueurAvantSauvegarde(QComboBox &combo, Interaction &ui, int max,
                                    QList<QPointer<QAbstractButton>> sauvegardes)
{
    if (combo.findChild<QObject *>(kNom, Qt::FindDirectChildrenOnly))
        return;
    new LimiteLongueur(combo, ui, max, {}, true, std::move(sauvegardes));
}

} // namespace qp::workspace
