/*
 * Collects the options for assigning bibs and hands them back as one value. The constructor builds
 * the controls, and InitForm clears m_options, runs the dialog and answers m_options. Only
 * affecter fills that structure, once the rules have accepted both text boxes, so leaving the
 * dialog in another way returns the cleared options. Paired controls share an index between array,
 * object name and meaning, which the reads in affecter rely on.
 */
#include "shell/AffectDossardDialog.h"

#include "core/ErrorHandler.h"
#include "rules/PlagesExclusion.h"
#include "shell/LayoutWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qp::shell
{

AffectDossardDialog::AffectDossardDialog(Interaction &ui, QWidget *parent) : QDialog(parent), m_ui(ui)
{
    setObjectName(QStringLiteral("fAffectDossard"));
    setWindowTitle(QStringLiteral("Affectation des dossards"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);

    // Object names join the base name and the index: "chkTri" with 1 gives "chkTri_1".
    const auto nommer = [](QWidget *w, const QString &nom, int i) {
        w->setObjectName(nom + QStringLiteral("_") + QString::number(i));
    };
    m_chkTri[0] = new QCheckBox(QStringLiteral("trier sur la catégorie"), this);
    m_chkTri[1] = new QCheckBox(QStringLiteral("trier sur équipe + n° + nom"), this);
    for (int i = 0; i < 2; ++i) {
        nommer(m_chkTri[i], QStringLiteral("chkTri"), i);
        layout->addWidget(m_chkTri[i]);
        connect(m_chkTri[i], &QCheckBox::toggled, this, &AffectDossardDialog::suivreTri);
    }
    m_fraOption = new QGroupBox(this);
    m_fraOption->setObjectName(QStringLiteral("fraOption"));
    // The radio buttons are children of the group box, which makes them exclusive between
    // themselves. The choice matters only when both sorts are ticked, so the frame starts hidden,
    // with category as the preset priority.
    auto *priorite = new QVBoxLayout(m_fraOption);
    m_optPriorite[0] = new QRadioButton(QStringLiteral("trier en priorité sur catégorie"), m_fraOption);
    m_optPriorite[1] = new QRadioButton(QStringLiteral("trier en priorité sur équipe"), m_fraOption);
    for (int i = 0; i < 2; ++i) {
        nommer(m_optPriorite[i], QStringLiteral("optPriorite"), i);
        priorite->addWidget(m_optPriorite[i]);
    }
    m_optPriorite[0]->setChecked(true);
    m_fraOption->setVisible(false);
    layout->addWidget(m_fraOption);

    m_chkExclu[0] = new QCheckBox(QStringLiteral("exclure les individuels"), this);
    m_chkExclu[1] = new QCheckBox(QStringLiteral("exclure les équipes (non I)"), this);
    for (int i = 0; i < 2; ++i) {
        nommer(m_chkExclu[i], QStringLiteral("chkExclu"), i);
        layout->addWidget(m_chkExclu[i]);
    }

    auto *sexe = new QHBoxLayout;
    sexe->addWidget(new QLabel(QStringLiteral("filtrer sur le sexe"), this));
    m_cboSexe = new QComboBox(this);
    m_cboSexe->setObjectName(QStringLiteral("cboSexe"));
    m_cboSexe->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    // Starts with no entry selected. currentText is then empty, just as for the blank first entry,
    // so both give an empty filter.
    m_cboSexe->setCurrentIndex(-1);
    sexe->addWidget(m_cboSexe);
    layout->addLayout(sexe);

    const QStringList libelles{QStringLiteral("n° du 1er dossard"), QStringLiteral("plage d'exclusion de dossard")};
    for (int i = 0; i < 2; ++i) {
        auto *ligne = new QHBoxLayout;
        ligne->addWidget(new QLabel(libelles[i], this));
        m_txtDossard[i] = new QLineEdit(this);
        nommer(m_txtDossard[i], QStringLiteral("txtDossard"), i);
        ligne->addWidget(m_txtDossard[i]);
        layout->addLayout(ligne);
    }
    m_txtDossard[0]->setText(QStringLiteral("1"));
    layout->addWidget(new QLabel(QStringLiteral("(ex : 5;10-20;45 -> exclut les dossards 5, 10 à 20, 45)"), this));

    auto *boutons = new QHBoxLayout;
    m_cmdAction[0] = new QPushButton(QStringLiteral("Affecter les dossards"), this);
    m_cmdAction[1] = new QPushButton(QStringLiteral("Annuler"), this);
    for (int i = 0; i < 2; ++i) {
        nommer(m_cmdAction[i], QStringLiteral("cmdAction"), i);
        // Buttons in a dialog are auto-default unless told otherwise; without this, pressing Enter
        // in a text box could start the assignment.
        m_cmdAction[i]->setAutoDefault(false);
        boutons->addWidget(m_cmdAction[i]);
    }
    layout->addLayout(boutons);
    connect(m_cmdAction[0], &QPushButton::clicked, this, &AffectDossardDialog::affecter);
    connect(m_cmdAction[1], &QPushButton::clicked, this, &QDialog::reject);
}

// Connected to both boxes because the frame depends on the pair: ticking one leaves it hidden,
// ticking the second shows it. Hiding it does not reset the radio buttons, so an earlier priority
// is still there when it reappears.
void AffectDossardDialog::suivreTri()
{
    m_fraOption->setVisible(m_chkTri[0]->isChecked() && m_chkTri[1]->isChecked());
}

void AffectDossardDialog::affecter()
{
    const QString premier = m_txtDossard[0]->text();
    const QString plage = m_txtDossard[1]->text();
    // The check comes before any write to m_options, so a refusal leaves the options cleared and
    // the dialog open for correction.
    if (const std::optional<Finding> refus = rules::IsSaisieValide(premier, plage)) {
        TraiteErreur(m_ui, messageError(refus->message, QStringLiteral("fAffectDossard")));
        m_txtDossard[refus->field == rules::kChampPremierDossard ? 0 : 1]->setFocus();
        return;
    }
    m_options.affectation = true;
    // toLongLong answers 0 for text that is not a number, so this conversion counts on the check
    // above. Surrounding spaces are dropped: " 12 " gives 12.
    m_options.dossFirst = premier.trimmed().toLongLong();
    m_options.dossPlage = plage;
    // Mind the indexes: box 1 excludes teams and box 0 excludes individuals.
    m_options.exclureEq = m_chkExclu[1]->isChecked();
    m_options.exclureInd = m_chkExclu[0]->isChecked();
    m_options.tri = rules::triAffectation({.categorie = m_chkTri[0]->isChecked(),
                                           .equipe = m_chkTri[1]->isChecked(),
                                           .prioriteEquipe = m_optPriorite[1]->isChecked()});
    m_options.filtre = m_cboSexe->currentText();
    accept();
}

rules::OptionsAffectation AffectDossardDialog::InitForm()
{
    // Drops the options of an earlier run; otherwise cancelling a reused dialog would answer the
    // previous assignment again. The controls themselves are not reset and keep what was last
    // entered.
    m_options = {};
    // Sized to its contents before it is centred: centred at the size of a
    // window not yet laid out, it opened off-centre.
    adjustSize();
    centrerForm(this);
    // The result code is not needed: accept is reached only after m_options has been filled, and a
    // cancel leaves it cleared.
    exec();
    return m_options;
}

} // namespace qp::shell
