#pragma once

// The chronometer's grid: the workstation's rows as the session lists them,
// the bib (race mode), the time and the comment typed in place.

#include "timing/SessionChrono.h"

#include <QAbstractTableModel>
#include <optional>

namespace qp::timing
{

class ChronoModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ChronoModel(SessionChrono &session, QObject *parent = nullptr);

    // The rows read again; a failure (the file held by another workstation)
    // keeps those shown and is answered.
    std::optional<Error> recharger();
    const QList<LigneChrono> &lignes() const { return m_lignes; }
    int ligneDe(qint64 noChrono) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // A cell was written: the rows are to be read again once its editor is
    // gone (the row may move with its new value).
    void modifiee();

private:
    SessionChrono &m_session;
    QList<LigneChrono> m_lignes;
};

} // namespace qp::timing
