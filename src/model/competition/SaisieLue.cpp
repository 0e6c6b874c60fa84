/*
 * Keeps what a set of forms showed when they were last filled, so that typed values can be told
 * from read ones. noter takes the snapshot and changes compares the forms with it; relire and
 * reprendre refill the forms through a callback and lay the typed values over the result. Both
 * count on that callback to call noter, since they do not renew the snapshot themselves.
 */
#include "model/competition/SaisieLue.h"

#include "database/SchemaTypes.h"

#include <algorithm>

namespace qp::competition
{

namespace
{

QString montre(const QString &v)
{
    return v.isEmpty() ? QStringLiteral("vide") : v;
}

} // namespace

void SaisieLue::noter(std::optional<schema::FieldValues> row)
{
    m_ligne = std::move(row);
    m_releves.clear();
    for (const FormState *f : std::as_const(m_forms))
        m_releves.append(f->releve());
}

QStringList SaisieLue::changes() const
{
    QStringList out;
    // Before the first noter the list is empty, and value(i) then yields an empty reading instead
    // of an index out of range.
    for (qsizetype i = 0; i < m_forms.size(); ++i)
        out << m_forms[i]->changes(m_releves.value(i));
    return out;
}

schema::FieldValues SaisieLue::parmi(const schema::FieldValues &values, const QStringList &fields)
{
    schema::FieldValues out;
    for (const auto &v : values)
        if (std::any_of(fields.cbegin(), fields.cend(),
                        [&v](const QString &f) { return schema::sameName(f, v.first); }))
            out.append(v);
    return out;
}

void SaisieLue::relire(const std::function<void()> &remplir)
{
    // Taken before remplir runs, because the refill overwrites both the controls and the snapshot
    // they are compared with.
    QList<QStringList> tapes;
    QList<FormState::Releve> saisis;
    for (qsizetype i = 0; i < m_forms.size(); ++i) {
        tapes.append(m_forms[i]->changes(m_releves.value(i)));
        saisis.append(m_forms[i]->releve());
    }
    remplir();
    for (qsizetype i = 0; i < m_forms.size(); ++i)
        m_forms[i]->remettre(saisis[i], tapes[i]);
}

Error SaisieLue::reprendre(const Error &e, const schema::RowCollision &collision, const QString &ligne, bool garder,
                           const std::function<void()> &remplir)
{
    // What the user typed, as each form holds it now.
    QList<QStringList> tapes;
    QList<FormState::Releve> saisis;
    QStringList saisie;
    for (qsizetype i = 0; i < m_forms.size(); ++i) {
        const FormState *f = m_forms[i];
        tapes.append(f->changes(m_releves.value(i)));
        saisis.append(f->releve());
        for (const QString &tag : std::as_const(tapes.last()))
            saisie << QStringLiteral("« %1 » : %2").arg(f->caption(tag), montre(f->shownValue(tag)));
    }
    // Copied because remplir replaces m_releves; compared with the new snapshot, the refilled
    // forms would show no difference.
    const QList<FormState::Releve> avant = m_releves;
    remplir();
    // What the other workstation changed, as the forms now show it.
    QList<schema::ChangedField> autres;
    for (qsizetype i = 0; i < m_forms.size(); ++i) {
        const FormState *f = m_forms[i];
        for (const QString &tag : f->changes(avant.value(i)))
            if (f->visible(tag))
                autres.append(
                    {f->caption(tag), f->shownValue(tag),
                     avant.value(i).contains(tag) ? FormState::shownValue(avant.value(i).value(tag)) : QString()});
    }
    // m_ligne is tested after the refill, so it tells whether the row still exists now, not
    // whether it was read before.
    const bool gardee = garder && !collision.deleted() && m_ligne.has_value();
    if (gardee)
        for (qsizetype i = 0; i < m_forms.size(); ++i)
            m_forms[i]->remettre(saisis[i], tapes[i]);
    return Error(collision.number,
                 schema::collisionText(collision, ligne, autres, saisie,
                                       gardee ? schema::TypedKept::InTheBoxes : schema::TypedKept::Dropped),
                 e.source());
}

} // namespace qp::competition
