#include "workspace/ui/EventPage.h"

#include "core/ErrorHandler.h"
#include "core/ListColumns.h"
#include "database/RowWriter.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "workspace/Workspace.h"
#include "workspace/ui/PageCourse.h"

#include <QCheckBox>
#include <QColor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qp::workspace
{

namespace
{

constexpr qsizetype kLongueurCommentaire = 150;
const QString kTitre = QStringLiteral("Paramètres de la liste d'engagé(e)s : ");

// A closed result range: text and sub-items in this grey.
const QColor kGrisCloturee(155, 155, 155);

// The columns of the ranges list; the last two hold keys and stay hidden.
const std::array<ListColumn<events::LigneReseau>, 6> kColonnesReseau = {{
    {.caption = "Engagement - Course", .text = member<&events::LigneReseau::texte>},
    {.caption = "Poste", .text = member<&events::LigneReseau::poste>},
    {.caption = "Plage dossard", .text = member<&events::LigneReseau::plageDossard>},
    {.caption = "N° plage rés.", .text = member<&events::LigneReseau::noPlageResultat>},
    {.caption = "_keybdd", .hidden = true, .text = member<&events::LigneReseau::keybdd>},
    {.caption = "_keyObj", .hidden = true, .text = member<&events::LigneReseau::keyobj>},
}};

// The icon of a ghosted line: each size of `icone` drawn as the list's
// style draws a disabled one.
QIcon iconeFantome(const QIcon &icone, const QWidget &liste)
{
    QList<QSize> tailles = icone.availableSizes();
    if (tailles.isEmpty()) {
        const int cote = liste.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &liste);
        tailles << QSize(cote, cote);
    }
    QIcon fantome;
    for (const QSize &taille : tailles)
        fantome.addPixmap(icone.pixmap(taille, QIcon::Disabled));
    return fantome;
}

} // namespace

