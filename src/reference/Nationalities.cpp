/*
 * Lists nationalities from the database and nationality statuses from a fixed map. The status map
 * is the single source for the label lookup and the status combo, so a label changed there changes
 * in both.
 */
#include "reference/Nationalities.h"

#include "core/Runtime.h"
#include "platform/Database.h"
#include "reference/FillerSteps.h"
#include "reference/SqlText.h"

#include <QSqlQuery>

namespace qp::reference
{

PickList RemplirListeNationalite(Database &db, bool avecLibelle, bool choixVide, const QString &saisie)
{
    QString sql = QStringLiteral("SELECT Nationalite, LibNationalite FROM tNationalite");
    QVariantList params;
    if (!saisie.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + likePrefixCondition(QStringLiteral("Nationalite"));
        // Cutting to three characters lets a full shown text serve as input: "Fra - France"
        // searches for "Fra".
        params << likePrefix(saisie.left(3));
    }
    sql += QStringLiteral(" ORDER BY Nationalite");
    QSqlQuery q = db.query(sql, params);
    PickList combo;
    remplirDepuisRequete(combo, q, choixVide, std::nullopt, [avecLibelle](const QSqlQuery &r) {
        QString t = nzText(r.value(0));
        if (avecLibelle)
            t += QStringLiteral(" - ") + nzText(r.value(1));
        return EntreeListe{t, std::nullopt};
    });
    return combo;
}

QMap<qint32, QString> GetDicoStatutNationalite()
{
    return {{0, QStringLiteral("Français non muté")},          {1, QStringLiteral("Etranger non muté")},
            {2, QStringLiteral("Etranger non AELE non muté")}, {3, QStringLiteral("Français muté")},
            {4, QStringLiteral("Etranger AELE muté")},         {5, QStringLiteral("Etranger non AELE muté")}};
}

QString GetLibStatutNationalite(qint32 code)
{
    // Built once and kept: the labels never change during a run.
    static const QMap<qint32, QString> libelles = GetDicoStatutNationalite();
    return libelles.value(code, QString(""));
}

PickList RemplirComboStatutNationalite(std::optional<qint32> code)
{
    PickList combo;
    const auto statuts = GetDicoStatutNationalite();
    // QMap iterates in ascending key order, so the entries come out as codes 0 to 5.
    for (auto it = statuts.cbegin(); it != statuts.cend(); ++it)
        combo.addText(it.value(), it.key());
    // The code is used directly as a position, which holds only while the codes run from 0 without
    // a gap: code 4 selects the fifth entry. A code outside the list leaves nothing selected.
    if (code && *code >= 0 && *code < combo.size())
        combo.selected = *code;
    return combo;
}

} // namespace qp::reference
