#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qp::races
{
struct SaisieCourse;
}

namespace qp::workspace
{

class Workspace;

// The race page ("fraPropriete(7)"): the selected race's parameters, shown
// when its node is selected and saved with "Enregistrer", which appears as
// soon as a value changes.
class RacePage : public QWidget
{
    Q_OBJECT
public:
    RacePage(Workspace &workspace, QWidget *parent = nullptr);

    // Saves the page; false when a check refused it (the message was shown).
    bool enregistrer();

private:
    void afficher();
    void majAffichage();
    void modifie();
    races::SaisieCourse saisie() const;
    QWidget *controle(const QString &field) const;

    Workspace &m_ws;
    bool m_lecture = false;
    QFormLayout *m_general = nullptr;
    QLineEdit *m_nom = nullptr;
    QLineEdit *m_distance = nullptr;
    QCheckBox *m_epreuveDuree = nullptr;
    QLineEdit *m_duree = nullptr;
    QLineEdit *m_depart = nullptr;
    QLineEdit *m_tour = nullptr;
    QComboBox *m_categorie = nullptr;
    QComboBox *m_sexe = nullptr;
    QLineEdit *m_heure = nullptr;
    QLineEdit *m_commentaire = nullptr;
    QLineEdit *m_ordreEdit = nullptr;
    QCheckBox *m_controleCateg = nullptr;
    QCheckBox *m_epAdapteJeune = nullptr;
    QRadioButton *m_place = nullptr;
    QRadioButton *m_temps = nullptr;
    QLineEdit *m_nbAthleteInd = nullptr;
    QLineEdit *m_nbAthleteEq = nullptr;
    QLineEdit *m_nbHInd = nullptr;
    QLineEdit *m_nbFInd = nullptr;
    QLineEdit *m_nbEtrangerAut = nullptr;
    QLineEdit *m_nbQEq = nullptr;
    QPushButton *m_enregistrer = nullptr;
};

} // namespace qp::workspace
