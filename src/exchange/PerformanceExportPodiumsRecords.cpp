// The validated podiums (POD) and the record candidates pending
// ratification (REC) of the scope, each naming an element of the file.

#include "exchange/PerformanceExportRun.h"

#include "records/Podiums.h"
#include "records/RecordLabels.h"
#include "rules/RequetesRecord.h"

namespace qp::exchange::perf
{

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

} // namespace qp::exchange::perf
