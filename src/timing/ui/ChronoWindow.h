#pragma once

// The chronometer window ("Chronomètre", fChrono): draws the session's clock,
// controls and rows, and hands the buttons, keys and menus to it. The window
// sees the keys before its controls: Enter records wherever the focus is.

#include "timing/SessionChrono.h"
#include "workspace/ExchangeCommands.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;

namespace qp::grid::ui
{
class KeyHold;
}

namespace qp::timing
{

class ChronoModel;

class ChronoWindow : public QWidget, public workspace::FenetreChrono
{
    Q_OBJECT
public:
    // `dossierJournal`: where the presses are kept until they are in the
    // file (SessionChrono); none, they wait in memory only.
    ChronoWindow(Database &db, const Clock &clock, Interaction &ui, const QString &poste,
                 std::function<workspace::DossiersEchange()> dossiers, const QString &dossierJournal = {},
                 QWidget *parent = nullptr);
    ~ChronoWindow() override;

    // Opens or switches the mode (0 race, 1 duration race with laps).
    void InitForm(ModeChrono mode);
    SessionChrono &session() { return *m_session; }
    QTableView *grille() const { return m_grille; }
    // Shown while the clock runs ("Chrono" pane of the main window).
    void setPanneauChrono(std::function<void(bool)> afficher);
    // The program quits: the records are cleared when the user agrees, and
    // the window then closes without asking again. False when refused (the
    // program goes on).
    bool preparerQuitter();
    // Writes the records that wait for the file (the retry timer's tick).
    void reessayer();

    // The file commands' view of the window.
    bool enDuree() const override;
    QString poste() const override;
    QString dossierExport() const override;
    void setDossierExport(const QString &dossier) override;
    void arreter() override;
    void recharger() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void construire();
    void afficherMode();
    void tick();
    void action(int index, std::optional<qint64> instant = std::nullopt);
    // The button's command; answers the row to select, where one is.
    std::optional<qint64> commande(int index, std::optional<qint64> instant);
    void GestionRaccourcis(int key, std::optional<qint64> instant);
    bool enEdition() const;
    bool toucheEditeur(QObject *watched, const QKeyEvent *e);
    void toucheSupprimer();
    void suivreEcriture();
    void rafraichir(std::optional<qint64> noChrono = std::nullopt);
    // The distance boxes handed to the session; refused (and told), they
    // show the distances kept again.
    bool lireDistances();
    // A distance box left (or Enter in it): the distances read, the lap
    // times computed again from them.
    void distancesQuittees();
    QList<qint64> selection() const;
    void exporter();
    void importer();
    bool touchePrise(const QKeyEvent *event) const;

    Database &m_db;
    Interaction &m_ui;
    std::function<workspace::DossiersEchange()> m_dossiers;
    std::unique_ptr<SessionChrono> m_session;
    ChronoModel *m_modele = nullptr;
    QLabel *m_lblTemps = nullptr;
    QLabel *m_lblTempsSec = nullptr;
    std::array<QPushButton *, 10> m_cmdAction{};
    QLineEdit *m_txtDossard = nullptr;
    QCheckBox *m_chkTempsCommun = nullptr;
    QCheckBox *m_chkSaisieLastTour = nullptr;
    QGroupBox *m_fraParamDuree = nullptr;
    QLineEdit *m_txtDistanceDepart = nullptr;
    QLineEdit *m_txtDistanceTour = nullptr;
    QTableView *m_grille = nullptr;
    QMenu *m_popup = nullptr;
    QTimer *m_timTemps = nullptr;
    QTimer *m_reessai = nullptr;
    InputTimeMapper m_instants;
    // The keys typed while a command runs, a box it shows included.
    std::unique_ptr<grid::ui::KeyHold> m_touches;
    std::optional<qint64> m_instantClic; // the button's mouse release
    bool m_quitter = false;
    bool m_grillePerimee = false;        // the rows could not be read: the file was held
    std::optional<qint64> m_gardeGrille; // the row to select once they are
};

} // namespace qp::timing
