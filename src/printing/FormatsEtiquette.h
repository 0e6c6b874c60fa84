#pragma once

#include "grid/Declaration.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::printing
{

// A sheet layout of bib labels: its name in the format list, its size code
// (tailleetiq) and the report design that prints it.
struct DispositionEtiquette {
    QString nomFormat; // "3 col x 8 lignes - mg haut 8.5mm"
    quint8 code = 0;
    QString etat; // crptEtiquette_3_8_M1
    int colonnes = 0;
    int lignes = 0;
};

// The seven layouts in the order of the editor's typing-help list.
const QList<DispositionEtiquette> &dispositionsEtiquette();
// The design of a size code; none for 5, 6, 7 and any other code.
std::optional<QString> etatEtiquette(const QVariant &tailleEtiq);
// The font sizes offered, "8" to "18".
QStringList taillesPolice();

// A label format (a row of tFormatEtiquette).
struct FormatEtiquette {
    qint32 noetiquette = 0;
    QVariant nomformat;
    QVariant taillepolice;
    QVariant libformat;
    QVariant tailleetiq;
};

FormatEtiquette formatDepuisLigne(const QVariantMap &ligne);

// The columns of the format editor's grid, in their design order. The
// label and the size code follow the layout and the font size.
#define QP_LABEL_FORMAT_COLUMNS(X)                                                                                     \
    X(tFormatEtiquette, nomformat, .caption = "Format", .width = 230, .writable = true,                                \
      .help = grid::HelpKind::LabelFormats)                                                                            \
    X(tFormatEtiquette, taillepolice, .caption = "Taille police", .width = 80, .writable = true,                       \
      .help = grid::HelpKind::FontSizes)                                                                               \
    X(tFormatEtiquette, libformat, .caption = "Libellé", .width = 160, .writable = true,                               \
      .builtFrom = {"nomformat", "taillepolice"})                                                                      \
    X(tFormatEtiquette, tailleetiq, .caption = "_tailleetiq", .visible = false, .writable = true,                      \
      .builtFrom = {"nomformat"})                                                                                      \
    X(tFormatEtiquette, noetiquette, .caption = "_noetiquette", .visible = false, .locked = true)

QP_GRID_COLUMNS(ColFormat, QP_LABEL_FORMAT_COLUMNS)

// The label formats: the list the print dialog offers and the label print
// reads, and what the format editor does to a row.
class FormatsEtiquette
{
public:
    explicit FormatsEtiquette(Database &db) : m_db(db) {}

    // The formats ordered by nomformat; only format `noetiquette` when it is not 0.
    QList<FormatEtiquette> GetFormatEtiquette(qint32 noetiquette = 0) const;
    // The formats as the editor lists them: the table's order.
    QList<FormatEtiquette> formats() const;

    // "Ajouter": a new format with every field but its number empty.
    FormatEtiquette ajouter();
    // "Supprimer": no confirmation.
    void supprimer(qint32 noetiquette);
    // Saves an edited row. A value longer than its field (714) or a row the
    // database refuses (another workstation writing) raises qp::Error; the
    // caller reports it and keeps the edit.
    void enregistrer(const FormatEtiquette &format);

    // The editor's grid: the formats in the table's order, every cell typed
    // freely (a layout typed by hand changes only its cell); a text longer
    // than its field is refused and stays in its cell to be shortened.
    static grid::Declaration grille();
    static grid::Query requeteGrille();

    // The editor's rules for a row: a layout taken from the list sets its
    // name and size code, a size its font size; each rebuilds libformat.
    static void choisirDisposition(FormatEtiquette &format, const DispositionEtiquette &disposition);
    static void choisirTaillePolice(FormatEtiquette &format, const QString &taille);
    // nomformat, " - font " and taillepolice (Null read as empty), cut to the
    // size of the field libformat.
    static QString libelleFormat(const QVariant &nomformat, const QVariant &taillepolice);

private:
    Database &m_db;
};

} // namespace qp::printing
