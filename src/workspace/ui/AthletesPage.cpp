/*
 * Builds the page that lists a competition's athletes, with a filter strip above the grid and a
 * panel for one athlete below it. The constructor makes the widgets and follows the signals of the
 * shared page state; shown() then attaches the panel and the filters to the current competition's
 * infoAthlete() and hooks up their boxes. Choosing in a box or leaving it calls infoAthlete(), and
 * changes to the panel's fields raise ProprInfoAthleteChanged, the event behind the "Enregistrer"
 * button. Handlers fetch the competition anew, because the current one can change while the page
 * stays.
 */
#include "workspace/ui/AthletesPage.h"

#include "core/ErrorHandler.h"
#include "grid/ui/GridView.h"
#include "model/athletes/PanneauLicence.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/cCompetition.h"
#include "reference/ui/FlowLayout.h"
#include "workspace/Workspace.h"
#include "workspace/ui/BoutonSuppression.h"
#include "workspace/ui/ChampsCombo.h"
#include "workspace/ui/FormPanel.h"
#include "workspace/ui/GridBinding.h"
#include "workspace/ui/LongueurCombo.h"

#include <QComboBox>
#include <QFocusEvent>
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

constexpr grid::Grille kGrilleAthletes = grid::Grille::Athletes;
const QString kEnregistrerAthlete = QStringLiteral("cmdActionInfoAthlete(1)");

// Field tag to label, shared by the filter strip and, with two changes, by the athlete panel.
const QHash<QString, QString> kLabelsAthlete = {{"nom", "nom"},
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
                                                {"adresse1", "adresse 1"},
                                                {"adresse2", "adresse 2"},
                                                {"codepostal", "cp"},
                                                {"ville", "ville"},
                                                {"tel", "tel"},
                                                {"email", "e-mail"},
                                                {"epreuve", "épreuve"},
                                                {"nomequipe", "équipe"},
                                                {"typeparticipant", "challenge"},
                                                {"nbenreg", "nb enreg."}};

// The athlete panel: one label, "catégorie", in front of the sex and the
// category beside it.
QHash<QString, QString> labelsPanneauAthlete()
{
    QHash<QString, QString> labels = kLabelsAthlete;
    labels.insert(QStringLiteral("sexe"), QStringLiteral("catégorie"));
    labels.insert(QStringLiteral("categorie"), QString());
    return labels;
}

} // namespace

