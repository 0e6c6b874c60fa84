#include "core/RegistryStore.h"

#include "platform/Error.h"

namespace qp::mCommun_Registre
{

QString ValeurRegistreAbsente()
{
    return QStringLiteral(" ");
}

QString CouperNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString LireValeurCle(const Settings &store, const QString &name)
{
    const QString v = store.raw(name);
    return v.isNull() ? QString("") : CouperNul(v);
}

qint32 LireRegistre(const Settings &store, const QString &name, QString &value)
{
    if (!store.isReadable()) {
        value = ValeurRegistreAbsente();
        return -1;
    }
    value = LireValeurCle(store, name);
    if (value.isEmpty())
        value = ValeurRegistreAbsente();
    return -1;
}

qint32 EcrireRegistre(Settings &store, const QString &text, const QString &name)
{
    return store.writeRaw(name, text) ? -1 : customError(10613);
}

QStringList NomsValeurs(const Settings &store, const QString &text)
{
    QStringList out;
    const QStringList names = store.names();
    for (const QString &n : names) {
        const QString name = CouperNul(n);
        if (name.size() > 254)
            continue; // beyond the 254 characters a value name may have
        if (name.contains(text, Qt::CaseSensitive))
            out << n;
    }
    return out;
}

bool SupprimerValeurs(Settings &store, const QString &text)
{
    const QStringList doomed = NomsValeurs(store, text);
    return doomed.isEmpty() || store.writeMany(doomed, {});
}

} // namespace qp::mCommun_Registre
