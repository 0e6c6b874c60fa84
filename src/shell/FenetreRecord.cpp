#include "shell/FenetreRecord.h"

#include "core/Clock.h"
#include "core/ErrorHandler.h"
#include "core/Layout.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "core/TexteSaisi.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "records/RecordLabels.h"
#include "records/RecordQueries.h"
#include "records/SaisieRecords.h"
#include "reference/Clubs.h"
#include "reference/ListFillers.h"
#include "reference/ui/FrenchOrderItem.h"
#include "reference/ui/PickListWidgets.h"
#include "reference/ui/SaisieAvantBouton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::shell
{

namespace
{

const QString kAjout = QStringLiteral("Ajout");
constexpr int kRoleFamille = Qt::UserRole + 2;

// The item of the combo whose text is the text, ignoring case; -1 when none.
int itemDe(const QComboBox *combo, const QString &texte)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(texte, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The item a combo's typed text chooses when the combo is left: the item of
// that text, else the first item that begins with it, ignoring case, as the
// typing chooses it; -1 when none does.
int itemTape(const QComboBox *combo, const QString &texte)
{
    if (texte.isEmpty())
        return -1;
    if (const int exact = itemDe(combo, texte); exact >= 0)
        return exact;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(texte, Qt::CaseInsensitive))
            return i;
    return -1;
}

// The chosen item's text: "" when the text matches no item.
QString choisi(const QComboBox *combo)
{
    return itemDe(combo, combo->currentText()) >= 0 ? combo->currentText() : QString();
}

QString numeroTri(const QVariant &performanceN)
{
    if (performanceN.isNull())
        return QString();
    const qint64 n = performanceN.toLongLong();
    return (n < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(qAbs(n), 12, 10, QLatin1Char('0'));
}

// An item of the list: the columns shown sort in French order, accents and
// case aside; the hidden twins of "Perf." and "Date" by their text.
class ItemRecord : public reference::ui::FrenchOrderItem
{
public:
    using FrenchOrderItem::FrenchOrderItem;
    bool operator<(const QTreeWidgetItem &autre) const override
    {
        const int colonne = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (colonne >= FenetreRecord::PerformanceN)
            return QTreeWidgetItem::operator<(autre);
        return FrenchOrderItem::operator<(autre);
    }
};

} // namespace

FenetreRecord::FenetreRecord(Database &db, Interaction &ui, const Clock &clock, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_db(db), m_ui(ui), m_clock(clock)
{
    setObjectName(QStringLiteral("fRecord"));
    setWindowTitle(QStringLiteral("Saisie des records"));
    setModal(false);
    // "Fermer", the close box and Escape unload the window: "Records..."
    // then opens it as at its first opening, not with the list, the shown
    // record or an unsaved new record left over.
    setAttribute(Qt::WA_DeleteOnClose);

    for (int i = 0; i < 2; ++i) {
        m_famille[i] = new QComboBox(this);
        m_famille[i]->setObjectName(QStringLiteral("cboFamille(%1)").arg(i));
        for (const records::FamilleEpreuve &f : records::FamillesEpreuve())
            m_famille[i]->addItem(f.libelle, f.code);
        m_categ[i] = new QComboBox(this);
        m_categ[i]->setObjectName(QStringLiteral("cboCateg(%1)").arg(i));
        m_sexe[i] = new QComboBox(this);
        m_sexe[i]->setObjectName(QStringLiteral("cboSexe(%1)").arg(i));
        m_sexe[i]->addItems({QStringLiteral("M"), QStringLiteral("F")});
        m_niveau[i] = new QComboBox(this);
        m_niveau[i]->setObjectName(QStringLiteral("cboRecord(%1)").arg(i));
        m_ratt[i] = new QComboBox(this);
        m_ratt[i]->setObjectName(QStringLiteral("cboRattachement(%1)").arg(i));
        m_ratt[i]->setEditable(true);
        m_ratt[i]->setInsertPolicy(QComboBox::NoInsert);
        m_lblRatt[i] = new QLabel(QStringLiteral("rattachement (ligue ou dépt.)"), this);
        connect(m_famille[i], &QComboBox::currentIndexChanged, this, [this, i] { choixFamille(i); });
        connect(m_niveau[i], &QComboBox::currentIndexChanged, this, [this, i] { choixNiveau(i); });
    }
    // The filter's combos take typing and start empty. Enter keeps the typed
    // text a text: made an item of the list, it was kept when the box was
    // left.
    for (QComboBox *c : {m_famille[1], m_categ[1], m_sexe[1], m_niveau[1]}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCurrentIndex(-1);
    }
    // A typed text that names no item is erased when the combo is left.
    for (QComboBox *c : {m_famille[1], m_categ[1], m_sexe[1], m_niveau[1], m_ratt[0], m_ratt[1]})
        c->installEventFilter(this);

    auto *filtre = new QGroupBox(QStringLiteral("Filtrer les records"), this);
    filtre->setObjectName(QStringLiteral("fraFiltre"));
    auto *lf = new QHBoxLayout(filtre);
    const auto champFiltre = [lf](const QString &libelle, QWidget *w, QLabel *etiquette = nullptr) {
        auto *col = new QVBoxLayout;
        col->addWidget(etiquette ? etiquette : new QLabel(libelle));
        col->addWidget(w);
        lf->addLayout(col);
    };
    champFiltre(QStringLiteral("famille d'épreuve"), m_famille[1]);
    champFiltre(QStringLiteral("catégorie"), m_categ[1]);
    champFiltre(QStringLiteral("sexe"), m_sexe[1]);
    champFiltre(QStringLiteral("record"), m_niveau[1]);
    champFiltre(QString(), m_ratt[1], m_lblRatt[1]);
    auto *filtrer = new QPushButton(QStringLiteral("Filtrer"), filtre);
    filtrer->setObjectName(QStringLiteral("cmdFiltrer"));
    filtrer->setAutoDefault(false);
    lf->addWidget(filtrer, 0, Qt::AlignBottom);
    connect(filtrer, &QPushButton::clicked, this, &FenetreRecord::Filtrer);

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("lvwRecord"));
    m_liste->setRootIsDecorated(false);
    m_liste->setColumnCount(NbColonnes);
    m_liste->setHeaderLabels({"Code ép.", "Epreuve", "Cat.", "Sx.", "Rd", "Ratt.", "Ch.", "Perf.", "Nom", "Prénom",
                              "Club", "Date", "_performancen", "_daterecordn", "_norecord"});
    const int largeurs[] = {103, 147, 56, 49, 49, 65, 53, 118, 157, 125, 262, 123};
    for (int c = 0; c < NbColonnes; ++c) {
        if (c < PerformanceN)
            m_liste->setColumnWidth(c, largeurs[c]);
        else
            m_liste->setColumnHidden(c, true);
    }
    m_liste->header()->setSectionsClickable(true);
    m_liste->setContextMenuPolicy(Qt::CustomContextMenu);
    m_liste->setMinimumHeight(80);
    connect(m_liste->header(), &QHeaderView::sectionClicked, this, &FenetreRecord::TrierColonne);
    // A click on another row while the performance box refuses its text
    // (the box keeps the focus): the frame keeps its record, and so does
    // the highlight, once the click is over (the press moved it, and the
    // release may never come, taken by the message box). The box is this
    // window's focus even while the message box is the active window.
    connect(m_liste, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (focusWidget() != m_perf)
            AfficherItem(item);
    });
    connect(m_liste, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *courant) {
        if (m_item && courant != m_item && focusWidget() == m_perf)
            QTimer::singleShot(0, this, [this] {
                if (m_item && m_liste->currentItem() != m_item)
                    m_liste->setCurrentItem(m_item);
            });
    });

    m_menu = new QMenu(QStringLiteral("Record"), this);
    m_menu->setObjectName(QStringLiteral("mnuRecord"));
    QAction *ajouter = m_menu->addAction(QStringLiteral("&Ajouter un record"));
    ajouter->setObjectName(QStringLiteral("mnuRecord1(0)"));
    m_supprimer = m_menu->addAction(QStringLiteral("&Supprimer le record"));
    m_supprimer->setObjectName(QStringLiteral("mnuRecord1(1)"));
    m_supprimer->setEnabled(false);
    connect(ajouter, &QAction::triggered, this, &FenetreRecord::AjouterRecord);
    connect(m_supprimer, &QAction::triggered, this, [this] { SupprimerRecord(); });
    connect(m_liste, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The press of a right click highlights the row under it, but the
        // menu deletes the record the update frame shows: the highlight goes
        // back to that row, so that the row seen highlighted is the one
        // "Supprimer le record" deletes (it deleted another row's record).
        if (m_item)
            m_liste->setCurrentItem(m_item);
        else
            m_liste->clearSelection();
        m_menu->popup(m_liste->viewport()->mapToGlobal(at));
    });

    m_compteur = new QLabel(QStringLiteral("record"), this);
    m_compteur->setObjectName(QStringLiteral("lblNbRecord"));
    m_compteur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The update frame.
    m_maj = new QGroupBox(QStringLiteral("Mise à jour du record"), this);
    m_maj->setObjectName(QStringLiteral("fraMaj"));
    m_epreuve = new QComboBox(m_maj);
    m_epreuve->setObjectName(QStringLiteral("dbcEpreuve"));
    connect(m_epreuve, &QComboBox::currentIndexChanged, this, &FenetreRecord::choixEpreuve);
    m_club = new QComboBox(m_maj);
    m_club->setObjectName(QStringLiteral("cboClub"));
    m_club->setEditable(true);
    m_club->setInsertPolicy(QComboBox::NoInsert);
    m_perf = new QLineEdit(m_maj);
    m_perf->setObjectName(QStringLiteral("txtPerf"));
    m_perf->setMaxLength(20);
    m_perf->installEventFilter(this);
    // A text the user types is no longer the window's own.
    connect(m_perf, &QLineEdit::textEdited, this, [this] { m_perfEcrite.clear(); });
    m_nom = new QLineEdit(m_maj);
    m_nom->setObjectName(QStringLiteral("txtNom"));
    m_nom->setMaxLength(20);
    m_prenom = new QLineEdit(m_maj);
    m_prenom->setObjectName(QStringLiteral("txtPrenom"));
    m_prenom->setMaxLength(15);
    m_date = new QLineEdit(m_maj);
    m_date->setObjectName(QStringLiteral("txtDateRecord"));
    m_date->setMaxLength(10);
    m_date->installEventFilter(this);
    m_formatPerf = new QLabel(QStringLiteral("-"), m_maj);
    m_formatPerf->setObjectName(QStringLiteral("lblFormatPerf"));
    m_chrono = new QButtonGroup(this);
    auto *cadreChrono = new QGroupBox(QStringLiteral("Chrono"), m_maj);
    cadreChrono->setObjectName(QStringLiteral("fraChrono"));
    auto *lc = new QHBoxLayout(cadreChrono);
    int n = 0;
    for (const char *libelle : {"électrique", "manuel", "non"}) {
        auto *option = new QRadioButton(QString::fromUtf8(libelle), cadreChrono);
        option->setObjectName(QStringLiteral("optChrono(%1)").arg(n));
        m_chrono->addButton(option, n++);
        lc->addWidget(option);
    }
    connect(m_chrono, &QButtonGroup::idClicked, this, &FenetreRecord::choixChrono);
    m_enregistrer = new QPushButton(QStringLiteral("Enregistrer"), m_maj);
    m_enregistrer->setObjectName(QStringLiteral("cmdEnregistrer"));
    m_enregistrer->setAutoDefault(false);
    m_enregistrer->hide();
    connect(m_enregistrer, &QPushButton::clicked, this, &FenetreRecord::Enregistrer);

    // Each label above its box, four to a row: the frame fits an 800-pixel
    // screen.
    auto *lm = new QGridLayout(m_maj);
    lm->setVerticalSpacing(2);
    const auto champ = [lm](int ligne, int col, QWidget *etiquette, QWidget *w) {
        lm->addWidget(etiquette, ligne * 2, col);
        lm->addWidget(w, ligne * 2 + 1, col);
    };
    const auto libelle = [](const QString &texte) { return new QLabel(texte); };
    champ(0, 0, libelle(QStringLiteral("famille d'épreuve")), m_famille[0]);
    champ(0, 1, libelle(QStringLiteral("épreuve")), m_epreuve);
    champ(0, 2, libelle(QStringLiteral("catégorie")), m_categ[0]);
    champ(0, 3, libelle(QStringLiteral("sexe")), m_sexe[0]);
    champ(1, 0, libelle(QStringLiteral("record")), m_niveau[0]);
    champ(1, 1, m_lblRatt[0], m_ratt[0]);
    lm->addWidget(cadreChrono, 2, 2, 2, 2);
    auto *format = new QHBoxLayout;
    format->addWidget(libelle(QStringLiteral("Format de perf :")));
    format->addSpacing(4);
    format->addWidget(m_formatPerf, 1);
    lm->addLayout(format, 5, 1);
    champ(2, 0, libelle(QStringLiteral("performance")), m_perf);
    champ(2, 2, libelle(QStringLiteral("nom")), m_nom);
    champ(2, 3, libelle(QStringLiteral("prénom")), m_prenom);
    champ(3, 0, libelle(QStringLiteral("club")), m_club);
    champ(3, 1, libelle(QStringLiteral("date (jj/mm/aaaa)")), m_date);
    lm->addWidget(m_enregistrer, 7, 3);
    for (int c = 0; c < 4; ++c)
        lm->setColumnStretch(c, 1);
    for (QWidget *w : {static_cast<QWidget *>(m_epreuve), static_cast<QWidget *>(m_club)})
        w->setMinimumWidth(120);
    // "Enregistrer" comes and goes without moving the frame.
    QSizePolicy garde = m_enregistrer->sizePolicy();
    garde.setRetainSizeWhenHidden(true);
    m_enregistrer->setSizePolicy(garde);
    m_maj->hide();

    // Every change in the frame shows "Enregistrer" once a record is shown.
    for (QComboBox *c : {m_famille[0], m_categ[0], m_sexe[0], m_ratt[0], m_club})
        connect(c, &QComboBox::currentTextChanged, this, &FenetreRecord::modifie);
    for (QLineEdit *e : {m_perf, m_nom, m_prenom, m_date})
        connect(e, &QLineEdit::textChanged, this, &FenetreRecord::modifie);

    m_fermer = new QPushButton(QStringLiteral("Fermer"), this);
    m_fermer->setObjectName(QStringLiteral("cmdFermer"));
    m_fermer->setAutoDefault(false);
    connect(m_fermer, &QPushButton::clicked, this, &QDialog::close);

    auto *corps = new QVBoxLayout(this);
    corps->addWidget(filtre);
    corps->addWidget(m_liste, 1);
    corps->addWidget(m_compteur);
    corps->addWidget(m_maj);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(m_fermer);
    corps->addLayout(bas);
    // As wide as the design, within the screen; as high as the screen less
    // 1000 twips.
    const QRect ecran = screen()->availableGeometry();
    const layout::Metrics metrics = layout::Metrics::forScreen(ecran.width(), ecran.height());
    resize(qMin(1000, ecran.width() - 20), layout::enPixels({0, layout::hauteurFenetreRecord(metrics)}).height());
}

