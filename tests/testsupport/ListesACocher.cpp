/*
 * Drives an item view with simulated mouse and key events and reads the check states back from its
 * model. cocherSurPlace() holds the whole scenario: it clicks the last row's box through
 * cliquerCase(), which takes its point from caseACocher(), then works the keyboard from the row
 * above, and stops at the first step that fails with a sentence naming the view. Persistent
 * indexes reveal rows removed or rebuilt by a tick.
 */
#include "testsupport/ListesACocher.h"

#include <QAbstractItemView>
#include <QPersistentModelIndex>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace qp::test
{

namespace
{

Qt::CheckState coche(const QModelIndex &index)
{
    // A row with no check state gives an invalid variant, which reads as 0, that is Qt::Unchecked.
    return static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
}

QString ligne(const QModelIndex &index)
{
    return QStringLiteral("« %1 » (ligne %2)").arg(index.data().toString()).arg(index.row());
}

} // namespace

QPoint caseACocher(const QAbstractItemView &vue, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(&vue);
    option.rect = vue.visualRect(index);
    // Without this feature the style lays out no box, and its rectangle would not give a point to
    // click.
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    QPoint centre = vue.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &vue).center();
    centre.setY(option.rect.center().y());
    return centre;
}

void cliquerCase(QAbstractItemView &vue, const QModelIndex &index)
{
    // The row must be in sight first: the click point comes from visualRect(), which follows the
    // scrolling.
    vue.scrollTo(index);
    QTest::mouseClick(vue.viewport(), Qt::LeftButton, {}, caseACocher(vue, index));
}

QString cocherSurPlace(QAbstractItemView &vue)
{
    QAbstractItemModel *modele = vue.model();
    const int n = modele ? modele->rowCount(vue.rootIndex()) : 0;
    if (n < 2)
        return QStringLiteral("%1 : %2 ligne(s)").arg(vue.objectName()).arg(n);
    const QPersistentModelIndex derniere = modele->index(n - 1, 0, vue.rootIndex());
    // Taken before the clicks, since an invalidated index has neither text nor row left to report.
    const QString nom = ligne(derniere);
    const Qt::CheckState avant = coche(derniere);
    // A click on the box of the last row, twice: ticked, then back.
    for (const Qt::CheckState attendu : {avant == Qt::Checked ? Qt::Unchecked : Qt::Checked, avant}) {
        cliquerCase(vue, derniere);
        if (!derniere.isValid())
            return QStringLiteral("%1 : %2 refaite sous le clic").arg(vue.objectName(), nom);
        if (coche(derniere) != attendu)
            return QStringLiteral("%1 : %2 ne change pas au clic").arg(vue.objectName(), nom);
    }
    // Space on the row before the last, then Down: the last row becomes current.
    const QPersistentModelIndex avantDerniere = modele->index(n - 2, 0, vue.rootIndex());
    vue.setFocus();
    vue.setCurrentIndex(avantDerniere);
    const Qt::CheckState etatAvant = coche(avantDerniere);
    QTest::keyClick(&vue, Qt::Key_Space);
    if (!avantDerniere.isValid())
        return QStringLiteral("%1 : %2 refaite sous la barre d'espace").arg(vue.objectName(), ligne(avantDerniere));
    if (coche(avantDerniere) == etatAvant)
        return QStringLiteral("%1 : %2 ne change pas à la barre d'espace").arg(vue.objectName(), ligne(avantDerniere));
    QTest::keyClick(&vue, Qt::Key_Down);
    if (vue.currentIndex().row() != n - 1)
        return QStringLiteral("%1 : ligne courante %2 après la flèche bas (%3 attendue)")
            .arg(vue.objectName())
            .arg(vue.currentIndex().row())
            .arg(n - 1);
    // Put back as it was.
    vue.setCurrentIndex(avantDerniere);
    // Space acts on the current row, which Down had moved to n - 1.
    QTest::keyClick(&vue, Qt::Key_Space);
    return {};
}

} // namespace qp::test
