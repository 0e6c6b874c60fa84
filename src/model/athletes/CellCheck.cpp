#include "model/athletes/CellCheck.h"

#include "model/athletes/PrenomsFeminins.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "platform/Database.h"
#include "reference/Clubs.h"

namespace qp::athletes
{

namespace
{

// A date cell: a date, its stored ISO text or a date typed day first.
QDate dateOf(const QVariant &v, const QDate &today)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    const QString t = v.toString();
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    return iso.isValid() ? iso : parseDate(t, today);
}

// The category of the row under one set of rules; Null when none.
void recomputeCategory(const CellContext &context, grid::RowEdit &row, CategorySource source)
{
    if (source == CategorySource::None || !row.has(QStringLiteral("categorie")))
        return;
    const QString naissance = row.text(QStringLiteral("anneenaissance"));
    const QString sexe = row.text(QStringLiteral("sexe"));
    std::optional<QString> categorie;
    if (source == CategorySource::Competition) {
        if (!context.competition)
            return;
        categorie = reference::GetCategorieCalcul(context.db, context.ui, naissance, sexe,
                                                  context.competition->reglesCategorie());
    } else {
        const QDate debut = dateOf(row.value(QStringLiteral("debutcompetition")), context.validation.today);
        if (!debut.isValid())
            return;
        reference::OptionsCategorieCalcul options = context.qualifiables;
        options.nonOfficielPrioritaire = false;
        options.reference = debut;
        categorie = reference::GetCategorieCalcul(context.db, context.ui, naissance, sexe, options);
    }
    row.setValue(QStringLiteral("categorie"), categorie ? QVariant(*categorie) : QVariant());
}

void derive(const CellContext &context, grid::RowEdit &row, const grid::CellEdit &cell, const QVariant &stored,
            const CellCheckOptions &options)
{
    const QString &f = cell.field;
    if (f == QLatin1String("sexe")) {
        row.setValue(cell.column, stored);
        recomputeCategory(context, row, options.afterSexe);
    } else if (f == QLatin1String("nodept")) {
        if (!row.has(QStringLiteral("noligue")))
            return;
        const std::optional<QString> ligue = row.text(cell.column).isEmpty()
                                                 ? std::nullopt
                                                 : reference::GetLigueDepartement(context.db, row.value(cell.column));
        row.setValue(QStringLiteral("noligue"), ligue.value_or(QString("")));
    } else if (f == QLatin1String("noligue")) {
        row.setValue(cell.column, stored);
        if (row.has(QStringLiteral("nodept")))
            row.setValue(QStringLiteral("nodept"), QVariant());
    } else if (f == QLatin1String("anneenaissance")) {
        row.setValue(cell.column, stored);
        recomputeCategory(context, row, options.afterBirth);
    } else if (f == QLatin1String("nom") || f == QLatin1String("prenom")) {
        // The row's own name typed again in other letters or with blanks
        // around it is no change: taken as another name, it would rename the
        // athlete or, over a licensee, make another one.
        row.setValue(cell.column, names::typedOver(stored, row.record(cell.column)));
    } else if (f == QLatin1String("categorie") || f == QLatin1String("nationalite") ||
               f == QLatin1String("typeengagement")) {
        row.setValue(cell.column, stored);
    } else if (f == QLatin1String("nomequipe")) {
        // The row's own team typed again keeps its index: cleared, the row
        // would go to another team of that name.
        if (nomEquipeSaisi(row, cell.column) && row.has(QStringLiteral("indiceequipe")))
            row.setValue(QStringLiteral("indiceequipe"), QVariant());
    } else if (f == QLatin1String("debutcompetition")) {
        if (!row.text(QStringLiteral("anneenaissance")).isEmpty())
            recomputeCategory(context, row, options.afterStartDate);
    }
}

} // namespace

namespace
{
// Steps 1 to 3 of the check: the length against the field, then the central
// check of the value with the context keys beside it; the dictionary keeps
// the value to store.
std::optional<Finding> verifierValeur(const CellContext &context, const QString &table, const QString &field,
                                      const QVariant &value, rules::ValidationDict &dict)
{
    if (!table.isEmpty() && !schema::valueFits(table, field, value))
        return Finding{.message = schema::kMessageValueTooLong, .field = field};
    return rules::ControleDonnees(context.db, dict, context.validation);
}
} // namespace

