/*
 * Holds the competition settings page as two forms, the main one and the complements, whose tags
 * match the keys of the row's field map. The constructor declares the fields, chargerListes fills
 * the lists, afficher puts a row into the boxes, clic carries a tick over to the boxes that depend
 * on it, and lire turns the boxes back into a row. The lists must be loaded before a row is shown,
 * since its values are looked up in them. ControleParamCompetition belongs before lire, which
 * reports no bad input itself.
 */
#include "model/competition/PageCompetition.h"

#include "core/CelluleFichier.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"
#include "reference/Clubs.h"
#include "reference/LicenceTypes.h"
#include "reference/ListFillers.h"
#include "rules/Validation.h"

#include <limits>

namespace qp::competition
{

namespace
{

// Fields whose list item data is stored (the others store the shown text).
const QStringList kParDonnee = {QStringLiteral("notypecompet"), QStringLiteral("niveaucompet"),
                                QStringLiteral("uniteallure"), QStringLiteral("methodecompositionequipe")};

// Builds a list whose items carry a stored number beside their text; the texts are read as UTF-8,
// which the accented ones need.
reference::PickList liste(std::initializer_list<std::pair<const char *, int>> items)
{
    reference::PickList l;
    for (const auto &[texte, donnee] : items)
        l.addText(QString::fromUtf8(texte), donnee);
    return l;
}

// Builds a list without item data, for the fields that store the shown text.
reference::PickList textes(const QStringList &items)
{
    reference::PickList l;
    for (const QString &t : items)
        l.addText(t);
    return l;
}

// A text box takes as many characters as its field's size; a date, stored
// on 8 bytes, is typed on 10 (dd/mm/yyyy).
int longueurMax(const QString &champ)
{
    const schema::FieldDef &f = schema::field(QStringLiteral("tCompetition"), champ);
    return f.engineSize() + (f.type == schema::FieldType::Date ? 2 : 0);
}

// Turns a stored number into a list position, as a form selects by position: with the items 0, 1
// and 2 of the team composition, data 2 gives position 2. The first match wins, and a number that
// is not in the list gives nothing.
std::optional<qsizetype> indexOfData(const reference::PickList &items, int data)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].itemData == data)
            return i;
    return std::nullopt;
}

// The number of days typed: its digits alone, blanks around them aside, as
// every number typed in a box ("2,4", "+5" and "1e3" are no number of days).
bool joursNumeriques(const QString &text)
{
    const NombreCellule lu = lireEntierCellule(text);
    // A number too large to read still counts as a number, so that the control refuses it for its
    // value and not for being no number.
    return lu.lue() || lu.tropGrand;
}

// Nothing for a number its field does not hold or that gives no day: stored
// as 0 it would leave the race page without a day to choose.
std::optional<qint32> nombreJours(const QString &text)
{
    // The field is a 16-bit integer, so 32767 is the highest number taken; "0" can be read but
    // falls to the test below, as it gives no day.
    const NombreCellule lu = lireEntierCellule(text, std::numeric_limits<qint16>::max());
    if (!lu.lue() || lu.entier < 1)
        return std::nullopt;
    return static_cast<qint32>(lu.entier);
}

} // namespace

