#include "reference/ui/PickListWidgets.h"

#include "core/HelpersTexte.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTreeWidget>

namespace qp::reference
{

void afficherListe(QComboBox *combo, const PickList &liste)
{
    const QSignalBlocker bloque(combo);
    combo->clear();
    for (const PickItem &item : liste.items())
        combo->addItem(item.text, item.itemData ? QVariant(*item.itemData) : QVariant());
    combo->setCurrentIndex(static_cast<int>(liste.selected));
}

void rechercheAutoCombo(QComboBox *combo)
{
    const bool editable = combo->isEditable() && combo->lineEdit();
    const QString typed = editable ? combo->lineEdit()->text() : combo->currentText();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    const CompletionCombo r = RechercheAutoCombo(typed, items, editable);
    if (editable && r.index < 0) {
        // No item found: no item is selected and the box is left as the user
        // has it, its caret and selection included (a Shift+Home or a caret
        // moved back must survive the key's release).
        QLineEdit *edit = combo->lineEdit();
        const int debut = edit->selectionStart();
        const int longueur = int(edit->selectedText().size());
        const int curseur = edit->cursorPosition();
        combo->setCurrentIndex(-1);
        if (edit->text() != typed)
            edit->setText(typed);
        if (longueur > 0 && curseur == debut)
            edit->setSelection(debut + longueur, -longueur);
        else if (longueur > 0)
            edit->setSelection(debut, longueur);
        else
            edit->setCursorPosition(curseur);
        return;
    }
    combo->setCurrentIndex(r.index);
    if (!editable)
        return;
    QLineEdit *edit = combo->lineEdit();
    edit->setText(r.text);
    if (r.selectionLength > 0)
        edit->setSelection(r.selectionStart, r.selectionLength);
    else
        edit->setCursorPosition(int(r.text.size()));
}

bool toucheQuiComplete(const QComboBox *combo)
{
    // Completed on the release of Ctrl+A, the text lost the selection the
    // user had just made: what he typed next was added to it ("001" and
    // "069" made "001069"). Ctrl may be let go before the A: a text selected
    // whole was selected by the user (a completion always follows what was
    // typed), and stays so. A key held with Ctrl completes as any other: a
    // name pasted with Ctrl+V is chosen in the list when V is let go first.
    const QLineEdit *e = combo->lineEdit();
    return !(e && !e->text().isEmpty() && e->selectedText() == e->text());
}

void autoCompleterCombo(QComboBox *combo, int qtKey, const QString &text)
{
    if (toucheQuiComplete(combo) && IsToucheAutoCompletion(qtKey, text))
        rechercheAutoCombo(combo);
}

namespace
{

// The view shows these very items (texts, keys and tags, in this order).
bool memesElements(const QTreeWidget *vue, const PickList &liste)
{
    if (vue->topLevelItemCount() != liste.size())
        return false;
    for (int i = 0; i < vue->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = vue->topLevelItem(i);
        const PickItem &p = liste[i];
        if (item->text(0) != p.text || item->data(0, kRoleCle).toString() != p.key ||
            item->data(0, kRoleTag).toString() != p.tag)
            return false;
    }
    return true;
}

// An item's tick and greying as the list has them; nothing is set that
// is already so (each change is an itemChanged of its own).
void montrerElement(QTreeWidget *vue, QTreeWidgetItem *item, const PickItem &p, bool avecCoches)
{
    if (avecCoches) {
        const Qt::CheckState etat = p.checked ? Qt::Checked : Qt::Unchecked;
        if (item->data(0, Qt::CheckStateRole).isNull() || item->checkState(0) != etat)
            item->setCheckState(0, etat);
    } else if (!item->data(0, Qt::CheckStateRole).isNull()) {
        item->setData(0, Qt::CheckStateRole, QVariant());
    }
    const QVariant gris = p.ghosted ? QVariant(vue->palette().brush(QPalette::Disabled, QPalette::Text)) : QVariant();
    if (item->data(0, Qt::ForegroundRole) != gris)
        item->setData(0, Qt::ForegroundRole, gris);
}

} // namespace

void afficherListe(QTreeWidget *vue, const PickList &liste, bool avecCoches)
{
    // The same items again (a tick, a list filled anew with the same rows):
    // they change where they stand. Emptied and filled under a click or a
    // key, the list deleted the row the view was working on (a crash) and
    // went back to its top.
    if (memesElements(vue, liste)) {
        const QTreeWidgetItem modele;
        for (int i = 0; i < vue->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = vue->topLevelItem(i);
            // As a new item stands: a greying of the user's rules is undone.
            if (item->flags() != modele.flags())
                item->setFlags(modele.flags());
            montrerElement(vue, item, liste[i], avecCoches);
        }
        return;
    }
    vue->clear();
    for (const PickItem &p : liste.items()) {
        auto *item = new QTreeWidgetItem(vue, QStringList{p.text});
        item->setData(0, kRoleCle, p.key);
        item->setData(0, kRoleTag, p.tag);
        montrerElement(vue, item, p, avecCoches);
    }
}

void afficherCoches(QTreeWidget *vue, const PickList &liste)
{
    for (int i = 0; i < vue->topLevelItemCount() && i < liste.size(); ++i)
        montrerElement(vue, vue->topLevelItem(i), liste[i], true);
}

void lireCoches(const QTreeWidget *vue, PickList &liste)
{
    for (int i = 0; i < vue->topLevelItemCount() && i < liste.size(); ++i)
        liste[i].checked = vue->topLevelItem(i)->checkState(0) == Qt::Checked;
}

namespace
{
// Twips of the original layout in pixels (15 twips a pixel).
constexpr int px(int twips)
{
    return twips / 15;
}
} // namespace

void PositionnerListeSurGrille(QTableView *grille, QWidget *liste, int caracteres, QSize lignes)
{
    QWidget *conteneur = liste->parentWidget();
    if (!conteneur)
        return;
    const QRect cellule = grille->visualRect(grille->currentIndex());
    const QPoint bas = grille->viewport()->mapTo(conteneur, cellule.bottomLeft() + QPoint(0, 1));
    const int largeur = std::max((caracteres * 85 + 500) / 15, lignes.width());
    int x = bas.x();
    int y = bas.y();
    int hauteur = std::min(px(3000), conteneur->height() - y);
    if (largeur > conteneur->width() - x)
        x = conteneur->width() - largeur;
    if (y + hauteur > conteneur->height() - px(350))
        hauteur = conteneur->height() - y - px(350);
    const QPoint haut = grille->viewport()->mapTo(conteneur, cellule.topLeft());
    if (hauteur <= 0 || (hauteur < lignes.height() && haut.y() > hauteur)) {
        // No room under the cell, or less than above it for lines that must
        // show whole: the list opens above it.
        hauteur = std::min(px(3000), haut.y());
        if (lignes.height() > 0)
            hauteur = std::min(hauteur, lignes.height());
        y = haut.y() - hauteur;
    }
    liste->setGeometry(std::max(0, x), y, largeur, hauteur);
    liste->raise();
}

void ReinitialiserCombo(QWidget *liste, QTableView *grille)
{
    // Closing the open cell editor without committing drops the pending edit
    // (persistent editors and index widgets stay).
    const auto editeurs = grille->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *editeur : editeurs) {
        if (editeur->isVisible())
            QMetaObject::invokeMethod(grille, "closeEditor", Q_ARG(QWidget *, editeur),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    if (auto *combo = qobject_cast<QComboBox *>(liste))
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    else if (auto *lw = qobject_cast<QListWidget *>(liste))
        lw->setCurrentRow(lw->count() > 0 ? 0 : -1);
    liste->setFocus();
}

namespace
{

class TapeEtComplete : public QObject
{
public:
    explicit TapeEtComplete(QComboBox &combo) : QObject(&combo), m_combo(combo)
    {
        setObjectName(QStringLiteral("completerEnTapant"));
        if (combo.lineEdit()) {
            combo.lineEdit()->setCompleter(nullptr);
            combo.lineEdit()->installEventFilter(this);
        }
        combo.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The box hands its keys on to its line without filters: a key comes
        // through one of the two.
        if (event->type() == QEvent::KeyRelease && (watched == &m_combo || watched == m_combo.lineEdit())) {
            const auto *k = static_cast<QKeyEvent *>(event);
            autoCompleterCombo(&m_combo, k->key(), k->text());
        }
        return false;
    }

private:
    QComboBox &m_combo;
};

} // namespace

void completerEnTapant(QComboBox &combo)
{
    if (!combo.findChild<QObject *>(QStringLiteral("completerEnTapant"), Qt::FindDirectChildrenOnly))
        new TapeEtComplete(combo);
}

} // namespace qp::reference
