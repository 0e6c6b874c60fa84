#pragma once

#include "core/HelpersSql.h"
#include "core/Runtime.h"
#include "reference/CategoryList.h"
#include "reference/PickList.h"
#include "reference/SqlText.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qp
{
class Database;
} // namespace qp

namespace qp::reference
{

// The fixed lists of the pick lists.
inline const QStringList kNiveauxCompetition = {QStringLiteral("Départemental"), QStringLiteral("Régional"),
                                                QStringLiteral("InterRégional"), QStringLiteral("National"),
                                                QStringLiteral("Europe"),        QStringLiteral("Mondial")};

// Management type of the open competitions: individual or Ekiden (none while
// no competition is open).
enum class TypeGestion { Aucune = 0, Individuel = 1, Ekiden = 2 };

// Every filler empties its target, adds a blank first choice when asked, adds
// one entry per row in query order and raises `maxLongueur` to the longest
// text added (never lowers it). A typed prefix is matched literally. None
// traps errors: a database failure is thrown and the target keeps what was
// added until then.

// The categories of tCategorie, or those of `requeteEpreuve` (the distinct
// categories of an event's athletes: Categorie, Vx, Mx, Ordre) when given.
// Veteran (Vx) and master (Mx) rows only with their flag; "VE" left out while
// either flag is set (a list view keeps it with `garderVE`). A list view gets
// one item per code (key code + "_C", tag code, icon "Fleche" with `icone`,
// ticked when `coches` holds the code); a dictionary one entry per code.
void RemplirListeCategorie(Database &db, PickList &o, bool vx, bool mx, bool choixVide, int &maxLongueur,
                           const std::optional<SqlStatement> &requeteEpreuve = std::nullopt, bool garderVE = false,
                           const CategoryDict *coches = nullptr, bool icone = false);

// The teams in a scope: an empty key (every team), a competition key, an
// event key or a race key of the workspace tree (the management type picks
// the entry tables). Combo items carry the length of NomEquipe as item data.
void RemplirListeEquipe(Database &db, PickList &o, const QString &cleScope, const QString &prefixeNom, bool choixVide,
                        bool avecIndice, bool unParNom, int &maxLongueur,
                        TypeGestion typeGestion = TypeGestion::Individuel);

void RemplirListeTypeParticipant(Database &db, PickList &o, qint32 noCompetition, const QString &prefixe,
                                 bool choixVide, int &maxLongueur);

// Individual events of a competition, item data NoEpreuveCompetition.
void RemplirComboEpreuve(Database &db, PickList &o, qint32 noCompetition, const QString &prefixe, bool choixVide,
                         int &maxLongueur);

// Races of the caller's query (NomCourse, OrdreEdit): item data OrdreEdit.
void RemplirComboCourse(Database &db, PickList &o, const SqlStatement &requete, bool choixVide, int &maxLongueur);

// Comments of the caller's query (Commentaire).
void RemplirComboCommentaire(Database &db, PickList &o, const SqlStatement &requete, bool choixVide, int &maxLongueur);

// The competition levels with their positions as item data; selects `index`
// when it is 0 or more.
void RemplirComboNiveauCompet(PickList &o, int index, const QStringList &niveaux = kNiveauxCompetition);

void RemplirComboTypeCross(PickList &o);
QString GetCodeTypeCross(const QString &libelle);
QString GetLibTypeCross(const QString &code);

// The workstation labels, "Monoposte" first; nothing selected.
void RemplirComboDictionnaire(PickList &o);

// Upper-cased category codes of the team-ranking criteria, empty items.
OrderedDict GetListeCategClassementEquipe(Database &db);

// Adds "0_K" = "Monoposte" and "n_K" = "Poste n" for n from 1 to 30.
void ChargerListePoste(OrderedDict &dico);

} // namespace qp::reference