// Declares each field under the tag by which the other methods find it. A tag missing here is
// skipped by afficher, which walks the declared tags and not the row's fields. The lists have no
// items until chargerListes runs, and the federation's come with the row.
PageCompetition::PageCompetition()
{
    FormState &p = m_principal;
    p.addCombo(QStringLiteral("notypecompet"));
    // The length is fixed here, while the other text boxes take theirs from the schema.
    p.addText(QStringLiteral("titrecompetition"), 6);
    p.addText(QStringLiteral("nomcompetition"), longueurMax(QStringLiteral("nomcompetition")));
    p.addText(QStringLiteral("organisateur"), longueurMax(QStringLiteral("organisateur")));
    p.addText(QStringLiteral("lieucompetition"), longueurMax(QStringLiteral("lieucompetition")));
    p.addCombo(QStringLiteral("nodept"));
    p.addCombo(QStringLiteral("niveaucompet"));
    p.addText(QStringLiteral("debutcompetition"), longueurMax(QStringLiteral("debutcompetition")));
    p.addCombo(QStringLiteral("uniteallure"));
    p.addText(QStringLiteral("nbjour"), longueurMax(QStringLiteral("nbjour")));
    p.addCombo(QStringLiteral("formatperf"));
    p.addCombo(QStringLiteral("multiposte"));
    p.addCombo(QStringLiteral("codefederation"));
    for (const char *c : {"affectdossardauto", "clubmaitre", "implibclubmsl", "utilisationreseau", "cpteinchallengenat",
                          "prenomfeminin"})
        p.addCheck(QString::fromLatin1(c));

    FormState &c = m_complements;
    for (const char *f : {"categorievx", "categoriemx", "calculcategnoff", "blocageaffectdossauto", "dossardunique",
                          "controlelicenceaut", "multicourse", "gestioneiresequipe", "saisietempsparcours",
                          "memoriserinfoengage", "compositionautoequipe"})
        c.addCheck(QString::fromLatin1(f));
    c.addCombo(QStringLiteral("methodecompositionequipe"));
    c.addCheckList(QStringLiteral("typelicenceaut"));
}

FormState *PageCompetition::form(const QString &field)
{
    // The const overload does the search; its result points into this object, which is not const
    // here, so the const may be removed.
    return const_cast<FormState *>(std::as_const(*this).form(field));
}

// Looks in the main form first, then in the complements, and gives null for a tag that neither
// declares; callers must test for it.
const FormState *PageCompetition::form(const QString &field) const
{
    if (m_principal.has(field))
        return &m_principal;
    if (m_complements.has(field))
        return &m_complements;
    return nullptr;
}

// Fills the lists that do not depend on the row shown; the competition types are limited to those
// of the given management type. Must run before afficher, which looks up stored values in these
// lists.
void PageCompetition::chargerListes(Database &db, TypeGestion typeGestion)
{
    reference::PickList types;
    for (const QVariantMap &r :
         db.rows(QStringLiteral("SELECT NoTypeCompet, NomTypeCompet FROM tTypeCompetition WHERE TypeGestion = ? "
                                "ORDER BY NomTypeCompet") +
                     names::kCollate + QStringLiteral(", NoTypeCompet"),
                 {static_cast<int>(typeGestion)}))
        types.addText(r.value(QStringLiteral("nomtypecompet")).toString(),
                      r.value(QStringLiteral("notypecompet")).toInt());
    m_principal.setItems(QStringLiteral("notypecompet"), types);
    m_principal.setItems(QStringLiteral("nodept"), reference::RemplirListeDepartement(db, QString(), false));
    QStringList postes;
    for (const QVariant &v : reference::ChargerListePoste().values())
        postes << v.toString();
    m_principal.setItems(QStringLiteral("multiposte"), textes(postes));
    m_principal.setItems(QStringLiteral("niveaucompet"), reference::RemplirComboNiveauCompet(std::nullopt));
    // The numbers are what the row stores for this field, so items may change place or wording but
    // must keep their number.
    m_principal.setItems(QStringLiteral("uniteallure"), liste({{"km/h", 0}, {"vitesse au km", 1}}));
    // Here the text itself is stored: rewording an item would leave the rows already saved without
    // a match in the list.
    m_principal.setItems(QStringLiteral("formatperf"),
                         textes({QStringLiteral("xxhxx'xx''"), QStringLiteral("xx:xx:xx")}));
    m_complements.setItems(QStringLiteral("methodecompositionequipe"),
                           liste({{"Fichier équipe", 0}, {"Ligue", 1}, {"Département", 2}}));
    // Kept outside the form because the ticks depend on the row: afficher ticks a copy of this
    // list each time, so one competition's ticks do not pass to the next.
    m_typesLicence = reference::RemplirListeTypeLicence(db, reference::PickListKind::ListView, false, false);
}

