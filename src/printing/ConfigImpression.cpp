/*
 * Holds the print options dialog as a table of named controls and turns their state into the
 * request given to the printed object. Init keeps the object and its request and shows one frame;
 * Activation then fills that frame from the database and the object. Changes made here are told to
 * the window through changer, and setCoche and setOption also run clic, which shows panels and
 * unticks rival boxes. On a launch, lancer checks the boxes, and demandeComplete joins the filter
 * clause, the sort code and the options of the current frame. Control names such as
 * "lvwCategorie(0)" are the keys these steps share, so a name must be spelt the same everywhere.
 */
#include "printing/ConfigImpression.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "printing/FiltresResultat.h"
#include "printing/FormatsEtiquette.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"
#include "reference/Clubs.h"
#include "reference/LicenceTypes.h"

#include <QLocale>

#include <array>

namespace qp::printing
{

using namespace reference;

namespace
{
// Frame numbers with a gap: there is no frame 2. Loops go through this list and not from 0 to 9,
// since asking for the control "fraImpOption(2)" would hit the assertion in c().
const int kCadres[] = {0, 1, 3, 4, 5, 6, 7, 8, 9};

QString cadreNom(int index)
{
    return nom("fraImpOption", index);
}

} // namespace

// Reads a box that may stay empty: "" gives 0 and "12" gives 12, while a text such as "12.5"
// raises the incorrect value message. The error leaves through the caller, so a launch stops
// before anything is printed.
qint32 ConfigImpression::entierSaisi(const QString &texte)
{
    const NombreCellule lu = lireEntierCellule(texte);
    if (lu.vide())
        return 0;
    if (!lu.lue())
        raiseMessage(schema::kMessageValeurIncorrecte);
    return static_cast<qint32>(lu.entier);
}

// Gives no value for a number of zero or less, without a query, and also when the competition has
// no row. Callers therefore test m_compet before they read it.
std::optional<CompetitionDialogue> CompetitionDialogue::lire(Database &db, qint32 noCompetition)
{
    if (noCompetition <= 0)
        return std::nullopt;
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT * FROM tCompetition WHERE nocompetition = ?"), {noCompetition});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap &r = rows.first();
    CompetitionDialogue c;
    c.noCompetition = noCompetition;
    c.categorieVx = Database::fromStored(r.value(QStringLiteral("categorievx")));
    c.categorieMx = Database::fromStored(r.value(QStringLiteral("categoriemx")));
    // An empty or Null format leaves formatPerf as a new CompetitionDialogue has it. sortieLimite
    // formats the time limit with this mask and takes kMasqueTemps only when there is no
    // competition at all.
    const QString format = r.value(QStringLiteral("formatperf")).toString();
    if (!format.isEmpty())
        c.formatPerf = format;
    return c;
}

// Builds the key of an indexed control: nom("optSexe", 1) gives "optSexe(1)". The bracket is part
// of the contract: clic cuts the name there to find the family and its index, and setOption uses
// it to delimit a group.
QString nom(const char *base, int index)
{
    return QString::fromLatin1(base) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

ConfigImpression::ConfigImpression(Database &db, Interaction &ui, cImpression &moteur)
    : m_db(db), m_ui(ui), m_moteur(moteur)
{
    // The table must be complete before any other method runs, because c() and controle() expect
    // each name they are given to exist.
    creerControles();
}

// --- controls ----------------------------------------------------------------

void ConfigImpression::ajouter(const QString &n, TypeControle type, const QString &libelle, const QString &conteneur,
                               bool visible)
{
    Controle ctl;
    ctl.type = type;
    ctl.libelle = libelle;
    ctl.conteneur = conteneur;
    ctl.visible = visible;
    // Both list types start with a ListView pick list. The combos are given theirs when their
    // frame is set up, or keep the default one until then.
    if (type == TypeControle::Liste || type == TypeControle::ListePoints)
        ctl.liste = PickList(PickListKind::ListView);
    // A name must be added once only: a second insert would replace the control in the table while
    // m_ordre would hold the name twice.
    m_controles.insert(n, ctl);
    m_ordre << n;
}

// Starting texts and ticks are written straight through c(), not through setCoche or setOption.
// Those run clic, which may need controls added further down: choosing optStructure(0) fills
// lvwStructure(0), which is created after it.
void ConfigImpression::creerControles()
{
    using T = TypeControle;
    const QString racine;
    // The index of each button is the one lancer receives: 0 previews, 1 prints, 2 cancels and 3
    // chooses the printer.
    ajouter(nom("cmdPrinter", 0), T::Bouton, QStringLiteral("Aperçu ..."), racine);
    ajouter(nom("cmdPrinter", 1), T::Bouton, QStringLiteral("Imprimer ..."), racine);
    ajouter(nom("cmdPrinter", 2), T::Bouton, QStringLiteral("Annuler"), racine);
    ajouter(nom("cmdPrinter", 3), T::Bouton, QStringLiteral("Imprimante ..."), racine);
    // Left, right, top, bottom: lancer reads the four boxes by the same index into LeftMargin,
    // RightMargin, TopMargin and BottomMargin, so the order must not change here alone.
    const char *marges[] = {"marge gauche", "marge droite", "marge haut", "marge bas"};
    for (int i = 0; i < 4; ++i) {
        ajouter(nom("txtMarge", i), T::Texte, QString::fromUtf8(marges[i]), racine);
        // In centimetres; lancer converts to twips.
        c(nom("txtMarge", i)).texte = QStringLiteral("1");
    }
    // Lies outside the frames and stays hidden, except for the StatQualifiable print, where
    // InitialiserOptionImpression shows it.
    ajouter(nom("frasOption", 0), T::Cadre, QStringLiteral("Orientation"), racine, false);
    ajouter(nom("optOrientation9", 0), T::Option, QStringLiteral("Paysage"), nom("frasOption", 0));
    ajouter(nom("optOrientation9", 1), T::Option, QStringLiteral("Portrait"), nom("frasOption", 0));
    c(nom("optOrientation9", 1)).coche = true;

    const QHash<int, QString> legendes = {{0, QStringLiteral("Impression des résultats individuels sur une course")},
                                          {1, QStringLiteral("Impression des résultats individuels")},
                                          {3, QStringLiteral("Impression des engagements")},
                                          {4, QStringLiteral("Impression des résultats pour la presse")},
                                          {5, QStringLiteral("Impression des résultats de l'Ekiden")},
                                          {6, QStringLiteral("Impression des résultats de course en durée détaillés")},
                                          {7, QStringLiteral("Impression placing table")},
                                          {8, QStringLiteral("Impression des engagements")},
                                          {9, QStringLiteral("Impression des statistiques")}};
    // All frames start hidden; Init shows the one that matches the request.
    for (int f : kCadres)
        ajouter(cadreNom(f), T::Cadre, legendes.value(f), racine, false);

    // Frame 0: results of one race.
    const QString f0 = cadreNom(0);
    ajouter(QStringLiteral("cboFiltreIndiv"), T::Combo, QStringLiteral("filtre(s) enregistré(s)"), f0);
    ajouter(nom("chkAffichClEq", 0), T::Case, QStringLiteral("classement par équipe sous les résultats"), f0);
    // Named on screen: alone under the box, an unnamed list says nothing.
    ajouter(QStringLiteral("cboFiltreEq"), T::Combo, QStringLiteral("filtre(s) d'équipe enregistré(s)"), f0, false);
    // Two families differ by one letter: frasOption0 holds this block and the whole filter panels,
    // while frassOption0, with a double s, holds the panel opened by one filter box.
    ajouter(nom("frasOption0", 1), T::Cadre, QString(), f0);
    const QString haut = nom("frasOption0", 1);
    // The index of this family is not the frame number: 0 belongs to frame 0, 2 to frame 1 and 1
    // to the press frame. AffecterOptionsImpression uses the same three pairs.
    ajouter(nom("chkImprimeTempsReel", 0), T::Case, QStringLiteral("imprimer les temps réels"), haut, false);
    ajouter(nom("txtPlageDeb", 0), T::Texte, QStringLiteral("place"), haut);
    c(nom("txtPlageDeb", 0)).texte = QStringLiteral("1");
    ajouter(nom("txtPlageFin", 0), T::Texte, QStringLiteral("->"), haut);
    ajouter(nom("chkLimitePerf", 0), T::Case, QStringLiteral("limiter l'impression à un temps maxi"), haut);
    ajouter(nom("chkLimitePerf", 1), T::Case, QStringLiteral("limiter l'impression à un %"), haut);
    // One box serves both kinds of limit. clicLimitePerf shows it while either box above is ticked
    // and empties it when none is.
    ajouter(QStringLiteral("txtLimitePerf"), T::Texte, QString(), haut, false);
    // Index 2 of this family opens the filter panel and hides itself; indexes 0, 1, 3 and 4,
    // created further down, tick a whole list. clic tells them apart by the index alone.
    ajouter(nom("cmdActionResInd", 2), T::Bouton, QStringLiteral("Filtre ..."), f0);
    ajouter(nom("frasOption0", 0), T::Cadre, QStringLiteral("Filtres"), f0, false);
    const QString filtres0 = nom("frasOption0", 0);
    ajouter(nom("cboTypeParticipant", 0), T::ComboSaisie, QStringLiteral("Challenge"), filtres0);
    ajouter(nom("chkFiltreClassement", 0), T::Case,
            QStringLiteral("filtrer sur les équipes entrant dans le classement"), filtres0);
    ajouter(nom("chkFiltreCommentaire", 0), T::Case, QStringLiteral("filtrer sur le champ info. libre (engagement)"),
            filtres0);
    ajouter(nom("txtCommentaire", 0), T::Texte, QString(), filtres0, false);
    ajouter(nom("chkImprimeDossNR", 0), T::Case, QStringLiteral("imprimer les dossards non renseignés"), filtres0);
    ajouter(nom("chkFiltreCateg", 0), T::Case, QStringLiteral("filtrer sur la catégorie"), filtres0);
    ajouter(nom("chkFiltreEq", 0), T::Case, QStringLiteral("filtrer sur les équipes"), filtres0);
    ajouter(nom("chkfiltreTypeLicence", 0), T::Case, QStringLiteral("filtrer sur le type de licence"), filtres0);
    ajouter(nom("chkFiltreStructure", 0), T::Case, QStringLiteral("filtrer sur la ligue ou le département"), filtres0);
    // Each filter box opens its own panel: in this frame categories use frassOption0(0), teams
    // (1), licence types (4) and structures (5). Indexes 2 and 3 are taken by the entries frame,
    // so the numbers do not run on.
    ajouter(nom("frassOption0", 0), T::Cadre, QString(), filtres0, false);
    ajouter(nom("optSexe", 0), T::Option, QStringLiteral("M et F"), nom("frassOption0", 0));
    c(nom("optSexe", 0)).coche = true;
    ajouter(nom("optSexe", 1), T::Option, QStringLiteral("M"), nom("frassOption0", 0));
    ajouter(nom("optSexe", 2), T::Option, QStringLiteral("F"), nom("frassOption0", 0));
    ajouter(nom("lvwCategorie", 0), T::Liste, QString(), nom("frassOption0", 0));
    ajouter(nom("cmdActionResInd", 0), T::Bouton, QStringLiteral("Toutes les catégories"), nom("frassOption0", 0));
    ajouter(nom("ChkRutptureCateg", 0), T::Case, QStringLiteral("avec rupture par catégorie"), nom("frassOption0", 0));
    ajouter(nom("frassOption0", 1), T::Cadre, QString(), filtres0, false);
    ajouter(nom("lvwEquipe", 0), T::Liste, QString(), nom("frassOption0", 1));
    ajouter(nom("cmdActionResInd", 1), T::Bouton, QStringLiteral("Toutes les équipes"), nom("frassOption0", 1));
    ajouter(nom("ChkRutptureEquipe", 0), T::Case, QStringLiteral("avec rupture par équipe"), nom("frassOption0", 1));
    ajouter(nom("frassOption0", 4), T::Cadre, QString(), filtres0, false);
    ajouter(nom("lvwTypeLicence", 0), T::Liste, QString(), nom("frassOption0", 4));
    ajouter(nom("cmdActionResInd", 3), T::Bouton, QStringLiteral("Tous les types de licence"), nom("frassOption0", 4));
    ajouter(nom("frassOption0", 5), T::Cadre, QString(), filtres0, false);
    // Neither option is ticked at creation, and the list below is empty. The first set-up chooses
    // "ligue" through setOption, which fills the list at the same time.
    ajouter(nom("optStructure", 0), T::Option, QStringLiteral("ligue"), nom("frassOption0", 5));
    ajouter(nom("optStructure", 1), T::Option, QStringLiteral("département"), nom("frassOption0", 5));
    ajouter(nom("lvwStructure", 0), T::Liste, QString(), nom("frassOption0", 5));
    ajouter(nom("cmdActionResInd", 4), T::Bouton, QStringLiteral("Toutes les ligues"), nom("frassOption0", 5));

    // Frame 1: results of an event or of the competition.
    const QString f1 = cadreNom(1);
    ajouter(nom("chkImprimeTempsReel", 2), T::Case, QStringLiteral("imprimer les temps réels"), f1, false);
    ajouter(QStringLiteral("chkImpFiltre"), T::Case, QStringLiteral("imprimer les filtres enregistrés"), f1);
    ajouter(nom("chkAffichClEq", 1), T::Case, QStringLiteral("ajouter le classement par équipe sous les résultats"),
            f1);
    // This frame has no "Filtre ..." button: the filter boxes lie directly in it, and each one
    // shows its frassOption1 panel.
    ajouter(nom("chkFiltreCateg", 1), T::Case, QStringLiteral("filtrer sur la catégorie"), f1);
    ajouter(nom("frassOption1", 0), T::Cadre, QString(), f1, false);
    ajouter(nom("optSexeResIndCompet", 0), T::Option, QStringLiteral("M et F"), nom("frassOption1", 0));
    c(nom("optSexeResIndCompet", 0)).coche = true;
    ajouter(nom("optSexeResIndCompet", 1), T::Option, QStringLiteral("M"), nom("frassOption1", 0));
    ajouter(nom("optSexeResIndCompet", 2), T::Option, QStringLiteral("F"), nom("frassOption1", 0));
    ajouter(nom("lvwCategorie", 1), T::Liste, QString(), nom("frassOption1", 0));
    ajouter(nom("cmdActionResIndCompet", 0), T::Bouton, QStringLiteral("Toutes les catégories"),
            nom("frassOption1", 0));
    ajouter(nom("chkFiltreEq", 1), T::Case, QStringLiteral("filtrer sur les équipes"), f1);
    ajouter(nom("frassOption1", 1), T::Cadre, QString(), f1, false);
    ajouter(nom("lvwEquipe", 1), T::Liste, QString(), nom("frassOption1", 1));
    ajouter(nom("cmdActionResIndCompet", 1), T::Bouton, QStringLiteral("Toutes les équipes"), nom("frassOption1", 1));
    ajouter(nom("chkfiltreTypeLicence", 1), T::Case, QStringLiteral("filtrer sur le type de licence"), f1);
    ajouter(nom("frassOption1", 4), T::Cadre, QString(), f1, false);
    ajouter(nom("lvwTypeLicence", 1), T::Liste, QString(), nom("frassOption1", 4));
    ajouter(nom("cmdActionResIndCompet", 3), T::Bouton, QStringLiteral("Tous les types de licence"),
            nom("frassOption1", 4));
    ajouter(nom("chkFiltreStructure", 1), T::Case, QStringLiteral("filtrer sur la ligue ou le département"), f1);
    ajouter(nom("frassOption1", 5), T::Cadre, QString(), f1, false);
    ajouter(nom("optStructureResIndCompet", 0), T::Option, QStringLiteral("ligue"), nom("frassOption1", 5));
    ajouter(nom("optStructureResIndCompet", 1), T::Option, QStringLiteral("département"), nom("frassOption1", 5));
    ajouter(nom("lvwStructure", 1), T::Liste, QString(), nom("frassOption1", 5));
    ajouter(nom("cmdActionResIndCompet", 4), T::Bouton, QStringLiteral("Toutes les ligues"), nom("frassOption1", 5));

    // Frame 3: entries of an individual event or of the competition.
    const QString f3 = cadreNom(3);
    // The index, from 1 to 4, is also the number AffecterOptionsImpression puts into impSpecif; 0
    // means none is ticked. clicEngagSpecif keeps at most one of the four ticked.
    ajouter(nom("chkEngagSpecif", 1), T::Case, QStringLiteral("engagement pour affichage"), f3);
    ajouter(nom("chkEngagSpecif", 2), T::Case, QStringLiteral("litiges"), f3);
    ajouter(nom("chkEngagSpecif", 3), T::Case, QStringLiteral("étiquettes"), f3);
    ajouter(nom("chkEngagSpecif", 4), T::Case, QStringLiteral("non présents dans les résultats"), f3);
    ajouter(nom("txtPlageDeb", 3), T::Texte, QStringLiteral("dossard"), f3);
    ajouter(nom("txtPlageFin", 3), T::Texte, QStringLiteral("->"), f3);
    // This panel is shared with frame 8. It is created in frame 3, and initialiserEtiquettes moves
    // it to the frame being opened.
    ajouter(QStringLiteral("frasOptionEtiquette"), T::Cadre, QString(), f3, false);
    // GetTypeEtiquette returns the position in this array, so "adresse" is 0 and "code barre" is
    // 3. Reordering the captions would change what is printed for each one.
    const char *etiquettes[] = {"adresse", "dossard", "nom", "code barre"};
    for (int i = 0; i < 4; ++i)
        ajouter(nom("optFormatEtiq", i), T::Option, QString::fromUtf8(etiquettes[i]),
                QStringLiteral("frasOptionEtiquette"));
    c(nom("optFormatEtiq", 0)).coche = true;
    ajouter(QStringLiteral("cboFormatEtiq"), T::Combo, QStringLiteral("format"), QStringLiteral("frasOptionEtiquette"));
    ajouter(nom("cmdActionOptionEtiquette", 0), T::Bouton, QStringLiteral("..."),
            QStringLiteral("frasOptionEtiquette"));
    ajouter(nom("cmdActionEngagement", 2), T::Bouton, QStringLiteral("Filtre ..."), f3);
    ajouter(nom("frasOption0", 3), T::Cadre, QStringLiteral("Filtres"), f3, false);
    const QString filtres3 = nom("frasOption0", 3);
    ajouter(nom("cboTypeParticipant", 3), T::ComboSaisie, QStringLiteral("Challenge"), filtres3);
    ajouter(nom("chkFiltreCommentaire", 3), T::Case, QStringLiteral("filtrer sur le champ info. libre (engagement)"),
            filtres3);
    ajouter(nom("txtCommentaire", 3), T::Texte, QString(), filtres3, false);
    ajouter(nom("chkImprimeDossNR", 3), T::Case, QStringLiteral("imprimer les dossards non renseignés"), filtres3);
    ajouter(nom("chkFiltreCateg", 3), T::Case, QStringLiteral("filtrer sur la catégorie"), filtres3);
    // The panel index differs from the index of what it holds: categories of the entries are in
    // frassOption0(2) and teams in frassOption0(3), while both lists carry the index 3.
    ajouter(nom("frassOption0", 2), T::Cadre, QString(), filtres3, false);
    ajouter(nom("optSexeEng", 0), T::Option, QStringLiteral("M et F"), nom("frassOption0", 2));
    c(nom("optSexeEng", 0)).coche = true;
    ajouter(nom("optSexeEng", 1), T::Option, QStringLiteral("M"), nom("frassOption0", 2));
    ajouter(nom("optSexeEng", 2), T::Option, QStringLiteral("F"), nom("frassOption0", 2));
    ajouter(nom("lvwCategorie", 3), T::Liste, QString(), nom("frassOption0", 2));
    ajouter(nom("cmdActionEngagement", 0), T::Bouton, QStringLiteral("Toutes les catégories"), nom("frassOption0", 2));
    ajouter(nom("ChkRutptureCateg", 3), T::Case, QStringLiteral("avec rupture par catégorie"), nom("frassOption0", 2));
    ajouter(nom("chkFiltreEq", 3), T::Case, QStringLiteral("filtrer sur les équipes"), filtres3);
    ajouter(nom("frassOption0", 3), T::Cadre, QString(), filtres3, false);
    ajouter(nom("lvwEquipe", 3), T::Liste, QString(), nom("frassOption0", 3));
    ajouter(nom("cmdActionEngagement", 1), T::Bouton, QStringLiteral("Toutes les équipes"), nom("frassOption0", 3));
    ajouter(nom("ChkRutptureEquipe", 3), T::Case, QStringLiteral("avec rupture par équipe"), nom("frassOption0", 3));
    ajouter(nom("chkSautPageEquipe", 3), T::Case, QStringLiteral("saut de page par équipe"), nom("frassOption0", 3),
            false);

    // Frames 4 to 9.
    ajouter(nom("txtNbResPresse", 0), T::Texte, QStringLiteral("nombre d'athlètes"), cadreNom(4));
    ajouter(nom("txtNbResPresse", 1), T::Texte, QStringLiteral("nombre d'équipes"), cadreNom(4));
    ajouter(nom("chkImprimeTempsReel", 1), T::Case, QStringLiteral("imprimer les temps réels"), cadreNom(4), false);
    ajouter(QStringLiteral("cboParcours"), T::Combo, QStringLiteral("résultats après le parcours :"), cadreNom(5));
    ajouter(nom("txtDossardMin", 6), T::Texte, QStringLiteral("Dossard"), cadreNom(6));
    ajouter(nom("txtDossardMax", 6), T::Texte, QStringLiteral("->"), cadreNom(6));
    ajouter(QStringLiteral("lvwPT"), T::ListePoints, QString(), cadreNom(7));
    ajouter(nom("cmdActionPT", 0), T::Bouton, QStringLiteral("Ajouter une place"), cadreNom(7));
    ajouter(nom("cmdActionPT", 1), T::Bouton, QStringLiteral("Supprimer dernière place"), cadreNom(7));
    ajouter(QStringLiteral("chkEngagEkSpecif"), T::Case, QStringLiteral("étiquettes"), cadreNom(8));
    ajouter(nom("cboTypeParticipant", 9), T::ComboSaisie, QStringLiteral("challenge"), cadreNom(9));
}

// The name must exist. The assertion, active in builds that keep Qt's assertions, gives the
// missing name; a caller unsure of a name asks existe() first, as sortie does.
const Controle &ConfigImpression::controle(const QString &n) const
{
    const auto it = m_controles.constFind(n);
    Q_ASSERT_X(it != m_controles.cend(), "ConfigImpression", qPrintable(n));
    return *it;
}

// Gives the control for writing and tells nobody. Code that writes through this reference has to
// call changer itself, or the window keeps showing the old state.
Controle &ConfigImpression::c(const QString &n)
{
    const auto it = m_controles.find(n);
    Q_ASSERT_X(it != m_controles.end(), "ConfigImpression", qPrintable(n));
    return *it;
}

// The one place where the window hears of a change. Without a callback the state still changes, so
// the dialog can work with no window attached.
void ConfigImpression::changer(const QString &n)
{
    if (modifie)
        modifie(n);
}

// Ticks or unticks and runs the click handler, as a user's click does. The early return also ends
// the recursion between rival boxes: ticking chkLimitePerf(1) while (0) is ticked makes clic
// untick (0), whose own handler hides and empties the limit box, before the outer handler shows
// the box again.
void ConfigImpression::setCoche(const QString &n, bool valeur)
{
    Controle &ctl = c(n);
    if (ctl.coche == valeur)
        return;
    ctl.coche = valeur;
    changer(n);
    clic(n);
}

// Chooses one option of a group and unticks the others. An option already chosen does nothing
// unless force is set; the set-up uses force so that clic fills the list again for a new print.
void ConfigImpression::setOption(const QString &n, bool force)
{
    Controle &ctl = c(n);
    if (ctl.coche && !force)
        return;
    // The bracket is kept in the prefix: for "optSexe(1)" the group is "optSexe(", which leaves
    // out "optSexeEng(1)" and "optSexeResIndCompet(1)".
    const QString groupe = n.section(QLatin1Char('('), 0, 0) + QLatin1Char('(');
    for (auto it = m_controles.begin(); it != m_controles.end(); ++it)
        if (it.key() != n && it.key().startsWith(groupe) && it->coche) {
            // The options that lose the tick are told to the window but get no clic; the handler
            // runs once, for the option chosen.
            it->coche = false;
            changer(it.key());
        }
    ctl.coche = true;
    changer(n);
    clic(n);
}

// Changes the flag of this control alone; the flags of the controls inside a panel stay as they
// were. The tick stays too, so code that must ignore a hidden box has to test both.
void ConfigImpression::montrer(const QString &n, bool valeur)
{
    Controle &ctl = c(n);
    if (ctl.visible == valeur)
        return;
    ctl.visible = valeur;
    changer(n);
}

// Leaves the choice in the list alone, whereas saisir drops it for a combo that takes typing. A
// null and an empty QString compare equal, so clearing an empty box tells the window nothing.
void ConfigImpression::setTexte(const QString &n, const QString &valeur)
{
    Controle &ctl = c(n);
    if (ctl.texte == valeur)
        return;
    ctl.texte = valeur;
    changer(n);
}

// Needed because a caption can follow a choice: the select-all button of the structures reads
// "Toutes les ligues" or "Tous les dept." according to the option.
void ConfigImpression::setLibelle(const QString &n, const QString &valeur)
{
    Controle &ctl = c(n);
    if (ctl.libelle == valeur)
        return;
    ctl.libelle = valeur;
    changer(n);
}

// Ticks each row, the "TC" row included when the list holds one, which toutesCategoriesCochees
// then reads as every category. The window is told once for the whole list, and no clic is run.
void ConfigImpression::cocherTout(const QString &liste)
{
    for (PickItem &item : c(liste).liste.items())
        item.checked = true;
    changer(liste);
}

// The state moves first, then the window. When the window reports the focus back, focusEntre finds
// the control already current and returns, so the box left is checked only once.
void ConfigImpression::donnerFocus(const QString &n)
{
    focusEntre(n);
    if (focus)
        focus(n);
}

// --- opening and closing ---------------------------------------------------

void ConfigImpression::Init(Imprimable &objet, const PrintRequest &demande)
{
    // Only the address is kept, so the object must live until CloseConfigImpression sets the
    // pointer back to null.
    m_objet = &objet;
    m_demande = demande;
    // Read before Activation, because the category and participant type lists filled there depend
    // on it.
    m_compet = CompetitionDialogue::lire(m_db, demande.noCompetition);
    for (int f : kCadres)
        montrer(cadreNom(f), f == indexCadre(m_demande.cadre));
    // The real-time boxes: individual results only, in the real-time mode.
    const bool tempsReel = demande.classe == ClasseImprimable::cResultatInd && modeTempsReel && modeTempsReel();
    // The boxes are only hidden, not unticked, so a tick from an earlier print can remain.
    // AffecterOptionsImpression therefore counts a real-time box only while it is visible.
    for (int i = 0; i < 3; ++i)
        montrer(nom("chkImprimeTempsReel", i), tempsReel);
    // Must come before Activation, which returns at once while the dialog is not open.
    m_ouvert = true;
    if (afficher)
        afficher();
    Activation();
}

// Runs on opening and again whenever the dialog becomes active, for instance after the label
// format editor. Each run sets up the frame anew, so during a launch it would reset the filters
// being printed.
void ConfigImpression::Activation()
{
    // A launch hides the dialog and shows it again only when it fails.
    if (!m_ouvert || m_lancement)
        return;
    // Without an active window (the workspace) there is nothing to print from.
    if (fenetreActive && !fenetreActive()) {
        m_moteur.CloseImpression();
        return;
    }
    // Disables the page behind the dialog; fermer and a finished launch enable it again.
    if (activerFenetre)
        activerFenetre(false);
    try {
        InitialiserOptionImpression();
    } catch (const Error &e) {
        // A failed set-up is told and the dialog stays open, with the controls filled up to the
        // step that failed.
        TraiteErreur(m_ui, e);
    }
}

// Forgets the print but not the controls: margins, ticks and texts are still there at the next
// opening, where the set-up resets part of them.
void ConfigImpression::CloseConfigImpression()
{
    m_filtresIndiv.clear();
    m_compet.reset();
    m_objet = nullptr;
    m_demande = {};
    m_ouvert = false;
    // Cleared without calling sortie, so a text being typed is neither checked nor put in its
    // display form. m_limiteEnEdition also stays set, which tells entreeLimite that the limit box
    // still holds raw typing.
    m_focus.clear();
    if (masquer)
        masquer();
}

// The cancel path: no box is checked, and a second call after the close does nothing.
void ConfigImpression::fermer()
{
    if (!m_ouvert)
        return;
    if (activerFenetre)
        activerFenetre(true);
    m_moteur.CloseImpression();
}

// --- set-up ----------------------------------------------------------------

void ConfigImpression::InitialiserOptionImpression()
{
    // After a close there is no object to ask for places, bibs or filters.
    if (!m_objet)
        return;
    Imprimable &objet = *m_objet;
    // 2 is the Ekiden, as remplirEquipes maps it, and 1 is the individual management.
    const int gestion = typeGestionCourant();
    montrer(nom("frasOption", 0), false);
    switch (m_demande.cadre) {
    case CadreImpression::ResultatsCourse: {
        RemplirComboFiltreIndiv();
        RemplirComboFiltreEquipe();
        // Proposes the last place of the race as the upper bound; AffecterOptionsImpression reads
        // the box back into impPlaceMax.
        setTexte(nom("txtPlageFin", 0), QString::number(objet.GetMaxPlace(m_demande)));
        montrer(nom("cmdActionResInd", 2), true);
        const bool individuel = gestion == 1;
        for (const QString &n : {nom("chkAffichClEq", 0), nom("chkLimitePerf", 0), nom("chkLimitePerf", 1),
                                 nom("chkFiltreClassement", 0), nom("chkFiltreCommentaire", 0)})
            montrer(n, individuel);
        // Hiding the box above is not enough: affichClEqImp is taken from the tick without a look
        // at visibility. Unticking also hides cboFiltreEq through clic.
        if (!individuel)
            setCoche(nom("chkAffichClEq", 0), false);
        remplirCategories(nom("lvwCategorie", 0), true);
        remplirEquipes(nom("lvwEquipe", 0), cleListeEquipes(m_demande));
        remplirTypesLicence(nom("lvwTypeLicence", 0));
        setCoche(nom("chkfiltreTypeLicence", 0), false);
        setCoche(nom("chkFiltreStructure", 0), false);
        setCoche(nom("chkFiltreClassement", 0), false);
        // Forced because "ligue" is often chosen already: without it clic would not run, and
        // lvwStructure(0) would keep the rows and ticks of the previous print.
        setOption(nom("optStructure", 0), true);
        montrer(QStringLiteral("cboFiltreIndiv"), individuel);
        if (gestion == 2)
            montrer(QStringLiteral("cboFiltreEq"), false);
        // Last, once the lists are filled: it empties the challenge, closes the filter panel and
        // unticks its boxes. The kind of performance limit and its value are not reset, so they
        // carry over to the next race print.
        initialiserCommun(0);
        break;
    }
    case CadreImpression::Engagements: {
        initialiserEtiquettes(3);
        setCoche(nom("ChkRutptureCateg", 3), false);
        setCoche(nom("ChkRutptureEquipe", 3), false);
        setCoche(nom("chkSautPageEquipe", 3), false);
        const bool sansSpecial =
            !coche(nom("chkEngagSpecif", 1)) && !coche(nom("chkEngagSpecif", 2)) && !coche(nom("chkEngagSpecif", 3));
        montrer(nom("ChkRutptureCateg", 3), sansSpecial);
        montrer(nom("ChkRutptureEquipe", 3), sansSpecial);
        montrer(nom("chkSautPageEquipe", 3), sansSpecial && visible(nom("ChkRutptureEquipe", 3)));
        montrer(nom("cmdActionEngagement", 2), true);
        // A Null or empty bib leaves the box empty, and the filter clause then sets no bound on
        // that side.
        auto bornes = [](const QVariant &v) { return v.isNull() || nzText(v).isEmpty() ? QString() : nzText(v); };
        if (m_demande.code == TypeImpression::EngagementEpreuve ||
            m_demande.code == TypeImpression::EngagementCompetition) {
            const bool epreuve = m_demande.code == TypeImpression::EngagementEpreuve;
            // Only an event narrows the list to the categories given by the object; for the whole
            // competition the second argument is false and no such limit is set.
            remplirCategories(nom("lvwCategorie", 3), epreuve);
            remplirEquipes(nom("lvwEquipe", 3), cleListeEquipes(m_demande));
            setTexte(nom("txtPlageDeb", 3), bornes(objet.GetMinDossard(m_demande)));
            setTexte(nom("txtPlageFin", 3), bornes(objet.GetMaxDossard(m_demande)));
        }
        initialiserCommun(3);
        break;
    }
    case CadreImpression::EngagementsEkiden:
        initialiserEtiquettes(8);
        break;
    case CadreImpression::Ekiden: {
        Controle &ctl = c(QStringLiteral("cboParcours"));
        ctl.liste = PickList(PickListKind::Combo);
        objet.MyGetListeCourse(m_demande, ctl.liste);
        // The first leg is chosen at once when there is one. With an empty list the selection is
        // -1, and the request then carries -1 as its leg.
        ctl.liste.selected = ctl.liste.isEmpty() ? -1 : 0;
        changer(QStringLiteral("cboParcours"));
        break;
    }
    case CadreImpression::CourseDuree: {
        // Null becomes "0" here, not an empty box as for the entries: the clause of this frame
        // binds both bounds each time, and entierSaisi reads an empty box as 0 as well.
        auto texteBib = [](const QVariant &v) { return v.isNull() ? QStringLiteral("0") : nzText(v); };
        setTexte(nom("txtDossardMin", 6), texteBib(objet.GetMinDossard(m_demande)));
        setTexte(nom("txtDossardMax", 6), texteBib(objet.GetMaxDossard(m_demande)));
        break;
    }
    case CadreImpression::PlacingTable:
        // Written directly, without a notice: loading the points just after rebuilds the list and
        // calls changer for the same control.
        c(QStringLiteral("lvwPT")).infobulle = QStringLiteral("Cliquer pour modifier la valeur");
        ChargerPointsPlacingTable();
        break;
    case CadreImpression::Statistiques: {
        // The box keeps the previous print's challenge: chosen again while it
        // is a type of the competition, cleared otherwise, so that the
        // challenge shown is the one printed.
        const QString combo = nom("cboTypeParticipant", 9);
        remplirTypesParticipant(combo);
        Controle &challenge = c(combo);
        // The list has just been replaced, so the old index means nothing and the choice is found
        // again by its exact text. indexOf gives -1 when the text is absent, the same value as no
        // choice.
        challenge.liste.selected = challenge.liste.texts().indexOf(challenge.texte);
        if (challenge.liste.selected < 0)
            challenge.texte.clear();
        changer(combo);
        montrer(nom("frasOption", 0), m_demande.code == TypeImpression::StatQualifiable);
        break;
    }
    case CadreImpression::Resultats:
        // This frame does not use initialiserCommun. Its category and team boxes keep their ticks
        // from the previous print while their lists are filled again; the licence and structure
        // boxes are unticked.
        remplirCategories(nom("lvwCategorie", 1), true);
        // The teams with a result in the race the request chose: the first
        // race of the event or competition printed.
        remplirEquipes(nom("lvwEquipe", 1), cleEquipesCourse(m_demande.noCourse));
        remplirTypesLicence(nom("lvwTypeLicence", 1));
        setCoche(nom("chkfiltreTypeLicence", 1), false);
        setCoche(nom("chkFiltreStructure", 1), false);
        setOption(nom("optStructureResIndCompet", 0), true);
        break;
    case CadreImpression::Presse:
    case CadreImpression::Aucune:
        break;
    }
}

// Resets what frames 0 and 3 have in common. The argument is the suffix of the control names and
// must be 0 or 3, the only two for which all these controls exist.
void ConfigImpression::initialiserCommun(int i)
{
    const QString combo = nom("cboTypeParticipant", i);
    remplirTypesParticipant(combo);
    // Both must go: the race clause reads the text of this combo, while the entries clause reads
    // the selected row.
    c(combo).liste.selected = -1;
    c(combo).texte.clear();
    changer(combo);
    // Closes the filter panel. The caller has already shown the "Filtre ..." button again, which
    // hid itself when the panel was opened.
    montrer(nom("frasOption0", i), false);
    // Each setCoche that really unticks a box also closes its panel through clic, so no panel
    // needs hiding by name.
    setCoche(nom("chkFiltreCateg", i), false);
    setCoche(nom("chkFiltreEq", i), false);
    setCoche(nom("chkFiltreCommentaire", i), false);
    setCoche(nom("chkImprimeDossNR", i), false);
    // Frame 3 unticks its break boxes itself, before it calls this method.
    if (i == 0) {
        setCoche(nom("ChkRutptureCateg", 0), false);
        setCoche(nom("ChkRutptureEquipe", 0), false);
    }
}

void ConfigImpression::initialiserEtiquettes(int cadre)
{
    Controle &panneau = c(QStringLiteral("frasOptionEtiquette"));
    // Moves the shared panel under the frame being opened; left in the other one, it would belong
    // to a hidden frame.
    if (panneau.conteneur != cadreNom(cadre)) {
        panneau.conteneur = cadreNom(cadre);
        changer(QStringLiteral("frasOptionEtiquette"));
    }
    montrer(QStringLiteral("frasOptionEtiquette"),
            cadre == 3 ? coche(nom("chkEngagSpecif", 3)) : coche(QStringLiteral("chkEngagEkSpecif")));
    // Filled only while empty, so a format chosen for one print is still chosen at the next. The
    // -1 preselects nothing, and lancer refuses labels until a format is chosen. After the editor,
    // clic fills the combo itself.
    if (controle(QStringLiteral("cboFormatEtiq")).liste.isEmpty())
        RemplirComboFormatEtiquette(-1);
    // "..." opens the label format editor, when the program has one.
    montrer(nom("cmdActionOptionEtiquette", 0), static_cast<bool>(editerFormats));
}

// Replaces the whole list, ticks included. evenement narrows it to the categories the object
// gives, and coches names the rows to tick, which is how a stored filter brings its categories
// back.
void ConfigImpression::remplirCategories(const QString &liste, bool evenement, const CategoryDict *coches)
{
    Controle &ctl = c(liste);
    OptionsListeCategorie options;
    // Without a competition both options are false.
    options.vx = m_compet && m_compet->categorieVx;
    options.mx = m_compet && m_compet->categorieMx;
    if (evenement && m_objet)
        options.categoriesEpreuve = m_objet->GetCategoriesEpreuve(m_demande);
    if (coches)
        options.coches = *coches;
    ctl.liste = RemplirListeCategorie(m_db, PickListKind::ListView, options);
    changer(liste);
}

void ConfigImpression::remplirEquipes(const QString &liste, const QString &cle)
{
    Controle &ctl = c(liste);
    // The key sets whose teams are listed: the callers pass cleListeEquipes for a request or
    // cleEquipesCourse for one race. Ticks made before are lost with the old list.
    ctl.liste =
        RemplirListeEquipe(m_db,
                           {.cleScope = cle,
                            .typeGestion = typeGestionCourant() == 2 ? TypeGestion::Ekiden : TypeGestion::Individuel,
                            .avecIndice = true},
                           PickListKind::ListView);
    changer(liste);
}

void ConfigImpression::remplirTypesLicence(const QString &liste)
{
    Controle &ctl = c(liste);
    // When no list comes back, the control gets an empty one. If the licence filter is then
    // ticked, the clause keeps no row, since nothing can be ticked in the list.
    ctl.liste = GetListeTypeLicence(m_db, m_ui).value_or(PickList(PickListKind::ListView));
    changer(liste);
}

void ConfigImpression::remplirTypesParticipant(const QString &combo)
{
    Controle &ctl = c(combo);
    // Only the list is replaced, not the typed text. The callers then settle both:
    // initialiserCommun empties them, and the statistics look for the old text again.
    ctl.liste = RemplirListeTypeParticipant(m_db, m_compet ? m_compet->noCompetition : 0, QString(), false);
    changer(combo);
}

void ConfigImpression::RemplirListeStructure(bool ligues, int index)
{
    // index is 0 for the race frame and 1 for the results frame. List and option must change
    // together: the clause compares the ticked texts with NoLigue or NoDept according to the
    // option.
    Controle &ctl = c(nom("lvwStructure", index));
    ctl.liste = ligues ? RemplirListeLigue(m_db, false, false, PickListKind::ListView)
                       : RemplirListeDepartement(m_db, QString(), false, PickListKind::ListView);
    changer(nom("lvwStructure", index));
}

void ConfigImpression::RemplirComboFiltreIndiv()
{
    Controle &ctl = c(QStringLiteral("cboFiltreIndiv"));
    ctl.liste = PickList(PickListKind::Combo);
    // The filters are kept whole beside the combo. Each row carries only its nofiltre, with which
    // appliquerFiltreEnregistre finds the filter again without a second query.
    m_filtresIndiv = m_objet ? m_objet->GetFiltre(m_demande) : QList<FiltreIndiv>{};
    // An empty first row, numbered 0, lets the user go back to no stored filter.
    ctl.liste.addText(QString(""), 0);
    for (const FiltreIndiv &f : m_filtresIndiv)
        ctl.liste.addText(nzText(f.nomfiltre), f.nofiltre);
    changer(QStringLiteral("cboFiltreIndiv"));
}

void ConfigImpression::RemplirComboFiltreEquipe()
{
    Controle &ctl = c(QStringLiteral("cboFiltreEq"));
    ctl.liste = PickList(PickListKind::Combo);
    // As for the individual filters, but only the number of each row is needed later, so the
    // filters themselves are not kept.
    ctl.liste.addText(QString(""), 0);
    if (m_objet)
        for (const FiltreNomme &f : m_objet->GetFiltreEquipe(m_demande))
            ctl.liste.addText(f.nomfiltre, f.nofiltre);
    changer(QStringLiteral("cboFiltreEq"));
}

// Fills the combo and selects the format whose number is given. The new list has lost the earlier
// choice, so the return from the editor passes m_formatChoisi.
void ConfigImpression::RemplirComboFormatEtiquette(qint32 noetiquette)
{
    Controle &ctl = c(QStringLiteral("cboFormatEtiq"));
    ctl.liste = PickList(PickListKind::Combo);
    for (const FormatEtiquette &f : FormatsEtiquette(m_db).GetFormatEtiquette(0)) {
        ctl.liste.addText(nzText(f.libformat), f.noetiquette);
        // The row has just been added, so it is the last one and its index is size() - 1.
        if (f.noetiquette == noetiquette)
            ctl.liste.selected = ctl.liste.size() - 1;
    }
    changer(QStringLiteral("cboFormatEtiq"));
}

// Gives the index of the ticked option, from 0 to 3. The final 0 is the first format, the one
// ticked at creation.
quint8 ConfigImpression::GetTypeEtiquette() const
{
    for (int i = 0; i < 4; ++i)
        if (coche(nom("optFormatEtiq", i)))
            return quint8(i);
    return 0;
}

// --- placing-table points ----------------------------------------------------

void ConfigImpression::ChargerPointsPlacingTable()
{
    // Without a loader the table starts empty, and places can still be added with the button.
    // Changes not yet saved are replaced on each set-up.
    m_points.charger(chargerPoints ? chargerPoints() : OrderedMap<qint32>{});
    afficherPoints();
}

void ConfigImpression::afficherPoints()
{
    // The list is built again from m_points after each change and never edited on its own, so the
    // two cannot differ. The text is the number of points, and the label of the place goes into
    // the tag.
    Controle &ctl = c(QStringLiteral("lvwPT"));
    ctl.liste = PickList(PickListKind::ListView);
    for (const PointsPlacingTable::Place &p : m_points.places()) {
        PickItem item;
        item.key = p.cle;
        item.text = QString::number(p.points);
        item.tag = PointsPlacingTable::libelle(p);
        ctl.liste.add(item);
    }
    changer(QStringLiteral("lvwPT"));
}

void ConfigImpression::modifierPoints(qsizetype index, const QString &texte)
{
    try {
        m_points.modifier(index, texte);
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
    }
    // Done after a refusal too: the cell then shows the stored points again in place of the
    // refused text.
    afficherPoints();
}

void ConfigImpression::EnregistrerPointsPlacingTable()
{
    // Called by a launch through AffecterOptionsImpression, not by an edit, so points changed
    // before a cancel are not saved.
    if (enregistrerPoints)
        enregistrerPoints(m_points.aEnregistrer());
}

// --- buttons and launch ------------------------------------------------------

void ConfigImpression::cliquer(const QString &bouton)
{
    if (bouton.startsWith(QLatin1String("cmdPrinter("))) {
        // "cmdPrinter(" has 11 characters: for "cmdPrinter(1)" the rest is "1)", from which val
        // reads 1. lancer handles its own errors, so this call stays outside the try below.
        lancer(int(val(bouton.mid(11))));
        return;
    }
    try {
        clic(bouton);
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
    }
}

std::optional<double> ConfigImpression::lireMarge(const QString &texte)
{
    // Read for its leading number, "-1" was a margin off the page, "4b" one
    // of 4 cm and "1e3" one of 10 m, none of them typed.
    const NombreCellule lu = lireDecimalCellule(texte);
    // An empty box is accepted as a margin of 0; only a text that is no number gives no value.
    // entree, sortie and lancer share this rule, so a margin accepted on leaving the box is
    // accepted at launch.
    if (lu.refusee())
        return std::nullopt;
    return lu.vide() ? 0.0 : lu.valeur;
}

void ConfigImpression::lancer(int index)
{
    // While a launch runs (its progress lets the windows work), the buttons
    // and Escape wait for it: Escape then stops the layout instead.
    if (!m_ouvert || !m_objet || m_lancement)
        return;
    // Lowers m_lancement on each way out, early returns and errors included. Left raised, it would
    // make every later launch and activation return at once.
    struct Garde {
        bool &drapeau;
        explicit Garde(bool &d) : drapeau(d) { drapeau = true; }
        ~Garde() { drapeau = false; }
    } garde(m_lancement);
    try {
        m_ui.processEvents();
        if (index > 3)
            return;
        if (index == 2) {
            // Handled before any box is checked, so a text that would be refused never keeps the
            // user from cancelling.
            fermer();
            return;
        }
        if (index == 3) {
            if (choisirImprimante)
                choisirImprimante();
            return;
        }
        // Enter fires the default button while the box keeps the focus: the
        // launch read what its leaving refuses ("1e3" printed the times up
        // to 13''). The box is checked as its leaving checks it and read in
        // its display form; while it keeps the focus (nothing printed), its
        // editing form comes back.
        struct Reprise {
            // Declared before the check so that it also covers a refusal. On an error its
            // destructor runs as the try block is left, before the catch shows the message. boite
            // is a copy of the name, since m_focus may change or be cleared during the launch.
            ConfigImpression &dialogue;
            QString boite;
            ~Reprise()
            {
                if (!boite.isEmpty() && dialogue.m_ouvert && dialogue.m_focus == boite)
                    dialogue.entree(boite);
            }
        } reprise{*this, m_focus};
        if (!reprise.boite.isEmpty() && !sortie(reprise.boite))
            return;
        // The limit typed and never left (the dialog closed meanwhile, the
        // focus given elsewhere when it came back) is checked the same way,
        // by the launch of its own frame: another print neither shows nor
        // reads it (it told "Format de performance non valide" about a box
        // it did not show, and printed nothing).
        if (m_limiteEnEdition && limiteAuCadre() && reprise.boite != QLatin1String("txtLimitePerf") && !sortieLimite())
            return;
        Imprimable &objet = *m_objet;
        const bool etiquettes =
            (m_demande.cadre == CadreImpression::Engagements && coche(nom("chkEngagSpecif", 3))) ||
            (m_demande.cadre == CadreImpression::EngagementsEkiden && coche(QStringLiteral("chkEngagEkSpecif")));
        // Refused here, before the object is asked for anything; the request would otherwise carry
        // the key 0 for the format.
        if (etiquettes && controle(QStringLiteral("cboFormatEtiq")).liste.selected < 0)
            raiseMessage(kAucunFormat);
        // A margin that is no number is refused before anything is printed.
        std::array<double, 4> marges{};
        // Labels take margins of 0 and do not read the boxes, so a wrong text there cannot stop
        // them. Otherwise centimetres become twips: a twip is 1/1440 inch, so 2 cm gives about
        // 1134.
        for (int i = 0; i < 4; ++i) {
            const std::optional<double> lue = etiquettes ? 0.0 : lireMarge(texte(nom("txtMarge", i)));
            if (!lue)
                raiseMessage(schema::kMessageValeurIncorrecte);
            marges[i] = *lue * reports::kTwipsParCm;
        }
        // Built before the object prints: a bib bound or a count that is not a whole number raises
        // its message here and goes to the catch below.
        const PrintRequest demande = demandeComplete();
        // The page behind stays disabled until the dialog goes, not only
        // until the print is asked of its object: the preparation and the
        // layout let the windows work, and keys typed meanwhile (a file name
        // meant for the PDF, a number) went into the page's grid cells, a
        // typed bib among them.
        if (reports::ReportDesign *etat = objet.Imprime(m_moteur, demande)) {
            // Set on the design after it is prepared and before it is laid out. When Imprime
            // returns null, both steps are skipped and the dialog simply closes.
            etat->LeftMargin = marges[0];
            etat->RightMargin = marges[1];
            etat->TopMargin = marges[2];
            etat->BottomMargin = marges[3];
            // True for button 1, "Imprimer ...", and false for button 0, the preview.
            m_moteur.LanceImpression(*etat, index == 1);
        }
        m_moteur.CloseImpression();
        if (activerFenetre)
            activerFenetre(true);
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        // The dialog stays for another try, in front, and the page behind it
        // stays disabled: keys typed at the dialog never reach it. Nothing of
        // the failed print stays open.
        m_moteur.base().fermer();
        // Shown again only while still open, since the error may come after the dialog was closed.
        if (m_ouvert && afficher)
            afficher();
    }
}

// Chooses the sort that suits the breaks. The category break is tested before the team break; clic
// keeps the two from being ticked together, so the order matters only as a rule of precedence.
TriImpression ConfigImpression::GetCodeTriImpression() const
{
    const int gestion = typeGestionCourant();
    switch (m_demande.cadre) {
    case CadreImpression::ResultatsCourse:
        if (gestion == 1) {
            if (coche(nom("ChkRutptureCateg", 0)))
                return TriImpression::CourseCategorie;
            if (coche(nom("ChkRutptureEquipe", 0)))
                return TriImpression::CourseEquipe;
            // Without a break, a duration event has its own order by place.
            return m_objet && m_objet->EpreuveDuree(m_demande) ? TriImpression::CoursePlaceDuree
                                                               : TriImpression::CoursePlace;
        }
        if (gestion == 2) {
            if (coche(nom("ChkRutptureCateg", 0)))
                return TriImpression::CourseCategorieEkiden;
            if (coche(nom("ChkRutptureEquipe", 0)))
                return TriImpression::CourseEquipeEkiden;
            return TriImpression::CourseEkiden;
        }
        return TriImpression::Aucun;
    case CadreImpression::Resultats:
        return TriImpression::Epreuves;
    case CadreImpression::Presse:
        return TriImpression::Presse;
    default:
        // The entries land here too: their breaks travel as flags in OptionsEngagements, not as a
        // sort code.
        return TriImpression::Aucun;
    }
}

// Works on a copy, so m_demande stays as Init received it and a second launch after a failure
// starts clean of the first one's options. The filter step also writes into the copy, for example
// filtreImp or impFiltreSexe, which is why it receives the request.
PrintRequest ConfigImpression::demandeComplete()
{
    PrintRequest demande = m_demande;
    demande.filtre = GetCodeFiltreImpression(demande);
    demande.tri = GetCodeTriImpression();
    AffecterOptionsImpression(demande);
    return demande;
}

void ConfigImpression::AffecterOptionsImpression(PrintRequest &demande)
{
    auto tempsReel = [this](int i) {
        return visible(nom("chkImprimeTempsReel", i)) && coche(nom("chkImprimeTempsReel", i));
    };
    // Shared by the two frames that print labels. lancer has already refused a missing format, so
    // the key 0 is only a fallback.
    auto etiquettes = [this](OptionsEngagements &e) {
        e.impSpecif = 3;
        e.impTypeEtiq = GetTypeEtiquette();
        const PickList &formats = controle(QStringLiteral("cboFormatEtiq")).liste;
        e.impKeyEtiq = formats.selected >= 0 ? formats[formats.selected].itemData.value_or(0) : 0;
    };
    switch (m_demande.cadre) {
    case CadreImpression::ResultatsCourse: {
        OptionsResultats &r = demande.resultats;
        r.triImpressionCateg = coche(nom("ChkRutptureCateg", 0));
        r.triImpressionEquipe = coche(nom("ChkRutptureEquipe", 0));
        r.affichClEqImp = coche(nom("chkAffichClEq", 0));
        // An empty box gives 0; anything but a whole number stops the launch with a message.
        r.impPlaceMax = entierSaisi(texte(nom("txtPlageFin", 0)));
        // The press frame is the one that puts typed counts in these two fields; the result frames
        // set -1.
        r.impNbAthlete = -1;
        r.impNbEquipe = -1;
        r.impFiltreEnreg = false;
        const PickList &eq = controle(QStringLiteral("cboFiltreEq")).liste;
        // No selection gives no value, while the empty first row gives the number 0.
        r.impNoFiltreEq = eq.selected >= 0 ? eq[eq.selected].itemData : std::nullopt;
        const PickList &indiv = controle(QStringLiteral("cboFiltreIndiv")).liste;
        // The name follows the choice in the combo alone: boxes changed by hand after the filter
        // was applied do not alter it.
        r.impNomFiltreSelected = indiv.selected >= 0 ? indiv[indiv.selected].text : QString("");
        r.tempsReel = tempsReel(0);
        break;
    }
    case CadreImpression::Resultats: {
        OptionsResultats &r = demande.resultats;
        r.triImpressionCateg = false;
        r.triImpressionEquipe = false;
        r.affichClEqImp = coche(nom("chkAffichClEq", 1));
        r.impNbAthlete = -1;
        r.impNbEquipe = -1;
        r.impFiltreEnreg = coche(QStringLiteral("chkImpFiltre"));
        r.impPlaceMax = 0;
        r.tempsReel = tempsReel(2);
        break;
    }
    case CadreImpression::EngagementsEkiden: {
        OptionsEngagements &e = demande.engagements;
        if (coche(QStringLiteral("chkEngagEkSpecif")))
            etiquettes(e);
        else
            e.impSpecif = 0;
        break;
    }
    case CadreImpression::Engagements: {
        OptionsEngagements &e = demande.engagements;
        // The order of the tests has no effect while clicEngagSpecif keeps the boxes exclusive.
        // Only labels need more than the number, hence the call for box 3.
        if (coche(nom("chkEngagSpecif", 1)))
            e.impSpecif = 1;
        else if (coche(nom("chkEngagSpecif", 2)))
            e.impSpecif = 2;
        else if (coche(nom("chkEngagSpecif", 3)))
            etiquettes(e);
        else if (coche(nom("chkEngagSpecif", 4)))
            e.impSpecif = 4;
        else
            e.impSpecif = 0;
        // A hidden break box never sets a break.
        e.triImpressionCateg = coche(nom("ChkRutptureCateg", 3)) && visible(nom("ChkRutptureCateg", 3));
        e.triImpressionEquipe = coche(nom("ChkRutptureEquipe", 3)) && visible(nom("ChkRutptureEquipe", 3));
        e.triImpressionSautPageEquipe = coche(nom("chkSautPageEquipe", 3)) && visible(nom("chkSautPageEquipe", 3));
        e.isFiltreImpressionEquipe = coche(nom("chkFiltreEq", 3));
        break;
    }
    case CadreImpression::Presse: {
        OptionsResultats &r = demande.resultats;
        // Empty boxes count as 0.
        r.impNbAthlete = entierSaisi(texte(nom("txtNbResPresse", 0)));
        r.impNbEquipe = entierSaisi(texte(nom("txtNbResPresse", 1)));
        r.triImpressionCateg = false;
        r.triImpressionEquipe = false;
        r.affichClEqImp = true;
        r.impFiltreEnreg = false;
        r.filtreImp = false;
        r.tempsReel = tempsReel(1);
        break;
    }
    case CadreImpression::Ekiden: {
        const PickList &legs = controle(QStringLiteral("cboParcours")).liste;
        // -1 stands both for no leg chosen and for a row without a number.
        demande.indiceCourseResInterImp = qint16(legs.selected >= 0 ? legs[legs.selected].itemData.value_or(-1) : -1);
        break;
    }
    case CadreImpression::PlacingTable:
        // The points are saved first, then the same set goes into the request, so the print uses
        // what was stored. They stay saved even if the print fails afterwards.
        EnregistrerPointsPlacingTable();
        demande.pointsPlacingTable = m_points.aEnregistrer();
        break;
    case CadreImpression::Statistiques: {
        const Controle &challenge = controle(nom("cboTypeParticipant", 9));
        // Takes the listed row, not the typed text, as the clause of this frame does, so the
        // challenge named and the rows kept agree.
        demande.impChallenge =
            challenge.liste.selected >= 0 ? challenge.liste[challenge.liste.selected].text : QString("");
        demande.orientation = coche(nom("optOrientation9", 0)) ? QPageLayout::Landscape : QPageLayout::Portrait;
        break;
    }
    case CadreImpression::Aucune:
        // A print of this class that shows no frame has no leg combo to read, so it gets the value
        // the Ekiden frame gives when no leg is chosen.
        if (demande.classe == ClasseImprimable::cResultatEqEk)
            demande.indiceCourseResInterImp = -1;
        break;
    case CadreImpression::CourseDuree:
        // Both bib bounds are already in the filter clause, so no option is left to set.
        break;
    }
}

} // namespace qp::printing
