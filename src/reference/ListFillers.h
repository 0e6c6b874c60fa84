#pragma once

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

// Every filler gives a new list of the kind asked: a blank first choice when
// asked, then one entry per row in query order. A typed prefix is matched
// literally. None traps errors: a database failure is thrown.

// A category read by the caller: the categories of an event's athletes.
struct CategorieListee {
    QString categorie;
    bool vx = false;
    bool mx = false;
};

struct OptionsListeCategorie {
    bool vx = false; // veteran (Vx) rows
    bool mx = false; // master (Mx) rows
    bool choixVide = false;
    // The categories to list instead of those of tCategorie, in their order.
    std::optional<QList<CategorieListee>> categoriesEpreuve;
    bool garderVE = false;              // a list view keeps "VE" while vx or mx is set
    std::optional<CategoryDict> coches; // list view: the codes to tick
    bool icone = false;                 // list view: the "Fleche" icon
};

// The categories of tCategorie by Ordre, or those given. Veteran (Vx) and
// master (Mx) rows only with their option; "VE" left out while either is set.
// A list view gets one item per code (key code + "_C", tag code), a
// dictionary one entry per code.
PickList RemplirListeCategorie(Database &db, PickListKind kind, const OptionsListeCategorie &options);

struct OptionsListeEquipe {
    // An empty key (every team), a competition key, an event key or a race
    // key of the workspace tree; the management type picks the entry tables.
    QString cleScope;
    TypeGestion typeGestion = TypeGestion::Individuel;
    QString prefixeNom; // typed start of the team name
    bool choixVide = false;
    bool avecIndice = false; // "name index"
    bool unParNom = false;   // one entry per name
};
// The teams in a scope. Combo items carry the length of NomEquipe as item data.
PickList RemplirListeEquipe(Database &db, const OptionsListeEquipe &options, PickListKind kind = PickListKind::Combo);

PickList RemplirListeTypeParticipant(Database &db, qint32 noCompetition, const QString &prefixe, bool choixVide);

// The entry comments of an individual event (or, for event 0, of every
// event of the competition), each once, in order; only those that begin with
// `prefixe` when it is given.
PickList RemplirListeCommentaire(Database &db, qint32 noEpreuve, qint32 noCompetition, const QString &prefixe,
                                 bool choixVide);

// Individual events of a competition, item data NoEpreuveCompetition.
PickList RemplirComboEpreuve(Database &db, qint32 noCompetition, const QString &prefixe, bool choixVide);

// A race read by the caller, in the order it lists them.
struct CourseListee {
    QString nomCourse;
    int ordreEdit = 0;
};
// The races given, item data OrdreEdit.
PickList RemplirComboCourse(const QList<CourseListee> &courses, bool choixVide);

// The comments given.
PickList RemplirComboCommentaire(const QStringList &commentaires, bool choixVide);

// The competition levels with their positions as item data; selects `index`
// when given.
PickList RemplirComboNiveauCompet(std::optional<int> index, const QStringList &niveaux = kNiveauxCompetition);

PickList RemplirComboTypeCross();
QString GetCodeTypeCross(const QString &libelle);
QString GetLibTypeCross(const QString &code);

// The workstation labels, "Monoposte" first; nothing selected.
PickList RemplirComboDictionnaire();

// Upper-cased category codes of the team-ranking criteria, empty items.
OrderedDict GetListeCategClassementEquipe(Database &db);

// "0_K" = "Monoposte" and "n_K" = "Poste n" for n from 1 to 30.
OrderedDict ChargerListePoste();

} // namespace qp::reference
