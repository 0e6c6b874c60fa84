/*
 * Small builders with which the table lists are written compactly: the field builders hand a name
 * and a type to FieldDef's factories, and PK, IX and table() assemble the results. Names are read
 * as Latin-1, so they should stay plain ASCII.
 */
#include "database/CatalogueTables.h"

namespace qp::schema::detail
{

FieldDef B(const char *name)
{
    return FieldDef::of(QString::fromLatin1(name), FieldType::Boolean);
}
FieldDef Y(const char *name)
{
    return FieldDef::of(QString::fromLatin1(name), FieldType::Byte);
}
FieldDef I(const char *name)
{
    return FieldDef::of(QString::fromLatin1(name), FieldType::Integer);
}
FieldDef L(const char *name)
{
    return FieldDef::of(QString::fromLatin1(name), FieldType::Long);
}
FieldDef D(const char *name)
{
    return FieldDef::of(QString::fromLatin1(name), FieldType::Double);
}
FieldDef DT(const char *name)
{
    return FieldDef::of(QString::fromLatin1(name), FieldType::Date);
}
FieldDef T(const char *name, int size, bool zeroLength)
{
    return FieldDef::text(QString::fromLatin1(name), size, zeroLength);
}
FieldDef M(const char *name, bool zeroLength)
{
    return FieldDef::memo(QString::fromLatin1(name), zeroLength);
}
FieldDef AUTO(const char *name)
{
    return FieldDef::counter(QString::fromLatin1(name));
}

// A primary index is marked unique as well, so code that tests only `unique` also sees it.
IndexDef PK(const char *name, const QStringList &fields)
{
    IndexDef i;
    i.name = QString::fromLatin1(name);
    i.fields = fields;
    i.primary = true;
    i.unique = true;
    return i;
}

IndexDef IX(const char *name, const QStringList &fields)
{
    IndexDef i;
    i.name = QString::fromLatin1(name);
    i.fields = fields;
    return i;
}

// Index field names are taken as given, without comparison with `fields`; they must be spelled as
// the fields are.
TableDef table(const char *name, const QList<FieldDef> &fields, const QList<IndexDef> &indexes)
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.fields = fields;
    t.indexes = indexes;
    return t;
}

// Spliced into tAthlete, where the order here becomes the order of its columns.
QList<FieldDef> champsLicence()
{
    return {T("anpremlicence", 4),     DT("datevalidlicence"), DT("datemutation"),  L("codemute"),
            T("niveauclassean_1", 10), T("nationalite", 3),    L("codeetranger"),   DT("datecartesejour"),
            DT("datepremlicenceclub"), DT("datemaj"),          T("officiel", 50),   T("entraineur", 50),
            T("adresse1", 50),         T("adresse2", 50),      T("codepostal", 10), T("ville", 50)};
}

// Kept apart from champsLicence() because tAthlete places tel and email between the two groups.
QList<FieldDef> champsTypeLicence()
{
    return {B("pratiquant"), T("typelicence", 10)};
}

} // namespace qp::schema::detail
