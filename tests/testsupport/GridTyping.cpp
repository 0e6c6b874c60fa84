#include "testsupport/GridTyping.h"

#include "grid/ui/GridView.h"

#include <QLineEdit>
#include <QTest>

namespace qp::test
{

void taperCellule(grid::ui::GridView &grille, int column, const QString &texte, std::optional<Qt::Key> fin)
{
    grille.setFocus();
    grille.setCurrentCell(grille.currentRow(), column);
    QTest::keyClick(&grille, texte.at(0).toLatin1());
    QLineEdit *editeur = grille.cellEditor();
    QVERIFY(editeur);
    QTest::keyClicks(editeur, texte.mid(1));
    if (fin)
        QTest::keyClick(editeur, *fin);
}

} // namespace qp::test
