#pragma once

// The program's layer of the settings store (mRegistre): one getter and one
// setter per setting, the two numbered families (Ekiden legs, placing-table
// points), and the first-run defaults with their start-up copies (mMain).
// Failures are reported through the central error handler; a setter returns
// false when the value could not be written.

#include "core/AppContext.h"
#include "core/Runtime.h"

#include <QString>
#include <algorithm>
#include <optional>

namespace qp
{

namespace mFonction
{
// The same keys and items ordered by the numeric value of each key's leading
// number, ascending (1_Ekiden ... 10_Ekiden). Nothing when a key's number is
// not above 0 or two keys share one number.
template <typename T> std::optional<OrderedMap<T>> TrierDictionnaire(const OrderedMap<T> &dict);
} // namespace mFonction

namespace mRegistre
{

// Value names, exactly as the store holds them.
namespace nom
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
inline const QString FamilleEkiden = QStringLiteral("Ekiden"); // 1_Ekiden, 2_Ekiden, ...
inline const QString FamillePoints = QStringLiteral("PT");     // 1_PT, 2_PT, ...
} // namespace nom

// One value's text, or the marker " " when missing; "" after a reported failure.
QString GetValeurRegistre(const AppContext &ctx, const QString &name);
// Writes one value; false after a reported failure (message 10613).
bool SetValeurRegistre(const AppContext &ctx, const QString &text, const QString &name);

QString GetBase(const AppContext &ctx);
bool SetBase(const AppContext &ctx, const QString &path);
QString GetRepertoireDefaultImport(const AppContext &ctx);
// Stores the folder part of the chosen file, with its trailing separator.
bool SetRepertoireDefaultImport(const AppContext &ctx, const QString &filePath);
QString GetRepertoireDefaultExport(const AppContext &ctx);
bool SetRepertoireDefaultExport(const AppContext &ctx, const QString &filePath);
// True when the text, upper-cased, is "O".
bool IsModeTempsReel(const AppContext &ctx);
bool SetModeTempsReel(const AppContext &ctx, const QString &value);
QString GetOuvrirTypeCompet(const AppContext &ctx);
bool SetOuvrirTypeCompet(const AppContext &ctx, const QString &value);
QString GetOuvrirAnnee(const AppContext &ctx);
bool SetOuvrirAnnee(const AppContext &ctx, const QString &value);
QString GetOuvrirLigue(const AppContext &ctx);
bool SetOuvrirLigue(const AppContext &ctx, const QString &value);
QString GetOuvrirInterReg(const AppContext &ctx);
bool SetOuvrirInterReg(const AppContext &ctx, const QString &value);
// Numeric settings: the leading number of the text (0 without one, and 0 for
// a number beyond the 16-bit range).
qint16 GetDebutSaisonJour(const AppContext &ctx);
bool SetDebutSaisonJour(const AppContext &ctx, qint16 value);
qint16 GetDebutSaisonMois(const AppContext &ctx);
bool SetDebutSaisonMois(const AppContext &ctx, qint16 value);
qint16 GetChgtCategJour(const AppContext &ctx);
bool SetChgtCategJour(const AppContext &ctx, qint16 value);
qint16 GetChgtCategMois(const AppContext &ctx);
bool SetChgtCategMois(const AppContext &ctx, qint16 value);
QString GetImgEtatG(const AppContext &ctx);
bool SetImgEtatG(const AppContext &ctx, const QString &path);
QString GetImgEtatD(const AppContext &ctx);
bool SetImgEtatD(const AppContext &ctx, const QString &path);
QString GetImgEtatP(const AppContext &ctx);
bool SetImgEtatP(const AppContext &ctx, const QString &path);
QString GetMajLicence(const AppContext &ctx);
bool SetMajLicence(const AppContext &ctx, const QString &date);
QString GetMajClub(const AppContext &ctx);
bool SetMajClub(const AppContext &ctx, const QString &date);
QString GetIntervalMaj(const AppContext &ctx);
bool SetIntervalMaj(const AppContext &ctx, const QString &days);
QString GetDateArchivage(const AppContext &ctx);
bool SetDateArchivage(const AppContext &ctx, const QString &date);
QString GetTailleBdd(const AppContext &ctx);
bool SetTailleBdd(const AppContext &ctx, const QString &size);
QString GetClubMaitre(const AppContext &ctx);
bool SetClubMaitre(const AppContext &ctx, const QString &value);
QString GetTypeGestionCateg(const AppContext &ctx);
bool SetTypeGestionCateg(const AppContext &ctx, const QString &value);

// Password of the official reference package: the setting, or the built-in
// default while it is missing or empty. Never written to a log.
inline const QString kMotDePasseReferentielDefaut = QStringLiteral("Rq7#pD2!");
QString GetMotDePasseReferentiel(const AppContext &ctx);

// Ekiden legs: leg value name (1_Ekiden ...) -> label (mode 0) or distance
// text (mode 1), in leg order; empty when the store cannot be read. A leg
// text without "_" read in mode 0 raises Argument ou appel de procédure
// incorrect (5) to the caller.
OrderedMap<QString> GetDicoEkiden(const AppContext &ctx, int mode);
OrderedMap<QString> GetListeParcoursEkiden(const AppContext &ctx);
OrderedMap<QString> GetListeDistanceEkiden(const AppContext &ctx);
// Replaces the whole leg family: each key's leading number names the leg
// (n_Ekiden), its text is label "_" distance. False after a reported failure.
bool SetDicoEkiden(const AppContext &ctx, const OrderedMap<QString> &labels, const OrderedMap<QString> &distances);
bool SetListeParcoursEkiden(const AppContext &ctx, const OrderedMap<QString> &labels,
                            const OrderedMap<QString> &distances);

// Placing-table points: "1P", "2P", ... -> points, ascending by place.
OrderedMap<qint32> GetDicoPointsPlacingTable(const AppContext &ctx);
OrderedMap<qint32> GetPointsPlacingTable(const AppContext &ctx);
// Replaces the whole points family (n_PT from each key's leading number).
bool SetDicoPointsPlacingTable(const AppContext &ctx, const OrderedMap<qint32> &points);
bool SetPointsPlacingTable(const AppContext &ctx, const OrderedMap<qint32> &points);

} // namespace mRegistre

