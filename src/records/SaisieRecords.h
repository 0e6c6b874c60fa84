#pragma once

// The reference records as the records window keeps them by hand: the
// filtered list, one record read, checked and saved, deleted.

#include "database/RowWriter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::records
{

// The filters of the list; an empty text filters nothing. The family is a
// family code of tEpreuve ("ttes" filters nothing either).
struct FiltreRecords {
    QString famille;
    QString categorie;
    QString sexe;
    QString niveau;
    QString rattachement;
};

// A record of tRecord with its event's name and family (empty when the event
// is not in tEpreuve).
struct LigneRecord {
    qint32 noRecord = 0;
    QString codeAppel;
    QString nomEpreuve;
    QString codeFamille;
    QString categorie;
    QString sexe;
    QString niveau;
    QString rattachement;
    QString chrono;
    QString performance;
    QVariant performanceN;
    QString nom;
    QString prenom;
    QString nomClub;
    QDate dateRecord;
};

// The records of the filters, by event code, category, sex and level.
QList<LigneRecord> ListeRecords(Database &db, const FiltreRecords &filtre);
std::optional<LigneRecord> LireRecord(Database &db, qint32 noRecord);

// A record as the update frame gives it.
struct RecordSaisi {
    std::optional<qint32> noRecord; // nothing: a new record
    QString codeAppel;
    QString categorie;
    QString sexe;
    QString niveau;
    QString rattachement;
    QString chrono;
    QString performance; // as shown, in the event's mask
    QString nom;
    QString prenom;
    QString nomClub;  // cut to its first 100 characters
    QDate dateRecord; // invalid: none
};

// Why a record cannot be saved: the message, the field to correct.
struct RefusRecord {
    QString message;
    QString champ;
    bool operator==(const RefusRecord &) const = default;
};

// What the table would refuse (no event, category or sex, a text longer
// than its field); nothing when the record can be saved.
std::optional<RefusRecord> ControleRecord(const RecordSaisi &record);

// Saves the record (checked first: a refusal is thrown as message 714's
// error with its text) and answers its number: a new one when the record's
// row is gone. The numeric performance is
// the digits of the text (99999999 when it holds none), signed by the
// event's sort order: as they are for "C", negative otherwise.
// Given `lu`, the record as the window read and showed it, only what was
// changed since is written, while the row still holds what was read of it:
// another workstation's change there throws the collision
// (schema::collisionOf), nothing written. A row deleted meanwhile is still
// added as a new one.
struct RecordLu {
    RecordSaisi montre;
    schema::FieldValues ligne;
};
qint32 EnregistrerRecord(Database &db, const RecordSaisi &record, const std::optional<RecordLu> &lu = std::nullopt);
// Given `lu`, only while the row still holds what was read of it (one
// deleted elsewhere is gone as asked).
void SupprimerRecord(Database &db, qint32 noRecord, const std::optional<RecordLu> &lu = std::nullopt);
// The record's row as stored now, with `montre`, what the window shows of it.
std::optional<RecordLu> LireRecordLu(Database &db, qint32 noRecord, const RecordSaisi &montre);
// The update frame's boxes as a record shows in them, each caption with its
// value.
schema::ShownValues valeursAffichees(const RecordSaisi &record);

// The mask a performance is typed in: the event's mask, less its last "x"
// for a manual timing ("M"); empty for a timing kind other than "E", "M" or
// none.
QString GetFormatPerfChrono(const QString &masque, const QString &chrono);

// An event of tEpreuve as the update frame offers it.
struct EpreuveRecord {
    QString codeAppel;
    QString nomEpreuve;
};
// Every event of tEpreuve, by call code.
QList<EpreuveRecord> EpreuvesRecord(Database &db);

// The mask and the timing kind (Null when not given) of the event of that
// call code; nothing when tEpreuve has no such event.
struct FormatEpreuveRecord {
    QString formatPerf;
    QVariant chrono;
};
std::optional<FormatEpreuveRecord> LireFormatEpreuve(Database &db, const QVariant &codeAppel);

// "0 record", "1 record", "2 records".
QString TexteNbRecords(int n);

} // namespace qp::records
