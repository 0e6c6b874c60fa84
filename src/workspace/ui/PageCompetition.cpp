/*
 * Builds the competition's parameter page and carries its values between the form panels and the
 * database. The panels edit the two form states held by m_page, one for the main fields and one
 * shared by the tabs of further parameters. An edit arrives through modifie(), a save through
 * enregistrer(), and afficher() reads the competition again when the page becomes visible. Whether
 * there is something to save is not kept in a member: it is the visibility of the "Enregistrer"
 * button recorded in the workspace's Pages, which the button on screen follows by signal.
 */
#include "workspace/ui/PageCompetition.h"

#include "database/RowWriter.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/races/EnregistrementCompetition.h"
#include "reference/ui/PlacementEcran.h"
#include "workspace/Workspace.h"
#include "workspace/ui/ChampsCombo.h"
#include "workspace/ui/FormPanel.h"
#include "workspace/ui/GridBinding.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{

// One string with two uses: the object name that button(0) looks up, and the key of the button's
// visibility in Pages. It must stay equal to "cmdActionCompet(%1)" with 0 put in.
const QString kEnregistrerCompetition = QStringLiteral("cmdActionCompet(0)");

// Captions keyed by field tag, given to the main panel and to the panels of the tabs alike. The
// tags listed in kOngletsComplements are keys of this table. A QHash keeps no order, so moving a
// line here does not move a field on the page.
const QHash<QString, QString> kLabelsCompetition = {
    {"notypecompet", "type de compétition"},
    {"titrecompetition", "n° compétition Kelvast"},
    {"nomcompetition", "libellé  de la compétition"},
    {"organisateur", "organisateur"},
    {"lieucompetition", "lieu de la compétition"},
    {"nodept", "département"},
    {"niveaucompet", "niveau compétition"},
    {"debutcompetition", "début de la compétition"},
    {"uniteallure", "unité allure"},
    {"nbjour", "nombre de jour(s)"},
    {"formatperf", "format de performance"},
    {"multiposte", "gestion multi-poste (bdd séparées)"},
    {"codefederation", "fédération"},
    {"affectdossardauto", "incrémentation des numéros de dossard lors de la saisie des engagements"},
    {"clubmaitre", "utilisation des clubs maîtres"},
    {"implibclubmsl", "impression club maître - section locale"},
    {"utilisationreseau", "utilisation en réseau (bdd partagée)"},
    {"cpteinchallengenat", "compte pour le challenge nat. cross"},
    {"prenomfeminin", "utiliser la table des prénoms féminins"},
    {"categorievx", "utiliser des catégories vétéran (V0, V1, ...)"},
    {"categoriemx", "utiliser des catégories vétéran (M45, M50, ...)"},
    {"calculcategnoff", "calcul des catégories en priorité sur les âges des catégories non officielles"},
    {"blocageaffectdossauto", "bloquer l'affectation automatique des dossards sur la compétition"},
    {"dossardunique", "unicité des dossards sur la compétition"},
    {"controlelicenceaut", "contrôle des types de licence autorisés"},
    {"multicourse", "autoriser plusieurs courses par engagement"},
    {"gestioneiresequipe", "utiliser le code E/I dans les résultats par équipe"},
    {"saisietempsparcours", "saisie des temps au parcours"},
    {"memoriserinfoengage", "mémoriser Sexe/Categ/Equipe sur un nouvel engagement"},
    {"compositionautoequipe", "composition automatique des équipes 1,2,3... si elles existent"},
    {"methodecompositionequipe", "méthode de composition des équipes"},
    {"typelicenceaut", "type(s) de licence autorisé(s)"},
};

// The tabs of the further parameters and their fields, top to bottom;
// "Autre", the last, is the one shown first.
const QList<std::pair<QString, QStringList>> kOngletsComplements = {
    {QStringLiteral("&Catégorie - Dossard"),
     {"categorievx", "categoriemx", "calculcategnoff", "blocageaffectdossauto", "dossardunique"}},
    {QStringLiteral("Type licence"), {"controlelicenceaut", "typelicenceaut"}},
    {QStringLiteral("Autre"),
     {"multicourse", "gestioneiresequipe", "saisietempsparcours", "memoriserinfoengage", "compositionautoequipe",
      "methodecompositionequipe"}},
};

// A small calendar sheet: a red band over a grid of days.
QIcon iconeCalendrier()
{
    QPixmap pixmap(16, 16);
    // A new pixmap holds undefined pixels: without this fill, the margin around the sheet could
    // show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(200, 40, 40));
    // Three rows (y = 8, 10, 12) of four marks (x = 3, 6, 9, 12). The last mark covers x = 12 and
    // 13, just inside the outline's right edge at 14.
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            p.fillRect(x, y, 2, 1, Qt::darkGray);
    return QIcon(pixmap);
}

} // namespace

