/*
 * Shows one error to the user: where it happened, its number in the title, an optional comment and
 * the system message. The constructor builds the labels empty. The caller stores the four values
 * through the setters, and showing the dialog copies them into the widgets, so they must be set
 * before it is shown or be followed by another load().
 */
#include "shell/ErrorDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace qp::shell
{

namespace
{
QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the user select the text with the mouse and copy it out of the dialog.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

ErrorDialog::ErrorDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fError"));
    setWindowTitle(QStringLiteral("Une erreur est survenue"));
    setModal(true);
    // Fixed-size dialog: no minimise or maximise button, no task-bar entry.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout(this);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgErreur"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    grid->addWidget(picture, 0, 0, 3, 1);

    grid->addWidget(boldLabel(QStringLiteral("Fonction"), this), 0, 1);
    m_lblFonction = valueLabel(QStringLiteral("lblFonction"), this);
    grid->addWidget(m_lblFonction, 0, 2);

    m_lbl4 = boldLabel(QStringLiteral("Commentaires"), this);
    m_lbl4->setObjectName(QStringLiteral("lbl4"));
    // The heading stays hidden until load() finds a comment to put beside it.
    m_lbl4->setVisible(false);
    grid->addWidget(m_lbl4, 1, 1);
    m_lblCommentaires = valueLabel(QStringLiteral("lblCommentaires"), this);
    grid->addWidget(m_lblCommentaires, 1, 2);

    grid->addWidget(boldLabel(QStringLiteral("Message système"), this), 2, 1);
    m_lblErreur = valueLabel(QStringLiteral("lblErreur"), this);
    m_lblErreur->setMinimumSize(420, 160);
    grid->addWidget(m_lblErreur, 2, 2);
    grid->setRowStretch(2, 1);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    grid->addWidget(m_ok, 3, 2, Qt::AlignRight);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // Ties the dialog to its layout's size hint: the user can't resize it, and it grows when a
    // longer text is loaded.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ErrorDialog::load()
{
    m_lblFonction->setText(m_nomFonction);
    // Number 13 gives the title "Erreur N°13"; 0 stands for no number and gives the general title.
    setWindowTitle(m_numErreur != 0 ? QStringLiteral("Erreur N°") + QString::number(m_numErreur)
                                    : QStringLiteral("Une erreur est survenue"));
    m_lblErreur->setText(m_libErreur);
    const bool hasComment = !m_commentaires.isEmpty();
    // Only the heading is hidden. Its value label stays in the grid, blank when there is no
    // comment.
    m_lbl4->setVisible(hasComment);
    m_lblCommentaires->setText(m_commentaires);
}

// Loads the values at each showing, so a dialog that is shown again takes what was stored since,
// and Enter then presses "OK", which takes the focus.
void ErrorDialog::showEvent(QShowEvent *event)
{
    load();
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_ok->setFocus();
}

} // namespace qp::shell
