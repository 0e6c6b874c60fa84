#pragma once

#include "database/RowWriter.h"
#include "model/competition/FormState.h"
#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qp::competition
{

// What a form read when it filled itself: the row as stored then, and what
// its controls showed. A save writes what differs from the row read, checked
// against the values read (the row written only while it still holds them);
// a collision fills the form again from the row as it now stands, with what
// the user typed put back over it.
class SaisieLue
{
public:
    explicit SaisieLue(QList<FormState *> forms) : m_forms(std::move(forms)) {}

    // The forms as they stand once filled from `row` (nothing: no row read,
    // a new one or one gone).
    void noter(std::optional<schema::FieldValues> row);
    bool lue() const { return m_ligne.has_value(); }
    const schema::FieldValues &ligne() const { return *m_ligne; }

    // The controls the user changed since the fill, over every form.
    QStringList changes() const;
    // Of `values`, those of the fields named (the fields of the controls
    // changed, and what they carry along).
    static schema::FieldValues parmi(const schema::FieldValues &values, const QStringList &fields);

    // The forms filled again by `remplir` (which notes them again) from the
    // row as it now stands, what the user had changed put back over it: the
    // row written by another editor of this workstation (the list beside a
    // panel) shows there without losing what is typed in the panel.
    void relire(const std::function<void()> &remplir);

    // After a write that found the row changed or deleted elsewhere: the
    // forms filled again by `remplir` from the row as it now stands (which
    // notes it again), and, unless the row is gone or `garder` is false (it
    // is another runner's now), the controls the user had changed put back
    // as typed, to be saved again. The error to tell: what changed (the
    // controls that show another value now), on which row, and what was
    // typed.
    Error reprendre(const Error &e, const schema::RowCollision &collision, const QString &ligne, bool garder,
                    const std::function<void()> &remplir);

private:
    QList<FormState *> m_forms;
    QList<FormState::Releve> m_releves;
    std::optional<schema::FieldValues> m_ligne;
};

} // namespace qp::competition
