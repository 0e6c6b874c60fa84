/*
 * Reads and writes the officials of a competition in tJury, and builds the lists the jury window
 * fills its boxes from. Rows become Jury values through depuisLigne, and small helpers settle how
 * empty, absent and Null values pass between Qt types and columns. EnregistrerJury compares the
 * frame with what it showed before, checks the quality, adds missing reference rows, then writes
 * the official. GetJuryQualif and ajouterQualiteDEO insert without a transaction of their own, so
 * they must run inside the one their caller opened. Nothing is kept between calls: the state is in
 * the database and the arguments.
 */
#include "jury/Jury.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "rules/CompetitionRow.h"

namespace qp::jury
{

namespace
{

// Used for licence, club and league numbers, where Null means "none". A null QString and an empty
// one both give the invalid QVariant.
QVariant nulSiVide(const QString &texte)
{
    return texte.isEmpty() ? QVariant() : QVariant(texte);
}

// An empty text stays an empty text, never Null.
QString texteStocke(const QString &texte)
{
    return texte.isNull() ? QString("") : texte;
}

// Only an absent number becomes Null; a real 0 is stored as 0.
QVariant nulSiAbsent(const std::optional<qint32> &n)
{
    return n ? QVariant(*n) : QVariant();
}

// Keeps "no value" apart from 0: toInt() on a Null would answer 0, so Null is tested first. Text
// that is not a whole number ("12a") also gives nothing, through `ok`.
std::optional<qint32> entierOuRien(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const qint32 n = v.toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

std::optional<QDate> dateOuRien(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    const QString texte = v.toString();
    // Only the first ten characters are parsed, so a stored day followed by a time ("2001-02-03
    // 00:00:00") still reads as its day. An impossible day such as "2001-02-30" gives nothing
    // rather than an invalid QDate.
    const QDate d = QDate::fromString(texte.left(10), Qt::ISODate);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Writes yyyy-MM-dd, the form dateOuRien reads back; the two must change together.
QVariant dateStockee(const std::optional<QDate> &d)
{
    return d ? QVariant(d->toString(Qt::ISODate)) : QVariant();
}

// The LEFT JOIN keeps officials who have no club, or one tClub lacks; their nomclub is then Null.
// Callers append their WHERE directly, so the trailing space is needed, and they name columns with
// their table because NoClub exists in both.
const QString kSelectJury = QStringLiteral("SELECT tJury.*, tClub.NomClub AS nomclub FROM tJury "
                                           "LEFT JOIN tClub ON tJury.NoClub = tClub.NoClub ");

} // namespace

// Keys are looked up in lower case, and QVariantMap is case sensitive. A key that is absent gives
// an invalid QVariant, hence 0 or an empty text without any error. Null and empty texts look alike
// in the result; only the two edit orders and the date keep "absent" as a state of its own.
Jury Jury::depuisLigne(const QVariantMap &l)
{
    Jury j;
    j.noJury = l.value(QStringLiteral("nojury")).toInt();
    j.noCompetition = l.value(QStringLiteral("nocompetition")).toInt();
    j.noLicence = l.value(QStringLiteral("nolicence")).toString();
    j.noClub = l.value(QStringLiteral("noclub")).toString();
    j.noLigue = l.value(QStringLiteral("noligue")).toString();
    j.nom = l.value(QStringLiteral("nom")).toString();
    j.prenom = l.value(QStringLiteral("prenom")).toString();
    j.fonction = l.value(QStringLiteral("fonction")).toString();
    j.sousDomaine = l.value(QStringLiteral("sousdomaine")).toString();
    j.qualite = l.value(QStringLiteral("qualite")).toString();
    j.ordreEditFonction = entierOuRien(l.value(QStringLiteral("ordreeditfonction")));
    j.ordreEditSousDomaine = entierOuRien(l.value(QStringLiteral("ordreeditsousdomaine")));
    j.dateJury = dateOuRien(l.value(QStringLiteral("datejury")));
    j.nomClub = l.value(QStringLiteral("nomclub")).toString();
    return j;
}

QList<Jury> ChargerJury(Database &db, qint32 noCompetition)
{
    QList<Jury> out;
    for (const QVariantMap &l :
         db.rows(kSelectJury + QStringLiteral("WHERE tJury.NoCompetition = ? ORDER BY tJury.NoJury"), {noCompetition}))
        out << Jury::depuisLigne(l);
    return out;
}

// Looks the official up by number alone, whatever his competition; DupliquerJury takes the
// competition from the row found.
std::optional<Jury> LireJury(Database &db, qint32 noJury)
{
    const QList<QVariantMap> l = db.rows(kSelectJury + QStringLiteral("WHERE tJury.NoJury = ?"), {noJury});
    if (l.isEmpty())
        return std::nullopt;
    return Jury::depuisLigne(l.first());
}

// A Null ordreedit reads as 0 here, whereas GetJuryQualif keeps it absent. FRANCAIS is not a
// collation built into SQL, so the connection must know it before this query runs.
QList<ElementQualif> ListeJuryQualif(Database &db, TypeDonnee type)
{
    QList<ElementQualif> out;
    for (const QVariantMap &l : db.rows(QStringLiteral("SELECT libdonnee, ordreedit FROM tJuryQualif "
                                                       "WHERE typedonnee = ? ORDER BY libdonnee COLLATE FRANCAIS"),
                                        {static_cast<int>(type)}))
        out << ElementQualif{l.value(QStringLiteral("libdonnee")).toString(),
                             l.value(QStringLiteral("ordreedit")).toInt()};
    return out;
}

// Qualities added by ajouterQualiteDEO have a Null licence, which "= ?" never matches: they enrich
// the general list without making any licence a holder.
bool ExisteDEO(Database &db, const QString &licence)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM tDEO WHERE NoLicence = ?"), {licence}).toInt() > 0;
}

// The whole list also contains the qualities typed by users, stored without a licence. DISTINCT
// works on the pair, so one abbreviation with two labels gives two entries.
QStringList ListeQualites(Database &db, const QString &licence)
{
    const bool propres = ExisteDEO(db, licence);
    const QList<QVariantMap> lignes =
        propres ? db.rows(QStringLiteral("SELECT DISTINCT libqualif, libqualifreduit FROM tDEO WHERE NoLicence = ? "
                                         "ORDER BY libqualifreduit, libqualif"),
                          {licence})
                : db.rows(QStringLiteral("SELECT DISTINCT libqualif, libqualifreduit FROM tDEO "
                                         "ORDER BY libqualifreduit, libqualif"));
    QStringList out;
    // The " - " built here is the separator AbreviationQualite and ajouterQualiteDEO look for when
    // an entry comes back from the frame; changing it in one place breaks the others.
    for (const QVariantMap &l : lignes)
        out << l.value(QStringLiteral("libqualifreduit")).toString() + QStringLiteral(" - ") +
                   properCase(l.value(QStringLiteral("libqualif")).toString());
    return out;
}

QStringList ListeNoms(Database &db)
{
    QStringList out;
    for (const QVariantMap &l : db.rows(QStringLiteral("SELECT DISTINCT tLicencie.Nom AS nom FROM tDEO INNER JOIN "
                                                       "tLicencie ON tDEO.NoLicence = tLicencie.NoLicence "
                                                       "ORDER BY tLicencie.Nom COLLATE FRANCAIS")))
        out << l.value(QStringLiteral("nom")).toString().toUpper();
    return out;
}

QStringList ListePrenoms(Database &db, const QString &nom)
{
    QStringList out;
    QList<QVariantMap> lignes;
    if (nom.isEmpty()) {
        lignes =
            db.rows(QStringLiteral("SELECT DISTINCT Prenom AS prenom FROM tLicencie ORDER BY Prenom COLLATE FRANCAIS"));
    } else {
        // The licensees of the name whatever its case, accented capitals
        // included ("LEFÈVRE" of the names list is "Lefèvre").
        const SqlStatement memeNom = names::sameAs(u"nomrecherche", nom);
        // The condition and its parameters come from sameAs as a pair: the text holds the
        // placeholders that memeNom.params fills.
        lignes = db.rows(QStringLiteral("SELECT DISTINCT Prenom AS prenom FROM tLicencie WHERE ") + memeNom.sql +
                             QStringLiteral(" ORDER BY Prenom COLLATE FRANCAIS"),
                         memeNom.params);
    }
    for (const QVariantMap &l : lignes) {
        const QString prenom = l.value(QStringLiteral("prenom")).toString().toUpper();
        // Upper-casing can make equal two spellings that DISTINCT kept apart: "Léa" and "LÉA" both
        // become "LÉA", listed once at the place of the first.
        if (!out.contains(prenom))
            out << prenom;
    }
    return out;
}

// Without a name there is no search at all, even when a first name is given. Without a first name,
// any licensee of that name qualifies. Among namesakes, the order by licence makes the answer the
// same from one call to the next.
QString GetLicenceParNom(Database &db, const QString &nom, const QString &prenom)
{
    if (nom.isEmpty())
        return {};
    // Whatever the case of the names, accented capitals included: "LÉA" of
    // the first-names list finds the licensee written "Léa".
    SqlStatement condition = names::sameAs(u"nomrecherche", nom);
    if (!prenom.isEmpty()) {
        const SqlStatement memePrenom = names::sameAs(u"prenomrecherche", prenom);
        condition.sql += QStringLiteral(" AND ") + memePrenom.sql;
        // Appended in the same order as the SQL text: the parameters of the name first, then those
        // of the first name.
        condition.params << memePrenom.params;
    }
    return db
        .scalar(QStringLiteral("SELECT NoLicence FROM tLicencie WHERE ") + condition.sql +
                    QStringLiteral(" ORDER BY NoLicence"),
                condition.params)
        .toString();
}

QList<QDate> JoursCompetition(Database &db, qint32 noCompetition)
{
    const std::optional<rules::CompetitionRow> c = rules::GetParamCompetition(db, noCompetition);
    QList<QDate> jours;
    if (!c || !c->debutCompetition.isValid())
        return jours;
    // With a start on 30 April and nbJour at 3, the loop gives 30 April, 1 May and 2 May. A count
    // of 0 or below is raised to 1, so a competition with a start date has at least one day to
    // offer.
    const int nb = std::max(1, c->nbJour);
    for (int i = 0; i < nb; ++i)
        jours << c->debutCompetition.addDays(i);
    return jours;
}

QList<ClubJury> ListeClubs(Database &db)
{
    QList<ClubJury> out;
    for (const QVariantMap &l :
         db.rows(QStringLiteral("SELECT NoClub AS noclub, NomClub AS nomclub, NoLigue AS noligue FROM tClub "
                                "ORDER BY NomClub COLLATE FRANCAIS, NoClub")))
        out << ClubJury{l.value(QStringLiteral("noclub")).toString(), l.value(QStringLiteral("nomclub")).toString(),
                        l.value(QStringLiteral("noligue")).toString()};
    return out;
}

// tClub is joined twice: `c` is the licensee's club, `m` the master club of that club. Both are
// LEFT JOINs, so a licensee without a known club is still returned with his names. The CASE tests
// whether the master club's row exists, not its league: a master club with a Null league gives
// Null and does not fall back on the club's own.
std::optional<LicencieJury> LicencieDuJury(Database &db, const QString &licence, bool clubMaitre)
{
    if (licence.isEmpty())
        return std::nullopt;
    const QList<QVariantMap> l =
        db.rows(QStringLiteral("SELECT l.Nom AS nom, l.Prenom AS prenom, l.NoClub AS noclub, c.NoClub AS club, "
                               "c.NoLigue AS ligueclub, CASE WHEN m.NoClub IS NULL THEN c.NoLigue ELSE m.NoLigue END "
                               "AS liguemaitre FROM tLicencie l LEFT JOIN tClub c ON c.NoClub = l.NoClub "
                               "LEFT JOIN tClub m ON m.NoClub = c.NoClubMaitre "
                               "WHERE l.NoLicence = ? ORDER BY l.NoLicence LIMIT 1"),
                {licence});
    if (l.isEmpty())
        return std::nullopt;
    const QVariantMap &r = l.first();
    // noLigue starts absent, meaning the club is unknown. It can also end up present but Null,
    // when the club is known and its row has no league; callers can tell the two apart.
    LicencieJury j{r.value(QStringLiteral("nom")), r.value(QStringLiteral("prenom")), r.value(QStringLiteral("noclub")),
                   std::nullopt};
    // The club's own row is asked for when the competition uses master
    // clubs; without them, its master club's row (its own when it has none).
    if (!r.value(QStringLiteral("club")).isNull())
        j.noLigue = r.value(clubMaitre ? QStringLiteral("ligueclub") : QStringLiteral("liguemaitre"));
    return j;
}

// Names are not unique to a club here: the lowest NoClub wins, which keeps the answer stable.
std::optional<ClubJury> ClubParNom(Database &db, const QString &nom)
{
    const QList<QVariantMap> l =
        db.rows(QStringLiteral("SELECT NoClub AS noclub, NomClub AS nomclub, NoLigue AS noligue FROM tClub "
                               "WHERE NomClub = ? ORDER BY NoClub LIMIT 1"),
                {nom});
    if (l.isEmpty())
        return std::nullopt;
    return ClubJury{l.first().value(QStringLiteral("noclub")).toString(),
                    l.first().value(QStringLiteral("nomclub")).toString(),
                    l.first().value(QStringLiteral("noligue")).toString()};
}

std::optional<QDate> JourSuivant(const QList<QDate> &jours, const std::optional<QDate> &jour)
{
    if (jours.isEmpty())
        return std::nullopt;
    // No day, and a day the list lacks, both end as -1 and so lead to the first day. With days 10,
    // 11 and 12: 10 gives 11, 12 wraps to 10, and 25 gives 10. With a single day, i + 1 reaches
    // the size at once and the same day comes back.
    const qsizetype i = jour ? jours.indexOf(*jour) : -1;
    if (i < 0 || i + 1 >= jours.size())
        return jours.first();
    return jours.at(i + 1);
}

QString messageFormatQualite()
{
    return QStringLiteral("La qualité ajoutée doit être saisie au format suivant: abréviation(4 car.) - Libellé");
}

// Two kinds of "empty" must not be confused: an empty abbreviation means no quality and is
// accepted, while nullopt means the form is wrong and makes EnregistrerJury refuse the save.
std::optional<QString> AbreviationQualite(const QString &texte)
{
    if (texte.isEmpty())
        return QString();
    const qsizetype pos = texte.indexOf(QLatin1String(" - "));
    // `pos` is also the length of the abbreviation. "arb - Arbitre" has it at 3 and gives "ARB";
    // "ABCDE - x" has it at 5 and is refused, as is "ARB" alone, where it is -1.
    if (pos < 0 || pos > 4)
        return std::nullopt;
    return texte.left(pos).toUpper();
}

// Only rows marked modifiable count, so the orders of the other rows never influence the next
// number. MAX over no row is Null, which gives 10000; the following value then gets 10001.
qint32 GetOrdreEditJuryQualif(Database &db, TypeDonnee type)
{
    const QVariant m = db.scalar(QStringLiteral("SELECT MAX(ordreedit) FROM tJuryQualif "
                                                "WHERE typedonnee = ? AND modifiable <> 0"),
                                 {static_cast<int>(type)});
    return m.isNull() || !m.isValid() ? kPremierOrdreSaisi : m.toInt() + 1;
}

// The comparison is made here rather than in SQL, and the label returned is the list's spelling,
// not the typed one. When labels differ only by case, the one with the lowest order is taken.
Qualif GetJuryQualif(Database &db, TypeDonnee type, const QString &texte)
{
    // Letter case aside, accented capitals included (a short list). An empty
    // text is looked up, and added, like any other.
    for (const QVariantMap &l : db.rows(QStringLiteral("SELECT libdonnee, ordreedit FROM tJuryQualif "
                                                       "WHERE typedonnee = ? AND libdonnee IS NOT NULL "
                                                       "ORDER BY ordreedit, libdonnee"),
                                        {static_cast<int>(type)}))
        if (l.value(QStringLiteral("libdonnee")).toString().compare(texte, Qt::CaseInsensitive) == 0)
            return {l.value(QStringLiteral("libdonnee")).toString(), entierOuRien(l.value(QStringLiteral("ordreedit"))),
                    false};
    // Only the first character is raised: "juge Arbitre" becomes "Juge Arbitre". texteStocke
    // matters for an empty text: stored as Null, it would be skipped by the IS NOT NULL of the
    // search above and added again at each save.
    const QString libelle = texteStocke(texte.left(1).toUpper() + texte.mid(1));
    const qint32 ordre = GetOrdreEditJuryQualif(db, type);
    db.exec(QStringLiteral("INSERT INTO tJuryQualif (typedonnee, libdonnee, ordreedit, modifiable) "
                           "VALUES (?, ?, ?, ?)"),
            {static_cast<int>(type), libelle, ordre, Database::toStored(true)});
    return {libelle, ordre, true};
}

namespace
{

// The quality of the text in tDEO, added when no row has its abbreviation.
// An empty text is an empty abbreviation with an empty label.
bool ajouterQualiteDEO(Database &db, const QString &texte, const QString &abreviation)
{
    // The abbreviation alone decides: if tDEO already has it in any case, the typed label is
    // dropped and the existing one stays.
    for (const QVariantMap &l :
         db.rows(QStringLiteral("SELECT DISTINCT libqualifreduit FROM tDEO WHERE libqualifreduit IS NOT NULL")))
        if (l.value(QStringLiteral("libqualifreduit")).toString().compare(abreviation, Qt::CaseInsensitive) == 0)
            return false;
    const qsizetype pos = texte.indexOf(QLatin1String(" - "));
    // The 3 is the length of " - ": in "ARB - juge" the separator is at 3 and the label starts at
    // 6. Only the first separator splits, so a later one stays in the label.
    const QString libelle = texteStocke(pos < 0 ? QString() : properCase(texte.mid(pos + 3)));
    db.exec(
        QStringLiteral("INSERT INTO tDEO (nolicence, libqualif, libqualifreduit, modifiable) VALUES (NULL, ?, ?, ?)"),
        {libelle, texteStocke(abreviation), Database::toStored(true)});
    return true;
}

} // namespace

namespace
{

// The frame's texts as a save takes them: blanks alone are an empty box. As
// typed, they were a licence, a name, or a function, sub-domain or quality
// the lists gained as a blank entry of their own (a quality of blanks was
// refused for its form where an empty one is none).
SaisieJury sansBlancsSeuls(SaisieJury s)
{
    // Only texts made entirely of blanks are changed; blanks around a real text are kept as typed.
    for (QString *texte :
         {&s.licence, &s.nom, &s.prenom, &s.noClub, &s.fonction, &s.sousDomaine, &s.qualite, &s.noLigue})
        if (texte->trimmed().isEmpty())
            *texte = QString();
    return s;
}

} // namespace

// Works in stages: bring the texts to a common form, check the quality, collect the columns to
// write, then take one of three paths. No `noJury` inserts a row; `lu` writes only over values
// still as read; otherwise a plain UPDATE is made by number and competition. Refusals come back as
// an Issue, while other failures, and a collision with another workstation's change, are thrown.
Enregistrement EnregistrerJury(Database &db, qint32 noCompetition, std::optional<qint32> noJury,
                               const SaisieJury &saisieTapee, const SaisieJury *avantTape,
                               const schema::FieldValues *lu)
{
    const SaisieJury saisie = sansBlancsSeuls(saisieTapee);
    // Both sides go through the same clean-up, otherwise a stored text of blanks would differ from
    // its emptied copy and count as a change by the user.
    const std::optional<SaisieJury> avantLu =
        avantTape ? std::optional<SaisieJury>(sansBlancsSeuls(*avantTape)) : std::nullopt;
    // Points into avantLu, which must therefore outlive every use of `change` below.
    const SaisieJury *avant = avantLu ? &*avantLu : nullptr;
    // An official already stored, given the frame as it showed him, gets only
    // the fields the frame changed since: written whole, a save would store
    // what the frame can only approach (a day outside the competition's days,
    // a league or a club the lists lack, names in another case) although the
    // user changed none of it. The function and the sub-domain are looked up
    // on every save all the same: their label and edit order are the list's
    // as it stands (an order the list changed since is brought in step).
    const bool tout = !noJury || !avant;
    // Takes a pointer to the field so that the texts and the date share one test. `tout` has to
    // come first: it is true whenever `avant` is null, which keeps the comparison from reading
    // through it.
    const auto change = [&](auto SaisieJury::*champ) { return tout || saisie.*champ != avant->*champ; };

    Enregistrement e;
    // Checked before the transaction opens, so a refusal has nothing to undo. An unchanged quality
    // is not checked: a stored abbreviation that no list entry matches is shown bare, without " -
    // ", and would otherwise block every save of that official.
    if (change(&SaisieJury::qualite)) {
        const std::optional<QString> abreviation = AbreviationQualite(saisie.qualite);
        if (!abreviation)
            return {Enregistrement::Issue::FormatQualite};
        e.abreviation = *abreviation;
    }

    // Opened before the lookups below because they can insert: the new list entries and the
    // official are committed together or not at all.
    Transaction transaction(db);
    QStringList colonnes;
    QVariantList valeurs;
    // Adds name and value together, so that colonnes[i] always belongs to valeurs[i]; the
    // statements below rely on it. Names go into the SQL text itself and must be constants of the
    // code, while values are bound.
    const auto poser = [&](const char *colonne, const QVariant &valeur) {
        colonnes << QLatin1String(colonne);
        valeurs << valeur;
    };
    if (change(&SaisieJury::licence))
        poser("nolicence", nulSiVide(saisie.licence));
    // Cut after upper-casing, not before: capitals can be longer than the letters typed ("ß"
    // becomes "SS"), and the result would exceed 20 characters.
    if (change(&SaisieJury::nom))
        poser("nom", texteStocke(saisie.nom.toUpper().left(20)));
    if (change(&SaisieJury::prenom))
        poser("prenom", texteStocke(names::cased(saisie.prenom).left(15)));
    if (change(&SaisieJury::noClub))
        poser("noclub", nulSiVide(saisie.noClub));
    // Left alone on a stored official read by the frame: brought in step
    // with its list only while the row still holds it as read.
    QList<std::pair<QStringList, QVariantList>> enPas;
    {
        const Qualif fonction = GetJuryQualif(db, TypeDonnee::Fonction, saisie.fonction);
        e.fonctionAjoutee = fonction.ajoute;
        // An untouched function is kept out of the guarded write. If it were among those columns,
        // a function changed on another workstation would be a collision and refuse the fields the
        // user really typed. Without `lu` there is no such guard, so it joins the ordinary
        // columns.
        if (lu && noJury && !change(&SaisieJury::fonction)) {
            enPas.append({{QStringLiteral("fonction"), QStringLiteral("ordreeditfonction")},
                          {texteStocke(fonction.libelle), nulSiAbsent(fonction.ordreEdit)}});
        } else {
            poser("fonction", texteStocke(fonction.libelle));
            poser("ordreeditfonction", nulSiAbsent(fonction.ordreEdit));
        }
    }
    {
        const Qualif sousDomaine = GetJuryQualif(db, TypeDonnee::SousDomaine, saisie.sousDomaine);
        e.sousDomaineAjoute = sousDomaine.ajoute;
        // Same split as for the function; label and order travel as a pair so that they always
        // come from the same list entry.
        if (lu && noJury && !change(&SaisieJury::sousDomaine)) {
            enPas.append({{QStringLiteral("sousdomaine"), QStringLiteral("ordreeditsousdomaine")},
                          {texteStocke(sousDomaine.libelle), nulSiAbsent(sousDomaine.ordreEdit)}});
        } else {
            poser("sousdomaine", texteStocke(sousDomaine.libelle));
            poser("ordreeditsousdomaine", nulSiAbsent(sousDomaine.ordreEdit));
        }
    }
    // The official's row gets the abbreviation alone: "ARB - Arbitre" stores "ARB", and the label
    // goes to tDEO if the abbreviation is new there.
    if (change(&SaisieJury::qualite)) {
        e.qualiteAjoutee = ajouterQualiteDEO(db, saisie.qualite, e.abreviation);
        poser("qualite", texteStocke(e.abreviation));
    }
    if (change(&SaisieJury::date))
        poser("datejury", dateStockee(saisie.date));
    if (change(&SaisieJury::noLigue))
        poser("noligue", nulSiVide(saisie.noLigue));

    if (!noJury) {
        // The competition is the first column of the INSERT, hence the prepend. For a new official
        // `change` is always true, so all 11 collected columns are present and the repeat gives 11
        // more placeholders after the first.
        valeurs.prepend(noCompetition);
        e.noJury = static_cast<qint32>(
            db.insert(QStringLiteral("INSERT INTO tJury (nocompetition, %1) VALUES (?%2)")
                          .arg(colonnes.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(colonnes.size())),
                      valeurs));
        transaction.commit();
        return e;
    }
    if (lu) {
        // The fields changed, only while the row still holds what the frame
        // read of them: another workstation's value typed there meanwhile is
        // never written over. Deleted there: told as before.
        schema::FieldValues ecrits;
        for (qsizetype i = 0; i < colonnes.size(); ++i)
            ecrits.append({colonnes[i], valeurs[i]});
        try {
            schema::writeRow(db, QStringLiteral("tJury"), ecrits,
                             {{QStringLiteral("nojury"), *noJury}, {QStringLiteral("nocompetition"), noCompetition}},
                             schema::asReadOf(ecrits, *lu));
        } catch (const Error &err) {
            const std::optional<schema::RowCollision> c = schema::collisionOf(err);
            // Only a row deleted elsewhere becomes an Issue. A collision on changed values, or any
            // other error, is rethrown as it is, for the window to explain.
            if (!c || !c->deleted())
                throw;
            // Also takes back the function, sub-domain or quality added above for an official who
            // no longer exists.
            transaction.rollback();
            return {Enregistrement::Issue::OfficielDisparu};
        }
        // IS instead of = lets a Null read match a Null still stored, and COLLATE BINARY makes a
        // mere change of case count as a difference. An UPDATE that touches no row is not an
        // error: the label was changed elsewhere and that value stays. The two parts of the pair
        // fill %1 (label) and %2 (order).
        for (const auto &[champs, enPasValeurs] : std::as_const(enPas))
            db.exec(QStringLiteral("UPDATE tJury SET %1 = ?, %2 = ? WHERE nojury = ? AND %1 IS ? COLLATE BINARY")
                        .arg(champs[0], champs[1]),
                    {enPasValeurs[0], enPasValeurs[1], *noJury, schema::valueOf(*lu, champs[0])});
        transaction.commit();
        e.noJury = *noJury;
        return e;
    }
    // The row of that official in that competition, by its number: another
    // workstation may have deleted it since the list was read.
    valeurs << *noJury << noCompetition;
    // Joining with " = ?, " leaves the last column bare and the template closes it: a, b gives "a
    // = ?, b = ?". The number and the competition were appended last to match the WHERE.
    const int lignes =
        colonnes.isEmpty()
            ? db.scalar(QStringLiteral("SELECT count(*) FROM tJury WHERE nojury = ? AND nocompetition = ?"), valeurs)
                  .toInt()
            : db.exec(QStringLiteral("UPDATE tJury SET %1 = ? WHERE nojury = ? AND nocompetition = ?")
                          .arg(colonnes.join(QStringLiteral(" = ?, "))),
                      valeurs);
    if (lignes == 0) {
        transaction.rollback();
        return {Enregistrement::Issue::OfficielDisparu};
    }
    transaction.commit();
    e.noJury = *noJury;
    return e;
}

// An error other than a collision leaves the loop before the commit, so the deletions already made
// in this call are not committed either.
SuppressionJury SupprimerJury(Database &db, const QList<qint32> &noJurys, const QHash<qint32, schema::FieldValues> &lus)
{
    Transaction transaction(db);
    SuppressionJury bilan;
    for (qint32 no : noJurys) {
        if (!lus.contains(no)) {
            // Without the values read there is nothing to compare, so the delete is unconditional,
            // and it counts as done even if the row was already gone.
            db.exec(QStringLiteral("DELETE FROM tJury WHERE nojury = ?"), {no});
            ++bilan.supprimes;
            continue;
        }
        // One changed elsewhere since is kept, the others go all the same.
        try {
            schema::deleteRow(db, QStringLiteral("tJury"), no, {lus.value(no)});
        } catch (const Error &e) {
            const std::optional<schema::RowCollision> c = schema::collisionOf(e);
            if (!c)
                throw;
            // A row deleted elsewhere falls through to the count below, since the result is the
            // one asked for; only a row that still exists with other values is kept and reported.
            if (!c->deleted()) {
                bilan.changes << no;
                continue;
            }
        }
        ++bilan.supprimes;
    }
    transaction.commit();
    return bilan;
}

// Gives the stored columns rather than a Jury, in which Null and empty text can no longer be told
// apart. The window hands the result back as `lu` when it saves or deletes.
std::optional<schema::FieldValues> LireLigneJury(Database &db, qint32 noJury)
{
    return schema::readRow(db, QStringLiteral("tJury"), noJury);
}

// The order is relied on: FenetreJury::enregistrer takes entries 1 and 2 as the name and first
// name for its collision message. A new entry must not be put before them.
schema::ShownValues valeursAffichees(const SaisieJury &s)
{
    return {{QStringLiteral("Licence"), s.licence},
            {QStringLiteral("Nom"), s.nom},
            {QStringLiteral("Prénom"), s.prenom},
            {QStringLiteral("Club"), s.noClub},
            {QStringLiteral("Fonction"), s.fonction},
            {QStringLiteral("Sous-domaine"), s.sousDomaine},
            {QStringLiteral("Qualité"), s.qualite},
            {QStringLiteral("Date"),
             s.date && s.date->isValid() ? s.date->toString(QStringLiteral("dd/MM/yyyy")) : QString()},
            {QStringLiteral("Ligue"), s.noLigue}};
}

std::optional<qint32> DupliquerJury(Database &db, const QList<qint32> &noJurys, const QList<QDate> &jours)
{
    std::optional<qint32> dernier;
    Transaction transaction(db);
    for (qint32 no : noJurys) {
        // Read inside the transaction; an official deleted meanwhile is skipped and the others are
        // still copied.
        const std::optional<Jury> j = LireJury(db, no);
        if (!j)
            continue;
        // An official on the last day is copied to the first one. If the competition has no days,
        // the copy is stored with a Null date.
        const std::optional<QDate> jour = JourSuivant(jours, j->dateJury);
        // The number is left out so that the copy gets its own, and nomClub because it belongs to
        // tClub. `dernier` is overwritten at each turn and ends as the last copy, which the window
        // then selects.
        dernier = static_cast<qint32>(db.insert(
            QStringLiteral("INSERT INTO tJury (nocompetition, nolicence, noclub, noligue, nom, prenom, "
                           "fonction, sousdomaine, qualite, ordreeditfonction, ordreeditsousdomaine, datejury) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {j->noCompetition, nulSiVide(j->noLicence), nulSiVide(j->noClub), nulSiVide(j->noLigue), j->nom, j->prenom,
             j->fonction, j->sousDomaine, j->qualite, nulSiAbsent(j->ordreEditFonction),
             nulSiAbsent(j->ordreEditSousDomaine), dateStockee(jour)}));
    }
    transaction.commit();
    return dernier;
}

// The window's date box and list rows both use this text, and viderFrame finds the day of a new
// row by comparing them, so they must share one format.
QString texteJour(const QDate &jour)
{
    return jour.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace qp::jury
