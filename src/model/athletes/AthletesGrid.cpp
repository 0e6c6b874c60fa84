#include "model/athletes/AthletesGrid.h"

namespace qp::athletes
{

grid::Declaration athletesGrid()
{
    using grid::Format;
    using grid::HelpKind;
    const QString t = QStringLiteral("tAthlete");
    grid::Declaration d;
    grid::setColumns<AthleteCol>(
        d,
        {{
            {.field = "nolicence", .caption = "Licence", .width = 75, .table = t},
            {.field = "nom", .caption = "Nom", .width = 120, .name = true, .table = t},
            {.field = "prenom", .caption = "Prenom", .width = 100, .name = true, .table = t},
            {.field = "anneenaissance", .caption = "Naiss.", .width = 75, .table = t},
            {.field = "sexe", .caption = "Sexe", .width = 38, .table = t},
            {.field = "categorie", .caption = "Cat.", .width = 42, .help = HelpKind::Categories, .table = t},
            {.field = "nationalite", .caption = "Nat.", .width = 42, .help = HelpKind::Nationalities, .table = t},
            {.field = "nomclub", .caption = "Club ZAT", .width = 150, .locked = true, .name = true},
            {.field = "libimpclubmsl", .caption = "Club ZAT", .width = 150, .visible = false, .locked = true},
            {.field = "noligue", .caption = "Ligue", .width = 42, .help = HelpKind::Leagues, .table = t},
            {.field = "nodept", .caption = "Dép.", .width = 40, .help = HelpKind::Departments, .table = t},
            {.field = "typelicence", .caption = "Type licence", .width = 70, .table = t},
            {.field = "pratiquant", .caption = "Prat.", .width = 38, .format = Format::YesNo, .table = t},
            {.field = "anpremlicence", .caption = "P. Lic", .width = 45, .table = t},
            {.field = "datevalidlicence", .caption = "Val. Lic", .width = 75, .format = Format::ShortDate, .table = t},
            {.field = "datemutation", .caption = "Mutation", .width = 75, .format = Format::ShortDate, .table = t},
            {.field = "codemute", .caption = "Code Mut.", .width = 55, .table = t},
            {.field = "niveauclassean_1", .caption = "Niv. Class", .width = 60, .table = t},
            {.field = "codeetranger", .caption = "Situation", .width = 55, .table = t},
            {.field = "datecartesejour",
             .caption = "Carte séjour",
             .width = 75,
             .format = Format::ShortDate,
             .table = t},
            {.field = "datepremlicenceclub",
             .caption = "P. lic. club",
             .width = 75,
             .format = Format::ShortDate,
             .table = t},
            {.field = "datemaj", .caption = "Date Maj", .width = 75, .format = Format::ShortDate, .table = t},
            {.field = "officiel", .caption = "Officiel", .width = 70, .table = t},
            {.field = "entraineur", .caption = "Entraineur", .width = 70, .table = t},
            {.field = "adresse1", .caption = "Adresse 1", .width = 120, .table = t},
            {.field = "adresse2", .caption = "Adresse 2", .width = 120, .table = t},
            {.field = "codepostal", .caption = "CP", .width = 50, .table = t},
            {.field = "ville", .caption = "Ville", .width = 100, .table = t},
            {.field = "tel", .caption = "Tel", .width = 80, .table = t},
            {.field = "email", .caption = "Email", .width = 120, .table = t},
            {.field = "noathlete", .visible = false, .locked = true, .table = t},
            {.field = "noclub", .visible = false, .table = t},
            {.field = "noclubreel", .visible = false, .table = t},
        }});
    d.base = {t,
              QStringLiteral("noathlete"),
              {"nolicence",
               "nom",
               "prenom",
               "anneenaissance",
               "sexe",
               "categorie",
               "nationalite",
               "noligue",
               "nodept",
               "typelicence",
               "pratiquant",
               "anpremlicence",
               "datevalidlicence",
               "datemutation",
               "codemute",
               "niveauclassean_1",
               "codeetranger",
               "datecartesejour",
               "datepremlicenceclub",
               "datemaj",
               "officiel",
               "entraineur",
               "adresse1",
               "adresse2",
               "codepostal",
               "ville",
               "tel",
               "email",
               "noclub",
               "noclubreel"}};
    d.defaultSort = {QStringLiteral("nolicence"), false};
    return d;
}

grid::Query athletesQuery(const FiltresAthletes &f)
{
    QString sql = QStringLiteral(
        "SELECT A.nolicence, A.nom, A.prenom, A.anneenaissance, A.sexe, A.categorie, A.nationalite, C.nomclub, "
        "C.libimpclubmsl, A.noligue, A.nodept, A.typelicence, A.pratiquant, A.anpremlicence, A.datevalidlicence, "
        "A.datemutation, A.codemute, A.niveauclassean_1, A.codeetranger, A.datecartesejour, A.datepremlicenceclub, "
        "A.datemaj, A.officiel, A.entraineur, A.adresse1, A.adresse2, A.codepostal, A.ville, A.tel, A.email, "
        "A.noathlete, A.noclub, A.noclubreel FROM tAthlete A LEFT JOIN tClub C ON C.noclub = ");
    sql += f.clubLabel ? QStringLiteral("A.noclubreel") : QStringLiteral("A.noclub");
    sql += QStringLiteral(" WHERE A.nocompetition = ?");
    QVariantList params{f.noCompetition};
    if (!f.categorie.isEmpty() && f.categorie.compare(QLatin1String("TC"), Qt::CaseInsensitive) != 0) {
        sql += QStringLiteral(" AND A.categorie = ?");
        params << f.categorie;
    }
    if (!f.ligue.isEmpty()) {
        sql += QStringLiteral(" AND A.noligue = ?");
        params << f.ligue;
    }
    if (!f.sexe.isEmpty()) {
        sql += QStringLiteral(" AND A.sexe = ?");
        params << f.sexe;
    }
    // Team, event and challenge: an entry of the athlete matching them all.
    QStringList entry;
    QVariantList entryParams;
    if (!f.noEquipe.isNull()) {
        entry << QStringLiteral("E.noequipe = ?");
        entryParams << f.noEquipe;
    }
    if (f.noEpreuve != 0) {
        entry << QStringLiteral("E.noepreuvecompetition = ?");
        entryParams << f.noEpreuve;
    }
    if (!f.typeParticipant.isEmpty()) {
        entry << QStringLiteral("Q.typeparticipant = ?");
        entryParams << f.typeParticipant;
    }
    if (!entry.isEmpty()) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM tEngagement_Individuel E LEFT JOIN tEquipe Q ON "
                              "Q.noequipe = E.noequipe WHERE E.noathlete = A.noathlete AND ") +
               entry.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        params += entryParams;
    }
    return {sql, params};
}

} // namespace qp::athletes
