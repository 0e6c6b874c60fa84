#pragma once

#include "model/races/PageCourse.h"

#include <QWidget>

#include <array>

class QPushButton;

namespace qp::grid::ui
{
class GridView;
}

namespace qp::workspace
{

class FormBinding;
class Workspace;

// The race page ("fraPropriete(7)"): draws the selected race's parameters
// as its page model holds them, hands the user's edits back to it, and
// shows what the model reports. "Enregistrer" appears as soon as a value
// changes.
class PageCourse : public QWidget
{
    Q_OBJECT
public:
    PageCourse(Workspace &workspace, QWidget *parent = nullptr);
    ~PageCourse() override;

    races::PageCourse &page() { return m_page; }
    // The control of a field or a name of the page's model.
    QWidget *control(const QString &tag) const;

    // Saves the page; false when a check refused it (the message was shown).
    bool enregistrer();

    // The race's qualification criteria grid ("dbgDonnee(18)").
    grid::ui::GridView &grilleQualif() const { return *m_grilleQualif; }
    // "Supprimer...": the criteria chosen in the grid go, without a question.
    void DeleteCritereQualif();

protected:
    // The leaving of the start time, the duration and the team criteria.
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // A right click on the authorised categories: their popup, there.
    void popupCategories(const QPoint &at);

private:
    // Runs a call of the page model, then reports what failed on its way.
    template <typename F> void lancer(F &&appel);
    // The criterion being typed is one of those selected.
    bool ligneTapeeChoisie() const;
    // The control keeps its room in the layout while hidden.
    static void garderPlace(QWidget &w);
    // A box that holds the field, which keeps its room there while hidden.
    static QWidget *boiteGardee(QWidget &champ);

    Workspace &m_ws;
    races::PageCourse m_page;
    FormBinding *m_binding = nullptr;
    grid::ui::GridView *m_grilleQualif = nullptr;
    QPushButton *m_enregistrer = nullptr;
    QWidget *m_codifiee = nullptr;          // "épreuve codifiée"
    std::array<QWidget *, 2> m_ligneCode{}; // the official code's label and list
    QWidget *m_boiteCode = nullptr;         // the box of the list
    std::array<QWidget *, 2> m_ligneNom{};  // the name's label and box
    // The box with a leaving rule that has the focus and was not left yet
    // (its tag): the save reads it as leaving it does.
    QString m_boiteEnSaisie;
};

} // namespace qp::workspace
