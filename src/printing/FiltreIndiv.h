#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qp::printing
{

// A stored print filter of a race's individual results (a row of
// tFiltreIndiv). The texts keep Null apart from the empty text: a filter
// with Null categories and sex filters on neither.
struct FiltreIndiv {
    qint32 nofiltre = 0;
    qint32 nocourse = 0;
    QVariant nomfiltre{};
    QVariant categories{}; // codes each followed by Chr(5); "TC" and Chr(5) for all
    QVariant sexe{};       // "M", "F" or Null
    QVariant typeparticipant{};
    QVariant performance{};     // the limitation as shown: 45'00'' or 110%
    QVariant performancen{};    // its digits as one number
    QVariant unitelimitation{}; // "temps maxi", "%", or empty
};

// The row's fields by lower-case name, and back.
FiltreIndiv filtreIndivDepuisLigne(const QVariantMap &ligne);
QVariantMap ligneDepuisFiltreIndiv(const FiltreIndiv &filtre);

// A stored filter as a list offers it: its number and name.
struct FiltreNomme {
    qint32 nofiltre = 0;
    QString nomfiltre;
};

// The limitation units, in the order of the typing-help list.
inline const QString kUniteTempsMaxi = QStringLiteral("temps maxi");
inline const QString kUnitePourcent = QStringLiteral("%");

} // namespace qp::printing