AthletesPage::AthletesPage(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    competition::WorkspaceState &s = m_ws.state();
    auto *layout = pageLayout(*this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblTitrePropriete(5)"));
    layout->addWidget(m_caption);

    auto *filtres = new QHBoxLayout;
    m_filters = new FormPanel(kLabelsAthlete, 7, this);
    m_filters->setObjectName(QStringLiteral("fraSousPropriete(15)"));
    filtres->addWidget(m_filters, 1);
    auto *filtrer = new QPushButton(QStringLiteral("Filtrer"), this);
    filtrer->setObjectName(QStringLiteral("cmdActionFiltreListeAthlete(0)"));
    connect(filtrer, &QPushButton::clicked, this, [this] {
        if (competition::cCompetition *c = m_ws.competition())
            c->infoAthlete().Filtrer();
    });
    filtres->addWidget(filtrer);
    layout->addLayout(filtres);

    m_grid = new grid::ui::GridView(m_ws.ui(), this);
    m_grid->setObjectName(QStringLiteral("dbgDonnee(5)"));
    layout->addWidget(m_grid, 2);
    // The grid knows its place before the typing-help list serves it.
    new GridBinding(s.donnees(), *m_grid, kGrilleAthletes);
    typingHelpList(m_ws, *m_grid, this);
    // A header click becomes the list's own sort: a filter, a save or the
    // page shown again keeps it.
    connect(m_grid, &grid::ui::GridView::sorted, this, [this](const grid::Sort &tri) {
        if (competition::cCompetition *c = m_ws.competition())
            c->infoAthlete().setTri(tri);
    });

    auto *info = new QGroupBox(QStringLiteral("Information athlète"), this);
    info->setObjectName(QStringLiteral("fraSousPropriete(11)"));
    auto *infoLayout = new QVBoxLayout(info);
    m_panel = new FormPanel(labelsPanneauAthlete(), 4, info);
    // The sex and the category the athlete requires.
    m_panel->setRequired({QStringLiteral("sexe")});
    infoLayout->addWidget(m_panel);
    auto *buttons = new reference::ui::FlowLayout;
    // The index forms the object name, so index 1 yields cmdActionInfoAthlete(1), the text of
    // kEnregistrerAthlete by which button() and the page state find it. Changing either alone
    // would make button() return null.
    for (const auto &[index, caption] : {std::pair{1, "Enregistrer"}, std::pair{2, "Supprimer"}}) {
        auto *b = new QPushButton(QString::fromUtf8(caption), info);
        b->setObjectName(QStringLiteral("cmdActionInfoAthlete(%1)").arg(index));
        buttons->addWidget(b);
        if (index == 1) {
            connect(b, &QPushButton::clicked, this, &AthletesPage::save);
        } else {
            // Never shown: athletes are deleted from the list's popup or
            // with Ctrl+S.
            b->setVisible(false);
            marquerSuppression(*b, QStringLiteral("DeleteAthlete"));
            connect(b, &QPushButton::clicked, this, [this] { m_ws.commandes().run(QStringLiteral("DeleteAthlete")); });
        }
    }
    infoLayout->addLayout(buttons);
    layout->addWidget(info, 1);
    // The buttonChanged signal connected below reports later changes only, so the state the button
    // has now is read once here.
    button(kEnregistrerAthlete)->setVisible(s.pages().buttonVisible(kEnregistrerAthlete));

    // A change typed in the panel shows its "Enregistrer".
    connect(m_panel, &FormPanel::edited, this, [this] { m_ws.raise(Evenement::ProprInfoAthleteChanged); });
    connect(&s.pages(), &competition::Pages::buttonChanged, this, [this](const QString &name) {
        if (name == kEnregistrerAthlete)
            button(kEnregistrerAthlete)->setVisible(m_ws.state().pages().buttonVisible(name));
    });
    connect(&s.pages(), &competition::Pages::captionChanged, this, [this](competition::Page p) {
        if (p == competition::Page::Athletes)
            m_caption->setText(m_ws.state().pages().caption(p));
    });
    connect(&s.pages(), &competition::Pages::visibleChanged, this, &AthletesPage::shown);
}

// Looks through the children at all depths, which it must since the buttons sit inside the group
// box; an unknown name gives null.
QPushButton *AthletesPage::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

// Attaches the page to the competition shown. It runs at each visibleChanged and returns at once
// when there is no competition or when the athletes page isn't visible.
void AthletesPage::shown()
{
    competition::cCompetition *c = m_ws.competition();
    if (!c || !m_ws.state().pages().isVisible(competition::Page::Athletes))
        return;
    // The panels of the competition shown.
    const bool autre = m_panel->state() != &c->infoAthlete().panneau();
    // autre has to be worked out before this call, which makes both sides of its comparison equal.
    m_panel->setState(&c->infoAthlete().panneau());
    m_filters->setState(&c->infoAthlete().filtres());
    // The same competition shown again keeps the hooks made the first time; going on here could
    // connect the signals below again, and one choice would then run its handler twice.
    if (!autre)
        return;
    // The boxes whose leaving the panel and the filters handle.
    for (const char *tag : {"anneenaissance", "nationalite", "noclub", "noligue"})
        if (QWidget *w = m_panel->control(QLatin1String(tag)))
            w->installEventFilter(this);
    // This box has the same tag as one of the panel; eventFilter() tells the two apart by the
    // widget's address.
    if (QWidget *w = m_filters->control(QStringLiteral("noligue")))
        w->installEventFilter(this);
    // Categories and participant types of five characters at most, in the
    // panel and in the filter.
    // The panel's save checks its category again.
    if (auto *combo = qobject_cast<QComboBox *>(m_panel->control(QStringLiteral("categorie"))))
        limiterLongueurAvantSauvegarde(*combo, m_ws.ui(), 5, {button(kEnregistrerAthlete)});
    // Two panels by two tags, four boxes at most: a tag without a combo box gives null and is
    // passed over.
    for (FormPanel *panneau : {m_panel, m_filters})
        for (const char *tag : {"categorie", "typeparticipant"})
            if (auto *combo = qobject_cast<QComboBox *>(panneau->control(QLatin1String(tag))))
                limiterLongueur(*combo, m_ws.ui(), 5);
    // qobject_cast takes a null pointer, so a missing control and one that isn't a combo box both
    // come out as null and the callers need one test.
    const auto combo = [](FormPanel *panneau, const char *tag) {
        return qobject_cast<QComboBox *>(panneau->control(QLatin1String(tag)));
    };
    if (QComboBox *dept = combo(m_panel, "nodept")) {
        completerEnTapant(*dept);
        lierALaListe(*dept);
    }
    if (QComboBox *situation = combo(m_panel, "codeetranger")) {
        lierALaListe(*situation);
        bulleDuTexte(*situation);
    }
    if (QComboBox *sexe = combo(m_panel, "sexe"))
        quitterSexe(*sexe, [this] {
            // The competition is looked up when the box is left, not captured when the hook is
            // made, as another may be current by then.
            if (competition::cCompetition *c = m_ws.competition())
                categorieSuivie([c] { c->infoAthlete().sexeQuitte(); });
        });
    // The filter strip: its team one of the competition's, or none.
    for (const char *tag : {"nomequipe", "typeparticipant"})
        if (QComboBox *c = combo(m_filters, tag))
            completerEnTapant(*c);
    if (QComboBox *equipe = combo(m_filters, "nomequipe"))
        viderHorsListe(*equipe);
    if (QComboBox *sexe = combo(m_filters, "sexe"))
        quitterSexe(*sexe);
    // A club or a league chosen in its list.
    if (auto *club = qobject_cast<QComboBox *>(m_panel->control(QStringLiteral("noclub"))))
        connect(club, &QComboBox::activated, this, [this] { choisi(&athletes::cInfoAthlete::clubChoisi); });
    // activated is sent for a choice made by the user, even of the entry already selected, and not
    // when code sets the box, so filling the panel doesn't start this.
    if (auto *ligue = qobject_cast<QComboBox *>(m_panel->control(QStringLiteral("noligue"))))
        connect(ligue, &QComboBox::activated, this, [this] { choisi(&athletes::cInfoAthlete::ligueChoisie); });
    // Enter in the licence box fills the athlete fields from that licence.
    auto *licence = qobject_cast<QLineEdit *>(m_panel->control(QStringLiteral("nolicence")));
    // This return ends the whole hook-up, so anything added after the licence box would be skipped
    // when that box is missing.
    if (!licence)
        return;
    connect(licence, &QLineEdit::returnPressed, this, [this] {
        competition::cCompetition *c = m_ws.competition();
        if (!c)
            return;
        athletes::cInfoAthlete &info = c->infoAthlete();
        try {
            // The number is read from the panel's state, not from the box that sent the signal.
            athletes::RemplirInfoAthleteDepuisLicence(info, info.panneau().text(QStringLiteral("nolicence")));
        } catch (const Error &) {
            // A failed fill-in ends without a word; the fields keep what it
            // had set.
        }
        // The fields changed as if typed: the panel asks to be saved.
        m_ws.raise(Evenement::ProprInfoAthleteChanged);
    });
}

// Common course of the club and league choices: choix names the cInfoAthlete method to run. The
// change is raised after the catch, so it goes out even when the method failed, which may have set
// some fields already.
void AthletesPage::choisi(void (athletes::cInfoAthlete::*choix)())
{
    competition::cCompetition *c = m_ws.competition();
    if (!c)
        return;
    try {
        (c->infoAthlete().*choix)();
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
    m_ws.raise(Evenement::ProprInfoAthleteChanged);
}

// Handles focus entering or leaving the watched boxes. Every way out hands the event to
// QWidget::eventFilter(), so the box itself still gets its focus change and the work here is an
// addition to it.
bool AthletesPage::eventFilter(QObject *watched, QEvent *event)
{
    competition::cCompetition *c = m_ws.competition();
    const bool entree = event->type() == QEvent::FocusIn;
    // Beyond this test the event is known to be FocusIn or FocusOut, which the cast to QFocusEvent
    // below relies on.
    if (!c || (!entree && event->type() != QEvent::FocusOut))
        return QWidget::eventFilter(watched, event);
    // A message of the program or another window taking the focus, or a
    // box's own list opening, leaves the box as it is being typed.
    if (focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason()))
        return QWidget::eventFilter(watched, event);
    // Nor when its page goes (the competition closed over it, the panel
    // dropped unsaved): nothing is left then.
    if (event->type() == QEvent::FocusOut && !static_cast<QWidget *>(watched)->isVisible())
        return QWidget::eventFilter(watched, event);
    athletes::cInfoAthlete &info = c->infoAthlete();
    // A tag missing from the panel gives null, which no watched object equals.
    const auto est = [this, watched](const char *tag) { return watched == m_panel->control(QLatin1String(tag)); };
    try {
        // Nationality is the one box handled both ways; the others act on leaving alone, as
        // !entree in their tests shows.
        if (est("nationalite")) {
            if (entree) {
                info.nationaliteEntree();
                selectionnerProposition(m_panel->control(QStringLiteral("nationalite")));
            } else
                info.nationaliteQuittee();
        } else if (!entree && est("anneenaissance")) {
            categorieSuivie([&info] { info.naissanceQuittee(); });
        } else if (!entree && (est("noclub") || est("noligue"))) {
            // Two tags share this branch, so est() is asked again to name the one that was left:
            // noclub if it matches, noligue otherwise.
            info.listeQuittee(est("noclub") ? QStringLiteral("noclub") : QStringLiteral("noligue"));
        } else if (!entree && watched == m_filters->control(QStringLiteral("noligue"))) {
            info.filtreLigueQuitte();
        }
    } catch (const Error &e) {
        // Exceptions must not leave an event handler in Qt, so a failure ends here as a message.
        TraiteErreur(m_ws.ui(), e);
    }
    return QWidget::eventFilter(watched, event);
}

// The event is raised only when champsModifies() returns true for the two fields named, so leaving
// a box needn't bring up the save button.
void AthletesPage::categorieSuivie(const std::function<void()> &quitter)
{
    if (champsModifies(m_panel->state(), {QStringLiteral("anneenaissance"), QStringLiteral("categorie")}, quitter))
        m_ws.raise(Evenement::ProprInfoAthleteChanged);
}

// Leaves the grid row first: a false answer from leaveRow() stops the save, and Update() isn't
// called. The test for a competition comes before it, so without one the grid isn't touched.
void AthletesPage::save()
{
    competition::cCompetition *c = m_ws.competition();
    if (!c || !m_grid->leaveRow())
        return;
    // The athlete object reports its own refusals.
    c->infoAthlete().Update();
}

} // namespace qp::workspace
