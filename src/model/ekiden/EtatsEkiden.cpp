/*
 * Turns a print request for an Ekiden event into the print tables and design settings of a report:
 * team results, entries, bib labels or qualified teams. ImpressionsEkiden registers a preparation
 * function for each print code it serves, except the labels, which its Imprime override sends to
 * their own function. The preparers follow one path: read the rows, return false before touching
 * the design or the print base when there are none, adjust the design if needed, then call
 * CreerBaseImpression, create the tables and write the rows. The entries and labels prints share
 * their query and base column list, so a change to either reaches both.
 */
#include "model/ekiden/EtatsEkiden.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/EtiquettesEngagement.h"
#include "printing/Impression.h"
#include "printing/ImpressionQualifies.h"
#include "printing/reports/ReportDesign.h"
#include "reference/CategoryList.h"
#include "reference/ListFillers.h"
#include "rules/ImpressionEkiden.h"
#include "rules/TempsEkiden.h"

namespace qp::ekiden
{

using printing::TableImpression;

namespace
{
// Shorthand for a text column of a print table. The name is read as Latin-1, so it must stay
// within that character set; `vide` tells whether an empty string may be stored.
schema::FieldDef texteImpression(const char *nom, int taille, bool vide = true)
{
    return {.name = QLatin1String(nom), .type = schema::FieldType::Text, .size = taille, .allowZeroLength = vide};
}
} // namespace

ImpressionsEkiden::ImpressionsEkiden(Database &db, Interaction &ui)
    : printing::ImpressionsPreparees(db, ui), m_db(db), m_ui(ui),
      m_etiquettes(std::make_unique<printing::EtiquettesEngagement>(db))
{
    // The three result prints share one design and one function: PreparerResultatsEkiden reads the
    // request's code again to tell them apart, so a code added here also needs its case there.
    for (printing::TypeImpression code :
         {printing::TypeImpression::ResultatEqSimple, printing::TypeImpression::ResultatEqDetail,
          printing::TypeImpression::ResultatEkidenInter})
        ajouter(code, QStringLiteral("crptResultat_Ekiden"),
                QStringLiteral("Préparation de l'impression des résultats de l'Ekiden."), PreparerResultatsEkiden);
    ajouter(printing::TypeImpression::EngagementEpreuve, QStringLiteral("crptEngagement_Ek"),
            QStringLiteral("Préparation de l'impression des engagements."), PreparerEngagementsEkiden);
    ajouter(printing::TypeImpression::Qualifies, QStringLiteral("crptQualif"),
            QStringLiteral("Préparation de l'impression des qualifiés."), PreparerQualifiesEkiden);
}

// Defined here and not in the header, where EtiquettesEngagement is only declared: destroying the
// unique_ptr needs the complete type.
ImpressionsEkiden::~ImpressionsEkiden() = default;

void ImpressionsEkiden::MyGetListeCourse(const printing::PrintRequest &demande, reference::PickList &liste) const
{
    // One item per leg, in leg order, its name as text and its order as the
    // item's data: two legs of one name are told apart by their place in the
    // list, and the leg chosen is the one printed.
    for (const rules::CourseEkiden &c : rules::GetCoursesEkiden(m_db, demande.noEpreuve))
        liste.addText(c.nomCourse, c.ordreEdit);
}

// The code of the request chooses the variant: ResultatEqDetail asks for the legs,
// ResultatEkidenInter for a ranking after a leg, and any other code gives the simple list.
bool PreparerResultatsEkiden(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                             reports::ReportDesign &etat)
{
    const bool detail = demande.code == printing::TypeImpression::ResultatEqDetail;
    // Zero stands for the whole event. The leg index of the request counts for the intermediate
    // ranking alone, so a value left in it by another choice does not change the other two prints.
    const qint32 jusquA =
        demande.code == printing::TypeImpression::ResultatEkidenInter ? demande.indiceCourseResInterImp : 0;
    const QList<QVariantMap> lignes = rules::LignesResultatsEkiden(
        db, demande.noEpreuve, {.detail = detail, .jusquA = jusquA, .criteres = demande.criteresEquipes});
    // Leaving here keeps the design and the print base as they were.
    if (lignes.isEmpty())
        return false;
    // One line per team, or its legs two by two.
    if (reports::Section *s = etat.section(QStringLiteral("Section10")))
        s->suppress = detail;
    // The sections are set in both directions, never just hidden, so the layout does not depend on
    // what an earlier print left in the design. A section the design lacks is passed over.
    for (const char *nom : {"Section13", "Section14"})
        if (reports::Section *s = etat.section(QLatin1String(nom)))
            s->suppress = !detail;

    QString titre =
        QStringLiteral("Résultats : ") +
        db.scalar(QStringLiteral("SELECT NomEpreuve FROM tEpreuveCompetitionEk WHERE NoEpreuveCompetition = ?"),
                  {demande.noEpreuve})
            .toString();
    if (jusquA > 0) {
        // The ordinal is the number of legs found, not the index asked. Legs 5km, 10km and 5km
        // give " après le 3ème parcours (5km - 10km - 5km)", and a single leg gives "1er". The
        // names are substituted last, so a percent sign in one of them is not taken for a
        // placeholder.
        const QStringList legs = rules::CoursesJusqua(db, demande.noEpreuve, jusquA);
        titre += QStringLiteral(" après le %1%2 parcours (%3)")
                     .arg(legs.size())
                     .arg(legs.size() == 1 ? QStringLiteral("er") : QStringLiteral("ème"))
                     .arg(legs.join(QStringLiteral(" - ")));
    }
    // The start time of the event is that of its first leg in edition order, the lowest race
    // number deciding between two legs of the same order.
    const QVariant heure = db.scalar(QStringLiteral("SELECT HeureCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? "
                                                    "ORDER BY OrdreEdit, NoCourse LIMIT 1"),
                                     {demande.noEpreuve});
    // Covers both an event without any race and a first leg without a time: the title then carries
    // an empty start time.
    const QString depart = heure.isNull() ? QString() : heure.toDateTime().time().toString(QStringLiteral("HH:mm"));

    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, printing::EnteteCompetition::lire(db, demande.noCompetition),
                         {titre, depart});
    // The team results' columns: the team entry's, its team's and the
    // event's comment; then the legs'.
    QList<schema::FieldDef> extra{texteImpression("noclub", 255),
                                  texteImpression("nomequipe", 255),
                                  {.name = QStringLiteral("indiceequipe"), .type = schema::FieldType::Integer},
                                  texteImpression("noligue", 255),
                                  texteImpression("nodept", 255),
                                  texteImpression("typeparticipant", 255),
                                  texteImpression("commentaireepreuve", 255),
                                  texteImpression("categorie", 255),
                                  texteImpression("sexe", 255),
                                  {.name = QStringLiteral("ordreedit"), .type = schema::FieldType::Byte},
                                  {.name = QStringLiteral("dossarddiz"), .type = schema::FieldType::Long}};
    // One print row holds two legs side by side, so the five columns are made twice: nomcourse0 to
    // licence0 for the first leg, nomcourse1 to licence1 for the second.
    for (const char *suffixe : {"0", "1"})
        for (const auto &[nom, taille] :
             {std::pair{"nomcourse", 40}, std::pair{"performance", 12}, std::pair{"nomprenom", 100},
              std::pair{"categoriesexe", 10}, std::pair{"licence", 10}}) {
            const QByteArray champ = QByteArray(nom) + suffixe;
            extra << texteImpression(champ.constData(), taille);
        }
    // The table takes the stored fields of tEngagementEkiden first and the extra columns after
    // them, so a field added to that table in the schema appears here too.
    base.CreerTableImpression(TableImpression::tImprime1, schema::table(QStringLiteral("tEngagementEkiden")).fields,
                              extra);
    base.ecrireLignes(TableImpression::tImprime1, lignes);
    return true;
}