QRadioButton *FenetreRecord::chrono(int i) const
{
    return qobject_cast<QRadioButton *>(m_chrono->button(i));
}

void FenetreRecord::DemarreRecord()
{
    if (m_cheminBase != m_db.path()) {
        // Opened on another file: nothing of the previous one is kept.
        m_cheminBase = m_db.path();
        m_liste->clear();
        m_item = nullptr;
        m_ajout = false;
        m_maj->hide();
        m_supprimer->setEnabled(false);
        m_compteur->setText(QStringLiteral("record"));
    }
    try {
        const bool actif = m_saisieActive;
        m_saisieActive = false;
        const QStringList niveaux = records::GetDicoNiveauRecord(false).values();
        for (QComboBox *c : m_niveau) {
            const QSignalBlocker bloque(c);
            c->clear();
            c->addItems(niveaux);
            c->setCurrentIndex(-1);
        }
        choixNiveau(1);
        {
            const QSignalBlocker bloque(m_epreuve);
            m_epreuve->clear();
            for (const records::EpreuveRecord &e : records::EpreuvesRecord(m_db))
                m_epreuve->addItem(e.nomEpreuve, e.codeAppel);
            m_epreuve->setCurrentIndex(-1);
        }
        {
            const QSignalBlocker bloque(m_club);
            reference::afficherListe(m_club, reference::RemplirListeClub(m_db, {.avecNoms = true}));
            m_club->setCurrentIndex(-1);
        }
        const reference::PickList categories =
            reference::RemplirListeCategorie(m_db, reference::PickListKind::Combo, {.vx = true, .mx = true});
        for (QComboBox *c : m_categ) {
            const QSignalBlocker bloque(c);
            reference::afficherListe(c, categories);
            c->setCurrentIndex(-1);
        }
        m_saisieActive = actif;
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
    }
    show();
    raise();
    activateWindow();
}

