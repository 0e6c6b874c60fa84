/*
 * Runs a modal dialog with two tabs of the same layout, index 0 to create a club and index 1 to
 * change or delete the one shown. Picking a club reads its record into tab 1 and keeps in m_lu the
 * state a later save or deletion is compared with. Saving gathers the widgets into a ClubSaisie,
 * passes it to m_editeur, then reloads the leagues, the creation lists and the clubs, in that
 * order. When the row has changed meanwhile, the club is read again and the user's own changes are
 * put back over it. The master club saved is the text of a label, so code that changes the master
 * combo must keep that label right.
 */
#include "reference/ui/ClubWindow.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/Clubs.h"
#include "reference/ReferenceAdapter.h"
#include "reference/ui/SaisieAvantBouton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qp::reference
{

namespace
{

// Joins a base name and the tab index, so that the twin widgets of the two tabs differ:
// "txtNomClub" and 1 give "txtNomClub_1".
QString nom(const char *base, int n)
{
    return QString::fromLatin1(base) + QLatin1Char('_') + QString::number(n);
}

// Gives the code stored behind the selected entry, not its visible text, and a null string when
// nothing is selected.
QString valeur(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
}

// Selects the entry holding that code; false (combo unchanged) when none does.
bool choisir(QComboBox *combo, const QString &code)
{
    // The first match wins, and the search ignores case. Where a signal is connected to
    // currentIndexChanged, a successful choice raises it.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString().compare(code, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Replaces the entries and leaves none selected. Signals are blocked for the whole refill, so a
// caller that depends on the selection must update what shows it, as remplirMaitres does with the
// master's number.
void remplir(QComboBox *combo, const QList<RefNommee> &refs)
{
    const QSignalBlocker bloque(combo);
    combo->clear();
    for (const RefNommee &r : refs)
        combo->addItem(r.nom, r.numero);
    combo->setCurrentIndex(-1);
}

// The contact boxes, in the order of kChampsContact.
struct BoiteContact {
    // Base of the object name; nom() adds the tab index.
    const char *objet;
    const char *libelle;
    int longueur; // 0: no limit
};
// Entry i here describes the box for entry i of kChampsContact: building, showing, reading and
// restoring the contacts all pair them by index alone. A new contact field must be inserted at the
// same place in both tables.
constexpr BoiteContact kBoitesContact[] = {{"txtCorrespondant", "Correspondant", 0},
                                           {"txtAdresse1", "Adresse 1", 35},
                                           {"txtAdresse2", "Adresse 2", 35},
                                           {"txtVille", "Ville", 30},
                                           {"txtCodePostal", "Code Postal", 0},
                                           {"txtTel", "Tel", 10},
                                           {"txtFax", "Fax", 10},
                                           {"txtEmail", "Email", 40}};
// Checks the number of entries only. Two entries swapped in one table would still compile and put
// a contact's text in the wrong box.
static_assert(std::size(kBoitesContact) == std::size(kChampsContact));

const QString kDateInvalide = QStringLiteral("La date de radiation n'est pas valide");
const QString kNomManquant = QStringLiteral("Le nom du club est manquant.");

} // namespace

ClubWindow::ClubWindow(Database &db, Interaction &ui, const Clock &clock, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_editeur(db, clock), m_ui(ui)
{
    setObjectName(QStringLiteral("fCommunGestClub"));
    setWindowTitle(QStringLiteral("Gestion des clubs"));
    setModal(true);

    m_onglets = new QTabWidget(this);
    m_onglets->setObjectName(QStringLiteral("sstClub"));
    m_onglets->addTab(construireOnglet(0), QStringLiteral("Création d'un club"));
    m_onglets->addTab(construireOnglet(1), QStringLiteral("Modification / Suppression d'un club"));
    // Connected after both tabs are added, so that filling the tab widget moves no focus. The
    // index is tested because Qt reports -1 when no tab is current.
    connect(m_onglets, &QTabWidget::currentChanged, this, [this](int n) {
        if (n == 0 || n == 1)
            m_tab[n].nomClub->setFocus();
    });

    m_fermer = new QPushButton(QStringLiteral("Fermer"), this);
    m_fermer->setObjectName(QStringLiteral("cmdFermer"));
    m_fermer->setAutoDefault(false);
    connect(m_fermer, &QPushButton::clicked, this, &QDialog::reject);

    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(m_fermer);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(m_onglets);
    principal->addLayout(bas);

    // Opening: the leagues, then the clubs (tab 1 shows the first by name);
    // tab 0 starts as a master club.
    chargerLigues();
    chargerClubs(QString());
    m_tab[0].clubMaitre->setChecked(true);
    // Taken after the master box is ticked: at opening it holds {true, false, false}. Taken
    // earlier, the default tick would look like the user's choice to ongletSaisi(0).
    m_cochesDepart = cochesCreation();
    appliquerVisibilite(0);
    // With no club to show, afficherClub has not run, and toggled is not raised for a box that
    // keeps its first state; this call sets the visibility of tab 1 in that case.
    appliquerVisibilite(1);
}

// The order is master, active, foreign. The array is only compared with another one made here, so
// the order matters to no other method.
std::array<bool, 3> ClubWindow::cochesCreation() const
{
    const Onglet &t = m_tab[0];
    return {t.clubMaitre->isChecked(), t.clubActif->isChecked(), t.clubEtranger->isChecked()};
}

// Builds one page and records its widgets in m_tab[n]. The page has no parent until addTab takes
// it. The club selector and "Supprimer" exist for n = 1 only, so m_selectClub, m_noClub and
// m_supprimer are set by that call, which must come before any list is loaded.
QWidget *ClubWindow::construireOnglet(int n)
{
    auto *page = new QWidget;
    Onglet &t = m_tab[n];
    auto ligne = [page](const char *base, int n, int longueur) {
        auto *e = new QLineEdit(page);
        e->setObjectName(nom(base, n));
        if (longueur > 0)
            e->setMaxLength(longueur);
        return e;
    };
    // A labelled text box of a frame.
    auto champ = [&ligne](QFormLayout *form, const char *base, int n, const QString &libelle, int longueur) {
        QLineEdit *e = ligne(base, n, longueur);
        form->addRow(libelle, e);
        return e;
    };

    auto *layout = new QVBoxLayout(page);
    if (n == 1) {
        auto *selection = new QGroupBox(QStringLiteral("Sélection du club"), page);
        selection->setObjectName(QStringLiteral("fraSelectClub"));
        auto *h = new QHBoxLayout(selection);
        m_selectClub = new QComboBox(selection);
        m_selectClub->setObjectName(QStringLiteral("dbcSelectClub"));
        m_selectClub->setMinimumWidth(260);
        m_noClub = new QLabel(selection);
        m_noClub->setObjectName(QStringLiteral("lblNoClub"));
        h->addWidget(m_selectClub, 1);
        h->addWidget(m_noClub);
        layout->addWidget(selection);
        // activated is raised by the user's choice and not by setCurrentIndex, so code that
        // selects a club must call afficherClub itself, as chargerClubs does.
        connect(m_selectClub, &QComboBox::activated, this, [this] { afficherClub(valeur(m_selectClub)); });
    }

    auto *base = new QGroupBox(QStringLiteral("Information de base"), page);
    base->setObjectName(nom("fraInfoBase", n));
    auto *fb = new QFormLayout(base);
    t.nomClub = champ(fb, "txtNomClub", n, QStringLiteral("Nom du club"), 30);
    t.sigleClub = champ(fb, "txtSigleClub", n, QStringLiteral("Sigle du club"), 10);
    t.interRegion = new QLabel(base);
    t.interRegion->setObjectName(nom("lblValInterRegion", n));
    fb->addRow(QStringLiteral("InterRégion"), t.interRegion);
    t.nature = champ(fb, "txtNature", n, QStringLiteral("Nature"), 1);
    t.ligue = new QComboBox(base);
    t.ligue->setObjectName(nom("dbcLigue", n));
    fb->addRow(QStringLiteral("Ligue"), t.ligue);
    t.dept = new QComboBox(base);
    t.dept->setObjectName(nom("dbcDept", n));
    fb->addRow(QStringLiteral("Département"), t.dept);
    t.clubMaitre = new QCheckBox(QStringLiteral("Club maître"), base);
    t.clubMaitre->setObjectName(nom("chkClubM", n));
    fb->addRow(QString(), t.clubMaitre);
    t.libelleClubM = new QLabel(QStringLiteral("Nom du club maître"), base);
    t.libelleClubM->setObjectName(nom("lblClubM", n));
    t.clubM = new QComboBox(base);
    t.clubM->setObjectName(nom("dbcClubM", n));
    t.noClubMaitre = new QLabel(base);
    t.noClubMaitre->setObjectName(nom("lblNoClubMaitre", n));
    auto *maitre = new QHBoxLayout;
    maitre->addWidget(t.clubM, 1);
    maitre->addWidget(t.noClubMaitre);
    fb->addRow(t.libelleClubM, maitre);
    t.clubActif = new QCheckBox(QStringLiteral("Club actif"), base);
    t.clubActif->setObjectName(nom("chkClubActif", n));
    fb->addRow(QString(), t.clubActif);
    t.libelleDate = new QLabel(QStringLiteral("Date radiation"), base);
    t.libelleDate->setObjectName(nom("lblDateRadiation", n));
    t.dateRadiation = ligne("txtDateRadiation", n, 10);
    // Sends the box's focus events to eventFilter, which checks the date when the user leaves it.
    t.dateRadiation->installEventFilter(this);
    fb->addRow(t.libelleDate, t.dateRadiation);
    t.clubEtranger = new QCheckBox(QStringLiteral("Club étranger"), base);
    t.clubEtranger->setObjectName(nom("chkClubEtranger", n));
    fb->addRow(QString(), t.clubEtranger);

    auto *comp = new QGroupBox(QStringLiteral("Information complémentaire"), page);
    comp->setObjectName(nom("fraInfoComp", n));
    auto *fc = new QFormLayout(comp);
    for (std::size_t i = 0; i < std::size(kBoitesContact); ++i)
        t.contacts[i] = champ(fc, kBoitesContact[i].objet, n, QString::fromUtf8(kBoitesContact[i].libelle),
                              kBoitesContact[i].longueur);

    auto *cadres = new QHBoxLayout;
    cadres->addWidget(base);
    cadres->addWidget(comp);
    layout->addLayout(cadres);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    t.enregistrer = new QPushButton(QStringLiteral("Enregistrer"), page);
    t.enregistrer->setObjectName(nom("cmdEnregistrer", n));
    // Enter in a box saves nothing: it created a club of what was typed so
    // far and emptied the tab.
    t.enregistrer->setAutoDefault(false);
    boutons->addWidget(t.enregistrer);
    if (n == 1) {
        m_supprimer = new QPushButton(QStringLiteral("Supprimer"), page);
        m_supprimer->setObjectName(QStringLiteral("cmdSupprimer"));
        m_supprimer->setAutoDefault(false);
        boutons->addWidget(m_supprimer);
        connect(m_supprimer, &QPushButton::clicked, this, &ClubWindow::supprimer);
    }
    layout->addLayout(boutons);

    connect(t.enregistrer, &QPushButton::clicked, this, [this, n] { enregistrer(n); });
    connect(t.clubMaitre, &QCheckBox::toggled, this, [this, n] { appliquerVisibilite(n); });
    connect(t.clubActif, &QCheckBox::toggled, this, [this, n] { appliquerVisibilite(n); });
    // Reacts to the user's pick only; the league selected while a club is shown neither refills
    // these lists nor changes m_ligueChoisie, the league from which relireListesCreation reads
    // again.
    connect(t.ligue, &QComboBox::activated, this, [this, n] {
        const QString ligue = valeur(m_tab[n].ligue);
        m_ligueChoisie = ligue;
        RemplirListeDeptLigue(n, ligue);
        RemplirListeClubMaitreLigue(n, ligue);
    });
    // Unlike the league, this follows every change of index, made by code or by the user, since
    // MajEnregistrementClub reads the master from the label.
    connect(t.clubM, &QComboBox::currentIndexChanged, this,
            [this, n] { m_tab[n].noClubMaitre->setText(valeur(m_tab[n].clubM)); });
    return page;
}

// Blocks until the dialog is closed and returns its result. The second EvenementFormCommun call
// must stay after exec(), to end what the first began once the modal loop is over.
int ClubWindow::InitForm()
{
    EvenementFormCommun(true);
    const int r = exec();
    EvenementFormCommun(false);
    return r;
}

// A master club has no master to choose, and an active club no date to enter. Fields are hidden
// and not emptied: MajEnregistrementClub still reads their text, and it shows again when the box
// is switched back.
void ClubWindow::appliquerVisibilite(int n)
{
    Onglet &t = m_tab[n];
    const bool maitre = t.clubMaitre->isChecked();
    t.libelleClubM->setHidden(maitre);
    t.clubM->setHidden(maitre);
    t.noClubMaitre->setHidden(maitre);
    const bool actif = t.clubActif->isChecked();
    t.libelleDate->setHidden(actif);
    t.dateRadiation->setHidden(actif);
}

// Refills the league combo of both tabs, keeping each tab's league by its code if it is still
// listed.
void ClubWindow::chargerLigues()
{
    const auto ligues = m_editeur.ligues();
    for (Onglet &t : m_tab) {
        const QString avant = valeur(t.ligue);
        const QSignalBlocker bloque(t.ligue);
        t.ligue->clear();
        for (const Ligue &l : ligues)
            t.ligue->addItem(l.nomLigue, l.noLigue);
        // The first league is a fallback. On tab 1 it lasts only until chargerClubs, called next
        // by the users of this method, shows a club and selects that club's own league.
        if (avant.isEmpty() || !choisir(t.ligue, avant))
            t.ligue->setCurrentIndex(t.ligue->count() > 0 ? 0 : -1);
    }
}

// Refills the selector and shows the club asked for, or the first one when the code is empty or no
// longer listed.
void ClubWindow::chargerClubs(const QString &aSelectionner)
{
    remplir(m_selectClub, m_editeur.clubs());
    // An empty m_clubAffiche is what makes "Enregistrer" on tab 1 and "Supprimer" do nothing.
    if (m_selectClub->count() == 0) {
        m_clubAffiche.clear();
        m_noClub->clear();
        return;
    }
    if (aSelectionner.isEmpty() || !choisir(m_selectClub, aSelectionner))
        m_selectClub->setCurrentIndex(0);
    afficherClub(valeur(m_selectClub));
}

// Proposes the first department, or else keeps the former one by its code. A former code that the
// new list lacks leaves nothing selected.
void ClubWindow::remplirDepts(QComboBox *combo, const QList<RefNommee> &depts, bool proposerPremier)
{
    const QString avant = valeur(combo);
    remplir(combo, depts);
    if (proposerPremier && combo->count() > 0)
        combo->setCurrentIndex(0);
    else if (!avant.isEmpty())
        choisir(combo, avant);
}

// Keeps the former master only when garderChoix is set and the new list still has it; in the other
// cases the first master is proposed.
void ClubWindow::remplirMaitres(int n, const QList<RefNommee> &maitres, bool garderChoix)
{
    Onglet &t = m_tab[n];
    const QString avant = valeur(t.clubM);
    remplir(t.clubM, maitres);
    // choisir does the selecting inside the test, so the first entry is taken only after it was
    // skipped or found nothing.
    if (!(garderChoix && !avant.isEmpty() && choisir(t.clubM, avant)) && t.clubM->count() > 0)
        t.clubM->setCurrentIndex(0);
    // Needed when the new list is empty: remplir blocked the signal and no index is set
    // afterwards, so the label would keep a number from the former list.
    t.noClubMaitre->setText(valeur(t.clubM));
}

void ClubWindow::relireListesCreation()
{
    // The lists of the league last picked are read again (a new master club
    // joins them); the creation tab keeps its choices.
    if (m_ligueChoisie.isNull())
        return;
    // The two flags differ in sense: false here means that the first department is not proposed,
    // true below means that the master chosen is kept.
    remplirDepts(m_tab[0].dept, m_editeur.departements(m_ligueChoisie), false);
    remplirMaitres(0, m_editeur.clubsMaitres(m_ligueChoisie), true);
}

void ClubWindow::RemplirListeDeptLigue(int n, const QString &noLigue)
{
    // The two tabs share the departments of the league last picked.
    const auto depts = m_editeur.departements(noLigue);
    // Only the tab where the league was picked gets the first department. For a pick on tab 1, tab
    // 0 keeps its department if the new list has it, and otherwise ends with none.
    for (int i = 0; i < 2; ++i)
        remplirDepts(m_tab[i].dept, depts, i == n);
}

void ClubWindow::RemplirListeClubMaitreLigue(int n, const QString &noLigue)
{
    // The creation tab follows the league last picked on either tab. The
    // club shown on tab 1 keeps its own master until a league is picked on
    // that tab: proposing another league's master there would have a save of
    // its other fields move the club under that master.
    const auto maitres = m_editeur.clubsMaitres(noLigue);
    remplirMaitres(0, maitres);
    if (n == 1)
        remplirMaitres(1, maitres);
}

// Fills tab 1 from the stored record, then sets m_lu from what is shown. An error or an absent
// record returns before any box or m_clubAffiche is touched.
void ClubWindow::afficherClub(const QString &noClub)
{
    std::optional<ClubFiche> fiche;
    try {
        fiche = m_editeur.fiche(noClub);
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return;
    }
    if (!fiche)
        return;
    Onglet &t = m_tab[1];
    const Club &c = fiche->club;
    // Set before the boxes are filled: the steps below, down to the reading of m_lu, use this
    // number and this league.
    m_clubAffiche = c.noClub;
    m_ligueAffichee = c.noLigue;
    m_noClub->setText(m_clubAffiche);
    t.nomClub->setText(c.nomClub);
    t.sigleClub->setText(c.sigleClub);
    t.interRegion->setText(c.interRegion);
    t.nature->setText(c.nature);

    // The club's league with its own departments and master clubs, so that
    // its department and master club show (and a save keeps its master).
    if (!choisir(t.ligue, m_ligueAffichee))
        t.ligue->setCurrentIndex(-1);
    // Plain remplir, because proposing a first entry would show a department or a master that is
    // not the club's.
    remplir(t.dept, m_editeur.departements(m_ligueAffichee));
    // The first three characters of a club's number are its department code: a number starting
    // with "075" selects department "075" if the league has it.
    choisir(t.dept, m_clubAffiche.left(3));
    remplir(t.clubM, m_editeur.clubsMaitres(m_ligueAffichee));
    const QVariant &maitre = c.noClubMaitre;
    // The label is written after choisir and from the stored value. A master absent from the
    // league's list leaves the combo without a choice, yet its number stays in the label and a
    // save keeps it.
    if (aClubMaitre(maitre)) {
        t.clubMaitre->setChecked(false);
        choisir(t.clubM, maitre.toString());
        t.noClubMaitre->setText(maitre.toString());
    } else {
        t.clubMaitre->setChecked(true);
        // The combo has no choice here, so this empties the label; the number of the previous
        // club's master would otherwise remain and be read by a save.
        t.noClubMaitre->setText(valeur(t.clubM));
    }
    t.clubActif->setChecked(c.clubActif);
    if (!c.clubActif)
        t.dateRadiation->setText(c.dateRadie.isNull() ? QString() : formatDate(c.dateRadie.toDate()));
    t.clubEtranger->setChecked(c.clubEtranger);

    // A club without a contact row shows empty boxes, which also clears the contacts of the club
    // shown before.
    const ClubInfo contact = fiche->contact.value_or(ClubInfo{});
    for (std::size_t i = 0; i < std::size(kChampsContact); ++i)
        t.contacts[i]->setText(contact.*kChampsContact[i].valeur);
    appliquerVisibilite(1);
    // What a save compares with: the club as read and shown.
    try {
        // Must come after the last box is filled, since MajEnregistrementClub(1) reads the
        // widgets. If the reading fails, m_lu is emptied so that it never describes another club.
        m_lu = m_editeur.lu(m_clubAffiche, MajEnregistrementClub(1));
    } catch (const Error &e) {
        m_lu.reset();
        TraiteErreur(m_ui, e);
    }
}

// Reads the widgets of tab n and changes nothing. The date is passed on as typed, and hidden
// fields are read like the others. The department is not part of ClubSaisie; on creation it goes
// to creer separately.
ClubSaisie ClubWindow::MajEnregistrementClub(int n) const
{
    const Onglet &t = m_tab[n];
    ClubSaisie s;
    s.nomClub = t.nomClub->text();
    s.sigleClub = t.sigleClub->text();
    s.nature = t.nature->text();
    s.noLigue = valeur(t.ligue);
    if (t.ligue->currentIndex() < 0 && n == 1)
        s.noLigue = m_ligueAffichee; // a league missing from tLigue stays
    s.clubMaitre = t.clubMaitre->isChecked();
    // Taken from the label and not from the combo, which cannot hold a master missing from its
    // list.
    s.noClubMaitre = t.noClubMaitre->text();
    s.clubActif = t.clubActif->isChecked();
    s.dateRadiation = t.dateRadiation->text();
    s.clubEtranger = t.clubEtranger->isChecked();
    for (std::size_t i = 0; i < std::size(kChampsContact); ++i)
        s.contact.*kChampsContact[i].valeur = t.contacts[i]->text();
    return s;
}

bool ClubWindow::dateValide(int n)
{
    // Three outcomes: no value passes, a valid date passes, and a value that is not a valid date
    // is refused with a message. Callers must expect that message and not add their own.
    const auto d = m_editeur.dateRadiation(m_tab[n].dateRadiation->text());
    if (!d || d->isValid())
        return true;
    m_ui.message(kDateInvalide, Buttons::Ok, Icon::Exclamation, DefaultButton::First,
                 QStringLiteral("Saisie non valide"));
    return false;
}

// Makes the tab ready for another club. The league, department and master combos keep their
// choices.
void ClubWindow::viderOnglet(int n)
{
    Onglet &t = m_tab[n];
    for (QLineEdit *e : {t.nomClub, t.sigleClub, t.nature, t.dateRadiation})
        e->clear();
    for (QLineEdit *e : t.contacts)
        e->clear();
    t.interRegion->clear();
    t.clubMaitre->setChecked(false);
    t.clubActif->setChecked(true);
    t.clubEtranger->setChecked(false);
    // The boxes now stand at {false, true, false}, not as at opening, so the reference must be
    // taken again; otherwise the emptied tab would count as filled in.
    if (n == 0)
        m_cochesDepart = cochesCreation();
}

// Tells whether the user entered anything. The league, department and master combos do not count,
// as they can hold a choice that was only proposed.
bool ClubWindow::ongletSaisi(int n) const
{
    // Blanks alone are an empty box.
    const auto saisie = [](const QLineEdit *e) { return !e->text().trimmed().isEmpty(); };
    const Onglet &t = m_tab[n];
    if (saisie(t.nomClub) || saisie(t.sigleClub) || saisie(t.nature))
        return true;
    // The date is stored only while "Club actif" is unticked.
    if (!t.clubActif->isChecked() && saisie(t.dateRadiation))
        return true;
    // A box ticked or unticked is the user's choice, stored as chosen.
    if (n == 0 && cochesCreation() != m_cochesDepart)
        return true;
    return std::ranges::any_of(t.contacts, saisie);
}

// Saves tab n, then reloads the lists and shows the saved club on tab 1, whichever tab it came
// from.
void ClubWindow::enregistrer(int n)
{
    if (n == 1 && m_clubAffiche.isEmpty())
        return;
    // The date is checked only for an inactive club; for an active one the box is hidden and the
    // user could not correct it.
    if (!m_tab[n].clubActif->isChecked() && !dateValide(n)) {
        m_tab[n].dateRadiation->setFocus();
        return;
    }
    // A club nobody typed is none: pressed again on the tab its first save
    // emptied, "Enregistrer" made an empty club (a sub-section of the master
    // shown) with the next number. A club the user typed, in any box, or
    // chose (a box ticked), is stored as typed, its name empty or not.
    if (n == 0 && !ongletSaisi(0)) {
        m_ui.message(kNomManquant, Buttons::Ok, Icon::Exclamation, DefaultButton::First,
                     QStringLiteral("Saisie non valide"));
        m_tab[0].nomClub->setFocus();
        return;
    }
    QString enregistre;
    // Gathered before the calls below, because emptying or reloading a tab overwrites the boxes
    // and collision still needs what was typed.
    const ClubSaisie saisie = MajEnregistrementClub(n);
    try {
        if (n == 0) {
            // Three blanks stand for "no department", the same width as the part of the number
            // that afterClub display compares with the department codes.
            const QString prefixe = m_tab[0].dept->currentIndex() >= 0 ? valeur(m_tab[0].dept) : QStringLiteral("   ");
            enregistre = m_editeur.creer(prefixe, saisie);
            // Reached only when creer has not thrown, so a failed creation leaves the user's text
            // in place.
            viderOnglet(0);
        } else {
            m_editeur.modifier(m_clubAffiche, saisie, m_lu);
            enregistre = m_clubAffiche;
        }
        // The leagues come before the clubs: chargerClubs ends in afficherClub, which looks for
        // the club's league in the refilled combo.
        chargerLigues();
        relireListesCreation();
        chargerClubs(enregistre);
    } catch (const Error &e) {
        // Only a change to an existing club is merged with the stored one; a collision while
        // creating is reported as an ordinary error.
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(e); c && n == 1) {
            collision(e, *c, saisie);
            return;
        }
        TraiteErreur(m_ui, e);
    }
}

// Merges three states: montre as first shown, saisie as typed, and the boxes as just read again.
// If the name was shown as "A" and is now stored as "C", a user who typed "B" gets "B", and one
// who left "A" gets "C".
void ClubWindow::remettreSaisie(const ClubSaisie &montre, const ClubSaisie &saisie)
{
    // What the user changed goes back over the club as it now stands; a box
    // he left alone shows what is stored now.
    Onglet &t = m_tab[1];
    const auto remettre = [](QLineEdit *e, const QString &avant, const QString &tape) {
        if (tape != avant)
            e->setText(tape);
    };
    remettre(t.nomClub, montre.nomClub, saisie.nomClub);
    remettre(t.sigleClub, montre.sigleClub, saisie.sigleClub);
    remettre(t.nature, montre.nature, saisie.nature);
    remettre(t.dateRadiation, montre.dateRadiation, saisie.dateRadiation);
    for (std::size_t i = 0; i < std::size(kChampsContact); ++i)
        remettre(t.contacts[i], montre.contact.*kChampsContact[i].valeur, saisie.contact.*kChampsContact[i].valeur);
    // Selecting by code does not raise activated, so the department and master lists stay those of
    // the stored league.
    if (saisie.noLigue != montre.noLigue)
        choisir(t.ligue, saisie.noLigue);
    if (saisie.clubMaitre != montre.clubMaitre)
        t.clubMaitre->setChecked(saisie.clubMaitre);
    if (!saisie.clubMaitre && saisie.noClubMaitre != montre.noClubMaitre) {
        choisir(t.clubM, saisie.noClubMaitre);
        // Written directly because choisir may not find the master in the list loaded for the
        // stored league; the label is what the next save reads.
        t.noClubMaitre->setText(saisie.noClubMaitre);
    }
    if (saisie.clubActif != montre.clubActif)
        t.clubActif->setChecked(saisie.clubActif);
    if (saisie.clubEtranger != montre.clubEtranger)
        t.clubEtranger->setChecked(saisie.clubEtranger);
    appliquerVisibilite(1);
}

// Handles a refused save or deletion of tab 1: keeps the former state, reads the club again, puts
// the typed values back if it can, and reports one message that tells what changed.
void ClubWindow::collision(const Error &e, const schema::RowCollision &c, const ClubSaisie &saisie, bool suppression)
{
    // These copies must be taken before the reload, which replaces m_lu and may change
    // m_clubAffiche.
    const schema::ShownValues avant = m_lu ? valeursAffichees(m_lu->montre) : schema::ShownValues{};
    const std::optional<ClubSaisie> montre = m_lu ? std::optional(m_lu->montre) : std::nullopt;
    const QString nom = m_lu ? m_lu->montre.nomClub : saisie.nomClub;
    const QString club = m_clubAffiche;
    // Its contact row, not the club: the club stays, shown as it now stands.
    const bool contact = e.source().contains(QStringLiteral("tClubInfo"), Qt::CaseInsensitive);
    const bool clubSupprime = c.deleted() && !contact;
    try {
        chargerLigues();
        relireListesCreation();
        // With the club gone, its number and state are dropped first, so that nothing refers to it
        // even if the reload fails or finds no club.
        if (clubSupprime) {
            m_clubAffiche.clear();
            m_noClub->clear();
            m_lu.reset();
            chargerClubs(QString());
        } else {
            chargerClubs(club);
        }
    } catch (const Error &relue) {
        TraiteErreur(m_ui, relue);
    }
    // Read after the reload: its differences from avant are what was changed elsewhere, not what
    // the user typed.
    const schema::ShownValues maintenant = m_lu ? valeursAffichees(m_lu->montre) : schema::ShownValues{};
    // The club still there, what was typed stays in its boxes to be saved
    // again over the club as it now stands.
    const bool garde = !clubSupprime && m_lu && m_clubAffiche == club && montre;
    // If the club is gone, could not be read again or had no earlier state, there is nothing sound
    // to merge with, and the message says that the typed values are dropped. Otherwise m_lu
    // already holds the new state, so the next save is compared with that one.
    if (garde)
        remettreSaisie(*montre, saisie);
    QStringList lignes = schema::collisionText(c, QStringLiteral("Club %1 « %2 »").arg(club.trimmed(), nom),
                                               schema::changedBetween(avant, maintenant),
                                               schema::typedOver(avant, valeursAffichees(saisie)),
                                               garde ? schema::TypedKept::InTheBoxes : schema::TypedKept::Dropped)
                             .split(QStringLiteral("\r\n"));
    // Only the first line is replaced, and the details after it stay. The order matters: a refused
    // deletion is tested first, so it keeps its own wording even when the contact row is the one
    // that changed.
    if (suppression && !c.deleted())
        lignes.first() = QStringLiteral("Ce club a été modifié sur un autre poste depuis que vous l'avez lu : rien "
                                        "n'a été supprimé.");
    else if (contact && c.deleted())
        lignes.first() = QStringLiteral("Les coordonnées de ce club ont été supprimées sur un autre poste : rien "
                                        "n'a été enregistré.");
    else if (contact && c.changedFields.isEmpty())
        lignes.first() = e.description(); // none read, one made there meanwhile
    else if (contact)
        lignes.first() = QStringLiteral("Les coordonnées de ce club ont été modifiées sur un autre poste depuis que "
                                        "vous les avez lues : rien n'a été enregistré.");
    // Keeps the number and source of the original error; only the description is new.
    TraiteErreur(m_ui, Error(c.number, lignes.join(QStringLiteral("\r\n")), e.source()));
}

// Deletes the club shown on tab 1 after a confirmation; any answer but Yes leaves everything as it
// is.
void ClubWindow::supprimer()
{
    if (m_clubAffiche.isEmpty())
        return;
    const Answer r =
        m_ui.message(QStringLiteral("Vous allez supprimer un club !\rVoulez-vous continuer ?"), Buttons::YesNo,
                     Icon::Information, DefaultButton::First, QStringLiteral("Suppression d'un club"));
    if (r != Answer::Yes)
        return;
    try {
        // m_lu goes along so that the deletion can be refused if the club has changed since it was
        // shown.
        m_editeur.supprimer(m_clubAffiche, m_lu);
        // Forgotten before the lists are read again: should that reading throw, the buttons of tab
        // 1 no longer act on the deleted number.
        m_clubAffiche.clear();
        m_noClub->clear();
        m_lu.reset();
        relireListesCreation();
        chargerClubs(QString());
    } catch (const Error &e) {
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(e)) {
            // The boxes are read at this point, before collision reloads them, so edits not yet
            // saved survive a refused deletion.
            collision(e, *c, MajEnregistrementClub(1), true);
            return;
        }
        TraiteErreur(m_ui, e);
    }
}

bool ClubWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Left for another control of the window: not for another window or a
    // message (the user away, the box checked when he leaves it), nor as the
    // window closes ("Fermer", its close box, Escape: what its tabs show is
    // dropped unsaved; a box said the date was not valid over the window
    // being closed, and "Fermer", its click taken by that box, never closed
    // it).
    if (event->type() == QEvent::FocusOut && !ui::focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason()) &&
        isVisible() && QApplication::focusWidget() != m_fermer) {
        for (int n = 0; n < 2; ++n) {
            // Left for its tab's "Enregistrer", which checks the date as
            // leaving the box does: told once, by the save (told by the box,
            // then by the save).
            QPushButton *enregistrer = m_tab[n].enregistrer;
            // dateValide comes last because it opens a message: it must run only once the other
            // tests have passed. isDown() also covers a button that is pressed without having
            // taken the focus.
            if (watched == m_tab[n].dateRadiation && QApplication::focusWidget() != enregistrer &&
                !enregistrer->isDown() && !dateValide(n)) {
                QLineEdit *date = m_tab[n].dateRadiation;
                // Deferred to the event loop, since the focus change is still under way here. With
                // the box as context, the call is dropped if the box is destroyed first.
                QTimer::singleShot(0, date, [date] { date->setFocus(); });
            }
        }
    }
    // The event is passed on in every case, so the box still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

} // namespace qp::reference
