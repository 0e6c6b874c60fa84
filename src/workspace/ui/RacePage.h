#pragma once

#include "reference/PickList.h"

#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp::grid
{
class GridModel;
}
namespace qp::grid::ui
{
class GridView;
}
namespace qp::races
{
struct SaisieCourse;
} // namespace qp::races
namespace qp::rules
{
struct TextesCriteresEquipe;
} // namespace qp::rules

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
    ~RacePage() override;

    // Saves the page; false when a check refused it (the message was shown).
    bool enregistrer();

    // The race's qualification criteria grid ("dbgDonnee(18)").
    grid::ui::GridView &grilleQualif() const { return *m_grilleQualif; }
    // "Supprimer...": the criteria chosen in the grid go, without a question.
    void DeleteCritereQualif();

private:
    void afficher();
    void majAffichage();
    void modifie();
    // The chosen official event's defaults (duration flag, distance, duration).
    void epreuveOfficielleChoisie();
    // Name and official code laid out for the race's codification.
    void majAffichageCodification();
    void majAffichageTypeCross();
    // The federation's team criteria for the page's category, sex, cross
    // type and official event.
    void criteresEquipeParDefaut();
    // Team criteria and authorised categories shown from their texts.
    void afficherCriteres(const rules::TextesCriteresEquipe &t);
    void afficherCategoriesAut(const QVariant &liste);
    void cocheCategorieAut(QTreeWidgetItem *item);
    void afficherCoches();
    QString codeAppel() const;
    races::SaisieCourse saisie() const;
    QWidget *controle(const QString &field) const;
    // The qualification frame in the race's mode: its own criteria, or
    // nothing while a parameter that selects them is changed and not saved.
    void SetModeDgbQualif();
    // The grid bound to the race's own criteria (mode 0), the row of `key`
    // current; unbound in the other mode.
    void RefreshQualif(const QVariant &key = {});
    // "Nouveau": a criterion of the race, stored at once, the grid on it.
    void AddCritereQualif();
    // "Importer critères qualification": the criteria the rules propose for
    // the page's values replace the race's own.
    void importerCriteresQualif();
    // The criterion being typed is written (or, refused, dropped) before the
    // grid is read again.
    void quitterLigneQualif();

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
    QCheckBox *m_codifiee = nullptr;
    QComboBox *m_codeAppel = nullptr;
    QComboBox *m_typeCross = nullptr;
    QTreeWidget *m_vueCategoriesAut = nullptr;
    reference::PickList m_categoriesAut{reference::PickListKind::ListView};
    // Categories with cross-type team-ranking criteria, read at each display.
    QStringList m_categoriesTypeCross;
    QRadioButton *m_place = nullptr;
    QRadioButton *m_temps = nullptr;
    QLineEdit *m_nbAthleteInd = nullptr;
    QLineEdit *m_nbAthleteEq = nullptr;
    QLineEdit *m_nbHInd = nullptr;
    QLineEdit *m_nbFInd = nullptr;
    QLineEdit *m_nbEtrangerAut = nullptr;
    QLineEdit *m_nbQEq = nullptr;
    QGroupBox *m_cadreQualif = nullptr;
    QLabel *m_titreQualif = nullptr;
    QLabel *m_lblNbQEq = nullptr;
    std::array<QPushButton *, 2> m_actionsQualif{};
    grid::ui::GridView *m_grilleQualif = nullptr;
    std::unique_ptr<grid::GridModel> m_modeleQualif;
    QPushButton *m_enregistrer = nullptr;
};

} // namespace qp::workspace
