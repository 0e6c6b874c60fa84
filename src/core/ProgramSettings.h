#pragma once

// The program's settings: one getter and one setter per setting over the
// workstation's store, the two numbered families (Ekiden legs, placing-table
// points), and the start-up copies that the run reads. A setter that cannot
// write reports message 10613 through the port it is given and returns false.

#include "core/Runtime.h"
#include "core/Settings.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace qp
{

class Interaction;
struct Session;

// A settings write waits for another writer's lock in steps of this length,
// the windows kept painted, and says so in the status bar once it has waited
// the moment after.
inline constexpr int kPasAttenteParametresMs = 50;
inline constexpr int kMomentAvantAvisParametresMs = 300;
// Said in the status bar while a settings write waits for another writer.
QString texteParametresOccupes();

// The same keys and items ordered by each key's leading number rounded to a
// whole number, ascending (1_Ekiden ... 10_Ekiden; a key without a number
// counts as 0). Nothing for an empty dictionary, when two keys share one
// number or when a number is out of a long's range.
template <typename T> std::optional<OrderedMap<T>> TrierDictionnaire(const OrderedMap<T> &dict);

// Value names, exactly as the store holds them.
namespace settingName
{
inline const QString Base = QStringLiteral("base");
inline const QString RepertoireDefaultImport = QStringLiteral("RepertoireDefaultImport");
inline const QString RepertoireDefaultExport = QStringLiteral("RepertoireDefaultExport");
inline const QString ModeTempsReel = QStringLiteral("Mode_Temps_Reel");
inline const QString OuvrirTypeCompet = QStringLiteral("Ouvrir_TypeCompet");
inline const QString OuvrirAnnee = QStringLiteral("Ouvrir_Annee");
inline const QString OuvrirLigue = QStringLiteral("Ouvrir_Ligue");
inline const QString OuvrirInterReg = QStringLiteral("Ouvrir_InterReg");
inline const QString DebutSaisonJour = QStringLiteral("DebutSaison_Jour");
inline const QString DebutSaisonMois = QStringLiteral("DebutSaison_Mois");
inline const QString ChgtCategJour = QStringLiteral("ChgtCateg_Jour");
inline const QString ChgtCategMois = QStringLiteral("ChgtCateg_Mois");
inline const QString ImgEtatG = QStringLiteral("ImgEtatg");
inline const QString ImgEtatD = QStringLiteral("ImgEtatd");
inline const QString ImgEtatP = QStringLiteral("ImgEtatp");
inline const QString MajLicence = QStringLiteral("MajLicence");
inline const QString MajClub = QStringLiteral("MajClub");
inline const QString IntervalMaj = QStringLiteral("IntervalMaj");
inline const QString DateArchivage = QStringLiteral("DateArchivage");
inline const QString TailleBdd = QStringLiteral("TailleBdd");
inline const QString ClubMaitre = QStringLiteral("ClubMaitre");
inline const QString TypeGestionCateg = QStringLiteral("TypeGestionCateg");
inline const QString MotDePasseReferentiel = QStringLiteral("MotDePasseReferentiel");
inline const QString MotDePasseExportPerf = QStringLiteral("MotDePasseExportPerf");
inline const QString TailleMaxDecompression = QStringLiteral("TailleMaxDecompression"); // in megabytes
inline const QString FamilleEkiden = QStringLiteral("Ekiden");                          // 1_Ekiden, 2_Ekiden, ...
inline const QString FamillePoints = QStringLiteral("PT");                              // 1_PT, 2_PT, ...
} // namespace settingName

// Copies of settings read at start-up: the opening dialog's filters and the
// real-time mode (start-up sequence); the season and category dates, the
// report pictures and the Ekiden legs (first-run defaults: leg value name ->
// label, leg value name -> distance text, in leg order).
struct StartupSettings {
    QString ouvrirTypeCompet;
    QString ouvrirAnnee;
    QString ouvrirLigue;
    QString ouvrirInterReg;
    bool modeTempsReel = false;
    qint16 debutSaisonJour = 0;
    qint16 debutSaisonMois = 0;
    qint16 chgtCategJour = 0;
    qint16 chgtCategMois = 0;
    QString imgEtatG;
    QString imgEtatD;
    QString imgEtatP;
    OrderedMap<QString> libelleEkiden;
    OrderedMap<QString> distanceEkiden;
};

class ProgramSettings
{
public:
    ProgramSettings() = default;
    // Over the store of that file (empty: the workstation's own store).
    explicit ProgramSettings(const QString &filePath) { open(filePath); }

    // Replaces the store by the one of that file (empty: the workstation's).
    void open(const QString &filePath);
    Settings &store() { return *m_store; }
    const Settings &store() const { return *m_store; }

    StartupSettings startup;
    // Called once before a write that waits for another writer says so in
    // the status bar (the start-up shows its main window then); may be empty.
    std::function<void()> avantAvisAttente;

    // One value's text, or the marker " " when missing.
    QString GetValeurRegistre(const QString &name) const;
    // Writes one value; false after reporting message 10613.
    bool SetValeurRegistre(Interaction &ui, const QString &text, const QString &name);

    QString GetBase() const;
    bool SetBase(Interaction &ui, const QString &path);
    QString GetRepertoireDefaultImport() const;
    // Stores the folder part of the chosen file, with its trailing separator.
    bool SetRepertoireDefaultImport(Interaction &ui, const QString &filePath);
    QString GetRepertoireDefaultExport() const;
    bool SetRepertoireDefaultExport(Interaction &ui, const QString &filePath);
    // True when the text, upper-cased, is "O".
    bool IsModeTempsReel() const;
    bool SetModeTempsReel(Interaction &ui, const QString &value);
    QString GetOuvrirTypeCompet() const;
    bool SetOuvrirTypeCompet(Interaction &ui, const QString &value);
    QString GetOuvrirAnnee() const;
    bool SetOuvrirAnnee(Interaction &ui, const QString &value);
    QString GetOuvrirLigue() const;
    bool SetOuvrirLigue(Interaction &ui, const QString &value);
    QString GetOuvrirInterReg() const;
    bool SetOuvrirInterReg(Interaction &ui, const QString &value);
    // Numeric settings: the leading number of the text (0 without one, and 0
    // for a number beyond the 16-bit range).
    qint16 GetDebutSaisonJour() const;
    bool SetDebutSaisonJour(Interaction &ui, qint16 value);
    qint16 GetDebutSaisonMois() const;
    bool SetDebutSaisonMois(Interaction &ui, qint16 value);
    qint16 GetChgtCategJour() const;
    bool SetChgtCategJour(Interaction &ui, qint16 value);
    qint16 GetChgtCategMois() const;
    bool SetChgtCategMois(Interaction &ui, qint16 value);
    QString GetImgEtatG() const;
    bool SetImgEtatG(Interaction &ui, const QString &path);
    QString GetImgEtatD() const;
    bool SetImgEtatD(Interaction &ui, const QString &path);
    QString GetImgEtatP() const;
    bool SetImgEtatP(Interaction &ui, const QString &path);
    QString GetMajLicence() const;
    bool SetMajLicence(Interaction &ui, const QString &date);
    QString GetMajClub() const;
    bool SetMajClub(Interaction &ui, const QString &date);
    QString GetIntervalMaj() const;
    bool SetIntervalMaj(Interaction &ui, const QString &days);
    QString GetDateArchivage() const;
    bool SetDateArchivage(Interaction &ui, const QString &date);
    QString GetTailleBdd() const;
    bool SetTailleBdd(Interaction &ui, const QString &size);
    QString GetClubMaitre() const;
    bool SetClubMaitre(Interaction &ui, const QString &value);
    QString GetTypeGestionCateg() const;
    bool SetTypeGestionCateg(Interaction &ui, const QString &value);
    // Password of the official reference package: the setting, or the
    // built-in default while it is missing or empty. Never written to a log.
    QString GetMotDePasseReferentiel() const;
    // Password of the performance export archives (written and read back):
    // the setting, or the built-in default while it is missing or empty.
    QString GetMotDePasseExportPerf() const;
    // Largest file taken out of a zip archive, in bytes: the setting
    // `TailleMaxDecompression` in megabytes, or 512 MB (room for the largest
    // licensee file) while it is missing or not a positive number.
    qint64 GetTailleMaxDecompression() const;

    // ClubMaitre as a truth value: a non-zero number is true, 0 false; "Vrai"
    // / "True" and "Faux" / "False" as such; anything else (missing included)
    // counts as the default, true.
    bool IsClubMaitre() const;
    // TypeGestionCateg holds "1" (veteran categories) or "2" (master categories).
    bool IsGestionCategVx() const;
    bool IsGestionCategMx() const;

    // Ekiden legs: leg value name (1_Ekiden ...) -> label or distance text,
    // in leg order; empty when the store cannot be read. A leg text without
    // "_" raises Argument ou appel de procédure incorrect (5) when the labels
    // are read.
    enum class PartieEkiden { Libelle = 0, Distance = 1 };
    OrderedMap<QString> GetDicoEkiden(PartieEkiden partie) const;
    OrderedMap<QString> GetListeParcoursEkiden() const;
    OrderedMap<QString> GetListeDistanceEkiden() const;
    // Replaces the whole leg family: each key's leading number names the leg
    // (n_Ekiden), its text is label "_" distance. False after a reported failure.
    bool SetDicoEkiden(Interaction &ui, const OrderedMap<QString> &labels, const OrderedMap<QString> &distances);
    bool SetListeParcoursEkiden(Interaction &ui, const OrderedMap<QString> &labels,
                                const OrderedMap<QString> &distances);

    // Placing-table points: "1P", "2P", ... -> points, ascending by place.
    OrderedMap<qint32> GetDicoPointsPlacingTable() const;
    OrderedMap<qint32> GetPointsPlacingTable() const;
    // Replaces the whole points family (n_PT from each key's leading number).
    bool SetDicoPointsPlacingTable(Interaction &ui, const OrderedMap<qint32> &points);
    bool SetPointsPlacingTable(Interaction &ui, const OrderedMap<qint32> &points);

private:
    qint16 readInt16(const QString &name) const;
    bool replaceFamily(Interaction &ui, const QString &family, const QList<QPair<QString, QString>> &values);

    std::unique_ptr<Settings> m_store;
};

// Password of the official reference package while the setting is missing.
inline const QString kMotDePasseReferentielDefaut = QStringLiteral("Rq7#pD2!");
// Password of the performance export archives while the setting is missing.
inline const QString kMotDePasseExportPerfDefaut = QStringLiteral("kq73-ruv48");

// The six default legs: labels and distances keyed 1_Ekiden to 6_Ekiden.
OrderedMap<QString> LibellesEkidenDefaut();
OrderedMap<QString> DistancesEkidenDefaut();

// Writes every missing default, loads the start-up copies of the first run
// and sets the session's menu level to 2. When TailleBdd is missing and the
// session's database file does not exist, raises Fichier introuvable (53).
void InitParametresDefaut(ProgramSettings &settings, Session &session, Interaction &ui);

// ---------------------------------------------------------------------------

template <typename T> std::optional<OrderedMap<T>> TrierDictionnaire(const OrderedMap<T> &dict)
{
    if (dict.isEmpty())
        return std::nullopt;
    QList<std::pair<qint32, qsizetype>> order;
    order.reserve(dict.size());
    for (qsizetype i = 0; i < dict.size(); ++i) {
        const std::optional<qint32> n = toLong(val(dict.at(i).first));
        if (!n)
            return std::nullopt;
        for (const auto &o : order)
            if (o.first == *n)
                return std::nullopt;
        order.append({*n, i});
    }
    std::sort(order.begin(), order.end());
    OrderedMap<T> out(dict.keyMode());
    for (const auto &o : order)
        out.insert(dict.at(o.second).first, dict.at(o.second).second);
    return out;
}

} // namespace qp
