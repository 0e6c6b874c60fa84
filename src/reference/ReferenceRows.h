#pragma once

// Typed rows of the reference tables that code reads or writes field by
// field, each with one mapping from and to its row (lower-case field names,
// as Database::rows gives them).

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qp::reference
{

// A row of tClub.
struct Club {
    QString noClub;
    QString sigleClub;
    QString nomClub;
    QString interRegion;
    QString noLigue;
    QString nature;
    QVariant noClubMaitre; // Null (or blank): a master club
    bool clubActif = false;
    QVariant dateRadie; // a date, or Null
    bool clubEtranger = false;
    QString libImpClubMSL;

    static Club depuisLigne(const QVariantMap &ligne);
    QVariantMap versLigne() const;
};

// A row of tClubInfo: the contact of a club.
struct ClubInfo {
    QString noClub;
    QString correspondant;
    QString adresse1;
    QString adresse2;
    QString codePostal;
    QString ville;
    QString tel;
    QString fax;
    QString email;
    QString noDept;

    static ClubInfo depuisLigne(const QVariantMap &ligne);
};

// A row of tLigue.
struct Ligue {
    QString noLigue;
    QString nomLigue;
    QString noInterRegion;

    static Ligue depuisLigne(const QVariantMap &ligne);
};

} // namespace qp::reference
