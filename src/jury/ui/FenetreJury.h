#pragma once

// The jury window ("Saisie du jury", fCommunJury): the officials of one
// competition in a list, the one chosen in the frame "Mise à jour du jury",
// the person search by licence or by name, the popup commands (add, delete,
// duplicate), the save, the jury file and the jury list print. A child window
// of the main window; the workspace window stays disabled while it is open.

#include "jury/FichierJury.h"
#include "jury/Jury.h"
#include "model/athletes/AthleteSearch.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::jury
{

struct ServicesJury {
    Database *db = nullptr;
    Interaction *ui = nullptr;
    // The person search of the competition (athletes, licensees, others).
    std::function<athletes::ResultatRecherche(const athletes::CriteresRecherche &)> rechercher;
    // The jury list print of the competition.
    std::function<void()> imprimer;
    std::function<QDate()> aujourdhui;
    std::function<DossiersJury()> dossiers;
    bool clubMaitre = false; // the competition counts its athletes in master clubs
};

// Columns of the officials list.
enum class ColonneJury { Nom, Prenom, Licence, Club, Fonction, SousDomaine, Qualite, Date, Ligue, Daten, Nombre };

class FenetreJury : public QWidget
{
    Q_OBJECT
public:
    FenetreJury(ServicesJury services, qint32 noCompetition, const QString &nomCompetition, QWidget *parent = nullptr);
    ~FenetreJury() override;

    // DemarrerJury: fills the lists and the officials, shows the first.
    void DemarrerJury();

    // "Fermer": closes the window, or the child window that holds it.
    void fermer();
    // The program quitting asks before any window closes: a typed official
    // is saved or left on the answer, and the close then asks nothing more;
    // false on "Annuler" or a save that did not go through.
    bool preparerQuitter();

    QTreeWidget *liste() const { return m_liste; }
    // The popup's entries: 0 add, 1 delete, 2 duplicate.
    QAction *actionMenu(int index) const;

protected:
    // A typed official not yet saved is asked about before the window goes.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construire();
    void relier();
    void remplirListes();
    void remplirFonctions(TypeDonnee type);
    void remplirQualites(const QString &licence, const QString &texte);
    void remplirPrenoms(const QString &nom, const QString &prenom);
    void charger(qint32 noJury);
    void rafraichir();
    void etatListe();
    void afficher(QTreeWidgetItem *row);
    void viderFrame(QTreeWidgetItem *row);
    void regleQualite();
    bool rechercherPersonne(const QString &licence, const QString &nom, const QString &prenom);
    void rechercherParLicence();
    void rechercherParNom();
    void changement();
    void clubChoisi();
    void ajouter();
    void supprimer();
    void dupliquer();
    // "Enregistrer"; false when nothing was saved (refused or failed).
    bool enregistrer();
    // The frame's values, as a save takes them.
    SaisieJury saisieFrame() const;
    void trier(int colonne);
    void appliquerTri();
    void selectionnerLigue(const QString &noLigue);
    QList<QDate> m_jours;
    QList<QTreeWidgetItem *> lignesChoisies() const;
    template <typename F> bool garde(F &&travail);

    ServicesJury m_services;
    qint32 m_noCompetition;
    QString m_nomCompetition;
    bool m_saisieActive = false;
    // Why the licence box last lost the focus (none after a key in it).
    Qt::FocusReason m_sortieLicence = Qt::NoFocusReason;
    bool m_quitter = false; // the program's quit agreed to leave what is typed
    bool m_ajout = false;
    bool m_remplissagePrenom = false;
    QTreeWidgetItem *m_courant = nullptr;
    // The frame as it showed the stored official (none for a new one), and
    // his row as read then: a save compares with it.
    std::optional<SaisieJury> m_montre;
    std::optional<schema::FieldValues> m_lu;
    bool m_trie = false;
    int m_colonneTri = 0;
    bool m_descendant = false;

    QTreeWidget *m_liste = nullptr;
    QGroupBox *m_frame = nullptr;
    QLineEdit *m_licence = nullptr;
    QComboBox *m_nom = nullptr;
    QComboBox *m_prenom = nullptr;
    QToolButton *m_recherche = nullptr;
    QComboBox *m_ligue = nullptr;
    QCheckBox *m_avecClub = nullptr;
    QComboBox *m_club = nullptr;
    QComboBox *m_fonction = nullptr;
    QComboBox *m_sousDomaine = nullptr;
    QComboBox *m_qualite = nullptr;
    QToolButton *m_toutesQualites = nullptr;
    QComboBox *m_date = nullptr;
    QPushButton *m_enregistrer = nullptr;
    QPushButton *m_importer = nullptr;
    QPushButton *m_exporter = nullptr;
    QPushButton *m_imprimer = nullptr;
    QPushButton *m_fermer = nullptr;
    QMenu *m_menu = nullptr;
    QList<QAction *> m_actions;
};

} // namespace qp::jury
