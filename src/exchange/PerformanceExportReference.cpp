// The sections that describe what the results belong to: the file and the
// program (VER), the competition (CC), its races (ESC, ECS, EE, ST), its
// athletes (PA) and its jury (JURY).

#include "exchange/PerformanceExportRun.h"

#include "core/DatesNaissance.h"
#include "core/TimeArithmetic.h"
#include "reference/LicenceTypes.h"
#include "rules/LignesClassees.h"

#include <QDate>
#include <QTime>

namespace qp::exchange::perf
{

namespace
{

// The scope of the race-based sections: one race, or every race of the
// competition's events; sub-races of a split race left out.
QString porteeCoursesPerf(const PorteeExportPerf &p, QVariantList &params)
{
    // A race passes when it is not split or when it is the head of its split: with races 12, 13
    // and 14 all holding coursescinder 12, race 12 stays and 13 and 14 go. The text starts with
    // AND and uses the aliases c and e, so the query that takes it needs a WHERE before it and
    // both tables under those names.
    QString sql = QStringLiteral(" AND (c.coursescinder IS NULL OR c.nocourse = c.coursescinder)");
    // Zero means that no single race was asked for, and the scope falls back to the competition.
    // Either way one placeholder and one parameter are added together, which keeps the list in
    // step with the text.
    if (p.noCourseOuEpreuve != 0) {
        params << p.noCourseOuEpreuve;
        return sql + QStringLiteral(" AND c.nocourse = ?");
    }
    params << p.noCompetition;
    return sql + QStringLiteral(" AND e.nocompetition = ?");
}

// The file name VER gives: the default name of the export of this scope.
QString nomFichierVer(RunExportPerf &run)
{
    // The name is built from the competition record held in the run, plus a suffix for the
    // narrowest scope set: the athlete for one result, else the event or race, else nothing. The
    // result is tested first, so it wins when both numbers are set.
    Database &db = run.db;
    const PorteeExportPerf &p = run.portee;
    QString suffixe;
    if (p.noResultat != 0) {
        // Both queries lead from the result to its athlete. An Ekiden result hangs on a leg of a
        // relay team, an individual one on an entry, hence the two join paths.
        const QString sql =
            run.ekiden ? QStringLiteral("SELECT a.nom FROM tAthlete a JOIN tCompositionRelais r ON r.noathlete = "
                                        "a.noathlete JOIN tResultat s ON s.nocompositionrelais = "
                                        "r.nocompositionrelais WHERE s.noresultat = ?")
                       : QStringLiteral("SELECT a.nom FROM tAthlete a JOIN tEngagement_Individuel g ON g.noathlete = "
                                        "a.noathlete JOIN tResultat s ON s.noengagement = g.noengagement "
                                        "WHERE s.noresultat = ?");
        QSqlQuery q = db.query(sql, {p.noResultat});
        // A number that finds no row leaves the suffix empty, and the file name is still built
        // without it.
        if (q.next())
            suffixe = QStringLiteral("_") + q.value(0).toString();
    } else if (p.noCourseOuEpreuve != 0) {
        // The same scope field holds an event number under Ekiden management and a race number
        // otherwise, so it must be looked up in a different table. In the race query COALESCE
        // keeps the name usable: joining a NULL with || would turn the whole text into NULL.
        QSqlQuery q = run.ekiden ? db.query(QStringLiteral("SELECT nomepreuve FROM tEpreuveCompetitionEk WHERE "
                                                           "noepreuvecompetition = ?"),
                                            {p.noCourseOuEpreuve})
                                 : db.query(QStringLiteral("SELECT COALESCE(nomcourse,'') || COALESCE(categorie,'') || "
                                                           "COALESCE(sexe,'') FROM tCourse WHERE nocourse = ?"),
                                            {p.noCourseOuEpreuve});
        // The suffix brings its own underscore, so a name without suffix does not end in a stray
        // one.
        if (q.next())
            suffixe = QStringLiteral("_") + q.value(0).toString();
    }
    const QSqlRecord &c = run.competition;
    QString dept = c.value(QStringLiteral("nodept")).toString();
    // Exactly three blanks count as no department and become 000. An empty or null value does not
    // match and adds nothing to the name.
    if (dept == QStringLiteral("   "))
        dept = QStringLiteral("000");
    // With department 075, a start on 10 March 2024, the place Lyon, multiposte 1, the title Cross
    // and an athlete Durand this gives 07520240310Lyon_1_Cross_Durand.xml. Empty fields keep their
    // underscores, so the parts stay in place.
    return dept + dateExportPerf(c.value(QStringLiteral("debutcompetition"))) +
           c.value(QStringLiteral("lieucompetition")).toString() + QStringLiteral("_") +
           c.value(QStringLiteral("multiposte")).toString() + QStringLiteral("_") +
           c.value(QStringLiteral("titrecompetition")).toString() + suffixe + QStringLiteral(".xml");
}

// The codes of the licence types whose bit is set in the mask, joined by ";".
QString typesLicenceAutorises(Database &db, const QVariant &masque)
{
    // A null mask gives an empty list here. A mask of 0 is not null and still goes through the
    // lookup.
    if (masque.isNull())
        return {};
    return reference::GetListeTypeLicenceAut(db, masque.toInt());
}

// Whether a race of the competition ranks on real times: some result holds
// one and the race has at least a thousand results (a row nobody typed is
// none).
bool competitionTempsReel(Database &db, qint32 noCompetition)
{
    // A race belongs to an individual event or to an Ekiden one, so both are joined loosely and
    // the competition number is taken from whichever is there. The rule's SQL is built for
    // c.nocourse and depends on the alias c of this query. One row is enough for the answer, hence
    // LIMIT 1 and the bare next().
    return db
        .query(QStringLiteral("SELECT 1 FROM tCourse c LEFT JOIN tEpreuveCompetitionInd e ON "
                              "e.noepreuvecompetition = c.noepreuvecompetitionind LEFT JOIN tEpreuveCompetitionEk k "
                              "ON k.noepreuvecompetition = c.noepreuvecompetitionek "
                              "WHERE COALESCE(e.nocompetition, k.nocompetition) = ? AND ") +
                   rules::sqlCourseAvecTempsReel(QStringLiteral("c.nocourse")) + QStringLiteral(" LIMIT 1"),
               {noCompetition})
        .next();
}

// A race of the scope as ESC, ECS, EE and ST describe it (races in edit
// order).
struct CourseExportPerf {
    // The record comes from one of two queries, for races or for Ekiden events. Both return the
    // columns these methods read under the same names, so a column added to a method must be added
    // to the two of them.
    QSqlRecord r;
    // Fields are found by name. A name the record lacks gives an invalid QVariant, which tests as
    // null like an empty column.
    QVariant v(const char *champ) const { return r.value(QLatin1String(champ)); }
    QString appel() const
    {
        // The race's own code wins. Without one the competition type and a flag decide: type 2
        // gives 296 when ekidenofficiel is set and 004 when it is null or 0, type 1 gives 006 or
        // 001 after epadaptejeune, and other types, a null one included since it converts to 0,
        // give 003.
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
        // The family comes from the event joined on the race's code, and is null when that join
        // met nothing. The competition type then gives the value, with DI for whatever is neither
        // 1 nor 2.
        if (!v("codefamille").isNull())
            return v("codefamille").toString();
        const int type = v("notypecompet").toInt();
        return type == 1 ? QStringLiteral("Cr") : type == 2 ? QStringLiteral("Fo") : QStringLiteral("DI");
    }
    QString typeCross() const
    {
        // In a competition of type 1 whatever is not CC becomes CL, a null or empty value
        // included. For other types the stored text goes out unchanged. The EG section applies the
        // same rule to its rankings, so change the two together.
        const QString t = v("typecross").toString();
        return v("notypecompet").toInt() == 1 && t != u"CC" ? QStringLiteral("CL") : t;
    }
    QVariant duree() const
    {
        // The database can mark a missing duration by a reserved number as well as by NULL. Both
        // become a null value here, so the reserved number does not reach the file as if it were a
        // duration.
        const QVariant d = v("duree");
        return d.isNull() || d.toLongLong() == kDureeAbsente ? QVariant() : d;
    }
    QString libelle() const
    {
        // Category and sex are joined without a gap and set off from the name by one space: "10
        // km" with SE and M gives "10 km SEM". When both are empty the space is left out too.
        const QString cs = v("categorie").toString() + v("sexe").toString();
        return v("nomcourse").toString() + (cs.isEmpty() ? QString() : QStringLiteral(" ") + cs);
    }
};

// Under Ekiden management an Ekiden event stands for a race; its first
// race (edit order 1) gives the day and the start time. Two races of edit
// order 1 still give one series: a second ST element would carry the same
// STREF, a key the reader could no longer resolve.
QList<CourseExportPerf> epreuvesEkidenPerf(RunExportPerf &run)
{
    // The scope text opens the WHERE clause itself here, since the query below has no other
    // condition.
    QVariantList params;
    QString portee;
    if (run.portee.noCourseOuEpreuve != 0) {
        portee = QStringLiteral(" WHERE k.noepreuvecompetition = ?");
        params << run.portee.noCourseOuEpreuve;
    } else {
        portee = QStringLiteral(" WHERE k.nocompetition = ?");
        params << run.portee.noCompetition;
    }
    // The aliases give an event the column names of a race. The NULL columns steer
    // CourseExportPerf: without codeappel and codefamille, appel() and famille() fall back on the
    // competition type. MIN picks one race when several have edit order 1, so an event yields one
    // row, and the outer join keeps an event without such a race, with premierecourse, day and
    // time null.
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
    // The record is copied out of the query, so the list stays valid once the query is gone.
    while (q.next())
        epreuves.append({q.record()});
    return epreuves;
}

// The one source of rows for ESC, ECS, EE and ST. Under Ekiden management it hands over events
// instead of races, so nocourse in the rows is then an event number.
QList<CourseExportPerf> coursesExportPerf(RunExportPerf &run)
{
    if (run.ekiden)
        return epreuvesEkidenPerf(run);
    // The list must be filled by porteeCoursesPerf before the query runs. It holds the value of
    // the single placeholder in the text.
    QVariantList params;
    const QString portee = porteeCoursesPerf(run.portee, params);
    // "1 = 1" gives the scope text, which starts with AND, a WHERE to follow. The join on
    // individual events is strict, so a race without one is left out, while a race whose code
    // matches no tEpreuve row stays, with a null family. nocourse settles equal edit orders and
    // makes the order repeatable.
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

} // namespace

// Writes the one VER element. It reads the competition record already held in the run, so that
// record must be loaded first.
void sectionVER(RunExportPerf &run)
{
    // A record without fields means that no competition was loaded, and the section is left out.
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
    run.progression(1, 1);
}

// Writes the one CC element. It reads the competition again instead of using the run's record,
// because it also needs the name of the competition type.
void sectionCC(RunExportPerf &run)
{
    QSqlQuery q = run.db.query(QStringLiteral("SELECT c.*, t.nomtypecompet FROM tCompetition c JOIN tTypeCompetition t "
                                              "ON t.notypecompet = c.notypecompet WHERE c.nocompetition = ?"),
                               {run.portee.noCompetition});
    // The join on the type is strict: an unknown competition, or one whose type has no row, gives
    // no CC element.
    if (!q.next())
        return;
    const QSqlRecord r = q.record();
    const auto f = [&r](const char *champ) { return r.value(QLatin1String(champ)); };
    // Null and 0 both count as false, so a flag that was never set reads like one switched off.
    const auto vrai = [&f](const char *champ) { return !f(champ).isNull() && f(champ).toLongLong() != 0; };
    QString methode;
    // The method is given when teams are composed automatically and is left empty otherwise, even
    // if one is stored. Blanks are trimmed before the comparison, so "1 " still gives LIG, and a
    // value other than 0, 1 or 2 gives an empty text.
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
    // The order decides when both flags are set: categorievx wins over categoriemx, and VE stands
    // for neither.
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
    // Asked for the whole competition even when the scope is one race or one result, since CC
    // describes the competition.
    a.add(QStringLiteral("CCTPSREEL"),
          competitionTempsReel(run.db, run.portee.noCompetition) ? QStringLiteral("O") : QStringLiteral("N"));
    // These attributes have no source in the database and are added with an empty value. The loop
    // stands at this point because it sets the order in which attributes are added: CCIMPCLUBMSL
    // comes after them.
    for (const char *vide :
         {"CCUTDOS", "CCMBAR", "CCANEMO", "CCLIMEPOF", "CCTCHRONO", "CCEXPTRIAC", "CCCRI", "CCPERFENG", "CCREFPERF",
          "CCNBPTMAXTJ", "CCNBPTINDX", "CCNBPTINDY", "CCNBPTINDZ", "CCNBPTREX", "CCNBPTREY", "CCNBPTREZ"})
        a.add(QLatin1String(vide), QString());
    a.add(QStringLiteral("CCIMPCLUBMSL"), drapeauPerf(f("implibclubmsl")));
    run.element(QStringLiteral("CC"), a);
    run.progression(0, 1);
}

// Writes one of the four race sections, chosen by name. A name other than ESC, ECS or EE ends in
// the ST branch, so a new section needs its own test before the last else.
void sectionsCourses(RunExportPerf &run, const QString &section)
{
    // The list is read again on each call. The four sections agree on their numbers because they
    // use the same query and scope, not because they share data.
    QList<CourseExportPerf> courses = coursesExportPerf(run);
    // An Ekiden event without a first race has no series.
    if (run.ekiden && section == u"ST")
        courses.removeIf([](const CourseExportPerf &c) { return c.v("premierecourse").isNull(); });
    for (qsizetype position = 0; position < courses.size(); ++position) {
        const CourseExportPerf &c = courses.at(position);
        // This one number serves as ESCREF, ECSREF, EEREF and STREF alike. That is how the
        // elements of the four sections refer to each other without a table of keys, and why a
        // race may give no more than one element in each of them.
        const QVariant no = c.v("nocourse");
        AttributsXml a;
        if (section == u"ESC") {
            a.add(QStringLiteral("ESCREF"), no);
            a.add(QStringLiteral("ESCFEPR"), c.famille());
            a.add(QStringLiteral("ESCCAPP"), c.appel());
            // The name is cut to 20 characters and goes without category and sex, unlike the label
            // that ECS, EE and ST carry.
            a.add(QStringLiteral("ESCLLOG"), c.v("nomcourse").toString().left(20));
            a.add(QStringLiteral("ESCTCRO"), c.typeCross());
            a.add(QStringLiteral("ESCDIS"), c.v("distancecourse"));
            a.add(QStringLiteral("ESCDUR"), c.duree());
            // An Ekiden event ranks on real times when one of its races does.
            const bool reel = run.ekiden
                                  ? run.db.scalar(QStringLiteral("SELECT COUNT(*) FROM tCourse c WHERE "
                                                                 "c.noepreuvecompetitionek = ? AND ") +
                                                      rules::sqlCourseAvecTempsReel(QStringLiteral("c.nocourse")),
                                                  {no})
                                            .toLongLong() != 0
                                  : rules::IsCourseWithTempsReel(run.db, no.toInt());
            // For an Ekiden event the number is not that of a race, so its races are counted
            // against the rule. For an individual race the rule is asked directly.
            a.add(QStringLiteral("ESCTPSREEL"), reel ? QStringLiteral("O") : QStringLiteral("N"));
        } else if (section == u"ECS") {
            a.add(QStringLiteral("ECSREF"), no);
            a.add(QStringLiteral("ESCREF"), no);
            // premierEG is filled by the EG section, which must therefore have run before ECS. A
            // race without a team ranking has no entry and gets a null reference.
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
            // From here on EE repeats the values of ECS for the same race through the same
            // helpers, so the two levels cannot disagree on code, label or distance.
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
            // Without a start date or a day number there is no way to tell the day, and the date
            // stays empty.
            if (!debut.isNull() && !jourCourse.isNull()) {
                // Days are counted from 1, hence the minus one: a start on 20240229 with
                // jourcourse 2 gives 20240301. Going through QDate handles the ends of months, and
                // a start date that cannot be read back as yyyyMMdd gives an empty text.
                const QString d = dateExportPerf(debut);
                jour = QDate::fromString(d, QStringLiteral("yyyyMMdd"))
                           .addDays(jourCourse.toLongLong() - 1)
                           .toString(QStringLiteral("yyyyMMdd"));
            }
            QString heure;
            if (!c.v("heurecourse").isNull()) {
                // Stored as a time of day on the zero date.
                const QTime t = QTime::fromString(texteHeure(c.v("heurecourse")).trimmed(), QStringLiteral("H:mm"));
                // The hour is padded to two digits, so 9:05 goes out as 09:05. A text that is not
                // a time leaves the attribute empty instead of writing a wrong hour.
                heure = t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
            }
            a.add(QStringLiteral("STREF"), no);
            a.add(QStringLiteral("EEREF"), no);
            // Fixed values: a race is exported as a single series, which is also what lets STREF
            // reuse its number.
            a.add(QStringLiteral("STTOUR"), QStringLiteral("7"));
            a.add(QStringLiteral("STSERIE"), QStringLiteral("1"));
            a.add(QStringLiteral("STLIB"), c.libelle());
            a.add(QStringLiteral("STDATE_J"), jour);
            a.add(QStringLiteral("STDATE_H"), heure);
            a.add(QStringLiteral("STCHRONO"), QString());
            // On one line whatever ended its lines: the pages store a bare
            // line feed, other installations' files a CR LF pair.
            a.add(QStringLiteral("STCOMMENT"), c.v("commentaire")
                                                   .toString()
                                                   .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                                   .replace(QLatin1Char('\r'), QLatin1Char(' '))
                                                   .replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
        run.element(section, a);
        run.progression(position, courses.size());
    }
}

// PA: each athlete with a result in the scope, once.
void sectionPA(RunExportPerf &run)
{
    // This flag changes two things together in the query below: which club column is shown and
    // which club number of the athlete is joined. Changing one without the other would print the
    // label of the wrong club.
    const bool libelleMsl = !run.competition.value(QStringLiteral("implibclubmsl")).isNull() &&
                            run.competition.value(QStringLiteral("implibclubmsl")).toLongLong() != 0;
    QVariantList params;
    QString portee;
    // The narrowest scope wins: one result, then a race or an event, then the competition. The
    // aliases s and e are used here and must exist in both join chains below.
    if (run.portee.noResultat != 0) {
        portee = QStringLiteral(" WHERE s.noresultat = ?");
        params << run.portee.noResultat;
    } else if (run.portee.noCourseOuEpreuve != 0) {
        portee =
            run.ekiden ? QStringLiteral(" WHERE e.noepreuvecompetition = ?") : QStringLiteral(" WHERE s.nocourse = ?");
        // One parameter serves both texts above. It is an event number under Ekiden management and
        // a race number otherwise.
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
    // Can be added with AND because each of the three scopes above has already opened the WHERE.
    if (run.ekiden)
        portee += QStringLiteral(" AND n.place IS NOT NULL");
    // An athlete with three results meets three joined rows. DISTINCT folds them into one, which
    // works because the selected columns come from the athlete and the club alone. Adding a column
    // of the result or of the entry would repeat athletes, and with them the PAREF key.
    const QString sql = QStringLiteral("SELECT DISTINCT a.noathlete, a.nom, a.prenom, a.anneenaissance, a.sexe, "
                                       "a.categorie, a.nationalite, a.nolicence, a.noclub, a.noligue, ") +
                        (libelleMsl ? QStringLiteral("k.libimpclubmsl") : QStringLiteral("k.nomclub")) +
                        QStringLiteral(" AS libelleclub FROM tAthlete a LEFT JOIN tClub k ON k.noclub = ") +
                        (libelleMsl ? QStringLiteral("a.noclubreel") : QStringLiteral("a.noclub")) + depuis + portee +
                        QStringLiteral(" ORDER BY a.noathlete");
    // Counted with the same text and parameters as the reading query, so the progress total
    // matches the rows to come.
    const qint64 total = compterLignesPerf(run.db, sql, params);
    LignesPerf q(run.db, sql, params);
    // Positions in the select list above, from 0 for noathlete to 10 for the club label. A column
    // added or moved there must be added or moved here.
    enum { cNo, cNom, cPrenom, cNaissance, cSexe, cCategorie, cNationalite, cLicence, cClub, cLigue, cLibelle };
    // One attribute list is reused for the whole section. It has to be cleared for each athlete,
    // or the attributes of the one before would stay in it.
    AttributsXml a;
    for (qint64 position = 0; q.next(); ++position) {
        // Stays empty when the birth date is missing or not valid.
        QString annee;
        const QVariant naissance = q.valeur(cNaissance);
        // Validity is judged against the day given in the options, not the system clock, so the
        // same options give the same file. A value that holds a year alone is written as stored, a
        // full date gives its year.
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
        // The club number is the one in noclub, also when the label beside it was read through
        // noclubreel.
        a.add(QStringLiteral("PACLUB"), q.attribut(cClub));
        a.add(QStringLiteral("PACLUBNOM"), q.attribut(cLibelle));
        a.add(QStringLiteral("PALIGUE"), q.attribut(cLigue));
        // The first three characters of the club number: club 075012 gives 075.
        a.add(QStringLiteral("PADEPT"), q.texte(cClub).left(3));
        run.element(QStringLiteral("PA"), a);
        run.progression(position, total);
    }
}

// The whole jury of the competition, whatever the scope, in the order of
// its printed list.
void sectionJURY(RunExportPerf &run)
{
    // The club is joined loosely, so a member whose club is missing or unknown is still listed,
    // without a club name. nojury comes last in the sort to fix the order of members with the same
    // day and functions.
    const QString sql =
        QStringLiteral("SELECT j.nojury, j.nolicence, j.nom, j.prenom, j.noclub, k.nomclub, j.noligue, j.datejury, "
                       "j.fonction, j.sousdomaine, j.ordreeditfonction, j.ordreeditsousdomaine FROM tJury j LEFT JOIN "
                       "tClub k ON k.noclub = j.noclub WHERE j.nocompetition = ? "
                       "ORDER BY j.datejury, j.ordreeditfonction, j.ordreeditsousdomaine, j.nojury");
    // The competition number is the one parameter: a race or a result in the scope does not narrow
    // the jury.
    const qint64 total = compterLignesPerf(run.db, sql, {run.portee.noCompetition});
    LignesPerf q(run.db, sql, {run.portee.noCompetition});
    // Positions in the select list above, in the same order. They must be kept in step with it.
    enum { cNo, cLicence, cNom, cPrenom, cClub, cNomClub, cLigue, cDate, cFonction, cSousDomaine, cTri1, cTri2 };
    AttributsXml a;
    for (qint64 position = 0; q.next(); ++position) {
        // A competition with a jury has something to export.
        run.exporte = true;
        // The list is reused from one member to the next, so it is emptied first.
        a.clear();
        a.add(QStringLiteral("JURREF"), q.attribut(cNo));
        a.add(QStringLiteral("JURLIC"), q.attribut(cLicence));
        a.add(QStringLiteral("JURNOM"), q.attribut(cNom));
        a.add(QStringLiteral("JURPRE"), q.attribut(cPrenom));
        a.add(QStringLiteral("JURCLU"), q.attribut(cClub));
        a.add(QStringLiteral("JURCLUNOM"), q.attribut(cNomClub));
        a.add(QStringLiteral("JURLIG"), q.attribut(cLigue));
        // Read as a raw value and not as attribute text, because dateExportPerf does the
        // formatting.
        a.add(QStringLiteral("JURDATE"), dateExportPerf(q.valeur(cDate)));
        a.add(QStringLiteral("JURFNC1"), q.attribut(cFonction));
        a.add(QStringLiteral("JURFNC2"), q.attribut(cSousDomaine));
        a.add(QStringLiteral("JURFNC1TRI"), q.attribut(cTri1));
        a.add(QStringLiteral("JURFNC2TRI"), q.attribut(cTri2));
        run.element(QStringLiteral("JURY"), a);
        run.progression(position, total);
    }
}

} // namespace qp::exchange::perf
