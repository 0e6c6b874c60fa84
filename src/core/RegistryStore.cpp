#include "core/RegistryStore.h"

namespace qp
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

QString LireRegistre(const Settings &store, const QString &name)
{
    if (!store.isReadable())
        return ValeurRegistreAbsente();
    const QString value = LireValeurCle(store, name);
    return value.isEmpty() ? ValeurRegistreAbsente() : value;
}

bool EcrireRegistre(Settings &store, const QString &text, const QString &name, const AttenteVerrou &attente)
{
    return store.writeRaw(name, text, attente);
}

QStringList NomsValeurs(const Settings &store, const QString &text)
{
    QStringList out;
    const QStringList names = store.names();
    for (const QString &n : names) {
        const QString name = CouperNul(n);
        // Beyond the 254 characters a value name may have. Passed over
        // rather than ending the list: the values after it would drop out of
        // their family (legs not read, and left behind by a replacement).
        if (name.size() > 254)
            continue;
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

} // namespace qp
