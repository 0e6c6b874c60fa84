#include "exchange/EkidenExchange.h"

#include "core/CelluleFichier.h"
#include "core/MessageTable.h"

#include <algorithm>

namespace qp::exchange
{

const QStringList &colonnesEquipeEkiden()
{
    static const QStringList colonnes{QStringLiteral("nomequipe"), QStringLiteral("indiceequipe")};
    return colonnes;
}

ImportTableOptions optionsTableResultatsEkiden()
{
    ImportTableOptions options;
    options.keyColumns = {QStringLiteral("noepreuvecompetition"), QStringLiteral("noengagement"),
                          QStringLiteral("nocompositionrelais"), QStringLiteral("nocourse")};
    // A leg, a bib, a place, a distance is its digits alone: "5-" made a
    // fifth leg; a time is hours, minutes and seconds, and a time of zero
    // is none (it would rank first). Any other cell refuses its line before
    // a race, a team or a runner is made from it.
    options.apresLecture = [](ImportRow &row, bool &) -> std::optional<QString> {
        static const QStringList nombres{QStringLiteral("ordreathlete"),   QStringLiteral("dossard"),
                                         QStringLiteral("place"),          QStringLiteral("placeekiden"),
                                         QStringLiteral("distancecourse"), QStringLiteral("indiceequipe")};
        static const QStringList temps{QStringLiteral("performancen"), QStringLiteral("performanceindn"),
                                       QStringLiteral("performancecumuln")};
        if (auto refus = nombreRefuse(row, nombres))
            return refus;
        if (auto refus = tempsRefuse(row, temps))
            return refus;
        // A runner's line names its leg: without one ("0", empty) its runner
        // would be stored in no leg, its place and time dropped.
        if (ordreRelais(row) == 0) {
            for (const char *colonne : {"dossard", "nolicence", "nom", "prenom"})
                if (!row.text(QLatin1String(colonne)).trimmed().isEmpty())
                    return QStringLiteral("     aucun relais pour le relayeur de cette ligne (colonne "
                                          "« ordreathlete »)");
        }
        return std::nullopt;
    };
    return options;
}

QList<CleUnique> clesResultatsEkiden()
{
    // A runner's bib given by two lines gave one runner two leg times.
    return {{.colonne = QStringLiteral("dossard"), .proprietaire = colonnesEquipeEkiden()}};
}

// The leg, read as every number cell is (a refused one never reaches here):
// "0000000005" is leg 5, an empty cell none.
int ordreRelais(const ImportRow &row)
{
    return static_cast<int>(lireEntierCellule(row.text(QStringLiteral("ordreathlete"))).entier);
}

bool ImportResultatsEkiden::verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log)
{
    const auto table = ImportTable::load(fichier, optionsTableResultatsEkiden(), &ui);
    if (!table->rows().isEmpty())
        return true;
    return refuserFichierSansLigne(ui, log, *table, fichier, rienModifie());
}

bool ImportResultatsEkiden::preparer(Database &db, Interaction &ui)
{
    (void)db;
    return ui.message(QStringLiteral("Vous allez supprimer toutes les courses de l'Ekiden.\r\nLes résultats de ces "
                                     "courses seront effacés !"),
                      Buttons::YesNo, Icon::Question) == Answer::Yes;
}

ResultatImporteur ImportResultatsEkiden::importer(ImportRun &run)
{
    // Read first: a file that cannot be read leaves the races in place.
    const auto table = ImportTable::load(run.contexte.Fichier, optionsTableResultatsEkiden(), &run.ui);
    // The races go only for a file that gives rows.
    if (table->rows().isEmpty())
        raiseMessage(863, QStringLiteral("ImporterResultatsEkiden"));
    run.consignerRejets(*table);
    m_epreuve.SupprimerCourses(run.db);

    const qint32 noEpreuve = m_epreuve.NoEpreuveCompetition();
    for (ImportRow &row : table->rows())
        row.valeurs.insert(QStringLiteral("noepreuvecompetition"), noEpreuve);
    // The rows entered first, the races of their legs then: a line refused
    // for a bib a line before it gave makes no race (the legs read no race).
    ClesLignes cles(clesResultatsEkiden());
    m_epreuve.ImporterEngagement(run, table->rows(), table->columns(), cles);
    int ordreCourant = 0;
    qint32 courseCourante = 0;
    for (ImportRow &row : table->rows()) {
        if (cles.refusee(row.ligne))
            continue;
        const int ordre = ordreRelais(row);
        if (ordre > 0 && ordre != ordreCourant) {
            ordreCourant = ordre;
            const auto ouNull = [&row](const QString &colonne) {
                const QString v = row.text(colonne);
                return v.isEmpty() ? QVariant() : QVariant(v);
            };
            courseCourante = m_epreuve.CourseRelais(run.db, ouNull(QStringLiteral("nomcourse")),
                                                    ouNull(QStringLiteral("distancecourse")), ordre);
        }
        if (ordre > 0)
            row.valeurs.insert(QStringLiteral("nocourse"), courseCourante);
    }
    m_epreuve.ImporterResultats(run, table->rows());
    m_epreuve.CalculerPlace(run.db);
    // The Ekiden import never reports licence types.
    run.contexte.TypesLicenceInconnus.clear();
    return run.contexte.NbInvalides > 0 ? ResultatImporteur::RejetsConsignes : ResultatImporteur::ToutImporte;
}

} // namespace qp::exchange
