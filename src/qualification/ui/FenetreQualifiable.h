#pragma once

// The qualifiables window ("Gestion des qualifiables", fQualifiable): the
// level, the category and club-master options, ten filters, the grid of the
// qualifiables and the actions on them. The rules live in src/qualification;
// the window renders its state and hands the user's actions to them.

#include "grid/Declaration.h"
#include "qualification/CritereValid.h"
#include "qualification/EchangeQualifiables.h"
#include "qualification/ImpressionQualifiables.h"
#include "qualification/RequeteQualifiables.h"
#include "workspace/ExchangeCommands.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace qp
{
struct AppContext;
}

namespace qp::printing
{
class cImpression;
}

namespace qp::grid
{
class GridModel;
class TypingHelp;
} // namespace qp::grid

namespace qp::grid::ui
{
class GridView;
class TypingHelpList;
} // namespace qp::grid::ui

namespace qp::qualification
{

// The grid's columns, in design order.
#define QP_QUALIFIABLE_COLUMNS(X)                                                                                      \
    X(tQualifiable, criterevalid, .caption = "Critère val.", .width = 70, .writable = true,                            \
      .help = grid::HelpKind::ValidityCriteria)                                                                        \
    X(tQualifiable, performance, .caption = "Performance", .width = 75, .writable = true, .editDigits = true,          \
      .editEmptyDigits = true, .builtFrom = {"epreuveduree"})                                                          \
    X(tQualifiable, nolicence, .caption = "Licence", .width = 70, .writable = true)                                    \
    X(tQualifiable, nom, .caption = "Nom", .width = 110, .writable = true, .help = grid::HelpKind::Licensees,          \
      .name = true)                                                                                                    \
    X(tQualifiable, prenom, .caption = "Prénom", .width = 90, .writable = true, .name = true)                          \
    X(tQualifiable, sexe, .caption = "Sx.", .width = 30, .writable = true)                                             \
    X(tQualifiable, anneenaissance, .caption = "Naiss.", .width = 75, .writable = true)                                \
    X(tQualifiable, categorie, .caption = "Cat.", .width = 40, .writable = true, .help = grid::HelpKind::Categories,   \
      .builtFrom = {"anneenaissance", "sexe", "debutcompetition"})                                                     \
    X(tQualifiable, nationalite, .caption = "Nat.", .width = 35, .writable = true)                                     \
    X(tQualifiable, noclub, .caption = "N° club", .width = 60, .writable = true, .help = grid::HelpKind::Clubs)        \
    X(, nomclub, .caption = "Nom club", .width = 140, .locked = true, .name = true)                                    \
    X(tQualifiable, noligue, .caption = "Ligue", .width = 40, .writable = true, .help = grid::HelpKind::Leagues)       \
    X(tQualifiable, nodept, .caption = "Dép.", .width = 40, .writable = true, .help = grid::HelpKind::Departments)     \
    X(tQualifiable, place, .caption = "Place", .width = 40, .writable = true)                                          \
    X(tQualifiable, qualif, .caption = "Qualif.", .width = 40, .writable = true)                                       \
    X(tQualifiable, codeappel, .caption = "Code", .width = 40, .writable = true)                                       \
    X(tQualifiable, lieucompetition, .caption = "Lieu", .width = 90, .writable = true, .name = true)                   \
    X(tQualifiable, nomcourse, .caption = "Nom course", .width = 110, .writable = true, .name = true)                  \
    X(tQualifiable, epreuveduree, .caption = "Ep. durée", .width = 65, .writable = true,                               \
      .format = grid::Format::YesNo)                                                                                   \
    X(tQualifiable, debutcompetition, .caption = "Date perf.", .width = 75, .writable = true,                          \
      .format = grid::Format::ShortDate)                                                                               \
    X(tQualifiable, nomcompetition, .caption = "Nom compétition", .width = 140, .writable = true, .name = true)        \
    X(tQualifiable, noqualifiable, .visible = false, .locked = true)                                                   \
    X(tQualifiable, performancen, .visible = false, .writable = true)                                                  \
    X(tQualifiable, niveaucompet, .visible = false, .writable = true)
QP_GRID_COLUMNS(QualifCol, QP_QUALIFIABLE_COLUMNS)

class FenetreQualifiable : public QWidget
{
    Q_OBJECT
public:
    // `moteur` answers the print engine, or none once the program is closing.
    FenetreQualifiable(AppContext &ctx, std::function<workspace::DossiersEchange()> dossiers,
                       std::function<printing::cImpression *()> moteur, QWidget *parent = nullptr);
    ~FenetreQualifiable() override;

