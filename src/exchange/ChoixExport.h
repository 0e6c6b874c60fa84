#pragma once

// The choice of a custom export ("Exportation personnalisée"): which fields
// are written, in which column order, and the order of the rows. The window
// shows it and hands the user's clicks and drags back.

#include "core/Runtime.h"
#include "exchange/TextExport.h"

#include <QList>
#include <QString>

namespace qp::exchange
{

struct ChampExport {
    QString champ;   // field name (the key of the list item)
    QString libelle; // label ("Champ")
    int ordre = 0;   // position from 1 ("Ordre")
    bool coche = false;
};

class ChoixExport
{
public:
    // The fields in display order, numbered from 1, none checked, no sort.
    explicit ChoixExport(const OrderedMap<QString> &champs);

    // The fields in their order: the field at position i has order i + 1.
    const QList<ChampExport> &champs() const { return m_champs; }
    void cocher(int position, bool coche);
    void cocherTout(bool coche);
    TriExport tri() const { return m_tri; }
    void setTri(TriExport tri) { m_tri = tri; }

    // The field at `source` dropped onto the field at `cible` takes its order,
    // the fields between shift by one towards the place it left. Nothing
    // changes for a drop on itself, outside the list, or onto a field of the
    // same label. True when the order changed.
    bool deplacer(int source, int cible);

    // The checked fields in their order (possibly none) with the sort.
    ColonnesPersonnalisees resultat() const;

    // "05": an order as the list shows it.
    static QString texteOrdre(int ordre);

private:
    QList<ChampExport> m_champs;
    TriExport m_tri = TriExport::Aucun;
};

} // namespace qp::exchange
