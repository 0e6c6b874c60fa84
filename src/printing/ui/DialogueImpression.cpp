/*
 * Builds the print dialog's widgets from the controls of a ConfigImpression model and keeps the
 * two in step. The constructor creates a widget per named control, hooks the model's callbacks and
 * then copies the model's state into the widgets. From there a change in the model comes in
 * through rafraichir or donnerFocus, and a user's act goes out through calls such as cocher,
 * choisir and saisir. m_maj is raised while the model writes to the widgets, so that the signals
 * and focus events this sets off are not sent back as the user's. Window activation is followed
 * separately, so that coming back from another window of the program runs the model's Activation
 * again.
 */
#include "printing/ui/DialogueImpression.h"

#include "reference/ui/PickListWidgets.h"
#include "reference/ui/PlacementEcran.h"
#include "reference/ui/SaisieAvantBouton.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace qp::printing
{

namespace
{

// Property holding the control's name on text boxes, combos and the inner line of an editable
// combo. eventFilter reads it back, so a combo and its line answer as one control.
const char *kNomProp = "qp_nom";
// Looked up in m_widgets and passed to cliquer, so it must be spelt exactly as in the model.
const QString kAnnuler = QStringLiteral("cmdPrinter(2)");

// Controls laid out side by side.
const QList<QStringList> &rangees()
{
    // The first name of each list is the key of its row in m_rangees. The order inside a list does
    // not set the order on screen: placer adds controls as they come in noms().
    static const QList<QStringList> r = {
        {QStringLiteral("txtPlageDeb(0)"), QStringLiteral("txtPlageFin(0)")},
        {QStringLiteral("txtPlageDeb(3)"), QStringLiteral("txtPlageFin(3)")},
        {QStringLiteral("txtDossardMin(6)"), QStringLiteral("txtDossardMax(6)")},
        {QStringLiteral("txtNbResPresse(0)"), QStringLiteral("txtNbResPresse(1)")},
        {QStringLiteral("optSexe(0)"), QStringLiteral("optSexe(1)"), QStringLiteral("optSexe(2)")},
        {QStringLiteral("optSexeResIndCompet(0)"), QStringLiteral("optSexeResIndCompet(1)"),
         QStringLiteral("optSexeResIndCompet(2)")},
        {QStringLiteral("optSexeEng(0)"), QStringLiteral("optSexeEng(1)"), QStringLiteral("optSexeEng(2)")},
        {QStringLiteral("optStructure(0)"), QStringLiteral("optStructure(1)")},
        {QStringLiteral("optStructureResIndCompet(0)"), QStringLiteral("optStructureResIndCompet(1)")},
        {QStringLiteral("optOrientation9(0)"), QStringLiteral("optOrientation9(1)")},
        {QStringLiteral("optFormatEtiq(0)"), QStringLiteral("optFormatEtiq(1)"), QStringLiteral("optFormatEtiq(2)"),
         QStringLiteral("optFormatEtiq(3)")},
        {QStringLiteral("cboFormatEtiq"), QStringLiteral("cmdActionOptionEtiquette(0)")},
        {QStringLiteral("cmdActionPT(0)"), QStringLiteral("cmdActionPT(1)")},
        {QStringLiteral("chkFiltreCommentaire(0)"), QStringLiteral("txtCommentaire(0)")},
        {QStringLiteral("chkFiltreCommentaire(3)"), QStringLiteral("txtCommentaire(3)")}};
    return r;
}

// The key of the row a control shares: "optSexe(2)" gives "optSexe(0)". A name found in no list
// gives an empty string, which placer takes as a line of its own.
QString rangeeDe(const QString &nom)
{
    for (const QStringList &r : rangees())
        if (r.contains(nom))
            return r.first();
    return {};
}

// The key codes of the type-ahead: digits 48-57, letters 65-90, keypad
// digits 96-105; anything else does not complete.
int codeTouche(const QKeyEvent *e)
{
    // Qt gives both sets of digits the same key, and the modifier tells them apart: 7 gives 55 on
    // the main keys and 103 on the keypad.
    const int k = e->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e->modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    // A letter outside A to Z, such as an accented one, still has to complete: it is passed with
    // the code of A.
    if (!e->text().isEmpty() && e->text().at(0).isLetter())
        return 65;
    return k == Qt::Key_Backspace ? 8 : 0;
}

// The option frames, scrolling up and down when the screen is too low for
// them: as high as they ask while the screen has the room, no higher than
// the room left under the margins and buttons.
class ZoneCadres : public QScrollArea
{
public:
    // The available height is a function and not a number, because it depends on the screen, the
    // window's frame and the top row, which can change after construction.
    ZoneCadres(QWidget *contenu, std::function<int()> hauteurDisponible, QWidget *parent)
        : QScrollArea(parent), m_hauteurDisponible(std::move(hauteurDisponible))
    {
        setObjectName(QStringLiteral("zoneCadres"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // With no horizontal bar, content wider than the area could not be reached, so sizeHint()
        // has to ask for the full width.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(contenu);
        contenu->installEventFilter(this);
    }

    // The vertical bar's width is added when the height is cut, or the bar would cover the frames'
    // right edge. Frames asking 400 by 900 with 700 available and a bar of 16 give 416 by 700.
    QSize sizeHint() const override
    {
        const QSize voulu = widget()->sizeHint();
        const int disponible = m_hauteurDisponible();
        if (voulu.height() <= disponible)
            return voulu;
        return {voulu.width() + verticalScrollBar()->sizeHint().width(), disponible};
    }
    // Makes the hint the minimum too, so the dialog's layout cannot squeeze the frames below the
    // height worked out above.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A panel shown or hidden: the dialog takes the frames' new height.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // The base class follows its content's size through this same filter, so the event must
        // still reach it.
        return QScrollArea::eventFilter(watched, event);
    }

private:
    std::function<int()> m_hauteurDisponible;
};

// A box the program asks or tells through, or a system dialog: coming
// back from it is not coming from another window of the program.
bool estUneBoite(const QWidget *w)
{
    // The casts accept null and answer null, so a null widget gives false.
    return qobject_cast<const QMessageBox *>(w) || qobject_cast<const QInputDialog *>(w) ||
           qobject_cast<const QFileDialog *>(w) || qobject_cast<const QAbstractPrintDialog *>(w) ||
           qobject_cast<const QProgressDialog *>(w);
}

// A window that belongs to no top-level widget gives null. The argument must not be null: it would
// match a widget whose window has not been created yet.
QWidget *widgetDe(const QWindow *fenetre)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == fenetre)
            return w;
    return nullptr;
}

} // namespace

