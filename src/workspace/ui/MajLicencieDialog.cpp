#include "workspace/ui/MajLicencieDialog.h"

#include "core/ErrorHandler.h"
#include "core/ListColumns.h"
#include "core/Runtime.h"
#include "model/athletes/MajLicencie.h"
#include "platform/Interaction.h"
#include "workspace/ui/ChampsCombo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{

constexpr int kKeyRole = Qt::UserRole;

using athletes::AthleteAMettreAJour;
using athletes::LigneDetail;

// The athletes to update; the first column carries the tick and the key.
#define QP_MAJ_ATHLETE_COLUMNS(X)                                                                                      \
    X(nom, .caption = "Nom", .text = member<&AthleteAMettreAJour::nom>)                                                \
    X(prenom, .caption = "Prénom", .text = member<&AthleteAMettreAJour::prenom>)                                       \
    X(sexe, .caption = "Sexe", .text = member<&AthleteAMettreAJour::sexe>)                                             \
    X(naissance, .caption = "Date naissance", .text = member<&AthleteAMettreAJour::naissance>)                         \
    X(licence, .caption = "N° licence", .text = member<&AthleteAMettreAJour::licence>)                                 \
    X(club, .caption = "Club", .text = member<&AthleteAMettreAJour::nomClub>)
QP_LIST_COLUMNS(Colonne, AthleteAMettreAJour, QP_MAJ_ATHLETE_COLUMNS)
constexpr int Nom = static_cast<int>(Colonne::nom);

// A field of the athlete beside the licensee's.
const std::array<ListColumn<LigneDetail>, 3> kColonnesDetail = {{
    {.caption = "Champ", .text = member<&LigneDetail::champ>},
    {.caption = "Ref licence", .text = member<&LigneDetail::refLicence>},
    {.caption = "Compétition", .text = member<&LigneDetail::competition>},
}};

void setBold(QTreeWidgetItem *item, bool bold)
{
    for (int c = 0; c < item->columnCount(); ++c) {
        QFont f = item->font(c);
        f.setBold(bold);
        item->setFont(c, f);
    }
}

} // namespace

MajLicencieDialog::MajLicencieDialog(athletes::AthleteContext context, const QString &champNaissance, QWidget *parent)
    : QDialog(parent), m_context(std::move(context)), m_champNaissance(champNaissance)
{
    setObjectName(QStringLiteral("fCommunMajLicencie"));
    setWindowTitle(QStringLiteral("Mise à jour des licenciés"));
    // A fixed border, a title and a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(
        new QLabel(QStringLiteral("Liste des athlètes à mettre à jour avec le référentiel licence :"), this));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblNbAthlete"));
    QFont bold = m_count->font();
    bold.setBold(true);
    m_count->setFont(bold);
    top->addWidget(m_count);
    top->addStretch();
    layout->addLayout(top);

    m_athletes = new QTreeWidget(this);
    m_athletes->setObjectName(QStringLiteral("lvwAthlete"));
    m_athletes->setRootIsDecorated(false);
    m_athletes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setListColumns(*m_athletes, listColumns(Colonne{}));
    connect(m_athletes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { ligneCochee(item); });
    connect(m_athletes, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { afficherDetail(item); });
    layout->addWidget(m_athletes, 1);

    // The fields of one athlete, over the athlete list beside its row, as
    // long as they have the focus.
    m_detail = new QTreeWidget(this);
    m_detail->setObjectName(QStringLiteral("lvwDetail"));
    m_detail->setRootIsDecorated(false);
    setListColumns(*m_detail, kColonnesDetail);
    m_detail->hide();
    m_detail->installEventFilter(this);

    auto *bottom = new QHBoxLayout;
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pgb"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_barLabel = new QLabel(this);
    m_barLabel->setObjectName(QStringLiteral("lblPgb"));
    bottom->addWidget(m_bar, 1);
    bottom->addWidget(m_barLabel);
    finProgression();
    const QStringList captions = {QStringLiteral("Sélectionner tout"), QStringLiteral("Désélectionner tout"),
                                  QStringLiteral("Lancer la mise à jour"), QStringLiteral("Fermer")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdAction(%1)").arg(i));
        b->setAutoDefault(false);
        bottom->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] {
            switch (i) {
            case 0:
            case 1:
                cocherTout(i == 0);
                break;
            case 2:
                mettreAJour();
                break;
            default:
                accept();
            }
        });
    }
    layout->addLayout(bottom);
    // A window of fixed size.
    setFixedSize(760, 480);
}

