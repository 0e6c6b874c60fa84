#include "core/HelpersTexte.h"

#include <QStringDecoder>

namespace qp::mCommun
{

QString DecoderLigneHexa(const QString &line)
{
    QByteArray bytes;
    bytes.reserve(line.size() / 2 + 1);
    for (qsizetype i = 0; i < line.size(); i += 2) {
        bool ok = false;
        const uint value = line.mid(i, 2).toUInt(&ok, 16);
        bytes.append(static_cast<char>(ok ? value : 0));
    }
    // The byte mapping is the identity: the byte is read in the code page.
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

CompletionCombo RechercheAutoCombo(const QString &typed, const QStringList &items, bool editable)
{
    CompletionCombo result;
    result.text = typed;
    const qsizetype n = typed.size();
    if (n == 0)
        return result;
    for (int i = 0; i < items.size(); ++i) {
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

} // namespace qp::mCommun

namespace qp::mSpecifique
{

bool IsToucheAutoCompletion(int qtKey, const QString &text)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return true;
    // Accented letters and digits typed on other layouts.
    return text.size() == 1 && text.at(0).isLetterOrNumber();
}

} // namespace qp::mSpecifique
