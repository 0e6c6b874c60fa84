/*
 * Builds the modal about box of the program and fills its text lines. The constructor creates
 * seven value labels in m_info and lays them out; the setters and remplir later write a string
 * both to a member, which the getters answer, and to its label. Name, description and import dates
 * come from the caller through the setters, while remplir supplies the program version, the
 * database lines and the caption. InitForm blocks until the box is closed, so the setters have to
 * be called before it.
 */
#include "shell/AboutBox.h"

#include "database/maintenance/ProgramVersion.h"
#include "shell/Artwork.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qp::shell
{

namespace
{
QLabel *label(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// The index serves twice: it is the label's place in m_info and the number in its object name, so
// index 3 gives "lblInfo(3)". The text can be selected with the mouse, which lets a user copy a
// version or a path.
QLabel *valeur(QWidget *parent, int index)
{
    QLabel *l = label(parent, QStringLiteral("lblInfo(%1)").arg(index));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLabel *titre(QWidget *parent, int index, const QString &text)
{
    QLabel *l = label(parent, QStringLiteral("Label1(%1)").arg(index), text);
    QFont f = l->font();
    f.setPointSizeF(9.75);
    f.setUnderline(true);
    l->setFont(f);
    return l;
}
} // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fCommunAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(artwork::iconeProgramme());
    setModal(true);

    auto *image = label(this, QStringLiteral("Image1"));
    image->setPixmap(artwork::image(QSize(96, 96)));
    image->setFixedSize(96, 96);
    image->setScaledContents(true);

    m_info[6] = label(this, QStringLiteral("lblInfo(6)"));
    QFont nameFont = m_info[6]->font();
    nameFont.setPointSize(12);
    nameFont.setBold(true);
    m_info[6]->setFont(nameFont);
    QPalette pal = m_info[6]->palette();
    pal.setColor(QPalette::WindowText, artwork::couleurProgramme());
    m_info[6]->setPalette(pal);
    m_info[5] = label(this, QStringLiteral("lblInfo(5)"));
    m_info[5]->setWordWrap(true);
    for (int i = 0; i <= 4; ++i)
        m_info[i] = valeur(this, i);

    auto *grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("Label1(0)"), QStringLiteral("version application :")), 0, 0);
    grid->addWidget(m_info[0], 0, 1);
    // Section titles span both columns (one row, two columns), so a long title does not widen the
    // caption column.
    grid->addWidget(titre(this, 1, QStringLiteral("base de données utilisée")), 1, 0, 1, 2);
    grid->addWidget(label(this, QStringLiteral("Label1(2)"), QStringLiteral("emplacement :")), 2, 0);
    grid->addWidget(m_info[1], 2, 1);
    grid->addWidget(label(this, QStringLiteral("Label1(3)"), QStringLiteral("version :")), 3, 0);
    grid->addWidget(m_info[2], 3, 1);
    grid->addWidget(titre(this, 4, QStringLiteral("dernières mises à jour")), 4, 0, 1, 2);
    grid->addWidget(label(this, QStringLiteral("Label1(5)"), QStringLiteral("licences :")), 5, 0);
    grid->addWidget(m_info[3], 5, 1);
    grid->addWidget(label(this, QStringLiteral("Label1(6)"), QStringLiteral("clubs :")), 6, 0);
    grid->addWidget(m_info[4], 6, 1);
    grid->setColumnStretch(1, 1);

    auto *fermer = new QPushButton(QStringLiteral("Fermer"), this);
    fermer->setObjectName(QStringLiteral("cmdFermer"));
    fermer->setDefault(true);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);

    auto *entete = new QVBoxLayout;
    entete->addWidget(m_info[6]);
    entete->addWidget(m_info[5]);
    entete->addStretch();
    auto *haut = new QHBoxLayout;
    haut->addWidget(image, 0, Qt::AlignTop);
    haut->addLayout(entete, 1);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(fermer);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addLayout(grid);
    layout->addLayout(bas);
    // The dialog keeps to its layout's size hint, so it follows texts that are set after
    // construction, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Answers null outside 0 to 6, so a caller passing a computed index must test the result.
QLabel *AboutBox::lblInfo(int index) const
{
    return index >= 0 && index < 7 ? m_info[index] : nullptr;
}

void AboutBox::setInfo_Appli_Name(const QString &v)
{
    m_name = v;
    m_info[6]->setText(v);
}

void AboutBox::setInfo_Appli_Descriptif(const QString &v)
{
    m_descriptif = v;
    m_info[5]->setText(v);
}

void AboutBox::setInfo_Maj_Licence(const QString &v)
{
    m_majLicence = v;
    m_info[3]->setText(v);
}

void AboutBox::setInfo_Maj_Club(const QString &v)
{
    m_majClub = v;
    m_info[4]->setText(v);
}

// Leaves the name, description and import dates as they were. The path is kept with the platform's
// separators, so on Windows "C:/base/x.db" is shown, and answered by Info_Base_Emplacement, as
// "C:\base\x.db".
void AboutBox::remplir(const QString &cheminBase, const QString &versionStructure)
{
    m_version = maintenance::kProgramVersion.texte();
    m_emplacement = QDir::toNativeSeparators(cheminBase);
    m_baseVersion = versionStructure;
    m_info[0]->setText(m_version);
    m_info[1]->setText(m_emplacement);
    m_info[1]->setToolTip(m_emplacement);
    m_info[2]->setText(m_baseVersion);
    setWindowTitle(QStringLiteral("A propos de QUOREL"));
}

void AboutBox::InitForm(const QString &cheminBase, const QString &versionStructure)
{
    remplir(cheminBase, versionStructure);
    exec();
}

} // namespace qp::shell
