#pragma once

#include "printing/FormatsEtiquette.h"
#include "printing/ui/GrilleEditeur.h"
#include "reference/PickList.h"

#include <QDialog>

namespace qp::printing
{

// fFormatEtiquette, "Format étiquette": the label formats in a grid, added
// ("Ajouter"), typed or taken from the lists of layouts and font sizes, and
// deleted ("Supprimer") without confirmation. Modal over the print dialog,
// which gets back the format of the row current when "Fermer" was pressed.
// An edited row is written when it is left, and when the window closes: a
// write the database refuses is shown, the row keeps its edit and the window
// stays open.
class FenetreFormatEtiquette : public QDialog
{
    Q_OBJECT
public:
    FenetreFormatEtiquette(Database &db, Interaction &ui, QWidget *parent = nullptr);

    // Loads the formats, shows the window modally and answers the chosen
    // format: the current row's at "Fermer", else `dernierChoix` (the close
    // box, or "Fermer" on an empty table).
    qint32 InitForm(qint32 dernierChoix);

    // The steps of InitForm, for a caller that shows the window itself.
    void ChargerFormats();
    qint32 choisi() const { return m_choisi; }
    void setChoisi(qint32 numero) { m_choisi = numero; }

    GrilleEditeur &grille() { return m_grille; }

    void AjouterFormat();
    void SupprimerFormat();
    void Fermer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool choixListe(const reference::PickItem &choix);

    FormatsEtiquette m_formats;
    GrilleEditeur m_grille;
    qint32 m_choisi = 0;
};

} // namespace qp::printing
