#include "jury/ui/FenetreJury.h"

#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "jury/Jury.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/Clubs.h"
#include "reference/ui/PickListWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace qp::jury
{

namespace
{

constexpr int kCle = Qt::UserRole; // the row's key, "12_J" or "Ajout"
const QString kAjout = QStringLiteral("Ajout");

int col(ColonneJury c)
{
    return static_cast<int>(c);
}

// The official's number at the start of a row's key; 0 for "Ajout".
qint32 numeroLigne(const QTreeWidgetItem *row)
{
    return row ? static_cast<qint32>(val(row->data(0, kCle).toString())) : 0;
}

bool estAjout(const QTreeWidgetItem *row)
{
    return row && row->data(0, kCle).toString() == kAjout;
}

// A row of the list: its texts sort in French order (Émile between Élodie
// and Eric, case aside), the hidden date key by its digits.
class LigneJury : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int colonne = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (colonne == col(ColonneJury::Daten))
            return text(colonne) < other.text(colonne);
        return names::compare(text(colonne), other.text(colonne)) < 0;
    }
};

// The entry whose text equals the value (case ignored); -1 when none.
int indexTexte(const QComboBox *c, const QString &valeur)
{
    return c->findText(valeur, Qt::MatchFixedString);
}

// The line of an editable combo that runs `apres` after each key pressed in
// it, once the key has done its work (the search that Enter starts included),
// and `relachee` with each key released. A key typed into the box reaches
// its line too (the box hands it on without filters).
class LigneApresTouche : public QLineEdit
{
public:
    explicit LigneApresTouche(std::function<void()> apres, std::function<void(int, const QString &)> relachee = {})
        : m_apres(std::move(apres)), m_relachee(std::move(relachee))
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        QLineEdit::keyPressEvent(event);
        if (m_apres)
            m_apres();
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        QLineEdit::keyReleaseEvent(event);
        // Whatever is held with the key: the type-ahead leaves a text
        // selected whole (Ctrl+A) as it is.
        if (m_relachee)
            m_relachee(event->key(), event->text());
    }

private:
    std::function<void()> m_apres;
    std::function<void(int, const QString &)> m_relachee;
};

// An editable combo whose type-ahead is the shared one: a letter or a digit
// released selects the first entry the text begins with and shows it as the
// list writes it (the line's own completion would keep the case typed).
// `apres` runs after each key pressed, as LigneApresTouche says; the
// type-ahead only once the text is longer than `auDela` characters.
QComboBox *comboSaisie(const QString &nom, std::function<void()> apres = {}, qsizetype auDela = -1)
{
    auto *c = new QComboBox;
    c->setObjectName(nom);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setLineEdit(new LigneApresTouche(std::move(apres), [c, auDela](int touche, const QString &texte) {
        if (c->lineEdit()->text().size() > auDela)
            reference::autoCompleterCombo(c, touche, texte);
    }));
    c->setCompleter(nullptr);
    return c;
}

// Marks the entries a combo holds only to show a stored value its list lacks.
constexpr int kHorsListe = Qt::UserRole + 1;

void retirerHorsListe(QComboBox *c)
{
    for (int i = c->count() - 1; i >= 0; --i)
        if (c->itemData(i, kHorsListe).toBool())
            c->removeItem(i);
}

// Selects the entry of a stored value, added (at `position`) when the list
// lacks it: the frame shows what is stored, not the nearest entry.
void montrerStocke(QComboBox *c, int index, const QString &texte, const QVariant &donnee, int position)
{
    if (index < 0) {
        c->insertItem(position, texte, donnee);
        c->setItemData(position, true, kHorsListe);
        index = position;
    }
    c->setCurrentIndex(index);
}

} // namespace

