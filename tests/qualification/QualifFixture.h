#pragma once

// A working database with the reference rows the qualifiables read: two
// events (a timed cross and a one-hour race), their minima, licensees, clubs
// with a master club, and helpers to store and read qualifiable rows.

#include "platform/Database.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QVariantMap>

namespace qualiftest
{

struct Base {
    qp::test::DatabaseCopies copies;
    qp::Database db;
    qp::test::ScriptedInteraction ui;

    void ouvrir()
    {
        db.open(copies.copy());
        ui = qp::test::ScriptedInteraction();
        const auto exec = [this](const char *sql, const QVariantList &p = {}) { db.exec(QString::fromUtf8(sql), p); };
        exec("INSERT INTO tEpreuve (noepreuve, codeappel, nomepreuve) VALUES (1, 'CRO', 'Cross long'), "
             "(2, '960', 'Heure'), (3, 'SEM', NULL)");
        exec("INSERT INTO tClassementQualif (codeappel, categorie, sexe, niveaucompet, perfmin) VALUES "
             "('CRO', 'SE', 'M', '0', '35''00'''''), ('CRO', 'SE', 'M', '3', '30''00'''''), "
             "('960', 'SE', 'M', '0', '3km500m'), ('CRO', 'XX', 'M', '0', '35''00'''''), "
             "('CRO', '', 'M', '0', '35''00'''''), ('CRO', 'SE', 'F', '0', '')");
        exec("INSERT INTO tCategorie (categorie, sexe, nomcategorie, categofficiel, vx, mx, ordre) VALUES "
             "('XX', 'M', 'Non officielle', 0, 0, 0, 99)");
        exec("INSERT INTO tClub (noclub, nomclub, noligue, noclubmaitre) VALUES "
             "('059001', 'Ac Nord', 'HDF', NULL), ('059002', 'Ac Nord section', 'HDF', '059001'), "
             "('999001', 'Club sans dept', 'XXX', NULL)");
        exec("INSERT INTO tLigue (noligue, nomligue) VALUES ('HDF', 'Hauts-de-France')");
        // The Nord of a new base, in this case's league.
        exec("INSERT OR REPLACE INTO tDept (nodept, nomdept, noligue) VALUES ('059', 'Nord', 'HDF')");
        exec("INSERT INTO tLicencie (nolicence, nom, prenom, sexe, categorie, typelicence, noclub, datenaissance, "
             "nationalite) VALUES "
             "('L1', 'DUPONT', 'Jean', 'M', 'SE', 'COMP', '059002', '1990-05-12', 'FRA'), "
             "('L2', 'MARTIN', 'Paul', 'M', 'SE', 'Comp', '999001', '1991-01-01', 'bel'), "
             "('L3', 'PETIT', 'Luc', 'M', 'SE', NULL, '123456', '1992-02-02', NULL)");
    }
    void fermer() { db.close(); }

    // Stores a row (field -> value) and answers its number.
    qint64 ajouter(const QVariantMap &champs)
    {
        QStringList noms, marques;
        QVariantList valeurs;
        for (auto it = champs.cbegin(); it != champs.cend(); ++it) {
            noms << it.key();
            marques << QStringLiteral("?");
            valeurs << it.value();
        }
        return db.insert(
            QStringLiteral("INSERT INTO tQualifiable (%1) VALUES (%2)").arg(noms.join(u','), marques.join(u',')),
            valeurs);
    }
    QVariant valeur(qint64 no, const QString &champ)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM tQualifiable WHERE noqualifiable = ?").arg(champ), {no});
    }
    QString code(qint64 no) { return valeur(no, QStringLiteral("criterevalid")).toString(); }
    qint64 compte(const QString &sql = QStringLiteral("SELECT COUNT(*) FROM tQualifiable"), const QVariantList &p = {})
    {
        return db.scalar(sql, p).toLongLong();
    }
};

// A row of the cross run by the licensee L1 in `perf`.
inline QVariantMap croisL1(qint64 perf)
{
    return {{"codeappel", "CRO"}, {"nomcourse", "Cross long"}, {"categorie", "SE"},
            {"sexe", "M"},        {"nolicence", "L1"},         {"nom", "DUPONT"},
            {"prenom", "Jean"},   {"performancen", perf},      {"epreuveduree", 0}};
}

} // namespace qualiftest
