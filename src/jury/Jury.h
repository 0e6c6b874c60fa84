#pragma once

// The officials of a competition (tJury), the lists the jury window offers
// (functions and sub-domains of tJuryQualif, qualities of tDEO, licensees'
// names, the competition's days) and the writes of the window: the save of
// one official with the reference rows a typed value adds, deletion and
// duplication. Each write is one transaction; failures are thrown (qp::Error).

#include "database/RowWriter.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace qp
{
class Database;
}

namespace qp::jury
{

// One row of tJury with its club's name. An empty licence, club or league
// is stored Null.
struct Jury {
    qint32 noJury = 0;
    qint32 noCompetition = 0;
    QString noLicence;
    QString noClub;
    QString noLigue;
    QString nom;
    QString prenom;
    QString fonction;
    QString sousDomaine;
    QString qualite;
    std::optional<qint32> ordreEditFonction;
    std::optional<qint32> ordreEditSousDomaine;
    std::optional<QDate> dateJury;
    QString nomClub; // read only: NomClub of the official's club

    static Jury depuisLigne(const QVariantMap &ligne);
    bool operator==(const Jury &) const = default;
};

// Kinds of tJuryQualif rows.
enum class TypeDonnee : quint8 { Fonction = 0, SousDomaine = 1 };

// First order given to a value typed by a user, after the delivered ones.
inline constexpr qint32 kPremierOrdreSaisi = 10000;

// The competition's officials in number order.
QList<Jury> ChargerJury(Database &db, qint32 noCompetition);
std::optional<Jury> LireJury(Database &db, qint32 noJury);

// A function or sub-domain of the list: its label and print order.
struct ElementQualif {
    QString libelle;
    qint32 ordreEdit = 0;
};
QList<ElementQualif> ListeJuryQualif(Database &db, TypeDonnee type);

// The qualities offered for a licence, "ABR - Libellé du titre": those of
// the licence when it holds some, else every distinct quality.
QStringList ListeQualites(Database &db, const QString &licence);
// Whether the licence holds a qualification.
bool ExisteDEO(Database &db, const QString &licence);
// Names (capitals) of the licensees who hold a qualification.
QStringList ListeNoms(Database &db);
// First names of the licensees of a name, every licensee's without a name,
// in capitals.
QStringList ListePrenoms(Database &db, const QString &nom);
// The first licence of a name (and first name when given); empty when none.
QString GetLicenceParNom(Database &db, const QString &nom, const QString &prenom);
// The competition's days: its start and the days after, one per day of the
// competition (one for 0 or 1 day); none without a start date.
QList<QDate> JoursCompetition(Database &db, qint32 noCompetition);

// A club of tClub.
struct ClubJury {
    QString noClub;
    QString nomClub;
    QString noLigue;
};
QList<ClubJury> ListeClubs(Database &db);                             // by name
std::optional<ClubJury> ClubParNom(Database &db, const QString &nom); // the first of that name

// An official's licensee as the jury file completes him: names and club,
// and the league of his club's row when the competition uses master clubs,
// else of its master club's row (the club's own when it has none); no
// league when the club is unknown.
struct LicencieJury {
    QVariant nom;
    QVariant prenom;
    QVariant noClub;
    std::optional<QVariant> noLigue;
};
std::optional<LicencieJury> LicencieDuJury(Database &db, const QString &licence, bool clubMaitre);

// The day after `jour` among `jours`: the first when `jour` is the last
// day or none of them; the only one of a single day; nothing without days.
std::optional<QDate> JourSuivant(const QList<QDate> &jours, const std::optional<QDate> &jour);

// What the frame holds when it is saved.
struct SaisieJury {
    QString licence;
    QString nom;
    QString prenom;
    QString noClub; // empty: no club
    QString fonction;
    QString sousDomaine;
    QString qualite; // "ABR - Libellé", or empty
    std::optional<QDate> date;
    QString noLigue;
    bool operator==(const SaisieJury &) const = default;
};

// The message of a quality typed in another form.
QString messageFormatQualite();
// The abbreviation of a quality text, upper-cased: what stands before its
// first " - " (at most 4 characters); empty for an empty text; nothing when
// the text has no separator or a longer abbreviation.
std::optional<QString> AbreviationQualite(const QString &texte);

struct Enregistrement {
    enum class Issue {
        Enregistre,     // the row is written
        FormatQualite,  // refused before anything was written
        OfficielDisparu // the official edited is no longer in the table: nothing written
    };
    Issue issue = Issue::Enregistre;
    qint32 noJury = 0;
    bool fonctionAjoutee = false;
    bool sousDomaineAjoute = false;
    bool qualiteAjoutee = false;
    QString abreviation; // the quality stored
};

// Saves the frame as the official `noJury` of the competition, or as a new
// one when `noJury` is empty; the typed function, sub-domain and quality the
// lists lack are added first, in the same transaction, an empty text as any
// other (an empty label, the next order); a text of blanks alone is an
// empty text. Given `avant`, the frame as it showed the official, a stored
// official gets only the fields the user changed since (the others keep
// their stored values).
Enregistrement EnregistrerJury(Database &db, qint32 noCompetition, std::optional<qint32> noJury,
                               const SaisieJury &saisie, const SaisieJury *avant = nullptr,
                               const schema::FieldValues *lu = nullptr);

// The label and order of a function or sub-domain, the row added when the
// list lacks it (its first character upper-cased, the order after every
// value typed before). Runs inside the caller's transaction.
struct Qualif {
    QString libelle;
    std::optional<qint32> ordreEdit;
    bool ajoute = false;
};
Qualif GetJuryQualif(Database &db, TypeDonnee type, const QString &texte);
qint32 GetOrdreEditJuryQualif(Database &db, TypeDonnee type);

// Given `lu`, the row as the frame read it, the fields changed are written
// only while the row still holds what was read of them: else the collision
// is thrown (schema::collisionOf), nothing written; the function and the
// sub-domain left alone are brought in step with their lists only while the
// row still holds them as read.
//
// Deletes the officials, in one transaction. Given `lus` (the rows as the
// list read them, by number), an official another workstation changed since
// is not deleted unseen: he is kept (`changes`: the caller tells it,
// schema::notDeleted) and the others deleted all the same; one deleted
// there is gone as asked.
struct SuppressionJury {
    qsizetype supprimes = 0; // deleted, or gone already
    QList<qint32> changes;   // kept: changed elsewhere since read
};
SuppressionJury SupprimerJury(Database &db, const QList<qint32> &noJurys,
                              const QHash<qint32, schema::FieldValues> &lus = {});
// The official's row as stored now; nothing when gone.
std::optional<schema::FieldValues> LireLigneJury(Database &db, qint32 noJury);
// The frame's boxes as an official shows in them, each caption with its
// value.
schema::ShownValues valeursAffichees(const SaisieJury &saisie);
// Copies each official, in one transaction, to the day after his day among
// `jours`; answers the last copy's number, nothing when none was copied.
std::optional<qint32> DupliquerJury(Database &db, const QList<qint32> &noJurys, const QList<QDate> &jours);

// The day as the window and the file write it, dd/MM/yyyy.
QString texteJour(const QDate &jour);

} // namespace qp::jury