athletes::AthleteAMettreAJour MajLicencieDialog::athleteDe(const QTreeWidgetItem *item) const
{
    const auto no = static_cast<qint32>(val(item->data(Nom, kKeyRole).toString()));
    athletes::AthleteAMettreAJour a = m_lus.value(no);
    a.noAthlete = no;
    a.nom = item->text(Nom);
    a.licence = item->text(static_cast<int>(Colonne::licence));
    return a;
}

bool MajLicencieDialog::event(QEvent *event)
{
    // The list is read once the window shows and is active, so that its rows
    // and the bar can be seen as they come. Once only: the window is active
    // again after each of its own boxes (the update's question among them),
    // and reading it then would drop the ticks the user made, or the rows an
    // update is working through.
    if (event->type() == QEvent::WindowActivate && !m_charge) {
        m_charge = true;
        QMetaObject::invokeMethod(this, &MajLicencieDialog::charger, Qt::QueuedConnection);
    }
    return QDialog::event(event);
}

void MajLicencieDialog::progression(int percent)
{
    const int value = std::min(percent, 100);
    m_bar->setValue(value);
    m_barLabel->setText(QString::number(value) + QLatin1Char('%'));
    m_bar->setVisible(true);
    m_barLabel->setVisible(true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MajLicencieDialog::finProgression()
{
    m_bar->setVisible(false);
    m_barLabel->setVisible(false);
}

void MajLicencieDialog::ajouterLigne(const athletes::AthleteAMettreAJour &athlete)
{
    const QSignalBlocker block(m_athletes);
    m_lus.insert(athlete.noAthlete, athlete);
    auto *item = new QTreeWidgetItem(m_athletes, listTexts(listColumns(Colonne{}), athlete));
    item->setData(Nom, kKeyRole, athlete.key());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Nom, Qt::Unchecked);
}

void MajLicencieDialog::closeEvent(QCloseEvent *event)
{
    // The close box while the list is read or the athletes updated (the
    // events of the window system come through between rows): the window
    // stays, as "Fermer", which takes no click then, keeps it. It hid over
    // an update that went on out of sight.
    if (m_occupe) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MajLicencieDialog::charger()
{
    const QScopedValueRollback occupe(m_occupe, true);
    m_charge = true;
    masquerDetail();
    m_count->clear();
    m_athletes->clear();
    m_lus.clear();
    progression(0);
    // A failure of the reading leaves the rows found before it, the count
    // empty; the failure of one athlete's comparison is told and the next
    // athlete follows.
    try {
        athletes::ChargerListeAthletes(m_context, m_champNaissance,
                                       {.trouve = [this](const athletes::AthleteAMettreAJour &a) { ajouterLigne(a); },
                                        .progression = [this](int p) { progression(p); },
                                        .echecAthlete = [this](const Error &e) { TraiteErreur(m_context.ui, e); }});
        m_count->setText(QString::number(m_athletes->topLevelItemCount()));
    } catch (const Error &e) {
        TraiteErreur(m_context.ui, e);
    }
    finProgression();
}

void MajLicencieDialog::cocherTout(bool checked)
{
    const bool was = std::exchange(m_checking, true);
    for (int i = 0; i < m_athletes->topLevelItemCount(); ++i)
        m_athletes->topLevelItem(i)->setCheckState(Nom, checked ? Qt::Checked : Qt::Unchecked);
    m_checking = was;
}

void MajLicencieDialog::ligneCochee(QTreeWidgetItem *item)
{
    // A block of highlighted rows is ticked or unticked at once, from any
    // row's box, inside the block or not: the ticks stay in view, and the
    // update asks before it writes.
    if (m_checking)
        return;
    m_checking = true;
    for (QTreeWidgetItem *other : m_athletes->selectedItems())
        other->setCheckState(Nom, item->checkState(Nom));
    m_checking = false;
}

void MajLicencieDialog::afficherDetail(QTreeWidgetItem *row)
{
    if (!row)
        return;
    if (m_detailRow)
        setBold(m_detailRow, false);
    setBold(row, true);
    m_detailRow = row;
    m_detail->clear();
    try {
        for (const athletes::LigneDetail &l : athletes::DetailAthlete(m_context, athleteDe(row))) {
            auto *item = new QTreeWidgetItem(m_detail, listTexts(kColonnesDetail, l));
            if (l.differe)
                item->setForeground(1, QColor(255, 0, 0));
        }
    } catch (const Error &e) {
        TraiteErreur(m_context.ui, e);
        return;
    }
    placerDetail(row);
    m_detail->show();
    m_detail->raise();
    m_detail->setFocus();
}

void MajLicencieDialog::placerDetail(const QTreeWidgetItem *row)
{
    // Below the row when it fits in the list, else above it.
    const QRect liste = m_athletes->geometry();
    const QRect ligne = m_athletes->visualItemRect(row).translated(m_athletes->viewport()->mapTo(this, QPoint()));
    const int lignes = std::max(m_detail->topLevelItemCount(), 1);
    const int hauteur =
        std::min(m_detail->header()->sizeHint().height() +
                     lignes * std::max(m_detail->sizeHintForRow(0), ligne.height()) + 2 * m_detail->frameWidth(),
                 liste.height() * 2 / 3);
    const int dessous = ligne.bottom() + 1;
    const int haut = dessous + hauteur <= liste.bottom() ? dessous : ligne.top() - hauteur;
    // 30 twips (2 pixels) right of the list's left edge.
    constexpr int kDecalage = 2;
    m_detail->setGeometry(liste.left() + kDecalage, haut, liste.width() - 2 * kDecalage, hauteur);
}

void MajLicencieDialog::masquerDetail()
{
    m_detail->hide();
    if (m_detailRow)
        setBold(std::exchange(m_detailRow, nullptr), false);
}

bool MajLicencieDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Another window taking the focus leaves the list shown.
    if (watched == m_detail && event->type() == QEvent::FocusOut && m_detail->isVisible()) {
        if (!focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason()))
            masquerDetail();
    }
    return QDialog::eventFilter(watched, event);
}

