#pragma once

#include "reference/PickList.h"

#include <QMap>
#include <QString>

namespace qp
{
class Database;
} // namespace qp

namespace qp::reference
{

// Nationalities by code: "Fra" or "Fra - France"; a typed text keeps those
// whose code begins with its first three characters (matched literally).
PickList RemplirListeNationalite(Database &db, bool avecLibelle, bool choixVide, const QString &saisie = {});

// The six nationality statuses (CodeEtranger 0 to 5) and their labels.
QMap<qint32, QString> GetDicoStatutNationalite();
// The label of a status, "" outside 0 to 5.
QString GetLibStatutNationalite(qint32 code);
// The six labels with their codes as item data; selects `code` when given.
PickList RemplirComboStatutNationalite(std::optional<qint32> code);

} // namespace qp::reference