QString FenetreRecord::codeFamille(int i) const
{
    const int n = itemDe(m_famille[i], m_famille[i]->currentText());
    if (n == records::kToutesFamilles)
        return QStringLiteral("ttes"); // no family condition
    return n < 0 ? QString() : m_famille[i]->itemData(n).toString();
}

QString FenetreRecord::codeNiveau(int i) const
{
    static const QStringList codes{QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("N"), QStringLiteral("E"),
                                   QStringLiteral("M")};
    const int n = itemDe(m_niveau[i], m_niveau[i]->currentText());
    return n < 0 || n >= codes.size() ? QString() : codes.at(n);
}

QString FenetreRecord::codeChrono() const
{
    switch (m_chrono->checkedId()) {
    case 0:
        return QStringLiteral("E");
    case 1:
        return QStringLiteral("M");
    case 2:
        return QString("");
    default:
        return QString();
    }
}

bool FenetreRecord::baseChangee()
{
    if (m_db.path() == m_cheminBase)
        return false;
    close();
    return true;
}

void FenetreRecord::Filtrer()
{
    if (baseChangee())
        return;
    try {
        records::FiltreRecords f;
        f.famille = codeFamille(1);
        f.categorie = choisi(m_categ[1]);
        f.sexe = choisi(m_sexe[1]);
        f.niveau = codeNiveau(1);
        f.rattachement = m_ratt[1]->isVisible() ? choisi(m_ratt[1]) : QString();
        remplirListe(records::ListeRecords(m_db, f));
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
    }
}

