/*
 * Builds the filter fields of a team ranking, reads them back into the ranking's criteria and
 * keeps the ticks of the category list consistent. The functions keep no state of their own: the
 * set of pointers returned by the building function is passed to the others. The category list has
 * to be filled before it can be read, and with the same options, because the reading builds the
 * reference list again and lays the ticks over it row by row. Ticks changed by the code are set
 * with the list's signals blocked, so they do not come back as if the user had made them.
 */
#include "workspace/ui/ControlesFiltreEquipe.h"

#include "model/competition/cCompetition.h"
#include "reference/CategoryList.h"
#include "reference/ListFillers.h"
#include "reference/ui/FlowLayout.h"
#include "reference/ui/PickListWidgets.h"
#include "rules/ReglesEquipe.h"
#include "workspace/ui/ChampsCombo.h"
#include "workspace/ui/LongueurCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace qp::workspace
{

namespace
{

// Under a ticked all-categories item every other item is ticked and greyed.
void regleToutesCategories(QTreeWidget &liste, QTreeWidgetItem *item)
{
    // Callers may pass whichever row they have: one that is not the all-categories item changes
    // nothing.
    if (item->data(0, reference::kRoleCle).toString() != reference::kCleToutesCategories)
        return;
    const bool toutes = item->checkState(0) == Qt::Checked;
    // Both setCheckState and setFlags make the tree emit itemChanged; unblocked, a handler of that
    // signal would be entered again for each row touched here.
    const QSignalBlocker silence(&liste);
    for (int i = 0; i < liste.topLevelItemCount(); ++i) {
        QTreeWidgetItem *autre = liste.topLevelItem(i);
        if (autre == item)
            continue;
        // Unticking the all-categories item only enables the others again. With three categories,
        // ticking it ticks and greys all three; unticking it leaves the three ticked, now free to
        // be changed one by one.
        if (toutes)
            autre->setCheckState(0, Qt::Checked);
        autre->setFlags(toutes ? autre->flags() & ~Qt::ItemIsEnabled : autre->flags() | Qt::ItemIsEnabled);
    }
}

// The free comment is one of the entries' comments: the letters typed
// choose the first comment they begin, and a text left that is none of
// them is emptied.
class ListeCommentaire : public QObject
{
public:
    // The combo is the QObject parent, so the filter goes with it and the reference held cannot
    // outlive the box. The combo must already be editable, as lineEdit() is null otherwise.
    explicit ListeCommentaire(QComboBox &combo) : QObject(&combo), m_combo(combo)
    {
        combo.setCompleter(nullptr); // the type-ahead replaces the toolkit's own
        combo.setInsertPolicy(QComboBox::NoInsert);
        // The box hands its keys and focus on to its text: both are watched.
        combo.installEventFilter(this);
        combo.lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The release is used rather than the press because by then the text holds the letter just
        // typed.
        if (event->type() == QEvent::KeyRelease) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
                reference::autoCompleterCombo(&m_combo, k->key(), k->text());
        } else if (event->type() == QEvent::FocusOut) {
            // Not when the box's own list or a message takes the focus, nor
            // when its page goes (the competition closed over it: the
            // filter was applied to a ranking no longer there).
            const int i = m_combo.currentIndex();
            // The text must be that of the current index. With "Club" current and "Clu" left in
            // the box, the two differ and the text is emptied; an index of -1 empties whatever
            // text is there.
            if (!focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason()) && m_combo.isVisible() &&
                !m_combo.currentText().isEmpty() && (i < 0 || m_combo.itemText(i) != m_combo.currentText()))
                m_combo.setEditText(QString());
        }
        // The event is only observed: the box still gets its key or its loss of focus.
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox &m_combo;
};

} // namespace

// The struct returned only points at the widgets, which are handed to the layout `criteres`; it
// must not be used once they are gone.
ControlesFiltreEquipe ajouterControlesFiltreEquipe(reference::ui::FlowLayout &criteres, Interaction &ui)
{
    ControlesFiltreEquipe c;
    c.sexe = new QComboBox;
    c.sexe->setObjectName(QStringLiteral("cboSexe(14)"));
    // The empty first entry becomes the current one, so this criterion reads as empty text until a
    // sex is chosen.
    c.sexe->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    c.typeParticipant = new QComboBox;
    c.typeParticipant->setObjectName(QStringLiteral("cboTypeParticipant(14)"));
    c.typeParticipant->setEditable(true);
    c.typeParticipant->setInsertPolicy(QComboBox::NoInsert);
    limiterLongueur(*c.typeParticipant, ui, 5);
    completerEnTapant(*c.typeParticipant);
    c.commentaire = new QComboBox;
    c.commentaire->setObjectName(QStringLiteral("cboCommentaire"));
    c.commentaire->setEditable(true);
    new ListeCommentaire(*c.commentaire);
    c.toutesEquipes = new QCheckBox(QStringLiteral("classer toutes les équipes"));
    c.toutesEquipes->setObjectName(QStringLiteral("chkFiltreEqClassement"));
    c.categories = new QTreeWidget;
    c.categories->setObjectName(QStringLiteral("lvwCategorieAut(14)"));
    c.categories->setHeaderLabels({QStringLiteral("Catégorie")});
    c.categories->setRootIsDecorated(false);
    c.categories->setMaximumHeight(140);
    criteres.addPair(new QLabel(QStringLiteral("sexe")), c.sexe);
    criteres.addPair(new QLabel(QStringLiteral("challenge")), c.typeParticipant);
    criteres.addPair(new QLabel(QStringLiteral("info. libre engagement")), c.commentaire);
    criteres.addWidget(c.toutesEquipes);
    criteres.addWidget(c.categories);
    return c;
}

