#pragma once

// The podium window without its widgets: the groups of a competition or of
// one race, the podium rows of the current group in the system's grid, and
// the window's commands. Every command acts on the current group or row and
// throws qp::Error on a database failure; the window reports it and stays
// usable.

#include "grid/Declaration.h"
#include "grid/GridModel.h"
#include "records/Podiums.h"
#include "reference/PickList.h"

#include <QString>
#include <memory>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::races
{

// clang-format off
#define QP_PODIUM_COLUMNS(X)                                                                                           \
    X(tResultat, place, .caption = "Place", .width = 67, .locked = true, .format = grid::Format::Place,                 \
      .sortField = "placen")                                                                                           \
    X(tResultat, performance, .caption = "Perf.", .width = 111, .locked = true, .sortField = "performancen")           \
    X(tAthlete, nom, .caption = "Nom", .width = 146, .locked = true, .name = true)                                      \
    X(tAthlete, prenom, .caption = "Prénom", .width = 120, .locked = true, .name = true)                                \
    X(tAthlete, nationalite, .caption = "Nat.", .width = 49, .locked = true)                                            \
    X(tAthlete, categorie, .caption = "Cat.", .width = 58, .locked = true)                                              \
    X(tAthlete, sexe, .caption = "Sx.", .width = 41, .locked = true)                                                    \
    X(tAthlete, noligue, .caption = "Ligue", .width = 58, .locked = true)                                               \
    X(tAthlete, nodept, .caption = "Dépt.", .width = 58, .locked = true)                                                \
    X(, nomclub, .caption = "Club", .width = 217, .locked = true, .name = true)                                         \
    X(tPodium, niveaupodium, .caption = "Niv.", .width = 76, .writable = true, .help = grid::HelpKind::PodiumLevels)    \
    X(tPodium, rattachement, .caption = "Ratt.", .width = 76, .visible = false, .writable = true)                        \
    X(tPodium, placepodium, .caption = "Podium", .width = 76, .writable = true, .help = grid::HelpKind::PodiumPlaces)   \
    X(tPodium, categoriepodium, .caption = "Cat. pod.", .width = 85, .writable = true,                                  \
      .help = grid::HelpKind::Categories)                                                                              \
    X(tPodium, sexepodium, .caption = "Sx. pod.", .width = 85, .writable = true)                                        \
    X(tPodium, statutvalid, .caption = "Validé", .width = 67, .locked = true, .writable = true,                       \
      .format = grid::Format::YesNo, .yesNoKeys = true)                                                                \
    X(tPodium, libpodium, .caption = "Libellé podium", .width = 300, .locked = true, .writable = true)                 \
    X(tPodium, nopodium, .caption = "_nopodium", .visible = false, .locked = true)                                      \
    X(tPodium, noresultat1, .caption = "_noresultat1", .visible = false, .writable = true)                              \
    X(tPodium, noresultat2, .caption = "_noresultat2", .visible = false, .writable = true)                              \
    X(tPodium, noresultat3, .caption = "_noresultat3", .visible = false, .writable = true)                              \
    X(, placen, .caption = "_placen", .visible = false, .locked = true)                                                 \
    X(, performancen, .visible = false, .locked = true)                                                                 \
    X(, noresultat, .visible = false, .locked = true)
// clang-format on
QP_GRID_COLUMNS(PodiumCol, QP_PODIUM_COLUMNS)

class GestionPodium
{
public:
    explicit GestionPodium(Database &db);
    ~GestionPodium();
    GestionPodium(const GestionPodium &) = delete;
    GestionPodium &operator=(const GestionPodium &) = delete;

    // InitForm: the groups of the competition (noCourse 0) or of the race,
    // the first one current. The sort goes back to the place; its direction
    // stays from the last header click.
    struct Ouverture {
        QString titre;
        records::TypePodium type = records::TypePodium::Individuel;
        qint32 noCompetition = 0;
        qint32 noCourse = 0;
    };
    void InitForm(const Ouverture &o);

    grid::GridModel &grille() { return *m_grille; }
    const grid::GridModel &grille() const { return *m_grille; }

    // --- What the window shows ------------------------------------------
    QString caption() const { return QStringLiteral("Gestion des podiums sur ") + m_ouverture.titre; }
    QString compteurGroupes() const; // "2/5", "0/0"
    QString titreGroupe() const;
    QString compteurPodiums() const; // "3 podiums ,seulement 1 validé"
    // "<<" and ">>": only over the whole competition, never for Ekiden.
    bool sautsVisibles() const;
    bool precedentActif() const { return m_courant > 0; }
    bool suivantActif() const { return m_courant >= 0 && m_courant < m_groupes.size() - 1; }
    records::TypePodium type() const { return m_ouverture.type; }
    qint32 noCompetition() const { return m_ouverture.noCompetition; }
    qint32 noCourse() const { return m_ouverture.noCourse; }
    // The current group's key; "0" when there is none.
    QString cleGroupe() const;
    bool aPodium(int ligne) const;

    // --- Commands -----------------------------------------------------------
    // 0 "<<", 1 "<", 2 ">", 3 ">>".
    void naviguer(int bouton);
    // The rows of the group again, in the sort; answers the row of the
    // podium `noPodium` (else -1).
    int RafraichirPodiums(const QVariant &noPodium = {});
    // The group's podiums detected under the wait message and the busy
    // pointer, which go back to "Prêt" and the arrow however it ends.
    void DetecterPodiums(Interaction &ui);
    void EffacerPodiums();
    // Every podium the grid shows validated, each only while it holds what
    // was read (a collision validates none and is thrown); the rows read
    // again. Answers the row of the podium that was current at
    // `ligneCourante` (a row without podium keeps its place).
    int ValiderPodiums(int ligneCourante);
    // Popup "Champion", "Vice champion", "3ème": the place, the group's
    // level, the category (and for team podiums the race's sex), the label.
    void placer(int ligne, int place);
    void effacerPodium(int ligne);
    // Answers the row of the copy.
    int dupliquerPodium(int ligne);
    void validerPodium(int ligne);
    // After a typed or chosen podium value: the row written, its label
    // rebuilt and written.
    void MajLibellePodium(int ligne);
    // Header click: the rows again in that column's order, the current
    // podium kept. Nothing on an empty group or a column it cannot sort by.
    std::optional<int> trier(int colonne, bool descendant, int ligneCourante);

    // The typing-help list of a column; a choice writes `choix` of its item.
    reference::PickList aideSaisie(grid::HelpKind kind) const;
    static QString choix(grid::HelpKind kind, const QString &item);

private:
    grid::Declaration declaration();
    void ecrire(int ligne, PodiumCol colonne, const QVariant &valeur);
    void enregistrer();

    Database &m_db;
    std::unique_ptr<grid::GridModel> m_grille;
    Ouverture m_ouverture;
    QList<records::GroupePodiums> m_groupes;
    int m_courant = -1;
};

} // namespace qp::races