// Resets both forms first, then fills them from the row and applies the enabling rules last.
// Without a row the boxes stay in their reset state, but the rules on the management type still
// apply.
void PageCompetition::afficher(const QString &nomCompetition, const std::optional<rules::CompetitionRow> &row,
                               TypeGestion typeGestion, bool curseur, std::optional<schema::FieldValues> brute)
{
    m_principal.clear();
    m_complements.clear();
    for (FormState *f : {&m_principal, &m_complements})
        for (const QString &tag : f->tags()) {
            // Position -1 means no choice; for the six lists that ControleParamCompetition tests,
            // it is refused unless an item is chosen later.
            if (f->kind(tag) == FieldKind::Combo)
                f->select(tag, -1);
            // Undoes the disabled and hidden states left by the previous competition; the rules
            // further down then set them again for this one.
            f->setEnabled(tag, true);
            f->setVisible(tag, true);
        }
    m_complementsVisibles = false;
    m_caption = QStringLiteral("Paramètres de la compétition : ") + nomCompetition;

    if (row) {
        const QVariantMap champs = row->toFields();
        for (FormState *f : {&m_principal, &m_complements})
            for (const QString &tag : f->tags()) {
                const QVariant v = champs.value(tag);
                if (tag == QLatin1String("codefederation")) {
                    // Both the items and the selected one come from the row's federation code,
                    // which is why chargerListes leaves this list out.
                    const ComboState combo = cCompetition::ChargerComboFederation(row->codeFederation);
                    f->setItems(tag, textes(combo.items));
                    f->select(tag, combo.currentIndex);
                } else if (f->kind(tag) == FieldKind::Combo && kParDonnee.contains(tag)) {
                    // A value never chosen selects nothing (empty would read as 0, the first item).
                    f->select(tag, v.toString().isEmpty() ? std::nullopt : indexOfData(f->items(tag), v.toInt()));
                } else if (f->kind(tag) == FieldKind::Combo) {
                    // These lists are stored by their shown text, so the value goes in as text,
                    // with no search for a position.
                    f->setText(tag, v.toString());
                } else if (f->kind(tag) == FieldKind::CheckList) {
                    // Each licence type is a bit of the mask, its number in the item's tag.
                    reference::PickList types = m_typesLicence;
                    for (reference::PickItem &t : types.items()) {
                        const int bit = t.tag.toInt();
                        // The shift is done before the "&": a mask of 5 (binary 101) ticks the
                        // types numbered 0 and 2 and leaves 1 unticked. Numbers outside 0 to 30
                        // stay unticked, which keeps the shift within the bits of a 32-bit integer
                        // and off its sign bit.
                        t.checked = bit >= 0 && bit < 31 && (row->typeLicenceAut >> bit & 1) != 0;
                    }
                    f->setItems(tag, types);
                } else if (f->kind(tag) == FieldKind::Check) {
                    f->setChecked(tag, Database::fromStored(v));
                } else if (tag == QLatin1String("debutcompetition")) {
                    // The date is taken from the row itself to be written as day, month and year,
                    // the form in which it is typed; an invalid date leaves the box empty.
                    f->setText(tag, row->debutCompetition.isValid()
                                        ? row->debutCompetition.toString(QStringLiteral("dd/MM/yyyy"))
                                        : QString());
                } else {
                    f->setText(tag, v.isNull() ? QString() : v.toString());
                }
            }
        // The challenge can only be switched off here: the box shows while
        // the option is on, usable for a cross.
        m_principal.setVisible(QStringLiteral("cpteinchallengenat"), row->cpteInChallengeNat);
        m_principal.setEnabled(QStringLiteral("cpteinchallengenat"), row->noTypeCompetition == 1);
        // Filled in field order, the later box of each pair wins.
        if (row->categorieMx)
            m_complements.setChecked(QStringLiteral("categorievx"), false);
        // Only the enabling follows clubmaitre here, and the stored tick is kept; clic changes
        // both.
        m_principal.setEnabled(QStringLiteral("implibclubmsl"), row->clubMaitre);
    }

    // The type is shown but cannot be changed on this page. This has to come after the reset loop,
    // which enables every field.
    m_principal.setEnabled(QStringLiteral("notypecompet"), false);
    const bool individuel = typeGestion == TypeGestion::Individuel;
    // Two options are for individual competitions and one for the Ekiden; the boxes are greyed for
    // the others but keep the ticks read from the row.
    m_complements.setEnabled(QStringLiteral("blocageaffectdossauto"), individuel);
    m_complements.setEnabled(QStringLiteral("compositionautoequipe"), individuel);
    m_complements.setEnabled(QStringLiteral("saisietempsparcours"), typeGestion == TypeGestion::Ekiden);
    m_ligneLue = row;
    // Raw values are kept only along with a row: without one they are dropped, even if the caller
    // passed some.
    m_saisieLue.noter(row ? std::move(brute) : std::nullopt);
    if (curseur)
        m_principal.focus(QStringLiteral("nomcompetition"));
}