// Builds the widgets first, then gives the panels their states, and connects the signals last. No
// values are read here: that waits for the first visibleChanged that finds this page visible.
PageCompetition::PageCompetition(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    competition::WorkspaceState &s = m_ws.state();
    auto *layout = pageLayout(*this);
    m_caption = new QLabel(QStringLiteral("Paramètres de la compétition"), this);
    m_caption->setObjectName(QStringLiteral("lblTitrePropriete(2)"));
    layout->addWidget(m_caption);
    m_principal = new FormPanel(kLabelsCompetition, 2, this);
    m_principal->setObjectName(QStringLiteral("fraParamCompetition"));
    layout->addWidget(m_principal);

    auto *boutons = new QHBoxLayout;
    // The index becomes part of the object name, which is how button() finds these two again; no
    // member keeps them.
    for (const auto &[index, caption] : {std::pair{0, "Enregistrer"}, std::pair{1, "Paramètres complémentaires ..."}}) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QStringLiteral("cmdActionCompet(%1)").arg(index));
        boutons->addWidget(b);
    }
    boutons->addStretch();
    layout->addLayout(boutons);

    m_cadre = new QGroupBox(QStringLiteral("Paramètres complémentaires"), this);
    m_cadre->setObjectName(QStringLiteral("fraContainer(1)"));
    QFont italique = m_cadre->font();
    italique.setItalic(true);
    m_cadre->setFont(italique);
    auto *cadre = new QVBoxLayout(m_cadre);
    m_onglets = new QTabWidget(m_cadre);
    m_onglets->setObjectName(QStringLiteral("SSTab1"));
    // Only the frame's caption is in italics.
    QFont droit = italique;
    droit.setItalic(false);
    // Children inherit the group box's font, so the upright one is set on the tab widget, from
    // which the tab pages then take theirs.
    m_onglets->setFont(droit);
    for (const auto &[caption, tags] : kOngletsComplements) {
        // The fields at the top of their tab, not spread over the height of
        // the tallest one.
        auto *onglet = new QWidget;
        auto *colonne = new QVBoxLayout(onglet);
        auto *panneau = new FormPanel(kLabelsCompetition, 1, onglet);
        panneau->showOnly(tags);
        colonne->addWidget(panneau);
        colonne->addStretch(1);
        // The tab is created without a parent: addTab takes ownership of it, and with it of the
        // panel inside.
        m_onglets->addTab(onglet, caption);
        m_complements << panneau;
    }
    // The panels were added in tab order, so the last index comes from their count: three tabs
    // give 2, "Autre".
    m_onglets->setCurrentIndex(static_cast<int>(m_complements.size()) - 1);
    cadre->addWidget(m_onglets);
    m_cadre->hide();
    layout->addWidget(m_cadre);
    layout->addStretch(1);

    // Every list of the page is chosen from, nothing typed, but the
    // department's, which completes as it is typed.
    const QStringList listes = {QStringLiteral("notypecompet"),
                                QStringLiteral("niveaucompet"),
                                QStringLiteral("uniteallure"),
                                QStringLiteral("formatperf"),
                                QStringLiteral("multiposte"),
                                QStringLiteral("codefederation"),
                                QStringLiteral("methodecompositionequipe")};
    m_principal->setDropDownLists(listes);
    m_principal->setState(&m_page.principal());
    ajouterCalendrier();
    for (FormPanel *panneau : m_complements) {
        panneau->setDropDownLists(listes);
        panneau->setState(&m_page.complements());
    }
    // The department completes as it is typed, and is one of its list.
    for (FormPanel *panneau : m_complements + QList<FormPanel *>{m_principal})
        if (auto *dept = qobject_cast<QComboBox *>(panneau->control(QStringLiteral("nodept")))) {
            completerEnTapant(*dept);
            lierALaListe(*dept);
        }
    button(0)->setVisible(s.pages().buttonVisible(kEnregistrerCompetition));

    connect(m_principal, &FormPanel::edited, this, &PageCompetition::modifie);
    for (FormPanel *panneau : m_complements)
        connect(panneau, &FormPanel::edited, this, &PageCompetition::modifie);
    connect(button(0), &QPushButton::clicked, this, [this] { enregistrer(); });
    competition::Pages *etatPages = &s.pages();
    // What the workspace calls to ask about, save or drop pending changes. The first and last work
    // on Pages alone and do not need this widget. The save does, hence the QPointer: once the page
    // is destroyed it answers true, so that a page that is gone does not hold up the caller.
    m_ws.setPageModifiee(
        competition::Page::Competition,
        {.modifiee = [etatPages] { return etatPages->buttonVisible(kEnregistrerCompetition); },
         .enregistrer = [self = QPointer<PageCompetition>(this)] { return !self || self->enregistrer(); },
         .abandonner = [etatPages] { etatPages->setButtonVisible(kEnregistrerCompetition, false); }});
    connect(button(1), &QPushButton::clicked, this, [this] {
        // One way: the button hides itself here, and afficher() brings it back when it folds the
        // frame again.
        m_page.afficherComplements();
        m_cadre->show();
        button(1)->hide();
    });
    connect(&s.pages(), &competition::Pages::buttonChanged, this, [this](const QString &name) {
        if (name == kEnregistrerCompetition)
            button(0)->setVisible(m_ws.state().pages().buttonVisible(name));
    });
    connect(&s.pages(), &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().isVisible(competition::Page::Competition)) {
            pageAuDebut(*this);
            afficher();
        }
    });
}

