/*
 * Keeps the label formats of tFormatEtiquette and ties each one, through its size code tailleetiq,
 * to a fixed table of sheet layouts and their report designs. Reads turn rows into FormatEtiquette
 * values. The choisir functions change such a value in memory only, rebuilding its label, and
 * nothing reaches the table until enregistrer writes it. The grid declaration applies the same
 * field sizes to cells typed directly.
 */
#include "printing/FormatsEtiquette.h"

#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "platform/Database.h"

namespace qp::printing
{

namespace
{

const QString kTableFormats = QStringLiteral("tFormatEtiquette");

} // namespace

const QList<DispositionEtiquette> &dispositionsEtiquette()
{
    // The codes are what rows hold in tailleetiq, so they are independent of list position: the
    // second entry has code 9. Renumbering one would send stored formats to another design.
    static const QList<DispositionEtiquette> liste = {
        {QStringLiteral("2 col x 7 lignes"), 0, QStringLiteral("crptEtiquette_2_7"), 2, 7},
        {QStringLiteral("2 col x 7 lignes - mg haut 2mm"), 9, QStringLiteral("crptEtiquette_2_7_M1"), 2, 7},
        {QStringLiteral("2 col x 8 lignes"), 1, QStringLiteral("crptEtiquette_2_8"), 2, 8},
        {QStringLiteral("3 col x 7 lignes"), 2, QStringLiteral("crptEtiquette_3_7"), 3, 7},
        {QStringLiteral("3 col x 7 lignes - mg haut 2mm"), 8, QStringLiteral("crptEtiquette_3_7_M1"), 3, 7},
        {QStringLiteral("3 col x 8 lignes"), 3, QStringLiteral("crptEtiquette_3_8"), 3, 8},
        {QStringLiteral("3 col x 8 lignes - mg haut 8.5mm"), 4, QStringLiteral("crptEtiquette_3_8_M1"), 3, 8}};
    return liste;
}

std::optional<QString> etatEtiquette(const QVariant &tailleEtiq)
{
    if (tailleEtiq.isNull() || !isNumeric(tailleEtiq))
        return std::nullopt;
    // Compared as a double so that a fractional value matches nothing: 8 gives
    // crptEtiquette_3_7_M1, while 3.5 gives no design instead of being rounded to a neighbouring
    // code.
    const double code = tailleEtiq.toDouble();
    for (const DispositionEtiquette &d : dispositionsEtiquette())
        if (d.code == code)
            return d.etat;
    return std::nullopt;
}

QStringList taillesPolice()
{
    QStringList out;
    for (int i = 8; i <= 18; ++i)
        out << QString::number(i);
    return out;
}

FormatEtiquette formatDepuisLigne(const QVariantMap &ligne)
{
    FormatEtiquette f;
    // A row without this column gives 0, the number GetFormatEtiquette takes as "all formats".
    f.noetiquette = ligne.value(QStringLiteral("noetiquette")).toInt();
    f.nomformat = ligne.value(QStringLiteral("nomformat"));
    f.taillepolice = ligne.value(QStringLiteral("taillepolice"));
    f.libformat = ligne.value(QStringLiteral("libformat"));
    f.tailleetiq = ligne.value(QStringLiteral("tailleetiq"));
    return f;
}

QList<FormatEtiquette> FormatsEtiquette::GetFormatEtiquette(qint32 noetiquette) const
{
    // The key breaks ties between equal names, which keeps the order stable. SQLite sorts NULL
    // first, so a format just added and still unnamed leads the list.
    QList<QVariantMap> lignes =
        noetiquette != 0
            ? m_db.rows(QStringLiteral(
                            "SELECT * FROM tFormatEtiquette WHERE noetiquette = ? ORDER BY nomformat, noetiquette"),
                        {noetiquette})
            : m_db.rows(QStringLiteral("SELECT * FROM tFormatEtiquette ORDER BY nomformat, noetiquette"));
    QList<FormatEtiquette> out;
    for (const QVariantMap &l : lignes)
        out << formatDepuisLigne(l);
    return out;
}

QList<FormatEtiquette> FormatsEtiquette::formats() const
{
    QList<FormatEtiquette> out;
    for (const QVariantMap &l : m_db.rows(QStringLiteral("SELECT * FROM tFormatEtiquette ORDER BY noetiquette")))
        out << formatDepuisLigne(l);
    return out;
}

FormatEtiquette FormatsEtiquette::ajouter()
{
    // Naming one column with NULL is enough to create the row; the number comes from the database.
    m_db.exec(QStringLiteral("INSERT INTO tFormatEtiquette (nomformat) VALUES (NULL)"));
    FormatEtiquette f;
    // Must follow the insert on the same connection, before any other insert, since SQLite keeps
    // this value per connection. It serves as the key because noetiquette is taken to be the
    // rowid.
    f.noetiquette = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    return f;
}

grid::Declaration FormatsEtiquette::grille()
{
    grid::Declaration d;
    grid::setColumns<ColFormat>(d);
    d.base = {kTableFormats, QStringLiteral("noetiquette")};
    d.defaultSort = {QStringLiteral("noetiquette"), false};
    d.cellCheck = [](grid::RowEdit &, grid::CellEdit &cell) {
        // Only text fields are measured here; a cell of another type is accepted without a length
        // check.
        const bool texte = schema::field(kTableFormats, cell.field).isText();
        if (texte && !schema::valueFits(kTableFormats, cell.field, cell.typed))
            return grid::CellVerdict::refuse(Finding{.message = schema::kMessageValueTooLong, .field = cell.field});
        return grid::CellVerdict::accept();
    };
    return d;
}

grid::Query FormatsEtiquette::requeteGrille()
{
    return {QStringLiteral("SELECT nomformat, taillepolice, libformat, tailleetiq, noetiquette FROM tFormatEtiquette"),
            {}};
}

void FormatsEtiquette::supprimer(qint32 noetiquette)
{
    m_db.exec(QStringLiteral("DELETE FROM tFormatEtiquette WHERE noetiquette = ?"), {noetiquette});
}

void FormatsEtiquette::enregistrer(const FormatEtiquette &f)
{
    // Every value is checked before the UPDATE runs, so a refused one leaves the whole row as
    // stored. The order follows the placeholders, with the key last for the WHERE clause.
    const QVariantList valeurs = {schema::checkedValue(kTableFormats, QStringLiteral("nomformat"), f.nomformat),
                                  schema::checkedValue(kTableFormats, QStringLiteral("taillepolice"), f.taillepolice),
                                  schema::checkedValue(kTableFormats, QStringLiteral("libformat"), f.libformat),
                                  schema::checkedValue(kTableFormats, QStringLiteral("tailleetiq"), f.tailleetiq),
                                  f.noetiquette};
    m_db.exec(QStringLiteral("UPDATE tFormatEtiquette SET nomformat = ?, taillepolice = ?, libformat = ?, "
                             "tailleetiq = ? WHERE noetiquette = ?"),
              valeurs);
}

QString FormatsEtiquette::libelleFormat(const QVariant &nomformat, const QVariant &taillepolice)
{
    const QString texte = nzText(nomformat) + QStringLiteral(" - font ") + nzText(taillepolice);
    // The cut lets a generated label pass the length check of enregistrer. For example, "2 col x 7
    // lignes" with size 12 gives "2 col x 7 lignes - font 12".
    return texte.left(schema::fieldSize(kTableFormats, QStringLiteral("libformat")));
}

void FormatsEtiquette::choisirDisposition(FormatEtiquette &f, const DispositionEtiquette &d)
{
    f.nomformat = d.nomFormat;
    f.tailleetiq = d.code;
    // Comes after the name is set, because the label is built from the new nomformat and the font
    // size already in the row.
    f.libformat = libelleFormat(f.nomformat, f.taillepolice);
}

void FormatsEtiquette::choisirTaillePolice(FormatEtiquette &f, const QString &taille)
{
    f.taillepolice = taille;
    f.libformat = libelleFormat(f.nomformat, f.taillepolice);
}

} // namespace qp::printing
