/*
 * Shows one entry of the current event as a form above a grid of the event's entries, and turns
 * what the user does there into calls on the workspace. The page holds little data itself: the
 * form's fields belong to the state of the workspace's cInfoAthEng, and the grid is bound to the
 * shared data controls. Buttons raise workspace events, run named commands or call the entry data,
 * and the signals of the workspace's pages and data controls bring back captions, button
 * visibility, locking and the range's state. The form is attached only once the page is visible,
 * and leaving certain boxes runs the checks of cInfoAthEng through an event filter.
 */
#include "workspace/ui/EntryFormPage.h"

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/athletes/cInfoAthEng.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "reference/ui/FlowLayout.h"
#include "workspace/SaisieDonnee.h"
#include "workspace/Workspace.h"
#include "workspace/ui/BoutonSuppression.h"
#include "workspace/ui/ChampsCombo.h"
#include "workspace/ui/FormPanel.h"
#include "workspace/ui/GridBinding.h"
#include "workspace/ui/InterrupteurPlage.h"
#include "workspace/ui/LongueurCombo.h"
#include "workspace/ui/RechercheAthleteDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{

constexpr grid::Grille kGrilleFiche = grid::Grille::EngagementFiche;
// One name serves twice: as the key of the button's visibility in Pages and as the object name by
// which button() finds it. It must stay equal to the name the constructor builds for index 1.
const QString kEnregistrerEngagement = QStringLiteral("cmdActionInfoAthleteEngagement(1)");

// The keys are the field tags, the same ones given to FormPanel::control() and to the panel's
// text() and focus(); the values are the captions the user reads.
const QHash<QString, QString> kLabelsEngagement = {{"dossard", "dossard"},
                                                   {"nolicence", "licence"},
                                                   {"nom", "nom"},
                                                   {"prenom", "prénom"},
                                                   {"anneenaissance", "naiss."},
                                                   {"sexe", "sexe"},
                                                   {"categorie", "cat."},
                                                   {"nationalite", "nationalite"},
                                                   {"nomequipe", "équipe"},
                                                   {"indiceequipe", "indice"},
                                                   {"typeparticipant", "challenge"},
                                                   {"noligue", "ligue"},
                                                   {"nodept", "dept"},
                                                   {"typeengagement", "ind (I)"},
                                                   {"perfengagement", "perf engag."},
                                                   {"commentaire", "info. libre"},
                                                   {"hc", "hors concours"},
                                                   {"cotisationpaye", "cotisation payé"},
                                                   {"certifmedicalfourni", "certificat médical fourni"},
                                                   {"invite", "invité"},
                                                   {"adresse1", "adresse 1"},
                                                   {"adresse2", "adresse 2"},
                                                   {"email", "e-mail"},
                                                   {"tel", "tel"},
                                                   {"codepostal", "cp"},
                                                   {"ville", "ville"}};

} // namespace