FenetreJury::FenetreJury(ServicesJury services, qint32 noCompetition, const QString &nomCompetition, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_noCompetition(noCompetition), m_nomCompetition(nomCompetition)
{
    setObjectName(QStringLiteral("fCommunJury"));
    setWindowTitle(QStringLiteral("Saisie du jury"));
    construire();
    relier();
}

FenetreJury::~FenetreJury() = default;

QAction *FenetreJury::actionMenu(int index) const
{
    return m_actions.value(index);
}

void FenetreJury::construire()
{
    auto *racine = new QVBoxLayout(this);
    racine->addWidget(new QLabel(QStringLiteral("Liste du jury")));
    m_liste = new QTreeWidget;
    m_liste->setObjectName(QStringLiteral("lvwJury"));
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setContextMenuPolicy(Qt::CustomContextMenu);
    m_liste->setHeaderLabels({QStringLiteral("Nom "), QStringLiteral("Prénom"), QStringLiteral("Licence"),
                              QStringLiteral("Club"), QStringLiteral("Fonction"), QStringLiteral("Sous domaine"),
                              QStringLiteral("Qualité"), QStringLiteral("Date"), QStringLiteral("Ligue"),
                              QStringLiteral("Daten")});
    m_liste->setColumnHidden(col(ColonneJury::Daten), true);
    const int largeurs[] = {100, 80, 70, 100, 110, 90, 50, 85, 45};
    for (int i = 0; i < static_cast<int>(std::size(largeurs)); ++i)
        m_liste->setColumnWidth(i, largeurs[i]);
    m_liste->header()->setSectionsClickable(true);
    racine->addWidget(m_liste, 1);

    m_frame = new QGroupBox(QStringLiteral("Mise à jour du jury"));
    m_frame->setObjectName(QStringLiteral("fraMaj"));
    auto *g = new QGridLayout(m_frame);
    m_licence = new QLineEdit;
    m_licence->setObjectName(QStringLiteral("txtLicence"));
    m_licence->setMaxLength(10);
    m_licence->setToolTip(QStringLiteral("Appuyer sur la touche Entrée pour lancer la recherche"));
    // The quality rule runs after every key pressed in the name or the first
    // name. A key released once the name is longer than three characters
    // goes to the shared type-ahead, which completes on letters and digits
    // alone (erasing "MARTINE" back to "MARTIN" keeps "MARTIN") and writes
    // the listed name as the list has it.
    m_nom = comboSaisie(
        QStringLiteral("cboNom"), [this] { regleQualite(); }, 3);
    m_nom->setToolTip(m_licence->toolTip());
    m_prenom = comboSaisie(QStringLiteral("cboPrenom"), [this] { regleQualite(); });
    // Room for a first name of the field's 15 characters ("Gwenaëlle" was cut).
    m_prenom->setMinimumContentsLength(15);
    m_prenom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_recherche = new QToolButton;
    m_recherche->setObjectName(QStringLiteral("cmdRecherche"));
    m_recherche->setText(QStringLiteral("?"));
    m_recherche->setToolTip(QStringLiteral("Rechercher"));
    m_recherche->hide();
    m_ligue = new QComboBox;
    m_ligue->setObjectName(QStringLiteral("cboNoLigue"));
    m_avecClub = new QCheckBox(QStringLiteral("fait partie d'un club"));
    m_avecClub->setObjectName(QStringLiteral("chkClub"));
    m_club = new QComboBox;
    m_club->setObjectName(QStringLiteral("dbcClub"));
    m_club->hide();
    m_fonction = comboSaisie(QStringLiteral("cboFonction"));
    m_sousDomaine = comboSaisie(QStringLiteral("cboSousDomaine"));
    m_qualite = comboSaisie(QStringLiteral("cboQualite"));
    m_qualite->setToolTip(
        QStringLiteral("Pour ajouter une nouvelle qualité, saisir: abréviation (sur 3 car.) - libellé"));
    m_qualite->setEnabled(false);
    m_toutesQualites = new QToolButton;
    m_toutesQualites->setObjectName(QStringLiteral("cmdAction0"));
    m_toutesQualites->setText(QStringLiteral("..."));
    m_toutesQualites->setToolTip(QStringLiteral("Afficher toute la liste"));
    m_toutesQualites->setEnabled(false);
    m_date = new QComboBox;
    m_date->setObjectName(QStringLiteral("cboDateJury"));

    const auto etiquette = [](const QString &texte, QWidget *pour) {
        auto *l = new QLabel(texte);
        l->setBuddy(pour);
        return l;
    };
    g->addWidget(etiquette(QStringLiteral("Licence"), m_licence), 0, 0);
    g->addWidget(m_licence, 0, 1);
    g->addWidget(etiquette(QStringLiteral("Nom"), m_nom), 0, 2);
    auto *nom = new QHBoxLayout;
    nom->addWidget(m_nom, 1);
    nom->addWidget(m_recherche);
    g->addLayout(nom, 0, 3);
    g->addWidget(etiquette(QStringLiteral("Prénom"), m_prenom), 0, 4);
    g->addWidget(m_prenom, 0, 5);
    g->addWidget(etiquette(QStringLiteral("Ligue"), m_ligue), 1, 0);
    g->addWidget(m_ligue, 1, 1);
    g->addWidget(m_avecClub, 1, 2);
    g->addWidget(m_club, 1, 3, 1, 3);
    g->addWidget(etiquette(QStringLiteral("Fonction"), m_fonction), 2, 0);
    g->addWidget(m_fonction, 2, 1);
    g->addWidget(etiquette(QStringLiteral("Sous domaine"), m_sousDomaine), 2, 2);
    g->addWidget(m_sousDomaine, 2, 3, 1, 3);
    g->addWidget(etiquette(QStringLiteral("Qualité"), m_qualite), 3, 0);
    auto *qualite = new QHBoxLayout;
    qualite->addWidget(m_qualite, 1);
    qualite->addWidget(m_toutesQualites);
    g->addLayout(qualite, 3, 1);
    g->addWidget(etiquette(QStringLiteral("Date"), m_date), 3, 2);
    g->addWidget(m_date, 3, 3, Qt::AlignLeft);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    m_frame->hide();
    racine->addWidget(m_frame);

    auto *boutons = new QHBoxLayout;
    const auto bouton = [&](const QString &nom, const QString &texte) {
        auto *b = new QPushButton(texte);
        b->setObjectName(nom);
        b->setAutoDefault(false);
        boutons->addWidget(b);
        return b;
    };
    m_enregistrer = bouton(QStringLiteral("cmdEnregistrer"), QStringLiteral("Enregistrer"));
    m_enregistrer->hide();
    boutons->addStretch(1);
    m_importer = bouton(QStringLiteral("cmdImporter"), QStringLiteral("Importer..."));
    m_exporter = bouton(QStringLiteral("cmdExporter"), QStringLiteral("Exporter..."));
    m_imprimer = bouton(QStringLiteral("cmdImprimer"), QStringLiteral("Imprimer"));
    m_fermer = bouton(QStringLiteral("cmdFermer"), QStringLiteral("Fermer"));
    racine->addLayout(boutons);

    m_menu = new QMenu(QStringLiteral("Jury"), this);
    m_menu->setObjectName(QStringLiteral("mnuJury"));
    const QStringList entrees{QStringLiteral("Ajouter un jury"), QStringLiteral("Supprimer un jury"),
                              QStringLiteral("Dupliquer un jury")};
    for (int i = 0; i < entrees.size(); ++i) {
        QAction *a = m_menu->addAction(entrees.at(i));
        a->setObjectName(QStringLiteral("mnuJury1_%1").arg(i));
        m_actions << a;
    }
    resize(754, 464);
}

void FenetreJury::relier()
{
    connect(m_liste, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *row) { afficher(row); });
    connect(m_liste->header(), &QHeaderView::sectionClicked, this, &FenetreJury::trier);
    connect(m_liste, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(m_liste->viewport()->mapToGlobal(p)); });
    connect(m_actions.at(0), &QAction::triggered, this, &FenetreJury::ajouter);
    connect(m_actions.at(1), &QAction::triggered, this, &FenetreJury::supprimer);
    connect(m_actions.at(2), &QAction::triggered, this, &FenetreJury::dupliquer);

    connect(m_licence, &QLineEdit::returnPressed, this, &FenetreJury::rechercherParLicence);
    m_licence->installEventFilter(this);
    // The quality rule when the box is left (eventFilter), and after the
    // search of an Enter in it.
    connect(m_licence, &QLineEdit::editingFinished, this, [this] {
        if (m_licence->hasFocus() && m_sortieLicence == Qt::NoFocusReason)
            regleQualite();
    });
    connect(m_licence, &QLineEdit::textEdited, this, &FenetreJury::changement);
    connect(m_nom->lineEdit(), &QLineEdit::returnPressed, this, &FenetreJury::rechercherParNom);
    connect(m_prenom->lineEdit(), &QLineEdit::returnPressed, this, &FenetreJury::rechercherParNom);
    connect(m_nom, &QComboBox::editTextChanged, this, [this] {
        if (!m_saisieActive)
            return;
        changement();
        // Another name: its first names are not those shown.
        m_recherche->show();
        m_prenom->setEditText(QString());
    });
    connect(m_prenom, &QComboBox::activated, this, [this] {
        changement();
        if (!m_remplissagePrenom)
            rechercherParNom();
    });
    connect(m_recherche, &QToolButton::clicked, this, [this] {
        remplirPrenoms(m_nom->currentText(), QString());
        rechercherParNom();
    });
    for (QComboBox *c : {m_prenom, m_fonction, m_sousDomaine, m_qualite})
        connect(c, &QComboBox::editTextChanged, this, &FenetreJury::changement);
    for (QComboBox *c : {m_date, m_ligue})
        connect(c, &QComboBox::activated, this, &FenetreJury::changement);
    connect(m_avecClub, &QCheckBox::toggled, this, [this](bool coche) {
        m_club->setVisible(coche);
        changement();
    });
    connect(m_club, &QComboBox::activated, this, &FenetreJury::clubChoisi);
    connect(m_toutesQualites, &QToolButton::clicked, this,
            [this] { remplirQualites(QString(), m_qualite->currentText()); });
    connect(m_enregistrer, &QPushButton::clicked, this, &FenetreJury::enregistrer);
    connect(m_importer, &QPushButton::clicked, this, [this] {
        garde([&] {
            ImporterJury(*m_services.db, *m_services.ui, m_noCompetition, m_services.clubMaitre, m_services.dossiers());
        });
        rafraichir();
    });
    connect(m_exporter, &QPushButton::clicked, this, [this] {
        garde([&] { ExporterJury(*m_services.db, *m_services.ui, m_noCompetition, m_services.dossiers()); });
    });
    connect(m_imprimer, &QPushButton::clicked, this, [this] {
        if (m_services.imprimer)
            m_services.imprimer();
    });
    connect(m_fermer, &QPushButton::clicked, this, &FenetreJury::fermer);
}