    // Opens or refills the window (a call while it is open runs the opening again).
    void InitForm();
    // Whether the window may close: nothing running, the edited row written
    // (the program's quit asks before any window closes).
    bool preparerQuitter();

    const EtatQualifiables &etat() const { return m_etat; }
    grid::GridModel &modele() { return *m_modele; }
    grid::ui::GridView *vue() const { return m_vue; }
    grid::ui::TypingHelpList *listeAide() const { return m_liste; }
    QComboBox *filtre(int index) const { return m_cboFiltre.at(static_cast<std::size_t>(index)); }
    QComboBox *niveau() const { return m_cboNiveau; }
    QPushButton *action(int index) const { return m_cmdAction.at(static_cast<std::size_t>(index)); }
    QLabel *compteur() const { return m_lblNbQualif; }
    QCheckBox *clubMaitre() const { return m_chkClubMaitre; }
    QRadioButton *typeCateg(int index) const { return m_optTypeCateg.at(static_cast<std::size_t>(index)); }
    EchangeQualifiables &echange() { return *m_echange; }
    ImpressionQualifiables &impression() { return *m_impression; }
    // The popup menu of the grid's rows.
    QMenu *menuGrille() const { return m_popup; }

    // The actions of the buttons and menus, also for the tests.
    void filtrer();
    void ajouter();
    void supprimerFiltres();
    void supprimerTout();
    void imprimer();
    void majCriteres(bool testDoublon);
    void supprimerSelection();
    void importer(exchange::FormatQualifiables format);
    void exporter();

protected:
    void closeEvent(QCloseEvent *event) override;
    // The filter boxes' type-ahead.

private:
    void construire();
    grid::Declaration declaration();
    void afficherQualifiables(const QVariant &cle = {});
    void remplirFiltres(bool garderTexte);
    void afficherCompte();
    // Deletes the rows of the filter (every row without one) once the user agreed.
    void supprimer(const QString &question, const FiltreQualifiables *filtre);
    void changerNiveau(int index);
    void changerTypeCateg(int index);
    void changerClubMaitre(bool coche);
    void calculCritere(const OptionsCalculCritere &options, bool recharger);
    void majCategories(const QSet<QString> *selection);
    void majClubs(const QSet<qint64> *lignes);
    void apresValeur(int ligne, int colonne);
    void apresEnregistrement(int ligne);
    // O or N in "Ep. durée": the row written with the flag, unchecked.
    void ecrireDuree(bool duree);
    bool choixLicencie(const QString &noLicence);
    void affecterLicencie(int ligne);
    void affecterEpreuve(int ligne);
    OptionsCompletion optionsCompletion() const;
    // Runs an action unless another one is running (a check lets window
    // events through while its transaction is open).
    bool demarrer();

    AppContext &m_ctx;
    std::function<workspace::DossiersEchange()> m_dossiers;
    std::function<printing::cImpression *()> m_moteur;
    EtatQualifiables m_etat;
    bool m_chargement = false;
    bool m_occupe = false;
    bool m_ecritureDirecte = false;    // a row written without the check of a grid save
    bool m_impressionDemandee = false; // the print options dialog was opened for this window
    std::unique_ptr<EchangeQualifiables> m_echange;
    std::unique_ptr<ImpressionQualifiables> m_impression;
    std::unique_ptr<grid::GridModel> m_modele;
    std::unique_ptr<grid::TypingHelp> m_aide;
    grid::ui::GridView *m_vue = nullptr;
    grid::ui::TypingHelpList *m_liste = nullptr;
    QComboBox *m_cboNiveau = nullptr;
    std::array<QRadioButton *, 3> m_optTypeCateg{};
    QCheckBox *m_chkClubMaitre = nullptr;
    std::array<QComboBox *, 10> m_cboFiltre{};
    std::array<QPushButton *, 7> m_cmdAction{};
    QLabel *m_lblNbQualif = nullptr;
    QMenu *m_popup = nullptr;
};

} // namespace qp::qualification