EventPage::EventPage(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    auto *page = new QVBoxLayout(this);
    m_caption = new QLabel(kTitre, this);
    m_caption->setObjectName(QStringLiteral("lblTitrePropriete(1)"));
    page->addWidget(m_caption);

    auto *form = new QFormLayout;
    m_nom = new QLineEdit(this);
    m_nom->setObjectName(QStringLiteral("txtNomEpreuve(1)"));
    m_nom->setMaxLength(100);
    m_commentaire = new QPlainTextEdit(this);
    m_commentaire->setObjectName(QStringLiteral("txtCommentaire(1)"));
    // Its 150 characters take four lines: the rest of the page goes to the
    // ranges list.
    m_commentaire->setMaximumHeight(4 * m_commentaire->fontMetrics().lineSpacing() +
                                    2 * (m_commentaire->frameWidth() + 4));
    m_ekidenOfficiel = new QCheckBox(QStringLiteral("Ekiden officiel"), this);
    m_ekidenOfficiel->setObjectName(QStringLiteral("chkEkidenOfficiel"));
    form->addRow(QStringLiteral("libellé liste d'engagé(e)s"), m_nom);
    form->addRow(QStringLiteral("commentaire"), m_commentaire);
    form->addRow(QString(), m_ekidenOfficiel);
    page->addLayout(form);

    m_enregistrer = new QPushButton(QStringLiteral("Enregistrer"), this);
    m_enregistrer->setObjectName(QStringLiteral("cmdActionEpreuve(0)"));
    m_enregistrer->hide();
    m_criteres = new QPushButton(QStringLiteral("Définir les critères de qualification"), this);
    m_criteres->setObjectName(QStringLiteral("cmdActionEpreuve(1)"));
    m_criteres->hide();
    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_criteres);
    boutons->addWidget(m_enregistrer);
    page->addLayout(boutons);

    m_reseau = new QGroupBox(QStringLiteral("Utilisation en réseau "), this);
    m_reseau->setObjectName(QStringLiteral("fraParamReseau"));
    auto *reseau = new QVBoxLayout(m_reseau);
    m_plages = new QTreeWidget(m_reseau);
    m_plages->setObjectName(QStringLiteral("lvwUtilisationReseau"));
    m_plages->setRootIsDecorated(false);
    setListColumns(*m_plages, kColonnesReseau);
    m_plages->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A long race name is cut rather than push the ranges out of view.
    m_plages->header()->setStretchLastSection(false);
    m_plages->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Room for five lines at least (it showed two at 800x600).
    const int ligne = std::max(m_plages->fontMetrics().height(), style()->pixelMetric(QStyle::PM_SmallIconSize)) + 6;
    m_plages->setMinimumHeight(m_plages->header()->sizeHint().height() + 5 * ligne + 2 * m_plages->frameWidth());
    reseau->addWidget(m_plages);
    m_supprimerPlages = new QPushButton(QStringLiteral("Supprimer toutes les plages de saisie"), m_reseau);
    m_supprimerPlages->setObjectName(QStringLiteral("cmdActionEpreuve(2)"));
    reseau->addWidget(m_supprimerPlages, 0, Qt::AlignRight);
    m_reseau->hide();
    page->addWidget(m_reseau, 100);
    page->addStretch(1);

    // A right press selects the line under the pointer, as a left one does.
    m_plages->viewport()->installEventFilter(this);
    connect(m_plages, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_liste && item)
            m_liste->selectionner(item->data(0, Qt::UserRole).toString());
    });
    connect(m_supprimerPlages, &QPushButton::clicked, this, [this] {
        if (events::cEpreuve *e = m_ws.epreuve())
            e->DeleteReseauAllPlageSaisie();
    });

    connect(m_nom, &QLineEdit::textEdited, this, &EventPage::modifie);
    // The stored comment holds 150 characters, like a one-line box's limit.
    connect(m_commentaire, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_commentaire->toPlainText();
        if (text.size() > kLongueurCommentaire) {
            QTextCursor cursor = m_commentaire->textCursor();
            const int position = std::min<int>(cursor.position(), kLongueurCommentaire);
            m_commentaire->setPlainText(text.left(kLongueurCommentaire));
            cursor.setPosition(position);
            m_commentaire->setTextCursor(cursor);
        }
        modifie();
    });
    connect(m_ekidenOfficiel, &QCheckBox::toggled, this, &EventPage::modifie);
    connect(m_enregistrer, &QPushButton::clicked, this, [this] { enregistrer(); });
    m_ws.setPageModifiee(
        competition::Page::Event,
        {.modifiee = [self = QPointer<EventPage>(this)] { return self && !self->m_enregistrer->isHidden(); },
         .enregistrer = [self = QPointer<EventPage>(this)] { return !self || self->enregistrer(); },
         .abandonner =
             [self = QPointer<EventPage>(this)] {
                 if (self)
                     self->m_enregistrer->hide();
             }});
    connect(m_criteres, &QPushButton::clicked, this, &EventPage::definirCriteres);
    connect(&m_ws.state().pages(), &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().visible() == competition::Page::Event)
            afficher();
    });
}

void EventPage::afficher()
{
    events::cEpreuve *e = m_ws.epreuve();
    if (!e)
        return;
    const bool ekiden = m_ws.state().isEkiden();
    remplir(*e);
    // The criteria of an Ekiden event are set on the page of its legs.
    m_criteres->setVisible(ekiden && e->courses().Count() > 0);
    m_nom->setFocus();

    // The ranges are shared by the workstations only in network use.
    const bool enReseau = e->competition().UtilisationReseau();
    m_reseau->setVisible(enReseau);
    suivreListe(enReseau ? &e->listeReseau() : nullptr);
    if (!enReseau)
        return;
    try {
        e->RefreshParamReseau();
    } catch (const Error &err) {
        TraiteErreur(m_ws.ui(), err);
    }
    afficherReseau();
}