// The order matters: the buttons and the grid must exist before saisieActivee() runs, since it
// uses them without a null test, and shown() comes last because it attaches the form and hooks
// onto the finished buttons.
EntryFormPage::EntryFormPage(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    competition::WorkspaceState &s = m_ws.state();
    auto *layout = pageFrame(*this, QStringLiteral("Engagement par fiche"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblTitrePropriete(4)"));
    layout->addWidget(m_caption);

    auto *fiche = new QGroupBox(this);
    fiche->setObjectName(QStringLiteral("fraSousPropriete(12)"));
    auto *ficheLayout = new QVBoxLayout(fiche);
    m_panel = new FormPanel(kLabelsEngagement, 4, fiche);
    // The fields the athlete's check requires.
    m_panel->setRequired({QStringLiteral("sexe"), QStringLiteral("categorie"), QStringLiteral("nationalite")});
    ficheLayout->addWidget(m_panel);
    auto *buttons = new reference::ui::FlowLayout;
    // The numbers go into the object names and are the cases of action(). They are not
    // consecutive, so a button is identified by its number and not by its place in this list.
    const QList<std::pair<int, const char *>> captions = {
        {0, "Nouveau"}, {1, "Enregistrer"}, {3, "Supprimer"}, {4, "Effacer"}, {5, "Insérer"}};
    for (const auto &[index, caption] : captions) {
        auto *b = new QPushButton(QString::fromUtf8(caption), fiche);
        b->setObjectName(QStringLiteral("cmdActionInfoAthleteEngagement(%1)").arg(index));
        // The index is copied into the lambda, as the loop's variable is gone by the time of a
        // click.
        connect(b, &QPushButton::clicked, this, [this, i = index] { action(i); });
        if (index == 3)
            marquerSuppression(*b, QStringLiteral("DeleteEngagement"));
        buttons->addWidget(b);
    }
    auto *recherche = new QPushButton(QStringLiteral("Recherche..."), fiche);
    recherche->setObjectName(QStringLiteral("cmdActionRechercheAthlete(0)"));
    connect(recherche, &QPushButton::clicked, this, &EntryFormPage::rechercheAthlete);
    buttons->addWidget(recherche);
    auto *liste = new QPushButton(QStringLiteral("Mode liste"), fiche);
    liste->setObjectName(QStringLiteral("cmdActionEgagementFiche(1)"));
    connect(liste, &QPushButton::clicked, this, &EntryFormPage::modeListe);
    buttons->addWidget(liste);
    m_plage = new InterrupteurPlage(competition::Page::EntryForm, fiche);
    m_plage->placer(*buttons);
    connect(m_plage, &InterrupteurPlage::demande, this, &EntryFormPage::plageDemandee);
    buttons->addWidget(countLabel(s.pages(), competition::Page::EntryForm, fiche));
    ficheLayout->addLayout(buttons);
    // On a small screen the form scrolls and the grid keeps rows in view.
    layout->addWidget(defilementVertical(fiche));

    m_grid = new grid::ui::GridView(m_ws.ui(), this);
    m_grid->setObjectName(QStringLiteral("dbgDonnee(4)"));
    garderLignes(*m_grid, 5);
    layout->addWidget(m_grid, 1);
    new GridBinding(s.donnees(), *m_grid, kGrilleFiche);
    keepEntriesSort(m_ws, *m_grid);
    // buttonChanged tells later changes only, so the state already in force is read once here.
    button(kEnregistrerEngagement)->setVisible(s.pages().buttonVisible(kEnregistrerEngagement));

    // Every change typed in the form shows its "Enregistrer".
    connect(m_panel, &FormPanel::edited, this, [this] { m_ws.raise(Evenement::ProprInfoAthleteEngagementChanged); });
    // The signal carries the name of whichever button changed, so the other names are ignored.
    connect(&s.pages(), &competition::Pages::buttonChanged, this, [this](const QString &name) {
        if (name == kEnregistrerEngagement)
            button(kEnregistrerEngagement)->setVisible(m_ws.state().pages().buttonVisible(name));
    });
    connect(&s.pages(), &competition::Pages::captionChanged, this, [this](competition::Page p) {
        if (p == competition::Page::EntryForm)
            m_caption->setText(m_ws.state().pages().caption(p));
    });
    connect(&s.pages(), &competition::Pages::inputEnabledChanged, this, [this](const QString &name) {
        if (name == QLatin1String("saisieEngagement"))
            saisieActivee(m_ws.state().pages().inputEnabled(name));
    });
    // As for the button's visibility, the current state is applied once, the signal telling only
    // what changes afterwards.
    saisieActivee(s.pages().inputEnabled(QStringLiteral("saisieEngagement")));
    // Each showing of the entries says how the event's range stands.
    connect(&s.donnees(), &competition::DataControls::bound, this, [this](grid::Grille g) {
        // The data controls announce the binding of other grids through the same signal.
        if (g != kGrilleFiche)
            return;
        const events::cEpreuve *e = m_ws.epreuve();
        // Without an event the switch shows a default range state.
        m_plage->afficher(e ? e->etatPlageSaisie() : events::EtatPlageSaisie{});
    });
    // The call that follows covers a page that is already visible when it is built, for which no
    // signal would come.
    connect(&s.pages(), &competition::Pages::visibleChanged, this, &EntryFormPage::shown);
    shown();
}

QPushButton *EntryFormPage::button(const QString &name) const
{
    // Searches the page's descendants by object name and gives null when none matches. Callers
    // here use the result directly, so renaming a button in the constructor means changing the
    // names passed here too.
    return findChild<QPushButton *>(name);
}

// Attaches the form's state to the panel the first time the page is visible with entry data, and
// again whenever that data has become another object. Hooks on the fields are set here and not in
// the constructor, because they follow the state that is shown.
void EntryFormPage::shown()
{
    athletes::cInfoAthEng *info = m_ws.saisieDonnee().infoAthEng();
    if (!info || !m_ws.state().pages().isVisible(competition::Page::EntryForm))
        return;
    // Visibility changes come often; without this test each one would attach the same state again
    // and repeat the hooks below on its controls.
    if (m_panel->state() == &info->panneau())
        return;
    m_panel->setState(&info->panneau());
    // The boxes whose leaving the form checks, and the licence box's Enter.
    for (const char *tag : {"perfengagement", "typeengagement", "nomequipe", "indiceequipe", "anneenaissance",
                            "nationalite", "nolicence", "noligue"}) {
        // A tag without a control is passed over, so the list may name fields the panel does not
        // show.
        if (QWidget *w = m_panel->control(QLatin1String(tag)))
            w->installEventFilter(this);
    }
    // The form's save checks both again: "Enregistrer", and "Nouveau", which
    // saves the form first.
    const QList<QPointer<QAbstractButton>> sauvegardes{button(kEnregistrerEngagement),
                                                       button(QStringLiteral("cmdActionInfoAthleteEngagement(0)"))};
    for (const char *tag : {"categorie", "typeparticipant"})
        if (auto *combo = qobject_cast<QComboBox *>(m_panel->control(QLatin1String(tag))))
            limiterLongueurAvantSauvegarde(*combo, m_ws.ui(), 5, sauvegardes);
    // Gives null both for a missing control and for one that is not a combo box, hence the tests
    // at each use.
    const auto combo = [this](const char *tag) { return qobject_cast<QComboBox *>(m_panel->control(tag)); };
    for (const char *tag : {"nodept", "nomequipe", "typeparticipant"})
        if (QComboBox *c = combo(tag))
            completerEnTapant(*c);
    if (QComboBox *c = combo("nodept"))
        lierALaListe(*c);
    if (QComboBox *c = combo("sexe"))
        quitterSexe(*c, [this] {
            // The entry data is asked for again when the box is left, not captured when the hook
            // is set, since it may have been replaced or dropped in between.
            if (athletes::cInfoAthEng *i = m_ws.saisieDonnee().infoAthEng())
                categorieSuivie([i] { i->sexeQuitte(); });
        });
}

// Runs `quitter` through champsModifies, watching the birth year and the category, and raises the
// change event when that reports a change. This is the event that typing in the form raises, so a
// category set by leaving the sex or the birth year counts as an edit as well.
void EntryFormPage::categorieSuivie(const std::function<void()> &quitter)
{
    if (champsModifies(m_panel->state(), {QStringLiteral("anneenaissance"), QStringLiteral("categorie")}, quitter))
        m_ws.raise(Evenement::ProprInfoAthleteEngagementChanged);
}

// Locks or frees the grid, the five entry buttons and the athlete search together. "Mode liste"
// and the range switch are left alone, so the user can still change page or range while entry is
// disabled.
void EntryFormPage::saisieActivee(bool enabled)
{
    m_grid->setLocked(!enabled);
    for (int i : {0, 1, 3, 4, 5})
        button(QStringLiteral("cmdActionInfoAthleteEngagement(%1)").arg(i))->setEnabled(enabled);
    button(QStringLiteral("cmdActionRechercheAthlete(0)"))->setEnabled(enabled);
}

void EntryFormPage::plageDemandee(bool active)
{
    events::cEpreuve *e = m_ws.epreuve();
    if (!e) {
        // The user has already flipped the switch, so with no event to hold a range it is drawn
        // again in its default state.
        m_plage->afficher(events::EtatPlageSaisie{});
        return;
    }
    // The range has to be set before the entries are shown, as the showing uses the one in force.
    // The switch is not redrawn here: the handler of bound() does that from the event's state.
    e->UsePlageSaisie(active);
    // The entries again, within the range now in force, from the first one.
    e->AfficheEngagement(0);
}

// Gives the entry number of the grid's current row, or 0 when there is no model or the row is out
// of range. With 3 rows, rows 0 to 2 are read, while -1 and 3 both give 0.
qint32 EntryFormPage::entreeCourante() const
{
    const competition::DataControls &d = m_ws.state().donnees();
    const grid::GridModel *m = d.model(kGrilleFiche);
    const int row = d.currentRow(kGrilleFiche);
    return m && row >= 0 && row < m->rowCount() ? m->value(row, QStringLiteral("noengagement")).toInt() : 0;
}

// Receives the events of the boxes hooked in shown(). Enter in the licence box is handled first;
// after that only focus events go on, and each box left has its own check in cInfoAthEng. Without
// entry data the events just pass through.
bool EntryFormPage::eventFilter(QObject *watched, QEvent *event)
{
    athletes::cInfoAthEng *info = m_ws.saisieDonnee().infoAthEng();
    if (info && watched == m_panel->control(QStringLiteral("nolicence"))) {
        // The licence fills the form on Enter only; leaving the box (Tab, a
        // click) keeps what the form holds.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The licence is read from the form's state, not from the widget. Returning true
                // ends the key press here, so Enter does nothing more in the box or the form.
                m_ws.saisieDonnee().AffecteLicenceFiche(info->panneau().text(QStringLiteral("nolicence")));
                return true;
            }
        }
    }
    // From here on the event is a focus event, which the cast to QFocusEvent below relies on.
    if (!info || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return QWidget::eventFilter(watched, event);
    // A message of the program or another window taking the focus, or a
    // box's own list opening, leaves the box as it is being typed: a type
    // of entry of two letters was told again over the save's own refusal,
    // and told as the user went to another program.
    if (focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason()))
        return QWidget::eventFilter(watched, event);
    // Nor when its page goes (the competition closed over it, its form
    // dropped): the type of entry refused was told at each move of the
    // focus as the window went.
    if (event->type() == QEvent::FocusOut && !static_cast<QWidget *>(watched)->isVisible())
        return QWidget::eventFilter(watched, event);
    // The performance and the nationality are the two boxes with work to do on entering as well as
    // on leaving; the others are handled only when left.
    if (watched == m_panel->control(QStringLiteral("perfengagement"))) {
        if (event->type() == QEvent::FocusIn)
            info->perfEntree();
        else
            info->perfSortie();
    } else if (watched == m_panel->control(QStringLiteral("nationalite"))) {
        if (event->type() == QEvent::FocusIn) {
            info->nationaliteEntree();
            // Done after nationaliteEntree(), so the selection applies to what the box holds once
            // that call has run.
            selectionnerProposition(m_panel->control(QStringLiteral("nationalite")));
        } else
            info->nationaliteQuittee();
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == m_panel->control(QStringLiteral("anneenaissance"))) {
            // Leaving the birth year may change the category, so it goes through
            // categorieSuivie(), which raises the change event if so.
            categorieSuivie([info] { info->naissanceQuittee(); });
        } else if (watched == m_panel->control(QStringLiteral("typeengagement"))) {
            // A false answer means the type of entry is refused, and the focus is sent back to its
            // box.
            if (!info->typeEngagementQuitte())
                info->panneau().focus(QStringLiteral("typeengagement"));
        } else if (watched == m_panel->control(QStringLiteral("indiceequipe"))) {
            info->equipeQuittee();
        } else if (watched == m_panel->control(QStringLiteral("noligue"))) {
            info->ligueQuittee();
        } else if (watched == m_panel->control(QStringLiteral("nomequipe"))) {
            // A team picked in its list is left later.
            info->equipeQuittee();
        }
    }
    // The checks only accompany the focus change: the box still receives the event and draws
    // itself accordingly.
    return QWidget::eventFilter(watched, event);
}

