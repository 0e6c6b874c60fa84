#include "workspace/ui/AthletesPage.h"

#include "core/ErrorHandler.h"
#include "grid/ui/GridView.h"
#include "model/athletes/PanneauLicence.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/cCompetition.h"
#include "workspace/Workspace.h"
#include "workspace/ui/FormPanel.h"
#include "workspace/ui/GridBinding.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{

constexpr grid::Grille kGrille = grid::Grille::Athletes;
const QString kEnregistrer = QStringLiteral("cmdActionInfoAthlete(1)");

const QHash<QString, QString> kLabels = {{"nom", "nom"},
                                         {"prenom", "prénom"},
                                         {"nolicence", "lic."},
                                         {"anneenaissance", "naiss."},
                                         {"nationalite", "nat."},
                                         {"noligue", "ligue"},
                                         {"sexe", "sexe"},
                                         {"categorie", "catégorie"},
                                         {"nodept", "dept"},
                                         {"noclub", "club"},
                                         {"anpremlicence", "an 1er lic."},
                                         {"datemutation", "date mut."},
                                         {"datevalidlicence", "date valid. lic."},
                                         {"datecartesejour", "date carte Sej."},
                                         {"datepremlicenceclub", "date 1er lic."},
                                         {"niveauclassean_1", "niv. class."},
                                         {"officiel", "officiel"},
                                         {"entraineur", "entrain."},
                                         {"typelicence", "typ. lic."},
                                         {"pratiquant", "pratiquant"},
                                         {"codeetranger", "situation"},
                                         {"adresse1", "adresse"},
                                         {"adresse2", ""},
                                         {"codepostal", "code postal"},
                                         {"ville", "ville"},
                                         {"tel", "tél."},
                                         {"email", "e-mail"},
                                         {"epreuve", "épreuve"},
                                         {"nomequipe", "équipe"},
                                         {"typeparticipant", "challenge"},
                                         {"nbenreg", "nb enreg."}};

} // namespace

AthletesPage::AthletesPage(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    competition::WorkspaceState &s = m_ws.state();
    auto *layout = pageLayout(*this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblTitrePropriete(5)"));
    layout->addWidget(m_caption);

    auto *filtres = new QHBoxLayout;
    m_filters = new FormPanel(kLabels, 7, this);
    m_filters->setObjectName(QStringLiteral("fraFiltreAthlete"));
    filtres->addWidget(m_filters, 1);
    auto *filtrer = new QPushButton(QStringLiteral("Filtrer"), this);
    filtrer->setObjectName(QStringLiteral("cmdFiltreAthlete"));
    connect(filtrer, &QPushButton::clicked, this, [this] {
        if (competition::cCompetition *c = m_ws.competition())
            c->infoAthlete().Filtrer();
    });
    filtres->addWidget(filtrer);
    layout->addLayout(filtres);

    m_grid = new grid::ui::GridView(m_ws.ui(), this);
    m_grid->setObjectName(QStringLiteral("dbgDonnee(5)"));
    layout->addWidget(m_grid, 2);
    typingHelpList(m_ws, *m_grid, this);
    new GridBinding(s.donnees(), *m_grid, kGrille);

    auto *info = new QGroupBox(QStringLiteral("Information athlète"), this);
    info->setObjectName(QStringLiteral("fraSousPropriete(11)"));
    auto *infoLayout = new QVBoxLayout(info);
    m_panel = new FormPanel(kLabels, 4, info);
    infoLayout->addWidget(m_panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const auto &[index, caption] : {std::pair{1, "Enregistrer"}, std::pair{2, "Supprimer"}}) {
        auto *b = new QPushButton(QString::fromUtf8(caption), info);
        b->setObjectName(QStringLiteral("cmdActionInfoAthlete(%1)").arg(index));
        buttons->addWidget(b);
        if (index == 1)
            connect(b, &QPushButton::clicked, this, &AthletesPage::save);
        else
            connect(b, &QPushButton::clicked, this, [this] { m_ws.commandes().run(QStringLiteral("DeleteAthlete")); });
    }
    infoLayout->addLayout(buttons);
    layout->addWidget(info, 1);
    button(kEnregistrer)->setVisible(s.pages().buttonVisible(kEnregistrer));

    // A change typed in the panel shows its "Enregistrer".
    connect(m_panel, &FormPanel::edited, this, [this] { m_ws.raise(Evenement::ProprInfoAthleteChanged); });
    connect(&s.pages(), &competition::Pages::buttonChanged, this, [this](const QString &name) {
        if (name == kEnregistrer)
            button(kEnregistrer)->setVisible(m_ws.state().pages().buttonVisible(name));
    });
    connect(&s.pages(), &competition::Pages::captionChanged, this, [this](competition::Page p) {
        if (p == competition::Page::Athletes)
            m_caption->setText(m_ws.state().pages().caption(p));
    });
    connect(&s.pages(), &competition::Pages::visibleChanged, this, &AthletesPage::shown);
}

QPushButton *AthletesPage::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

void AthletesPage::shown()
{
    competition::cCompetition *c = m_ws.competition();
    if (!c || !m_ws.state().pages().isVisible(competition::Page::Athletes))
        return;
    // The panels of the competition shown.
    const bool autre = m_panel->state() != &c->infoAthlete().panneau();
    m_panel->setState(&c->infoAthlete().panneau());
    m_filters->setState(&c->infoAthlete().filtres());
    // Enter in the licence box fills the athlete fields from that licence.
    auto *licence = qobject_cast<QLineEdit *>(m_panel->control(QStringLiteral("nolicence")));
    if (!autre || !licence)
        return;
    connect(licence, &QLineEdit::returnPressed, this, [this] {
        competition::cCompetition *c = m_ws.competition();
        if (!c)
            return;
        athletes::cInfoAthlete &info = c->infoAthlete();
        try {
            athletes::RemplirInfoAthleteDepuisLicence(info, info.panneau().text(QStringLiteral("nolicence")));
        } catch (const Error &e) {
            TraiteErreur(m_ws.ui(), e);
        }
        // The fields changed as if typed: the panel asks to be saved.
        m_ws.raise(Evenement::ProprInfoAthleteChanged);
    });
}

void AthletesPage::save()
{
    competition::cCompetition *c = m_ws.competition();
    if (!c || !m_grid->leaveRow())
        return;
    // The athlete object reports its own refusals.
    c->infoAthlete().Update();
}

} // namespace qp::workspace
