/*
 * Prepares the printed statistics: a table computed by the rules layer is laid out on the report
 * design and then copied into the print base. The two preparation functions follow the same path:
 * compute the table, stop with false if there is none, turn the paper, place the headings and
 * columns, create the print tables and write their rows in a transaction. The paper has to be
 * turned before anything is placed, since the positions come from its width. Rows are written by
 * position, so the order of the values must follow the order in which the fields are declared.
 */
#include "model/competition/ImpressionStatistiques.h"

#include "database/SchemaTypes.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"
#include "rules/TableauxStatistiques.h"

#include <algorithm>

namespace qp::competition
{

using printing::TableImpression;
using printing::TypeImpression;
using schema::FieldDef;

namespace
{

constexpr int kColonnesQualifiable = 17; // 16 races and the total
constexpr int kColonnesPortrait = 16;    // more columns print on a landscape page
// Each column takes two fields, qualified then not qualified, so a level spans 2 x 17 = 34 fields.
constexpr int kChampsParNiveau = 2 * kColonnesQualifiable;

// The fields are numbered from 0: the prefix "chp" with a count of 3 gives chp0, chp1 and chp2.
QList<FieldDef> champsTexte(const QString &prefixe, int nombre, int taille)
{
    QList<FieldDef> champs;
    for (int i = 0; i < nombre; ++i)
        champs << FieldDef::text(prefixe + QString::number(i), taille, true);
    return champs;
}

rules::FiltreStat filtreDe(const printing::PrintRequest &demande)
{
    rules::FiltreStat f;
    // An empty challenge leaves the filter at its default instead of setting an empty type.
    if (!demande.impChallenge.isEmpty())
        f.typeParticipant = demande.impChallenge;
    return f;
}

// The paper's width between the margins (the margins of the last print:
// the dialog sets them after the preparation).
int largeurUtile(const reports::ReportDesign &etat)
{
    return int(etat.paperSize().width() - etat.LeftMargin - etat.RightMargin);
}

// Twips between two columns, and between the label and the first: the
// numbers of two columns never read as one.
constexpr int kEcartColonnes = 100;

// Places the objects of the used columns (each name pattern with the
// column's number) side by side after the label, at most `max` twips wide,
// and hides the others; smaller print in narrow columns.
void placerColonnes(reports::ReportDesign &etat, const QStringList &prefixes, int libelle, int utilisees, int total,
                    int max)
{
    // With 10800 twips of usable width, a label of 2800 and 10 columns, each gets 8000 / 10 = 800
    // twips and print size 8; 16 columns get 500 and size 7, 20 get 400 and size 6. Counting at
    // least one column avoids a division by zero in a table without headings.
    const int largeur = std::clamp((largeurUtile(etat) - libelle) / std::max(utilisees, 1), 200, max);
    const double taille = largeur >= 600 ? 8 : largeur >= 420 ? 7 : 6;
    for (int n = 0; n < total; ++n)
        for (const QString &prefixe : prefixes) {
            const QString nom = prefixe.arg(n);
            // The gap is taken from the column's own share, so the pitch stays `largeur`. With a
            // label of 2800 and a share of 800, column 3 starts at 2800 + 2400 + 100 = 5300 and is
            // 700 wide.
            etat.setLeft(nom, libelle + n * largeur + kEcartColonnes);
            etat.setWidth(nom, largeur - kEcartColonnes);
            etat.setFontSize(nom, taille);
            // The design holds objects for `total` columns, so those past the used ones must be
            // hidden or they would print empty to the right.
            etat.setSuppress(nom, n >= utilisees);
        }
}

// The heading lines and rules across the paper as it is turned.
void placerTitres(reports::ReportDesign &etat, const QStringList &regles)
{
    const int utile = largeurUtile(etat);
    etat.setLeft(QStringLiteral("ImageDroite"), utile - 1200);
    for (const QString &nom :
         {QStringLiteral("Champ1"), QStringLiteral("Champ2"), QStringLiteral("Champ3"), QStringLiteral("Champ4")})
        etat.setWidth(nom, utile - 2600);
    etat.setWidth(QStringLiteral("Champ5"), utile);
    // Aligns the page text with the right margin: 10800 usable twips and a width of 1500 put it at
    // 9300. The design must have an object of this name.
    etat.setLeft(QStringLiteral("TextePage"), utile - etat.object(QStringLiteral("TextePage"))->width);
    for (const QString &nom : regles)
        etat.setWidth(nom, utile);
}

// Maps the print code to its table. The challenge filter is passed on for the levels only, and a
// code not handled here, such as StatQualifiable, gives no table, on which the caller returns
// false.
std::optional<rules::TableauStat> tableauDe(Database &db, const printing::PrintRequest &demande)
{
    const qint32 no = demande.noCompetition;
    switch (demande.code) {
    case TypeImpression::StatEngageEpreuve:
        return rules::TableauStatCategorie(db, no, rules::StatCategorie::EngageEpreuve);
    case TypeImpression::StatEngageEquipe:
        return rules::TableauStatCategorie(db, no, rules::StatCategorie::EngageEquipe);
    case TypeImpression::StatArrivantCourse:
        return rules::TableauStatCategorie(db, no, rules::StatCategorie::ArrivantCourse);
    case TypeImpression::StatArrivantEquipe:
        return rules::TableauStatCategorie(db, no, rules::StatCategorie::ArrivantEquipe);
    case TypeImpression::StatChallengeCourse:
        return rules::TableauStatTypePart(db, no, rules::StatTypePart::Course);
    case TypeImpression::StatChallengeEquipe:
        return rules::TableauStatTypePart(db, no, rules::StatTypePart::Equipe);
    case TypeImpression::StatNiveau:
        return rules::TableauStatNiveau(db, no, filtreDe(demande));
    default:
        return std::nullopt;
    }
}

} // namespace

QString TitreStatistique(TypeImpression code, const QString &challenge)
{
    QString titre;
    switch (code) {
    case TypeImpression::StatEngageEpreuve:
        titre = QStringLiteral("Nombre d'engagé(e)s par épreuve et par catégories");
        break;
    case TypeImpression::StatEngageEquipe:
        titre = QStringLiteral("Nombre d'engagé(e)s par équipe et par catégories");
        break;
    case TypeImpression::StatArrivantCourse:
        titre = QStringLiteral("Nombre d'arrivants par course et par catégories");
        break;
    case TypeImpression::StatArrivantEquipe:
        titre = QStringLiteral("Nombre d'arrivants par équipe et par catégories");
        break;
    case TypeImpression::StatChallengeCourse:
        titre = QStringLiteral("Nombre d'étrangers, de mutés et challenges par course");
        break;
    case TypeImpression::StatChallengeEquipe:
        titre = QStringLiteral("Nombre d'étrangers, de mutés et challenges par équipe");
        break;
    case TypeImpression::StatNiveau:
        titre = QStringLiteral("Niveau des courses sur la compétition");
        break;
    case TypeImpression::StatQualifiable:
        titre = QStringLiteral("Nombre de qualifiables par structure et par course");
        break;
    default:
        // An unknown code gets an empty title, without the challenge suffix.
        return {};
    }
    // Only the levels and the qualifiables are printed for one challenge.
    if ((code == TypeImpression::StatNiveau || code == TypeImpression::StatQualifiable) && !challenge.isEmpty())
        titre += QStringLiteral(" - Challenge : ") + challenge;
    return titre;
}

bool PreparerStatistiques(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                          reports::ReportDesign &etat)
{
    // Computed before the design or the print base is touched, so a refusal leaves both as they
    // were.
    const std::optional<rules::TableauStat> tableau = tableauDe(db, demande);
    if (!tableau)
        return false;

    // The status and challenge columns have long headings: their own band.
    const bool typesPart =
        demande.code == TypeImpression::StatChallengeCourse || demande.code == TypeImpression::StatChallengeEquipe;
    // The two layouts exclude each other: sections 3 and 5 show for the status and challenge
    // tables, sections 6 and 10 for the others.
    etat.setSuppress(QStringLiteral("Section3"), !typesPart);
    etat.setSuppress(QStringLiteral("Section5"), !typesPart);
    etat.setSuppress(QStringLiteral("Section6"), typesPart);
    etat.setSuppress(QStringLiteral("Section10"), typesPart);
    // The layout is that of one block: a wider table goes on in further blocks that use the same
    // columns, so columns are placed for the first block only.
    const int colonnes = int(std::min<qsizetype>(tableau->entetes.size(), kColonnesParBloc));
    // A wide table is printed across the page.
    etat.setPaperOrientation(colonnes > kColonnesPortrait ? QPageLayout::Landscape : QPageLayout::Portrait);
    placerTitres(etat, {QStringLiteral("Ligne1"), QStringLiteral("Ligne2"), QStringLiteral("Ligne3")});
    placerColonnes(etat,
                   {QStringLiteral("Entete%1"), QStringLiteral("EnteteB%1"), QStringLiteral("Valeur%1"),
                    QStringLiteral("ValeurT%1")},
                   etat.object(QStringLiteral("Rupture"))->width, colonnes, kColonnesParBloc, 1100);

    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, printing::EnteteCompetition::lire(db, demande.noCompetition),
                         {TitreStatistique(demande.code, demande.impChallenge)});
    const FieldDef rupture = FieldDef::text(QStringLiteral("rupture"), 50, true);
    base.CreerTableImpression(TableImpression::tImprime12,
                              QList<FieldDef>{rupture} + champsTexte(QStringLiteral("chp"), kColonnesParBloc, 100));
    // Each row carries the headings of its own block as well as its values, because a later block
    // has other headings than the single row of tImprime12. The values written below follow this
    // order: rupture, chp, bloc, entete, total.
    base.CreerTableImpression(TableImpression::tImprime1,
                              QList<FieldDef>{rupture} + champsTexte(QStringLiteral("chp"), kColonnesParBloc, 10),
                              QList<FieldDef>{FieldDef::of(QStringLiteral("bloc"), schema::FieldType::Integer)} +
                                  champsTexte(QStringLiteral("entete"), kColonnesParBloc, 100) +
                                  QList<FieldDef>{FieldDef::of(QStringLiteral("total"), schema::FieldType::Integer)});