void FenetreRecord::ecrireItem(QTreeWidgetItem *item, const records::LigneRecord &l, const QString &famille)
{
    item->setData(0, Qt::UserRole, QString::number(l.noRecord) + QLatin1Char('_') + famille);
    item->setData(0, kRoleFamille, famille);
    const QStringList textes{l.codeAppel,
                             l.nomEpreuve,
                             l.categorie,
                             l.sexe,
                             l.niveau,
                             l.rattachement,
                             l.chrono,
                             l.performance,
                             l.nom,
                             l.prenom,
                             l.nomClub,
                             l.dateRecord.isValid() ? l.dateRecord.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                             numeroTri(l.performanceN),
                             l.dateRecord.isValid() ? l.dateRecord.toString(QStringLiteral("yyyyMMdd")) : QString(),
                             QString::number(l.noRecord)};
    for (int c = 0; c < NbColonnes; ++c)
        item->setText(c, textes.at(c));
}

void FenetreRecord::remplirListe(const QList<records::LigneRecord> &lignes)
{
    m_ui.setPointer(Pointer::Busy);
    m_item = nullptr;
    m_ajout = false;
    m_liste->clear();
    for (const records::LigneRecord &l : lignes)
        ecrireItem(new ItemRecord(m_liste), l, l.codeFamille);
    if (m_triActif)
        m_liste->sortItems(m_colonneTri, m_triDecroissant ? Qt::DescendingOrder : Qt::AscendingOrder);
    finListe();
    m_ui.setPointer(Pointer::Default);
}