// Gives the row's values as a field list, in the alphabetical order of the map's keys. The key
// nocompetition is left out, so a caller that needs it must supply it.
schema::FieldValues champs(const rules::CompetitionRow &row)
{
    schema::FieldValues out;
    const QVariantMap f = row.toFields();
    for (auto it = f.cbegin(); it != f.cend(); ++it)
        if (it.key() != QLatin1String("nocompetition"))
            out.append({it.key(), it.value()});
    return out;
}

// Applies the effects of a click on the other boxes. It reads the box's state from the form, so
// the new tick must be stored there before the call; fields without a dependent box are ignored.
void PageCompetition::clic(const QString &field)
{
    FormState &c = m_complements;
    FormState &p = m_principal;
    if (field == QLatin1String("affectdossardauto")) {
        // Works one way only: unticking affectdossardauto leaves blocageaffectdossauto as it is.
        if (p.checked(field))
            c.setChecked(QStringLiteral("blocageaffectdossauto"), true);
    } else if (field == QLatin1String("categorievx") || field == QLatin1String("categoriemx")) {
        // The two category options exclude each other, but unticking one does not tick the other,
        // so both may be off.
        if (c.checked(field))
            c.setChecked(field == QLatin1String("categorievx") ? QStringLiteral("categoriemx")
                                                               : QStringLiteral("categorievx"),
                         false);
    } else if (field == QLatin1String("clubmaitre")) {
        // The dependent box follows in both directions: it is ticked and enabled with clubmaitre,
        // and unticked and greyed without it.
        const bool maitre = p.checked(field);
        p.setEnabled(QStringLiteral("implibclubmsl"), maitre);
        p.setChecked(QStringLiteral("implibclubmsl"), maitre);
    }
}

// Starts from a copy of the base row, so that whatever the page does not show keeps its value.
// Nothing is refused here: a list without a choice or an unusable number of days passes silently.
rules::CompetitionRow PageCompetition::lire(const rules::CompetitionRow &base, const QDate &today) const
{
    rules::CompetitionRow r = base;
    const FormState &p = m_principal;
    const FormState &c = m_complements;
    const auto donnee = [](const FormState &f, const char *tag) {
        // Gives the chosen item's number as text, for example "1" for "Ligue", and an empty text
        // when nothing is chosen; afficher reads that empty text back as no choice, not as item 0.
        const std::optional<int> d = f.selectedData(QString::fromLatin1(tag));
        return d ? QString::number(*d) : QString();
    };
    const auto coche = [](const FormState &f, const char *tag) { return f.checked(QString::fromLatin1(tag)); };
    // Without a selected type the base row's type stays, so it is not overwritten with 0.
    if (const std::optional<int> type = p.selectedData(QStringLiteral("notypecompet")))
        r.noTypeCompetition = static_cast<quint8>(*type);
    r.noDept = p.text(QStringLiteral("nodept"));
    r.nomCompetition = p.text(QStringLiteral("nomcompetition"));
    r.titreCompetition = p.text(QStringLiteral("titrecompetition"));
    r.organisateur = p.text(QStringLiteral("organisateur"));
    r.debutCompetition = parseDate(p.text(QStringLiteral("debutcompetition")), today);
    // Text that gives no number from 1 to 32767 keeps the base row's number of days.
    r.nbJour = nombreJours(p.text(QStringLiteral("nbjour"))).value_or(base.nbJour);
    r.lieuCompetition = p.text(QStringLiteral("lieucompetition"));
    r.niveauCompet = donnee(p, "niveaucompet");
    r.uniteAllure = donnee(p, "uniteallure");
    r.methodeCompositionEquipe = donnee(c, "methodecompositionequipe");
    r.formatPerf = p.text(QStringLiteral("formatperf"));
    r.multiPoste = p.text(QStringLiteral("multiposte"));
    // The list shows texts while the row holds a code, so the chosen text is converted back.
    r.codeFederation = cCompetition::GetCodeFederation(p.text(QStringLiteral("codefederation")));
    r.affectDossardAuto = coche(p, "affectdossardauto");
    r.clubMaitre = coche(p, "clubmaitre");
    r.impLibClubMSL = coche(p, "implibclubmsl");
    r.utilisationReseau = coche(p, "utilisationreseau");
    r.cpteInChallengeNat = coche(p, "cpteinchallengenat");
    r.prenomFeminin = coche(p, "prenomfeminin");
    r.categorieVx = coche(c, "categorievx");
    r.categorieMx = coche(c, "categoriemx");
    r.calculCategNOff = coche(c, "calculcategnoff");
    r.blocageAffectDossAuto = coche(c, "blocageaffectdossauto");
    r.dossardUnique = coche(c, "dossardunique");
    r.controleLicenceAut = coche(c, "controlelicenceaut");
    r.multiCourse = coche(c, "multicourse");
    r.gestionResEquipe = coche(c, "gestioneiresequipe");
    r.saisieTempsParcours = coche(c, "saisietempsparcours");
    r.memoriserInfoEngage = coche(c, "memoriserinfoengage");
    r.compositionAutoEquipe = coche(c, "compositionautoequipe");
    // The mask of the ticked types: the list shows no obsolete type, whose
    // bits the save drops.
    r.typeLicenceAut = reference::GetMasqueTypeLicenceAut(c.items(QStringLiteral("typelicenceaut")));
    return r;
}