grid::CellVerdict ControleSaisieCellule(const CellContext &context, grid::RowEdit &row, const grid::CellEdit &cell,
                                        const CellCheckOptions &options)
{
    const grid::Column &column = row.columnDef(cell.column);
    const QVariant value = row.value(cell.column);
    rules::ValidationDict dict(KeyMode::LowerCase);
    dict.insert(cell.field, rules::ValidationItem{value, {}});
    if (cell.field == QLatin1String("nolicence")) {
        // The person the licence is given to (a man when the sex is not typed yet).
        dict.insert(QStringLiteral("nom"), rules::ValidationItem{row.value(QStringLiteral("nom")), {}});
        dict.insert(QStringLiteral("prenom"), rules::ValidationItem{row.value(QStringLiteral("prenom")), {}});
        const QString sexe = row.text(QStringLiteral("sexe"));
        dict.insert(QStringLiteral("sexe"), rules::ValidationItem{sexe.isEmpty() ? QStringLiteral("M") : sexe, {}});
        dict.insert(QStringLiteral("noathlete"), rules::ValidationItem{row.value(QStringLiteral("noathlete")), {}});
    } else if (cell.field == QLatin1String("dossard")) {
        dict.insert(QStringLiteral("noengagement"),
                    rules::ValidationItem{row.value(QStringLiteral("noengagement")), {}});
    }
    if (options.bibsRepeat)
        dict.insert(QStringLiteral("nochrono"), rules::ValidationItem{row.value(QStringLiteral("nochrono")), {}});

    if (std::optional<Finding> f = verifierValeur(context, column.table, cell.field, value, dict))
        return grid::CellVerdict::restore(std::move(f));
    if (options.derive)
        derive(context, row, cell, dict.value(cell.field).stored, options);
    return grid::CellVerdict::accept();
}

std::optional<Finding> ControleCelluleChrono(const CellContext &context, const QString &field, const QVariant &value,
                                             const QVariant &noChrono)
{
    rules::ValidationDict dict(KeyMode::LowerCase);
    dict.insert(field, rules::ValidationItem{value, {}});
    dict.insert(QStringLiteral("nochrono"), rules::ValidationItem{noChrono, {}});
    return verifierValeur(context, QStringLiteral("tChrono"), field, value, dict);
}

bool nomEquipeSaisi(grid::RowEdit &row, int column)
{
    const QVariant typed = row.value(column);
    const QVariant stocke = row.record(column);
    const QVariant nom = names::typedOver(typed.isNull() ? typed : QVariant(typed.toString().trimmed()), stocke);
    row.setValue(column, nom);
    return nom.isNull() != stocke.isNull() || nzText(nom) != nzText(stocke);
}

// Only what the row changed is checked again: imports store "?" as category and
// may leave the sex empty, which the central check refuses, and a bib or a
// comment typed on race day must not be held up by them. The grids ask the
// first-name question whatever the competition's choice for its entry form.
grid::RowVerdict ControleLigneAthlete(const CellContext &context, grid::RowEdit &row)
{
    const QVariant noAthlete = row.record(QStringLiteral("noathlete"));
    if (noAthlete.isNull() || nzText(row.value(QStringLiteral("noathlete"))) != nzText(noAthlete))
        return grid::RowVerdict::accept();
    for (const char *f : {"categorie", "sexe", "nationalite"}) {
        const QString field = QLatin1String(f);
        const int column = row.column(field);
        if (column < 0 || !row.changed(column))
            continue;
        grid::CellEdit cell{column, field, row.record(column), row.value(column)};
        const grid::CellVerdict v = ControleSaisieCellule(context, row, cell, {.derive = false});
        if (!v.accepted())
            return grid::RowVerdict::refuse(v.finding, field);
    }
    const QString prenom = row.text(QStringLiteral("prenom"));
    if (prenom != nzText(row.record(QStringLiteral("prenom"))) &&
        !ControlePrenomSexe(context.db, context.ui, row.text(QStringLiteral("sexe")), prenom))
        return grid::RowVerdict::refuse(std::nullopt, QStringLiteral("prenom"));
    return grid::RowVerdict::accept();
}

} // namespace qp::athletes
