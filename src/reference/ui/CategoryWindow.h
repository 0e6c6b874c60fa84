#pragma once

#include "reference/CategoryEditor.h"

#include <QWidget>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::reference
{

// "Gestion des catégories": the age categories of tCategorie, official ones
// shown but protected, non-official ones added, changed and deleted. A
// modeless top-level window; the opener sets WA_DeleteOnClose and calls
// InitForm().
class CategoryWindow : public QWidget
{
    Q_OBJECT
public:
    // Events the window raises and its dispatcher numbers.
    enum Evenement { CountChanged = 32, AfficheCategorie = 33, PropCategorieChanged = 34 };

    CategoryWindow(Database &db, Interaction &ui, QWidget *parent = nullptr);

    // Fills the list (sorted on "Ordre" ascending from the first save or click)
    // and shows the window.
    void InitForm();
    // 32: count label; 33: select and show `item`; 34: show "Enregistrer".
    void GestionMyEvent_Categ(int evenement, QTreeWidgetItem *item = nullptr);

    QTreeWidget *liste() const { return m_liste; }
    QMenu *menuContextuel() const { return m_menu; }

Q_SIGNALS:
    void EVENTCategorieCountChanged();
    void EVENTAfficheCategorie(QTreeWidgetItem *item);
    void EVENTPropCategorieChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construire();
    void RemplirListe();
    void RemplirItem(QTreeWidgetItem *item, const CategorieLigne &ligne);
    void AfficherProprietes();
    void EffacerProprietes();
    void EnregistrerCategorie();
    void AjouterCategorie();
    void SupprimerCategories();
    void TrierListe(int colonne, bool descendant);
    void afficherItem(QTreeWidgetItem *item);
    void montrerLigne(QTreeWidgetItem *item);
    void proprieteModifiee();
    void ouvrirMenu(const QPoint &pos);
    QTreeWidgetItem *itemDeCle(const QString &cle) const;

    CategoryEditor m_editeur;
    Interaction &m_ui;
    std::optional<CategorieLigne> m_courant; // the row shown in the frame
    bool m_chargement = false;
    int m_colonneTri = 3; // "Ordre"
    bool m_descendant = false;
    bool m_shiftAuClic = false;

    QTreeWidget *m_liste = nullptr;
    QLabel *m_nombre = nullptr;
    QGroupBox *m_cadre = nullptr;
    QLineEdit *m_code = nullptr;
    QComboBox *m_sexe = nullptr;
    QLineEdit *m_nom = nullptr;
    QLineEdit *m_ordre = nullptr;
    QLineEdit *m_ageDebut = nullptr;
    QLineEdit *m_ageFin = nullptr;
    QPushButton *m_enregistrer = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_ajouter = nullptr;
    QAction *m_supprimer = nullptr;
};

} // namespace qp::reference
