#pragma once

#include "platform/Database.h"

#include <QString>
#include <optional>

// Database properties. SQLite has no user-defined database properties, so they
// live in a small table of our own, `qp_property` (name, value), which the
// schema reader and comparison ignore. The structure version is the property
// `VersionStructure`, text "major.minor".
namespace qp::schema
{

inline constexpr const char *kPropertyTable = "qp_property";
inline constexpr const char *kVersionStructure = "VersionStructure";

// Value of a property (name compared without regard to case); nullopt when the
// property, or the property table, does not exist.
std::optional<QString> property(Database &db, const QString &name);
// Creates or replaces a property (and the property table when missing).
void setProperty(Database &db, const QString &name, const QString &value);
void removeProperty(Database &db, const QString &name);

// The structure version property: nullopt when the database has none.
std::optional<QString> structureVersion(Database &db);
void setStructureVersion(Database &db, const QString &version);

} // namespace qp::schema