// Checks the page's input and returns the first refusal with its message and field, so the order
// of the tests decides which one the user sees. The missing choices come first, then the date, the
// number of days and the title.
std::optional<Finding> ControleParamCompetition(Database &db, const PageCompetition &page, const QDate &today)
{
    const FormState &p = page.principal();
    const FormState &c = page.complements();
    const auto refus = [](int message, const char *field) {
        return Finding{.message = message, .field = QString::fromLatin1(field)};
    };
    if (p.selected(QStringLiteral("nodept")) < 0)
        return refus(613, "nodept");
    if (p.selected(QStringLiteral("niveaucompet")) < 0)
        return refus(614, "niveaucompet");
    if (p.selected(QStringLiteral("uniteallure")) < 0)
        return refus(616, "uniteallure");
    if (c.selected(QStringLiteral("methodecompositionequipe")) < 0)
        return refus(615, "methodecompositionequipe");
    if (p.selected(QStringLiteral("formatperf")) < 0)
        return refus(620, "formatperf");
    if (p.selected(QStringLiteral("multiposte")) < 0)
        return refus(646, "multiposte");
    // Only a whole date is stored: a day and month alone are refused too.
    const QString debut = p.text(QStringLiteral("debutcompetition")).trimmed();
    // Counting the separators tells a whole date from a partial one: "12/03" has one and is
    // refused, "12/03/2024" has two and passes. The three separators are added together, so a mix
    // of them counts as well.
    if (!isDate(debut, today) ||
        debut.count(QLatin1Char('/')) + debut.count(QLatin1Char('-')) + debut.count(QLatin1Char('.')) < 2)
        return refus(618, "debutcompetition");
    // Two steps give two messages: "abc" stops here, while "0" and "40000" are numbers and are
    // refused by the next test.
    if (!joursNumeriques(p.text(QStringLiteral("nbjour"))))
        return refus(617, "nbjour");
    // A number, but none its field can store: refused as the race page
    // refuses its numbers, so that the save never stores another value.
    if (!nombreJours(p.text(QStringLiteral("nbjour"))))
        return refus(schema::kMessageValeurIncorrecte, "nbjour");
    // Only the title goes through the shared validation rules, and their finding, if any, is the
    // result of the whole control.
    rules::ValidationDict dict =
        rules::validationDict({{QStringLiteral("titrecompetition"), p.text(QStringLiteral("titrecompetition"))}});
    return rules::ControleDonnees(db, dict, rules::ValidationContext{.today = today});
}

} // namespace qp::competition
