#include "exchange/PerformanceExport.h"

#include "core/DatesNaissance.h"
#include "core/HelpersZip.h"
#include "core/ImportLog.h"
#include "core/Performance.h"
#include "core/StatusMessage.h"
#include "exchange/ExportSections.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "records/Podiums.h"
#include "records/RecordLabels.h"
#include "rules/RequetesRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTime>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace qp::exchange
{

namespace
{

constexpr qint32 kDureeAbsente = 99999999;
constexpr qint32 kPremierePlaceStatut = 9999991;
// The failure of a section whose cause is no database or runtime error.
constexpr qint32 kEchecSectionPerf = 5;

struct LigneRstPerf;

// The rows of one reading statement, read straight from the engine: each
// column is found by name once, before the first row, and every value is
// read by its index without a record per row.
class LignesPerf
{
public:
    LignesPerf(Database &db, const QString &sql, const QVariantList &params = {}) : m_requete(db, sql)
    {
        m_requete.select(params);
    }
    bool next() { return m_requete.next(); }
    // The index of a column of the statement, by name in any case.
    int colonne(QLatin1StringView nom) const
    {
        for (int i = 0; i < m_requete.columnCount(); ++i)
            if (m_requete.columnName(i).compare(nom, Qt::CaseInsensitive) == 0)
                return i;
        throw Error(kEchecSectionPerf, QStringLiteral("Colonne absente de la requête : %1").arg(nom));
    }
    bool nul(int c) const { return m_requete.isNull(c); }
    qint64 entier(int c) const { return m_requete.integer(c); }
    // A stored boolean: any non-zero number is true, Null is false.
    bool vrai(int c) const { return !nul(c) && entier(c) != 0; }
    // A text column ("" for an empty text, Null for Null).
    QString texte(int c) const { return m_requete.text(c); }
    QVariant valeur(int c) const { return m_requete.value(c); }
    // The value as an attribute carries it (TexteAttributExport), without a
    // variant in between.
    QString attribut(int c) const
    {
        switch (m_requete.kind(c)) {
        case Statement::Kind::Null:
            return {};
        case Statement::Kind::Integer:
            return QString::number(entier(c));
        case Statement::Kind::Real:
            return TexteNombreExport(m_requete.value(c).toDouble());
        default:
            return texte(c);
        }
    }

private:
    Statement m_requete;
};

// The sections of one export run: the writer, the scope and the keys that
// earlier sections wrote, so that later ones only name elements of the file.
struct RunExportPerf {
    Database &db;
    const PorteeExportPerf &portee;
    const OptionsExportPerf &options;
    QXmlStreamWriter &xml;
    bool ekiden = false;
    bool exporte = false;
    // Keys written by earlier sections, so that a later one names only
    // elements of the file. Team key text -> EQGREF.
    QHash<QString, qint64> dicoEQG;
    // Filter number -> EG key of its ranking.
    QHash<qint64, qint64> dicoEGFiltre;
    QSet<qint64> clesEG;
    QSet<qint64> clesEEG;
    QSet<qint64> clesRST;
    QSet<qint64> clesPA;
    QSet<qint64> clesPRF;
    // Race -> EG key of its first ranking written.
    QHash<qint64, qint64> premierEG;
    // The results of RST, read once for RST and PRF.
    std::shared_ptr<const QList<LigneRstPerf>> lignesRst;

    QSqlRecord competition;

    void element(const QString &nom, const AttributsXml &attributs)
    {
        xml.writeStartElement(nom);
        for (const auto &[cle, valeur] : attributs.items())
            xml.writeAttribute(cle, valeur);
        xml.writeEndElement();
    }
};

QString drapeauPerf(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0 ? QStringLiteral("O") : QStringLiteral("N");
}

QString dateExportPerf(const QVariant &v)
{
    if (v.isNull())
        return {};
    QDate d = v.toDate();
    if (!d.isValid())
        d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// The scope of the race-based sections: one race, or every race of the
// competition's events; sub-races of a split race left out.
QString porteeCoursesPerf(const PorteeExportPerf &p, QVariantList &params)
{
    QString sql = QStringLiteral(" AND (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)");
    if (p.noCourseOuEpreuve != 0) {
        params << p.noCourseOuEpreuve;
        return sql + QStringLiteral(" AND c.nocourse = ?");
    }
    params << p.noCompetition;
    return sql + QStringLiteral(" AND e.nocompetition = ?");
}

// ---------------------------------------------------------------------------
// VER and CC

QString nomFichierVer(RunExportPerf &run)
{
    Database &db = run.db;
    const PorteeExportPerf &p = run.portee;
    QString suffixe;
    if (p.noResultat != 0) {
        const QString sql =
            run.ekiden ? QStringLiteral("SELECT a.nom FROM tAthlete a JOIN tCompositionRelais r ON r.noathlete = "
                                        "a.noathlete JOIN tResultat s ON s.nocompositionrelais = "
                                        "r.nocompositionrelais WHERE s.noresultat = ?")
                       : QStringLiteral("SELECT a.nom FROM tAthlete a JOIN tEngagement_Individuel g ON g.noathlete = "
                                        "a.noathlete JOIN tResultat s ON s.noengagement = g.noengagement "
                                        "WHERE s.noresultat = ?");
        QSqlQuery q = db.query(sql, {p.noResultat});
        if (q.next())
            suffixe = QStringLiteral("_") + q.value(0).toString();
    } else if (p.noCourseOuEpreuve != 0) {
        QSqlQuery q = run.ekiden ? db.query(QStringLiteral("SELECT nomepreuve FROM tEpreuveCompetitionEk WHERE "
                                                           "noepreuvecompetition = ?"),
                                            {p.noCourseOuEpreuve})
                                 : db.query(QStringLiteral("SELECT COALESCE(nomcourse,'') || COALESCE(categorie,'') || "
                                                           "COALESCE(sexe,'') FROM tCourse WHERE nocourse = ?"),
                                            {p.noCourseOuEpreuve});
        if (q.next())
            suffixe = QStringLiteral("_") + q.value(0).toString();
    }
    const QSqlRecord &c = run.competition;
    QString dept = c.value(QStringLiteral("nodept")).toString();
    if (dept == QStringLiteral("   "))
        dept = QStringLiteral("000");
    return dept + dateExportPerf(c.value(QStringLiteral("debutcompetition"))) +
           c.value(QStringLiteral("lieucompetition")).toString() + QStringLiteral("_") +
           c.value(QStringLiteral("multiposte")).toString() + QStringLiteral("_") +
           c.value(QStringLiteral("titrecompetition")).toString() + suffixe + QStringLiteral(".xml");
}

void sectionVER(RunExportPerf &run)
{
    if (run.competition.isEmpty())
        return;
    const QStringList v = run.options.versionProgramme.split(QLatin1Char('.'));
    QStringList nombres;
    for (qsizetype i = 0; i < 3; ++i)
        nombres << QString::number(i < v.size() ? v.at(i).toInt() : 0);
    AttributsXml a;
    a.add(QStringLiteral("VERLOG"), QStringLiteral("PD"));
    a.add(QStringLiteral("VERVER"), QStringLiteral("V") + nombres.join(QLatin1Char('.')));
    a.add(QStringLiteral("VERPST"), run.competition.value(QStringLiteral("multiposte")));
    a.add(QStringLiteral("VERFIC"), nomFichierVer(run));
    run.element(QStringLiteral("VER"), a);
}

// The codes of the licence types whose bit is set in the mask, joined by ";".
QString typesLicenceAutorises(Database &db, const QVariant &masque)
{
    if (masque.isNull())
        return {};
    QStringList codes;
    QSqlQuery q = db.query(QStringLiteral("SELECT typelicence FROM tTypeLicence WHERE (valtypelicence & ?) <> 0 "
                                          "ORDER BY valtypelicence"),
                           {masque.toLongLong()});
    while (q.next())
        codes << q.value(0).toString();
    return codes.join(QLatin1Char(';'));
}

// Whether a race of the competition ranks on real times: some result holds
// one and the race has at least a thousand results.
bool competitionTempsReel(Database &db, qint32 noCompetition)
{
    return db
        .query(QStringLiteral("SELECT 1 FROM tResultat s JOIN tCourse c ON c.nocourse = s.nocourse "
                              "LEFT JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = "
                              "c.noepreuvecompetitionind LEFT JOIN tEpreuveCompetitionEk k ON "
                              "k.noepreuvecompetition = c.noepreuvecompetitionek "
                              "WHERE COALESCE(e.nocompetition, k.nocompetition) = ? GROUP BY s.nocourse "
                              "HAVING COUNT(s.tpsreel) > 0 AND COUNT(*) >= 1000"),
               {noCompetition})
        .next();
}

void sectionCC(RunExportPerf &run)
{
    QSqlQuery q = run.db.query(QStringLiteral("SELECT c.*, t.nomtypecompet FROM tCompetition c JOIN tTypeCompetition t "
                                              "ON t.notypecompet = c.notypecompet WHERE c.nocompetition = ?"),
                               {run.portee.noCompetition});
    if (!q.next())
        return;
    const QSqlRecord r = q.record();
    const auto f = [&r](const char *champ) { return r.value(QLatin1String(champ)); };
    const auto vrai = [&f](const char *champ) { return !f(champ).isNull() && f(champ).toLongLong() != 0; };
    QString methode;
    if (vrai("compositionautoequipe")) {
        const QString m = f("methodecompositionequipe").toString().trimmed();
        methode = m == u"0" ? QStringLiteral("EQU") : m == u"1" ? QStringLiteral("LIG") : m == u"2" ? "DEP" : "";
    }
    AttributsXml a;
    a.add(QStringLiteral("CCREF"), f("titrecompetition"));
    a.add(QStringLiteral("CCTITRE"), f("nomcompetition"));
    a.add(QStringLiteral("CCDATE"), dateExportPerf(f("debutcompetition")));
    a.add(QStringLiteral("CCSTADE"), QString());
    a.add(QStringLiteral("CCVILLE"), f("lieucompetition"));
    a.add(QStringLiteral("CCTABLE"), QString());
    a.add(QStringLiteral("CCNIVEAU"), QString());
    a.add(QStringLiteral("CCTYPE"), f("nomtypecompet"));
    a.add(QStringLiteral("CCFEDEORG"), f("codefederation"));
    a.add(QStringLiteral("CCCLMAIT"), drapeauPerf(f("clubmaitre")));
    a.add(QStringLiteral("CCTLICAUT"), typesLicenceAutorises(run.db, f("typelicenceaut")));
    a.add(QStringLiteral("CCTVE"), vrai("categorievx")   ? QStringLiteral("VX")
                                   : vrai("categoriemx") ? QStringLiteral("MX")
                                                         : QStringLiteral("VE"));
    a.add(QStringLiteral("CCCHANC"), drapeauPerf(f("cpteinchallengenat")));
    a.add(QStringLiteral("CCEKOF"), QString());
    a.add(QStringLiteral("CCCATNOF"), drapeauPerf(f("calculcategnoff")));
    a.add(QStringLiteral("CCUNDOS"), drapeauPerf(f("dossardunique")));
    a.add(QStringLiteral("CCCTLIC"), drapeauPerf(f("controlelicenceaut")));
    a.add(QStringLiteral("CCPCE"), drapeauPerf(f("multicourse")));
    a.add(QStringLiteral("CCUCEI"), drapeauPerf(f("gestioneiresequipe")));
    a.add(QStringLiteral("CCCAUTOEQ"), drapeauPerf(f("compositionautoequipe")));
    a.add(QStringLiteral("CCMCOMPOEQ"), methode);
    a.add(QStringLiteral("CCTPSREEL"),
          competitionTempsReel(run.db, run.portee.noCompetition) ? QStringLiteral("O") : QStringLiteral("N"));
    for (const char *vide :
         {"CCUTDOS", "CCMBAR", "CCANEMO", "CCLIMEPOF", "CCTCHRONO", "CCEXPTRIAC", "CCCRI", "CCPERFENG", "CCREFPERF",
          "CCNBPTMAXTJ", "CCNBPTINDX", "CCNBPTINDY", "CCNBPTINDZ", "CCNBPTREX", "CCNBPTREY", "CCNBPTREZ"})
        a.add(QLatin1String(vide), QString());
    a.add(QStringLiteral("CCIMPCLUBMSL"), drapeauPerf(f("implibclubmsl")));
    run.element(QStringLiteral("CC"), a);
}

// ---------------------------------------------------------------------------
// ESC, ECS, EE and ST: one element per race of the scope, in edit order.

struct CourseExportPerf {
    QSqlRecord r;
    QVariant v(const char *champ) const { return r.value(QLatin1String(champ)); }
    QString appel() const
    {
        if (!v("codeappel").isNull())
            return v("codeappel").toString();
        const int type = v("notypecompet").toInt();
        if (type == 2)
            return !v("ekidenofficiel").isNull() && v("ekidenofficiel").toLongLong() != 0 ? QStringLiteral("296")
                                                                                          : QStringLiteral("004");
        if (type == 1)
            return !v("epadaptejeune").isNull() && v("epadaptejeune").toLongLong() != 0 ? QStringLiteral("006")
                                                                                        : QStringLiteral("001");
        return QStringLiteral("003");
    }
    QString famille() const
    {
        if (!v("codefamille").isNull())
            return v("codefamille").toString();
        const int type = v("notypecompet").toInt();
        return type == 1 ? QStringLiteral("Cr") : type == 2 ? QStringLiteral("Fo") : QStringLiteral("DI");
    }
    QString typeCross() const
    {
        const QString t = v("typecross").toString();
        return v("notypecompet").toInt() == 1 && t != u"CC" ? QStringLiteral("CL") : t;
    }
    QVariant duree() const
    {
        const QVariant d = v("duree");
        return d.isNull() || d.toLongLong() == kDureeAbsente ? QVariant() : d;
    }
    QString libelle() const
    {
        const QString cs = v("categorie").toString() + v("sexe").toString();
        return v("nomcourse").toString() + (cs.isEmpty() ? QString() : QStringLiteral(" ") + cs);
    }
};

// Under Ekiden management an Ekiden event stands for a race; its first
// race (edit order 1) gives the day and the start time.
QList<CourseExportPerf> epreuvesEkidenPerf(RunExportPerf &run)
{
    QVariantList params;
    QString portee;
    if (run.portee.noCourseOuEpreuve != 0) {
        portee = QStringLiteral(" WHERE k.noepreuvecompetition = ?");
        params << run.portee.noCourseOuEpreuve;
    } else {
        portee = QStringLiteral(" WHERE k.nocompetition = ?");
        params << run.portee.noCompetition;
    }
    QSqlQuery q = run.db.query(
        QStringLiteral("SELECT k.noepreuvecompetition AS nocourse, NULL AS codeappel, k.nomepreuve AS nomcourse, "
                       "NULL AS codefamille, NULL AS typecross, t.notypecompet, k.ekidenofficiel, "
                       "NULL AS distancecourse, NULL AS duree, NULL AS sexe, NULL AS categorie, 1 AS ordreedit, "
                       "NULL AS epadaptejeune, k.commentaire, t.debutcompetition, c.heurecourse, c.jourcourse, "
                       "c.nocourse AS premierecourse FROM tEpreuveCompetitionEk k "
                       "JOIN tCompetition t ON t.nocompetition = k.nocompetition "
                       "LEFT JOIN tCourse c ON c.nocourse = (SELECT MIN(x.nocourse) FROM tCourse x WHERE "
                       "x.noepreuvecompetitionek = k.noepreuvecompetition AND x.ordreedit = 1)") +
            portee + QStringLiteral(" ORDER BY k.noepreuvecompetition"),
        params);
    QList<CourseExportPerf> epreuves;
    while (q.next())
        epreuves.append({q.record()});
    return epreuves;
}

QList<CourseExportPerf> coursesExportPerf(RunExportPerf &run)
{
    if (run.ekiden)
        return epreuvesEkidenPerf(run);
    QVariantList params;
    const QString portee = porteeCoursesPerf(run.portee, params);
    QSqlQuery q = run.db.query(
        QStringLiteral("SELECT c.*, p.codefamille, t.notypecompet, t.debutcompetition FROM tCourse c "
                       "JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = c.noepreuvecompetitionind "
                       "JOIN tCompetition t ON t.nocompetition = e.nocompetition "
                       "LEFT JOIN tEpreuve p ON p.codeappel = c.codeappel WHERE 1 = 1") +
            portee + QStringLiteral(" ORDER BY c.ordreedit, c.nocourse"),
        params);
    QList<CourseExportPerf> courses;
    while (q.next())
        courses.append({q.record()});
    return courses;
}

void sectionsCourses(RunExportPerf &run, const QString &section)
{
    for (const CourseExportPerf &c : coursesExportPerf(run)) {
        // An Ekiden event without a first race has no series.
        if (run.ekiden && section == u"ST" && c.v("premierecourse").isNull())
            continue;
        const QVariant no = c.v("nocourse");
        AttributsXml a;
        if (section == u"ESC") {
            a.add(QStringLiteral("ESCREF"), no);
            a.add(QStringLiteral("ESCFEPR"), c.famille());
            a.add(QStringLiteral("ESCCAPP"), c.appel());
            a.add(QStringLiteral("ESCLLOG"), c.v("nomcourse").toString().left(20));
            a.add(QStringLiteral("ESCTCRO"), c.typeCross());
            a.add(QStringLiteral("ESCDIS"), c.v("distancecourse"));
            a.add(QStringLiteral("ESCDUR"), c.duree());
            // An Ekiden event ranks on real times when one of its races does.
            const bool reel =
                run.db
                    .scalar(run.ekiden ? QStringLiteral("SELECT COUNT(*) FROM tCourse c WHERE "
                                                        "c.noepreuvecompetitionek = ? AND (SELECT COUNT(s.tpsreel) > 0 "
                                                        "AND COUNT(*) >= 1000 FROM tResultat s WHERE s.nocourse = "
                                                        "c.nocourse)")
                                       : QStringLiteral("SELECT COUNT(tpsreel) > 0 AND COUNT(*) >= 1000 "
                                                        "FROM tResultat WHERE nocourse = ?"),
                            {no})
                    .toLongLong() != 0;
            a.add(QStringLiteral("ESCTPSREEL"), reel ? QStringLiteral("O") : QStringLiteral("N"));
        } else if (section == u"ECS") {
            a.add(QStringLiteral("ECSREF"), no);
            a.add(QStringLiteral("ESCREF"), no);
            a.add(QStringLiteral("EGREF"), run.premierEG.contains(no.toLongLong())
                                               ? QVariant(run.premierEG.value(no.toLongLong()))
                                               : QVariant());
            a.add(QStringLiteral("ECSCAPP"), c.appel());
            a.add(QStringLiteral("ECSSEX"), c.v("sexe"));
            a.add(QStringLiteral("ECSCAT"), c.v("categorie"));
            a.add(QStringLiteral("ECSLLOG"), c.libelle());
            a.add(QStringLiteral("ECSORD"), c.v("ordreedit"));
            a.add(QStringLiteral("ECSTCRO"), c.typeCross());
            a.add(QStringLiteral("ECSDIS"), c.v("distancecourse"));
            a.add(QStringLiteral("ECSDUR"), c.duree());
        } else if (section == u"EE") {
            a.add(QStringLiteral("EEREF"), no);
            a.add(QStringLiteral("ECSREF"), no);
            a.add(QStringLiteral("EECAPP"), c.appel());
            a.add(QStringLiteral("EELLOG"), c.libelle());
            a.add(QStringLiteral("EEORD"), c.v("ordreedit"));
            a.add(QStringLiteral("EETCRO"), c.typeCross());
            a.add(QStringLiteral("EEDIS"), c.v("distancecourse"));
            a.add(QStringLiteral("EEDUR"), c.duree());
        } else {
            QString jour;
            const QVariant debut = c.v("debutcompetition");
            const QVariant jourCourse = c.v("jourcourse");
            if (!debut.isNull() && !jourCourse.isNull()) {
                const QString d = dateExportPerf(debut);
                jour = QDate::fromString(d, QStringLiteral("yyyyMMdd"))
                           .addDays(jourCourse.toLongLong() - 1)
                           .toString(QStringLiteral("yyyyMMdd"));
            }
            QString heure;
            if (!c.v("heurecourse").isNull()) {
                const QString h = c.v("heurecourse").toString().trimmed();
                QTime t = QTime::fromString(h, QStringLiteral("H:mm"));
                if (!t.isValid())
                    t = QTime::fromString(h, QStringLiteral("H:mm:ss"));
                heure = t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
            }
            a.add(QStringLiteral("STREF"), no);
            a.add(QStringLiteral("EEREF"), no);
            a.add(QStringLiteral("STTOUR"), QStringLiteral("7"));
            a.add(QStringLiteral("STSERIE"), QStringLiteral("1"));
            a.add(QStringLiteral("STLIB"), c.libelle());
            a.add(QStringLiteral("STDATE_J"), jour);
            a.add(QStringLiteral("STDATE_H"), heure);
            a.add(QStringLiteral("STCHRONO"), QString());
            a.add(QStringLiteral("STCOMMENT"),
                  c.v("commentaire").toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        }
        run.element(section, a);
    }
}

// ---------------------------------------------------------------------------
// PA: each athlete with a result in the scope, once.

void sectionPA(RunExportPerf &run)
{
    const bool libelleMsl = !run.competition.value(QStringLiteral("implibclubmsl")).isNull() &&
                            run.competition.value(QStringLiteral("implibclubmsl")).toLongLong() != 0;
    QVariantList params;
    QString portee;
    if (run.portee.noResultat != 0) {
        portee = QStringLiteral(" WHERE s.noresultat = ?");
        params << run.portee.noResultat;
    } else if (run.portee.noCourseOuEpreuve != 0) {
        portee =
            run.ekiden ? QStringLiteral(" WHERE e.noepreuvecompetition = ?") : QStringLiteral(" WHERE s.nocourse = ?");
        params << run.portee.noCourseOuEpreuve;
    } else {
        portee = QStringLiteral(" WHERE e.nocompetition = ?");
        params << run.portee.noCompetition;
    }
    // Ekiden: the runners of the legs of placed teams.
    const QString depuis =
        run.ekiden ? QStringLiteral(" JOIN tCompositionRelais g ON g.noathlete = a.noathlete "
                                    "JOIN tResultat s ON s.nocompositionrelais = g.nocompositionrelais "
                                    "JOIN tEngagementEkiden n ON n.noengagement = g.noengagement "
                                    "JOIN tEpreuveCompetitionEk e ON e.noepreuvecompetition = n.noepreuvecompetition")
                   : QStringLiteral(" JOIN tEngagement_Individuel g ON g.noathlete = a.noathlete "
                                    "JOIN tResultat s ON s.noengagement = g.noengagement "
                                    "JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = g.noepreuvecompetition");
    if (run.ekiden)
        portee += QStringLiteral(" AND n.place IS NOT NULL");
    LignesPerf q(run.db,
                 QStringLiteral("SELECT DISTINCT a.noathlete, a.nom, a.prenom, a.anneenaissance, a.sexe, a.categorie, "
                                "a.nationalite, a.nolicence, a.noclub, a.noligue, ") +
                     (libelleMsl ? QStringLiteral("k.libimpclubmsl") : QStringLiteral("k.nomclub")) +
                     QStringLiteral(" AS libelleclub FROM tAthlete a LEFT JOIN tClub k ON k.noclub = ") +
                     (libelleMsl ? QStringLiteral("a.noclubreel") : QStringLiteral("a.noclub")) + depuis + portee +
                     QStringLiteral(" ORDER BY a.noathlete"),
                 params);
    enum { cNo, cNom, cPrenom, cNaissance, cSexe, cCategorie, cNationalite, cLicence, cClub, cLigue, cLibelle };
    AttributsXml a;
    while (q.next()) {
        QString annee;
        const QVariant naissance = q.valeur(cNaissance);
        if (const auto d = IsDateNaissanceValide(naissance, run.options.aujourdhui))
            annee = d->anneeSeule ? naissance.toString() : QString::number(d->date.year());
        const qint64 no = q.entier(cNo);
        a.clear();
        a.add(QStringLiteral("PAREF"), no);
        a.add(QStringLiteral("PANOM"), q.attribut(cNom));
        a.add(QStringLiteral("PAPRENOM"), q.attribut(cPrenom));
        a.add(QStringLiteral("PAANNNAI"), annee);
        a.add(QStringLiteral("PASEXE"), q.attribut(cSexe));
        a.add(QStringLiteral("PACAT"), q.attribut(cCategorie));
        a.add(QStringLiteral("PANAT"), q.attribut(cNationalite));
        a.add(QStringLiteral("PALIC"), q.attribut(cLicence));
        a.add(QStringLiteral("PACLUB"), q.attribut(cClub));
        a.add(QStringLiteral("PACLUBNOM"), q.attribut(cLibelle));
        a.add(QStringLiteral("PALIGUE"), q.attribut(cLigue));
        a.add(QStringLiteral("PADEPT"), q.texte(cClub).left(3));
        run.element(QStringLiteral("PA"), a);
        run.clesPA.insert(no);
    }
}

// ---------------------------------------------------------------------------
// RST: each placed result of the scope.

struct LigneRstPerf {
    qint64 noResultat = 0;
    qint64 noCourse = 0;
    qint64 place = 0;
    bool hc = false;
    // Youth race.
    bool jeune = false;
    QString categorie;
    QString sexe;
    std::optional<qint64> noAthlete;
    std::optional<qint64> noEquipe;
    std::optional<qint64> noResultatEquipe;
    // The performance as a number (a distance run in a fixed time written
    // negative) and as typed; the rest as attributes carry them.
    QString perf;
    QString performance;
    QString qualif;
    QString tpsReel;
    QString tpsReelFormate;
};

std::optional<qint64> entierOuNulPerf(const LignesPerf &q, int c)
{
    return q.nul(c) ? std::nullopt : std::optional<qint64>(q.entier(c));
}

// The placed results of the scope, in the order RST and PRF write them.
QList<LigneRstPerf> lignesRstPerf(RunExportPerf &run)
{
    // Places in category and in sex are counted over whole races, so a
    // single result gets the value it has in the export of its race.
    QVariantList params;
    QString portee = QStringLiteral(" AND (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)");
    if (run.portee.noResultat != 0) {
        portee += QStringLiteral(" AND s.nocourse = (SELECT nocourse FROM tResultat WHERE noresultat = ?)");
        params << run.portee.noResultat;
    } else if (run.portee.noCourseOuEpreuve != 0) {
        portee += QStringLiteral(" AND s.nocourse = ?");
        params << run.portee.noCourseOuEpreuve;
    } else {
        portee += QStringLiteral(" AND e.nocompetition = ?");
        params << run.portee.noCompetition;
    }
    LignesPerf q(
        run.db,
        QStringLiteral("SELECT s.noresultat, s.nocourse, s.place, s.performance, s.performancen, s.qualif, "
                       "s.tpsreel, s.tpsreelformate, s.noresultatequipe, g.hc, g.noequipe, a.noathlete, "
                       "a.sexe, a.categorie, c.epreuveduree, c.epadaptejeune FROM tResultat s "
                       "JOIN tEngagement_Individuel g ON g.noengagement = s.noengagement "
                       "JOIN tAthlete a ON a.noathlete = g.noathlete JOIN tCourse c ON c.nocourse = s.nocourse "
                       "JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = c.noepreuvecompetitionind "
                       "WHERE s.place IS NOT NULL") +
            portee +
            QStringLiteral(" ORDER BY e.noepreuvecompetition, s.nocourse, a.categorie, a.sexe, s.place, s.noresultat"),
        params);
    enum {
        cNo,
        cCourse,
        cPlace,
        cPerformance,
        cPerformanceN,
        cQualif,
        cTpsReel,
        cTpsReelFormate,
        cResultatEquipe,
        cHc,
        cEquipe,
        cAthlete,
        cSexe,
        cCategorie,
        cDuree,
        cJeune
    };
    QList<LigneRstPerf> lignes;
    while (q.next()) {
        LigneRstPerf l;
        l.noResultat = q.entier(cNo);
        l.noCourse = q.entier(cCourse);
        l.place = q.entier(cPlace);
        l.hc = q.vrai(cHc);
        l.jeune = q.vrai(cJeune);
        l.categorie = q.texte(cCategorie);
        l.sexe = q.texte(cSexe);
        l.noAthlete = entierOuNulPerf(q, cAthlete);
        l.noEquipe = entierOuNulPerf(q, cEquipe);
        l.noResultatEquipe = entierOuNulPerf(q, cResultatEquipe);
        // A distance run in a fixed time is written negative.
        if (q.vrai(cDuree) && !q.nul(cPerformanceN))
            l.perf = QString::number(-q.valeur(cPerformanceN).toLongLong());
        else
            l.perf = q.attribut(cPerformanceN);
        l.performance = q.attribut(cPerformance);
        l.qualif = q.attribut(cQualif);
        l.tpsReel = q.attribut(cTpsReel);
        l.tpsReelFormate = q.attribut(cTpsReelFormate);
        lignes.append(std::move(l));
    }
    return lignes;
}

const QList<LigneRstPerf> &lignesRstCommunes(RunExportPerf &run)
{
    if (!run.lignesRst)
        run.lignesRst = std::make_shared<const QList<LigneRstPerf>>(lignesRstPerf(run));
    return *run.lignesRst;
}

struct PlacesRstPerf {
    QHash<qint64, qint64> sexe;
    QHash<qint64, qint64> categorie;
};

PlacesRstPerf placesRstPerf(const QList<LigneRstPerf> &lignes)
{
    PlacesRstPerf places;
    QHash<qint64, qint64> &placeSexe = places.sexe;
    QHash<qint64, qint64> &placeCategorie = places.categorie;
    // Place in sex: every placed result of the race numbered by place.
    {
        QList<const LigneRstPerf *> parPlace;
        for (const LigneRstPerf &l : lignes)
            parPlace.append(&l);
        std::stable_sort(parPlace.begin(), parPlace.end(), [](const LigneRstPerf *a, const LigneRstPerf *b) {
            return std::tie(a->noCourse, a->place, a->noResultat) < std::tie(b->noCourse, b->place, b->noResultat);
        });
        std::map<std::pair<qint64, QString>, qint64> compteurs;
        for (const LigneRstPerf *l : parPlace) {
            const QString s = l->sexe.toUpper();
            if (s == u"M" || s == u"F")
                placeSexe.insert(l->noResultat, ++compteurs[{l->noCourse, s}]);
        }
    }
    // Place in category: the rows of one race, category and sex, hors
    // concours not counted.
    {
        std::map<std::tuple<qint64, QString, QString>, qint64> compteurs;
        for (const LigneRstPerf &l : lignes) {
            qint64 &n = compteurs[{l.noCourse, l.categorie, l.sexe}];
            if (!l.hc)
                ++n;
            placeCategorie.insert(l.noResultat, n);
        }
    }
    return places;
}

void sectionRSTEkiden(RunExportPerf &run);
void sectionPRFEkiden(RunExportPerf &run);

void sectionRST(RunExportPerf &run)
{
    if (run.ekiden)
        return sectionRSTEkiden(run);
    const QList<LigneRstPerf> &lignes = lignesRstCommunes(run);
    const PlacesRstPerf places = placesRstPerf(lignes);
    const QHash<qint64, qint64> &placeSexe = places.sexe;
    const QHash<qint64, qint64> &placeCategorie = places.categorie;
    AttributsXml a;
    for (const LigneRstPerf &l : lignes) {
        if (run.portee.noResultat != 0 && l.noResultat != run.portee.noResultat)
            continue;
        const bool statut = GetCodeStatutPerf(l.performance).has_value();
        const auto eqg = l.noEquipe ? run.dicoEQG.constFind(QString::number(*l.noEquipe) + QStringLiteral("_K"))
                                    : run.dicoEQG.constEnd();
        a.clear();
        a.add(QStringLiteral("RSTREF"), l.noResultat);
        a.add(QStringLiteral("STREF"), l.noCourse);
        a.add(QStringLiteral("EQGREF"), eqg != run.dicoEQG.constEnd() ? QString::number(*eqg) : QString());
        // Its own team result, when that was written.
        a.add(QStringLiteral("EEGREF"), l.noResultatEquipe && run.clesEEG.contains(*l.noResultatEquipe)
                                            ? QString::number(*l.noResultatEquipe)
                                            : QString());
        a.add(QStringLiteral("PAREF"), l.noAthlete ? QString::number(*l.noAthlete) : QString());
        a.add(QStringLiteral("RSTPLACEC"), l.hc                ? QStringLiteral("HC")
                                           : statut || l.jeune ? QString()
                                                               : QString::number(l.place));
        a.add(QStringLiteral("RSTPLACE"), l.place);
        a.add(QStringLiteral("RSTPLACECAT"), l.hc || l.jeune || l.place >= kPremierePlaceStatut
                                                 ? QString()
                                                 : QString::number(placeCategorie.value(l.noResultat)));
        const auto sexe = placeSexe.constFind(l.noResultat);
        a.add(QStringLiteral("RSTPLACESEXE"), sexe != placeSexe.constEnd() ? QString::number(*sexe) : QString());
        a.add(QStringLiteral("RSTPERF"), l.perf);
        a.add(QStringLiteral("RSTPERFC"), l.performance);
        a.add(QStringLiteral("RSTPERFA"), l.perf);
        a.add(QStringLiteral("RSTVVENT"), QString());
        a.add(QStringLiteral("RSTTVENT"), QString());
        a.add(QStringLiteral("RSTQUALIF"), l.qualif);
        a.add(QStringLiteral("RSTNUMCOU"), QString());
        a.add(QStringLiteral("RSTNBP"), QString());
        a.add(QStringLiteral("RSTTENG"), qint64(0));
        a.add(QStringLiteral("RSTNOMEQU"), QString());
        if (run.options.modeTempsReel) {
            a.add(QStringLiteral("RSTPERFREELC"), l.tpsReelFormate);
            a.add(QStringLiteral("RSTPERFREELA"), l.tpsReel);
        }
        run.element(QStringLiteral("RST"), a);
        run.clesRST.insert(l.noResultat);
        run.exporte = true;
    }
}

void sectionPRF(RunExportPerf &run)
{
    if (run.ekiden)
        return sectionPRFEkiden(run);
    AttributsXml a;
    for (const LigneRstPerf &l : lignesRstCommunes(run)) {
        if (run.portee.noResultat != 0 && l.noResultat != run.portee.noResultat)
            continue;
        a.clear();
        a.add(QStringLiteral("PRFREF"), l.noResultat);
        a.add(QStringLiteral("RSTREF"), l.noResultat);
        a.add(QStringLiteral("PRFESSAI"), QString());
        a.add(QStringLiteral("PRFESSAIC"), QString());
        a.add(QStringLiteral("PRFPERF"), l.perf);
        a.add(QStringLiteral("PRFPERFC"), l.performance);
        a.add(QStringLiteral("PRFPERFA"), l.perf);
        a.add(QStringLiteral("PRFVVENT"), QString());
        a.add(QStringLiteral("PRFTVENT"), QString());
        a.add(QStringLiteral("PRFREU"), QString());
        a.add(QStringLiteral("PRFCOU"), QStringLiteral("N"));
        if (run.options.modeTempsReel) {
            a.add(QStringLiteral("PRFPERFREELC"), l.tpsReelFormate);
            a.add(QStringLiteral("PRFPERFREELA"), l.tpsReel);
        }
        run.element(QStringLiteral("PRF"), a);
        run.clesPRF.insert(l.noResultat);
    }
}

// The whole jury of the competition, whatever the scope, in the order of
// its printed list.
void sectionJURY(RunExportPerf &run)
{
    QSqlQuery q = run.db.query(QStringLiteral("SELECT j.*, k.nomclub FROM tJury j LEFT JOIN tClub k ON k.noclub = "
                                              "j.noclub WHERE j.nocompetition = ? ORDER BY j.datejury, "
                                              "j.ordreeditfonction, j.ordreeditsousdomaine, j.nojury"),
                               {run.portee.noCompetition});
    while (q.next()) {
        // A competition with a jury has something to export.
        run.exporte = true;
        const QSqlRecord r = q.record();
        const auto f = [&r](const char *champ) { return r.value(QLatin1String(champ)); };
        AttributsXml a;
        a.add(QStringLiteral("JURREF"), f("nojury"));
        a.add(QStringLiteral("JURLIC"), f("nolicence"));
        a.add(QStringLiteral("JURNOM"), f("nom"));
        a.add(QStringLiteral("JURPRE"), f("prenom"));
        a.add(QStringLiteral("JURCLU"), f("noclub"));
        a.add(QStringLiteral("JURCLUNOM"), f("nomclub"));
        a.add(QStringLiteral("JURLIG"), f("noligue"));
        a.add(QStringLiteral("JURDATE"), dateExportPerf(f("datejury")));
        a.add(QStringLiteral("JURFNC1"), f("fonction"));
        a.add(QStringLiteral("JURFNC2"), f("sousdomaine"));
        a.add(QStringLiteral("JURFNC1TRI"), f("ordreeditfonction"));
        a.add(QStringLiteral("JURFNC2TRI"), f("ordreeditsousdomaine"));
        run.element(QStringLiteral("JURY"), a);
    }
}

// ---------------------------------------------------------------------------
// Team rankings (EG), teams (EQG), team results (EEG) and their members
// (RST-EEG), under individual management.

bool vraiPerf(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

QString porteeCourseOuCompetition(const PorteeExportPerf &p, QVariantList &params)
{
    if (p.noCourseOuEpreuve != 0) {
        params << p.noCourseOuEpreuve;
        return QStringLiteral(" AND c.nocourse = ?");
    }
    params << p.noCompetition;
    return QStringLiteral(" AND e.nocompetition = ?");
}

// The exported result alone when there is one, else the scope `autre` gives.
QString porteeParResultat(const PorteeExportPerf &p, QVariantList &params,
                          QString (*autre)(const PorteeExportPerf &, QVariantList &))
{
    if (p.noResultat == 0)
        return autre(p, params);
    params << p.noResultat;
    return QStringLiteral(" AND s.noresultat = ?");
}

void sectionEG(RunExportPerf &run)
{
    if (run.ekiden)
        return;
    QVariantList params;
    const QString portee = porteeCourseOuCompetition(run.portee, params);
    QSqlQuery q = run.db.query(
        QStringLiteral("SELECT DISTINCT c.nocourse, c.nomcourse, c.categorie, c.sexe, c.ordreedit, c.typecross, "
                       "c.coursescinder, f.nofiltre AS nofiltreeg, f.nomfiltre, t.notypecompet, "
                       "t.cpteinchallengenat, e.nomepreuve FROM tCompetition t "
                       "JOIN tEpreuveCompetitionInd e ON e.nocompetition = t.nocompetition "
                       "JOIN tCourse c ON c.noepreuvecompetitionind = e.noepreuvecompetition "
                       "JOIN tResultatEquipe r ON r.nocourse = c.nocourse "
                       "LEFT JOIN tFiltreEquipe f ON f.nofiltre = r.nofiltre "
                       "WHERE (c.coursescinder IS NULL OR c.nocourse = c.coursescinder) "
                       "AND r.placecumuln IS NOT NULL") +
            portee +
            QStringLiteral(" ORDER BY e.nomepreuve, c.nocourse, f.nomfiltre IS NOT NULL, f.nomfiltre, f.nofiltre"),
        params);
    QList<QSqlRecord> lignes;
    qint64 compteur = 0;
    while (q.next()) {
        lignes.append(q.record());
        compteur = std::max(compteur, q.value(0).toLongLong());
    }
    for (const QSqlRecord &r : lignes) {
        const auto f = [&r](const char *champ) { return r.value(QLatin1String(champ)); };
        const qint64 course = f("nocourse").toLongLong();
        qint64 cle = course;
        QString libelle = f("nomcourse").toString();
        if (!f("nofiltreeg").isNull()) {
            // A challenge counts the filter rankings of split races only.
            if (f("coursescinder").isNull() && vraiPerf(f("cpteinchallengenat")))
                continue;
            cle = ++compteur;
            run.dicoEGFiltre.insert(f("nofiltreeg").toLongLong(), cle);
            libelle += QStringLiteral(" - ") + f("nomfiltre").toString();
        }
        if (!run.premierEG.contains(course))
            run.premierEG.insert(course, cle);
        const QString defi = vraiPerf(f("cpteinchallengenat")) ? QStringLiteral("CRO") : QString();
        const QString typeCross = f("typecross").toString();
        AttributsXml a;
        a.add(QStringLiteral("EGREF"), cle);
        a.add(QStringLiteral("EGLIB"), libelle);
        a.add(QStringLiteral("EGCAT"), f("categorie"));
        a.add(QStringLiteral("EGSEX"), f("sexe"));
        a.add(QStringLiteral("EGORD"), f("ordreedit"));
        a.add(QStringLiteral("EGREF2"), run.premierEG.value(course));
        a.add(QStringLiteral("EGCCHA"), defi);
        a.add(QStringLiteral("EGCCRI"), defi);
        a.add(QStringLiteral("EGCOFF"), QString());
        a.add(QStringLiteral("EGTCRO"),
              f("notypecompet").toInt() == 1 && typeCross != u"CC" ? QStringLiteral("CL") : typeCross);
        run.element(QStringLiteral("EG"), a);
        run.clesEG.insert(cle);
    }
}

// How the team results of the competition name their team: the join to
// tEquipe and the column that keys the team.
struct JointureEquipePerf {
    QString jointure;
    QString cle;
    bool parClub = false;
};

JointureEquipePerf jointureEquipePerf(const RunExportPerf &run)
{
    const QString methode = run.competition.value(QStringLiteral("methodecompositionequipe")).toString().trimmed();
    if (methode == u"0" || methode.isEmpty())
        return {QStringLiteral("q.noequipe = r.noequipe"), QStringLiteral("r.noequipe"), true};
    if (methode == u"1")
        return {QStringLiteral("q.noligue = r.nomequipe"), QStringLiteral("r.nomequipe"), false};
    if (methode == u"2")
        return {QStringLiteral("q.nodept = r.nomequipe"), QStringLiteral("r.nomequipe"), false};
    throw Error(kEchecSectionPerf, QStringLiteral("Méthode de composition des équipes inconnue : %1").arg(methode));
}

bool equipesComposees(const RunExportPerf &run)
{
    return run.competition.value(QStringLiteral("methodecompositionequipe")).toString().trimmed().toInt() != 0 ||
           vraiPerf(run.competition.value(QStringLiteral("compositionautoequipe")));
}

QString nomEquipePerf(const QVariant &nom, const QVariant &indice)
{
    return nom.toString() + (indice.isNull() ? QString() : QStringLiteral(" ") + indice.toString());
}

void sectionEQG(RunExportPerf &run)
{
    if (run.ekiden)
        return;
    QVariantList params;
    QString portee = porteeParResultat(run.portee, params, porteeCourseOuCompetition);
    QSqlQuery q = run.db.query(
        QStringLiteral("SELECT DISTINCT q.noequipe, q.nocompetition, q.nomequipe, q.indiceequipe, q.noclub "
                       "FROM tEquipe q JOIN tEngagement_Individuel g ON g.noequipe = q.noequipe "
                       "JOIN tResultat s ON s.noengagement = g.noengagement JOIN tCourse c ON c.nocourse = "
                       "s.nocourse JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = "
                       "c.noepreuvecompetitionind WHERE s.place IS NOT NULL "
                       "AND (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)") +
            portee + QStringLiteral(" ORDER BY q.noequipe"),
        params);
    qint64 compteur = 0;
    while (q.next()) {
        const qint64 no = q.value(0).toLongLong();
        AttributsXml a;
        a.add(QStringLiteral("EQGREF"), no);
        a.add(QStringLiteral("EQGCC"), q.value(1));
        a.add(QStringLiteral("EQGNOM"), nomEquipePerf(q.value(2), q.value(3)));
        a.add(QStringLiteral("EQGCLUB"), q.value(4));
        run.element(QStringLiteral("EQG"), a);
        compteur = std::max(compteur, no);
        run.dicoEQG.insert(QString::number(no) + QStringLiteral("_K"), no);
    }
    if (!equipesComposees(run))
        return;
    const JointureEquipePerf j = jointureEquipePerf(run);
    params.clear();
    portee = porteeCourseOuCompetition(run.portee, params);
    QSqlQuery composees = run.db.query(
        QStringLiteral("SELECT DISTINCT r.nomequipe, r.indiceequipe, e.nocompetition, ") +
            (j.parClub ? QStringLiteral("q.noclub") : QStringLiteral("NULL")) + QStringLiteral(", ") + j.cle +
            QStringLiteral(" AS keyequipequalif FROM tResultatEquipe r LEFT JOIN tEquipe q ON ") + j.jointure +
            QStringLiteral(" JOIN tCourse c ON c.nocourse = r.nocourse JOIN tEpreuveCompetitionInd e ON "
                           "e.noepreuvecompetition = c.noepreuvecompetitionind WHERE r.place IS NOT NULL "
                           "AND (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)") +
            portee + QStringLiteral(" ORDER BY keyequipequalif, r.indiceequipe, r.nomequipe, 4"),
        params);
    while (composees.next()) {
        // One element per team key: two rows of one key name one team.
        const QString cle =
            composees.value(4).toString() + QStringLiteral("_") + composees.value(1).toString() + QStringLiteral("_K");
        if (run.dicoEQG.contains(cle))
            continue;
        AttributsXml a;
        a.add(QStringLiteral("EQGREF"), ++compteur);
        a.add(QStringLiteral("EQGCC"), composees.value(2));
        a.add(QStringLiteral("EQGNOM"), nomEquipePerf(composees.value(0), composees.value(1)));
        a.add(QStringLiteral("EQGCLUB"), composees.value(3));
        run.element(QStringLiteral("EQG"), a);
        run.dicoEQG.insert(cle, compteur);
    }
}

// The team results with a score in the scope, from teams not left out of
// the ranking.
QSqlQuery resultatsEquipePerf(RunExportPerf &run, const JointureEquipePerf &j, bool parResultat)
{
    QVariantList params;
    const QString portee = parResultat ? porteeParResultat(run.portee, params, porteeCourseOuCompetition)
                                       : porteeCourseOuCompetition(run.portee, params);
    params << kDureeAbsente << kDureeAbsente;
    return run.db.query(
        QStringLiteral("SELECT DISTINCT r.noresultatequipe, r.indiceequipe, r.nocourse, r.performancecumul, "
                       "r.performancecumuln, r.place, r.placecumul, r.placecumuln, r.detailc, r.detailnc, "
                       "c.classementpt, r.qualif, e.nocompetition, c.epreuveduree, c.epadaptejeune, "
                       "c.uniteresequipe, r.nofiltre, ") +
            j.cle + QStringLiteral(" AS keyequipequalif FROM tResultatEquipe r LEFT JOIN tEquipe q ON ") + j.jointure +
            QStringLiteral(" LEFT JOIN tResultat s ON s.noresultatequipe = r.noresultatequipe "
                           "JOIN tCourse c ON c.nocourse = r.nocourse JOIN tEpreuveCompetitionInd e ON "
                           "e.noepreuvecompetition = c.noepreuvecompetitionind "
                           "WHERE (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)") +
            portee +
            QStringLiteral(" AND q.classementeq = 0 AND ((c.classementpt = 'P' AND r.placecumuln IS NOT NULL "
                           "AND r.placecumuln <> ?) OR (c.classementpt = 'T' AND r.performancecumuln IS NOT NULL "
                           "AND r.performancecumuln <> ?)) "
                           "ORDER BY r.nocourse, r.nofiltre IS NOT NULL, r.nofiltre, r.noresultatequipe"),
        params);
}

void sectionEEG(RunExportPerf &run)
{
    if (run.ekiden)
        return;
    const JointureEquipePerf j = jointureEquipePerf(run);
    const bool composees = equipesComposees(run);
    QSqlQuery q = resultatsEquipePerf(run, j, true);
    while (q.next()) {
        const QSqlRecord r = q.record();
        const auto f = [&r](const char *champ) { return r.value(QLatin1String(champ)); };
        QVariant eg;
        if (f("nofiltre").isNull())
            eg = f("nocourse");
        else if (run.dicoEGFiltre.contains(f("nofiltre").toLongLong()))
            eg = run.dicoEGFiltre.value(f("nofiltre").toLongLong());
        // A ranking without its EG element is named by nobody.
        if (!eg.isNull() && !run.clesEG.contains(eg.toLongLong()))
            eg = QVariant();
        const QString cle = f("keyequipequalif").toString() +
                            (composees ? QStringLiteral("_") + f("indiceequipe").toString() : QString()) +
                            QStringLiteral("_K");
        const bool places = f("classementpt").toString() == u"P";
        QVariant perf = places ? f("placecumuln") : f("performancecumuln");
        if (f("classementpt").toString() == u"T" && vraiPerf(f("epreuveduree")) && !perf.isNull())
            perf = -perf.toLongLong();
        const QString perfTexte =
            places ? f("placecumul").toString() +
                         (vraiPerf(f("epadaptejeune")) ? f("uniteresequipe").toString() : QStringLiteral("pt"))
                   : f("performancecumul").toString();
        AttributsXml a;
        a.add(QStringLiteral("EEGREF"), f("noresultatequipe"));
        a.add(QStringLiteral("EGREF"), eg);
        a.add(QStringLiteral("EQGREF"), run.dicoEQG.contains(cle) ? QVariant(run.dicoEQG.value(cle)) : QVariant());
        a.add(QStringLiteral("EEGPERF"), perf);
        a.add(QStringLiteral("EEGPERFC"), perfTexte);
        a.add(QStringLiteral("EEGPLACE"), f("place"));
        a.add(QStringLiteral("EEGPLACEC"), f("place"));
        a.add(QStringLiteral("EEGQUA"), f("qualif"));
        a.add(QStringLiteral("EEGDEQUC"), f("detailc"));
        a.add(QStringLiteral("EEGDEQUN"), f("detailnc"));
        run.element(QStringLiteral("EEG"), a);
        run.clesEEG.insert(f("noresultatequipe").toLongLong());
        run.exporte = true;
    }
}

// ---------------------------------------------------------------------------
// Ekiden: RST and PRF give one element per timed team entry, ENGER one per
// leg of those teams.

struct EquipeEkidenPerf {
    QSqlRecord r;
    qint64 placeCategorie = 0;
    QVariant tpsReel;
    QVariant tpsReelFormate;
    QVariant v(const char *champ) const { return r.value(QLatin1String(champ)); }
};

// The scope of the Ekiden team sections: one event, or all of the
// competition's; with a result, the event of that result's team.
QString porteeEkidenPerf(const PorteeExportPerf &p, QVariantList &params)
{
    if (p.noResultat != 0) {
        params << p.noResultat;
        return QStringLiteral(" AND g.noepreuvecompetition = (SELECT n.noepreuvecompetition FROM tEngagementEkiden n "
                              "JOIN tCompositionRelais r ON r.noengagement = n.noengagement JOIN tResultat s ON "
                              "s.nocompositionrelais = r.nocompositionrelais WHERE s.noresultat = ?)");
    }
    if (p.noCourseOuEpreuve != 0) {
        params << p.noCourseOuEpreuve;
        return QStringLiteral(" AND g.noepreuvecompetition = ?");
    }
    params << p.noCompetition;
    return QStringLiteral(" AND k.nocompetition = ?");
}

// The team entry whose leg holds the exported result, 0 for none.
qint64 equipeDuResultatPerf(RunExportPerf &run)
{
    if (run.portee.noResultat == 0)
        return 0;
    return run.db
        .scalar(QStringLiteral("SELECT r.noengagement FROM tCompositionRelais r JOIN tResultat s ON "
                               "s.nocompositionrelais = r.nocompositionrelais WHERE s.noresultat = ?"),
                {run.portee.noResultat})
        .toLongLong();
}

QList<EquipeEkidenPerf> equipesEkidenPerf(RunExportPerf &run)
{
    QVariantList params;
    const QString portee = porteeEkidenPerf(run.portee, params);
    QSqlQuery q = run.db.query(
        QStringLiteral("SELECT g.noengagement, g.noepreuvecompetition, g.place, g.performancecumul, "
                       "g.performancecumuln, g.qualif, q.sexe, q.categorie, q.nomequipe, q.indiceequipe "
                       "FROM tEngagementEkiden g JOIN tEpreuveCompetitionEk k ON k.noepreuvecompetition = "
                       "g.noepreuvecompetition LEFT JOIN tEquipe q ON q.noequipe = g.noequipe "
                       "WHERE g.performancecumuln IS NOT NULL AND g.performancecumuln <> ?") +
            portee + QStringLiteral(" ORDER BY g.noepreuvecompetition, q.categorie, q.sexe, g.place, g.noengagement"),
        QVariantList{kDureeAbsente} + params);
    QList<EquipeEkidenPerf> equipes;
    std::map<std::tuple<qint64, QString, QString>, qint64> groupes;
    QHash<qint64, qsizetype> parEngagement;
    while (q.next()) {
        EquipeEkidenPerf e{q.record()};
        e.placeCategorie =
            ++groupes[{e.v("noepreuvecompetition").toLongLong(), e.v("categorie").toString(), e.v("sexe").toString()}];
        parEngagement.insert(e.v("noengagement").toLongLong(), equipes.size());
        equipes.append(e);
    }
    // The real time of a team: that of its last timed leg.
    QVariantList params2;
    const QString portee2 = porteeEkidenPerf(run.portee, params2);
    QSqlQuery t =
        run.db.query(QStringLiteral("SELECT r.noengagement, s.tpsreel, s.tpsreelformate FROM tCompositionRelais r "
                                    "JOIN tResultat s ON s.nocompositionrelais = r.nocompositionrelais "
                                    "JOIN tEngagementEkiden g ON g.noengagement = r.noengagement "
                                    "JOIN tEpreuveCompetitionEk k ON k.noepreuvecompetition = g.noepreuvecompetition "
                                    "WHERE s.tpsreel IS NOT NULL") +
                         portee2 + QStringLiteral(" ORDER BY r.noengagement, r.ordreathlete, s.noresultat"),
                     params2);
    while (t.next()) {
        const auto it = parEngagement.constFind(t.value(0).toLongLong());
        if (it == parEngagement.constEnd())
            continue;
        equipes[*it].tpsReel = t.value(1);
        equipes[*it].tpsReelFormate = t.value(2);
    }
    if (const qint64 seule = equipeDuResultatPerf(run)) {
        QList<EquipeEkidenPerf> une;
        for (const EquipeEkidenPerf &e : equipes)
            if (e.v("noengagement").toLongLong() == seule)
                une.append(e);
        return une;
    }
    return equipes;
}

void sectionRSTEkiden(RunExportPerf &run)
{
    for (const EquipeEkidenPerf &e : equipesEkidenPerf(run)) {
        AttributsXml a;
        a.add(QStringLiteral("RSTREF"), e.v("noengagement"));
        a.add(QStringLiteral("STREF"), e.v("noepreuvecompetition"));
        a.add(QStringLiteral("EQGREF"), QString());
        a.add(QStringLiteral("EEGREF"), QString());
        a.add(QStringLiteral("PAREF"), QString());
        a.add(QStringLiteral("RSTPLACEC"), e.v("place"));
        a.add(QStringLiteral("RSTPLACE"), e.v("place"));
        a.add(QStringLiteral("RSTPLACECAT"), e.placeCategorie);
        a.add(QStringLiteral("RSTPLACESEXE"), QString());
        a.add(QStringLiteral("RSTPERF"), e.v("performancecumuln"));
        a.add(QStringLiteral("RSTPERFC"), e.v("performancecumul"));
        a.add(QStringLiteral("RSTPERFA"), e.v("performancecumuln"));
        a.add(QStringLiteral("RSTVVENT"), QString());
        a.add(QStringLiteral("RSTTVENT"), QString());
        a.add(QStringLiteral("RSTQUALIF"), e.v("qualif"));
        a.add(QStringLiteral("RSTNUMCOU"), QString());
        a.add(QStringLiteral("RSTNBP"), QString());
        a.add(QStringLiteral("RSTTENG"), 1);
        a.add(QStringLiteral("RSTNOMEQU"), nomEquipePerf(e.v("nomequipe"), e.v("indiceequipe")));
        if (run.options.modeTempsReel) {
            a.add(QStringLiteral("RSTPERFREELC"), e.tpsReelFormate);
            a.add(QStringLiteral("RSTPERFREELA"), e.tpsReel);
        }
        run.element(QStringLiteral("RST"), a);
        run.clesRST.insert(e.v("noengagement").toLongLong());
        run.exporte = true;
    }
}

void sectionPRFEkiden(RunExportPerf &run)
{
    for (const EquipeEkidenPerf &e : equipesEkidenPerf(run)) {
        AttributsXml a;
        a.add(QStringLiteral("PRFREF"), e.v("noengagement"));
        a.add(QStringLiteral("RSTREF"), e.v("noengagement"));
        a.add(QStringLiteral("PRFESSAI"), QString());
        a.add(QStringLiteral("PRFESSAIC"), QString());
        a.add(QStringLiteral("PRFPERF"), e.v("performancecumuln"));
        a.add(QStringLiteral("PRFPERFC"), e.v("performancecumul"));
        a.add(QStringLiteral("PRFPERFA"), e.v("performancecumuln"));
        a.add(QStringLiteral("PRFVVENT"), QString());
        a.add(QStringLiteral("PRFTVENT"), QString());
        a.add(QStringLiteral("PRFREU"), QString());
        a.add(QStringLiteral("PRFCOU"), QStringLiteral("N"));
        if (run.options.modeTempsReel) {
            a.add(QStringLiteral("PRFPERFREELC"), e.tpsReelFormate);
            a.add(QStringLiteral("PRFPERFREELA"), e.tpsReel);
        }
        run.element(QStringLiteral("PRF"), a);
        run.clesPRF.insert(e.v("noengagement").toLongLong());
    }
}

void sectionENGER(RunExportPerf &run)
{
    if (!run.ekiden)
        return;
    QVariantList params{kDureeAbsente};
    const QString portee = porteeParResultat(run.portee, params, porteeEkidenPerf);
    QSqlQuery q = run.db.query(
        QStringLiteral("SELECT r.nocompositionrelais, r.noengagement, r.noathlete, r.ordreathlete, "
                       "c.distancecourse, s.performanceindn, s.performanceind FROM tCompositionRelais r "
                       "JOIN tEngagementEkiden g ON g.noengagement = r.noengagement "
                       "JOIN tEpreuveCompetitionEk k ON k.noepreuvecompetition = g.noepreuvecompetition "
                       "LEFT JOIN tResultat s ON s.noresultat = (SELECT MIN(x.noresultat) FROM tResultat x "
                       "WHERE x.nocompositionrelais = r.nocompositionrelais) "
                       "LEFT JOIN tCourse c ON c.nocourse = s.nocourse "
                       "WHERE g.performancecumuln IS NOT NULL AND g.performancecumuln <> ?") +
            portee +
            QStringLiteral(" ORDER BY g.noepreuvecompetition, r.noengagement, r.ordreathlete, "
                           "r.nocompositionrelais"),
        params);
    while (q.next()) {
        const QVariant athlete = q.value(2);
        AttributsXml a;
        a.add(QStringLiteral("ENGERREF"), q.value(0));
        a.add(QStringLiteral("RSTREF"), run.clesRST.contains(q.value(1).toLongLong()) ? q.value(1) : QVariant());
        // A runner is in the file when a result of the leg put them there.
        a.add(QStringLiteral("PAREF"), run.clesPA.contains(athlete.toLongLong()) ? athlete : QVariant());
        a.add(QStringLiteral("ENGERORD"), q.value(3));
        a.add(QStringLiteral("ENGERDST"), q.value(4));
        a.add(QStringLiteral("ENGERPERF"), q.value(5));
        a.add(QStringLiteral("ENGERPERFC"), q.value(6));
        run.element(QStringLiteral("ENGER"), a);
    }
}

// ---------------------------------------------------------------------------
// POD: the validated podiums of the scope whose result is in the file.

void sectionPOD(RunExportPerf &run)
{
    using records::TypePodium;
    const QList<TypePodium> types = run.ekiden ? QList<TypePodium>{TypePodium::Ekiden}
                                               : QList<TypePodium>{TypePodium::Individuel, TypePodium::Equipe};
    for (const TypePodium type : types) {
        const SqlStatement requete = records::GetReqImpressionPodium(run.db, type,
                                                                     {.noCompetition = run.portee.noCompetition,
                                                                      .noCourse = run.portee.noCourseOuEpreuve,
                                                                      .noResultat = run.portee.noResultat,
                                                                      .exclusionChallenge = true});
        if (requete.sql.isEmpty())
            continue;
        QSqlQuery q = run.db.query(requete.sql, requete.params);
        while (q.next()) {
            const QSqlRecord r = q.record();
            const auto f = [&r](const char *champ) { return r.value(QLatin1String(champ)); };
            if (!vraiPerf(f("statutvalid")))
                continue;
            // A podium whose result has no element (a sub-race) is left out.
            QVariant rst, eeg;
            if (type == TypePodium::Equipe) {
                eeg = f("noresultat3");
                if (eeg.isNull() || !run.clesEEG.contains(eeg.toLongLong()))
                    continue;
            } else {
                rst = type == TypePodium::Ekiden ? f("noresultat2") : f("noresultat1");
                if (rst.isNull() || !run.clesRST.contains(rst.toLongLong()))
                    continue;
            }
            const QString niveau = f("niveaupodium").toString();
            AttributsXml a;
            a.add(QStringLiteral("PODREF"), f("nopodium"));
            a.add(QStringLiteral("RSTREF"), rst);
            a.add(QStringLiteral("EEGREF"), eeg);
            a.add(QStringLiteral("PODPLACE"), f("placepodium"));
            a.add(QStringLiteral("PODNIVEAU"), niveau);
            a.add(QStringLiteral("PODSEXE"), f("sexe"));
            a.add(QStringLiteral("PODCATEG"), f("categoriepodium"));
            a.add(QStringLiteral("PODRATT"), niveau == u"D" ? f("nodept") : niveau == u"R" ? f("noligue") : QVariant());
            a.add(QStringLiteral("PODFAMC"), f("nomtypecompet"));
            a.add(QStringLiteral("PODTLIB"), f("libpodium"));
            run.element(QStringLiteral("POD"), a);
        }
    }
}

// ---------------------------------------------------------------------------
// REC: the record candidates of the scope marked as pending ratification,
// whose performance is in the file: individual results, or Ekiden team
// entries under Ekiden management (the team stands as the athlete).

void sectionREC(RunExportPerf &run)
{
    rules::OptionsRequeteRecord options;
    options.noResultat = run.portee.noResultat;
    options.noCompetition = run.portee.noCourseOuEpreuve == 0 ? run.portee.noCompetition : 0;
    options.filtre.statutIHSeulement = true;
    options.restrictionChallengeCross = true;
    options.autreTri = rules::TriRecord::NoRecordAthlete;
    const SqlStatement requete = run.ekiden ? rules::RequeteRecordEkiden(options, run.portee.noCourseOuEpreuve)
                                            : rules::RequeteRecordInd(options, run.portee.noCourseOuEpreuve, false);
    LignesPerf q(run.db, requete.sql, requete.params);
    const int cNo = q.colonne(QLatin1StringView("norecordathlete"));
    const int cResultat1 = q.colonne(QLatin1StringView("noresultat1"));
    const int cResultat2 = q.colonne(QLatin1StringView("noresultat2"));
    const int cRecord = q.colonne(QLatin1StringView("record"));
    const int cType = q.colonne(QLatin1StringView("typerecord"));
    const int cCategorie = q.colonne(QLatin1StringView("categorierecord"));
    const int cAppel = q.colonne(QLatin1StringView("codeappel"));
    const int cSexe = q.colonne(QLatin1StringView("sexe"));
    AttributsXml a;
    while (q.next()) {
        const int cPrf = q.nul(cResultat1) ? cResultat2 : cResultat1;
        // A sub-race's result has no PRF element: its candidate is left out.
        if (q.nul(cPrf) || !run.clesPRF.contains(q.entier(cPrf)))
            continue;
        const QString niveau = records::GetCodeNiveauRecord(q.texte(cRecord));
        const QString sexe = q.attribut(cSexe);
        const QString type = q.attribut(cType);
        const QString categorie = q.attribut(cCategorie);
        a.clear();
        a.add(QStringLiteral("RECREF"), q.attribut(cNo));
        a.add(QStringLiteral("PRFREF"), q.attribut(cPrf));
        a.add(QStringLiteral("RECCOD"), type + niveau + q.attribut(cAppel) + categorie + sexe);
        a.add(QStringLiteral("RECNIVEAU"), niveau);
        a.add(QStringLiteral("RECSEXE"), sexe);
        a.add(QStringLiteral("RECCATEG"), categorie);
        a.add(QStringLiteral("RECTYPE"), type);
        run.element(QStringLiteral("REC"), a);
    }
}

// The bibs of a team's counted members: each number right after a "(".
QList<qint64> dossardsDetailPerf(const QString &detail)
{
    QList<qint64> dossards;
    for (qsizetype i = detail.indexOf(QLatin1Char('(')); i >= 0; i = detail.indexOf(QLatin1Char('('), i + 1)) {
        qsizetype fin = i + 1;
        while (fin < detail.size() && detail.at(fin).isDigit() && detail.at(fin).unicode() < 128)
            ++fin;
        dossards << detail.mid(i + 1, fin - i - 1).toLongLong();
    }
    return dossards;
}

void sectionRSTEEG(RunExportPerf &run)
{
    if (run.ekiden)
        return;
    // Only the team results written have members to link.
    if (run.clesEEG.isEmpty())
        return;
    const JointureEquipePerf j = jointureEquipePerf(run);
    // The results of the competition by race and bib, a team result's own
    // member first when two share a bib.
    QHash<std::pair<qint64, qint64>, QList<std::pair<qint64, qint64>>> parDossard;
    {
        LignesPerf s(run.db,
                     QStringLiteral("SELECT s.noresultat, g.dossard, s.nocourse, s.noresultatequipe FROM tResultat s "
                                    "JOIN tEngagement_Individuel g ON g.noengagement = s.noengagement "
                                    "JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = g.noepreuvecompetition "
                                    "WHERE e.nocompetition = ? AND g.dossard IS NOT NULL ORDER BY s.noresultat"),
                     {run.portee.noCompetition});
        while (s.next())
            parDossard[{s.entier(2), s.entier(1)}].append({s.entier(0), s.nul(3) ? -1 : s.entier(3)});
    }
    qint64 membre = 1;
    QSqlQuery q = resultatsEquipePerf(run, j, false);
    while (q.next()) {
        const qint64 equipe = q.value(0).toLongLong();
        const qint64 course = q.value(2).toLongLong();
        // Links only between elements of the file.
        if (!run.clesEEG.contains(equipe))
            continue;
        for (const qint64 dossard : dossardsDetailPerf(q.value(8).toString())) {
            const auto it = parDossard.constFind({course, dossard});
            if (it == parDossard.constEnd())
                continue;
            qint64 resultat = it->first().first;
            for (const auto &[no, propre] : *it)
                if (propre == equipe) {
                    resultat = no;
                    break;
                }
            if (!run.clesRST.contains(resultat))
                continue;
            AttributsXml a;
            a.add(QStringLiteral("LRSTREF"), membre++);
            a.add(QStringLiteral("RSTREF"), resultat);
            a.add(QStringLiteral("EEGREF"), equipe);
            run.element(QStringLiteral("RST_EEG"), a);
        }
    }
}

void ecrireSectionPerf(RunExportPerf &run, const QString &section)
{
    if (section == u"VER")
        sectionVER(run);
    else if (section == u"CC")
        sectionCC(run);
    else if (section == u"EG")
        sectionEG(run);
    else if (section == u"EQG")
        sectionEQG(run);
    else if (section == u"EEG")
        sectionEEG(run);
    else if (section == u"RST-EEG")
        sectionRSTEEG(run);
    else if (section == u"ENGER")
        sectionENGER(run);
    else if (section == u"POD")
        sectionPOD(run);
    else if (section == u"ESC" || section == u"ECS" || section == u"EE" || section == u"ST")
        sectionsCourses(run, section);
    else if (section == u"PA")
        sectionPA(run);
    else if (section == u"RST")
        sectionRST(run);
    else if (section == u"PRF")
        sectionPRF(run);
    else if (section == u"JURY")
        sectionJURY(run);
    else if (section == u"REC")
        sectionREC(run);
}

} // namespace

void AttributsXml::add(const QString &nom, const QVariant &valeur)
{
    m_items.append({nom, NettoyerTexteXml(TexteAttributExport(valeur))});
}

void AttributsXml::add(const QString &nom, const QString &texte)
{
    m_items.append({nom, NettoyerTexteXml(texte)});
}

void AttributsXml::add(const QString &nom, qint64 nombre)
{
    m_items.append({nom, QString::number(nombre)});
}

QString TexteNombreExport(double nombre)
{
    if (std::isfinite(nombre) && nombre == std::floor(nombre) && std::abs(nombre) < 1e15)
        return QString::number(qint64(nombre));
    return QString::number(nombre, 'g', 15);
}

QString TexteAttributExport(const QVariant &valeur)
{
    if (valeur.isNull())
        return {};
    switch (valeur.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TexteNombreExport(valeur.toDouble());
    case QMetaType::Bool:
        return valeur.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return valeur.toString();
    }
}

namespace
{

bool caractereXmlInterdit(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF;
}

} // namespace

QString NettoyerTexteXml(const QString &texte)
{
    // Nearly every value is clean: it is then shared, not copied.
    const auto premier = std::find_if(texte.cbegin(), texte.cend(), caractereXmlInterdit);
    if (premier == texte.cend())
        return texte;
    QString propre;
    propre.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) {
            propre += c;
            propre += texte.at(++i);
        } else if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            continue;
        } else if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) {
            continue;
        } else {
            propre += c;
        }
    }
    return propre;
}