// Carries out the button of the given number. None of them does anything without a current event.
void EntryFormPage::action(int index)
{
    if (!m_ws.epreuve())
        return;
    SaisieDonnee &saisie = m_ws.saisieDonnee();
    switch (index) {
    case 0:
        // Nothing is created here: the raised event names this page's grid, so its handling knows
        // where the new entry belongs.
        m_ws.raise(Evenement::AddEngagement, {.grille = kGrilleFiche});
        break;
    case 1:
        saisie.EnregistrerFiche();
        break;
    case 3: {
        m_ws.commandes().run(QStringLiteral("DeleteEngagement"));
        competition::DataControls &d = m_ws.state().donnees();
        // After the deletion the first remaining row becomes the current one. With no model or no
        // row left there is nowhere to move, and the position is left as it is.
        if (const grid::GridModel *m = d.model(kGrilleFiche); m && m->rowCount() > 0)
            d.moveTo(kGrilleFiche, 0, QString());
        break;
    }
    case 4:
        m_ws.commandes().run(QStringLiteral("DeleteEngagement_Athlete"));
        break;
    case 5:
        m_ws.commandes().run(QStringLiteral("InsereEngagement"));
        break;
    // Numbers without a case, such as 2, are ignored.
    default:
        break;
    }
}

void EntryFormPage::rechercheAthlete()
{
    // The dialog needs the competition and the entries need an event, so both must be there before
    // it opens.
    const competition::cCompetition *c = m_ws.competition();
    if (!c || !m_ws.epreuve())
        return;
    // The bib box starts from the choice remembered by the page. The options are copied into the
    // handler below, as this local is gone when the dialog finishes.
    const RechercheAthleteDialog::Options options{.individuel = m_ws.typeGestion() == TypeGestion::Individuel,
                                                  .affectDossardAuto = c->param().affectDossardAuto,
                                                  .affecterDossard = m_affectDossardApresRecherche};
    // Window-modal but not blocking: the entering runs when the dialog is done.
    auto *dialog = new RechercheAthleteDialog(*c, options, this);
    // The deletion is deferred by Qt, so the dialog can still be read in the handler of
    // finished().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With `this` as context, the handler is disconnected if the page is destroyed first.
    connect(dialog, &QDialog::finished, this, [this, dialog, options] {
        // The bib choice is the user's only where the box could be changed.
        if (options.individuel && !options.affectDossardAuto)
            m_affectDossardApresRecherche = dialog->affectDossard()->isChecked();
        // The bib choice above is kept even when the dialog is closed without entering anyone; the
        // rest is for a confirmed selection.
        if (!dialog->engage())
            return;
        QList<athletes::AthleteTrouve> lignes = dialog->lignes();
        // The event and the competition are asked for again, since the dialog does not block and
        // either may have changed or closed while it was open.
        if (events::cEpreuve *e = m_ws.epreuve())
            e->EngageAthleteFromListe(lignes, dialog->dossardDemande());
        // Licensees entered are athletes of the competition now.
        if (competition::cCompetition *competition = m_ws.competition())
            m_ws.raise(Evenement::AthleteCountChanged, competition->infoAthlete(), -1);
    });
    dialog->open();
}

// Asks the workspace to switch to the list page and passes the number of the current entry along,
// so the place in the entries is not lost; the number is 0 when no row is current.
void EntryFormPage::modeListe()
{
    if (!m_ws.epreuve())
        return;
    m_ws.raise(Evenement::ModeSaisieChanged,
               {.pageEngagement = competition::Page::EntryList, .noEngagement = entreeCourante()});
}

} // namespace qp::workspace
