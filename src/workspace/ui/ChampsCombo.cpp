/*
 * Attaches behaviour to combo boxes through helper objects, each a named child of its combo. The
 * name is what stops a second attachment, and the parent link deletes the helper with the combo
 * whose reference it holds. When focus really leaves the box, the helper runs its action, which
 * corrects the text before calling the caller's follow-up.
 */
#include "workspace/ui/ChampsCombo.h"

#include "reference/ui/PickListWidgets.h"

#include <QComboBox>
#include <QFocusEvent>

namespace qp::workspace
{

namespace
{

// Set once on a combo: the helper's object is its child under that name.
bool dejaPose(QComboBox &combo, const QString &nom)
{
    return combo.findChild<QObject *>(nom, Qt::FindDirectChildrenOnly) != nullptr;
}

// The box left for another control of the window (not for its own list, a
// message or another window).
bool quitte(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    return !focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason());
}

class QuandQuitte : public QObject
{
public:
    QuandQuitte(QComboBox &combo, const QString &nom, std::function<void()> action)
        : QObject(&combo), m_combo(combo), m_action(std::move(action))
    {
        setObjectName(nom);
        combo.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_combo && quitte(event) && m_action)
            m_action();
        // The event is not consumed: the combo still needs its own focus-out handling.
        return false;
    }

private:
    QComboBox &m_combo;
    std::function<void()> m_action;
};

// The forced type-ahead, then nothing when no item begins with the text.
void lier(QComboBox &combo)
{
    reference::rechercheAutoCombo(&combo);
    // Index -1 with text left over means that no item was selected.
    if (combo.currentIndex() < 0 && !combo.currentText().isEmpty())
        combo.setEditText(QString());
}

} // namespace

void lierALaListe(QComboBox &combo, std::function<void()> ensuite)
{
    // The first call wins: a later `ensuite` is dropped, not added.
    if (dejaPose(combo, QStringLiteral("lierALaListe")))
        return;
    new QuandQuitte(combo, QStringLiteral("lierALaListe"), [&combo, ensuite = std::move(ensuite)] {
        lier(combo);
        if (ensuite)
            ensuite();
    });
}

void quitterSexe(QComboBox &combo, std::function<void()> ensuite)
{
    if (dejaPose(combo, QStringLiteral("quitterSexe")))
        return;
    new QuandQuitte(combo, QStringLiteral("quitterSexe"), [&combo, ensuite = std::move(ensuite)] {
        // Done before lier, which works on the text the box then holds.
        if (combo.isEditable())
            combo.setEditText(combo.currentText().toUpper());
        lier(combo);
        if (ensuite)
            ensuite();
    });
}

void viderHorsListe(QComboBox &combo)
{
    if (dejaPose(combo, QStringLiteral("viderHorsListe")))
        return;
    new QuandQuitte(combo, QStringLiteral("viderHorsListe"), [&combo] {
        const int i = combo.currentIndex();
        // The index alone is not enough, as typing can leave it on the old item: with "Paris"
        // chosen and "Par" typed, the index is valid but the texts differ, so the box is emptied.
        if ((i < 0 || combo.itemText(i) != combo.currentText()) && !combo.currentText().isEmpty())
            combo.setEditText(QString());
    });
}

void bulleDuTexte(QComboBox &combo)
{
    if (dejaPose(combo, QStringLiteral("bulleDuTexte")))
        return;
    // No event filter here: this plain object carries the name dejaPose looks for and is the
    // connection's context.
    auto *marque = new QObject(&combo);
    marque->setObjectName(QStringLiteral("bulleDuTexte"));
    combo.setToolTip(combo.currentText());
    QObject::connect(&combo, &QComboBox::currentTextChanged, marque,
                     [&combo](const QString &texte) { combo.setToolTip(texte); });
}

} // namespace qp::workspace