void EventPage::remplir(events::cEpreuve &e)
{
    m_lecture = true;
    const bool ekiden = m_ws.state().isEkiden();
    // The stored row, not the object: the official flag lives only there.
    m_lue = e.Lire();
    const std::optional<rules::EpreuveRow> row = m_lue ? std::optional<rules::EpreuveRow>(m_lue->montre) : std::nullopt;
    m_caption->setText(kTitre + e.NomEpreuve());
    m_nom->setText(row ? row->nomEpreuve : e.NomEpreuve());
    m_commentaire->setPlainText(row ? row->commentaire : e.Commentaire());
    m_ekidenOfficiel->setChecked(ekiden && row && row->ekidenOfficiel);
    m_ekidenOfficiel->setEnabled(ekiden);
    m_enregistrer->hide();
    m_lecture = false;
}

void EventPage::suivreListe(events::ListeReseau *liste)
{
    if (liste == m_liste)
        return;
    disconnect(m_listeChangee);
    m_liste = liste;
    m_plages->clear();
    if (liste)
        m_listeChangee = connect(liste, &events::ListeReseau::changed, this, &EventPage::afficherReseau);
}

void EventPage::afficherReseau()
{
    m_plages->clear();
    if (!m_liste)
        return;
    QTreeWidgetItem *courant = nullptr;
    for (const events::LigneReseau &l : m_liste->lignes()) {
        auto *item = new QTreeWidgetItem(m_plages, listTexts(kColonnesReseau, l));
        item->setData(0, Qt::UserRole, l.key);
        // A closed range is ghosted: its icon dimmed as a disabled one is.
        const QIcon icone = m_icones.icon(l.icone);
        item->setIcon(0, l.cloturee ? iconeFantome(icone, *m_plages) : icone);
        if (l.gras || l.cloturee) {
            for (int column = 0; column < static_cast<int>(kColonnesReseau.size()); ++column) {
                QFont font = item->font(column);
                font.setBold(l.gras);
                item->setFont(column, font);
                if (l.cloturee)
                    item->setForeground(column, kGrisCloturee);
            }
        }
        if (l.key == m_liste->selection())
            courant = item;
    }
    if (courant) {
        const QSignalBlocker bloque(m_plages);
        m_plages->setCurrentItem(courant);
    }
}

