#pragma once

#include "core/ParametresPoste.h"

#include <QDate>
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp
{
class Interaction;
class ProgramSettings;
} // namespace qp

namespace qp::shell
{

// "Paramètres" (fParam): the report pictures, the season start, the category
// change and the default Ekiden legs of this workstation, read from the
// settings at each opening and saved by "Enregistrer", which applies them at
// once.
class ParamDialog : public QDialog
{
    Q_OBJECT
public:
    ParamDialog(ProgramSettings &settings, Interaction &ui, QDate today, QWidget *parent = nullptr);

    // InitForm: loads the settings and shows the dialog modally.
    void InitForm();
    // Fills the dialog from the settings.
    void charger();
    // EnregistrerParam: true when saved (the dialog then closes).
    bool enregistrer();

    QTreeWidget *listeEkiden() const { return m_liste; }
    // A leg dropped onto another one: the legs between them move up or down
    // by one, the dropped leg takes the target's order, the list is sorted
    // again and the dropped leg clicked. Nothing without a source or a
    // target, or when both legs have the same name.
    void deplacerCourse(QTreeWidgetItem *source, QTreeWidgetItem *cible);
    // The values as the dialog holds them.
    ParametresPoste parametres() const;

private:
    void afficherImage(int index, const QString &path);
    void choisirImage(int index);
    void cliquerLigne(QTreeWidgetItem *item);
    void afficherLigne(const QTreeWidgetItem *item);
    // The row the boxes show and edit and "Supprimer" removes.
    QTreeWidgetItem *ligneChoisie() const;
    void ajouterCourse();
    void supprimerCourse();

    ProgramSettings &m_settings;
    Interaction &m_ui;
    QDate m_today;
    std::array<QString, 3> m_images;
    std::array<QLabel *, 3> m_imageLabels{};
    std::array<QLineEdit *, 2> m_saison{};
    std::array<QLineEdit *, 2> m_chgtCateg{};
    std::array<QLineEdit *, 2> m_ekiden{};
    QTreeWidget *m_liste = nullptr;
};

} // namespace qp::shell
