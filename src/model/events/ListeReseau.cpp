/*
 * Holds the lines of the ranges list and which one is selected, by key rather than by position, so
 * that a refill can find the same line again. The ending of a line's key gives its kind, its
 * beginning the number.
 */
#include "model/events/ListeReseau.h"

#include "core/Runtime.h"

namespace qp::events
{

LigneReseau LigneReseau::sansPlage(const QString &key, const QString &texte, const QString &icone)
{
    LigneReseau ligne;
    ligne.key = key;
    ligne.texte = texte;
    ligne.icone = icone;
    return ligne;
}

TypeLigneReseau LigneReseau::type() const
{
    if (key.endsWith(QLatin1String("_EP")))
        return TypeLigneReseau::PlageDossard;
    if (key.endsWith(QLatin1String("_EV")))
        return TypeLigneReseau::EpreuveSansPlage;
    if (key.endsWith(QLatin1String("_CP")))
        return TypeLigneReseau::PlageResultat;
    if (key.endsWith(QLatin1String("_CV")))
        return TypeLigneReseau::CourseSansPlage;
    return TypeLigneReseau::Autre;
}

qint32 LigneReseau::numero() const
{
    return static_cast<qint32>(val(key));
}

const LigneReseau *ListeReseau::ligneSelectionnee() const
{
    for (const LigneReseau &l : m_lignes)
        if (l.key == m_selection)
            return &l;
    return nullptr;
}

void ListeReseau::remplir(QList<LigneReseau> lignes)
{
    const QString avant = m_selection;
    m_lignes = std::move(lignes);
    // An empty selection takes the first line, but a selected key that has gone is cleared, not
    // moved to another line; the refill after that selects the first again.
    if (avant.isEmpty()) {
        m_selection = m_lignes.isEmpty() ? QString() : m_lignes.first().key;
    } else if (!ligneSelectionnee()) {
        m_selection.clear();
    }
    Q_EMIT changed();
    if (m_selection != avant)
        Q_EMIT selectionChanged();
}

void ListeReseau::selectionner(const QString &key)
{
    // Stays empty when no line has the key, so an unknown key deselects.
    QString nouvelle;
    for (const LigneReseau &l : m_lignes)
        if (l.key == key)
            nouvelle = key;
    if (nouvelle == m_selection)
        return;
    m_selection = nouvelle;
    Q_EMIT selectionChanged();
}

} // namespace qp::events
