/*
 * Serves the chronometer's grid from m_lignes, a copy of the session's rows, so drawing a cell
 * does not go back to the session. Edits take another way: setData hands the typed text to the
 * session and leaves the copy as it was. The modifiee signal then leads ChronoWindow to call
 * recharger, which replaces the whole copy; until then data still answers the old value.
 */
#include "timing/ui/ChronoModel.h"

#include "core/Performance.h"

#include <QTimer>

namespace qp::timing
{

ChronoModel::ChronoModel(SessionChrono &session, QObject *parent) : QAbstractTableModel(parent), m_session(session) {}

std::optional<Error> ChronoModel::recharger()
{
    // Read into a local before the reset begins: if the session throws an Error, neither m_lignes
    // nor the views' indexes have been touched.
    QList<LigneChrono> lignes;
    try {
        lignes = m_session.lignes();
    } catch (const Error &e) {
        return e;
    }
    // The reset makes the views drop their current cell and selection, so a caller keeps a
    // noChrono across it and finds its row again with ligneDe.
    beginResetModel();
    m_lignes = std::move(lignes);
    endResetModel();
    return std::nullopt;
}

int ChronoModel::ligneDe(qint64 noChrono) const
{
    for (qsizetype i = 0; i < m_lignes.size(); ++i)
        if (m_lignes[i].noChrono == noChrono)
            return static_cast<int>(i);
    // Not listed, for instance once deleted; ChronoWindow::rafraichir then falls back to the first
    // row.
    return -1;
}

int ChronoModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : static_cast<int>(m_lignes.size());
}

int ChronoModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ColonneChrono::Count);
}

QVariant ChronoModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lignes.size())
        return {};
    const LigneChrono &l = m_lignes[index.row()];
    const auto colonne = static_cast<ColonneChrono>(index.column());
    if (role == Qt::EditRole && colonne == ColonneChrono::Perf) {
        // The digits of the shown text are edited, not the masked text: a
        // cell without them (never timed, emptied) as 99999999, which the
        // first key typed replaces.
        return QString::number(ExtraireNombre(l.performance));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (colonne) {
    case ColonneChrono::Dossard:
        return l.dossard.isNull() ? QString() : l.dossard.toString();
    case ColonneChrono::Perf:
        return l.performance;
    case ColonneChrono::Tour:
        return l.libTour;
    case ColonneChrono::TpTour:
        return l.allureTemps;
    case ColonneChrono::Commentaire:
        return l.commentaire;
    case ColonneChrono::NoSaisie:
        return l.noTour;
    case ColonneChrono::Count:
        break;
    }
    return {};
}

QVariant ChronoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Looked up by position, so the titles must stay in the order of ColonneChrono.
    static const QStringList titres{QStringLiteral("Dossard"),     QStringLiteral("Perf."),
                                    QStringLiteral("Tour"),        QStringLiteral("tp/tour"),
                                    QStringLiteral("Commentaire"), QStringLiteral("n° de saisie")};
    return titres.value(section);
}

Qt::ItemFlags ChronoModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const auto colonne = static_cast<ColonneChrono>(index.column());
    // "Tour", "tp/tour" and "n° de saisie" are locked: the user types bibs
    // (in lap mode the passage moves to the bib typed), times and comments.
    if (colonne == ColonneChrono::Dossard || colonne == ColonneChrono::Perf || colonne == ColonneChrono::Commentaire)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ChronoModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_lignes.size())
        return false;
    const qint64 no = m_lignes[index.row()].noChrono;
    // False reaches the cell's delegate, which notes the refusal so that the editor stays open.
    if (!m_session.modifier(no, static_cast<ColonneChrono>(index.column()), value.toString()))
        return false;
    // Put off to the event loop: a reset from here would remove the editor while it is still
    // handing over its value.
    QTimer::singleShot(0, this, &ChronoModel::modifiee);
    return true;
}

} // namespace qp::timing
