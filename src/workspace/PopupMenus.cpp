/*
 * Holds the popup menus as one constant table of names, captions, commands and arguments, and
 * works out separately which items are shown or enabled in a given context. construire() fills the
 * table on the first call of popupMenus(), and popupMenu() and popupItem() look names up in it.
 * popupArbre(), ActiverMenuAffectDossard() and popupReseau() never touch the table: they answer
 * states keyed by item name, for the caller to apply. Table and states are tied only by the text
 * that nom() builds, so moving an item to another index means changing the rules for it too.
 */
#include "workspace/PopupMenus.h"

#include "core/Runtime.h"
#include "model/competition/cCompetition.h"

namespace qp::workspace
{

using competition::NodeType;

namespace
{

// Names an item from its array and index: ("mnuTvwCourse_sm1", 4) becomes "mnuTvwCourse_sm1(4)".
// The table and the state functions both go through here, which keeps their keys identical.
QString nom(const char *array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// A leaf of a menu: a command to start and its arguments, with no children. The caption is decoded
// as UTF-8 for its accents, while the command name is read as Latin-1 and must stay plain ASCII.
PopupItem item(const char *array, int index, const char *caption, const char *command, QVariantList args = {})
{
    return PopupItem{nom(array, index), QString::fromUtf8(caption), QLatin1String(command), std::move(args), {}, {}};
}

PopupItem sousMenu(const char *array, int index, const char *caption, QList<PopupItem> items)
{
    return PopupItem{nom(array, index), QString::fromUtf8(caption), {}, {}, {}, std::move(items)};
}

// Builds the whole table, in the order the lookups scan it. The index of an item is written by
// hand and nothing here compares it with its place in the list; the state functions refer to that
// number, so renumbering an item changes which one they act on.
QList<PopupMenu> construire()
{
    QList<PopupMenu> m;
    m << PopupMenu{QStringLiteral("mnuSaisieEngage"),
                   QStringLiteral("SaisieEngage"),
                   {item("mnuSaisieEngage_sm1", 0, "Insérer un engagement", "InsereEngagement"),
                    item("mnuSaisieEngage_sm1", 1, "Effacer l'engagement", "DeleteEngagement_Athlete"),
                    item("mnuSaisieEngage_sm1", 2, "Supprimer l'engagement...", "DeleteEngagement")}};
    m << PopupMenu{
        QStringLiteral("mnuSaisieResultat"),
        QStringLiteral("SaisieResultat"),
        {item("mnuSaisieResultat_sm1", 0, "Insérer un n° de dossard", "InsereResultat"),
         item("mnuSaisieResultat_sm1", 1, "Supprimer un n° de dossard...", "DeleteResultat"),
         item("mnuSaisieResultat_sm1", 2, "Décaler les temps vers la fin", "DecaleTempsResBas"),
         item("mnuSaisieResultat_sm1", 3, "Décaler les temps vers le début", "DecaleTempsResHaut"),
         item("mnuSaisieResultat_sm1", 4, "Ajouter un record...", "AjoutRecordResInd"),
         item("mnuSaisieResultat_sm1", 5, "Exporter la performance (SI-ZAT)...", "ExporterPerformanceResultat")}};
    m << PopupMenu{QStringLiteral("mnuSaisieResultatEq"),
                   QStringLiteral("SaisieResultatEq"),
                   {item("mnuSaisieResultatEq_sm1", 0, "Ajouter un record...", "AjoutRecordResEq")}};
    m << PopupMenu{QStringLiteral("mnuSaisieEquipeInd"),
                   QStringLiteral("SaisieEquipeInd"),
                   {item("mnuSaisieEquipeInd_sm1", 0, "Supprimer une équipe...", "DeleteEquipe")}};
    m << PopupMenu{QStringLiteral("mnuSaisieListeAthlete"),
                   QStringLiteral("SaisieListeAthlete"),
                   {item("mnuSaisieListeAthlete_sm1", 0, "Supprimer...", "DeleteAthlete")}};
    {
        static const char *const positions[] = {"1ère position", "2ème position", "3ème position",
                                                "4ème position", "5ème position", "6ème position",
                                                "7ème position", "8ème position", "9ème position"};
        QList<PopupItem> items;
        // The command receives the position counted from 1, the item name the index from 0: "3ème
        // position" is item (2) and sends 3. The bound 9 must match the captions, since a larger
        // one would read past the array.
        for (int i = 0; i < 9; ++i)
            items << item("mnuSaisieAthleteRelais_sm1", i, positions[i], "ChangeOrdreAthleteRelais", {i + 1});
        m << PopupMenu{QStringLiteral("mnuSaisieAthleteRelais"), QStringLiteral("SaisieAthleteRelais"), items};
    }
    m << PopupMenu{QStringLiteral("mnuSaisieResDetail"),
                   QStringLiteral("SaisieResDetail"),
                   {item("mnuSaisieResDetail_sm1", 0, "Décaler les temps vers la fin", "DecaleTourBas"),
                    item("mnuSaisieResDetail_sm1", 1, "Décaler les temps vers le début", "DecaleTourHaut"),
                    item("mnuSaisieResDetail_sm1", 2, "Supprimer", "DeleteTourDetail")}};
    m << PopupMenu{QStringLiteral("mnuSaisieQualifCourse"),
                   QStringLiteral("SaisieQualifCourse"),
                   {item("mnuSaisieQualifCourse_sm1", 0, "Supprimer...", "DeleteQualifCourse")}};
    m << PopupMenu{QStringLiteral("mnuLvwCompetition"),
                   QStringLiteral("lvw_competition"),
                   {item("mnuLvwCompetition_sm1", 0, "Supprimer les compétitions...", "fOuvrir.DeleteCompetition")}};
    // Both items start the same command; the boolean argument alone tells selecting from
    // deselecting. The record items of the competition and race menus work the same way.
    m << PopupMenu{QStringLiteral("mnuLvwCategAut"),
                   QStringLiteral("lvw_CategAut"),
                   {item("mnuLvwCategAut_sm1", 0, "Sélectionner tout", "SelectionAllCategAut", {true}),
                    item("mnuLvwCategAut_sm1", 1, "Désélectionner tout", "SelectionAllCategAut", {false})}};

    // Built ahead of the menu because item() has no parameter for the Ekiden arguments. The item
    // carries 2, and 3 in argsEkiden, the number that the direct podium item (5) also sends.
    PopupItem equipes = item("mnuTvwCompetition_sm1Pod", 1, "Equipes...", "GestionPodiumCompet", {2});
    equipes.argsEkiden = QVariantList{3};
    // The digit at the end of a child array is not the index of its parent: sm13 hangs under item
    // (7), sm14 under (8), sm15 under (9) and sm16 under (10). Look the array up here before
    // changing a rule on it.
    m << PopupMenu{
        QStringLiteral("mnuTvwCompetition"),
        QStringLiteral("tvw_competition"),
        {sousMenu("mnuTvwCompetition_sm1", 0, "Affectation des dossards",
                  {item("mnuTvwCompetition_sm10", 0, "Affecter les dossards sur la compétition...",
                        "AffectDossardCompetition"),
                   item("mnuTvwCompetition_sm10", 1, "Tester l'unicité des dossards", "TestUniciteDossardCompet"),
                   item("mnuTvwCompetition_sm10", 2, "Supprimer les dossards sur la compétition...",
                        "DeleteDossardCompetition")}),
         item("mnuTvwCompetition_sm1", 1, "Nouvelle liste d'engagé(e)s", "AddEpreuve"),
         item("mnuTvwCompetition_sm1", 2, "Jury...", "GestionJury"),
         item("mnuTvwCompetition_sm1", 3, "Calcul des qualifications", "CalculQualifCompet"),
         sousMenu("mnuTvwCompetition_sm1", 4, "&Records sur la compétition",
                  {item("mnuTvwCompetition_sm1Rec", 0, "Détecter...", "GestionRecordCompet", {true}),
                   item("mnuTvwCompetition_sm1Rec", 1, "Consulter...", "GestionRecordCompet", {false})}),
         item("mnuTvwCompetition_sm1", 5, "&Podiums sur la compétition...", "GestionPodiumCompet", {3}),
         sousMenu("mnuTvwCompetition_sm1", 6, "&Podiums sur la compétition",
                  {item("mnuTvwCompetition_sm1Pod", 0, "Individuels...", "GestionPodiumCompet", {0}), equipes}),
         sousMenu("mnuTvwCompetition_sm1", 7, "Statistiques",
                  {item("mnuTvwCompetition_sm13", 0, "Nombre d'engagés par épreuve et par catégorie/Sexe...",
                        "ImprimerStatNbEngageEpreuve"),
                   item("mnuTvwCompetition_sm13", 1, "Nombre d'engagés par équipe et par catégorie/Sexe...",
                        "ImprimerStatNbEngageEquipe"),
                   item("mnuTvwCompetition_sm13", 2, "Nombre d'arrivants par course et par catégorie/Sexe...",
                        "ImprimerStatNbArrivantCourse"),
                   item("mnuTvwCompetition_sm13", 3, "Nombre d'arrivants par équipe et par catégorie/Sexe...",
                        "ImprimerStatNbArrivantEquipe"),
                   item("mnuTvwCompetition_sm13", 4, "Nombre d'étrangers, mutés et challenges par course...",
                        "ImprimerStatNbChallengeCourse"),
                   item("mnuTvwCompetition_sm13", 5, "Nombre d'étrangers, mutés et challenges par équipe...",
                        "ImprimerStatNbChallengeEquipe"),
                   item("mnuTvwCompetition_sm13", 6, "Classement aux points...", "ImprimerStatPlacingTable"),
                   item("mnuTvwCompetition_sm13", 7, "Niveau des courses...", "ImprimerStatNiveau"),
                   item("mnuTvwCompetition_sm13", 8, "Qualifiables par structure et par course...",
                        "ImprimerStatQualifiable"),
                   item("mnuTvwCompetition_sm13", 9, "Liste des étrangers et mutés", "ImprimerStatListeMutes")}),
         sousMenu("mnuTvwCompetition_sm1", 8, "Imprimer",
                  {item("mnuTvwCompetition_sm14", 0, "Engagements de la compétition ...", "ImprimeEngagementCompet"),
                   item("mnuTvwCompetition_sm14", 1, "Résultats sur la compétition ...", "ImprimeResultatIndCompet",
                        {false}),
                   item("mnuTvwCompetition_sm14", 2, "Résultats presse...", "ImprimeResultatIndCompet", {true}),
                   item("mnuTvwCompetition_sm14", 3, "Qualifiés sur la compétition...", "ImprimeQualifCompet"),
                   item("mnuTvwCompetition_sm14", 4, "Records...", "ImprimerRecordCompet"),
                   item("mnuTvwCompetition_sm14", 5, "Podiums...", "ImprimerPodiumCompet")}),
         sousMenu("mnuTvwCompetition_sm1", 9, "Importer",
                  {item("mnuTvwCompetition_sm15", 0, "Engagé(e)s...", "ImporterEngageCompet")}),
         sousMenu("mnuTvwCompetition_sm1", 10, "Exporter",
                  {item("mnuTvwCompetition_sm16", 0, "Compétition...", "ExporterCompetition"),
                   item("mnuTvwCompetition_sm16", 1, "Engagé(e)s...", "ExporterEngageCompet"),
                   item("mnuTvwCompetition_sm16", 2, "Qualifié(e)s...", "ExporterQualifCompet"),
                   item("mnuTvwCompetition_sm16", 3, "Format personnalisé...", "ExporterPersoCompet"),
                   item("mnuTvwCompetition_sm16", 4, "Performances de la compétition (SI-ZAT)...",
                        "ExporterPerformanceCompet")}),
         item("mnuTvwCompetition_sm1", 11, "Fusionner avec une autre compétition...", "FusionCompetition"),
         item("mnuTvwCompetition_sm1", 12, "Supprimer la compétition...", "DeleteCompetition"),
         item("mnuTvwCompetition_sm1", 13, "Mettre à jour les athlètes avec le référentiel licence...",
              "UpdateAtheleWithRefLicence")}};
    m << PopupMenu{QStringLiteral("mnuTvwEquipe"),
                   QStringLiteral("tvw_equipe"),
                   {item("mnuTvwEquipe_sm1", 0, "Imprimer ...", "ImprimeEquipeInd")}};
    m << PopupMenu{
        QStringLiteral("mnuTvwEpreuve"),
        QStringLiteral("tvw_epreuve"),
        {item("mnuTvwEpreuve_sm1", 0, "Nouvelle course", "AddCourse"),
         item("mnuTvwEpreuve_sm1", 1, "Calcul des qualifications", "CalculQualifEpreuve"),
         sousMenu(
             "mnuTvwEpreuve_sm1", 2, "Imprimer",
             {item("mnuTvwEpreuve_sm12", 0, "Résultats sur la liste d'engagé(e)s ...", "ImprimeResultatIndEpreuve"),
              item("mnuTvwEpreuve_sm12", 1, "Qualifiés sur la liste d'engagé(e)s...", "ImprimeQualifEpreuve")}),
         item("mnuTvwEpreuve_sm1", 3, "Importer les engagé(e)s...", "ImporterEngageEp"),
         sousMenu(
             "mnuTvwEpreuve_sm1", 4, "Exporter",
             {item("mnuTvwEpreuve_sm13", 0, "Engagé(e)s...", "ExporterEngageEp"),
              item("mnuTvwEpreuve_sm13", 1, "Qualifié(e)s...", "ExporterQualifEp"),
              item("mnuTvwEpreuve_sm13", 2, "Format personnalisé...", "ExporterPersoEp"),
              item("mnuTvwEpreuve_sm13", 3, "Performances de l'Ekiden (SI-ZAT)...", "ExporterPerformanceEpreuve")}),
         item("mnuTvwEpreuve_sm1", 5, "Supprimer la liste d'engagé(e)s...", "DeleteEpreuve")}};
    m << PopupMenu{
        QStringLiteral("mnuTvwCourse"),
        QStringLiteral("tvw_course"),
        {item("mnuTvwCourse_sm1", 0, "Calcul des qualifications", "CalculQualifCourse", {true}),
         sousMenu("mnuTvwCourse_sm1", 1, "&Records sur la course",
                  {item("mnuTvwCourse_sm1Rec", 0, "Détecter...", "GestionRecordCourse", {true}),
                   item("mnuTvwCourse_sm1Rec", 1, "Consulter...", "GestionRecordCourse", {false})}),
         sousMenu("mnuTvwCourse_sm1", 2, "&Podiums sur la course",
                  {item("mnuTvwCourse_sm1Pod", 0, "Individuels...", "GestionPodiumCourse", {0}),
                   item("mnuTvwCourse_sm1Pod", 1, "Equipes...", "GestionPodiumCourse", {2})}),
         sousMenu("mnuTvwCourse_sm1", 3, "Imprimer",
                  {item("mnuTvwCourse_sm11", 0, "Qualifié(e)s...", "ImprimeQualifCourse"),
                   item("mnuTvwCourse_sm11", 1, "Classement aux points...", "ImprimerStatPlacingTableCourse"),
                   item("mnuTvwCourse_sm11", 2, "Podiums...", "ImprimerPodiumCourse")}),
         sousMenu("mnuTvwCourse_sm1", 4, "Exporter",
                  {item("mnuTvwCourse_sm12", 0, "Engagé(e)s...", "ExporterEngageCo"),
                   item("mnuTvwCourse_sm12", 1, "Qualifié(e)s...", "ExporterQualifCo"),
                   item("mnuTvwCourse_sm12", 2, "Performances de la course (SI-ZAT)...", "ExporterPerformanceCourse")}),
         item("mnuTvwCourse_sm1", 5, "Supprimer...", "DeleteCourse")}};
    m << PopupMenu{
        QStringLiteral("mnuTvwEngagementInd"),
        QStringLiteral("tvw_engagement_ind"),
        {sousMenu("mnuTvwEngagementInd_sm1", 0, "Affectation des dossards",
                  {item("mnuTvwEngagementInd_sm10", 0, "Affecter les dossards sur l'engagement...",
                        "AffectDossardEngagement"),
                   item("mnuTvwEngagementInd_sm10", 1, "Tester l'unicité des dossards", "TestUniciteDossardEpreuve"),
                   item("mnuTvwEngagementInd_sm10", 2, "Supprimer les dossards sur l'engagement...",
                        "DeleteDossardEngagement")}),
         item("mnuTvwEngagementInd_sm1", 1, "Imprimer ...", "ImprimeEngagementEp"),
         item("mnuTvwEngagementInd_sm1", 2, "Supprimer les engagements", "DeleteAllEngagement")}};
    // The result formats sit three levels deep, which the recursion of chercher() allows for. The
    // two formats share a command and differ by its argument, 0 or 1.
    m << PopupMenu{
        QStringLiteral("mnuTvwResultatInd"),
        QStringLiteral("tvw_resultat_ind"),
        {item("mnuTvwResultatInd_sm1", 0, "Imprimer les résultats ...", "ImprimeResultatInd"),
         sousMenu("mnuTvwResultatInd_sm1", 1, "Importer",
                  {item("mnuTvwResultatInd_sm11", 0, "Importer des dossards et des temps...", "ImporterDossardRes"),
                   item("mnuTvwResultatInd_sm11", 1, "Importer des temps...", "ImporterTempsRes"),
                   sousMenu("mnuTvwResultatInd_sm11", 2, "Importer des résultats",
                            {item("mnuTvwResultatInd_sm112", 0, "Format Quorel pedral...", "ImporterResultatInd", {0}),
                             item("mnuTvwResultatInd_sm112", 1, "Format Gmcap...", "ImporterResultatInd", {1})})}),
         item("mnuTvwResultatInd_sm1", 2, "Exporter les résultats...", "ExporterResultatInd"),
         item("mnuTvwResultatInd_sm1", 3, "Effacer des temps...", "EffacerTempsRes"),
         item("mnuTvwResultatInd_sm1", 4, "Effacer des places...", "EffacerPlaceRes"),
         item("mnuTvwResultatInd_sm1", 5, "Supprimer les résultats...", "DeleteAllResultat")}};
    // Two kinds of node open this menu, the team results of a race and those of an Ekiden event,
    // so popupArbre() gives a state to items (1), (2) and sm10(2) in both cases.
    m << PopupMenu{QStringLiteral("mnuTvwResultatEq"),
                   QStringLiteral("tvw_resultat_Eq"),
                   {sousMenu("mnuTvwResultatEq_sm1", 0, "Imprimer les résultats",
                             {item("mnuTvwResultatEq_sm10", 0, "Simplifiés", "ImprimeResultatEqSimple"),
                              item("mnuTvwResultatEq_sm10", 1, "Détaillés", "ImprimeResultatEqDetail"),
                              item("mnuTvwResultatEq_sm10", 2, "Intermédiaires", "ImprimeResultatEqInter")}),
                    item("mnuTvwResultatEq_sm1", 1, "Importer des résultats...", "ImporterResultatEq"),
                    item("mnuTvwResultatEq_sm1", 2, "Exporter les résultats...", "ExporterResultatEq")}};
    // Items (0) to (2) act on bib ranges and (3) to (8) on result ranges; popupReseau() shows one
    // group and hides the other. Adding and deleting use the same commands in both groups, with no
    // argument to tell them apart.
    m << PopupMenu{
        QStringLiteral("mnulvwGestionReseau"),
        QStringLiteral("lvw_GestionReseau"),
        {item("mnulvwGestionReseau_sm1", 0, "Ajouter une plage de dossard", "AddPlageGestionReseau"),
         item("mnulvwGestionReseau_sm1", 1, "Modifier la plage de dossard", "ModifyPlageGestionReseau"),
         item("mnulvwGestionReseau_sm1", 2, "Supprimer la plage de dossard", "DeletePlageGestionReseau"),
         item("mnulvwGestionReseau_sm1", 3, "Ajouter une plage de résultats", "AddPlageGestionReseau"),
         item("mnulvwGestionReseau_sm1", 4, "Utiliser la plage de résultats", "UsePlageResultatGestionReseau"),
         item("mnulvwGestionReseau_sm1", 5, "Libérer la plage de résultats", "FreePlageResultatGestionReseau"),
         item("mnulvwGestionReseau_sm1", 6, "Clôturer la plage de résultats", "CloturePlageResultatGestionReseau"),
         item("mnulvwGestionReseau_sm1", 7, "Réouvrir la plage de résultats", "OpenPlageResultatGestionReseau"),
         item("mnulvwGestionReseau_sm1", 8, "Supprimer la plage de résultats", "DeletePlageGestionReseau")}};
    return m;
}

// Depth-first search: an item is compared before its children, and the children before its next
// sibling. With a duplicated name the first one met wins. The pointer leads into the list passed,
// so it holds only as long as that list lives unchanged.
const PopupItem *chercher(const QList<PopupItem> &items, const QString &name)
{
    for (const PopupItem &i : items) {
        if (i.name == name)
            return &i;
        if (const PopupItem *found = chercher(i.items, name))
            return found;
    }
    return nullptr;
}

} // namespace

const QList<PopupMenu> &popupMenus()
{
    // Built once, on the first call, and kept to the end of the program. As the list is constant,
    // the references and pointers that popupMenu() and popupItem() answer stay valid between
    // calls.
    static const QList<PopupMenu> menus = construire();
    return menus;
}

const PopupMenu &popupMenu(const QString &name)
{
    for (const PopupMenu &m : popupMenus())
        if (m.name == name)
            return m;
    // An unknown menu name counts as an invalid call and raises, whereas popupItem() answers null
    // for a name it does not find.
    rt::raise(rt::kInvalidCall);
}

// Searches the items of the menus in table order, at whatever depth; the name of a menu itself,
// such as "mnuTvwCourse", gives null. Item names must therefore be unique over the whole table,
// not just within their menu.
const PopupItem *popupItem(const QString &name)
{
    for (const PopupMenu &m : popupMenus())
        if (const PopupItem *found = chercher(m.items, name))
            return found;
    return nullptr;
}

// Picks the menu of a tree node and the visibility of the items that depend on the context. An
// item missing from the map has no rule here, so a caller that keeps its menus between two
// openings must not expect this answer to reset it.
std::optional<PopupArbre> popupArbre(NodeType type, const ContextePopupArbre &c)
{
    const bool individuel = c.typeGestion == TypeGestion::Individuel;
    const bool ekiden = c.typeGestion == TypeGestion::Ekiden;
    PopupArbre p;
    auto &v = p.visible;
    switch (type) {
    case NodeType::Competition:
        p.menu = QStringLiteral("mnuTvwCompetition");
        // An individual competition shows all ten statistics; otherwise three stay: entries per
        // event (0), the foreign, transferred and challenge counts per team (5) and the list of
        // foreign and transferred athletes (9).
        for (int i = 0; i <= 9; ++i)
            v[nom("mnuTvwCompetition_sm13", i)] = individuel || i == 0 || i == 5 || i == 9;
        for (int i = 0; i <= 5; ++i)
            v[nom("mnuTvwCompetition_sm14", i)] = individuel || i >= 4;
        // The exports of the whole competition (0) and of its performances (4) remain for the
        // other types; entries, qualified athletes and the custom format are left to individual
        // ones.
        for (int i = 0; i <= 4; ++i)
            v[nom("mnuTvwCompetition_sm16", i)] = individuel || i == 0 || i == 4;
        // The podium submenu (6) and the direct podium item (5) exclude each other: individual
        // competitions choose between individuals and teams, an Ekiden goes straight to the
        // command with 3.
        v[nom("mnuTvwCompetition_sm1", 6)] = individuel;
        v[nom("mnuTvwCompetition_sm1", 5)] = ekiden;
        v[nom("mnuTvwCompetition_sm1", 0)] = individuel;
        break;
    case NodeType::Teams:
        p.menu = QStringLiteral("mnuTvwEquipe");
        break;
    case NodeType::Event:
        p.menu = QStringLiteral("mnuTvwEpreuve");
        // A first race can be added whatever the setting; a further one needs multiCourse. With
        // one race and multiCourse false the item is hidden, with none it is shown.
        v[nom("mnuTvwEpreuve_sm1", 0)] = c.nbCoursesEpreuve == 0 || c.multiCourse;
        v[nom("mnuTvwEpreuve_sm12", 0)] = individuel;
        v[nom("mnuTvwEpreuve_sm13", 3)] = ekiden;
        break;
    case NodeType::Race:
        p.menu = QStringLiteral("mnuTvwCourse");
        // The loop stops before the deletion (5), which has no rule and so is not hidden for other
        // types.
        for (int i = 0; i <= 4; ++i)
            v[nom("mnuTvwCourse_sm1", i)] = individuel;
        v[nom("mnuTvwCourse_sm12", 2)] = individuel;
        break;
    case NodeType::Entries:
        p.menu = QStringLiteral("mnuTvwEngagementInd");
        v[nom("mnuTvwEngagementInd_sm1", 0)] = individuel;
        break;
    case NodeType::IndividualResults:
        p.menu = QStringLiteral("mnuTvwResultatInd");
        // Importing times alone depends on the kind of race, not on the type of competition: it is
        // hidden when the race is run over a duration.
        v[nom("mnuTvwResultatInd_sm11", 1)] = !c.courseEnDuree;
        // Outside individual competitions the bib and result imports go, and so does the export,
        // item (2) of the main level.
        v[nom("mnuTvwResultatInd_sm11", 0)] = individuel;
        v[nom("mnuTvwResultatInd_sm11", 2)] = individuel;
        v[nom("mnuTvwResultatInd_sm1", 2)] = individuel;
        break;
    case NodeType::RaceTeamResults:
        p.menu = QStringLiteral("mnuTvwResultatEq");
        // The same menu serves an Ekiden event's team results, where the intermediate results are
        // shown, so the false must be written out here instead of leaving the item out of the map.
        v[nom("mnuTvwResultatEq_sm10", 2)] = false;
        v[nom("mnuTvwResultatEq_sm1", 1)] = ekiden;
        v[nom("mnuTvwResultatEq_sm1", 2)] = ekiden;
        break;
    case NodeType::EkidenTeamResults:
        p.menu = QStringLiteral("mnuTvwResultatEq");
        v[nom("mnuTvwResultatEq_sm10", 2)] = true;
        // Ekiden team results can be imported and exported: the menu says so
        // itself rather than keep what a race's team results menu left.
        v[nom("mnuTvwResultatEq_sm1", 1)] = true;
        v[nom("mnuTvwResultatEq_sm1", 2)] = true;
        break;
    case NodeType::Athletes:
        return std::nullopt;
    }
    return p;
}

// Answers the enabled state, not the visibility, of the two items that assign bibs, for the
// competition and for an entry node. The blocking parameter of the competition disables both;
// testing and deleting bibs, in the same submenus, are left alone.
std::optional<std::map<QString, bool>> ActiverMenuAffectDossard(const competition::cCompetition *courante)
{
    if (!courante)
        return std::nullopt;
    const bool enabled = !courante->param().blocageAffectDossAuto;
    return std::map<QString, bool>{{nom("mnuTvwCompetition_sm10", 0), enabled},
                                   {nom("mnuTvwEngagementInd_sm10", 0), enabled}};
}

// The last two characters of the line's key choose the group of items: "EP" and "EV" the bib
// ranges, "CP" and "CV" the result ranges. In both groups the commands that act on an existing
// range need the final P. A key with another ending, or too short to have one, gets no state at
// all.
std::optional<std::map<QString, EtatItem>> popupReseau(const LigneReseau &ligne, const QString &poste)
{
    const QString fin = ligne.key.right(2);
    const bool plage = fin.endsWith(QLatin1Char('P'));
    std::map<QString, EtatItem> e;
    // Records a visible and an enabled state under the name of network item i, so the numbers
    // below are the indexes given in construire().
    const auto set = [&e](int i, bool visible, bool enabled) {
        e[nom("mnulvwGestionReseau_sm1", i)] = {visible, enabled};
    };
    if (fin == QLatin1String("EP") || fin == QLatin1String("EV")) {
        set(0, true, !ligne.plageDejaDefinie);
        set(1, true, plage);
        set(2, true, plage);
        // Hidden items are set again before they are shown: their enabled
        // state does not matter.
        for (int i = 3; i <= 8; ++i)
            set(i, false, true);
        return e;
    }
    if (fin == QLatin1String("CP") || fin == QLatin1String("CV")) {
        for (int i = 0; i <= 2; ++i)
            set(i, false, true);
        set(3, true, !ligne.plageDejaDefinie);
        // Take a "CP" line with a non-empty, open range. Unassigned, it can be used or closed;
        // held by this workstation, it can be freed or closed but not used; held by another, none
        // of the three. Once closed and unassigned, using and closing are off and reopening is on.
        // Deleting looks at neither holder nor closure, only at whether the range holds results.
        const bool libre = ligne.poste.isEmpty();
        const bool aMoi = ligne.poste == poste;
        set(4, true, plage && !ligne.plage.isEmpty() && libre && !ligne.cloturee);
        set(5, true, plage && aMoi);
        set(6, true, plage && (aMoi || (libre && !ligne.cloturee)));
        set(7, true, plage && ligne.cloturee);
        set(8, true, plage && !ligne.resultatsDansPlage);
        return e;
    }
    return std::nullopt;
}

} // namespace qp::workspace