void MajLicencieDialog::mettreAJour()
{
    if (m_context.ui.message(QStringLiteral("Vous allez mettre à jour les athlètes sélectionnés avec le référentiel "
                                            "licence.\r\nVoulez-vous continuer ?"),
                             Buttons::YesNo, Icon::Question) != Answer::Yes)
        return;
    QList<QTreeWidgetItem *> checked;
    for (int i = 0; i < m_athletes->topLevelItemCount(); ++i) {
        if (m_athletes->topLevelItem(i)->checkState(Nom) == Qt::Checked)
            checked << m_athletes->topLevelItem(i);
    }
    if (checked.isEmpty()) {
        m_context.ui.message(messageError(10813).description(), Buttons::Ok, Icon::Information);
        return;
    }
    const QScopedValueRollback occupe(m_occupe, true);
    progression(0);
    for (qsizetype i = 0; i < checked.size(); ++i) {
        // A row leaves the list once its athlete was handed to the update,
        // a failure of that athlete's update being shown.
        try {
            athletes::MettreAJourAthlete(m_context, athleteDe(checked[i]));
        } catch (const Error &e) {
            TraiteErreur(m_context.ui, e);
        }
        if (checked[i] == m_detailRow)
            masquerDetail();
        delete checked[i];
        progression(static_cast<int>(roundHalfEven(double(i + 1) * 100.0 / double(checked.size()))));
    }
    m_count->setText(QString::number(m_athletes->topLevelItemCount()));
    finProgression();
}

} // namespace qp::workspace