// The model is held by reference and must outlive the dialog.
DialogueImpression::DialogueImpression(ConfigImpression &modele, QWidget *parent) : QDialog(parent), m_modele(modele)
{
    setObjectName(QStringLiteral("fConfigImpression"));
    setWindowTitle(QStringLiteral("Impression"));
    setModal(false);
    construire();
    // The callbacks capture this dialog and are valid only while it lives.
    m_modele.modifie = [this](const QString &nom) { rafraichir(nom); };
    m_modele.focus = [this](const QString &nom) { donnerFocus(nom); };
    // creer sets little more than the labels; ticks, texts, lists and visibility come from this
    // first pass.
    for (const QString &nom : m_modele.noms())
        rafraichir(nom);
    // The signal is the application's, sent for whichever window takes the focus, so the slot has
    // to sort out what concerns the dialog.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &DialogueImpression::fenetreActiveChangee);
}

void DialogueImpression::ouvrir()
{
    // Read before the window is shown and activated: a dialog already active gets no new
    // activation, and a flag left raised would swallow the next real return to it.
    const bool dejaActive = isVisible() && isActiveWindow();
    show();
    // The size must be settled first, since centring depends on it.
    adjustSize();
    centrer();
    raise();
    activateWindow();
    m_activationDeLOuverture = !dejaActive;
}

void DialogueImpression::centrer()
{
    // Centred on the screen of the main window, as high as the screen has room for.
    reference::ui::centrerSur(*this, nullptr);
}

