#pragma once

#include "reference/ClubEditor.h"

#include <QDialog>
#include <QString>
#include <array>
#include <iterator>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qp
{
class Clock;
class Database;
class Interaction;
} // namespace qp

namespace qp::reference
{

// "Gestion des clubs": creates clubs with a local number (tab 0), changes
// and deletes any club (tab 1). Opened modally with InitForm().
class ClubWindow : public QDialog
{
    Q_OBJECT
public:
    ClubWindow(Database &db, Interaction &ui, const Clock &clock, QWidget *parent = nullptr);

    // Shows the window modally (between the shared-window hooks).
    int InitForm();

private:
    // The controls of one tab; each exists once per tab.
    struct Onglet {
        QLineEdit *nomClub = nullptr;
        QLineEdit *sigleClub = nullptr;
        QLabel *interRegion = nullptr;
        QLineEdit *nature = nullptr;
        QComboBox *ligue = nullptr;
        QComboBox *dept = nullptr;
        QCheckBox *clubMaitre = nullptr;
        QLabel *libelleClubM = nullptr;
        QComboBox *clubM = nullptr;
        QLabel *noClubMaitre = nullptr;
        QCheckBox *clubActif = nullptr;
        QLabel *libelleDate = nullptr;
        QLineEdit *dateRadiation = nullptr;
        QCheckBox *clubEtranger = nullptr;
        QLineEdit *contacts[std::size(kChampsContact)] = {}; // in the order of kChampsContact
        QPushButton *enregistrer = nullptr;
    };

    QWidget *construireOnglet(int n);
    // Whether the user typed anything of a club into the tab's boxes.
    bool ongletSaisi(int n) const;
    // "Club maître", "Club actif" and "Club étranger" of the creation tab.
    std::array<bool, 3> cochesCreation() const;
    void appliquerVisibilite(int n);
    void chargerLigues();
    void chargerClubs(const QString &aSelectionner);
    void RemplirListeDeptLigue(int n, const QString &noLigue);
    void RemplirListeClubMaitreLigue(int n, const QString &noLigue);
    void remplirDepts(QComboBox *combo, const QList<RefNommee> &depts, bool proposerPremier);
    void remplirMaitres(int n, const QList<RefNommee> &maitres, bool garderChoix = false);
    void relireListesCreation();
    void afficherClub(const QString &noClub);
    void viderOnglet(int n);
    ClubSaisie MajEnregistrementClub(int n) const;
    bool dateValide(int n);
    void enregistrer(int n);
    void supprimer();
    // A save or deletion that found the club changed or deleted elsewhere:
    // the club shown as it now stands (or gone), told once with what changed
    // and what was typed.
    // A save or a deletion that met another workstation's change: told
    // once, the club shown as it now stands with what was typed kept.
    void collision(const Error &e, const schema::RowCollision &c, const ClubSaisie &saisie, bool suppression = false);
    void remettreSaisie(const ClubSaisie &montre, const ClubSaisie &saisie);
    bool eventFilter(QObject *watched, QEvent *event) override;

    ClubEditor m_editeur;
    Interaction &m_ui;
    QString m_clubAffiche;      // the club shown on tab 1
    std::optional<ClubLu> m_lu; // as it was read and shown
    QString m_ligueAffichee;    // its stored league
    QString m_ligueChoisie;     // the league last picked on either tab
    QTabWidget *m_onglets = nullptr;
    Onglet m_tab[2];
    std::array<bool, 3> m_cochesDepart{}; // the creation tab's ticks as it started
    QComboBox *m_selectClub = nullptr;
    QLabel *m_noClub = nullptr;
    QPushButton *m_supprimer = nullptr;
    QPushButton *m_fermer = nullptr;
};

} // namespace qp::reference