void FenetreJury::fermer()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

template <typename F> bool FenetreJury::garde(F &&travail)
{
    try {
        travail();
        return true;
    } catch (const Error &e) {
        TraiteErreur(*m_services.ui, e);
        return false;
    }
}

void FenetreJury::DemarrerJury()
{
    BusyPointer attente(*m_services.ui);
    garde([&] {
        remplirListes();
        rafraichir();
    });
}

void FenetreJury::remplirFonctions(TypeDonnee type)
{
    QComboBox *combo = type == TypeDonnee::Fonction ? m_fonction : m_sousDomaine;
    const QString texte = combo->currentText();
    combo->clear();
    for (const ElementQualif &e : ListeJuryQualif(*m_services.db, type))
        combo->addItem(e.libelle, e.ordreEdit);
    combo->setEditText(texte);
}

void FenetreJury::remplirListes()
{
    Database &db = *m_services.db;
    remplirFonctions(TypeDonnee::Fonction);
    remplirFonctions(TypeDonnee::SousDomaine);
    remplirQualites(QString(), m_qualite->currentText());
    m_nom->clear();
    m_nom->addItems(ListeNoms(db));
    m_nom->setEditText(QString());
    m_date->clear();
    m_jours = JoursCompetition(db, m_noCompetition);
    for (const QDate &j : m_jours)
        m_date->addItem(texteJour(j), j);
    m_ligue->clear();
    const reference::PickList ligues = reference::RemplirListeLigue(db, false, false);
    for (const reference::PickItem &i : ligues.items())
        m_ligue->addItem(i.text);
    m_ligue->setCurrentIndex(-1);
    m_club->clear();
    for (const ClubJury &c : ListeClubs(db))
        m_club->addItem(c.nomClub, c.noClub);
    m_club->setCurrentIndex(-1);
}

