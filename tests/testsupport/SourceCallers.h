#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace qp::test
{

// The program's callers of a family of functions, read from its sources (the
// folder `src`): the functions declared at namespace level in the header
// `entete` (relative to `src`, "rules/Numerotation.h"), and, in the
// header's folder, every function declared in a header of that folder whose
// body calls one of them, directly or through a helper of its own file, so
// on until none is added. Each function defined outside that folder (and
// outside the folders `exclus`) whose body calls one of the family is one
// caller: "path: Function → callee", sorted ("model/races/ScinderCourse.cpp:
// ScinderCourse → CalculerPlace"). A call is a name followed by "(", bare
// or qualified by the header's folder's namespace, in a file that includes
// the callee's header (directly or through other headers); a member call
// (".", "->") or another qualification is none. Functions are those
// defined from the first column, as the sources are laid out; calls in
// comments and strings are not read.
QStringList appelantsDe(const QString &src, const QString &entete, const QStringList &exclus = {});

// The same over sources given as texts (path relative to src/ -> text), for
// the test of the reading itself.
QStringList appelantsDe(const QHash<QString, QString> &sources, const QString &entete, const QStringList &exclus = {});

} // namespace qp::test