void DialogueImpression::fenetreActiveChangee(QWindow *fenetre)
{
    // A box's own list (or a menu) opens and closes over the dialog without
    // leaving it: its set-up, run again, would put every box back (the leg
    // just chosen in the list among them).
    if (fenetre && (fenetre->type() == Qt::Popup || fenetre->type() == Qt::ToolTip))
        return;
    // The previous window's kind is saved before the next line replaces it with that of the window
    // now focused. From the main window to the dialog, it is true here and the set-up runs again;
    // from a message box to the dialog, it is false and nothing is run.
    const bool duProgramme = m_precedenteDuProgramme;
    const QWidget *w = fenetre ? widgetDe(fenetre) : nullptr;
    // A null window, as when another application takes the focus, gives false, so coming back from
    // there does not run the set-up.
    m_precedenteDuProgramme = w && w != this && !estUneBoite(w);
    if (!fenetre || fenetre != windowHandle()) {
        // Left before the opening's own activation came: none will.
        if (!isActiveWindow())
            m_activationDeLOuverture = false;
        return;
    }
    // The exchange stands first so that the flag is used up by this activation whatever the other
    // two tests say.
    if (std::exchange(m_activationDeLOuverture, false) || !isVisible() || !duProgramme)
        return;
    centrer();
    m_modele.Activation();
}

void DialogueImpression::resizeEvent(QResizeEvent *event)
{
    // Before the dialog is visible its position is left alone, because ouvrir() centres it after
    // showing it.
    QDialog::resizeEvent(event);
    // Grown by a panel: whole on the screen still.
    if (isVisible())
        reference::ui::garderDansEcran(*this);
}

// Works in two passes over noms(): controls without a container first, then those inside one,
// whose parent is looked up in m_widgets. A container that is itself inside another must therefore
// come before its contents in noms().
void DialogueImpression::construire()
{
    auto *racine = new QVBoxLayout(this);
    // Ties the window to its layout's size hint: the user cannot resize it, and it grows or
    // shrinks as panels are shown or hidden.
    racine->setSizeConstraint(QLayout::SetFixedSize);
    auto *haut = new QHBoxLayout;
    // Kept as a member for the height function below, which measures this row each time it is
    // called.
    m_haut = haut;
    auto *marges = new QGridLayout;
    auto *boutons = new QVBoxLayout;
    haut->addLayout(marges);
    racine->addLayout(haut);
    m_cadres = new QWidget;
    auto *cadres = new QVBoxLayout(m_cadres);
    cadres->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(new ZoneCadres(
        m_cadres,
        [this, racine] {
            // The screen's height less the window's frame, the dialog's
            // margins and what stands above the frames.
            // The screen of the main window, where the dialog opens.
            const QScreen *ecran = parentWidget() ? parentWidget()->window()->screen() : screen();
            if (!ecran)
                ecran = QGuiApplication::primaryScreen();
            // Before the window is shown its frame cannot be measured, so the title bar's height
            // plus 8 pixels stands in for it.
            const int cadreFenetre = isVisible() && frameGeometry().height() > height()
                                         ? frameGeometry().height() - height()
                                         : style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 8;
            const QMargins m = racine->contentsMargins();
            const int ecranHauteur = ecran ? ecran->availableGeometry().height() : 600;
            // With 1080 available, a frame of 38, margins of 9 and 9, a spacing of 6 and a top row
            // of 150, the frames get 868. The floor of 120 keeps them usable on a very low screen.
            return std::max(120, ecranHauteur - cadreFenetre - m.top() - m.bottom() - racine->spacing() -
                                     m_haut->sizeHint().height());
        },
        this));

    // The margins, haut and bas first, as they stand on screen.
    const int rangMarge[] = {2, 3, 0, 1};
    for (const QString &nom : m_modele.noms()) {
        const Controle &ctl = m_modele.controle(nom);
        if (!ctl.conteneur.isEmpty())
            continue;
        if (nom.startsWith(QLatin1String("txtMarge("))) {
            // "txtMarge(" is nine characters long, so position 9 is the index, a single digit that
            // must stay within 0 to 3. "txtMarge(2)" goes to row 0 and "txtMarge(0)" to row 2.
            const int i = nom.mid(9, 1).toInt();
            auto *edit = qobject_cast<QLineEdit *>(creer(nom, ctl, this));
            auto *libelle = new QLabel(ctl.libelle, this);
            libelle->setBuddy(edit);
            marges->addWidget(libelle, rangMarge[i], 0);
            marges->addWidget(edit, rangMarge[i], 1);
            marges->addWidget(new QLabel(QStringLiteral("cm"), this), rangMarge[i], 2);
            m_blocs.insert(nom, edit);
        } else if (nom.startsWith(QLatin1String("cmdPrinter("))) {
            QWidget *b = creer(nom, ctl, this);
            boutons->addWidget(b);
            m_blocs.insert(nom, b);
        } else if (nom.startsWith(QLatin1String("fraImpOption("))) {
            // Parented to m_cadres and not to the dialog, so that the frame scrolls with the
            // others.
            QWidget *cadre = creer(nom, ctl, m_cadres);
            cadres->addWidget(cadre);
            m_blocs.insert(nom, cadre);
        } else {
            QWidget *panneau = creer(nom, ctl, this);
            haut->addWidget(panneau);
            m_blocs.insert(nom, panneau);
        }
    }
    haut->addStretch();
    boutons->addStretch();
    // Added after the loop so that the panels placed in it stand between the margins and the
    // buttons; the stretches push the buttons to the right and to the top.
    haut->addLayout(boutons);

    for (const QString &nom : m_modele.noms()) {
        const Controle &ctl = m_modele.controle(nom);
        if (ctl.conteneur.isEmpty())
            continue;
        QWidget *parent = m_widgets.value(ctl.conteneur);
        QWidget *w = creer(nom, ctl, parent);
        QWidget *bloc = w;
        // A labelled box is wrapped together with its label, so that hiding the block hides both.
        // The choice is made once: a label empty at this point gets no QLabel, and rafraichir has
        // none to fill later.
        if ((ctl.type == TypeControle::Texte || ctl.type == TypeControle::Combo ||
             ctl.type == TypeControle::ComboSaisie) &&
            !ctl.libelle.isEmpty()) {
            bloc = new QWidget(parent);
            auto *ligne = new QHBoxLayout(bloc);
            ligne->setContentsMargins(0, 0, 0, 0);
            auto *libelle = new QLabel(ctl.libelle, bloc);
            libelle->setBuddy(w);
            m_libelles.insert(nom, libelle);
            ligne->addWidget(libelle);
            w->setParent(bloc);
            ligne->addWidget(w, 1);
        }
        m_blocs.insert(nom, bloc);
        placer(nom, bloc);
    }
    // Enter presses this button; the others are created with autoDefault off so that having the
    // focus does not make them the default.
    if (auto *apercu = qobject_cast<QPushButton *>(m_widgets.value(QStringLiteral("cmdPrinter(0)"))))
        apercu->setDefault(true);
}

