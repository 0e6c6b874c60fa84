/*
 * Builds the pick list offered to a grid cell, chosen by the kind of help the cell asks for.
 * Athletes and licensees are queried here and go through one shared reading loop, which keeps the
 * window alive and can be interrupted. Short fixed lists are built in memory, and the remaining
 * kinds are handed to the reference list fillers with the typed text or the competition's options
 * as filters. A kind with no list here gives an empty one.
 */
#include "model/athletes/TypingHelpLists.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "records/RecordLabels.h"
#include "reference/Clubs.h"
#include "reference/ListFillers.h"
#include "reference/Nationalities.h"

#include <QSqlQuery>

#include <functional>

namespace qp::athletes
{

namespace
{

using reference::PickList;

// Reads every row of the query into lines, letting window events through
// after each line (the list repaints, the keys come in): a press of Escape
// since the fill started stops it, the lines read so far kept.
void fill(Database &db, Interaction &ui, PickList &list, const QString &sql, const QVariantList &params,
          const std::function<void(const QSqlQuery &, PickList &)> &line)
{
    // Without this reset, an Escape pressed before the fill would stop it after its first line.
    ui.resetEscape();
    QSqlQuery q = db.query(sql, params);
    while (q.next()) {
        line(q, list);
        // Event handlers run here while the query is still open and the list is half filled. The
        // escape test comes after the line is added, so the row just read is kept.
        ui.processEvents();
        if (ui.escapePressed())
            break;
    }
}

QString part(const QSqlQuery &q, int i)
{
    return nzText(q.value(i));
}

PickList athletes(Database &db, Interaction &ui, const QString &typed)
{
    PickList list;
    // By the stored key and its index (database/SearchKeys.h): the athletes
    // are read without folding every name of every competition. The key is
    // the first level of the names' order, so the index gives the order too.
    SqlStatement q{
        QStringLiteral("SELECT NoAthlete, Nom, Prenom, Categorie, Sexe, AnneeNaissance FROM tAthlete WHERE "), {}};
    // The WHERE above is left open: this adds the condition together with its parameters, and must
    // come before the ORDER BY text.
    q += names::startsWith(u"nomrecherche", typed);
    q.sql += QStringLiteral(" ORDER BY nomrecherche, Nom") + names::kCollate + QStringLiteral(", Prenom") +
             names::kCollate + QStringLiteral(", NoAthlete");
    fill(db, ui, list, q.sql, q.params, [](const QSqlQuery &q, PickList &l) {
        // Category and sex are joined without a space: "SE" and "F" show as "SEF". Column 0, the
        // athlete's number, is not shown but carried as the item's number.
        l.addText(part(q, 1) + ' ' + part(q, 2) + ' ' + part(q, 3) + part(q, 4) + ' ' + part(q, 5), q.value(0).toInt());
    });
    return list;
}

PickList licensees(Database &db, Interaction &ui, const QString &typed)
{
    PickList list;
    // Licensees whose club is unknown are kept.
    SqlStatement q{
        QStringLiteral("SELECT L.NoLicence, L.Nom, L.Prenom, strftime('%Y', L.DateNaissance), L.Categorie, L.Sexe, "
                       "C.NomClub FROM tLicencie L LEFT JOIN tClub C ON C.NoClub = L.NoClub WHERE "),
        {}};
    // The typed text must match the name as a whole here, whereas the athletes' list accepts the
    // start of one.
    q += names::sameAs(u"L.nomrecherche", typed);
    q.sql += QStringLiteral(" ORDER BY L.Nom") + names::kCollate + QStringLiteral(", L.Prenom") + names::kCollate +
             QStringLiteral(", L.Categorie, L.Sexe, L.NoLicence");
    fill(db, ui, list, q.sql, q.params, [](const QSqlQuery &q, PickList &l) {
        bool ok = false;
        const int licence = part(q, 0).toInt(&ok);
        // A licence that does not read as an int, because it has letters or is too large, still
        // gets its line but carries no number: "123456" carries 123456, "A123" carries none.
        l.addText(part(q, 0) + ' ' + part(q, 1) + ' ' + part(q, 2) + ' ' + part(q, 3) + ' ' + part(q, 4) + part(q, 5) +
                      QStringLiteral("  -  ") + part(q, 6),
                  ok ? std::optional<int>(licence) : std::nullopt);
    });
    return list;
}

PickList fixed(const QStringList &lines)
{
    PickList list;
    // No number is given with these lines, so a pick is known by its text.
    for (const QString &l : lines)
        list.addText(l);
    return list;
}

PickList labelFormats()
{
    PickList list;
    // The codes follow neither the display order nor the row index: the second line carries 9, the
    // third 1. A pick must be read by its code, and a line can be moved as long as its code goes
    // with it.
    const std::pair<const char *, int> formats[] = {{"2 col x 7 lignes", 0},
                                                    {"2 col x 7 lignes - mg haut 2mm", 9},
                                                    {"2 col x 8 lignes", 1},
                                                    {"3 col x 7 lignes", 2},
                                                    {"3 col x 7 lignes - mg haut 2mm", 8},
                                                    {"3 col x 8 lignes", 3},
                                                    {"3 col x 8 lignes - mg haut 8.5mm", 4}};
    for (const auto &[text, code] : formats)
        list.addText(QString::fromUtf8(text), code);
    return list;
}

} // namespace

reference::PickList RemplirAideSaisie(Database &db, Interaction &ui, grid::HelpKind kind, const QString &typed,
                                      const TypingHelpScope &scope)
{
    using grid::HelpKind;
    // The typed text narrows only the athletes, licensees, teams, participant types, clubs and
    // nationalities; the other lists come whole. There is no default label, so a compiler that
    // warns about unhandled enumerators points here when a kind is added.
    switch (kind) {
    case HelpKind::Athletes:
        return athletes(db, ui, typed);
    case HelpKind::Licensees:
        return licensees(db, ui, typed);
    case HelpKind::Teams:
        // The scope key is the competition number followed by "_1": competition 12 gives "12_1".
        return reference::RemplirListeEquipe(
            db, {.cleScope = QStringLiteral("%1_1").arg(scope.noCompetition), .prefixeNom = typed, .avecIndice = true});
    case HelpKind::Departments:
        return reference::RemplirListeDepartement(db, {}, false);
    case HelpKind::Leagues:
        return reference::RemplirListeLigue(db, false, false);
    case HelpKind::Categories:
        return reference::RemplirListeCategorie(db, reference::PickListKind::Combo, {.vx = scope.vx, .mx = scope.mx});
    case HelpKind::ParticipantTypes:
        return reference::RemplirListeTypeParticipant(db, scope.noCompetition, typed, false);
    case HelpKind::Clubs:
        // Only the first six characters typed serve as the club number prefix, so a cell holding
        // "075012 - Nom" searches for "075012".
        return reference::RemplirListeClub(
            db,
            {.maitresSeuls = scope.clubMaitre, .avecNumeros = true, .avecNoms = true, .prefixeNoClub = typed.left(6)});
    case HelpKind::Nationalities:
        return reference::RemplirListeNationalite(db, true, false, typed);
    case HelpKind::ConditionUnits:
        return fixed({QString(), QStringLiteral("Premier(s)"), QStringLiteral("%")});
    case HelpKind::LimitUnits:
        return fixed({QString(), QStringLiteral("temps maxi"), QStringLiteral("%")});
    case HelpKind::FontSizes: {
        QStringList sizes;
        // Both bounds are included: 8 to 18 makes eleven lines.
        for (int s = 8; s <= 18; ++s)
            sizes << QString::number(s);
        return fixed(sizes);
    }
    case HelpKind::LabelFormats:
        return labelFormats();
    case HelpKind::RecordLevels:
        // The dictionary's keys are the lines shown; its values are not carried with them.
        return fixed(records::GetDicoNiveauRecord(true).keys());
    case HelpKind::RecordKinds:
        return fixed(records::GetDicoTypeRecord(true).keys());
    case HelpKind::RecordCategories:
        // Every category, whatever the competition's options.
        return reference::RemplirListeCategorie(db, reference::PickListKind::Combo, {.vx = true, .mx = true});
    case HelpKind::ValidityCriteria:
    case HelpKind::PodiumLevels: // the podium window's own lists
    case HelpKind::PodiumPlaces:
    case HelpKind::None:
        break;
    }
    return PickList();
}

} // namespace qp::athletes
