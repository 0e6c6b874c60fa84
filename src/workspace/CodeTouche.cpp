#include "workspace/CodeTouche.h"

#include "workspace/Workspace.h"

#include <QKeyEvent>
#include <QList>

namespace qp::workspace
{

int codeTouche(const QKeyEvent &key)
{
    const int k = key.key();
    // Only the main block's "*" is the reader's: the keypad's is its own key.
    if (k == Qt::Key_Asterisk && !key.modifiers().testFlag(Qt::KeypadModifier))
        return kToucheEtoileLecteur;
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16)
        return kToucheF1 + (k - Qt::Key_F1);
    if (key.modifiers().testFlag(Qt::KeypadModifier)) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            return 0;
        }
    }
    // The main row: its digits, and the characters it gives unshifted on a
    // French keyboard.
    static const QList<int> rangee{Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl, Qt::Key_Apostrophe,
                                   Qt::Key_ParenLeft, Qt::Key_Minus,  Qt::Key_Egrave,   Qt::Key_Underscore,
                                   Qt::Key_Ccedilla,  Qt::Key_Agrave};
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || rangee.contains(k) || k == Qt::Key_Space)
        return 0;
    // Any other character key: punctuation and accented letters.
    if (k > Qt::Key_Space && k <= 0xff)
        return kToucheCaractere;
    return 0;
}

bool ctrlSeulTenu(const QKeyEvent &key)
{
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace qp::workspace
