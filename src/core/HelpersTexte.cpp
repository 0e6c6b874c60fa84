#include "core/HelpersTexte.h"

#include <QStringDecoder>

namespace qp
{

namespace
{
// The group's value when every character of it is a hexadecimal digit; 0
// otherwise (the number reader would take a sign or a blank).
char hexGroup(QStringView group)
{
    uint value = 0;
    for (QChar c : group) {
        const char16_t u = c.unicode();
        uint digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return 0;
        value = value * 16 + digit;
    }
    return static_cast<char>(value);
}
} // namespace

QString DecoderLigneHexa(const QString &line)
{
    QByteArray bytes;
    bytes.reserve(line.size() / 2 + 1);
    for (qsizetype i = 0; i < line.size(); i += 2)
        bytes.append(hexGroup(QStringView(line).mid(i, 2)));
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

bool IsToucheAutoCompletion(int qtKey, const QString &text)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return true;
    // Accented letters and digits typed on other layouts.
    return text.size() == 1 && text.at(0).isLetterOrNumber();
}

} // namespace qp
