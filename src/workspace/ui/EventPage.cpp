#include "workspace/ui/EventPage.h"

#include "core/ErrorHandler.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

namespace qp::workspace
{

namespace
{

constexpr qsizetype kLongueurCommentaire = 150;
const QString kTitre = QStringLiteral("Paramètres de la liste d'engagé(e)s : ");
const QString kSupprimee = QStringLiteral(
    "Cette liste d'engagé(e)s a été supprimée par un autre poste : les paramètres n'ont pas été enregistrés.");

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
    m_ekidenOfficiel = new QCheckBox(QStringLiteral("Ekiden officiel"), this);
    m_ekidenOfficiel->setObjectName(QStringLiteral("chkEkidenOfficiel"));
    form->addRow(QStringLiteral("libellé liste d'engagé(e)s"), m_nom);
    form->addRow(QStringLiteral("commentaire"), m_commentaire);
    form->addRow(QString(), m_ekidenOfficiel);
    page->addLayout(form);

    m_enregistrer = new QPushButton(QStringLiteral("Enregistrer"), this);
    m_enregistrer->setObjectName(QStringLiteral("cmdActionEpreuve(0)"));
    m_enregistrer->hide();
    page->addWidget(m_enregistrer, 0, Qt::AlignRight);
    page->addStretch(1);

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
    m_lecture = true;
    const bool ekiden = m_ws.state().isEkiden();
    // The stored row, not the object: the official flag lives only there.
    const std::optional<events::EpreuveRow> row = e->container().GetParam(e->NoEpreuveCompetition);
    m_caption->setText(kTitre + e->NomEpreuve);
    m_nom->setText(row ? row->nomEpreuve : e->NomEpreuve);
    m_commentaire->setPlainText(row ? row->commentaire : e->Commentaire);
    m_ekidenOfficiel->setChecked(ekiden && row && row->ekidenOfficiel);
    m_ekidenOfficiel->setEnabled(ekiden);
    m_enregistrer->hide();
    m_lecture = false;
}

void EventPage::modifie()
{
    if (!m_lecture)
        m_enregistrer->show();
}

bool EventPage::enregistrer()
{
    events::cEpreuve *e = m_ws.epreuve();
    if (!e)
        return false;
    Interaction &ui = m_ws.ui();
    events::EpreuveRow saisie;
    saisie.nomEpreuve = m_nom->text().trimmed();
    saisie.commentaire = m_commentaire->toPlainText();
    saisie.ekidenOfficiel = m_ekidenOfficiel->isChecked();
    try {
        if (!e->Update(saisie)) {
            ui.message(kSupprimee, Buttons::Ok, Icon::Exclamation);
            // Another workstation deleted it: take it out here too and show
            // its competition instead.
            competition::cCompetition &c = e->competition();
            const QString competitionKey = c.key();
            c.epreuves().Remove(e->key);
            m_ws.NodeClick(competitionKey);
            return false;
        }
    } catch (const Error &err) {
        TraiteErreur(ui, err);
        return false;
    }
    m_caption->setText(kTitre + e->NomEpreuve);
    m_enregistrer->hide();
    return true;
}

} // namespace qp::workspace
