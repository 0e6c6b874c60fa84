/*
 * Completes typed text from a combo box's items, and decides from a released key whether that
 * search is to run.
 */
#include "core/HelpersTexte.h"

namespace qp
{

CompletionCombo RechercheAutoCombo(const QString &typed, const QStringList &items, bool editable)
{
    CompletionCombo result;
    result.text = typed;
    const qsizetype n = typed.size();
    // Empty text would match the first item, so it leaves here with index -1.
    if (n == 0)
        return result;
    for (int i = 0; i < items.size(); ++i) {
        // An item shorter than the typed text stays whole in left(n) and cannot match. Typing "pa"
        // with "Paris" in the list selects from 2, length 3.
        if (items[i].left(n).compare(typed, Qt::CaseInsensitive) != 0)
            continue;
        result.index = i;
        result.text = items[i];
        if (editable) {
            result.selectionStart = static_cast<int>(n);
            result.selectionLength = static_cast<int>(items[i].size() - n);
        }
        return result;
    }
    return result;
}

bool IsToucheAutoCompletion(int qtKey, const QString &text)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return true;
    // Accented letters and digits typed on other layouts.
    return text.size() == 1 && text.at(0).isLetterOrNumber();
}

} // namespace qp
