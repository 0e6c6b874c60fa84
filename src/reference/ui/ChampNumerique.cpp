/*
 * Restricts a line edit to the digits 0 to 9 through a validator it owns; an empty field stays
 * acceptable.
 */
#include "reference/ui/ChampNumerique.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace qp::reference
{

void chiffresSeulement(QLineEdit *champ)
{
    static const QRegularExpression chiffres(QStringLiteral("[0-9]*"));
    champ->setValidator(new QRegularExpressionValidator(chiffres, champ));
}

} // namespace qp::reference