void PageCompetition::ajouterCalendrier()
{
    // Without a line edit for this tag there is no calendar, and m_calendrier stays null.
    auto *debut = qobject_cast<QLineEdit *>(m_principal->control(QStringLiteral("debutcompetition")));
    if (!debut)
        return;
    QAction *bouton = debut->addAction(iconeCalendrier(), QLineEdit::TrailingPosition);
    bouton->setObjectName(QStringLiteral("cmdCalendar(0)"));
    bouton->setToolTip(QStringLiteral("Calendrier"));
    m_calendrier = new QCalendarWidget(this);
    m_calendrier->setObjectName(QStringLiteral("cld"));
    m_calendrier->setLocale(QLocale(QLocale::French, QLocale::France));
    // A popup: it goes as soon as it loses the focus.
    m_calendrier->setWindowFlags(Qt::Popup);
    m_calendrier->hide();
    connect(bouton, &QAction::triggered, this, [this, debut] {
        // Opens on the workspace's current date, not on the date already in the box.
        m_calendrier->setSelectedDate(m_ws.state().today());
        // Under the field, whole on the screen (800 pixels wide included),
        // at the size it takes once shown.
        const QRect champ(debut->mapToGlobal(QPoint(0, 0)), debut->size());
        // A popup is a window of its own, so it is moved in screen coordinates even though the
        // page is its parent. This first place is provisional: frameGeometry() is reliable once
        // the calendar is shown, and the second move uses it.
        m_calendrier->move(champ.bottomLeft());
        m_calendrier->show();
        if (const QScreen *ecran = debut->screen())
            m_calendrier->move(reference::ui::placerSousAncre(ecran->availableGeometry(), champ,
                                                              m_calendrier->frameGeometry().size()));
        m_calendrier->setFocus();
    });
    const auto choisie = [this, debut](QDate date) {
        m_calendrier->hide();
        // The date goes into the form state as text, day first: 5 March 2024 gives "05/03/2024".
        // modifie() is then called directly, with the tag a typed change would carry.
        m_page.principal().setText(QStringLiteral("debutcompetition"), date.toString(QStringLiteral("dd/MM/yyyy")));
        modifie(QStringLiteral("debutcompetition"));
        debut->setFocus();
    };
    connect(m_calendrier, &QCalendarWidget::clicked, this, choisie);
    // clicked answers the mouse, activated the Return key.
    connect(m_calendrier, &QCalendarWidget::activated, this, choisie);
}

QPushButton *PageCompetition::button(int index) const
{
    // Null for an index other than 0 or 1, the two buttons the constructor names.
    return findChild<QPushButton *>(QStringLiteral("cmdActionCompet(%1)").arg(index));
}

// Fills the page from the selected competition, replacing what the form held. With no competition
// selected it returns at once and leaves the page and the button's state as they were.
void PageCompetition::afficher()
{
    competition::cCompetition *c = m_ws.competition();
    if (!c)
        return;
    competition::WorkspaceState &s = m_ws.state();
    {
        // Lives for this block alone, so it is gone before the widths are adjusted and the
        // button's state is reset.
        competition::LectureProp lecture(s);
        // The choices are loaded before the values that are to be shown among them, both for the
        // same typeGestion.
        m_page.chargerListes(s.db(), s.typeGestion);
        m_page.afficher(c->NomCompetition(), rules::GetParamCompetition(s.db(), c->NoCompetition()), s.typeGestion,
                        true, schema::readRow(s.db(), QStringLiteral("tCompetition"), c->NoCompetition()));
    }
    // At 1024 pixels each value shows whole; a narrower page puts its pairs
    // in one column and scrolls.
    m_principal->listesAuLargeDeLeursValeurs();
    for (FormPanel *panneau : m_complements)
        panneau->listesAuLargeDeLeursValeurs();
    m_caption->setText(m_page.caption());
    m_cadre->hide();
    button(1)->show();
    // Comes last, so that the page starts as unmodified whatever filling the form has set off.
    s.pages().setButtonVisible(kEnregistrerCompetition, false);
}

// Common end of a typed edit and of a date picked in the calendar. It does not show "Enregistrer"
// itself: the button appears when Pages announces the change.
void PageCompetition::modifie(const QString &tag)
{
    m_page.clic(tag);
    m_ws.raise(Evenement::ProprCompetChanged);
}

bool PageCompetition::enregistrer()
{
    competition::cCompetition *c = m_ws.competition();
    // The null test must stay first, since Update receives the competition dereferenced. On a
    // failure the button's state is left alone, so the page still counts as modified and the save
    // can be tried again.
    if (!c || !races::Update(*c, m_page))
        return false;
    // Also clears the modified state that the workspace reads through modifiee.
    m_ws.state().pages().setButtonVisible(kEnregistrerCompetition, false);
    return true;
}

} // namespace qp::workspace