void FenetreJury::remplirQualites(const QString &licence, const QString &texte)
{
    const bool etat = m_saisieActive;
    m_saisieActive = false;
    m_qualite->clear();
    m_qualite->addItems(ListeQualites(*m_services.db, licence));
    m_qualite->setEditText(texte);
    m_saisieActive = etat;
}

void FenetreJury::remplirPrenoms(const QString &nom, const QString &prenom)
{
    m_remplissagePrenom = true;
    const bool etat = m_saisieActive;
    m_saisieActive = false;
    m_prenom->clear();
    m_prenom->addItems(ListePrenoms(*m_services.db, nom));
    if (!prenom.isEmpty())
        m_prenom->setEditText(prenom);
    else if (m_prenom->count() > 0)
        m_prenom->setCurrentIndex(0);
    m_saisieActive = etat;
    m_remplissagePrenom = false;
    m_recherche->hide();
}

void FenetreJury::charger(qint32 noJury)
{
    m_liste->clear();
    m_courant = nullptr;
    QTreeWidgetItem *montre = nullptr;
    for (const Jury &j : ChargerJury(*m_services.db, m_noCompetition)) {
        auto *row = new LigneJury(m_liste);
        const QString cle = QStringLiteral("%1_J").arg(j.noJury);
        row->setData(0, kCle, cle);
        row->setText(col(ColonneJury::Nom), j.nom);
        row->setText(col(ColonneJury::Prenom), j.prenom);
        row->setText(col(ColonneJury::Licence), j.noLicence);
        row->setText(col(ColonneJury::Club), j.nomClub);
        row->setText(col(ColonneJury::Fonction), j.fonction);
        row->setText(col(ColonneJury::SousDomaine), j.sousDomaine);
        row->setText(col(ColonneJury::Qualite), j.qualite);
        row->setText(col(ColonneJury::Date), j.dateJury ? texteJour(*j.dateJury) : QString());
        row->setText(col(ColonneJury::Daten),
                     j.dateJury ? j.dateJury->toString(QStringLiteral("yyyy/MM/dd")) : QString());
        row->setText(col(ColonneJury::Ligue), j.noLigue);
        if (j.noJury == noJury)
            montre = row;
    }
    appliquerTri();
    m_frame->setVisible(m_liste->topLevelItemCount() > 0);
    if (montre)
        afficher(montre);
}