// Overwrites these four criteria and leaves the others in `criteres` as they were. The categories
// have their own reading, which needs the database and may give nothing.
void lireControlesFiltreEquipe(const ControlesFiltreEquipe &champs, rules::CriteresFiltreEquipe &criteres)
{
    criteres.sexe = champs.sexe->currentText();
    criteres.typeParticipant = champs.typeParticipant->currentText();
    criteres.commentaire = champs.commentaire->currentText();
    criteres.equipeTouteClasse = champs.toutesEquipes->isChecked();
}

// A null `c` gives false for both settings, as the test on the pointer comes before param() is
// read.
reference::OptionsListeCategorie optionsCategoriesFiltre(const competition::cCompetition *c)
{
    return {.vx = c && c->param().categorieVx, .mx = c && c->param().categorieMx};
}

void afficherCategoriesFiltre(const ControlesFiltreEquipe &champs, Database &db,
                              const reference::OptionsListeCategorie &options, const QVariant &liste)
{
    reference::PickList categories = reference::RemplirListeCategorie(db, reference::PickListKind::ListView, options);
    const std::optional<reference::CategoryDict> cochees = reference::GetDicoCategorie(db, liste);
    // The part of the key before its first underscore, in capitals, is what is looked up: a key
    // "ab_1" is sought as "AB". When the stored list gives no dictionary, no item is ticked.
    for (reference::PickItem &item : categories.items())
        item.checked = cochees && cochees->contains(item.key.section(QLatin1Char('_'), 0, 0).toUpper());
    const QSignalBlocker silence(champs.categories);
    reference::afficherListe(champs.categories, categories, true);
    for (int i = 0; i < champs.categories->topLevelItemCount(); ++i)
        if (champs.categories->topLevelItem(i)->checkState(0) == Qt::Checked)
            regleToutesCategories(*champs.categories, champs.categories->topLevelItem(i));
}

std::optional<QVariant> lireCategoriesFiltre(const ControlesFiltreEquipe &champs, Database &db,
                                             const reference::OptionsListeCategorie &options)
{
    reference::PickList categories = reference::RemplirListeCategorie(db, reference::PickListKind::ListView, options);
    // Only the number of rows is compared, so the options must be those the widget was filled
    // with. A widget still at 0 rows against a list of 12 gives nullopt, which the caller must
    // keep apart from a list with no tick.
    if (categories.size() != champs.categories->topLevelItemCount())
        return std::nullopt;
    reference::lireCoches(champs.categories, categories);
    return reference::GetListeCategorieTexte(&categories);
}

bool categorieFiltreCochee(const ControlesFiltreEquipe &champs, QTreeWidgetItem *item)
{
    // A greyed item keeps its tick.
    if (!(item->flags() & Qt::ItemIsEnabled) && item->checkState(0) != Qt::Checked) {
        // The widget has already taken the user's untick, so it is put back here, silently, and
        // the caller is told there is nothing to apply.
        const QSignalBlocker silence(champs.categories);
        item->setCheckState(0, Qt::Checked);
        return false;
    }
    regleToutesCategories(*champs.categories, item);
    return true;
}

void cocherCategoriesFiltre(const ControlesFiltreEquipe &champs, bool selection)
{
    QTreeWidget &liste = *champs.categories;
    // This blocker covers both loops. The one inside regleToutesCategories puts back the state it
    // found, which is blocked, so nothing is emitted between rows.
    const QSignalBlocker silence(&liste);
    for (int i = 0; i < liste.topLevelItemCount(); ++i)
        liste.topLevelItem(i)->setCheckState(0, selection ? Qt::Checked : Qt::Unchecked);
    // Greyed rows were set by the first loop too, since setCheckState does not look at the enabled
    // flag. This second pass brings the greying into line: selecting all greys the rows beside the
    // all-categories item, deselecting all enables them again.
    for (int i = 0; i < liste.topLevelItemCount(); ++i)
        regleToutesCategories(liste, liste.topLevelItem(i));
}

} // namespace qp::workspace
