/*
 * Keeps the team filters of a race in tFiltreEquipe, together with the team results that depend on
 * them. Adding a filter builds its name from its criteria, stores it, reads it back and fills its
 * results, all in one transaction. Deleting and renaming pass on what the caller read of the row,
 * so that a change made elsewhere in the meantime is detected.
 */
#include "rules/FiltresEquipe.h"

#include "core/HelpersListe.h"
#include "core/Names.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "rules/StoredValues.h"

namespace qp::rules
{

namespace
{
constexpr qsizetype kTailleNomFiltre = 255;
const QString kTableFiltre = QStringLiteral("tFiltreEquipe");

// Empty criteria are stored as Null, so the table holds one form of "not set".
QVariant nullSiVide(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant listeOuNull(const QVariant &liste)
{
    return liste.isNull() || liste.toString().isEmpty() ? QVariant() : liste;
}
} // namespace

FiltreEquipeRow FiltreEquipeRow::fromRow(const QVariantMap &row)
{
    using namespace stored;
    FiltreEquipeRow f;
    f.noFiltre = whole(row.value(QStringLiteral("nofiltre")));
    f.noCourse = whole(row.value(QStringLiteral("nocourse")));
    f.nomFiltre = text(row.value(QStringLiteral("nomfiltre")));
    f.criteres = CriteresFiltreEquipe::fromFiltreRow(row);
    return f;
}

// The number breaks ties between filters of the same name, which keeps their order stable.
QList<FiltreEquipeRow> GetFiltres(Database &db, qint32 noCourse)
{
    QList<FiltreEquipeRow> out;
    for (const QVariantMap &row :
         db.rows(QStringLiteral("SELECT * FROM tFiltreEquipe WHERE NoCourse = ? ORDER BY NomFiltre") + names::kCollate +
                     QStringLiteral(", NoFiltre"),
                 {noCourse}))
        out << FiltreEquipeRow::fromRow(row);
    return out;
}

// Both numbers must match: a filter that belongs to another race gives nothing.
std::optional<FiltreEquipeRow> GetFiltre(Database &db, qint32 noCourse, qint32 noFiltre)
{
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("SELECT * FROM tFiltreEquipe WHERE NoCourse = ? AND NoFiltre = ?"), {noCourse, noFiltre});
    if (rows.isEmpty())
        return std::nullopt;
    return FiltreEquipeRow::fromRow(rows.first());
}

// A category label "Seniors", sex "M" and licence text "A, B" give "Seniors M (A, B)"; without
// licences the brackets are left out.
QString NomFiltreEquipe(Database &db, const CriteresFiltreEquipe &criteres)
{
    QString nom = reference::GetLibListeCategorie(db, criteres.categories) + QLatin1Char(' ') + criteres.sexe;
    const QString licences = GetLibListe(criteres.typeLicences);
    if (!licences.isEmpty())
        nom += QStringLiteral(" (") + licences + QLatin1Char(')');
    return nom.left(kTailleNomFiltre);
}

FiltreAjoute AjouterFiltre(Database &db, const ReglesEquipe &regles, const CriteresFiltreEquipe &criteres)
{
    Transaction transaction(db);
    db.exec(QStringLiteral("INSERT INTO tFiltreEquipe (NoCourse, NomFiltre, Categories, Sexe, TypeParticipant, "
                           "Commentaire, EquipeTouteClasse, TypeLicences) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {regles.noCourse, NomFiltreEquipe(db, criteres), listeOuNull(criteres.categories),
             nullSiVide(criteres.sexe), nullSiVide(criteres.typeParticipant), nullSiVide(criteres.commentaire),
             Database::toStored(criteres.equipeTouteClasse), listeOuNull(criteres.typeLicences)});
    FiltreAjoute ajoute;
    // Must directly follow the insert: another insert on this connection would change the answer.
    ajoute.noFiltre = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    // The criteria as stored, so that the ranking reads what the row holds.
    const std::optional<FiltreEquipeRow> filtre = GetFiltre(db, regles.noCourse, ajoute.noFiltre);
    // The row was inserted just above in this transaction under the same race number, which is why
    // the result is used without a test.
    ajoute.bilan = RemplirResultatEquipe(db, regles, {regles.noCourse, ajoute.noFiltre}, filtre->criteres);
    transaction.commit();
    return ajoute;
}

void SupprimerFiltre(Database &db, qint32 noFiltre, const schema::FieldValues &lu)
{
    Transaction transaction(db);
    try {
        schema::deleteRow(db, kTableFiltre, noFiltre, {lu});
    } catch (const Error &e) {
        const std::optional<schema::RowCollision> c = schema::collisionOf(e);
        // Errors other than a row collision go on to the caller unchanged.
        if (!c)
            throw;
        // A row already deleted elsewhere counts as success, since the wanted state is reached. A
        // row changed elsewhere is kept, and the throw leaves before the commit.
        if (!c->deleted())
            throw schema::notDeleted(1, kTableFiltre);
    }
    transaction.commit();
}

// Only the name is written; the criteria and the team results stay as they are. An empty name
// writes nothing and answers false. Unlike in SupprimerFiltre, a collision is not caught here and
// reaches the caller.
bool RenommerFiltre(Database &db, qint32 noFiltre, const QString &nom, const schema::FieldValues &lu)
{
    if (nom.isEmpty())
        return false;
    const schema::FieldValues nouveau{{QStringLiteral("nomfiltre"), nom.left(kTailleNomFiltre)}};
    schema::writeRow(db, kTableFiltre, nouveau, noFiltre, schema::asReadOf(nouveau, lu));
    return true;
}

QString LibelleNbFiltre(qint32 n)
{
    return QStringLiteral("Filtre(s) impression(") + QString::number(n) + QLatin1Char(')');
}

} // namespace qp::rules
