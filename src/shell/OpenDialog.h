#pragma once

#include "model/competition/CompetitionList.h"

#include <QDialog>
#include <QList>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace qp
{
class Interaction;
class ProgramSettings;
struct Session;
} // namespace qp

namespace qp::workspace
{
class PopupMenuWidgets;
class Workspace;
} // namespace qp::workspace

namespace qp::shell
{

// fOuvrir, "Ouverture des compétitions": the competitions of one management
// type, narrowed by year and league or inter-region, in a list of available
// ones; the user moves some into the list of selected ones and "Ouvrir" opens
// exactly those in the workspace. The filters are kept in the settings. From
// the available list competitions can also be deleted. Not modal.
class OpenDialog : public QDialog
{
    Q_OBJECT
public:
    // `ouvrir` opens the workspace on the competitions (mMain.OuvrirCompetitions).
    OpenDialog(Session &session, ProgramSettings &settings, Interaction &ui, workspace::Workspace &workspace,
               workspace::PopupMenuWidgets &popups, std::function<void(const QList<qint32> &)> ouvrir,
               QWidget *parent = nullptr);
    ~OpenDialog() override;

    // Fills the dialog from the stored filters and shows it; false (and
    // nothing shown) when the database holds no competition.
    bool InitForm();
    // Deletes the competitions selected in the available list after two
    // confirmations (those open in the workspace are closed there first).
    void DeleteCompetition();

    QTreeWidget *liste(int index) const { return m_listes[static_cast<size_t>(index)]; }
    QLabel *compte(int index) const { return m_comptes[static_cast<size_t>(index)]; }
    QPushButton *transfert(int index) const { return m_transferts[static_cast<size_t>(index)]; }
    QPushButton *ouvrirButton() const { return m_ouvrir; }
    QLineEdit *annee() const { return m_annee; }

    // The lists sized for a screen of that size (pixels) and the dialog
    // fitted to them; done for the dialog's screen when it is made.
    void adapterEcran(const QSize &ecran);

    // Run each time the window becomes the active one (the main menus follow).
    std::function<void()> onActivation;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    void RemplirListeCompetition();
    void appliquerAnnee();
    void choixLigue();
    void transferer(int bouton);
    void trier(int liste, int colonne);
    void majBoutons(bool apresRemplissage);
    void majComptes();
    void cmdOuvrir();
    void ajusterColonnes(QTreeWidget *liste);
    competition::FiltreCompetitions filtre() const;

    Session &m_session;
    ProgramSettings &m_settings;
    Interaction &m_ui;
    workspace::Workspace &m_ws;
    workspace::PopupMenuWidgets &m_popups;
    std::function<void(const QList<qint32> &)> m_ouvrirCompetitions;
    std::optional<competition::PeriodeCompetitions> m_periode;
    bool m_remplissage = false;
    // The league or inter-region code the lists were last filled for.
    QString m_codeListes;

    QGroupBox *m_criteres = nullptr;
    std::array<QRadioButton *, 2> m_optAn{};
    QLineEdit *m_annee = nullptr;
    std::array<QRadioButton *, 2> m_optIC{};
    std::array<QRadioButton *, 3> m_optLigue{};
    QComboBox *m_ligue = nullptr;
    QComboBox *m_interReg = nullptr;
    QLabel *m_lblInterRegion = nullptr;
    std::array<QTreeWidget *, 2> m_listes{};
    std::array<QLabel *, 2> m_comptes{};
    std::array<QPushButton *, 4> m_transferts{};
    QPushButton *m_ouvrir = nullptr;
    QPushButton *m_fermer = nullptr;
    std::array<bool, 2> m_descendant{};
};

} // namespace qp::shell