    Database &impression = base.bdd();
    Transaction t(impression);
    {
        // The headings of the first block, as the report's heading row.
        QVariantList entete{QString()};
        // Missing headings are filled with Null so that the row has a value for each field of the
        // table.
        for (int n = 0; n < kColonnesParBloc; ++n)
            entete << (n < tableau->entetes.size() ? QVariant(tableau->entetes[n]) : QVariant());
        base.ecrire(TableImpression::tImprime12)->ajouterLigne(entete);
    }
    // Every row once per block of 32 columns, its label repeated.
    const auto ecriture = base.ecrire(TableImpression::tImprime1);
    const qsizetype total = tableau->entetes.size();
    // With 40 headings and blocks of 32, block 1 covers columns 0 to 31 and block 2 columns 32 to
    // 39 followed by 24 Nulls. The rows of one block are all written before those of the next. A
    // table without headings writes no rows here.
    for (qsizetype debut = 0, bloc = 1; debut < total; debut += kColonnesParBloc, ++bloc) {
        for (const rules::TableauStat::Ligne &l : tableau->lignes) {
            QVariantList valeurs{l.rupture};
            // The test on `total` separates columns that do not exist, left Null, from those of a
            // row with too few values, where value(n) gives a default.
            for (qsizetype n = debut; n < debut + kColonnesParBloc; ++n)
                valeurs << (n < total ? QVariant(l.valeurs.value(n)) : QVariant());
            valeurs << QVariant(qint32(bloc));
            for (qsizetype n = debut; n < debut + kColonnesParBloc; ++n)
                valeurs << (n < total ? QVariant(tableau->entetes[n]) : QVariant());
            // The flag is stored as a number: -1 for a total row, 0 for an ordinary one.
            valeurs << QVariant(l.total ? -1 : 0);
            ecriture->ajouterLigne(valeurs);
        }
    }
    t.commit();
    return true;
}

