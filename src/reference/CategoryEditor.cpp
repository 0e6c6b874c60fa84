#include "reference/CategoryEditor.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "platform/Database.h"

namespace qp::reference
{

CategorieLigne CategorieLigne::depuisLigne(const QVariantMap &r)
{
    CategorieLigne l;
    l.categorie = nzText(r.value("categorie"));
    l.sexe = nzText(r.value("sexe"));
    l.nomCategorie = r.value("nomcategorie");
    l.officiel = Database::fromStored(r.value("categofficiel"));
    l.vx = Database::fromStored(r.value("vx"));
    l.mx = Database::fromStored(r.value("mx"));
    l.ordre = r.value("ordre");
    l.ageDebut = r.value("agedebut");
    l.ageFin = r.value("agefin");
    return l;
}

namespace
{

const QString kSelect = QStringLiteral(
    "SELECT Categorie, Sexe, NomCategorie, CategOfficiel, Vx, Mx, Ordre, AgeDebut, AgeFin FROM tCategorie");

// A typed whole number: Null when empty; its digits alone otherwise, blanks
// around them aside. A text that is no number is refused as the engine
// refused it ("1e3", a sign or a decimal part are none: "1e3" was an age of
// 1000), a number beyond the field as an overflow.
QVariant entier(const QString &texte)
{
    const NombreCellule lu = lireEntierCellule(texte);
    if (lu.vide())
        return QVariant();
    if (lu.tropGrand)
        rt::raise(rt::kOverflow);
    if (!lu.lue())
        rt::raise(rt::kTypeMismatch);
    return static_cast<qint32>(lu.entier);
}

} // namespace

QList<CategorieLigne> CategoryEditor::lignes() const
{
    QList<CategorieLigne> out;
    for (const QVariantMap &r : m_db.rows(kSelect + QStringLiteral(" ORDER BY Ordre, Categorie, Sexe")))
        out << CategorieLigne::depuisLigne(r);
    return out;
}

std::optional<CategorieLigne> CategoryEditor::ligne(const QString &categorie, const QString &sexe) const
{
    const auto rows = m_db.rows(kSelect + QStringLiteral(" WHERE Categorie = ? AND Sexe = ?"), {categorie, sexe});
    if (rows.isEmpty())
        return std::nullopt;
    return CategorieLigne::depuisLigne(rows.first());
}

namespace
{

// The window's boxes as a category shows in them.
schema::ShownValues affichees(const CategorieLigne &l)
{
    return {{QStringLiteral("Code"), l.categorie},
            {QStringLiteral("Sexe"), l.sexe == QLatin1String("T") ? QString() : l.sexe},
            {QStringLiteral("Nom"), nzText(l.nomCategorie)},
            {QStringLiteral("Ordre"), nzText(l.ordre)},
            {QStringLiteral("Age début"), nzText(l.ageDebut)},
            {QStringLiteral("Age fin"), nzText(l.ageFin)}};
}

schema::ShownValues affichees(const CategorieSaisie &s)
{
    return {{QStringLiteral("Code"), s.categorie.trimmed()}, {QStringLiteral("Sexe"), s.sexe},
            {QStringLiteral("Nom"), s.nomCategorie},         {QStringLiteral("Ordre"), s.ordre},
            {QStringLiteral("Age début"), s.ageDebut},       {QStringLiteral("Age fin"), s.ageFin}};
}

} // namespace

CategoryEditor::Enregistrement CategoryEditor::enregistrer(const QString &categorie, const QString &sexe,
                                                           const CategorieSaisie &saisie,
                                                           const std::optional<CategorieLigne> &lue)
{
    try {
        const auto actuelle = ligne(categorie, sexe);
        // Gone since the window read it (deleted, or given another code or
        // sex elsewhere): told as deleted, nothing written.
        if (!actuelle && lue)
            throw schema::rowDeleted(QStringLiteral("tCategorie"));
        if (!actuelle || actuelle->officiel)
            rt::raise(rt::kInvalidCall); // the window never offers it

        // Checked in the table's field order, as the row is filled; the
        // required code is checked when the row is written, after the fields.
        // Codes compare without regard to case, so "xxxxx" is the pending
        // code too.
        // The code without the blanks typed around it: " SE" passed the check
        // of a code and sex already used and made a second SE category, which
        // nothing typed elsewhere ever matched (corrupt data).
        const QString code = saisie.categorie.trimmed();
        if (code.compare(kCodeEnAttente, Qt::CaseInsensitive) == 0)
            raiseMessage(639);
        schema::checkValueLength(QStringLiteral("tCategorie"), QStringLiteral("categorie"), code);
        const QString nouveauSexe = saisie.sexe.isEmpty() ? QStringLiteral("T") : saisie.sexe;
        schema::checkValueLength(QStringLiteral("tCategorie"), QStringLiteral("sexe"), nouveauSexe);
        const QVariant nom = saisie.nomCategorie.isEmpty() ? QVariant() : QVariant(saisie.nomCategorie);
        schema::checkValueLength(QStringLiteral("tCategorie"), QStringLiteral("nomcategorie"), nom);
        // The order is its digits alone, as an age is: read for its leading
        // number, "1e3" was the order 1000 and "150a" 150. Any other text is
        // refused as an order of 100 or less is.
        const NombreCellule ordreLu = lireEntierCellule(saisie.ordre);
        if (ordreLu.tropGrand)
            rt::raise(rt::kOverflow);
        if (!ordreLu.lue() || ordreLu.entier <= 100)
            raiseMessage(641);
        const auto ordre = static_cast<qint32>(ordreLu.entier);
        const QVariant ageDebut = entier(saisie.ageDebut);
        const QVariant ageFin = entier(saisie.ageFin);
        if (code.isEmpty())
            raiseMessage(648);

        const bool autre =
            m_db.scalar(QStringLiteral("SELECT count(*) FROM tCategorie WHERE Categorie = ? AND Sexe = ? "
                                       "AND NOT (Categorie = ? AND Sexe = ?)"),
                        {code, nouveauSexe, categorie, sexe})
                .toInt() > 0;
        if (autre)
            raiseMessage(651);
        if (lue) {
            // What another workstation saved in a box left alone here stays;
            // a box it changed too is a collision, nothing written.
            schema::writeChanged(m_db, QStringLiteral("tCategorie"),
                                 {{QStringLiteral("categorie"), code},
                                  {QStringLiteral("sexe"), nouveauSexe},
                                  {QStringLiteral("nomcategorie"), nom},
                                  {QStringLiteral("ordre"), ordre},
                                  {QStringLiteral("agedebut"), ageDebut},
                                  {QStringLiteral("agefin"), ageFin}},
                                 {{QStringLiteral("categorie"), categorie}, {QStringLiteral("sexe"), sexe}},
                                 {{QStringLiteral("categorie"), lue->categorie},
                                  {QStringLiteral("sexe"), lue->sexe},
                                  {QStringLiteral("nomcategorie"), lue->nomCategorie},
                                  {QStringLiteral("ordre"), lue->ordre},
                                  {QStringLiteral("agedebut"), lue->ageDebut},
                                  {QStringLiteral("agefin"), lue->ageFin}});
        } else {
            m_db.exec(QStringLiteral("UPDATE tCategorie SET Categorie = ?, Sexe = ?, NomCategorie = ?, Ordre = ?, "
                                     "AgeDebut = ?, AgeFin = ? WHERE Categorie = ? AND Sexe = ?"),
                      {code, nouveauSexe, nom, ordre, ageDebut, ageFin, categorie, sexe});
        }
        return {.ecrite = ligne(code, nouveauSexe).value_or(CategorieLigne{})};
    } catch (const Error &e) {
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(e); c && lue) {
            // Told once: what changed there and what was typed here, which
            // stays in its box to be saved again over the row as it now
            // stands.
            Enregistrement r{.collision = true};
            try {
                r.relue = ligne(categorie, sexe);
            } catch (const Error &) {
            }
            TraiteErreur(
                m_ui, Error(c->number,
                            schema::collisionText(*c, QStringLiteral("Catégorie « %1 »").arg(lue->categorie),
                                                  r.relue ? schema::changedBetween(affichees(*lue), affichees(*r.relue))
                                                          : QList<schema::ChangedField>{},
                                                  schema::typedOver(affichees(*lue), affichees(saisie)),
                                                  r.relue ? schema::TypedKept::InTheBoxes : schema::TypedKept::Dropped),
                            e.source()));
            return r;
        }
        TraiteErreur(m_ui, e);
        return {};
    }
}

