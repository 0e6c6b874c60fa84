// The validated podiums (POD) and the record candidates pending
// ratification (REC) of the scope. Each names its result by number; a
// sub-race of a split race has no result element of its own in the file,
// yet its podiums and records are the ones a national challenge counts, so
// they are written all the same: a reader takes such a number as a result
// the file does not describe.

#include "exchange/PerformanceExportRun.h"

#include "records/Podiums.h"
#include "records/RecordLabels.h"
#include "rules/RequetesRecord.h"

namespace qp::exchange::perf
{

// POD: the validated podiums of the scope.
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
        // Each kind runs through the section's step again.
        const qint64 total = compterLignesPerf(run.db, requete.sql, requete.params);
        LignesPerf q(run.db, requete.sql, requete.params);
        const auto c = [&q](const char *nom) { return q.colonne(QLatin1StringView(nom)); };
        const int cValide = c("statutvalid");
        const int cLien = c(type == TypePodium::Equipe   ? "noresultat3"
                            : type == TypePodium::Ekiden ? "noresultat2"
                                                         : "noresultat1");
        const int cNo = c("nopodium"), cPlace = c("placepodium"), cNiveau = c("niveaupodium"), cSexe = c("sexe"),
                  cCategorie = c("categoriepodium"), cDept = c("nodept"), cLigue = c("noligue"),
                  cType = c("nomtypecompet"), cLibelle = c("libpodium");
        AttributsXml a;
        for (qint64 position = 0; q.next(); ++position) {
            // A podium whose place was emptied after it was validated is
            // no podium place: written, it gave the federation a podium
            // without PODPLACE. The check before the export lists it as not
            // validated.
            if (!q.vrai(cValide) || !records::placeDonnee(q.valeur(cPlace))) {
                run.progression(position, total);
                continue;
            }
            const QString lien = q.attribut(cLien);
            const QString niveau = q.texte(cNiveau);
            a.clear();
            a.add(QStringLiteral("PODREF"), q.attribut(cNo));
            a.add(QStringLiteral("RSTREF"), type == TypePodium::Equipe ? QString() : lien);
            a.add(QStringLiteral("EEGREF"), type == TypePodium::Equipe ? lien : QString());
            a.add(QStringLiteral("PODPLACE"), q.attribut(cPlace));
            a.add(QStringLiteral("PODNIVEAU"), niveau);
            a.add(QStringLiteral("PODSEXE"), q.attribut(cSexe));
            a.add(QStringLiteral("PODCATEG"), q.attribut(cCategorie));
            a.add(QStringLiteral("PODRATT"), niveau == u"D"   ? q.attribut(cDept)
                                             : niveau == u"R" ? q.attribut(cLigue)
                                                              : QString());
            a.add(QStringLiteral("PODFAMC"), q.attribut(cType));
            a.add(QStringLiteral("PODTLIB"), q.attribut(cLibelle));
            run.element(QStringLiteral("POD"), a);
            run.progression(position, total);
        }
    }
}

// REC: the record candidates of the scope marked as pending ratification:
// individual results, or Ekiden team entries under Ekiden management (the
// team stands as the athlete).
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
    const qint64 total = compterLignesPerf(run.db, requete.sql, requete.params);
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
    for (qint64 position = 0; q.next(); ++position) {
        const int cPrf = q.nul(cResultat1) ? cResultat2 : cResultat1;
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
        run.progression(position, total);
    }
}

} // namespace qp::exchange::perf
