#pragma once

#include "grid/Declaration.h"
#include "grid/GridModel.h"
#include "grid/TypingHelp.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QMenu;

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::competition
{
class cCompetitions;
}

namespace qp::grid::ui
{
class GridView;
class TypingHelpList;
} // namespace qp::grid::ui

namespace qp::workspace
{

// The grid of the record candidates: the athlete and performance, the
// current reference record, and the three values of the claim (level,
// record category, kind) with the homologation flag.
#define QP_RECORD_CANDIDATS_COLUMNS(X)                                                                                 \
    X(, codeappel, .caption = "Code", .width = 55, .locked = true)                                                     \
    X(, nomepreuve, .caption = "Epreuve", .width = 196, .locked = true)                                                \
    X(, nom, .caption = "Nom", .width = 148, .locked = true, .name = true)                                             \
    X(, prenom, .caption = "Prénom", .width = 111, .locked = true, .name = true)                                       \
    X(, nationalite, .caption = "Nat.", .width = 49, .locked = true)                                                   \
    X(, noligue, .caption = "Ligue", .width = 58, .locked = true)                                                      \
    X(, nodept, .caption = "Dept.", .width = 58, .locked = true)                                                       \
    X(, categorie, .caption = "Cat.", .width = 51, .locked = true)                                                     \
    X(, sexe, .caption = "Sx.", .width = 39, .locked = true)                                                           \
    X(, performance, .caption = "Perf.", .width = 122, .locked = true)                                                 \
    X(, vitessevent, .caption = "Vent", .width = 49, .locked = true)                                                   \
    X(tRecordAthlete, performanceref, .caption = "Record actuel", .width = 136, .locked = true, .writable = true,      \
      .sortField = "performancerefn", .builtFrom = {"record", "categorierecord"})                                      \
    X(, recordegalite, .caption = "A déjà le rec.", .width = 127, .locked = true, .format = grid::Format::YesNo)       \
    X(tRecordAthlete, record, .caption = "Niveau", .width = 72, .writable = true,                                      \
      .help = grid::HelpKind::RecordLevels)                                                                            \
    X(tRecordAthlete, categorierecord, .caption = "Cat. rec.", .width = 81, .writable = true,                          \
      .help = grid::HelpKind::RecordCategories)                                                                        \
    X(tRecordAthlete, typerecord, .caption = "Type", .width = 81, .writable = true,                                    \
      .help = grid::HelpKind::RecordKinds)                                                                             \
    X(tRecordAthlete, statutih, .caption = "IH", .width = 46, .locked = true, .writable = true,                        \
      .format = grid::Format::YesNo, .yesNoKeys = true)                                                                \
    X(tRecordAthlete, librecord, .caption = "Lib. record", .width = 259, .locked = true, .writable = true,             \
      .builtFrom = {"record", "categorierecord", "typerecord"})                                                        \
    X(tRecordAthlete, norecordathlete, .caption = "norecord", .visible = false, .locked = true)                        \
    X(tRecordAthlete, noresultat1, .caption = "noresultat1", .visible = false, .locked = true)                         \
    X(tRecordAthlete, noresultat2, .caption = "noresultat2", .visible = false, .locked = true)                         \
    X(, performancen, .caption = "performancen", .visible = false, .locked = true)                                     \
    X(tRecordAthlete, performancerefn, .caption = "_performancerefn", .visible = false, .locked = true,                \
      .writable = true, .builtFrom = {"record", "categorierecord"})                                                    \
    X(tRecordAthlete, nomref, .visible = false, .locked = true, .writable = true,                                      \
      .builtFrom = {"record", "categorierecord"})                                                                      \
    X(tRecordAthlete, prenomref, .visible = false, .locked = true, .writable = true,                                   \
      .builtFrom = {"record", "categorierecord"})                                                                      \
    X(, nomepreuveref, .visible = false, .locked = true)
QP_GRID_COLUMNS(ColCandidat, QP_RECORD_CANDIDATS_COLUMNS)

// fGestionRecord, "Gestion des records sur ...": the record candidates of a
// competition, a race or an Ekiden event. The level, record category and
// kind are typed or chosen (F3, the cell's button), each change looks the
// reference record up again and rebuilds the label; the popup menu copies,
// validates or deletes candidates; O and N set the homologation flag. One
// window serves every opening and keeps its sort direction.
class FenetreGestionRecord : public QDialog
{
    Q_OBJECT
public:
    FenetreGestionRecord(Database &db, Interaction &ui,
                         std::function<const competition::cCompetitions *()> competitions, QWidget *parent = nullptr);
    ~FenetreGestionRecord() override;

    struct Ouverture {
        QString titre;
        qint32 noCompetition = 0;
        bool vent = false;       // the "Vent" column shown
        qint32 noEpreuve = 0;    // the race (the Ekiden event); 0: the whole competition
        qint32 noResultat = 0;   // a result the user marked as a record
        qint32 noEngagement = 0; // an Ekiden team entry the user marked
    };
    // Loads the candidates and shows the window, not modal; false (after
    // "Aucune épreuve sur la compétition !") when there is nothing to show.
    bool InitForm(const Ouverture &ouverture);

    void DupliquerRecord();
    void ValiderRecord();
    void SupprimerRecords();

    grid::ui::GridView *grille() const { return m_vue; }
    grid::GridModel &modele() { return *m_modele; }
    grid::ui::TypingHelpList *listeAide() const { return m_liste; }
    QLabel *compteur() const { return m_compteur; }
    QMenu *menu() const { return m_menu; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool ChargerRecords(const QVariant &cle);
    void AfficheNbRecord();
    // The reference record and the label after a change of the claim.
    void suiteRevendication(int ligne, int colonne);
    void reporter(const std::function<void()> &travail);

    Database &m_db;
    Interaction &m_ui;
    std::function<const competition::cCompetitions *()> m_competitions;
    std::unique_ptr<grid::GridModel> m_modele;
    grid::TypingHelp m_aide;
    grid::ui::GridView *m_vue = nullptr;
    grid::ui::TypingHelpList *m_liste = nullptr;
    QLabel *m_compteur = nullptr;
    QMenu *m_menu = nullptr;
    qint32 m_noCompetition = 0;
    qint32 m_noEpreuve = 0;
    bool m_triDecroissant = false;
    bool m_suiteEnCours = false;
};

} // namespace qp::workspace
