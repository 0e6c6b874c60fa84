#pragma once

#include "exchange/ChoixExport.h"

#include <QDialog>

#include <array>
#include <optional>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp::shell
{

// fExport, "Exportation personnalisée": the fields of a custom export, checked
// and put in order by dragging one onto another, and the order of the rows
// (individual competitions only). "Exporter" gives the checked fields in the
// order shown; "Annuler" and the close box give nothing.
class FenetreExport : public QDialog
{
    Q_OBJECT
public:
    FenetreExport(const OrderedMap<QString> &champs, bool individuel, QWidget *parent = nullptr);

    // InitForm: shows the window modally and answers the user's choice.
    std::optional<exchange::ColonnesPersonnalisees> InitForm();
    // The choice as the window closed (nothing unless "Exporter").
    const std::optional<exchange::ColonnesPersonnalisees> &choix() const { return m_choix; }

    QTreeWidget *lvwExport() const { return m_liste; }
    QGroupBox *fraOption() const { return m_fraOption; }
    QRadioButton *optTri(int i) const { return m_optTri[static_cast<size_t>(i)]; }
    QPushButton *cmdAction(int i) const { return m_cmdAction[static_cast<size_t>(i)]; }
    // The row marked as drop target while a field is dragged, or none.
    const QTreeWidgetItem *cibleDepot() const { return m_cible; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remplir(int selection);
    void cocherTout(bool coche);
    // The row under a point of the list's viewport, none outside it.
    QTreeWidgetItem *ligneSous(QPoint point) const;
    void marquerCible(QTreeWidgetItem *cible);

    exchange::ChoixExport m_modele;
    std::optional<exchange::ColonnesPersonnalisees> m_choix;
    QTreeWidget *m_liste = nullptr;
    QGroupBox *m_fraOption = nullptr;
    std::array<QRadioButton *, 4> m_optTri{};
    std::array<QPushButton *, 4> m_cmdAction{};
    int m_glisse = -1;                        // the row a drag started from
    bool m_appui = false;                     // the left button went down in the list
    const QTreeWidgetItem *m_cible = nullptr; // the drop target shown
    bool m_remplissage = false;
};

} // namespace qp::shell