void FenetreJury::rafraichir()
{
    garde([&] { charger(0); });
    etatListe();
    if (m_liste->topLevelItemCount() > 0)
        afficher(m_liste->topLevelItem(0));
}

void FenetreJury::etatListe()
{
    const bool lignes = m_liste->topLevelItemCount() > 0;
    m_actions.at(1)->setEnabled(lignes);
    m_actions.at(2)->setEnabled(lignes);
    m_imprimer->setVisible(lignes);
    m_exporter->setVisible(lignes);
    m_frame->setVisible(lignes);
}

void FenetreJury::afficher(QTreeWidgetItem *row)
{
    if (!row)
        return;
    m_liste->clearSelection();
    m_liste->setCurrentItem(row);
    row->setSelected(true);
    m_courant = row;
    if (!estAjout(row)) {
        for (int i = m_liste->topLevelItemCount() - 1; i >= 0; --i)
            if (estAjout(m_liste->topLevelItem(i)))
                delete m_liste->takeTopLevelItem(i);
        m_ajout = false;
    }
    m_frame->show();
    m_saisieActive = false;
    for (QComboBox *c : {m_date, m_ligue, m_club})
        retirerHorsListe(c);
    std::optional<Jury> j;
    m_lu.reset();
    if (!estAjout(row))
        garde([&] {
            m_lu = LireLigneJury(*m_services.db, numeroLigne(row));
            j = LireJury(*m_services.db, numeroLigne(row));
        });
    if (!j) {
        viderFrame(row);
    } else {
        m_licence->setText(j->noLicence);
        m_nom->setEditText(j->nom.toUpper());
        m_prenom->setEditText(names::cased(j->prenom));
        m_avecClub->setChecked(!j->noClub.isEmpty());
        m_club->setVisible(m_avecClub->isChecked());
        if (j->noClub.isEmpty())
            m_club->setCurrentIndex(-1);
        else
            montrerStocke(m_club, m_club->findData(j->noClub), j->noClub, j->noClub, m_club->count());
        m_fonction->setEditText(j->fonction);
        m_sousDomaine->setEditText(j->sousDomaine);
        garde([&] {
            // The entry of the stored abbreviation, among every quality.
            remplirQualites(QString(), QString());
            QString texte = j->qualite;
            for (int i = 0; i < m_qualite->count(); ++i)
                if (m_qualite->itemText(i)
                        .section(QStringLiteral(" - "), 0, 0)
                        .compare(j->qualite, Qt::CaseInsensitive) == 0) {
                    texte = m_qualite->itemText(i);
                    break;
                }
            remplirQualites(m_licence->text(), texte);
            m_qualite->setEnabled(ExisteDEO(*m_services.db, m_licence->text()));
        });
        m_toutesQualites->setEnabled(m_qualite->isEnabled());
        // The stored day, also one outside the competition's days (a file's,
        // or days changed since), and no day when none is stored: showing
        // another, the frame would have a save store it.
        if (!j->dateJury) {
            m_date->setCurrentIndex(-1);
        } else {
            int avant = 0;
            while (avant < m_date->count() && m_date->itemData(avant).toDate() < *j->dateJury)
                ++avant;
            montrerStocke(m_date, m_date->findData(*j->dateJury), texteJour(*j->dateJury), *j->dateJury, avant);
        }
        if (j->noLigue.isEmpty())
            m_ligue->setCurrentIndex(-1);
        else
            montrerStocke(m_ligue, indexTexte(m_ligue, j->noLigue), j->noLigue, {}, m_ligue->count());
    }
    // What the frame shows of the official: a save changes only what the
    // user changes from it.
    m_montre = j ? std::optional<SaisieJury>(saisieFrame()) : std::nullopt;
    if (!j)
        m_lu.reset();
    m_saisieActive = true;
    m_enregistrer->hide();
    m_recherche->hide();
    m_liste->scrollToItem(row);
}

