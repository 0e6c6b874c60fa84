#pragma once

#include "core/HelpersSql.h"
#include "core/TexteSaisi.h"
#include "printing/FiltreIndiv.h"
#include "printing/Imprimable.h"
#include "printing/PointsPlacingTable.h"
#include "printing/PrintCodes.h"
#include "reference/ListFillers.h"
#include "reference/PickList.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::printing
{

using reference::CategoryDict;
using reference::PickItem;
using reference::PickList;
using reference::PickListKind;
using reference::TypeGestion;

class cImpression;

// The kinds of controls of the options dialog.
enum class TypeControle {
    Cadre,       // an option frame (fraImpOption) or a panel
    Case,        // check box
    Option,      // option button, one of a group (the name without its index)
    Texte,       // text box
    Combo,       // drop-down list
    ComboSaisie, // editable combo
    Liste,       // list view with check boxes
    ListePoints, // the placing-table points: text the points, tag the place
    Bouton,
    Libelle
};

// The plain state of one control; the window renders it and hands the
// user's acts back through the members of ConfigImpression.
struct Controle {
    TypeControle type = TypeControle::Libelle;
    QString libelle;
    QString conteneur; // the frame or panel that holds it
    bool visible = true;
    bool coche = false;
    QString texte;
    PickList liste{PickListKind::Combo}; // combo entries (selected = ListIndex) or list view items
    int selectionDebut = -1;             // editable combo: characters selected from there on
    QString infobulle;
};

// The competition of the dialog, as its set-up and filters read it.
struct CompetitionDialogue {
    qint32 noCompetition = 0;
    bool categorieVx = false;
    bool categorieMx = false;
    QString formatPerf = QStringLiteral("xxhxx'xx''");

    // Competition `noCompetition`; none when it does not exist.
    static std::optional<CompetitionDialogue> lire(Database &db, qint32 noCompetition);
};

// fConfigImpression, the print options dialog ("Impression"), as plain view
// state and behaviour: every control by name ("chkFiltreCateg(0)"), the
// set-up of the frame of each request, the filter controls (a change made
// by code acts as the user's click), the filter and sort clauses, the
// hand-over of the options and the launch. The window only draws it.
class ConfigImpression
{
public:
    ConfigImpression(Database &db, Interaction &ui, cImpression &moteur);

    // --- what the program gives the dialog ---
    std::function<bool()> modeTempsReel;
    std::function<OrderedMap<qint32>()> chargerPoints; // the settings' points
    std::function<bool(const OrderedMap<qint32> &)> enregistrerPoints;
    // --- what the window gives it ---
    std::function<bool()> fenetreActive;                  // the main window has an active child window
    std::function<void(bool)> activerFenetre;             // enables or disables that child window
    std::function<void()> afficher;                       // shows the dialog, not modal
    std::function<void()> masquer;                        // hides it
    std::function<bool()> choisirImprimante;              // the printer dialog; false when cancelled
    std::function<std::optional<qint32>()> editerFormats; // the label format editor, modal
    std::function<void(const QString &)> modifie;         // a control changed
    std::function<void(const QString &)> focus;           // the dialog moves the focus

    // --- controls ---
    const Controle &controle(const QString &nom) const;
    bool existe(const QString &nom) const { return m_controles.contains(nom); }
    QStringList noms() const { return m_ordre; }
    // The frame of the request: -1 (none) or the visible fraImpOption.
    CadreImpression cadre() const { return m_demande.cadre; }
    // The request of the open cycle, as the command made it, and its object.
    const PrintRequest &demande() const { return m_demande; }
    Imprimable *objet() const { return m_objet; }

    // --- the engine's calls ---
    // Opens the dialog on the request's frame for the object: shown, it
    // becomes the active window (Activation).
    void Init(Imprimable &objet, const PrintRequest &demande);
    void CloseConfigImpression();
    // The open dialog has become the active window (its opening, the return
    // from the label format editor or from another window of the program):
    // without an active child window in the main window the request ends;
    // otherwise that window is disabled and the frame set up again.
    void Activation();
    // The set-up of the frame, run at each activation.
    void InitialiserOptionImpression();

    // --- the user's acts ---
    void cliquer(const QString &bouton);
    void cocher(const QString &nom, bool coche);           // a check box
    void choisir(const QString &option);                   // an option button
    void saisir(const QString &nom, const QString &texte); // typing in a text box or combo
    void choisirElement(const QString &combo, qsizetype index);
    void cocherElement(const QString &liste, qsizetype index, bool coche);
    void toucheRelachee(const QString &combo, int codeTouche); // key codes of the Windows keyboard
    void focusEntre(const QString &nom);
    void focusQuitte(const QString &nom);
    // A points value typed in the list; refused values are reported (893)
    // and the old value stays.
    void modifierPoints(qsizetype index, const QString &texte);
    // The close box: the cycle ends.
    void fermer();

    // --- the launch's parts (Aperçu / Imprimer) ---
    // The filter clause of the frame, with its bound values; the facts it
    // hands over (FiltreImp, ImpFiltreSexe, ImpFiltreCategorie) go into
    // `demande`. A bib range that is not a number raises 893.
    SqlStatement GetCodeFiltreImpression(PrintRequest &demande) const;
    TriImpression GetCodeTriImpression() const;
    // The frame's options into `demande` (the points are saved for frame 7).
    void AffecterOptionsImpression(PrintRequest &demande);
    // The request of the open cycle completed as the launch hands it to the
    // printed object: filter, sort and the frame's options.
    PrintRequest demandeComplete();
    quint8 GetTypeEtiquette() const;
    // The margin typed in a box, in centimetres: digits alone, with at most
    // one decimal part ("2,5" and "2.5" both read 2.5); an empty box is no
    // margin (0). None for anything else.
    static std::optional<double> lireMarge(const QString &texte);
    // A count or bound typed in a box: its digits alone, blanks around them
    // aside, at most 32 bits; 0 when the box is empty. Anything else is
    // refused with "Valeur incorrecte." ("4b" was read as 4).
    static qint32 entierSaisi(const QString &texte);

    // The label format number last chosen in the editor (0 when none).
    qint32 formatChoisi() const { return m_formatChoisi; }
    void RemplirComboFormatEtiquette(qint32 noetiquette);
    const PointsPlacingTable &points() const { return m_points; }

private:
    // Control state changes: each notifies the window; a check box or an
    // option changed by code runs its click handler like a user's click.
    Controle &c(const QString &nom);
    void changer(const QString &nom);
    void setCoche(const QString &nom, bool coche);
    void setOption(const QString &nom, bool force = false);
    void montrer(const QString &nom, bool visible);
    void setTexte(const QString &nom, const QString &texte);
    void setLibelle(const QString &nom, const QString &libelle);
    bool coche(const QString &nom) const { return controle(nom).coche; }
    bool visible(const QString &nom) const { return controle(nom).visible; }
    // Blanks alone are an empty box, whatever the dialog does with one.
    QString texte(const QString &nom) const { return texteSaisi(controle(nom).texte); }
    void cocherTout(const QString &liste);
    void donnerFocus(const QString &nom);

    void creerControles();
    void ajouter(const QString &nom, TypeControle type, const QString &libelle, const QString &conteneur,
                 bool visible = true);
    void clic(const QString &nom);
    void lancer(int index);
    // 1 individual, 2 Ekiden: the management type of the request.
    int typeGestionCourant() const { return static_cast<int>(m_demande.typeGestion); }

    // Set-up pieces.
    void initialiserCommun(int i);
    void initialiserEtiquettes(int cadre);
    void remplirCategories(const QString &liste, bool evenement, const CategoryDict *coches = nullptr);
    void remplirEquipes(const QString &liste, const QString &cle);
    void remplirTypesLicence(const QString &liste);
    void remplirTypesParticipant(const QString &combo);
    void RemplirListeStructure(bool ligues, int index);
    void RemplirComboFiltreIndiv();
    void RemplirComboFiltreEquipe();
    void ChargerPointsPlacingTable();
    void EnregistrerPointsPlacingTable();
    void afficherPoints();

    // Handlers.
    void clicLimitePerf(int index);
    void clicEngagSpecif(int index);
    void appliquerFiltreEnregistre();
    void entree(const QString &nom);
    // The leaving of a box; false when what it held was refused (and told).
    bool sortie(const QString &nom);
    void entreeLimite();
    bool sortieLimite();
    // The performance limit belongs to the race-results frame, which shows
    // it under individual management alone: left or launched from another
    // frame, what it holds waits for that frame.
    bool limiteAuCadre() const;

    // Clause pieces.
    void pieceListe(SqlStatement &clause, const QString &ouverture, const QString &liste) const;
    void pieceCategories(SqlStatement &clause, const QString &liste) const;
    bool toutesCategoriesCochees(const QString &liste) const;
    void pieceEquipes(SqlStatement &clause, const QString &liste) const;
    bool piecesResultats(SqlStatement &clause, int index, const char *optSexe, const char *optStructure) const;
    QStringList textesCoches(const QString &liste) const;

    Database &m_db;
    Interaction &m_ui;
    cImpression &m_moteur;
    QHash<QString, Controle> m_controles;
    QStringList m_ordre;
    PrintRequest m_demande;
    Imprimable *m_objet = nullptr;
    std::optional<CompetitionDialogue> m_compet;
    QList<FiltreIndiv> m_filtresIndiv; // the stored filters of the race (rsFiltreIndiv)
    PointsPlacingTable m_points;
    qint32 m_formatChoisi = 0;
    QString m_focus;
    QString m_margeAvant;           // the margin box's text when it took the focus
    bool m_limiteEnEdition = false; // txtLimitePerf shows its editing form
    bool m_ouvert = false;
    bool m_lancement = false;
};

// Names of indexed controls: nom("chkFiltreCateg", 0) is "chkFiltreCateg(0)".
QString nom(const char *base, int index);

} // namespace qp::printing
