#include "printing/ui/FenetreFormatEtiquette.h"

#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "platform/Error.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qp::printing
{

FenetreFormatEtiquette::FenetreFormatEtiquette(Database &db, Interaction &ui, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_formats(db), m_grille(db, ui, FormatsEtiquette::grille(), this)
{
    setObjectName(QStringLiteral("fFormatEtiquette"));
    setWindowTitle(QStringLiteral("Format étiquette"));
    setModal(true);

    grid::ui::GridView *vue = m_grille.vue();
    vue->setFixedSize(494, 178);
    vue->setPickHandler([this](grid::ui::GridView &, const reference::PickItem &choix) { return choixListe(choix); });
    // Its lists open from the cell button alone, and a cell is emptied by
    // editing its text: the grid has no Delete or F3 of its own.
    vue->setSharedKeys({.deleteClears = false, .f3OpensList = false});
    // The grid fills the window: under its last rows (a format just added)
    // the list kept no line at all, the layout could not be chosen, and a
    // layout typed by hand has no size code, so its labels could not print.
    // The seven layouts show whole, above the cell when they must.
    m_grille.liste()->setShowsWholeLines(true);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    QPushButton *ajouter = boutonAction(this, 0, QStringLiteral("Ajouter"));
    QPushButton *supprimer = boutonAction(this, 1, QStringLiteral("Supprimer"));
    QPushButton *fermer = boutonAction(this, 2, QStringLiteral("Fermer"));
    for (QPushButton *b : {ajouter, supprimer, fermer})
        boutons->addWidget(b);
    connect(ajouter, &QPushButton::clicked, this, &FenetreFormatEtiquette::AjouterFormat);
    connect(supprimer, &QPushButton::clicked, this, &FenetreFormatEtiquette::SupprimerFormat);
    connect(fermer, &QPushButton::clicked, this, &FenetreFormatEtiquette::Fermer);

    auto *corps = new QVBoxLayout(this);
    corps->setContentsMargins(9, 9, 9, 9);
    corps->addWidget(vue);
    corps->addLayout(boutons);
    corps->setSizeConstraint(QLayout::SetFixedSize);
}

qint32 FenetreFormatEtiquette::InitForm(qint32 dernierChoix)
{
    m_choisi = dernierChoix;
    ChargerFormats();
    exec();
    return m_choisi;
}

void FenetreFormatEtiquette::ChargerFormats()
{
    try {
        m_grille.charger(FormatsEtiquette::requeteGrille());
    } catch (const Error &e) {
        m_grille.vue()->report(e);
    }
}

bool FenetreFormatEtiquette::choixListe(const reference::PickItem &choix)
{
    grid::ui::GridView &vue = *m_grille.vue();
    const auto colonne = static_cast<ColFormat>(vue.currentColumn());
    const int ligne = vue.currentRow();
    if (!vue.pickIntoCell(choix))
        return true;
    // The layout or the size chosen: its code and the label follow.
    grid::GridModel &modele = m_grille.modele();
    FormatEtiquette format;
    format.nomformat = modele.value(ligne, ColFormat::nomformat);
    format.taillepolice = modele.value(ligne, ColFormat::taillepolice);
    format.tailleetiq = modele.value(ligne, ColFormat::tailleetiq);
    if (colonne == ColFormat::nomformat) {
        for (const DispositionEtiquette &d : dispositionsEtiquette())
            if (choix.itemData && d.code == *choix.itemData)
                FormatsEtiquette::choisirDisposition(format, d);
    } else if (colonne == ColFormat::taillepolice) {
        FormatsEtiquette::choisirTaillePolice(format, choix.text);
    }
    format.libformat = FormatsEtiquette::libelleFormat(format.nomformat, format.taillepolice);
    m_grille.ecrire(ligne, ColFormat::tailleetiq, format.tailleetiq);
    m_grille.ecrire(ligne, ColFormat::libformat, format.libformat);
    vue.setFocus();
    return true;
}

void FenetreFormatEtiquette::AjouterFormat()
{
    m_grille.ajouter([this] { return QVariant(m_formats.ajouter().noetiquette); }, FormatsEtiquette::requeteGrille());
}

void FenetreFormatEtiquette::SupprimerFormat()
{
    m_grille.supprimerCourante(FormatsEtiquette::requeteGrille());
}

void FenetreFormatEtiquette::Fermer()
{
    if (!m_grille.vue()->leaveRow())
        return;
    // A format another workstation deleted is never handed back: the label
    // print refused it. Told, the formats as they now stand stay shown.
    if (!m_grille.courantePresente(FormatsEtiquette::requeteGrille()))
        return;
    const QVariant cle = m_grille.cleCourante();
    if (!cle.isNull())
        m_choisi = cle.toInt();
    accept();
}

void FenetreFormatEtiquette::closeEvent(QCloseEvent *event)
{
    // The close box: the edited row is written first, or the window stays.
    if (m_grille.fermeturePermise(event))
        QDialog::closeEvent(event);
}

void FenetreFormatEtiquette::keyPressEvent(QKeyEvent *event)
{
    // Escape belongs to the grid and its list; it never closes the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qp::printing