std::optional<CategoryEditor::Ajout> CategoryEditor::ajouter()
{
    try {
        const auto attente =
            m_db.rows(kSelect + QStringLiteral(" WHERE Categorie = ? ORDER BY Sexe"), {kCodeEnAttente});
        if (!attente.isEmpty())
            return Ajout{CategorieLigne::depuisLigne(attente.first()), false};
        m_db.exec(QStringLiteral("INSERT INTO tCategorie (Categorie, Sexe, CategOfficiel, Vx, Mx, Ordre) "
                                 "VALUES (?, 'T', 0, 0, 0, 99999)"),
                  {kCodeEnAttente});
        return Ajout{ligne(kCodeEnAttente, QStringLiteral("T")).value_or(CategorieLigne{}), true};
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return std::nullopt;
    }
}

CategoryEditor::Suppression CategoryEditor::supprimer(const QList<std::pair<QString, QString>> &categories,
                                                      const std::optional<CategorieLigne> &lue)
{
    Suppression r;
    // Told once the transaction has ended: the category shown that another
    // workstation changed (kept), and those it deleted already.
    std::optional<CategorieLigne> gardee;
    QStringList disparues;
    const auto nom = [](const QString &categorie, const QString &sexe) {
        return QStringLiteral("Catégorie « %1 »%2")
            .arg(categorie, sexe == QLatin1String("T") ? QString() : QStringLiteral(" ") + sexe);
    };
    try {
        Transaction t(m_db);
        for (const auto &c : categories) {
            if (lue && lue->categorie == c.first && lue->sexe == c.second) {
                try {
                    schema::checkRow(m_db, QStringLiteral("tCategorie"),
                                     {{QStringLiteral("categorie"), c.first}, {QStringLiteral("sexe"), c.second}},
                                     {{{QStringLiteral("nomcategorie"), lue->nomCategorie},
                                       {QStringLiteral("ordre"), lue->ordre},
                                       {QStringLiteral("agedebut"), lue->ageDebut},
                                       {QStringLiteral("agefin"), lue->ageFin}}});
                } catch (const Error &e) {
                    const std::optional<schema::RowCollision> collision = schema::collisionOf(e);
                    if (!collision)
                        throw;
                    if (collision->deleted()) {
                        disparues << nom(c.first, c.second);
                        continue;
                    }
                    // Only the one changed is kept: the others selected go
                    // as asked (they all stayed, told as not deleted).
                    gardee = ligne(c.first, c.second);
                    continue;
                }
            }
            if (m_db.exec(QStringLiteral("DELETE FROM tCategorie WHERE Categorie = ? AND Sexe = ? "
                                         "AND COALESCE(CategOfficiel, 0) = 0"),
                          {c.first, c.second}) > 0)
                r.supprimees << c;
            else if (!ligne(c.first, c.second))
                disparues << nom(c.first, c.second);
        }
        t.commit();
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return {};
    }
    r.gardee = gardee;
    r.relire = gardee.has_value() || !disparues.isEmpty();
    QStringList lignes;
    if (gardee) {
        lignes << (r.supprimees.isEmpty() ? QStringLiteral("Cette ligne a été modifiée sur un autre poste depuis que "
                                                           "vous l'avez lue : rien n'a été supprimé.")
                                          : QStringLiteral("Cette ligne a été modifiée sur un autre poste depuis que "
                                                           "vous l'avez lue : elle n'a pas été supprimée.")) +
                      QStringLiteral("\r\n") + nom(gardee->categorie, gardee->sexe);
        for (const schema::ChangedField &f : schema::changedBetween(affichees(*lue), affichees(*gardee)))
            lignes << QStringLiteral("« %1 » vaut maintenant %2 (avant : %3)")
                          .arg(f.caption, f.now.isEmpty() ? QStringLiteral("vide") : f.now,
                               f.before.isEmpty() ? QStringLiteral("vide") : f.before);
        lignes << QStringLiteral("Elle est affichée telle qu'elle est maintenant.");
    }
    if (!disparues.isEmpty())
        lignes << (disparues.size() == 1
                       ? QStringLiteral("Cette ligne avait déjà été supprimée sur un autre poste : ")
                       : QStringLiteral("Ces lignes avaient déjà été supprimées sur un autre poste : ")) +
                      disparues.join(QStringLiteral(", "));
    if (!lignes.isEmpty())
        TraiteErreur(m_ui, Error(gardee ? schema::kRecordChangedNumber : schema::kRecordDeletedNumber,
                                 lignes.join(QStringLiteral("\r\n")), QStringLiteral("tCategorie")));
    return r;
}

QString CategoryEditor::libelleNombre(qsizetype n)
{
    return QString::number(n) + QStringLiteral(" catégorie") + (n > 1 ? QStringLiteral("s") : QString());
}

} // namespace qp::reference