namespace
{
// The column of the entries grid's sort, from the fixed list of its
// columns (the team's name in French order, as the grid sorts it); the team
// entry's number for any other.
QString colonneTriEngagementsEk(const QString &champ)
{
    // A sort column cannot be bound as a query parameter, so its name is joined into the SQL text.
    // Taking it from this table means that the text of the request itself never enters the
    // statement.
    static const QHash<QString, QString> colonnes{
        {QStringLiteral("nomequipe"), QStringLiteral("q.nomequipe") + names::kCollate},
        {QStringLiteral("indiceequipe"), QStringLiteral("q.indiceequipe")},
        {QStringLiteral("categorie"), QStringLiteral("q.categorie")},
        {QStringLiteral("sexe"), QStringLiteral("q.sexe")},
        {QStringLiteral("noclub"), QStringLiteral("q.noclub")},
        {QStringLiteral("typeparticipant"), QStringLiteral("q.typeparticipant")},
        {QStringLiteral("commentaire"), QStringLiteral("e.commentaire")}};
    // The keys above must stay in lower case, since the name is lowered before the look-up:
    // "NomEquipe" is found, while "dossard", which is not listed, sorts by entry number.
    return colonnes.value(champ.toLower(), QStringLiteral("e.noengagement"));
}

// The event's team entries in the order of the entries grid, one row per
// runner's leg by bib (one row without runner for a team entry without
// legs), the nationality as printed.
QList<QVariantMap> engagementsEkiden(Database &db, const printing::PrintRequest &demande)
{
    // The direction applies to the chosen column alone. Sorting by category downwards gives "ORDER
    // BY q.categorie DESC, e.noengagement, c.dossard, c.ordreathlete": the entry number right
    // after it keeps the runners of one team entry together when several share a category.
    const QString sens = demande.triGrille.decroissant ? QStringLiteral(" DESC") : QString();
    // The team's club, category and sex are given names of their own because the runner has
    // columns of the same names, and a row map keeps one value per name.
    QList<QVariantMap> lignes = db.rows(
        QStringLiteral("SELECT q.indiceequipe, q.nomequipe, q.noclub AS noclubequipe, q.categorie AS categorieequipe, "
                       "q.sexe AS sexeequipe, q.typeparticipant, c.dossard, a.nom, a.prenom, a.anneenaissance, "
                       "a.categorie, a.nationalite, a.sexe, a.nolicence, a.noligue, a.nodept, q.noequipe, a.noclub, "
                       "a.codepostal, a.adresse1, a.adresse2, a.ville, c.ordreathlete "
                       "FROM tEngagementEkiden e JOIN tEquipe q ON q.noequipe = e.noequipe "
                       "LEFT JOIN tCompositionRelais c ON c.noengagement = e.noengagement "
                       "LEFT JOIN tAthlete a ON a.noathlete = c.noathlete WHERE e.noepreuvecompetition = ? "
                       "ORDER BY ") +
            colonneTriEngagementsEk(demande.triGrille.champ) + sens +
            QStringLiteral(", e.noengagement, c.dossard, c.ordreathlete"),
        {demande.noEpreuve});
    for (QVariantMap &l : lignes) {
        // A runner without nationality, or a row without runner, gets an empty text instead of a
        // label look-up.
        const QVariant nationalite = l.value(QStringLiteral("nationalite"));
        l.insert(QStringLiteral("nationalite"),
                 nationalite.isNull() ? QString() : reference::GetLibNationalite(nationalite));
    }
    return lignes;
}

// The columns of the entries' print table, in the order of its rows'
// columns, before those of the print.
QList<schema::FieldDef> colonnesEngagementsEkiden()
{
    QList<schema::FieldDef> colonnes;
    // The last two names, nomprenom and equipe, are not read by the query: both callers of this
    // list compute them for each row before writing. A column added to the query needs its place
    // here as well.
    for (const char *nom :
         {"indiceequipe", "nomequipe", "noclubequipe", "categorieequipe", "sexeequipe", "typeparticipant",
          "dossard",      "nom",       "prenom",       "anneenaissance",  "categorie",  "nationalite",
          "sexe",         "nolicence", "noligue",      "nodept",          "noequipe",   "noclub",
          "codepostal",   "adresse1",  "adresse2",     "ville",           "nomprenom",  "equipe"}) {
        const QLatin1String champ(nom);
        // The team index, the bib and the team number are stored as numbers; the other columns,
        // the year of birth included, are text.
        if (champ == QLatin1String("indiceequipe") || champ == QLatin1String("dossard") ||
            champ == QLatin1String("noequipe"))
            colonnes << schema::FieldDef{.name = champ, .type = schema::FieldType::Long};
        else
            colonnes << texteImpression(nom, 255);
    }
    return colonnes;
}
} // namespace