// Makes the widget for one control, wires its signals to the model and registers it in m_widgets.
// Placing it in a layout is the caller's task.
QWidget *DialogueImpression::creer(const QString &nom, const Controle &ctl, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (ctl.type) {
    case TypeControle::Cadre: {
        // Whether the frame has a title is settled here: rafraichir can change the title of a
        // QGroupBox, but a QFrame has none to show.
        QWidget *cadre = ctl.libelle.isEmpty() ? static_cast<QWidget *>(new QFrame(parent))
                                               : static_cast<QWidget *>(new QGroupBox(ctl.libelle, parent));
        auto *layout = new QVBoxLayout(cadre);
        if (ctl.libelle.isEmpty())
            layout->setContentsMargins(0, 0, 0, 0);
        w = cadre;
        break;
    }
    case TypeControle::Case: {
        auto *box = new QCheckBox(ctl.libelle, parent);
        // toggled is sent for a change made by code as well as by a click, hence the test of
        // m_maj.
        connect(box, &QCheckBox::toggled, this, [this, nom](bool coche) {
            if (!m_maj)
                m_modele.cocher(nom, coche);
        });
        w = box;
        break;
    }
    case TypeControle::Option: {
        auto *option = new QRadioButton(ctl.libelle, parent);
        // The part before the parenthesis names the group: "optSexe(1)" and "optSexe(2)" both join
        // "optSexe". An explicit group keeps them exclusive whichever parent each button has.
        const QString groupe = nom.section(QLatin1Char('('), 0, 0);
        if (!m_groupes.contains(groupe))
            m_groupes.insert(groupe, new QButtonGroup(this));
        m_groupes.value(groupe)->addButton(option);
        connect(option, &QRadioButton::toggled, this, [this, nom](bool coche) {
            // A choice makes two buttons toggle, the one ticked and the one unticked; only the
            // first is passed on.
            if (!m_maj && coche)
                m_modele.choisir(nom);
        });
        w = option;
        break;
    }
    case TypeControle::Texte: {
        auto *edit = new QLineEdit(parent);
        connect(edit, &QLineEdit::textEdited, this, [this, nom](const QString &t) {
            if (!m_maj)
                m_modele.saisir(nom, t);
        });
        edit->installEventFilter(this);
        edit->setProperty(kNomProp, nom);
        w = edit;
        break;
    }
    case TypeControle::Combo:
    case TypeControle::ComboSaisie: {
        auto *combo = new QComboBox(parent);
        combo->setMinimumContentsLength(20);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // activated is sent for a user's choice, even of the entry already selected, and not for
        // setCurrentIndex.
        connect(combo, &QComboBox::activated, this, [this, nom](int i) {
            if (!m_maj)
                m_modele.choisirElement(nom, i);
        });
        combo->installEventFilter(this);
        combo->setProperty(kNomProp, nom);
        if (ctl.type == TypeControle::ComboSaisie) {
            // The text typed belongs to the model: Enter must not add it to the list, and Qt's own
            // completer would compete with the completion the model shows through selectionDebut.
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            QLineEdit *edit = combo->lineEdit();
            edit->setProperty(kNomProp, nom);
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this, [this, nom](const QString &t) {
                if (!m_maj)
                    m_modele.saisir(nom, t);
            });
        }
        w = combo;
        break;
    }
    case TypeControle::Liste: {
        auto *liste = new QTreeWidget(parent);
        liste->setHeaderHidden(true);
        liste->setRootIsDecorated(false);
        liste->setMinimumHeight(90);
        liste->setMaximumHeight(140);
        connect(liste, &QTreeWidget::itemChanged, this, [this, nom, liste](QTreeWidgetItem *item, int) {
            // The model is told the row's position, so the rows must stand in the same order as
            // the model's list.
            if (!m_maj)
                m_modele.cocherElement(nom, liste->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
        });
        w = liste;
        break;
    }
    case TypeControle::ListePoints: {
        auto *liste = new QTreeWidget(parent);
        liste->setColumnCount(2);
        liste->setHeaderLabels({QStringLiteral("Points"), QStringLiteral("Place")});
        liste->setRootIsDecorated(false);
        // Qt's own ways into editing are turned off; a click on either column then opens the
        // editor on column 0, so the place in column 1 cannot be typed over.
        liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
        liste->setMinimumHeight(120);
        connect(liste, &QTreeWidget::itemClicked, liste,
                [liste](QTreeWidgetItem *item, int) { liste->editItem(item, 0); });
        connect(liste, &QTreeWidget::itemChanged, this, [this, liste](QTreeWidgetItem *item, int colonne) {
            if (!m_maj && colonne == 0)
                m_modele.modifierPoints(liste->indexOfTopLevelItem(item), item->text(0));
        });
        w = liste;
        break;
    }
    case TypeControle::Bouton: {
        auto *bouton = new QPushButton(ctl.libelle, parent);
        bouton->setAutoDefault(false);
        connect(bouton, &QPushButton::clicked, this, [this, nom] { m_modele.cliquer(nom); });
        w = bouton;
        break;
    }
    case TypeControle::Libelle:
        w = new QLabel(ctl.libelle, parent);
        break;
    }
    w->setObjectName(nom);
    m_widgets.insert(nom, w);
    return w;
}

