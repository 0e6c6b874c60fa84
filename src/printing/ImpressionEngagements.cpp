/*
 * Prints the individual entries of one event or a whole competition, as lists or as bib labels.
 * Imprime leads: it picks a report design, runs the entries query, has one of the two Prepare
 * methods shape the design and create the print tables, then copies the rows into tImprime1 within
 * one transaction. Rows are written by position, so the query's select list, the field list and
 * the value appended to each row must keep one common order. The designs are cached and shared
 * between prints, which is why texts, widths and section visibility are set again from each
 * request. Bib limits and category lists are answered separately, straight from the database.
 */
#include "printing/ImpressionEngagements.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/FormatsEtiquette.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "reference/CategoryList.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qp::printing
{

namespace
{
using schema::FieldDef;
using schema::FieldType;

// Twips between the end of the total line's label and its count.
constexpr int kMargeTotal = 60;

// The columns of the entries print query, in its order.
QList<FieldDef> champsEngagements()
{
    // Text fields are 255 characters wide unless a size is given; the fields of size 3 receive
    // "Oui", "Non" or nothing, which just fit.
    auto t = [](const char *nom, int taille = 255) { return FieldDef::text(QLatin1String(nom), taille, true); };
    auto n = [](const char *nom) { return FieldDef::of(QLatin1String(nom), FieldType::Long); };
    // This order must match the select list of GetReqImpressionEngagement: Imprime appends the
    // values by index, so a column added on one side alone shifts all those after it. The Prepare
    // methods add one more field behind VILLE, and Imprime appends its value last.
    return {n("DOSSARD"),
            t("NomPrenom"),
            t("NATIONALITE"),
            t("CATEGORIE"),
            t("SEXE"),
            t("NOCLUB"),
            t("ANNEENAISSANCE"),
            t("NOLIGUE"),
            t("NODEPT"),
            t("Equipe"),
            t("NOLICENCE"),
            t("TYPEENGAGEMENT"),
            t("HC", 3),
            t("NOMEPREUVE"),
            n("NOENGAGEMENT"),
            t("COMMENTAIRE"),
            t("TYPEPARTICIPANT"),
            t("COTISATIONPAYE", 3),
            t("CERTIFMEDICALFOURNI", 3),
            t("INVITE", 3),
            t("commentaireengagement"),
            t("CODEPOSTAL"),
            t("ADRESSE1"),
            t("ADRESSE2"),
            t("VILLE")};
}

// The entries grid's columns as the print query reads them: a fixed list,
// the grid's own fields; the names in French order, as the grid sorts them.
struct ColonneTriEngagement {
    // Compared with a name already put in lower case, so an entry written with a capital here
    // would not match.
    QLatin1StringView champ;
    // Goes into the ORDER BY as it stands, so its table has to be one that the entries query
    // joins.
    QLatin1StringView colonne;
    // True for names of people and teams, whose sort needs the collation suffix; codes, numbers
    // and flags sort without it.
    bool nom = false;
};
// The requested field is only looked up in this table and is not itself copied into the SQL. A
// grid column that has to sort the print therefore needs a row here, or the print falls back to
// bib order.
constexpr ColonneTriEngagement kColonnesTriEngagement[] = {
    {QLatin1StringView("dossard"), QLatin1StringView("tEngagement_Individuel.dossard")},
    {QLatin1StringView("nolicence"), QLatin1StringView("tAthlete.nolicence")},
    {QLatin1StringView("nom"), QLatin1StringView("tAthlete.nom"), true},
    {QLatin1StringView("prenom"), QLatin1StringView("tAthlete.prenom"), true},
    {QLatin1StringView("anneenaissance"), QLatin1StringView("tAthlete.anneenaissance")},
    {QLatin1StringView("sexe"), QLatin1StringView("tAthlete.sexe")},
    {QLatin1StringView("categorie"), QLatin1StringView("tAthlete.categorie")},
    {QLatin1StringView("nationalite"), QLatin1StringView("tAthlete.nationalite")},
    {QLatin1StringView("nodept"), QLatin1StringView("tAthlete.nodept")},
    {QLatin1StringView("noligue"), QLatin1StringView("tAthlete.noligue")},
    {QLatin1StringView("typelicence"), QLatin1StringView("tAthlete.typelicence")},
    {QLatin1StringView("pratiquant"), QLatin1StringView("tAthlete.pratiquant")},
    {QLatin1StringView("codeetranger"), QLatin1StringView("tAthlete.codeetranger")},
    {QLatin1StringView("nomequipe"), QLatin1StringView("tEquipe.nomequipe"), true},
    {QLatin1StringView("indiceequipe"), QLatin1StringView("tEquipe.indiceequipe")},
    {QLatin1StringView("typeparticipant"), QLatin1StringView("tEquipe.typeparticipant")},
    {QLatin1StringView("commentaire"), QLatin1StringView("tEngagement_Individuel.commentaire")},
    {QLatin1StringView("hc"), QLatin1StringView("tEngagement_Individuel.hc")},
    {QLatin1StringView("typeengagement"), QLatin1StringView("tEngagement_Individuel.typeengagement")},
    {QLatin1StringView("perfengagement"), QLatin1StringView("tEngagement_Individuel.perfengagement")},
    {QLatin1StringView("perfengagementn"), QLatin1StringView("tEngagement_Individuel.perfengagementn")},
    {QLatin1StringView("cotisationpaye"), QLatin1StringView("tEngagement_Individuel.cotisationpaye")},
    {QLatin1StringView("certifmedicalfourni"), QLatin1StringView("tEngagement_Individuel.certifmedicalfourni")},
    {QLatin1StringView("invite"), QLatin1StringView("tEngagement_Individuel.invite")},
    {QLatin1StringView("noengagement"), QLatin1StringView("tEngagement_Individuel.noengagement")},
};

// The order of the entries grid, by its column's field: the club column
// by the name of the athlete's real club, the club the print reads; the bib
// for a field the grid does not have.
QString colonneTriEngagements(const QString &champ)
{
    // Field names are matched without regard to case: "NomEquipe" becomes "nomequipe" and finds
    // its row.
    const QString c = champ.toLower();
    if (c == QLatin1String("nomclub"))
        return QStringLiteral("tClub.nomclub") + names::kCollate;
    // "Nom" gives tAthlete.nom followed by the collation, "HC" gives tEngagement_Individuel.hc
    // alone. The caller adds DESC behind the result, so the collation has to be part of the text
    // returned here.
    for (const ColonneTriEngagement &t : kColonnesTriEngagement)
        if (c == t.champ)
            return QString(t.colonne) + (t.nom ? QString(names::kCollate) : QString());
    return QStringLiteral("tEngagement_Individuel.dossard");
}

// Guards Imprime: with another print code it returns before a design is loaded or a query is run.
bool entries(const PrintRequest &demande)
{
    return demande.code == TypeImpression::EngagementEpreuve || demande.code == TypeImpression::EngagementCompetition;
}

// "Oui" for a set flag, "Non" otherwise, as the disputes list prints them.
QVariant ouiNon(const QVariant &v)
{
    return Database::fromStored(v) ? QStringLiteral("Oui") : QStringLiteral("Non");
}

} // namespace

// Both references are kept for the object's lifetime, so the database and the interaction must
// outlive it. The label helper works on the same database.
ImpressionEngagements::ImpressionEngagements(Database &db, Interaction &ui)
    : m_db(db), m_ui(ui), m_etiquettes(std::make_unique<EtiquettesEngagement>(db))
{
}

ImpressionEngagements::~ImpressionEngagements() = default;

// Loads a design the first time its name is asked for and hands out the same one afterwards, with
// whatever the last print set on it. The pointer belongs to m_etats, so callers must not delete
// it.
reports::ReportDesign *ImpressionEngagements::etatNomme(const QString &nom)
{
    // The lookup inserts an empty pointer for a new name, and the reference lets the load fill
    // that same entry. If the load yields nothing, the entry stays empty and the next call tries
    // again.
    auto &etat = m_etats[nom];
    if (!etat)
        etat = reports::ReportDesign::loadNamed(nom);
    return etat.get();
}

// Read from the competition at each call, so a changed setting counts from the next print. The
// query and the column heading both combine it with isFiltreImpressionEquipe; the two tests must
// stay alike, or the heading would not describe the column.
bool ImpressionEngagements::libellesClub(const PrintRequest &demande) const
{
    return Database::fromStored(m_db.scalar(
        QStringLiteral("SELECT implibclubmsl FROM tCompetition WHERE nocompetition = ?"), {demande.noCompetition}));
}

// Builds the statement without running it. The placeholders are positional: the scope's number
// comes first, then the parameters of the dialog's condition, so text and parameters must be
// appended in the same order.
SqlStatement ImpressionEngagements::GetReqImpressionEngagement(const PrintRequest &demande) const
{
    const OptionsEngagements &options = demande.engagements;
    const SqlStatement &filtre = demande.filtre;
    // The print label of the athlete's real club (a transferred athlete's
    // own, whatever team he runs for) stands for the team when the
    // competition prints club labels and the team column is not asked with
    // its number.
    const bool club = libellesClub(demande) && !options.isFiltreImpressionEquipe;
    // Joining a NULL with || gives NULL, hence a COALESCE on each part. Team "AC" with number 2
    // gives "AC 2"; an entry without a team gives a single space.
    const QString equipe = QStringLiteral("(COALESCE(tEquipe.nomequipe, '') || ' ' || "
                                          "COALESCE(CAST(tEquipe.indiceequipe AS TEXT), ''))");
    // Even when club labels are asked for, a club with an empty or null label, or an athlete
    // without a club row, falls back to the team's name and number instead of leaving the column
    // blank.
    const QString colonneEquipe =
        club ? QStringLiteral("CASE WHEN COALESCE(tClub.libimpclubmsl, '') <> '' THEN tClub.libimpclubmsl ELSE ") +
                   equipe + QStringLiteral(" END")
             : equipe;
    SqlStatement s;
    // The event is an inner join, since the scope is tested on it; athlete, team and club are left
    // joins, so an entry that lacks one of them is still printed. The aliases matter beyond the
    // report: Imprime finds the columns to convert by alias, and the team sort uses Equipe.
    s.sql =
        QStringLiteral("SELECT tEngagement_Individuel.dossard AS DOSSARD, "
                       "COALESCE(tAthlete.nom, '') || ' ' || COALESCE(tAthlete.prenom, '') AS NomPrenom, "
                       "tAthlete.nationalite AS NATIONALITE, tAthlete.categorie AS CATEGORIE, tAthlete.sexe AS SEXE, "
                       "tAthlete.noclub AS NOCLUB, tAthlete.anneenaissance AS ANNEENAISSANCE, "
                       "tAthlete.noligue AS NOLIGUE, tAthlete.nodept AS NODEPT, ") +
        colonneEquipe +
        QStringLiteral(
            " AS Equipe, tAthlete.nolicence AS NOLICENCE, "
            "tEngagement_Individuel.typeengagement AS TYPEENGAGEMENT, tEngagement_Individuel.hc AS HC, "
            "tEpreuveCompetitionInd.nomepreuve AS NOMEPREUVE, "
            "tEngagement_Individuel.noengagement AS NOENGAGEMENT, "
            "tEpreuveCompetitionInd.commentaire AS COMMENTAIRE, tEquipe.typeparticipant AS TYPEPARTICIPANT, "
            "tEngagement_Individuel.cotisationpaye AS COTISATIONPAYE, "
            "tEngagement_Individuel.certifmedicalfourni AS CERTIFMEDICALFOURNI, "
            "tEngagement_Individuel.invite AS INVITE, "
            "tEngagement_Individuel.commentaire AS commentaireengagement, tAthlete.codepostal AS CODEPOSTAL, "
            "tAthlete.adresse1 AS ADRESSE1, tAthlete.adresse2 AS ADRESSE2, tAthlete.ville AS VILLE "
            "FROM tEngagement_Individuel INNER JOIN tEpreuveCompetitionInd ON "
            "tEpreuveCompetitionInd.noepreuvecompetition = tEngagement_Individuel.noepreuvecompetition "
            "LEFT JOIN tAthlete ON tAthlete.noathlete = tEngagement_Individuel.noathlete "
            "LEFT JOIN tEquipe ON tEquipe.noequipe = tEngagement_Individuel.noequipe "
            "LEFT JOIN tClub ON tClub.noclub = tAthlete.noclubreel WHERE ");
    // The competition's number is only known to the event table, while a single event is matched
    // directly on the entry.
    if (demande.competitionEntiere()) {
        s.sql += QStringLiteral("tEpreuveCompetitionInd.nocompetition = ?");
        s.params << demande.noCompetition;
    } else {
        s.sql += QStringLiteral("tEngagement_Individuel.noepreuvecompetition = ?");
        s.params << demande.noEpreuve;
    }
    // The parentheses keep an OR inside the dialog's condition within the scope: without them
    // "scope AND a OR b" would also bring in the entries of other events that satisfy b. A blank
    // condition adds neither text nor parameters.
    if (!filtre.sql.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND (") + filtre.sql + QLatin1Char(')');
        s.params += filtre.params;
    }
    // The rows of one group of a list follow one another, in the grid's
    // order inside; labels have no groups: the grid's order alone.
    QStringList ordre;
    const bool etiquettes = options.impSpecif == 3;
    // Category wins over team when both are set, and the event is the default. The Rupture formula
    // in PrepareImpressionEngagementInd follows the same precedence. The event's number comes
    // after its name so that two events with the same name are not mixed.
    if (!etiquettes && options.triImpressionCateg)
        ordre << QStringLiteral("tAthlete.categorie, tAthlete.sexe");
    else if (!etiquettes && options.triImpressionEquipe)
        ordre << QStringLiteral("Equipe") + names::kCollate;
    else if (!etiquettes)
        ordre << QStringLiteral("tEpreuveCompetitionInd.nomepreuve") + names::kCollate +
                     QStringLiteral(", tEpreuveCompetitionInd.noepreuvecompetition");
    // Then the entries grid's order (ChampTri, TriDecroissant), the entry as
    // the grid's tie-break; the dialog's sort plays no part.
    ordre << colonneTriEngagements(demande.triGrille.champ) +
                 (demande.triGrille.decroissant ? QStringLiteral(" DESC") : QString())
          << QStringLiteral("tEngagement_Individuel.noengagement");
    // DESC touches the grid's column alone; groups and tie-break stay ascending. Labels sorted by
    // descending bib end with "ORDER BY tEngagement_Individuel.dossard DESC,
    // tEngagement_Individuel.noengagement".
    s.sql += QStringLiteral(" ORDER BY ") + ordre.join(QStringLiteral(", "));
    return s;
}

// Joins a prefix chosen by variant, the scope and the filters of the dialog. Variant 0 on the
// event "100 m" with category "CA" and sex "F" gives "Engagements : 100 m (CA - F)"; without
// filters the parentheses are left out.
QString ImpressionEngagements::titre(const PrintRequest &demande) const
{
    const OptionsEngagements &options = demande.engagements;
    QString prefixe;
    switch (options.impSpecif) {
    case 2:
        prefixe = QStringLiteral("Litiges : ");
        break;
    case 4:
        prefixe = QStringLiteral("Engagés non présents dans les résultats :");
        break;
    default:
        prefixe = QStringLiteral("Engagements : ");
        break;
    }
    const QString portee =
        demande.competitionEntiere()
            ? QStringLiteral(" sur la compétition")
            : m_db.scalar(
                      QStringLiteral("SELECT nomepreuve FROM tEpreuveCompetitionInd WHERE noepreuvecompetition = ?"),
                      {demande.noEpreuve})
                  .toString();
    QString f = options.impFiltreCategorie;
    if (!options.impFiltreSexe.isEmpty())
        f += QStringLiteral(" - ") + options.impFiltreSexe;
    return prefixe + portee + (f.isEmpty() ? QString() : QStringLiteral(" (") + f + QLatin1Char(')'));
}

// Has to run before a row is written, since it creates the print base with tTitre and tImprime1.
// Its changes to the design remain in the cache, so each setting is written for both outcomes of
// its option instead of only when the option is on.
void ImpressionEngagements::PrepareImpressionEngagementInd(cImpression &moteur, const PrintRequest &demande,
                                                           reports::ReportDesign &etat)
{
    const OptionsEngagements &options = demande.engagements;
    // Variants 0 and 4 share the design CrptEngagement_Ind and differ in the wording of its total
    // line. Variants 1 and 2 use other designs, whose objects are not touched here.
    if (options.impSpecif == 0 || options.impSpecif == 4) {
        const bool absents = options.impSpecif == 4;
        const QString texte = absents ? QStringLiteral("Nombre d'engagés non présents dans les résultats :")
                                      : QStringLiteral("Nombre d'engagés :");
        etat.SetText(QStringLiteral("Texte27"), texte);
        // The label as wide as its text, with room for a screen's wider
        // hinted glyphs, so that the count never covers its end. Set each
        // time: the design is kept from one print to the next.
        const reports::ReportObject *libelle = etat.object(QStringLiteral("Texte27"));
        // The order matters: text, then width, then the position of what follows, each read from
        // the object just changed. A text measured at 1600 twips gives a width of 1600 + 200 + 60
        // = 1860; with the label's left at 100, the count starts at 1960. The design must contain
        // these objects, as their pointers are used directly.
        const int largeur = reports::textWidth(libelle->font, texte);
        etat.setWidth(QStringLiteral("Texte27"), largeur + largeur / 8 + kMargeTotal);
        etat.setLeft(QStringLiteral("Champ8"), libelle->left + libelle->width);
        const reports::ReportObject *compte = etat.object(QStringLiteral("Champ8"));
        etat.setLeft(QStringLiteral("Champ25"), compte->left + compte->width);
    }
    // Groups on the value the query sorts by first. A formula on any other value would open a new
    // group each time that value changed between two neighbouring rows.
    etat.setFormula(QStringLiteral("Rupture"),
                    options.triImpressionCateg    ? QStringLiteral("{tImprime1.CATEGORIE} & \" \" & {tImprime1.SEXE}")
                    : options.triImpressionEquipe ? QStringLiteral("{tImprime1.EQUIPE}")
                                                  : QStringLiteral("{tImprime1.NOMEPREUVE}"));
    // Same test as for the Equipe column in the query: "Club / Equipe" when club labels may
    // replace the team, otherwise the team with its number.
    etat.SetText(QStringLiteral("Texte8"), libellesClub(demande) && !options.isFiltreImpressionEquipe
                                               ? QStringLiteral("Club / Equipe")
                                               : QStringLiteral("Equipe (avec n°)"));
    etat.SetText(QStringLiteral("Texte19"), etat.Text(QStringLiteral("Texte8")));
    // A single event sorted neither by category nor by team forms one group only. Section1 is
    // shown when there are groups and Section5 when there are none, so one of the two is always
    // hidden.
    const bool groupe = demande.competitionEntiere() || options.triImpressionCateg || options.triImpressionEquipe;
    etat.setSuppress(QStringLiteral("Section1"), !groupe);
    etat.setSuppress(QStringLiteral("Section5"), groupe);
    // Sections 8 and 6 exclude each other: the page break option shows Section6, its absence
    // Section8.
    etat.setSuppress(QStringLiteral("Section8"), options.triImpressionSautPageEquipe);
    etat.setSuppress(QStringLiteral("Section6"), !options.triImpressionSautPageEquipe);

    // The print base must exist before base() is asked to create tables in it.
    moteur.CreerBaseImpression();
    moteur.base().CreerTableTitre(TableImpression::tTitre, EnteteCompetition::lire(m_db, demande.noCompetition),
                                  {titre(demande)});
    // The field sautpageequipe comes last because Imprime appends its value after the query's
    // columns.
    moteur.base().CreerTableImpression(
        TableImpression::tImprime1, {},
        champsEngagements() + QList<FieldDef>{FieldDef::of(QStringLiteral("sautpageequipe"), FieldType::Boolean)});
}

// Labels need no title table. The extra field dossardtxt holds the bib as text, and its width of
// 10 is the length at which Imprime cuts the value.
void ImpressionEngagements::PrepareImpressionEngagementEtiquette(cImpression &moteur, const PrintRequest &demande,
                                                                 reports::ReportDesign &etat, double d)
{
    EtiquettesEngagement::FaconnerEtiquettes(etat, demande.engagements.impTypeEtiq, d);
    moteur.CreerBaseImpression();
    moteur.base().CreerTableImpression(TableImpression::tImprime1, {},
                                       champsEngagements() +
                                           QList<FieldDef>{FieldDef::text(QStringLiteral("dossardtxt"), 10, true)});
}

// Returns null for a code it does not print and for a request without entries. Otherwise the
// design returned is one kept for later prints, so the caller uses it without owning it, and the
// next print of the same variant will reshape it.
reports::ReportDesign *ImpressionEngagements::Imprime(cImpression &moteur, const PrintRequest &demande)
{
    if (!entries(demande))
        return nullptr;
    const OptionsEngagements &options = demande.engagements;
    const bool etiquettes = options.impSpecif == 3;
    reports::ReportDesign *etat = nullptr;
    double taillePolice = 0;
    if (etiquettes) {
        const EtiquettesEngagement::Choix choix = m_etiquettes->choisir(options);
        etat = choix.etat;
        taillePolice = choix.taillePolice;
    } else if (options.impSpecif == 1) {
        etat = etatNomme(QStringLiteral("CrptEngagement_Ind_Affich"));
    } else if (options.impSpecif == 2) {
        etat = etatNomme(QStringLiteral("crptEngagement_Ind_Litige"));
    } else {
        etat = etatNomme(QStringLiteral("CrptEngagement_Ind"));
    }

    const SqlStatement req = GetReqImpressionEngagement(demande);
    QSqlQuery q = m_db.query(req.sql, req.params);
    // This first step both tests for an empty result and fetches the first row, which is why the
    // copy below is a do-while loop. With no entries the user gets a message and no print base is
    // created.
    if (!q.next()) {
        m_ui.message(kAucuneDonnee, Buttons::Ok, Icon::Information);
        return nullptr;
    }
    AttenteImpression attente(m_ui, QStringLiteral("Préparation de l'impression des engagements."));
    if (etiquettes)
        PrepareImpressionEngagementEtiquette(moteur, demande, *etat, taillePolice);
    else
        PrepareImpressionEngagementInd(moteur, demande, *etat);

    BaseImpression &base = moteur.base();
    // The transaction is opened on the print base and not on the competition's database, which is
    // only read here.
    Transaction t(base.bdd());
    auto table = base.ecrire(TableImpression::tImprime1);
    const QSqlRecord record = q.record();
    const int nChamps = record.count();
    // Positions are looked up once, before the loop. indexOf gives -1 for an unknown name, so an
    // alias renamed in the query would leave its column copied unconverted.
    const int iNationalite = record.indexOf(QStringLiteral("NATIONALITE"));
    const int iHc = record.indexOf(QStringLiteral("HC"));
    const int iDossard = record.indexOf(QStringLiteral("DOSSARD"));
    const QList<int> drapeaux = {record.indexOf(QStringLiteral("COTISATIONPAYE")),
                                 record.indexOf(QStringLiteral("CERTIFMEDICALFOURNI")),
                                 record.indexOf(QStringLiteral("INVITE"))};
    const QVariant saut = Database::toStored(options.triImpressionSautPageEquipe);
    do {
        QVariantList ligne;
        ligne.reserve(nChamps + 1);
        for (int i = 0; i < nChamps; ++i) {
            const QVariant v = q.value(i);
            // Stored values become printed words: the nationality code its label, HC "Oui" or
            // blank, the three flags "Oui" or "Non". HC is kept apart from the flags because an
            // entry without it must show nothing.
            if (i == iNationalite)
                ligne << reference::GetLibNationalite(v);
            else if (i == iHc)
                ligne << (Database::fromStored(v) ? QStringLiteral("Oui") : QString(""));
            else if (drapeaux.contains(i))
                ligne << ouiNon(v);
            else
                ligne << v;
        }
        // Fills the field added behind the query's columns: for a label the bib as text, 125
        // giving "125", and for a list the page break option, the same on each row.
        ligne << (etiquettes ? QVariant(q.value(iDossard).toString().left(10)) : saut);
        table->ajouterLigne(ligne);
    } while (q.next());
    t.commit();
    return etat;
}

namespace
{
// The lowest or highest bib of the request's entries: of the event, within
// this workstation's bib range when one is in force, or of every individual
// event of the competition. The competition's list starts from all its bibs:
// the first event's range would leave the other events' entries out.
QVariant dossardExtremeEngages(Database &db, const PrintRequest &demande, rules::Extremum sens)
{
    // The pair holds the event's number, then the competition's, with 0 for the one that does not
    // apply. The workstation's bib range is passed for an event only.
    const std::optional<qint32> dossard =
        demande.competitionEntiere()
            ? (sens == rules::Extremum::Min ? rules::GetMinDossard(db, {0, demande.noCompetition})
                                            : rules::GetMaxDossard(db, {0, demande.noCompetition}))
            : (sens == rules::Extremum::Min ? rules::GetMinDossard(db, {demande.noEpreuve, 0}, demande.plageDossards)
                                            : rules::GetMaxDossard(db, {demande.noEpreuve, 0}, demande.plageDossards));
    // Without a bib the result is an invalid QVariant, which the caller can tell from a bib
    // numbered 0.
    return dossard ? QVariant(*dossard) : QVariant();
}
} // namespace

QVariant ImpressionEngagements::GetMinDossard(const PrintRequest &demande) const
{
    return dossardExtremeEngages(m_db, demande, rules::Extremum::Min);
}

QVariant ImpressionEngagements::GetMaxDossard(const PrintRequest &demande) const
{
    return dossardExtremeEngages(m_db, demande, rules::Extremum::Max);
}

// Reads the request's event whatever its scope, and always as an individual event. An event
// without categories gives an empty list, not an empty optional.
std::optional<QList<reference::CategorieListee>>
ImpressionEngagements::GetCategoriesEpreuve(const PrintRequest &demande) const
{
    return CategoriesEngagees(m_db, demande.noEpreuve, false);
}

QList<reference::CategorieListee> CategoriesEngagees(Database &db, qint32 noEpreuve, bool ekiden)
{
    // Both chains end in tAthlete, so one query serves the two kinds of event. A relay entry
    // reaches its runners through tCompositionRelais, an individual entry names its athlete
    // directly.
    const QString athletes =
        ekiden ? QStringLiteral("tEngagementEkiden INNER JOIN tCompositionRelais ON tCompositionRelais.noengagement = "
                                "tEngagementEkiden.noengagement INNER JOIN tAthlete ON tAthlete.noathlete = "
                                "tCompositionRelais.noathlete")
               : QStringLiteral("tEngagement_Individuel INNER JOIN tAthlete ON tAthlete.noathlete = "
                                "tEngagement_Individuel.noathlete");
    const QString epreuve = ekiden ? QStringLiteral("tEngagementEkiden.noepreuvecompetition")
                                   : QStringLiteral("tEngagement_Individuel.noepreuvecompetition");
    QList<reference::CategorieListee> out;
    // Grouping gives one row per category however many athletes or tCategorie rows share it; if
    // those rows hold 0 and 1 for vx, MAX keeps 1. A category missing from tCategorie is still
    // listed, with both flags at 0, while athletes without a category are skipped.
    for (const QVariantMap &r :
         db.rows(QStringLiteral("SELECT tAthlete.categorie AS categorie, MAX(COALESCE(tCategorie.vx, 0)) AS vx, "
                                "MAX(COALESCE(tCategorie.mx, 0)) AS mx FROM %1 LEFT JOIN tCategorie ON "
                                "tCategorie.categorie = tAthlete.categorie WHERE %2 = ? AND "
                                "COALESCE(tAthlete.categorie, '') <> '' GROUP BY tAthlete.categorie "
                                "ORDER BY MIN(tCategorie.ordre), tAthlete.categorie")
                     .arg(athletes, epreuve),
                 {noEpreuve}))
        out << reference::CategorieListee{r.value(QStringLiteral("categorie")).toString(),
                                          Database::fromStored(r.value(QStringLiteral("vx"))),
                                          Database::fromStored(r.value(QStringLiteral("mx")))};
    return out;
}

} // namespace qp::printing