bool PreparerEngagementsEkiden(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                               reports::ReportDesign &etat)
{
    (void)etat;
    // The rows arrive already sorted; the loop below changes their values but not their order.
    QList<QVariantMap> lignes = engagementsEkiden(db, demande);
    if (lignes.isEmpty())
        return false;
    QHash<int, QString> courses;
    // When two races of the event share an edition order, the first one returned gives the leg its
    // name.
    for (const rules::CourseEkiden &c : rules::GetCoursesEkiden(db, demande.noEpreuve))
        if (!courses.contains(c.ordreEdit))
            courses.insert(c.ordreEdit, c.nomCourse);
    for (QVariantMap &l : lignes) {
        // The leg is the runner's position in the team: a bib typed by hand
        // need not end with it.
        const QVariant position = l.take(QStringLiteral("ordreathlete"));
        // Position 7 gives "7 :" and the name of the race of order 7. A row without a position
        // gives " :" and no race name, and a position that no race has keeps its number with an
        // empty name. The position was taken out of the row above because the print table has no
        // such column.
        const QString leg = position.isNull() ? QString() : QString::number(position.toInt());
        l.insert(QStringLiteral("ordre"), leg + QStringLiteral(" :"));
        l.insert(QStringLiteral("nomcourse"), leg.isEmpty() ? QString() : courses.value(leg.toInt()));
        // The names as stored, and the team with its index.
        l.insert(QStringLiteral("nomprenom"), l.value(QStringLiteral("nom")).toString() + QLatin1Char(' ') +
                                                  l.value(QStringLiteral("prenom")).toString());
        l.insert(QStringLiteral("equipe"), l.value(QStringLiteral("nomequipe")).toString() + QLatin1Char(' ') +
                                               l.value(QStringLiteral("indiceequipe")).toString());
    }
    const auto epreuve = db.rows(
        QStringLiteral("SELECT nomepreuve, commentaire FROM tEpreuveCompetitionEk WHERE noepreuvecompetition = ?"),
        {demande.noEpreuve});
    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    // If the event is not found, value(0) yields an empty row, so the title keeps its prefix and
    // the comment is empty.
    base.CreerTableTitre(
        TableImpression::tTitre, printing::EnteteCompetition::lire(db, demande.noCompetition),
        {QStringLiteral("Engagements - ") + epreuve.value(0).value(QStringLiteral("nomepreuve")).toString(),
         epreuve.value(0).value(QStringLiteral("commentaire")).toString()});
    // No stored table serves as a base here: the columns all come from the shared list, followed
    // by the two that this print adds.
    base.CreerTableImpression(TableImpression::tImprime1, {},
                              colonnesEngagementsEkiden()
                                  << texteImpression("ordre", 5) << texteImpression("nomcourse", 100));
    base.ecrireLignes(TableImpression::tImprime1, lignes);
    return true;
}