qint32 DocumentExportPerf::code() const
{
    if (!erreurs.isEmpty())
        return derniereErreur;
    return exporte ? -1 : -2;
}

DocumentExportPerf ConstruireExportPerf(Database &db, const PorteeExportPerf &portee, const OptionsExportPerf &options)
{
    DocumentExportPerf document;
    // Written to text and encoded once at the end: a device would take
    // every piece encoded on its own. Without a device the writer declares
    // no encoding, so the declaration is written here.
    QString texte = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QXmlStreamWriter xml(&texte);
    xml.setAutoFormatting(false);
    RunExportPerf run{db, portee, options, xml};
    const auto echec = [&document](const QString &section, qint32 numero, const QString &raison) {
        document.erreurs << QStringLiteral("Bolc : ") + section + QStringLiteral(" -> ") + raison;
        document.derniereErreur = numero;
    };
    try {
        QSqlQuery q = db.query(QStringLiteral("SELECT c.*, d.noligue AS noliguedept, t.typegestion FROM tCompetition c "
                                              "LEFT JOIN tDept d ON d.nodept = c.nodept LEFT JOIN tTypeCompetition t "
                                              "ON t.notypecompet = c.notypecompet WHERE c.nocompetition = ?"),
                               {portee.noCompetition});
        if (q.next()) {
            run.competition = q.record();
            run.ekiden = run.competition.value(QStringLiteral("typegestion")).toInt() == 2;
        }
    } catch (const Error &e) {
        echec(QStringLiteral("VER"), e.number(), e.description());
    }

    xml.writeStartElement(QStringLiteral("EXPORT_QUOREL"));
    const OrderedMap<qint32> sections = GetDictionnaireSectionsExport();
    const qint32 nombre = qint32(sections.size());
    for (const auto &[section, code] : sections) {
        if (options.progression)
            options.progression((code - 1) * 100 / nombre);
        xml.writeStartElement(QStringLiteral("SECTION_") + section);
        try {
            ecrireSectionPerf(run, section);
        } catch (const Error &e) {
            echec(section, e.number(), e.description());
        } catch (const std::exception &e) {
            echec(section, kEchecSectionPerf, QString::fromUtf8(e.what()));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        echec(QStringLiteral("EXPORT_QUOREL"), kEchecSectionPerf,
              QStringLiteral("Le document XML n'a pas pu être écrit."));
    document.xml = texte.toUtf8();
    document.exporte = run.exporte;
    return document;
}

QString GetNomFichierExportPerf(Database &db, qint32 noCompetition, const QString &suffixe)
{
    QString nom = suffixe.isEmpty() ? QString() : QStringLiteral("_") + suffixe;
    QSqlQuery q = db.query(QStringLiteral("SELECT nodept, debutcompetition, lieucompetition, multiposte, "
                                          "titrecompetition FROM tCompetition WHERE nocompetition = ?"),
                           {noCompetition});
    if (q.next()) {
        QString dept = q.value(0).toString();
        if (dept == QStringLiteral("   "))
            dept = QStringLiteral("000");
        nom = dept + dateExportPerf(q.value(1)) + q.value(2).toString() + QStringLiteral("_") + q.value(3).toString() +
              QStringLiteral("_") + q.value(4).toString() + nom;
    }
    return nom.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
}

QString CheminArchiveExportPerf(const QString &chemin)
{
    return chemin.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ? chemin : chemin + QStringLiteral(".zip");
}

QString NomMembreExportPerf(const QString &cheminArchive)
{
    QString nom = QFileInfo(cheminArchive).fileName();
    if (nom.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        nom.chop(4);
    return nom + QStringLiteral(".xml");
}

zip::Result EcrireArchiveExportPerf(const QByteArray &xml, const QString &cheminArchive, const QString &motDePasse)
{
    // The XML goes to a private temporary folder under the member's name; the
    // folder and the file go away whatever happens.
    QTemporaryDir dossier;
    if (!dossier.isValid())
        return zip::Result::failure(QStringLiteral("Le dossier temporaire n'a pas pu être créé."));
    const QString cheminXml = dossier.filePath(NomMembreExportPerf(cheminArchive));
    QFile fichier(cheminXml);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(xml) != xml.size() || !fichier.flush()) {
        return zip::Result::failure(QStringLiteral("Le fichier %1 n'a pas pu être écrit.").arg(cheminXml));
    }
    fichier.close();
    return zip::compressFile(cheminXml, cheminArchive, motDePasse);
}

qint32 ExporterPerformance(Interaction &ui, Database &db, const ExecutionExportPerf &execution)
{
    if (ui.message({.text = QStringLiteral("Ce traitement opère l'exportation des performances.\r\n"
                                           "Voulez-vous continuer ?"),
                    .buttons = Buttons::YesNo,
                    .icon = Icon::Question,
                    .title = QStringLiteral("Exportation des performances")}) != Answer::Yes)
        return 0;
    const QString archive = CheminArchiveExportPerf(execution.cheminArchive);
    AfficheMessageStatut(ui, QStringLiteral("Exportation de données en cours."), true);
    // The status bar reads "Prêt" again before any closing box: the work is
    // over once it shows.
    const auto fermer = [&ui](const QString &texte, Icon icone) {
        ui.setPointer(Pointer::Default);
        AfficheMessageStatut(ui, pret(), false);
        ui.message({.text = texte, .icon = icone});
    };
    ui.setPointer(Pointer::Busy);
    ui.showProgress(100);
    ui.processEvents();
    OptionsExportPerf options = execution.options;
    options.progression = [&ui](int valeur) {
        ui.setProgress(valeur);
        ui.processEvents();
    };
    DocumentExportPerf document = ConstruireExportPerf(db, execution.portee, options);
    ui.hideProgress();
    if (!document.erreurs.isEmpty()) {
        try {
            ImportLog log(execution.fichierLog, ImportLog::Mode::Replace);
            for (const QString &ligne : document.erreurs)
                log.writeLine(ligne);
        } catch (const Error &e) {
            document.erreurs << e.description();
        }
    }
    const qint32 code = document.code();
    const QString fin = QStringLiteral("Exportation du fichier '") + archive + QStringLiteral("' terminée.\r\n");
    if (code == -2) {
        fermer(fin + QStringLiteral("Aucune performance ou aucun jury n'a été exporté. Le fichier de "
                                    "performance n'a pas été créé"),
               Icon::Exclamation);
        return code;
    }
    // The archive is written before the closing message, which then tells
    // the truth about it.
    const zip::Result ecrit = EcrireArchiveExportPerf(document.xml, archive, execution.motDePasse);
    if (!ecrit) {
        fermer(QStringLiteral("Le fichier n'a pas pu être compressé.\r\n") + ecrit.error, Icon::Exclamation);
        return kErreurZip;
    }
    if (code == -1)
        fermer(fin + QStringLiteral("Tous les enregistrements ont été effectués avec succès."), Icon::Information);
    else
        fermer(fin + QStringLiteral("Certaines erreurs sont survenues. Vous pouvez consulter le fichier ") +
                   execution.fichierLog,
               Icon::Exclamation);
    return code;
}

} // namespace qp::exchange