void FenetreRecord::finListe()
{
    const int n = m_liste->topLevelItemCount();
    m_supprimer->setEnabled(n > 0);
    m_compteur->setText(records::TexteNbRecords(n));
    m_maj->setVisible(n > 0);
    if (n > 0)
        AfficherItem(m_liste->topLevelItem(0));
}

void FenetreRecord::TrierColonne(int colonne)
{
    if (m_liste->topLevelItemCount() == 0 && colonne < 0)
        return;
    int tri = colonne;
    if (colonne == Performance)
        tri = PerformanceN;
    else if (colonne == Date)
        tri = DateN;
    m_triDecroissant = m_colonneTri == tri && !m_triDecroissant;
    m_colonneTri = tri;
    m_triActif = true;
    m_liste->sortItems(tri, m_triDecroissant ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QTreeWidgetItem *FenetreRecord::itemAjout() const
{
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i)
        if (m_liste->topLevelItem(i)->data(0, Qt::UserRole + 1).toString() == kAjout)
            return m_liste->topLevelItem(i);
    return nullptr;
}

void FenetreRecord::AfficherItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_item = item;
    m_liste->setCurrentItem(item);
    const bool ajout = item->data(0, Qt::UserRole + 1).toString() == kAjout;
    if (!ajout) {
        if (QTreeWidgetItem *a = itemAjout()) {
            delete a;
            m_ajout = false;
        }
    }
    m_maj->show();
    m_saisieActive = false;
    std::optional<records::LigneRecord> l;
    if (!ajout) {
        try {
            l = records::LireRecord(m_db, item->text(NoRecord).toInt());
        } catch (const Error &e) {
            TraiteErreur(m_ui, e);
        }
    }
    if (!l) {
        // A new record: the first of each list.
        m_famille[0]->setCurrentIndex(0);
        choixFamille(0);
        m_categ[0]->setCurrentIndex(m_categ[0]->count() > 0 ? 0 : -1);
        m_sexe[0]->setCurrentIndex(0);
        m_niveau[0]->setCurrentIndex(0);
        choixNiveau(0);
        m_ratt[0]->setEditText(QString());
        m_club->setEditText(QString());
        m_perf->clear();
        m_perfEcrite.clear();
        m_nom->clear();
        m_prenom->clear();
        m_date->clear();
    } else {
        m_famille[0]->setCurrentIndex(-1);
        for (int i = 0; i < m_famille[0]->count(); ++i)
            if (m_famille[0]->itemData(i).toString() == item->data(0, kRoleFamille).toString() &&
                !item->data(0, kRoleFamille).toString().isEmpty())
                m_famille[0]->setCurrentIndex(i);
        {
            const QSignalBlocker bloque(m_epreuve);
            if (m_epreuve->findData(l->codeAppel) < 0)
                m_epreuve->addItem(l->nomEpreuve, l->codeAppel);
            m_epreuve->setCurrentIndex(m_epreuve->findData(l->codeAppel));
        }
        choixEpreuve();
        m_categ[0]->setCurrentIndex(itemDe(m_categ[0], l->categorie));
        m_sexe[0]->setCurrentIndex(itemDe(m_sexe[0], l->sexe));
        const int niveau = QStringList{"D", "R", "N", "E", "M"}.indexOf(l->niveau);
        m_niveau[0]->setCurrentIndex(niveau);
        choixNiveau(0);
        m_perf->setText(item->text(Performance));
        m_perfEcrite = m_perf->text();
        if (l->chrono == QLatin1String("E"))
            m_chrono->button(0)->setChecked(true);
        else if (l->chrono == QLatin1String("M"))
            m_chrono->button(1)->setChecked(true);
        else if (l->chrono.isEmpty())
            m_chrono->button(2)->setChecked(true);
        m_formatPerf->setText(records::GetFormatPerfChrono(m_formatPerfInit, codeChrono()));
        m_ratt[0]->setEditText(l->rattachement);
        m_club->setEditText(l->nomClub);
        m_nom->setText(l->nom);
        m_prenom->setText(l->prenom);
        m_date->setText(l->dateRecord.isValid() ? l->dateRecord.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    }
    // What a save compares with: the record as read and shown.
    m_lu.reset();
    if (l) {
        try {
            m_lu = records::LireRecordLu(m_db, l->noRecord, saisie(m_perf->text()));
        } catch (const Error &e) {
            TraiteErreur(m_ui, e);
        }
    }
    m_saisieActive = true;
    m_enregistrer->hide();
}

records::RecordSaisi FenetreRecord::saisie(const QString &perf) const
{
    records::RecordSaisi r;
    const bool ajout = m_ajout || (m_item && m_item->data(0, Qt::UserRole + 1).toString() == kAjout);
    if (!ajout && m_item)
        r.noRecord = m_item->text(NoRecord).toInt();
    r.codeAppel = m_epreuve->currentIndex() >= 0 ? m_epreuve->currentData().toString() : QString();
    r.categorie = m_categ[0]->currentText();
    r.sexe = m_sexe[0]->currentText();
    r.niveau = codeNiveau(0);
    r.rattachement = m_ratt[0]->isVisible() ? m_ratt[0]->currentText() : QString("");
    r.chrono = codeChrono();
    r.performance = perf;
    r.nom = m_nom->text();
    r.prenom = m_prenom->text();
    r.nomClub = m_club->currentText();
    r.dateRecord = parseDate(m_date->text(), m_clock.today());
    return r;
}

void FenetreRecord::collision(const Error &e, const schema::RowCollision &c, const records::RecordSaisi &saisie)
{
    const schema::ShownValues avant = m_lu ? records::valeursAffichees(m_lu->montre) : schema::ShownValues{};
    const QString ligne = m_item ? QStringLiteral("Record %1 %2 %3")
                                       .arg(m_item->text(NomEpreuve), saisie.categorie, saisie.sexe)
                                       .simplified()
                                 : QString();
    // Shown as it now stands, in the list and the frame.
    if (m_item) {
        try {
            if (const std::optional<records::LigneRecord> l = records::LireRecord(m_db, m_item->text(NoRecord).toInt()))
                ecrireItem(m_item, *l, m_item->data(0, kRoleFamille).toString());
        } catch (const Error &relue) {
            TraiteErreur(m_ui, relue);
        }
        AfficherItem(m_item);
    }
    const schema::ShownValues maintenant = m_lu ? records::valeursAffichees(m_lu->montre) : schema::ShownValues{};
    TraiteErreur(m_ui, Error(c.number,
                             schema::collisionText(c, ligne, schema::changedBetween(avant, maintenant),
                                                   schema::typedOver(avant, records::valeursAffichees(saisie)),
                                                   schema::TypedKept::Dropped),
                             e.source()));
}

void FenetreRecord::choixFamille(int i)
{
    if (i != 0)
        return;
    // The events of the family, the first one chosen.
    const int famille = itemDe(m_famille[0], m_famille[0]->currentText());
    if (famille < 0)
        return;
    try {
        const SqlStatement s = records::RequeteEpreuveFamille(famille, false);
        // A family without events leaves the event box empty, none chosen:
        // the event of another family it showed was saved under the family
        // chosen and came back under its own (a relay record typed as
        // "Fond" reopened as "Relais").
        const QSignalBlocker bloque(m_epreuve);
        m_epreuve->clear();
        for (const QVariantMap &r : m_db.rows(s.sql, s.params))
            m_epreuve->addItem(nzText(r.value(QStringLiteral("nomepreuve"))), r.value(QStringLiteral("codeappel")));
        m_epreuve->setCurrentIndex(m_epreuve->count() > 0 ? 0 : -1);
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
    }
    choixEpreuve();
}

void FenetreRecord::choixEpreuve()
{
    modifie();
    const QVariant code = m_epreuve->currentData();
    m_formatPerfInit = QString("");
    if (m_epreuve->currentIndex() >= 0) {
        if (const std::optional<records::FormatEpreuveRecord> f = records::LireFormatEpreuve(m_db, code)) {
            m_formatPerfInit = f->formatPerf;
            const QVariant &chrono = f->chrono;
            const QString c = nzText(chrono);
            const int option = chrono.isNull()           ? -1
                               : c == QLatin1String("E") ? 0
                               : c == QLatin1String("M") ? 1
                               : c.isEmpty()             ? 2
                                                         : -1;
            if (option >= 0) {
                m_chrono->button(option)->setChecked(true);
                choixChrono();
            }
        }
    }
    m_formatPerf->setText(records::GetFormatPerfChrono(m_formatPerfInit, codeChrono()));
}

void FenetreRecord::choixNiveau(int i)
{
    const QString code = codeNiveau(i);
    const bool avecRattachement = code == QLatin1String("D") || code == QLatin1String("R");
    m_lblRatt[i]->setVisible(avecRattachement);
    m_ratt[i]->setVisible(avecRattachement);
    try {
        const QSignalBlocker bloque(m_ratt[i]);
        if (code == QLatin1String("D"))
            reference::afficherListe(m_ratt[i], reference::RemplirListeDepartement(m_db, QString(), false));
        else if (code == QLatin1String("R"))
            reference::afficherListe(m_ratt[i], reference::RemplirListeLigue(m_db, false, false));
        else
            m_ratt[i]->clear();
        m_ratt[i]->setEditText(QString());
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
    }
    modifie();
}

void FenetreRecord::choixChrono()
{
    m_formatPerf->setText(records::GetFormatPerfChrono(m_formatPerfInit, codeChrono()));
    if (m_saisieActive) {
        // Typed again in the new mask.
        m_perf->clear();
        m_perfEcrite.clear();
        m_enregistrer->show();
    }
}

void FenetreRecord::modifie()
{
    if (m_saisieActive)
        m_enregistrer->show();
}

void FenetreRecord::perfFocusIn()
{
    const QString texte = m_perf->text();
    if (texteSaisi(texte).isEmpty())
        return;
    if (texte != m_perfEcrite) {
        // Typed and refused: kept for the user to correct.
        m_perf->setText(ChiffresPerformanceBoite(m_formatPerf->text(), texte));
        return;
    }
    // The window's own text, whatever the mask shown now: its digits.
    try {
        m_perf->setText(QString::number(ExtraireNombre(texte)));
    } catch (const Error &) {
        // More digits than a number holds: left as it is.
    }
}

std::optional<QString> FenetreRecord::perfLue() const
{
    try {
        const PerformanceFormatee p = LirePerformanceBoite(m_formatPerf->text(), m_perf->text());
        // Zero, however many digits, is no performance, as "0" is.
        if (p.texte.isEmpty() || (!GetCodeStatutPerf(p.texte) && p.brut.toLongLong() == 0))
            return std::nullopt;
        return p.texte;
    } catch (const Error &) {
        return std::nullopt;
    }
}

void FenetreRecord::perfRefusee()
{
    m_ui.message(QStringLiteral("Saisie de performance non valide !"), Buttons::Ok, Icon::Exclamation,
                 DefaultButton::First, QStringLiteral("Saisie non valide"));
    m_perf->setFocus();
}

bool FenetreRecord::perfFocusOut()
{
    // Closing the window drops what its frame shows, as showing another
    // record does: nothing is read from the box. A refused text was told by
    // a box over the window being closed (Escape, the close box), and the
    // box took the click of "Fermer", which never closed the window.
    if (m_fermeture || QApplication::focusWidget() == m_fermer)
        return true;
    // Left for "Enregistrer", which reads the box as leaving it does: the
    // save tells a refusal, once (it was told by the box, then by the save).
    if (QApplication::focusWidget() == m_enregistrer)
        return true;
    if (texteSaisi(m_perf->text()).isEmpty())
        return true;
    const std::optional<QString> formatee = perfLue();
    if (!formatee) {
        perfRefusee();
        return false;
    }
    m_perf->setText(*formatee);
    m_perfEcrite = *formatee;
    return true;
}

bool FenetreRecord::eventFilter(QObject *objet, QEvent *event)
{
    // Another window, a message or a list taking the focus and giving it
    // back leaves the box being typed as it is: checked when the user leaves
    // it (the performance refused was told as the user went away, and the
    // focus pulled back into the box at each try).
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        reference::ui::focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason()))
        return QDialog::eventFilter(objet, event);
    if (objet == m_perf && event->type() == QEvent::FocusIn)
        perfFocusIn();
    else if (objet == m_perf && event->type() == QEvent::FocusOut && isVisible())
        perfFocusOut();
    else if (auto *combo = qobject_cast<QComboBox *>(objet); combo && event->type() == QEvent::FocusOut) {
        const int n = itemTape(combo, combo->currentText());
        if (n < 0)
            combo->setEditText(QString());
        else if (combo->currentIndex() != n)
            combo->setCurrentIndex(n);
    } else if (objet == m_date && event->type() == QEvent::FocusOut &&
               !parseDate(m_date->text(), m_clock.today()).isValid())
        m_date->clear();
    return QDialog::eventFilter(objet, event);
}