void FenetreJury::viderFrame(QTreeWidgetItem *row)
{
    m_licence->clear();
    m_nom->setEditText(QString());
    m_prenom->setEditText(QString());
    m_avecClub->setChecked(false);
    m_club->setCurrentIndex(-1);
    m_fonction->setEditText(QString());
    m_sousDomaine->setEditText(QString());
    m_qualite->setEditText(QString());
    m_qualite->setEnabled(false);
    m_toutesQualites->setEnabled(false);
    m_date->setCurrentIndex(indexTexte(m_date, row->text(col(ColonneJury::Date))));
    m_ligue->setCurrentIndex(-1);
}

bool FenetreJury::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_licence) {
        if (event->type() == QEvent::FocusOut) {
            m_sortieLicence = static_cast<QFocusEvent *>(event)->reason();
            // Left for a menu or another window, or hidden with the window
            // behind another, the box is not left: the frame stays as shown.
            // Cleared then, the quality of an official without licence
            // counted as a change the user never made, and the close
            // question offered to store him without it.
            const QWidget *suivant = QApplication::focusWidget();
            if (m_sortieLicence != Qt::PopupFocusReason && m_sortieLicence != Qt::ActiveWindowFocusReason &&
                m_licence->isVisible() && suivant && suivant != m_licence && (suivant == this || isAncestorOf(suivant)))
                regleQualite();
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusIn) {
            m_sortieLicence = Qt::NoFocusReason;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FenetreJury::regleQualite()
{
    garde([&] {
        const bool deo = ExisteDEO(*m_services.db, m_licence->text());
        if (!deo)
            m_qualite->setEditText(QString());
        m_qualite->setEnabled(deo);
        m_toutesQualites->setEnabled(deo);
    });
}

void FenetreJury::changement()
{
    // Typed after a quit that did not go through: asked again on close.
    m_quitter = false;
    if (m_saisieActive)
        m_enregistrer->show();
}

void FenetreJury::selectionnerLigue(const QString &noLigue)
{
    // The entry of the league's number; none when the list lacks it.
    m_ligue->setCurrentIndex(noLigue.isEmpty() ? -1 : indexTexte(m_ligue, noLigue));
}

void FenetreJury::clubChoisi()
{
    garde([&] {
        const std::optional<ClubJury> club = ClubParNom(*m_services.db, m_club->currentText());
        if (!m_saisieActive)
            return;
        m_enregistrer->show();
        selectionnerLigue(club ? club->noLigue : QString());
    });
}

bool FenetreJury::rechercherPersonne(const QString &licence, const QString &nom, const QString &prenom)
{
    const bool etat = m_saisieActive;
    m_saisieActive = false;
    athletes::ResultatRecherche r;
    if (m_services.rechercher)
        garde([&] { r = m_services.rechercher({.prefixe = false, .licence = licence, .nom = nom, .prenom = prenom}); });
    const bool trouve = !r.lignes.isEmpty();
    if (trouve) {
        const athletes::AthleteTrouve &a = r.lignes.first();
        m_licence->setText(licence);
        m_nom->setEditText(a.nom);
        remplirPrenoms(m_nom->currentText(), QString());
        m_remplissagePrenom = true;
        const int i = indexTexte(m_prenom, a.prenom);
        m_prenom->setCurrentIndex(i);
        if (i < 0)
            m_prenom->setEditText(QString());
        m_remplissagePrenom = false;
        m_avecClub->setChecked(!a.nomClub.isEmpty());
        m_club->setCurrentIndex(-1);
        if (!a.nomClub.isEmpty())
            garde([&] {
                if (const std::optional<ClubJury> club = ClubParNom(*m_services.db, a.nomClub)) {
                    m_club->setCurrentIndex(m_club->findData(club->noClub));
                    selectionnerLigue(club->noLigue);
                }
            });
        m_fonction->setFocus();
    } else {
        m_services.ui->message(QStringLiteral("Personne non trouvée !"), Buttons::Ok, Icon::Information);
        m_avecClub->setChecked(false);
        m_ligue->setCurrentIndex(-1);
    }
    m_fonction->setEditText(QString());
    m_sousDomaine->setEditText(QString());
    m_qualite->setEditText(QString());
    garde([&] { remplirQualites(m_licence->text(), QString()); });
    m_saisieActive = etat;
    changement();
    return trouve;
}

void FenetreJury::rechercherParLicence()
{
    if (!rechercherPersonne(m_licence->text(), QString(), QString())) {
        const bool etat = m_saisieActive;
        m_saisieActive = false;
        m_nom->setEditText(QString());
        m_prenom->setEditText(QString());
        m_saisieActive = etat;
    }
    regleQualite();
}

void FenetreJury::rechercherParNom()
{
    QString licence;
    garde([&] { licence = GetLicenceParNom(*m_services.db, m_nom->currentText(), m_prenom->currentText()); });
    if (!licence.isEmpty())
        garde([&] { remplirPrenoms(m_nom->currentText(), QString()); });
    if (!rechercherPersonne(licence, m_nom->currentText(), m_prenom->currentText()))
        m_licence->clear();
}

QList<QTreeWidgetItem *> FenetreJury::lignesChoisies() const
{
    QList<QTreeWidgetItem *> out;
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i)
        if (m_liste->topLevelItem(i)->isSelected())
            out << m_liste->topLevelItem(i);
    return out;
}

void FenetreJury::ajouter()
{
    m_frame->show();
    m_ajout = true;
    m_trie = false;
    m_liste->clearSelection();
    // One pending new official: asked again, the same row is shown.
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < m_liste->topLevelItemCount() && !row; ++i)
        if (estAjout(m_liste->topLevelItem(i)))
            row = m_liste->topLevelItem(i);
    if (!row) {
        row = new LigneJury(m_liste);
        row->setData(0, kCle, kAjout);
        if (!m_jours.isEmpty()) {
            const QDate aujourdhui = m_services.aujourdhui ? m_services.aujourdhui() : QDate();
            const QDate jour = m_jours.contains(aujourdhui) ? aujourdhui : m_jours.first();
            row->setText(col(ColonneJury::Date), texteJour(jour));
            row->setText(col(ColonneJury::Daten), jour.toString(QStringLiteral("yyyy/MM/dd")));
        }
    }
    afficher(row);
    m_licence->setFocus();
    etatListe();
}

