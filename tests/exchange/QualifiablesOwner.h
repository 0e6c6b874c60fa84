/*
 * Puts imported rows of qualifiable athletes into tQualifiable and reads them back for export, as
 * the owner the exchange code calls. An import goes through the table's rows one by one: a row
 * either is inserted through the run's own database or adds a line to the error text, and the
 * run's context counts which. The export reads through the reference given at construction
 * instead, so that database must outlive this object.
 */
#pragma once

// A plain owner of the qualifiable athletes for the tests: every row whose
// name is given and whose values fit their fields is stored in
// tQualifiable; a refused field is described the way the window does.

#include "database/Catalogue.h"
#include "exchange/Qualifiables.h"
#include "platform/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace importtest
{

struct QualifiablesTable : qp::exchange::ProprietaireQualifiables {
    explicit QualifiablesTable(qp::Database &database) : db(database) {}
    qp::Database &db;
    // Grows once per ImportDonnee call, however many rows the table has.
    int calls = 0;

    void ImportDonnee(qp::exchange::ImportRun &run, qp::exchange::ImportTable &table, QString &texteErreurs,
                      QStringList &enregistrements) override
    {
        ++calls;
        const qp::schema::TableDef &def = qp::schema::table(QStringLiteral("tQualifiable"));
        for (const qp::exchange::ImportRow &row : table.rows()) {
            QStringList noms, marques;
            QVariantList valeurs;
            QString faute;
            if (row.text(QStringLiteral("nom")).isEmpty())
                faute = QStringLiteral("Ligne: %1 -> nom : Valeur absente\r\n").arg(row.ligne);
            for (const QString &column : table.columns()) {
                // The first fault ends the row's checks, so a refused row adds one line to the
                // error text.
                if (!faute.isEmpty())
                    break;
                // Leaving noqualifiable out lets the database give the key; an empty cell leaves
                // its field at the column's default.
                if (!def.hasField(column) || column == u"noqualifiable" || row.text(column).isEmpty())
                    continue;
                try {
                    const QVariant v = qp::schema::checkedValue(def.name, column, row.value(column));
                    noms << qp::schema::nomSql(def, column);
                    marques << QStringLiteral("?");
                    valeurs << v;
                } catch (const qp::Error &e) {
                    faute = QStringLiteral("Ligne: %1 -> %2 : %3\r\n").arg(row.ligne).arg(column, e.description());
                }
            }
            if (!faute.isEmpty()) {
                texteErreurs += faute;
                ++run.contexte.NbInvalides;
                continue;
            }
            // SQLite takes no empty column list, hence the DEFAULT VALUES form.
            const QString sql = noms.isEmpty()
                                    ? QStringLiteral("INSERT INTO tQualifiable DEFAULT VALUES")
                                    : QStringLiteral("INSERT INTO tQualifiable (%1) VALUES (%2)")
                                          .arg(noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", ")));
            // Key 17 is reported as "C17".
            enregistrements << QStringLiteral("C") + run.db.query(sql, valeurs).lastInsertId().toString();
            ++run.contexte.NbValides;
        }
    }

    qint64 ExporterDonnee(qp::exchange::ExchangeWriter &writer, const qp::OrderedMap<QString> &colonnes,
                          const std::function<void(int)> &) override
    {
        // The LEFT JOIN keeps athletes without a club, whose nomclub is then null.
        QSqlQuery q = db.query(QStringLiteral("SELECT q.*, c.nomclub AS nomclub FROM tQualifiable q LEFT JOIN tClub "
                                              "c ON c.noclub = q.noclub ORDER BY q.noqualifiable"));
        qint64 n = 0;
        while (q.next()) {
            writer.writeRecord(qp::exchange::valeursQualifiable(q.record(), colonnes));
            ++n;
        }
        return n;
    }
};

} // namespace importtest
