#include "printing/ImpressionEngagements.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/FormatsEtiquette.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"
#include "reference/CategoryList.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qp::printing
{

namespace
{
using schema::FieldDef;
using schema::FieldType;

constexpr int kAucunFormat = 913;

// The columns of the entries print query, in its order.
QList<FieldDef> champsEngagements()
{
    auto t = [](const char *nom, int taille = 255) { return FieldDef::text(QLatin1String(nom), taille, true); };
    auto n = [](const char *nom) { return FieldDef::of(QLatin1String(nom), FieldType::Long); };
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

QString colonneTri(TriEngagement tri)
{
    switch (tri) {
    case TriEngagement::Dossard:
        return QStringLiteral("tEngagement_Individuel.dossard");
    case TriEngagement::NomPrenom:
        return QStringLiteral("tAthlete.nom %1, tAthlete.prenom");
    case TriEngagement::Categorie:
        return QStringLiteral("tAthlete.categorie %1, tAthlete.sexe");
    case TriEngagement::Equipe:
        return QStringLiteral("tEquipe.nomequipe %1, tEquipe.indiceequipe");
    case TriEngagement::NoLicence:
        return QStringLiteral("tAthlete.nolicence");
    case TriEngagement::NoEngagement:
        return QStringLiteral("tEngagement_Individuel.noengagement");
    }
    return QStringLiteral("tEngagement_Individuel.dossard");
}

// "Oui" for a set flag, "Non" otherwise, as the disputes list prints them.
QVariant ouiNon(const QVariant &v)
{
    return Database::fromStored(v) ? QStringLiteral("Oui") : QStringLiteral("Non");
}

} // namespace

ImpressionEngagements::ImpressionEngagements(Database &db, Interaction &ui, qint32 noEpreuve)
    : m_db(db), m_ui(ui), m_noEpreuve(noEpreuve)
{
}

ImpressionEngagements::~ImpressionEngagements() = default;

void ImpressionEngagements::DemandeImpression(cImpression &moteur, TypeImpression code, qint32 noCompet)
{
    if (code != TypeImpression::EngagementEpreuve && code != TypeImpression::EngagementCompetition)
        return;
    m_code = code;
    m_noCompet = code == TypeImpression::EngagementCompetition ? noCompet : 0;
    moteur.ImpOnCompet = code == TypeImpression::EngagementCompetition;
    moteur.Imprime(*this);
}

void ImpressionEngagements::AffecterOptionsImpression(const OptionsImpression &options)
{
    if (options.engagements)
        m_options = *options.engagements;
}

reports::ReportDesign *ImpressionEngagements::etatNomme(const QString &nom)
{
    auto &etat = m_etats[nom];
    if (!etat)
        etat = reports::ReportDesign::loadNamed(nom);
    return etat.get();
}

reports::ReportDesign *ImpressionEngagements::GetEtatEtiquette(const QVariant &tailleEtiq)
{
    const std::optional<QString> nom = etatEtiquette(tailleEtiq);
    return nom ? etatNomme(*nom) : nullptr;
}

bool ImpressionEngagements::libellesClub() const
{
    return Database::fromStored(m_db.scalar(
        QStringLiteral("SELECT tCompetition.implibclubmsl FROM tCompetition INNER JOIN tEpreuveCompetitionInd ON "
                       "tEpreuveCompetitionInd.nocompetition = tCompetition.nocompetition WHERE "
                       "tEpreuveCompetitionInd.noepreuvecompetition = ?"),
        {m_noEpreuve}));
}

SqlStatement ImpressionEngagements::GetReqImpressionEngagement(qint32 noCompet, const SqlStatement &filtre) const
{
    // The club's print label stands for the team when the competition prints
    // club labels and the team column is not asked with its number.
    const bool club = libellesClub() && !m_options.isFiltreImpressionEquipe;
    const QString equipe = QStringLiteral("(COALESCE(tEquipe.nomequipe, '') || ' ' || "
                                          "COALESCE(CAST(tEquipe.indiceequipe AS TEXT), ''))");
    const QString colonneEquipe =
        club ? QStringLiteral("CASE WHEN COALESCE(tClub.libimpclubmsl, '') <> '' THEN tClub.libimpclubmsl ELSE ") +
                   equipe + QStringLiteral(" END")
             : equipe;
    SqlStatement s;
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
            "LEFT JOIN tClub ON tClub.noclub = tEquipe.noclub WHERE ");
    if (noCompet != 0) {
        s.sql += QStringLiteral("tEpreuveCompetitionInd.nocompetition = ?");
        s.params << noCompet;
    } else {
        s.sql += QStringLiteral("tEngagement_Individuel.noepreuvecompetition = ?");
        s.params << m_noEpreuve;
    }
    if (!filtre.sql.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND (") + filtre.sql + QLatin1Char(')');
        s.params += filtre.params;
    }
    // The rows of one group follow one another, in the grid's order inside.
    QStringList ordre;
    if (m_options.triImpressionCateg)
        ordre << QStringLiteral("tAthlete.categorie, tAthlete.sexe");
    else if (m_options.triImpressionEquipe)
        ordre << QStringLiteral("Equipe");
    else
        ordre << QStringLiteral("tEpreuveCompetitionInd.nomepreuve, tEpreuveCompetitionInd.noepreuvecompetition");
    const QString sens = TriDecroissant ? QStringLiteral("DESC") : QString();
    QString colonne = colonneTri(ChampTri);
    colonne = colonne.contains(QStringLiteral("%1")) ? colonne.arg(sens) + QLatin1Char(' ') + sens
                                                     : colonne + QLatin1Char(' ') + sens;
    ordre << colonne << QStringLiteral("tEngagement_Individuel.noengagement");
    s.sql += QStringLiteral(" ORDER BY ") + ordre.join(QStringLiteral(", "));
    return s;
}

QString ImpressionEngagements::titre(qint32 noCompet) const
{
    QString prefixe;
    switch (m_options.impSpecif) {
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
        noCompet != 0 ? QStringLiteral(" sur la compétition")
                      : m_db.scalar(QStringLiteral(
                                        "SELECT nomepreuve FROM tEpreuveCompetitionInd WHERE noepreuvecompetition = ?"),
                                    {m_noEpreuve})
                            .toString();
    QString f = m_options.impFiltreCategorie;
    if (!m_options.impFiltreSexe.isEmpty())
        f += QStringLiteral(" - ") + m_options.impFiltreSexe;
    return prefixe + portee + (f.isEmpty() ? QString() : QStringLiteral(" (") + f + QLatin1Char(')'));
}

void ImpressionEngagements::PrepareImpressionEngagementInd(cImpression &moteur, qint32 noCompet)
{
    reports::ReportDesign &etat = *m_etat;
    if (m_options.impSpecif == 0 || m_options.impSpecif == 4) {
        const bool absents = m_options.impSpecif == 4;
        etat.SetText(QStringLiteral("Texte27"),
                     absents ? QStringLiteral("Nombre d'engagés non présents dans les résultats :")
                             : QStringLiteral("Nombre d'engagés :"));
        etat.setWidth(QStringLiteral("Texte27"), absents ? 3800 : 1450);
        const reports::ReportObject *libelle = etat.object(QStringLiteral("Texte27"));
        etat.setLeft(QStringLiteral("Champ8"), libelle->left + libelle->width);
        const reports::ReportObject *compte = etat.object(QStringLiteral("Champ8"));
        etat.setLeft(QStringLiteral("Champ25"), compte->left + compte->width);
    }
    etat.setFormula(QStringLiteral("Rupture"),
                    m_options.triImpressionCateg    ? QStringLiteral("{tImprime1.CATEGORIE} & \" \" & {tImprime1.SEXE}")
                    : m_options.triImpressionEquipe ? QStringLiteral("{tImprime1.EQUIPE}")
                                                    : QStringLiteral("{tImprime1.NOMEPREUVE}"));
    etat.SetText(QStringLiteral("Texte8"), libellesClub() && !m_options.isFiltreImpressionEquipe
                                               ? QStringLiteral("Club / Equipe")
                                               : QStringLiteral("Equipe (avec n°)"));
    etat.SetText(QStringLiteral("Texte19"), etat.Text(QStringLiteral("Texte8")));
    const bool groupe = noCompet != 0 || m_options.triImpressionCateg || m_options.triImpressionEquipe;
    etat.setSuppress(QStringLiteral("Section1"), !groupe);
    etat.setSuppress(QStringLiteral("Section5"), groupe);
    etat.setSuppress(QStringLiteral("Section8"), m_options.triImpressionSautPageEquipe);
    etat.setSuppress(QStringLiteral("Section6"), !m_options.triImpressionSautPageEquipe);

    moteur.CreerBaseImpression();
    moteur.CreerTableTitre(TableImpression::tTitre, true, {titre(noCompet)});
    moteur.base().CreerTableImpression(
        TableImpression::tImprime1, {},
        champsEngagements() + QList<FieldDef>{FieldDef::of(QStringLiteral("sautpageequipe"), FieldType::Boolean)});
}

void ImpressionEngagements::PrepareImpressionEngagementEtiquette(cImpression &moteur, double d)
{
    reports::ReportDesign &etat = *m_etat;
    for (const char *nom : {"Nom0", "Nom2", "Dossard1", "Dossard2", "Dossard3", "CategSexe1", "CategSexe3", "Equipe1",
                            "Adresse10", "Adresse20", "CpVille0", "CodeBar3", "Section2"})
        etat.setSuppress(QLatin1String(nom), true);
    auto montrer = [&etat](const char *nom, std::optional<double> taille) {
        etat.setSuppress(QLatin1String(nom), false);
        if (taille)
            etat.setFontSize(QLatin1String(nom), *taille);
    };
    switch (m_options.impTypeEtiq) {
    case 0:
        for (const char *nom : {"Nom0", "Adresse10", "Adresse20", "CpVille0"})
            montrer(nom, d);
        break;
    case 1:
        montrer("Nom0", d);
        montrer("Dossard1", d + 4);
        montrer("CategSexe1", d);
        montrer("Equipe1", d);
        break;
    case 2:
        montrer("Nom2", d + 2);
        montrer("Dossard2", d);
        montrer("CategSexe1", d);
        montrer("Equipe1", d);
        break;
    case 3:
        montrer("Nom0", d);
        montrer("Dossard3", std::nullopt);
        montrer("CategSexe3", d);
        montrer("Equipe1", d);
        montrer("CodeBar3", 24);
        montrer("Section2", std::nullopt);
        break;
    default:
        break;
    }
    moteur.CreerBaseImpression();
    moteur.base().CreerTableImpression(TableImpression::tImprime1, {},
                                       champsEngagements() +
                                           QList<FieldDef>{FieldDef::text(QStringLiteral("dossardtxt"), 10, true)});
}

bool ImpressionEngagements::Imprime(cImpression &moteur)
{
    if (m_code != TypeImpression::EngagementEpreuve && m_code != TypeImpression::EngagementCompetition)
        return false;
    const bool etiquettes = m_options.impSpecif == 3;
    double taillePolice = 0;
    if (etiquettes) {
        // The format chosen (the first by name when none) gives the design and the font size.
        const QList<FormatEtiquette> formats = FormatsEtiquette(m_db).GetFormatEtiquette(m_options.impKeyEtiq);
        if (formats.isEmpty())
            raiseMessage(kAucunFormat, QStringLiteral("ImpressionEngagements"));
        const FormatEtiquette &format = formats.first();
        const QString nom = format.nomformat.toString();
        m_etat = GetEtatEtiquette(format.tailleetiq);
        if (!m_etat)
            throw Error(reports::kErreurEtat,
                        QStringLiteral("Le format d'étiquette « %1 » n'a pas de disposition connue : choisissez sa "
                                       "disposition dans l'éditeur des formats.")
                            .arg(nom),
                        QStringLiteral("ImpressionEngagements"));
        bool ok = false;
        taillePolice = format.taillepolice.toString().trimmed().toDouble(&ok);
        if (!ok || taillePolice <= 0)
            throw Error(reports::kErreurEtat,
                        QStringLiteral("Le format d'étiquette « %1 » n'a pas de taille de police : indiquez-la dans "
                                       "l'éditeur des formats.")
                            .arg(nom),
                        QStringLiteral("ImpressionEngagements"));
    } else if (m_options.impSpecif == 1) {
        m_etat = etatNomme(QStringLiteral("CrptEngagement_Ind_Affich"));
    } else if (m_options.impSpecif == 2) {
        m_etat = etatNomme(QStringLiteral("crptEngagement_Ind_Litige"));
    } else {
        m_etat = etatNomme(QStringLiteral("CrptEngagement_Ind"));
    }

    const SqlStatement req = GetReqImpressionEngagement(m_noCompet, moteur.Filtre);
    QSqlQuery q = m_db.query(req.sql, req.params);
    if (!q.next()) {
        m_ui.message(kAucuneDonnee, Buttons::Ok, Icon::Information);
        return false;
    }
    AttenteImpression attente(m_ui, QStringLiteral("Préparation de l'impression des engagements."));
    if (etiquettes)
        PrepareImpressionEngagementEtiquette(moteur, taillePolice);
    else
        PrepareImpressionEngagementInd(moteur, m_noCompet);

    BaseImpression &base = moteur.base();
    Transaction t(base.bdd());
    auto table = base.ecrire(TableImpression::tImprime1);
    const QSqlRecord record = q.record();
    const int nChamps = record.count();
    const int iNationalite = record.indexOf(QStringLiteral("NATIONALITE"));
    const int iHc = record.indexOf(QStringLiteral("HC"));
    const int iDossard = record.indexOf(QStringLiteral("DOSSARD"));
    const QList<int> drapeaux = {record.indexOf(QStringLiteral("COTISATIONPAYE")),
                                 record.indexOf(QStringLiteral("CERTIFMEDICALFOURNI")),
                                 record.indexOf(QStringLiteral("INVITE"))};
    const QVariant saut = Database::toStored(m_options.triImpressionSautPageEquipe);
    do {
        QVariantList ligne;
        ligne.reserve(nChamps + 1);
        for (int i = 0; i < nChamps; ++i) {
            const QVariant v = q.value(i);
            if (i == iNationalite)
                ligne << reference::GetLibNationalite(v);
            else if (i == iHc)
                ligne << (Database::fromStored(v) ? QStringLiteral("Oui") : QString(""));
            else if (drapeaux.contains(i))
                ligne << ouiNon(v);
            else
                ligne << v;
        }
        ligne << (etiquettes ? QVariant(q.value(iDossard).toString().left(10)) : saut);
        table->ajouterLigne(ligne);
    } while (q.next());
    t.commit();
    return true;
}

QVariant ImpressionEngagements::GetMinDossard() const
{
    return m_db.scalar(QStringLiteral("SELECT MIN(dossard) FROM tEngagement_Individuel WHERE noepreuvecompetition = ?"),
                       {m_noEpreuve});
}

QVariant ImpressionEngagements::GetMaxDossard() const
{
    return m_db.scalar(QStringLiteral("SELECT MAX(dossard) FROM tEngagement_Individuel WHERE noepreuvecompetition = ?"),
                       {m_noEpreuve});
}

std::optional<QList<reference::CategorieListee>> ImpressionEngagements::GetCategoriesEpreuve() const
{
    QList<reference::CategorieListee> out;
    for (const QVariantMap &r :
         m_db.rows(QStringLiteral(
                       "SELECT tAthlete.categorie AS categorie, MAX(COALESCE(tCategorie.vx, 0)) AS vx, "
                       "MAX(COALESCE(tCategorie.mx, 0)) AS mx FROM tEngagement_Individuel INNER JOIN tAthlete ON "
                       "tAthlete.noathlete = tEngagement_Individuel.noathlete LEFT JOIN tCategorie ON "
                       "tCategorie.categorie = tAthlete.categorie WHERE tEngagement_Individuel.noepreuvecompetition "
                       "= ? AND COALESCE(tAthlete.categorie, '') <> '' GROUP BY tAthlete.categorie "
                       "ORDER BY MIN(tCategorie.ordre), tAthlete.categorie"),
                   {m_noEpreuve}))
        out << reference::CategorieListee{r.value(QStringLiteral("categorie")).toString(),
                                          Database::fromStored(r.value(QStringLiteral("vx"))),
                                          Database::fromStored(r.value(QStringLiteral("mx")))};
    return out;
}

QString ImpressionEngagements::CleListeEquipes() const
{
    return m_noCompet != 0 ? QString::number(m_noCompet) + QStringLiteral("_1")
                           : QString::number(m_noEpreuve) + QStringLiteral("_2");
}

} // namespace qp::printing
