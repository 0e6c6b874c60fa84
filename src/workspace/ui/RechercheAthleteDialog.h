#pragma once

#include "model/athletes/AthleteSearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp::competition
{
class cCompetition;
}

namespace qp::workspace
{

// "Recherche": athletes looked up by criteria in the competition, the
// licensees and the other competitions, ticked and entered at once into the
// selected event. The dialog only searches and collects the ticks; its owner
// enters the ticked rows once the user pressed "Engager".
class RechercheAthleteDialog : public QDialog
{
    Q_OBJECT
public:
    struct Options {
        bool individuel = true;         // an individual competition: bibs may be asked
        bool affectDossardAuto = false; // the competition numbers its bibs itself
        bool affecterDossard = false;   // the bib choice kept from the last search
    };
    RechercheAthleteDialog(const competition::cCompetition &competition, const Options &options,
                           QWidget *parent = nullptr);

    QLineEdit *licence() const { return m_licence; }
    QLineEdit *nom() const { return m_nom; }
    QPushButton *rechercher() const { return m_rechercher; }
    QPushButton *engager() const { return m_engager; }
    QTreeWidget *athletes() const { return m_athletes; }
    QLabel *nbAthletes() const { return m_nbAthletes; }
    QCheckBox *affectDossard() const { return m_affectDossard; }

    // RechercherAthletes.
    void rechercherAthletes();
    // "Tout cocher /" and "Tout décocher".
    void cocherTout(bool checked);
    // The rows found, each with its tick as the list shows it.
    QList<athletes::AthleteTrouve> lignes() const;
    // The user pressed "Engager".
    bool engage() const { return m_engage; }
    // The bib box ticked and enabled: a bib is asked for each athlete.
    bool dossardDemande() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void quitterLigueDept(QComboBox *c);
    void afficheBoutonEngager();
    void ligneChangee(QTreeWidgetItem *item, int column);
    void remplirClubs();
    // Lines of one source added to the list, unticked.
    void ajouterLignes(const QList<athletes::AthleteTrouve> &lignes);

    const competition::cCompetition &m_competition;
    QLineEdit *m_licence = nullptr;
    QLineEdit *m_nom = nullptr;
    QLineEdit *m_prenom = nullptr;
    QComboBox *m_sexe = nullptr;
    QComboBox *m_categorie = nullptr;
    QComboBox *m_club = nullptr;
    QComboBox *m_ligue = nullptr;
    QComboBox *m_dept = nullptr;
    QPushButton *m_rechercher = nullptr;
    QPushButton *m_engager = nullptr;
    QTreeWidget *m_athletes = nullptr;
    QLabel *m_nbAthletes = nullptr;
    QLabel *m_toutCocher = nullptr;
    QLabel *m_toutDecocher = nullptr;
    QCheckBox *m_affectDossard = nullptr;
    QList<athletes::AthleteTrouve> m_lignes;
    int m_nbCoche = 0;
    bool m_engage = false;
    bool m_remplissage = false;
    bool m_enCours = false;     // a search is running
    bool m_shiftEntete = false; // Shift held on the last header click
};

} // namespace qp::workspace