void FenetreJury::supprimer()
{
    const QList<QTreeWidgetItem *> lignes = lignesChoisies();
    if (lignes.isEmpty())
        return;
    if (m_services.ui->message(QStringLiteral("Vous allez supprimer le jury sélectionné.\rVoulez-vous continuer ?"),
                               Buttons::YesNo, Icon::Information, DefaultButton::First,
                               QStringLiteral("Suppression d'un jury")) != Answer::Yes)
        return;
    QList<qint32> numeros;
    // The official the frame read is deleted only while he holds what was
    // read of him.
    QHash<qint32, schema::FieldValues> lus;
    for (QTreeWidgetItem *row : lignes)
        if (!estAjout(row)) {
            numeros << numeroLigne(row);
            if (row == m_courant && m_lu)
                lus.insert(numeroLigne(row), *m_lu);
        }
    SuppressionJury bilan;
    garde([&] { bilan = SupprimerJury(*m_services.db, numeros, lus); });
    m_ajout = false;
    garde([&] { charger(0); });
    etatListe();
    // One changed elsewhere stays, listed as he now stands: told once.
    if (!bilan.changes.isEmpty())
        TraiteErreur(*m_services.ui,
                     schema::notDeleted(bilan.changes.size(), QStringLiteral("tJury"), bilan.supprimes));
}

void FenetreJury::dupliquer()
{
    QList<qint32> numeros;
    for (QTreeWidgetItem *row : lignesChoisies())
        if (!estAjout(row))
            numeros << numeroLigne(row);
    std::optional<qint32> dernier;
    if (!numeros.isEmpty())
        garde([&] { dernier = DupliquerJury(*m_services.db, numeros, m_jours); });
    m_ajout = false;
    garde([&] { charger(dernier.value_or(0)); });
    etatListe();
}

// Closed at once, the window would drop the official typed but not saved:
// the user is asked first.
bool FenetreJury::preparerQuitter()
{
    if (m_enregistrer->isHidden())
        return true;
    const Answer reponse =
        m_services.ui->message(QStringLiteral("Voulez-vous enregistrer vos modifications ?"), Buttons::YesNoCancel,
                               Icon::Question, DefaultButton::First, windowTitle());
    // Cancel, or a save that did not go through, keeps the window open.
    if (reponse == Answer::Cancel || (reponse == Answer::Yes && !enregistrer()))
        return false;
    m_quitter = true;
    return true;
}

