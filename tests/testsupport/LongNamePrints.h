#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace qp
{
class Database;
}

namespace qp::printing
{
class cImpression;
}

namespace qp::reports
{
class ReportDesign;
}

namespace qp::test
{

// The people of the long-name prints, as the working database holds them.
namespace nomslongs
{
inline const QString kNomFontaine = QStringLiteral("DE LA FONTAINE-SAINT-ÉTIENNE");
inline const QString kPrenomFontaine = QStringLiteral("Jean-Édouard");
inline const QString kNomLeveque = QStringLiteral("LÉVÊQUE-DUPONT-MONTMORENCY");
inline const QString kPrenomLeveque = QStringLiteral("François-Xavier");
inline const QString kNationaliteLeveque = QStringLiteral("(Mar)");
inline const QString kClubBoulogne = QStringLiteral("ATHLÉTIC CLUB DE BOULOGNE-BILLANCOURT");
inline const QString kEquipeBoulogne1 = kClubBoulogne + QStringLiteral(" 1");
inline const QString kEquipeRueil = QStringLiteral("UNION ATHLÉTIQUE DE RUEIL-MALMAISON 1");
// The road race competition, on Sunday 12 January 2025, and its event.
inline const QString kCompetition =
    QStringLiteral("Championnat départemental de cross-country et de courses hors stade des Hauts-de-Seine");
inline const QString kLieu = QStringLiteral("Boulogne-Billancourt, parc départemental de l'Île Saint-Germain");
inline const QString kTitre = QStringLiteral("Qualificatif pour les championnats régionaux d'Île-de-France");
inline const QString kOrganisateur = QStringLiteral("Athlétic Club de Boulogne-Billancourt et comité départemental");
inline const QString kEpreuve = QStringLiteral("Courses hors stade du dimanche matin");
} // namespace nomslongs

// Every print of the program made with the names a real race brings: long
// French names with accents and hyphens, foreign nationalities, one club
// with two teams, long race, event, filter and club names, times over an
// hour, DNF, DQ and a hors-concours athlete. A working database holds a road
// race competition (its results, teams, lap details of a 24-hour race,
// entries, qualified, records, podiums, jury, transferred athletes and
// qualifiables) and an Ekiden competition; each print is asked of the
// program's own printed object, which shapes its design and fills the print
// database as it does for the user.
class ImpressionsNomsLongs
{
public:
    ImpressionsNomsLongs();
    ~ImpressionsNomsLongs();
    ImpressionsNomsLongs(const ImpressionsNomsLongs &) = delete;
    ImpressionsNomsLongs &operator=(const ImpressionsNomsLongs &) = delete;

    // The prints, each design at least once and the designs whose captions
    // or sections change at run time once per state: "crptResultat_Ind, une
    // course", "crptEtiquette_3_8, étiquettes de sorte 2"...
    QStringList noms() const;
    // The design a print is made with ("crptResultat_Ind").
    QString etat(const QString &nom) const;
    // Prepares the print: the design the program shaped, the print database
    // of moteur() filled; none when the program printed nothing (its
    // messages then in `faute`). Failures are thrown (qp::Error).
    reports::ReportDesign *preparer(const QString &nom, QString &faute);

    printing::cImpression &moteur();
    Database &db();

private:
    struct Donnees;
    std::unique_ptr<Donnees> d;
};

} // namespace qp::test