bool PreparerStatQualifiable(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                             reports::ReportDesign &etat)
{
    const rules::FiltreStat filtre = filtreDe(demande);
    // The teams' rows are the long part: the progress display follows them.
    const std::optional<rules::TableauQualifiable> tableau =
        rules::TableauStatQualifiable(db, demande.noCompetition, filtre, [&moteur](qsizetype fait, qsizetype total) {
            moteur.avancerAttente(fait, total);
        });
    if (!tableau)
        return false;

    // Here the request decides the orientation, whereas the other statistics derive it from the
    // number of columns.
    etat.setPaperOrientation(demande.orientation);
    placerTitres(etat, {QStringLiteral("Ligne1")});
    QStringList prefixes{QStringLiteral("Entete%1")};
    // The underscore keeps the level's digit away from the placeholder: "Q%1_0" with column 3
    // becomes "Q3_0", but "Q%10" would be read as placeholder 10. Each column thus places its
    // heading and six values, two for each of the three levels.
    for (int niveau = 0; niveau < 3; ++niveau)
        prefixes << QStringLiteral("Q%1_") + QString::number(niveau)
                 << QStringLiteral("NQ%1_") + QString::number(niveau);
    // The label's width comes from Libelle0, which must exist in the design. Columns may grow to
    // 1400 twips, as there are at most 17 of them.
    placerColonnes(etat, prefixes, etat.object(QStringLiteral("Libelle0"))->width, int(tableau->entetes.size()),
                   kColonnesQualifiable, 1400);

    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, printing::EnteteCompetition::lire(db, demande.noCompetition),
                         {TitreStatistique(TypeImpression::StatQualifiable, demande.impChallenge)});
    base.CreerTableImpression(TableImpression::tImprime12,
                              champsTexte(QStringLiteral("chp"), kColonnesQualifiable, 11));
    // Five fields identify the team, then come 3 x 34 = 102 value fields, chp0 to chp101; level 0
    // has chp0 to chp33, level 1 chp34 to chp67 and level 2 chp68 to chp101.
    base.CreerTableImpression(
        TableImpression::tImprime1,
        QList<FieldDef>{FieldDef::text(QStringLiteral("noligue"), 10, false),
                        FieldDef::text(QStringLiteral("nodept"), 3, false),
                        FieldDef::of(QStringLiteral("noequipe"), schema::FieldType::Long),
                        FieldDef::text(QStringLiteral("nomequipe"), 50, false),
                        FieldDef::of(QStringLiteral("indiceequipe"), schema::FieldType::Integer)} +
            champsTexte(QStringLiteral("chp"), 3 * kChampsParNiveau, 13));

    Database &impression = base.bdd();
    Transaction t(impression);
    {
        QVariantList entete;
        // Headings past the seventeenth are not written, and missing ones are Null.
        for (int k = 0; k < kColonnesQualifiable; ++k)
            entete << (k < tableau->entetes.size() ? QVariant(tableau->entetes[k]) : QVariant());
        base.ecrire(TableImpression::tImprime12)->ajouterLigne(entete);
    }
    const auto ecriture = base.ecrire(TableImpression::tImprime1);
    for (const rules::TableauQualifiable::Ligne &l : tableau->lignes) {
        QVariantList valeurs{l.noLigue, l.noDept, l.noEquipe, l.nomEquipe, l.indiceEquipe};
        // Each level fills its own block; the others stay Null.
        const int niveau = int(l.niveau);
        for (int champ = 0; champ < 3 * kChampsParNiveau; ++champ) {
            // For level 1, fields 40 and 41 both give k = 3: (40 - 34) / 2, and (41 - 34) / 2
            // rounded down. Before the level's block the result can be negative, so the block test
            // below has to come first.
            const int k = (champ - niveau * kChampsParNiveau) / 2;
            // Only `qualifies` is measured, so `nonQualifies` must be at least as long. Even
            // fields take the qualified and odd ones the others, which works in each block because
            // 34 is even.
            if (champ / kChampsParNiveau != niveau || k >= l.qualifies.size())
                valeurs << QVariant();
            else
                valeurs << (champ % 2 == 0 ? l.qualifies[k] : l.nonQualifies[k]);
        }
        ecriture->ajouterLigne(valeurs);
    }
    // The commit comes after the last row, so the heading and the team rows are kept together.
    t.commit();
    return true;
}

} // namespace qp::competition