// Gives null for an unknown container or one whose layout is not a box layout; callers must test
// for it.
QBoxLayout *DialogueImpression::layoutDe(const QString &conteneur)
{
    QWidget *w = m_widgets.value(conteneur);
    return w ? qobject_cast<QBoxLayout *>(w->layout()) : nullptr;
}

void DialogueImpression::placer(const QString &nom, QWidget *bloc)
{
    QBoxLayout *layout = layoutDe(m_modele.controle(nom).conteneur);
    if (!layout)
        return;
    const QString rangee = rangeeDe(nom);
    if (rangee.isEmpty()) {
        layout->addWidget(bloc);
        return;
    }
    // The first control of a row to arrive creates it and fixes its place in the container; the
    // others join on its right. The key does not include the container, so controls sharing a row
    // must share their container too.
    QBoxLayout *ligne = m_rangees.value(rangee);
    if (!ligne) {
        ligne = new QHBoxLayout;
        layout->addLayout(ligne);
        m_rangees.insert(rangee, ligne);
    }
    ligne->addWidget(bloc);
}

// Copies one control's state from the model to its widget; a name without a widget is ignored.
void DialogueImpression::rafraichir(const QString &nom)
{
    QWidget *w = m_widgets.value(nom);
    if (!w)
        return;
    const Controle &ctl = m_modele.controle(nom);
    // Must be lowered again at the end: a return added in between would leave the dialog deaf to
    // the user.
    m_maj = true;
    if (QWidget *bloc = m_blocs.value(nom))
        bloc->setVisible(ctl.visible);
    w->setToolTip(ctl.infobulle);
    if (QLabel *libelle = m_libelles.value(nom))
        libelle->setText(ctl.libelle);
    switch (ctl.type) {
    case TypeControle::Cadre:
        if (auto *groupe = qobject_cast<QGroupBox *>(w))
            groupe->setTitle(ctl.libelle);
        // The label options move between the two entries frames.
        if (QWidget *cible = m_widgets.value(ctl.conteneur); cible && w->parentWidget() != cible) {
            // Taken out of the old layout before changing parent, then put at the top of the new
            // one.
            if (QLayout *ancien = w->parentWidget() ? w->parentWidget()->layout() : nullptr)
                ancien->removeWidget(w);
            w->setParent(cible);
            if (QBoxLayout *nouveau = layoutDe(ctl.conteneur))
                nouveau->insertWidget(0, w);
            // setParent hides a widget, so the visibility set above has to be applied again.
            w->setVisible(ctl.visible);
        }
        break;
    case TypeControle::Case:
    case TypeControle::Option: {
        auto *bouton = static_cast<QAbstractButton *>(w);
        bouton->setText(ctl.libelle);
        if (ctl.type == TypeControle::Option && !ctl.coche) {
            // An exclusive group cannot untick its checked button directly.
            QButtonGroup *groupe = m_groupes.value(nom.section(QLatin1Char('('), 0, 0));
            if (bouton->isChecked() && groupe) {
                // Exclusivity is lifted just long enough to untick the button, which allows a
                // group with nothing chosen.
                groupe->setExclusive(false);
                bouton->setChecked(false);
                groupe->setExclusive(true);
            }
        } else {
            bouton->setChecked(ctl.coche);
        }
        break;
    }
    case TypeControle::Texte: {
        auto *edit = static_cast<QLineEdit *>(w);
        // setText moves the caret to the end, so a text that already matches, as while the user
        // types, is left untouched.
        if (edit->text() != ctl.texte)
            edit->setText(ctl.texte);
        break;
    }
    case TypeControle::Combo:
    case TypeControle::ComboSaisie: {
        auto *combo = static_cast<QComboBox *>(w);
        QStringList textes;
        for (int i = 0; i < combo->count(); ++i)
            textes << combo->itemText(i);
        // Refilled only when the texts differ, as clearing the list also loses the current entry.
        if (textes != ctl.liste.texts()) {
            combo->clear();
            for (const PickItem &item : ctl.liste.items())
                combo->addItem(item.text, item.itemData ? QVariant(*item.itemData) : QVariant());
        }
        QLineEdit *edit = ctl.type == TypeControle::ComboSaisie ? combo->lineEdit() : nullptr;
        // The text as the user has it (typed, or a type-ahead that found
        // nothing) keeps its caret: typing inside it goes on where it was.
        const bool texteTape = edit && edit->text() == ctl.texte && ctl.selectionDebut < 0;
        // Read before setCurrentIndex, which can replace the line's text and move the caret. The
        // model's text is put back after it for the same reason.
        const int curseur = edit ? edit->cursorPosition() : 0;
        combo->setCurrentIndex(int(ctl.liste.selected));
        if (edit) {
            edit->setText(ctl.texte);
            // Selects from selectionDebut to the end, so that the next key typed replaces the
            // completed part: with "Marathon" and 3, "athon" is selected. A negative value means
            // no selection.
            if (ctl.selectionDebut >= 0)
                edit->setSelection(ctl.selectionDebut, int(ctl.texte.size()) - ctl.selectionDebut);
            else if (texteTape)
                edit->setCursorPosition(curseur);
        }
        break;
    }
    case TypeControle::Liste:
        reference::afficherListe(static_cast<QTreeWidget *>(w), ctl.liste, true);
        break;
    case TypeControle::ListePoints: {
        // Points typed over a place change that place where it stands: the
        // list emptied under the editor deleted the row it was writing.
        auto *liste = static_cast<QTreeWidget *>(w);
        // Rows are reused while their number matches the list; otherwise all are rebuilt. Three
        // rows for four items are cleared and four are made.
        if (liste->topLevelItemCount() != ctl.liste.size())
            liste->clear();
        for (qsizetype i = 0; i < ctl.liste.size(); ++i) {
            const PickItem &item = ctl.liste[i];
            QTreeWidgetItem *ligne = liste->topLevelItem(int(i));
            if (!ligne) {
                ligne = new QTreeWidgetItem(liste);
                // Without this flag editItem would refuse to open the editor on the row.
                ligne->setFlags(ligne->flags() | Qt::ItemIsEditable);
            }
            // Column 0 takes the item's text and column 1 its tag; cells already right are not
            // written again.
            for (const auto &[colonne, texte] : {std::pair{0, item.text}, std::pair{1, item.tag}})
                if (ligne->text(colonne) != texte)
                    ligne->setText(colonne, texte);
        }
        break;
    }
    case TypeControle::Bouton:
        static_cast<QPushButton *>(w)->setText(ctl.libelle);
        break;
    case TypeControle::Libelle:
        static_cast<QLabel *>(w)->setText(ctl.libelle);
        break;
    }
    m_maj = false;
}