bool PreparerEtiquettesEkiden(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                              reports::ReportDesign &etat, double taillePolice)
{
    QList<QVariantMap> lignes = engagementsEkiden(db, demande);
    if (lignes.isEmpty())
        return false;
    for (QVariantMap &l : lignes) {
        // The label table has no column for the leg position, so it must leave the row before the
        // writing.
        l.remove(QStringLiteral("ordreathlete"));
        const QString nom = l.value(QStringLiteral("nom")).toString();
        const QString prenom = l.value(QStringLiteral("prenom")).toString();
        // Trimming matters for a team entry without runners: two empty names would otherwise leave
        // a lone space.
        l.insert(QStringLiteral("nomprenom"), (nom + QLatin1Char(' ') + prenom).trimmed());
        // "Relais" with index 2 prints "Relais 2"; without an index the name stands alone, with no
        // trailing space.
        const QString indice = l.value(QStringLiteral("indiceequipe")).toString();
        l.insert(QStringLiteral("equipe"),
                 indice.isEmpty() ? l.value(QStringLiteral("nomequipe")).toString()
                                  : l.value(QStringLiteral("nomequipe")).toString() + QLatin1Char(' ') + indice);
        // The bar code reads the bib as text.
        l.insert(QStringLiteral("dossardtxt"), l.value(QStringLiteral("dossard")).toString().left(10));
    }
    // The label objects are shaped once it is known that there is something to print.
    printing::EtiquettesEngagement::FaconnerEtiquettes(etat, demande.engagements.impTypeEtiq, taillePolice);
    moteur.CreerBaseImpression();
    // The size of dossardtxt matches the ten characters kept above: change both together. Labels
    // have no title table.
    moteur.base().CreerTableImpression(TableImpression::tImprime1, {},
                                       colonnesEngagementsEkiden() << texteImpression("dossardtxt", 10));
    moteur.base().ecrireLignes(TableImpression::tImprime1, lignes);
    return true;
}

