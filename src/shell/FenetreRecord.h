#pragma once

#include "records/SaisieRecords.h"

#include <QDialog>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp
{
class Clock;
class Database;
class Interaction;
} // namespace qp

namespace qp::shell
{

// fRecord, "Saisie des records": the reference records of tRecord, listed
// through filters (family, category, sex, level, attachment), sorted by a
// header click, edited one at a time in "Mise à jour du record", added and
// deleted from the list's popup menu. A save the table would refuse is
// refused with its message and the edit stays; a record without performance
// is saved with the empty performance. It needs no open competition and does
// not block the main window.
class FenetreRecord : public QDialog
{
    Q_OBJECT
public:
    // `clock` gives the year of a date typed without one.
    FenetreRecord(Database &db, Interaction &ui, const Clock &clock, QWidget *parent = nullptr);

    // Opening (again): the combos filled, the window shown and in front.
    void DemarreRecord();

    // The filter's "Filtrer".
    void Filtrer();
    // A click on a column header of the list.
    void TrierColonne(int colonne);
    // Shows the record of the item in the update frame.
    void AfficherItem(QTreeWidgetItem *item);
    void AjouterRecord();
    // "Supprimer le record": asks, then deletes; true when deleted.
    bool SupprimerRecord();
    void Enregistrer();
    // The performance box gets and loses the focus.
    void perfFocusIn();
    bool perfFocusOut();
    // The performance box as the record stores it (written with the mask);
    // nothing when it holds no performance (a text that is none, 0).
    std::optional<QString> perfLue() const;
    void perfRefusee();
    // The record as the update frame gives it, its performance `perf`.
    records::RecordSaisi saisie(const QString &perf) const;
    // A save or deletion that found the record changed elsewhere: the record
    // shown as it now stands, told once with what changed and what was typed.
    void collision(const Error &e, const schema::RowCollision &c, const records::RecordSaisi &saisie);

    QTreeWidget *liste() const { return m_liste; }
    QLabel *compteur() const { return m_compteur; }
    QGroupBox *cadreMaj() const { return m_maj; }
    QPushButton *boutonEnregistrer() const { return m_enregistrer; }
    QMenu *menu() const { return m_menu; }
    // The combos: index 0 the update frame's, 1 the filter's.
    QComboBox *famille(int i) const { return m_famille[i]; }
    QComboBox *categorie(int i) const { return m_categ[i]; }
    QComboBox *sexe(int i) const { return m_sexe[i]; }
    QComboBox *niveau(int i) const { return m_niveau[i]; }
    QComboBox *rattachement(int i) const { return m_ratt[i]; }
    QComboBox *epreuve() const { return m_epreuve; }
    QComboBox *club() const { return m_club; }
    QLineEdit *performance() const { return m_perf; }
    QLineEdit *nom() const { return m_nom; }
    QLineEdit *prenom() const { return m_prenom; }
    QLineEdit *date() const { return m_date; }
    QLabel *formatPerf() const { return m_formatPerf; }
    QRadioButton *chrono(int i) const;

    // The list's columns.
    enum Colonne {
        CodeAppel,
        NomEpreuve,
        Categorie,
        Sexe,
        Niveau,
        Rattachement,
        Chrono,
        Performance,
        Nom,
        Prenom,
        Club,
        Date,
        PerformanceN,
        DateN,
        NoRecord,
        NbColonnes
    };

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the window as "Fermer" does.
    void done(int resultat) override;

private:
    void remplirListe(const QList<records::LigneRecord> &lignes);
    void ecrireItem(QTreeWidgetItem *item, const records::LigneRecord &l, const QString &codeFamille);
    void finListe();
    void choixFamille(int i);
    void choixEpreuve();
    void choixNiveau(int i);
    void choixChrono();
    void modifie();
    QString codeChrono() const;
    QString codeNiveau(int i) const;
    QString codeFamille(int i) const;
    QTreeWidgetItem *itemAjout() const;
    // Another database file was loaded since the window opened: its rows
    // are not that file's; the window closes.
    bool baseChangee();

    Database &m_db;
    Interaction &m_ui;
    const Clock &m_clock;
    QComboBox *m_famille[2]{};
    QComboBox *m_categ[2]{};
    QComboBox *m_sexe[2]{};
    QComboBox *m_niveau[2]{};
    QComboBox *m_ratt[2]{};
    QLabel *m_lblRatt[2]{};
    QComboBox *m_epreuve = nullptr;
    QComboBox *m_club = nullptr;
    QButtonGroup *m_chrono = nullptr;
    QLineEdit *m_perf = nullptr;
    QLineEdit *m_nom = nullptr;
    QLineEdit *m_prenom = nullptr;
    QLineEdit *m_date = nullptr;
    QLabel *m_formatPerf = nullptr;
    QPushButton *m_enregistrer = nullptr;
    QPushButton *m_fermer = nullptr;
    QTreeWidget *m_liste = nullptr;
    QLabel *m_compteur = nullptr;
    QGroupBox *m_maj = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_supprimer = nullptr;
    QTreeWidgetItem *m_item = nullptr; // the record shown
    // The text the window itself put in the performance box: the shown
    // record's, or the box's own writing with the mask when it was left.
    // It stays a performance when the mask changes under it (an event
    // chosen for which the event list has none).
    QString m_perfEcrite;
    // The record shown, as read and shown: a save compares with it.
    std::optional<records::RecordLu> m_lu;
    QString m_formatPerfInit = QStringLiteral("-");
    QString m_cheminBase; // the file the window shows
    bool m_saisieActive = false;
    bool m_fermeture = false; // the window is being closed
    bool m_ajout = false;
    int m_colonneTri = CodeAppel; // the list's own sort column until a header is clicked
    bool m_triDecroissant = false;
    bool m_triActif = false;
};

} // namespace qp::shell