void FenetreRecord::AjouterRecord()
{
    m_maj->show();
    if (QTreeWidgetItem *a = itemAjout()) {
        AfficherItem(a);
        return;
    }
    m_ajout = true;
    m_triActif = false;
    auto *item = new ItemRecord(m_liste);
    item->setData(0, Qt::UserRole, kAjout);
    item->setData(0, Qt::UserRole + 1, kAjout);
    m_liste->scrollToItem(item);
    AfficherItem(item);
    m_supprimer->setEnabled(true);
    m_compteur->setText(records::TexteNbRecords(m_liste->topLevelItemCount()));
}

bool FenetreRecord::SupprimerRecord()
{
    if (!m_item || baseChangee())
        return false;
    if (m_ui.message(QStringLiteral("Vous allez supprimer un record.\rVoulez-vous continuer ?"), Buttons::YesNo,
                     Icon::Information, DefaultButton::First, QStringLiteral("Suppression d'un record")) != Answer::Yes)
        return false;
    const bool ajout = m_item->data(0, Qt::UserRole + 1).toString() == kAjout;
    try {
        if (!ajout)
            records::SupprimerRecord(m_db, m_item->text(NoRecord).toInt(), m_lu);
    } catch (const Error &e) {
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(e)) {
            collision(e, *c, saisie(m_perf->text()));
            return false;
        }
        TraiteErreur(m_ui, e);
        return false;
    }
    delete m_item;
    m_item = nullptr;
    m_ajout = false;
    finListe();
    return true;
}