bool EventPage::eventFilter(QObject *watched, QEvent *event)
{
    // While a right press is held, the list does not scroll the line it
    // landed on whole into view (it did so half a second later, or at the
    // next reading of the ranges): the menu of its release came up over
    // another line than the one it concerns.
    if (watched == m_plages->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        m_plages->setAutoScroll(false);
    if (watched == m_plages->viewport() && event->type() == QEvent::MouseButtonRelease) {
        m_plages->setAutoScroll(true);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A disabled list (the workspace behind the jury or a print) drops
        // the click; the filter, which sees it, opens no menu either.
        if (mouse->button() == Qt::RightButton && m_plages->viewport()->isEnabled() && m_liste &&
            m_liste->ligneSelectionnee()) {
            emit popupReseau(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EventPage::modifie()
{
    if (!m_lecture)
        m_enregistrer->show();
}

void EventPage::definirCriteres()
{
    events::cEpreuve *e = m_ws.epreuve();
    if (!e)
        return;
    // Unsaved edits: asked about before leaving the page.
    if (m_enregistrer->isVisible() && m_ws.ui().message(QStringLiteral("Voulez-vous enregistrer vos modifications ?"),
                                                        Buttons::YesNo, Icon::Question) == Answer::Yes)
        enregistrer();
    // Answered: the race's page opens whatever the save gave, with no
    // second question on the way.
    m_enregistrer->hide();
    e = m_ws.epreuve();
    const std::vector<races::cCourse *> courses = e ? e->courses().items() : std::vector<races::cCourse *>{};
    if (courses.empty())
        return;
    m_ws.NodeClick(courses.front()->key);
    // The leg's page, on its category.
    if (auto *course = window()->findChild<PageCourse *>())
        if (auto *categorie = course->findChild<QWidget *>(QStringLiteral("cboCategorie")))
            categorie->setFocus();
}

bool EventPage::enregistrer()
{
    events::cEpreuve *e = m_ws.epreuve();
    if (!e)
        return false;
    Interaction &ui = m_ws.ui();
    rules::EpreuveRow saisie;
    saisie.nomEpreuve = m_nom->text();
    saisie.commentaire = m_commentaire->toPlainText();
    saisie.ekidenOfficiel = m_ekidenOfficiel->isChecked();
    try {
        if (const std::optional<qint32> nouvelle = e->Update(saisie, m_lue)) {
            // Another workstation deleted it: the page's values went into a
            // new row; an event of that row takes this one's place in the
            // tree, and its page is shown as saved.
            competition::cCompetition &c = e->competition();
            const std::optional<rules::EpreuveRow> row = c.epreuves().GetParam(*nouvelle);
            c.epreuves().Remove(e->key);
            m_enregistrer->hide(); // saved
            m_ws.NodeClick(row ? c.epreuves().Add(*row, *nouvelle).key : c.key());
            return row.has_value();
        }
    } catch (const Error &err) {
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(err)) {
            collision(err, *c, saisie);
            return false;
        }
        TraiteErreur(ui, err);
        return false;
    }
    // Shown as saved, read again for the next save.
    remplir(*e);
    return true;
}

void EventPage::collision(const Error &err, const schema::RowCollision &c, const rules::EpreuveRow &saisie)
{
    // Told once: the page shows the event as it now stands, what was typed
    // kept in its box to be saved again.
    events::cEpreuve *e = m_ws.epreuve();
    if (!e)
        return;
    const rules::EpreuveRow avant = m_lue ? m_lue->montre : rules::EpreuveRow{};
    const QString nomAvant = avant.nomEpreuve;
    remplir(*e);
    const rules::EpreuveRow maintenant = m_lue ? m_lue->montre : rules::EpreuveRow{};
    const bool ekiden = m_ws.state().isEkiden();
    const auto ouiNon = [](bool b) { return b ? QStringLiteral("oui") : QStringLiteral("non"); };
    QList<schema::ChangedField> changes;
    QStringList tapes;
    const auto champ = [&](const QString &libelle, const QString &lu, const QString &now, const QString &tape) {
        if (now != lu)
            changes.append({libelle, now, lu});
        if (tape != lu)
            tapes << QStringLiteral("« %1 » : %2").arg(libelle, tape.isEmpty() ? QStringLiteral("vide") : tape);
    };
    champ(QStringLiteral("Nom"), avant.nomEpreuve, maintenant.nomEpreuve, saisie.nomEpreuve);
    champ(QStringLiteral("Commentaire"), avant.commentaire, maintenant.commentaire, saisie.commentaire);
    if (ekiden)
        champ(m_ekidenOfficiel->text().remove(QLatin1Char('&')), ouiNon(avant.ekidenOfficiel),
              ouiNon(maintenant.ekidenOfficiel), ouiNon(saisie.ekidenOfficiel));
    {
        m_lecture = true;
        if (saisie.nomEpreuve != avant.nomEpreuve)
            m_nom->setText(saisie.nomEpreuve);
        if (saisie.commentaire != avant.commentaire)
            m_commentaire->setPlainText(saisie.commentaire);
        if (ekiden && saisie.ekidenOfficiel != avant.ekidenOfficiel)
            m_ekidenOfficiel->setChecked(saisie.ekidenOfficiel);
        m_lecture = false;
    }
    m_enregistrer->show();
    TraiteErreur(m_ws.ui(), Error(c.number,
                                  schema::collisionText(c, QStringLiteral("Liste « %1 »").arg(nomAvant), changes, tapes,
                                                        schema::TypedKept::InTheBoxes),
                                  err.source()));
}

} // namespace qp::workspace