namespace mMain
{
// ClubMaitre as a truth value: a non-zero number is true, 0 false; "Vrai" /
// "True" and "Faux" / "False" as such; anything else (missing included)
// counts as the default, true.
bool IsClubMaitre(const AppContext &ctx);
// TypeGestionCateg holds "1" / "2".
bool IsGestionCategVx(const AppContext &ctx);
bool IsGestionCategMx(const AppContext &ctx);

// The six default legs: labels and distances keyed 1_Ekiden to 6_Ekiden.
OrderedMap<QString> LibellesEkidenDefaut();
OrderedMap<QString> DistancesEkidenDefaut();

// Writes every missing default and loads the start-up copies into the
// context; sets the menu level to 2. Needs ctx.databasePath: when TailleBdd is
// missing and that file does not exist, raises Fichier introuvable (53).
void InitParametresDefaut(AppContext &ctx);
} // namespace mMain

// ---------------------------------------------------------------------------

template <typename T> std::optional<OrderedMap<T>> mFonction::TrierDictionnaire(const OrderedMap<T> &dict)
{
    QList<std::pair<double, qsizetype>> order;
    order.reserve(dict.size());
    for (qsizetype i = 0; i < dict.size(); ++i) {
        const double n = val(dict.at(i).first);
        if (!(n > 0))
            return std::nullopt;
        for (const auto &o : order)
            if (o.first == n)
                return std::nullopt;
        order.append({n, i});
    }
    std::sort(order.begin(), order.end());
    OrderedMap<T> out(dict.keyMode());
    for (const auto &o : order)
        out.insert(dict.at(o.second).first, dict.at(o.second).second);
    return out;
}

} // namespace qp
