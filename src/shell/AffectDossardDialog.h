#pragma once

#include "rules/AffectationDossards.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qp
{
class Interaction;
}

namespace qp::shell
{

// fAffectDossard, "Affectation des dossards": the options of one automatic
// bib assignment run. "Affecter les dossards" checks the two text boxes (a
// refusal is shown, the focus goes to the box at fault and the dialog stays
// open); "Annuler" and the close box give a run that does nothing.
class AffectDossardDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AffectDossardDialog(Interaction &ui, QWidget *parent = nullptr);

    // InitForm: shows the dialog modally and answers its options.
    rules::OptionsAffectation InitForm();
    // The options as the dialog closed ("affectation" false unless the run
    // was asked for).
    const rules::OptionsAffectation &options() const { return m_options; }

    QCheckBox *chkTri(int i) const { return m_chkTri[static_cast<size_t>(i)]; }
    QRadioButton *optPriorite(int i) const { return m_optPriorite[static_cast<size_t>(i)]; }
    QCheckBox *chkExclu(int i) const { return m_chkExclu[static_cast<size_t>(i)]; }
    QGroupBox *fraOption() const { return m_fraOption; }
    QComboBox *cboSexe() const { return m_cboSexe; }
    QLineEdit *txtDossard(int i) const { return m_txtDossard[static_cast<size_t>(i)]; }
    QPushButton *cmdAction(int i) const { return m_cmdAction[static_cast<size_t>(i)]; }

private:
    void affecter();
    void suivreTri();

    Interaction &m_ui;
    rules::OptionsAffectation m_options;
    std::array<QCheckBox *, 2> m_chkTri{};
    std::array<QRadioButton *, 2> m_optPriorite{};
    std::array<QCheckBox *, 2> m_chkExclu{};
    QGroupBox *m_fraOption = nullptr;
    QComboBox *m_cboSexe = nullptr;
    std::array<QLineEdit *, 2> m_txtDossard{};
    std::array<QPushButton *, 2> m_cmdAction{};
};

} // namespace qp::shell