void FenetreJury::closeEvent(QCloseEvent *event)
{
    if (!std::exchange(m_quitter, false) && !preparerQuitter()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

SaisieJury FenetreJury::saisieFrame() const
{
    SaisieJury s;
    s.licence = m_licence->text();
    s.nom = m_nom->currentText();
    s.prenom = m_prenom->currentText();
    if (m_avecClub->isChecked() && m_club->currentIndex() >= 0)
        s.noClub = m_club->currentData().toString();
    s.fonction = m_fonction->currentText();
    s.sousDomaine = m_sousDomaine->currentText();
    s.qualite = m_qualite->currentText();
    if (m_date->currentIndex() >= 0)
        s.date = m_date->currentData().toDate();
    s.noLigue = m_ligue->currentIndex() >= 0 ? m_ligue->currentText() : QString();
    return s;
}

bool FenetreJury::enregistrer()
{
    const SaisieJury s = saisieFrame();
    // The official shown, unless a new one is being added (or none is shown
    // any more, after a deletion: the frame is then saved as a new official).
    std::optional<qint32> noJury;
    if (!m_ajout && m_courant && !estAjout(m_courant))
        noJury = numeroLigne(m_courant);

    // A failed save shows its own description; the frame keeps what was
    // typed and the button stays.
    const auto echec = [this](const QString &description) {
        m_services.ui->message(description, Buttons::Ok, Icon::Exclamation);
        return false;
    };
    Enregistrement e;
    try {
        e = EnregistrerJury(*m_services.db, m_noCompetition, noJury, s, noJury && m_montre ? &*m_montre : nullptr,
                            noJury && m_montre && m_lu ? &*m_lu : nullptr);
    } catch (const Error &err) {
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(err)) {
            // Told once: the official shown as he now stands, with what
            // changed there and what was typed here.
            const schema::ShownValues avant = m_montre ? valeursAffichees(*m_montre) : schema::ShownValues{};
            const QString ligne = QStringLiteral("Jury « %1 %2 »").arg(avant.value(1).second, avant.value(2).second);
            if (m_courant)
                afficher(m_courant);
            const schema::ShownValues maintenant = m_montre ? valeursAffichees(*m_montre) : schema::ShownValues{};
            TraiteErreur(
                *m_services.ui,
                Error(c->number,
                      schema::collisionText(*c, ligne.simplified(), schema::changedBetween(avant, maintenant),
                                            schema::typedOver(avant, valeursAffichees(s)), schema::TypedKept::Dropped),
                      err.source()));
            return false;
        }
        return echec(err.description());
    }
    switch (e.issue) {
    case Enregistrement::Issue::FormatQualite:
        return echec(messageFormatQualite());
    case Enregistrement::Issue::OfficielDisparu:
        // Another workstation deleted the official shown.
        return echec(QStringLiteral("L'enregistrement a été supprimé."));
    case Enregistrement::Issue::Enregistre:
        break;
    }
    m_saisieActive = false;
    // The lists a typed value was added to.
    garde([&] {
        if (e.fonctionAjoutee)
            remplirFonctions(TypeDonnee::Fonction);
        if (e.sousDomaineAjoute)
            remplirFonctions(TypeDonnee::SousDomaine);
        if (e.qualiteAjoutee)
            remplirQualites(m_licence->text(), m_qualite->currentText());
    });
    m_enregistrer->hide();
    m_ajout = false;
    m_trie = true;
    // The row shows the official as stored: showing the typed texts, a name
    // or first name longer than its field would be listed whole although
    // only its cut start was saved.
    garde([&] { charger(e.noJury); });
    etatListe();
    return true;
}

void FenetreJury::trier(int colonne)
{
    // The date sorts by year, month and day. An unsorted list sorts up; a
    // sorted one reverses its order, whichever column is clicked.
    const int tri = colonne == col(ColonneJury::Date) ? col(ColonneJury::Daten) : colonne;
    m_descendant = m_trie ? !m_descendant : false;
    m_trie = true;
    m_colonneTri = tri;
    appliquerTri();
}

void FenetreJury::appliquerTri()
{
    if (m_trie)
        m_liste->sortItems(m_colonneTri, m_descendant ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace qp::jury