void FenetreRecord::Enregistrer()
{
    if (!m_item || baseChangee())
        return;
    // The box's text as it stands when the window wrote it (the box's own
    // writing, or the record's); another text, one the box refused or has
    // not read yet, is read as leaving the box would read it: a refused
    // text is never saved (its digits made a record nobody typed). Not read
    // again with the mask shown now: a family without events empties the
    // mask under a valid 30'00''.
    const QString texte = m_perf->text();
    const std::optional<QString> perf = texteSaisi(texte).isEmpty() ? QString()
                                        : texte == m_perfEcrite     ? std::optional<QString>(texte)
                                                                    : perfLue();
    if (!perf) {
        perfRefusee();
        return;
    }
    const records::RecordSaisi r = saisie(*perf);
    // What the table would refuse is said before anything is written.
    if (const std::optional<records::RefusRecord> refus = records::ControleRecord(r)) {
        m_ui.message(refus->message, Buttons::Ok, Icon::Exclamation, DefaultButton::First,
                     QStringLiteral("Saisie non valide"));
        return;
    }
    std::optional<records::LigneRecord> l;
    try {
        l = records::LireRecord(m_db, records::EnregistrerRecord(m_db, r, r.noRecord ? m_lu : std::nullopt));
    } catch (const Error &e) {
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(e)) {
            collision(e, *c, r);
            return;
        }
        TraiteErreur(m_ui, e);
        return;
    }
    if (!l)
        return;
    QTreeWidgetItem *item = m_item;
    item->setData(0, Qt::UserRole + 1, QVariant());
    ecrireItem(item, *l, codeFamille(0));
    item->setText(NomEpreuve, m_epreuve->currentText());
    m_enregistrer->hide();
    m_ajout = false;
    m_triActif = true;
    m_liste->sortItems(m_colonneTri, m_triDecroissant ? Qt::DescendingOrder : Qt::AscendingOrder);
    AfficherItem(item);
    m_liste->scrollToItem(item);
}

void FenetreRecord::done(int resultat)
{
    m_fermeture = true;
    QDialog::done(resultat);
}

void FenetreRecord::closeEvent(QCloseEvent *event)
{
    m_fermeture = true;
    m_saisieActive = false;
    QDialog::closeEvent(event);
}

} // namespace qp::shell
