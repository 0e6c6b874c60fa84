#pragma once

// The qualifiables' side of their file exchange: an import table's rows
// matched, completed and stored in tQualifiable, and the rows shown written
// out in the exchange text.

#include "exchange/Qualifiables.h"
#include "qualification/CompletionQualifiable.h"
#include "qualification/RequeteQualifiables.h"

#include <QSet>
#include <functional>

namespace qp::qualification
{

// The columns an import reads (lower case), in the export vocabulary's order.
QStringList GetColChpImport();

// The columns a source must hold.
const QStringList &colonnesRequises();

class EchangeQualifiables : public exchange::ProprietaireQualifiables
{
public:
    // `etat` the window's state (filter, sort, level) at the time of the
    // call; `options` the completion's settings.
    EchangeQualifiables(Database &db, std::function<EtatQualifiables()> etat,
                        std::function<OptionsCompletion()> options);

    // Each row of the table matched with a stored row of the same athlete,
    // event and race (replaced only by a strictly better performance),
    // completed and stored with the window's level. A column that cannot be
    // written gives one "Ligne: n -> column : reason" line and refuses its
    // row: nothing of it is written, it counts invalid; so does a row that
    // cannot be stored. A performance is digits alone. Each stored row's key ("125C") is handed
    // back once. A source lacking a column the match needs is refused as a
    // whole (Error naming it). Database failures are thrown.
    void ImportDonnee(exchange::ImportRun &run, exchange::ImportTable &table, QString &texteErreurs,
                      QStringList &enregistrements) override;
    // The rows shown, in their order; `duree` "1" for a fixed-duration race.
    qint64 ExporterDonnee(exchange::ExchangeWriter &writer, const OrderedMap<QString> &colonnes,
                          const std::function<void(int)> &progression) override;

private:
    Database &m_db;
    std::function<EtatQualifiables()> m_etat;
    std::function<OptionsCompletion()> m_options;
};

// The row numbers of the keys an import hands back ("C" and the number).
QSet<qint64> lignesImportees(const QStringList &cles);

} // namespace qp::qualification