void DialogueImpression::donnerFocus(const QString &nom)
{
    if (QWidget *w = m_widgets.value(nom)) {
        // setFocus sends its focus events at once. With m_maj raised, eventFilter reports neither
        // the box left nor the one entered to the model, which asked for the move itself.
        m_maj = true;
        w->setFocus(Qt::OtherFocusReason);
        m_maj = false;
    }
}

// Passes focus and key events of the named boxes on to the model. None is consumed: each goes on
// to the base class and then to its widget.
bool DialogueImpression::eventFilter(QObject *watched, QEvent *event)
{
    const QString nom = watched->property(kNomProp).toString();
    // Another window, a message or the box's own list taking the focus (and
    // giving it back, the box entered again is no new entry) leaves the box
    // as it is: checked when the user leaves it (a margin refused was told
    // as the user went away).
    const bool reste = event->type() == QEvent::FocusOut &&
                       reference::ui::focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason());
    if (!nom.isEmpty() && !m_maj && !reste) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_modele.focusEntre(nom);
            break;
        case QEvent::FocusOut:
            // Left for "Annuler", which closes the dialog over what its boxes
            // show, as Escape and the close box do: nothing read from the box
            // (a box said its value was not valid over the dialog being
            // closed, and "Annuler", its click taken by that box, never
            // closed it).
            if (QApplication::focusWidget() && QApplication::focusWidget() == m_widgets.value(kAnnuler))
                break;
            m_modele.focusQuitte(nom);
            break;
        // Handled on release and not on press, since by then the line holds the character typed.
        case QEvent::KeyRelease:
            // The box hands its keys on to its line without filters: a key
            // comes through one of the two. A text selected whole (Ctrl+A)
            // stays so, whichever of Ctrl and A is let go first.
            if (auto *combo = qobject_cast<QComboBox *>(m_widgets.value(nom));
                combo && nom.startsWith(QLatin1String("cboTypeParticipant(")) && reference::toucheQuiComplete(combo))
                m_modele.toucheRelachee(nom, codeTouche(static_cast<QKeyEvent *>(event)));
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Goes through the same path as a click on the button; QDialog::reject() is not called, so hiding
// the dialog is left to the model.
void DialogueImpression::reject()
{
    m_modele.cliquer(kAnnuler);
}

void DialogueImpression::closeEvent(QCloseEvent *event)
{
    // The dialog stays loaded for the whole run: closing it ends the cycle.
    event->ignore();
    // With the event ignored Qt leaves the window as it is, and the model is told of the request
    // instead.
    m_modele.fermer();
}

} // namespace qp::printing
