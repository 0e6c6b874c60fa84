#include "model/events/EntriesGrid.h"

#include <QHash>

namespace qp::events
{

namespace
{

using grid::Column;
using grid::Format;
using grid::HelpKind;

const QString kEntries = QStringLiteral("tEngagement_Individuel");
const QString kAthletes = QStringLiteral("tAthlete");
const QString kTeams = QStringLiteral("tEquipe");

// The columns both grids share, by field.
Column column(const QString &field)
{
    static const QHash<QString, Column> columns = [] {
        QHash<QString, Column> c;
        const auto add = [&c](Column col) { c.insert(col.field, std::move(col)); };
        add({.field = "dossard", .caption = "Dossard", .width = 55, .table = kEntries});
        add({.field = "nolicence", .caption = "Licence", .width = 75, .table = kAthletes});
        add({.field = "nom",
             .caption = "Nom",
             .width = 120,
             .help = HelpKind::Athletes,
             .name = true,
             .table = kAthletes});
        add({.field = "prenom", .caption = "Prénom", .width = 100, .name = true, .table = kAthletes});
        add({.field = "anneenaissance", .caption = "Naiss.", .width = 75, .table = kAthletes});
        add({.field = "sexe", .caption = "Sexe", .width = 38, .table = kAthletes});
        add({.field = "categorie", .caption = "Cat.", .width = 42, .help = HelpKind::Categories, .table = kAthletes});
        add({.field = "nationalite",
             .caption = "Nat",
             .width = 42,
             .help = HelpKind::Nationalities,
             .table = kAthletes});
        add({.field = "nomequipe",
             .caption = "Equipe",
             .width = 130,
             .help = HelpKind::Teams,
             .name = true,
             .table = kTeams});
        add({.field = "indiceequipe", .caption = "N°", .width = 32, .table = kTeams});
        add({.field = "typeparticipant",
             .caption = "Challenge",
             .width = 65,
             .help = HelpKind::ParticipantTypes,
             .table = kTeams});
        add({.field = "commentaire", .caption = "Info. libre", .width = 120, .table = kEntries});
        add({.field = "hc", .caption = "Hc", .width = 35, .format = Format::YesNo, .table = kEntries});
        add({.field = "nodept", .caption = "Dép", .width = 40, .help = HelpKind::Departments, .table = kAthletes});
        add({.field = "noligue", .caption = "Ligue", .width = 42, .help = HelpKind::Leagues, .table = kAthletes});
        add({.field = "nomclub", .caption = "Club", .width = 130, .locked = true, .name = true});
        add({.field = "typeengagement", .caption = "Ind (I)", .width = 45, .table = kEntries});
        add({.field = "typelicence", .caption = "Type licence", .width = 70, .table = kAthletes});
        add({.field = "perfengagement", .caption = "Perf", .width = 75, .editDigits = true, .table = kEntries});
        add({.field = "pratiquant", .caption = "Prat.", .width = 38, .format = Format::YesNo, .table = kAthletes});
        add({.field = "codeetranger", .caption = "Situation", .width = 60, .table = kAthletes});
        add({.field = "cotisationpaye",
             .caption = "Cotisation",
             .width = 60,
             .format = Format::YesNo,
             .table = kEntries});
        add({.field = "certifmedicalfourni",
             .caption = "Certif med",
             .width = 60,
             .format = Format::YesNo,
             .table = kEntries});
        add({.field = "invite", .caption = "Invité", .width = 45, .format = Format::YesNo, .table = kEntries});
        // Keys and numeric twins, hidden.
        for (const char *f : {"noathlete", "perfengagementn", "noequipe", "noepreuvecompetition"})
            add({.field = f, .visible = false, .table = kEntries});
        add({.field = "noengagement", .visible = false, .locked = true, .table = kEntries});
        for (const char *f : {"nocompetitiona", "nocompetitione"})
            add({.field = f, .visible = false, .locked = true});
        for (const char *f : {"adresse1", "adresse2", "ville", "codepostal", "email", "tel"})
            add({.field = f, .visible = false, .locked = true, .table = kAthletes});
        return c;
    }();
    return columns.value(field);
}

template <typename Col> grid::ColumnArray<Col> columns(const QStringList &fields)
{
    grid::ColumnArray<Col> a;
    Q_ASSERT(fields.size() == static_cast<qsizetype>(a.size()));
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = column(fields[static_cast<qsizetype>(i)]);
    return a;
}

const QStringList kKeys = {"noathlete",      "perfengagementn",      "noequipe",    "nocompetitiona",
                           "nocompetitione", "noepreuvecompetition", "noengagement"};

void common(grid::Declaration &d, const QStringList &entryFields)
{
    d.base = {kEntries, QStringLiteral("noengagement"),
              entryFields + QStringList{"noathlete", "noequipe", "noepreuvecompetition"}};
    // The athlete's own fields and the team's challenge, typed in the row.
    d.joined = {{kAthletes,
                 QStringLiteral("noathlete"),
                 QStringLiteral("noathlete"),
                 {"nolicence", "nom", "prenom", "anneenaissance", "sexe", "categorie", "nationalite", "nodept",
                  "noligue", "typelicence", "pratiquant", "codeetranger"}},
                {kTeams, QStringLiteral("noequipe"), QStringLiteral("noequipe"), {"typeparticipant"}}};
    d.defaultSort = {QStringLiteral("dossard"), false};
}

} // namespace

grid::Declaration entryListGrid()
{
    grid::Declaration d;
    grid::setColumns<EntryListCol>(d, columns<EntryListCol>(QStringList{"dossard",
                                                                        "nolicence",
                                                                        "nom",
                                                                        "prenom",
                                                                        "anneenaissance",
                                                                        "sexe",
                                                                        "categorie",
                                                                        "nationalite",
                                                                        "nomequipe",
                                                                        "indiceequipe",
                                                                        "typeparticipant",
                                                                        "commentaire",
                                                                        "hc",
                                                                        "nodept",
                                                                        "noligue",
                                                                        "nomclub",
                                                                        "typeengagement",
                                                                        "typelicence",
                                                                        "perfengagement",
                                                                        "pratiquant",
                                                                        "codeetranger"} +
                                                            kKeys));
    common(d, {"dossard", "typeengagement", "hc", "perfengagement", "perfengagementn", "commentaire"});
    return d;
}

grid::Declaration entryFormGrid()
{
    grid::Declaration d;
    grid::ColumnArray<EntryFormCol> cols =
        columns<EntryFormCol>(QStringList{"dossard",
                                          "nolicence",
                                          "nom",
                                          "prenom",
                                          "anneenaissance",
                                          "sexe",
                                          "categorie",
                                          "nationalite",
                                          "nodept",
                                          "noligue",
                                          "nomequipe",
                                          "indiceequipe",
                                          "nomclub",
                                          "typeengagement",
                                          "typeparticipant",
                                          "typelicence",
                                          "hc",
                                          "perfengagement",
                                          "commentaire",
                                          "cotisationpaye",
                                          "certifmedicalfourni",
                                          "invite",
                                          "pratiquant",
                                          "codeetranger"} +
                              kKeys + QStringList{"adresse1", "adresse2", "ville", "codepostal", "email", "tel"});
    // The list under the form is read only: the form edits its current entry.
    for (Column &c : cols)
        c.locked = true;
    grid::setColumns<EntryFormCol>(d, cols);
    common(d, {"dossard", "typeengagement", "hc", "perfengagement", "perfengagementn", "commentaire", "cotisationpaye",
               "certifmedicalfourni", "invite"});
    return d;
}

grid::Query entriesQuery(const EntriesQueryOptions &o)
{
    QString sql = QStringLiteral(
        "SELECT E.noengagement, E.noathlete, E.noequipe, E.noepreuvecompetition, A.nodept, E.dossard, "
        "Q.typeparticipant, E.hc, E.perfengagement, A.noligue, E.perfengagementn, E.commentaire, A.nom, A.prenom, "
        "A.nolicence, A.nationalite, A.categorie, A.sexe, A.anneenaissance, Q.nomequipe, Q.indiceequipe, "
        "E.typeengagement, E.invite, E.certifmedicalfourni, E.cotisationpaye, Q.nocompetition AS nocompetitione, "
        "A.nocompetition AS nocompetitiona, A.adresse1, A.adresse2, A.ville, A.codepostal, A.email, A.tel, "
        "A.pratiquant, A.typelicence, ");
    sql += o.clubLabel ? QStringLiteral("C.libimpclubmsl") : QStringLiteral("C.nomclub");
    sql += QStringLiteral(" AS nomclub, A.codeetranger FROM tEngagement_Individuel E "
                          "LEFT JOIN tAthlete A ON A.noathlete = E.noathlete "
                          "LEFT JOIN tEquipe Q ON Q.noequipe = E.noequipe LEFT JOIN tClub C ON C.noclub = ");
    sql += o.clubLabel ? QStringLiteral("A.noclubreel") : QStringLiteral("A.noclub");
    sql += QStringLiteral(" WHERE E.noepreuvecompetition = ?");
    QVariantList params{o.noEpreuve};
    if (o.bibRange) {
        sql += QStringLiteral(" AND E.dossard >= ? AND E.dossard <= ?");
        params << o.bibRange->first << o.bibRange->second;
    }
    return {sql, params};
}

} // namespace qp::events
