#include "reference_import/RecordFile.h"

#include "core/CelluleFichier.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "platform/TextFile.h"
#include "reference_import/FieldRules.h"

namespace qp::reference_import
{

namespace
{

const QStringList kColonnes = {
    QStringLiteral("codeappel"),   QStringLiteral("categorie"),    QStringLiteral("sexe"),
    QStringLiteral("record"),      QStringLiteral("rattachement"), QStringLiteral("chrono"),
    QStringLiteral("performance"), QStringLiteral("performancen"), QStringLiteral("nom"),
    QStringLiteral("prenom"),      QStringLiteral("nomclub"),      QStringLiteral("daterecord")};

// A field as read, spaces included: an empty one is an empty text, not Null.
QString telQuel(QStringView v)
{
    return v.isEmpty() ? QStringLiteral("") : v.toString();
}

// Position in kColonnes of the value of each field of the line.
constexpr std::array<int, kChampsRecord> kColonne = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11};

} // namespace

RecordFormat::RecordFormat(bool ajout) : m_ajout(ajout) {}
RecordFormat::~RecordFormat() = default;

void RecordFormat::beginPass(Database &db)
{
    m_ecriture.reset();
    m_epreuves.clear();
    QSqlQuery q = db.query(QStringLiteral("SELECT codeappel, formatperf, ordretri FROM tEpreuve"));
    while (q.next())
        m_epreuves.insert(keyFold(q.value(0).toString()), {nzText(q.value(1)), nzText(q.value(2)).toUpper()});
    if (!m_ajout)
        db.exec(QStringLiteral("DELETE FROM tRecord"));
    m_ecriture = std::make_unique<Statement>(db, insertSql(QStringLiteral("tRecord"), kColonnes));
}

std::variant<LigneRecord, LineCheck> RecordFormat::parse(const TabLine &line,
                                                         const QHash<QString, EpreuveDuRecord> &epreuves) const
{
    const QList<QStringView> &champs = line.cells;
    LigneRecord ligne;
    QString chrono;
    for (int i = 0; i < kChampsRecord; ++i) {
        const int numero = i + 1;
        if (i >= champs.size())
            break;
        const QStringView v = champs[i];
        const bool vide = isBlank(v);
        QVariant valeur;
        switch (numero) {
        case 1:
        case 3: {
            const Champ c = numero == 1 ? codeAppel(v) : sexe(v);
            if (!c.refus.isEmpty())
                return LineCheck::reject(c.refus);
            valeur = c.valeur;
            break;
        }
        case 2:
            if (vide)
                return refus(QStringLiteral("catégorie absente!"));
            if (v.size() != 2 && v.size() != 3)
                return refus(QStringLiteral("La catégorie doit être composée de 2 ou 3 lettres!"));
            valeur = v.toString();
            break;
        case 4:
            if (vide)
                return refus(QStringLiteral("type de record absent. M,E,F,R,D attendu!"));
            if (v != u"M" && v != u"E" && v != u"N" && v != u"R" && v != u"D")
                return refus(QStringLiteral("Le record doit être M,E,N,R ou D"));
            valeur = v.toString();
            break;
        case 5: {
            bool chiffres = !v.isEmpty();
            for (QChar c : v)
                chiffres = chiffres && c >= u'0' && c <= u'9';
            valeur = chiffres ? v.toString().rightJustified(3, u'0') : v.toString();
            break;
        }
        case 6:
            if (vide) {
                valeur = v.toString();
                break;
            }
            if (v.toString().toUpper() != u"E" && v.toString().toUpper() != u"M")
                return refus(QStringLiteral("Le chrono doit être E ou M"));
            chrono = v.toString();
            valeur = chrono;
            break;
        case 7: {
            if (vide)
                break;
            // The file gives the value signed, a distance below zero so that
            // the smaller value is the better one; its digits alone, through
            // the one reader ("1e3", "1,5", "5-" are refused). A time has no
            // sign: "-500" would be stored as a record of 5'00''. A distance
            // has one: "754" would be a record every result beats.
            const EpreuveDuRecord epreuve = epreuves.value(keyFold(ligne.valeurs[0].toString()));
            QStringView chiffres = v.trimmed();
            const bool negatif = chiffres.startsWith(u'-');
            if (negatif)
                chiffres = chiffres.mid(1);
            const NombreCellule n = lireEntierCellule(chiffres);
            if (n.tropGrand)
                throw rt::error(rt::kOverflow, QStringLiteral("ImporterRecords"));
            if (!n.lue() || (negatif && (!chiffres.front().isDigit() || epreuve.ordreTri == u"C")) ||
                (!negatif && epreuve.ordreTri == u"D"))
                return refus(QStringLiteral("performance numérique incorrecte"));
            const qint64 signee = negatif ? -n.entier : n.entier;
            QString masque = epreuve.masque;
            // A manual record has one digit fewer than an electronic one.
            if (!masque.isEmpty() && chrono == u"M" && masque.endsWith(u'x'))
                masque.chop(1);
            QString texte;
            try {
                texte = FormaterPerformance(masque, QString::number(n.entier)).texte;
            } catch (const Error &) {
                // Refused below like an empty performance.
            }
            if (texte.isEmpty())
                return refus(QStringLiteral("performance numérique incorrecte"));
            exigerValeur(QStringLiteral("tRecord"), QStringLiteral("performance"), texte);
            ligne.valeurs[6] = texte;
            ligne.valeurs[7] = static_cast<qint32>(signee);
            continue;
        }
        case 10:
            valeur = telQuel(v).toUpper();
            break;
        case 11: {
            if (vide)
                break;
            const std::optional<QDate> d = readDate(v);
            if (!d)
                return refus(QStringLiteral("Date incorrecte!"));
            valeur = storedDate(*d);
            break;
        }
        default:
            valeur = telQuel(v);
            break;
        }
        const int colonne = kColonne[i];
        exigerValeur(QStringLiteral("tRecord"), kColonnes[colonne], valeur);
        ligne.valeurs[colonne] = valeur;
    }
    return ligne;
}

LineCheck RecordFormat::importLine(const TabLine &line)
{
    return accept(parse(line, m_epreuves), [&](const LigneRecord &l) {
        // Every valid line is stored, keyed by the number the database gives
        // it: the same record given twice (another performance or date of
        // one holder) is two rows, as the file says.
        // A line ending before its attachment leaves that required column
        // empty: the engine refuses the row and the import fails.
        m_ecriture->exec(QVariantList(l.valeurs.begin(), l.valeurs.end()));
        return LineCheck::ok();
    });
}

ImportOutcome ImporterRecords(Database &db, Interaction &ui, const QString &path, const QString &partialText,
                              const QString &logPath, bool ajout)
{
    RecordFormat format(ajout);
    return runImport(db, ui, format, path,
                     {.title = QStringLiteral("Importation des records"),
                      .emptyTitle = QStringLiteral("Importation des Records"),
                      .partialText = partialText,
                      .logPath = logPath});
}

} // namespace qp::reference_import