// Labels take a route of their own because their preparation needs a font size, which the
// functions registered in the constructor do not receive.
reports::ReportDesign *ImpressionsEkiden::Imprime(printing::cImpression &moteur, const printing::PrintRequest &demande)
{
    if (demande.code != printing::TypeImpression::EngagementEpreuve || demande.engagements.impSpecif != 3)
        return printing::ImpressionsPreparees::Imprime(moteur, demande);
    // The bib labels of the runners.
    const printing::EtiquettesEngagement::Choix choix = m_etiquettes->choisir(demande.engagements);
    // Declared outside the block so that the result outlives the wait indicator, which ends with
    // the block, before any message box is shown.
    bool prepare = false;
    {
        printing::AttenteImpression attente(m_ui, QStringLiteral("Préparation de l'impression des engagements."));
        prepare = PreparerEtiquettesEkiden(m_db, moteur, demande, *choix.etat, choix.taillePolice);
    }
    if (!prepare) {
        m_ui.message(printing::kAucuneDonnee, Buttons::Ok, Icon::Information);
        // A null design tells the caller that nothing was prepared.
        return nullptr;
    }
    return choix.etat;
}

bool PreparerQualifiesEkiden(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                             reports::ReportDesign &etat)
{
    const bool competition = demande.portee == printing::Portee::Competition;
    // One of the two scope numbers is filled and the other keeps its default, which selects either
    // the whole competition or a single event.
    rules::PorteeEquipesEkiden portee{.criteres = demande.criteresEquipes};
    if (competition)
        portee.noCompetition = demande.noCompetition;
    else
        portee.noEpreuveEk = demande.noEpreuve;
    // The test is on the team entries in scope, not on the qualified ones: an event with entries
    // but no qualified team still gets its sheet, with a count of zero.
    if (rules::GetEquipesEkiden(db, portee).isEmpty())
        return false;
    const rules::FeuilleQualifEkiden feuille = rules::LignesQualifiesEkiden(db, portee, demande.triCriteres);

    // The event's name belongs to the second choice alone, as the concatenation binds tighter than
    // the conditional.
    QString titre = competition ? QStringLiteral("Qualification sur la compétition")
                                : QStringLiteral("Qualification sur : ") +
                                      db.scalar(QStringLiteral("SELECT NomEpreuve FROM tEpreuveCompetitionEk "
                                                               "WHERE NoEpreuveCompetition = ?"),
                                                {demande.noEpreuve})
                                          .toString();
    titre += printing::suffixeNiveauQualif(db.scalar(
        QStringLiteral("SELECT NiveauCompet FROM tCompetition WHERE NoCompetition = ?"), {demande.noCompetition}));

    // The sheet lists teams alone: no race line, no athletes and no teams'
    // heading; the design names each Ekiden event above its conditions.
    etat.setSuppress(QStringLiteral("Section1"), !competition);
    etat.setSuppress(QStringLiteral("Section3"), true);
    etat.setSuppress(QStringLiteral("Section11"), true);
    etat.setSuppress(QStringLiteral("Section12"), true);

    QList<QVariantMap> epreuves = feuille.epreuves;
    // Counts the qualified teams of each event through the race number they share. With teams on
    // races 12, 12 and 15, the row of race 12 receives 2 and that of race 15 receives 1.
    for (QVariantMap &e : epreuves) {
        const QVariant noCourse = e.value(QStringLiteral("nocourse"));
        qint32 n = 0;
        for (const QVariantMap &q : feuille.equipes)
            n += q.value(QStringLiteral("nocourse")) == noCourse ? 1 : 0;
        e.insert(QStringLiteral("nbequipesq"), n);
    }

    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    base.CreerTableTitre(TableImpression::tTitre, printing::EnteteCompetition::lire(db, demande.noCompetition),
                         {titre});
    base.CreerTableImpression(TableImpression::tImprime1, schema::table(QStringLiteral("tCourse")).fields,
                              {texteImpression("NomEpreuve", 255),
                               texteImpression("condqualifEq", 10),
                               schema::FieldDef::memo(QStringLiteral("condqualifInd")),
                               texteImpression("condqualif", 255),
                               {.name = QStringLiteral("nbequipesq"), .type = schema::FieldType::Long}});
    // Created with its columns but given no rows, as this sheet has no athletes to list.
    base.CreerTableImpression(TableImpression::tImprime12, {}, printing::champsQualifies());
    base.CreerTableImpression(TableImpression::tImprime2, {}, printing::champsEquipesQualifiees());
    // Teams are linked to their event by race number, so that number must be unique: two event
    // rows with the same one would both claim the same teams. The index is made while the table is
    // empty, so a duplicate is refused as it is written.
    base.bdd().exec(QStringLiteral("CREATE UNIQUE INDEX KeyCourse ON tImprime1 (NOCOURSE)"));
    base.ecrireLignes(TableImpression::tImprime1, epreuves);
    base.ecrireLignes(TableImpression::tImprime2, feuille.equipes);
    return true;
}

} // namespace qp::ekiden
