#include "model/athletes/cInfoAthEng.h"

#include "core/DatesNaissance.h"
#include "core/ErrorHandler.h"
#include "core/HelpersGrille.h"
#include "core/HelpersPerfGrille.h"
#include "core/Performance.h"
#include "database/Catalogue.h"
#include "grid/GridModel.h"
#include "model/athletes/Athlete.h"
#include "model/athletes/AthleteWriter.h"
#include "model/athletes/ChampsAthlete.h"
#include "model/athletes/ConstatsAthlete.h"
#include "model/athletes/Contextes.h"
#include "model/athletes/EpreuveEngagements.h"
#include "model/athletes/LicenceCheck.h"
#include "model/athletes/PanneauLicence.h"
#include "model/competition/FormState.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"
#include "reference/Clubs.h"
#include "reference/ListFillers.h"
#include "reference/Nationalities.h"
#include "reference/ReferenceAdapter.h"
#include "rules/EquipesSaisie.h"
#include "rules/Validation.h"

#include <algorithm>

namespace qp::athletes
{

namespace
{

using competition::FieldKind;
using competition::FormState;

const QStringList kTextesEngagement = {
    "dossard",  "nolicence", "nom",   "prenom", "anneenaissance", "indiceequipe", "perfengagement", "commentaire",
    "adresse1", "adresse2",  "email", "tel",    "codepostal",     "ville"};
const QStringList kCoches = {"hc", "cotisationpaye", "certifmedicalfourni", "invite"};
const QStringList kValidesAthlete = {"anneenaissance", "nolicence", "sexe", "nom", "prenom", "noligue", "nationalite"};

// What a panel box takes: the size of its text field (entry, athlete or
// team), a date in full; a number (the bib, the team's index) six digits.
int longueur(const QString &tag)
{
    for (const char *t : {"tEngagement_Individuel", "tAthlete", "tEquipe"}) {
        if (const schema::FieldDef *def = schema::table(QLatin1String(t)).field(tag)) {
            if (def->type == schema::FieldType::Text)
                return def->size;
            if (def->type == schema::FieldType::Date)
                return 10;
            return 6;
        }
    }
    return 0;
}

QVariant texteOuNull(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The performance box as the entry stores it: written with the
// competition's mask; "" for none (an empty box, a time of zero, which would
// seed the athlete ahead of every other). A text that is no performance is
// refused (1013).
QString perfEngagement(const QString &masque, const QString &texte)
{
    const PerformanceFormatee f = LirePerformanceBoite(masque, texte);
    if (!GetCodeStatutPerf(f.texte) && f.brut.toLongLong() == 0)
        return QString("");
    return f.texte;
}

} // namespace

cInfoAthEng::cInfoAthEng(competition::WorkspaceState &state, Selection selection, grid::Grille source)
    : m_state(state), m_source(source), m_selection(std::move(selection)), m_panneau(std::make_unique<FormState>())
{
    FormState &p = *m_panneau;
    for (const QString &t : kTextesEngagement)
        p.addText(t, longueur(t));
    p.addCombo(QStringLiteral("sexe"), {QStringLiteral("M"), QStringLiteral("F")});
    p.addCombo(QStringLiteral("typeengagement"), {QStringLiteral("E"), QStringLiteral("I")});
    for (const char *c : {"categorie", "nationalite", "nomequipe", "typeparticipant", "noligue", "nodept"})
        p.addCombo(QLatin1String(c));
    for (const QString &c : kCoches)
        p.addCheck(c);
    Database &db = state.db();
    p.setItems(QStringLiteral("noligue"), reference::RemplirListeLigue(db, true, true));
    p.setItems(QStringLiteral("nodept"), reference::RemplirListeDepartement(db, {}, true));
    p.setItems(QStringLiteral("nationalite"), reference::RemplirListeNationalite(db, true, false));
}

cInfoAthEng::~cInfoAthEng() = default;

void cInfoAthEng::AfficheParam(bool vide)
{
    const auto [c, e] = m_selection();
    if (!c)
        return;
    FormState &p = *m_panneau;
    try {
        const competition::LectureProp lecture(m_state);
        Database &db = m_state.db();
        p.setItems(QStringLiteral("categorie"),
                   reference::RemplirListeCategorie(
                       db, reference::PickListKind::Combo,
                       {.vx = c->param().categorieVx, .mx = c->param().categorieMx, .choixVide = false}));
        p.setItems(QStringLiteral("nomequipe"), reference::RemplirListeEquipe(db, {.cleScope = c->key(),
                                                                                   .typeGestion = m_state.typeGestion,
                                                                                   .choixVide = true,
                                                                                   .avecIndice = false,
                                                                                   .unParNom = true}));
        p.setItems(QStringLiteral("typeparticipant"),
                   reference::RemplirListeTypeParticipant(db, c->NoCompetition(), {}, false));
        // A club found for another entry is not this one's.
        m_fiche.noClub.reset();
        if (vide) {
            EffaceChamps();
            noterFiche(nullptr, -1);
        } else {
            AfficheChamps();
            const grid::GridModel *m = m_state.donnees().model(m_source);
            const int row = m_state.donnees().currentRow(m_source);
            if (m && row >= 0) {
                m_fiche.noAthlete = m->value(row, QStringLiteral("noathlete"));
                if (m_state.isIndividuel())
                    m_fiche.noEquipe = m->value(row, QStringLiteral("noequipe"));
            }
            noterFiche(m, row);
        }
    } catch (const Error &err) {
        // The lists could not be read (a base another workstation holds):
        // told, and the form emptied, as the entry it showed would otherwise
        // be saved over the one now current.
        TraiteErreur(m_state.ui(), err);
        EffaceChamps();
        m_fiche.noAthlete = QVariant();
        m_fiche.noEquipe = QVariant();
        noterFiche(nullptr, -1);
    }
    m_perfAvant = p.text(QStringLiteral("perfengagement"));
    m_state.pages().setButtonVisible(QStringLiteral("cmdActionInfoAthleteEngagement(1)"), false);
    m_state.pages().setButtonVisible(QStringLiteral("cmdActionInfoAthleteEk(2)"), false);
    if (m_state.isIndividuel())
        p.focus(c->param().affectDossardAuto ? QStringLiteral("nolicence") : QStringLiteral("dossard"));
}

namespace
{

// Whether the values read hold that field.
bool lu(const schema::FieldValues &valeurs, const QString &champ)
{
    return std::any_of(valeurs.cbegin(), valeurs.cend(),
                       [&champ](const auto &v) { return v.first.compare(champ, Qt::CaseInsensitive) == 0; });
}

} // namespace

void cInfoAthEng::noterFiche(const grid::GridModel *m, int row)
{
    // What the list read, not what is typed in its row: the entry of an
    // individual competition only (an Ekiden leg's row is its relay's).
    if (!m || row < 0 || !m_state.isIndividuel() || m->key(row).isNull()) {
        m_lu = {};
        m_saisieLue.noter(std::nullopt);
        return;
    }
    m_lu = {m->recordOf(row, QStringLiteral("tEngagement_Individuel")), m->recordOf(row, QStringLiteral("tAthlete")),
            m->recordOf(row, QStringLiteral("tEquipe"))};
    m_saisieLue.noter(m_lu.engagement);
}

void cInfoAthEng::EffaceChamps()
{
    m_panneau->clear();
    for (const QString &t : kTextesEngagement)
        m_panneau->setMaxLength(t, longueur(t));
}

void cInfoAthEng::AfficheChamps()
{
    const grid::GridModel *m = m_state.donnees().model(m_source);
    const int row = m_state.donnees().currentRow(m_source);
    if (!m || row < 0)
        return;
    try {
        remplirDepuisLigne(*m, row);
    } catch (const Error &err) {
        // Told, and the form shown as far as it was filled.
        TraiteErreur(m_state.ui(), err);
    }
}

void cInfoAthEng::remplirDepuisLigne(const grid::GridModel &m, int row)
{
    FormState &p = *m_panneau;
    bool ligueDuDept = false;
    for (const QString &tag : p.tags()) {
        // A control whose field the row does not have is left alone.
        if (m.column(tag) < 0)
            continue;
        const QVariant v = m.value(row, tag);
        switch (p.kind(tag)) {
        case FieldKind::Text: {
            // A number stored longer than the box takes is shown whole, so
            // that saving the entry does not cut it.
            const QString texte = nzText(v);
            if (const int l = longueur(tag); l > 0)
                p.setMaxLength(tag, std::max(l, static_cast<int>(texte.size())));
            p.setText(tag, texte);
            break;
        }
        case FieldKind::Combo:
            if (tag == QLatin1String("noligue")) {
                if (!ligueDuDept)
                    p.select(tag, IndexItemPremiersCaracteres(p.items(tag).texts(), nzText(v), 3));
            } else if (tag == QLatin1String("nodept")) {
                // The league shown is the one of the department.
                const std::optional<QString> ligueDept =
                    nzText(v).isEmpty() ? std::nullopt : reference::GetLigueDepartement(m_state.db(), v);
                const bool existe = ligueDept.has_value();
                const QString ligue = ligueDept.value_or(QString());
                p.setText(tag, existe ? nzText(v) : QString());
                // A department that gives none (none, or none of the list)
                // shows the row's league: the empty league shown was written
                // at the next save, the stored one lost.
                const QString colonneLigue = QStringLiteral("noligue");
                const QString montree = !ligue.isEmpty()              ? ligue
                                        : m.column(colonneLigue) >= 0 ? nzText(m.value(row, colonneLigue))
                                                                      : QString();
                p.select(colonneLigue, IndexItemPremiersCaracteres(p.items(colonneLigue).texts(), montree, 3));
                ligueDuDept = true;
            } else {
                p.setText(tag, nzText(v));
            }
            break;
        case FieldKind::Check:
            p.setChecked(tag, Database::fromStored(v));
            break;
        default: // the panel has no other kind of data control
            break;
        }
    }
    // The category shown is the one computed from the birth and the sex
    // (none when they give none), not the stored one.
    const auto [c, e] = m_selection();
    const QString naissance = p.text(QStringLiteral("anneenaissance"));
    const QString sexe = p.text(QStringLiteral("sexe"));
    if (c && !naissance.isEmpty() && !sexe.isEmpty()) {
        const CompetitionRules r = reglesCompetition(*c);
        p.setText(QStringLiteral("categorie"),
                  reference::GetCategorieCalcul(m_state.db(), m_state.ui(), naissance, sexe, r.reglesCategorie())
                      .value_or(QString()));
    }
}

void cInfoAthEng::Memoriser(const QVariantMap &values, const QString &focus)
{
    FormState &p = *m_panneau;
    p.setText(QStringLiteral("nodept"), nzText(values.value(QStringLiteral("nodept"))));
    p.select(QStringLiteral("noligue"),
             IndexItemPremiersCaracteres(p.items(QStringLiteral("noligue")).texts(),
                                         nzText(values.value(QStringLiteral("noligue"))), 3));
    p.setText(QStringLiteral("sexe"), nzText(values.value(QStringLiteral("sexe"))));
    p.setText(QStringLiteral("categorie"), nzText(values.value(QStringLiteral("categorie"))));
    if (p.field(focus).visible)
        p.focus(focus);
}

void cInfoAthEng::perfEntree()
{
    FormState &p = *m_panneau;
    const QString tag = QStringLiteral("perfengagement");
    m_perfAvant = p.text(tag);
    qint32 n = kPerformanceVide;
    try {
        n = ExtraireNombre(p.text(tag));
    } catch (const Error &) {
        // Too many digits to be a performance: shown empty.
    }
    p.setText(tag, n == 0 || n == kPerformanceVide ? QString() : QString::number(n));
}

void cInfoAthEng::perfSortie()
{
    const auto [c, e] = m_selection();
    if (!c)
        return;
    FormState &p = *m_panneau;
    const QString tag = QStringLiteral("perfengagement");
    // A time of zero is no time: the box is emptied, never given 0'' that
    // would seed the athlete ahead of every other.
    if (tempsSansValeur(p.text(tag), c->param().formatPerf)) {
        p.setText(tag, QString());
        return;
    }
    try {
        p.setText(tag, FormaterPerformanceSaisie(c->param().formatPerf, p.text(tag)).texte);
    } catch (const Error &err) {
        TraiteErreur(m_state.ui(), err);
        // The performance the box held before is back: emptied, the box was
        // saved as no performance at all, the stored one lost for a text that
        // was refused.
        p.setText(tag, m_perfAvant);
    }
}

bool cInfoAthEng::typeEngagementQuitte()
{
    if (m_panneau->text(QStringLiteral("typeengagement")).size() <= 1)
        return true;
    TraiteErreur(m_state.ui(), messageError(schema::kMessageValueTooLong), {.contexte = QStringLiteral("(1car.)")});
    return false;
}

void cInfoAthEng::equipeQuittee()
{
    const auto [c, e] = m_selection();
    if (!c)
        return;
    FormState &p = *m_panneau;
    const std::optional<LigueDept> equipe =
        LireLigueDeptEquipe(m_state.db(), {p.text(QStringLiteral("nomequipe")), p.text(QStringLiteral("indiceequipe")),
                                           c->NoCompetition()});
    if (!equipe)
        return;
    p.select(QStringLiteral("noligue"),
             IndexItemPremiersCaracteres(p.items(QStringLiteral("noligue")).texts(), equipe->noLigue.left(3), 3));
    p.setText(QStringLiteral("nodept"), equipe->noDept);
}

bool cInfoAthEng::naissanceQuittee()
{
    return quitterNaissance(*m_panneau, m_state, m_selection().first);
}

void cInfoAthEng::sexeQuitte()
{
    quitterSexe(*m_panneau, m_state, m_selection().first);
}

void cInfoAthEng::nationaliteEntree()
{
    entrerNationalite(*m_panneau);
}

void cInfoAthEng::nationaliteQuittee()
{
    quitterNationalite(*m_panneau);
}

void cInfoAthEng::ligueQuittee()
{
    quitterListe(*m_panneau, QStringLiteral("noligue"));
}

cInfoAthEng::Remplissage cInfoAthEng::RemplirDepuisLicence(const QString &licence)
{
    const auto [c, e] = m_selection();
    if (!c)
        return Remplissage::Fait;
    Database &db = m_state.db();
    FormState &p = *m_panneau;
    const reference::AthletesTrouves trouves = reference::RechercherLicencePanneau(db, licence, c->NoCompetition());
    const bool trouve = trouves.trouve();
    const QVariantMap ligne = trouves.premiere();
    RemplirChampsAthlete(p, db, trouves, c->param().clubMaitre, ListesCodes::CodeEtNom);
    naissanceQuittee();
    nationaliteQuittee();

    if (!trouve) {
        m_fiche.noClub = QVariant();
        m_fiche.noAthlete = QVariant();
        m_fiche.pratiquant = true;
        m_fiche.typeLicence.clear();
        equipeDepuis(QVariant(), true);
        return Remplissage::Fait;
    }
    const QVariant noClub = ligne.value(QStringLiteral("noclub"));
    m_fiche.noClub = noClub;
    QVariant noEquipe;
    if (trouves.origine == reference::OrigineAthlete::Competition) {
        m_fiche.noAthlete = ligne.value(QStringLiteral("noathlete"));
        if (e)
            noEquipe = e->GetFirstEquipeAthlete(m_fiche.noAthlete.toInt());
    } else {
        m_fiche.noAthlete = QVariant();
    }
    const QVariant pratiquant = ligne.value(QStringLiteral("pratiquant"));
    const QString typeLicence = nzText(ligne.value(QStringLiteral("typelicence")));
    // An athlete of the competition is tested on his own row (a missing
    // practising flag counts as practising there), a licensee on the
    // licence's values. Tested on the row's values without his number, a
    // missing flag would pass him unasked: the form would enter, without a
    // word, an athlete whose licence type the entry list asks about.
    // That would be a wrong result, so the athlete's own row is read.
    const LicenceVerdict verdict =
        trouves.origine == reference::OrigineAthlete::Competition
            ? TestValidEngagementOnAthlete(*c, m_fiche.noAthlete, {})
            : TestValidEngagementOnAthlete(*c, QVariant(),
                                           {.pratiquant = pratiquant,
                                            .typeLicence = typeLicence,
                                            .dateValidLicence = ligne.value(QStringLiteral("datevalidlicence"))});
    if (verdict == LicenceVerdict::Refuse)
        return Remplissage::Refuse;
    if (noEquipe.isNull())
        equipeDepuis(noClub, true);
    else
        equipeDepuis(noEquipe, false);
    m_fiche.pratiquant = pratiquant.isNull() || Database::fromStored(pratiquant);
    m_fiche.typeLicence = typeLicence;
    return Remplissage::Fait;
}

void cInfoAthEng::equipeDepuis(const QVariant &valeur, bool parClub)
{
    const auto [c, e] = m_selection();
    FormState &p = *m_panneau;
    QString nom, noLigue, noDept;
    bool trouve = false;
    if (c && !nzText(valeur).isEmpty()) {
        if (parClub) {
            if (const std::optional<reference::Club> club =
                    reference::GetClubAvecMaitre(m_state.db(), valeur, std::nullopt, c->param().clubMaitre)) {
                trouve = true;
                nom = club->nomClub;
                noLigue = club->noLigue;
                noDept = club->noClub.left(3);
            }
        } else {
            const QList<rules::Equipe> equipes =
                rules::GetRstEquipe(m_state.db(), rules::TeamLookup::ByNumber, valeur, c->NoCompetition());
            if (!equipes.isEmpty()) {
                const rules::Equipe &equipe = equipes.first();
                trouve = true;
                nom = equipe.nomEquipe;
                noLigue = nzText(equipe.noLigue);
                // A team without club keeps its own department: the panel's
                // department is the athlete's too, which the save writes.
                noDept = equipe.noClub.isNull() ? nzText(equipe.noDept) : nzText(equipe.noClub).left(3);
            }
        }
    }
    p.setText(QStringLiteral("nomequipe"), nom);
    p.setText(QStringLiteral("indiceequipe"), QString());
    std::optional<int> ligue;
    if (trouve)
        ligue = IndexItemPremiersCaracteres(p.items(QStringLiteral("noligue")).texts(), noLigue, 3);
    p.select(QStringLiteral("noligue"), ligue);
    p.setText(QStringLiteral("nodept"), noDept);
    // Found again, or made, from the panel's fields when it is saved.
    m_fiche.noEquipe = QVariant();
}

std::optional<Error> cInfoAthEng::Update()
{
    const auto [c, e] = m_selection();
    if (!c || !e)
        return std::nullopt;
    const FormState &p = *m_panneau;
    Database &db = m_state.db();
    Interaction &ui = m_state.ui();
    try {
        // Another name over the form's licensed athlete is another runner's,
        // as on the entry list: a new athlete, without the licence, which
        // keeps its holder and its name.
        QVariant noAthlete = m_fiche.noAthlete;
        bool autreCoureur = false;
        if (!noAthlete.isNull()) {
            const QList<QVariantMap> lu =
                db.rows(QStringLiteral("SELECT nom, nolicence FROM tAthlete WHERE noathlete = ?"), {noAthlete});
            autreCoureur =
                !lu.isEmpty() && nomDUnAutre(lu.first().value(QStringLiteral("nolicence")),
                                             lu.first().value(QStringLiteral("nom")), p.text(QStringLiteral("nom")));
            if (autreCoureur)
                noAthlete = QVariant();
        }
        // The three checks first, then the three writes in one: a refused
        // bib (or a failed entry write) leaves no athlete or team made for
        // an entry that was not saved, and a half-saved form never looks
        // saved.
        const rules::ValidationContext contexte =
            contexteValidation(*c, e ? std::optional(e->reglesDossards()) : std::nullopt);
        rules::ValidationDict athlete(KeyMode::LowerCase);
        for (const char *f : {"anneenaissance", "nolicence", "sexe", "categorie", "nom", "prenom"})
            athlete.insert(QLatin1String(f), rules::ValidationItem{p.text(QLatin1String(f)), {}});
        if (autreCoureur)
            athlete.insert(QStringLiteral("nolicence"), rules::ValidationItem{QString(), {}});
        // The nationality list shows "Fra - France": its code is the value.
        athlete.insert(
            QStringLiteral("nationalite"),
            rules::ValidationItem{p.text(QStringLiteral("nationalite")).section(QStringLiteral(" - "), 0, 0), {}});
        athlete.insert(QStringLiteral("noligue"), rules::ValidationItem{p.text(QStringLiteral("noligue")).left(3), {}});
        athlete.insert(QStringLiteral("noathlete"), rules::ValidationItem{noAthlete, {}});
        rules::ValidationDict equipe(KeyMode::LowerCase);
        equipe.insert(QStringLiteral("indiceequipe"),
                      rules::ValidationItem{p.text(QStringLiteral("indiceequipe")), {}});
        rules::ValidationDict engagement(KeyMode::LowerCase);
        engagement.insert(QStringLiteral("typeengagement"),
                          rules::ValidationItem{p.text(QStringLiteral("typeengagement")), {}});
        engagement.insert(QStringLiteral("dossard"), rules::ValidationItem{p.text(QStringLiteral("dossard")), {}});
        engagement.insert(QStringLiteral("noengagement"), rules::ValidationItem{m_fiche.noEngagement, {}});
        // The performance box read again: a text it refused when it was
        // left is refused here too (1013), never saved for its digits.
        const QString perf = perfEngagement(c->param().formatPerf, p.text(QStringLiteral("perfengagement")));
        engagement.insert(QStringLiteral("perfengagement"), rules::ValidationItem{perf, {}});
        // A category longer than its field, told when its box was left, was
        // then saved whole by "Enregistrer", Ctrl+M or "Nouveau": refused
        // here too, nothing of the form written.
        if (!schema::valueFits(QStringLiteral("tAthlete"), QStringLiteral("categorie"),
                               p.text(QStringLiteral("categorie")))) {
            const Error err = messageError(schema::kMessageValueTooLong);
            TraiteErreur(ui, err, {.contexte = QStringLiteral("(5car.)")});
            m_panneau->focus(QStringLiteral("categorie"));
            return err;
        }
        for (rules::ValidationDict *dict : {&athlete, &equipe, &engagement}) {
            if (const std::optional<Finding> refus = rules::ControleDonnees(db, *dict, contexte))
                throw messageError(refus->message);
        }
        // A team name or participant type longer than its field, told when
        // its box was left or not, was then saved whole all the same: refused
        // here, the stored team kept.
        for (const char *champ : {"nomequipe", "typeparticipant"}) {
            const QString tag = QLatin1String(champ);
            if (!schema::valueFits(QStringLiteral("tEquipe"), tag, p.text(tag))) {
                m_panneau->focus(tag);
                throw messageError(schema::kMessageValueTooLong);
            }
        }

        // The entry the panel was filled from, saved again: only what
        // differs from the rows the list read is written, and only while the
        // rows still hold what was read of them (another workstation's value,
        // or another runner put on the entry, is never written over).
        const bool relue = m_saisieLue.lue() && !m_fiche.noEngagement.isNull() &&
                           schema::valueOf(m_saisieLue.ligne(), QStringLiteral("noengagement")).toLongLong() ==
                               m_fiche.noEngagement.toLongLong();
        const QStringList changes = relue ? m_saisieLue.changes() : QStringList();
        const auto change = [&changes](const char *tag) { return changes.contains(QLatin1String(tag)); };
        const QVariant athleteLu = schema::valueOf(m_lu.engagement, QStringLiteral("noathlete"));
        const QVariant equipeLue = schema::valueOf(m_lu.engagement, QStringLiteral("noequipe"));

        Transaction t(db);
        QList<Finding> constats; // shown once the write has ended
        // The athlete's fields as the panel holds them, the checked ones as
        // the rules stored them.
        const auto champsAthlete = [&] {
            OrderedDict fields(KeyMode::LowerCase);
            for (const QString &tag : p.tags()) {
                if (kValidesAthlete.contains(tag))
                    fields.insert(tag, athlete.value(tag).stored);
                else if (p.kind(tag) == FieldKind::Check)
                    fields.insert(tag, Database::toStored(p.checked(tag)));
                else
                    fields.insert(tag, texteOuNull(p.text(tag)));
            }
            return fields;
        };
        // The athlete: none when neither licence nor name is given.
        if (p.text(QStringLiteral("nolicence")).isEmpty() && p.text(QStringLiteral("nom")).isEmpty()) {
            m_fiche.noAthlete = QVariant();
        } else if (relue && !noAthlete.isNull() && noAthlete.toLongLong() == athleteLu.toLongLong() &&
                   !athleteLu.isNull()) {
            // The athlete read, the entry's runner as read.
            OrderedDict fields = champsAthlete();
            fields.insert(QStringLiteral("pratiquant"), Database::toStored(m_fiche.pratiquant));
            fields.insert(QStringLiteral("typelicence"), QVariant(m_fiche.typeLicence));
            garderNomsStockes(db, noAthlete, fields);
            // The values that differ from what the list read (a value shown
            // otherwise than stored, a league from its department, is
            // written as shown); a field it did not read, when the user
            // changed what gives it.
            QStringList nonLus = changes;
            if (change("nolicence"))
                nonLus << QStringLiteral("pratiquant") << QStringLiteral("typelicence") << QStringLiteral("noclub");
            schema::FieldValues prepares;
            for (const auto &[champ, valeur] : preparerDepuisDico(contexteAthlete(*c), fields, constats))
                if (champ != QLatin1String("nocompetition") &&
                    (lu(m_lu.athlete, champ) || nonLus.contains(champ, Qt::CaseInsensitive)))
                    prepares.append({champ, valeur});
            const auto [ecrits, tel] = schema::changedSinceRead(QStringLiteral("tAthlete"), prepares, m_lu.athlete);
            schema::writeRow(db, QStringLiteral("tAthlete"), ecrits,
                             schema::rowKey(QStringLiteral("tAthlete"), noAthlete.toLongLong()), tel);
            m_fiche.noAthlete = noAthlete;
        } else {
            OrderedDict fields = champsAthlete();
            // The licence's type and practising flag are its holder's.
            fields.insert(QStringLiteral("pratiquant"), Database::toStored(autreCoureur || m_fiche.pratiquant));
            fields.insert(QStringLiteral("typelicence"), autreCoureur ? QVariant() : QVariant(m_fiche.typeLicence));
            garderNomsStockes(db, noAthlete, fields);
            const std::optional<qint32> no =
                noAthlete.isNull() ? std::nullopt : std::optional<qint32>(noAthlete.toInt());
            const SavedAthlete saved = UpdateAthleteFromDico(contexteAthlete(*c), fields, no);
            m_fiche.noAthlete = saved.noAthlete;
            constats = saved.findings;
        }
        // The team of that name and index (accents and case aside), written
        // with the values the form holds, Null included; a new one, its name
        // as typed, when the competition has none. Found by its index as
        // well as its name: the first team of that name would take the entry
        // of another team and the typed index with it (a wrong team for the
        // entry, two teams of one name and index).
        const QString nomEquipe = p.text(QStringLiteral("nomequipe"));
        const QStringList champsEquipe = {QStringLiteral("nomequipe"), QStringLiteral("indiceequipe"),
                                          QStringLiteral("noligue"), QStringLiteral("nodept"),
                                          QStringLiteral("typeparticipant")};
        const bool equipeChangee = std::any_of(champsEquipe.cbegin(), champsEquipe.cend(),
                                               [&](const QString &f) { return changes.contains(f); });
        if (nomEquipe.isEmpty()) {
            m_fiche.noEquipe = QVariant();
        } else if (relue && !equipeChangee && !equipeLue.isNull() && !m_fiche.noClub) {
            // The team read, none of its fields changed: the entry keeps it,
            // as another workstation may have written it meanwhile.
            m_fiche.noEquipe = equipeLue;
        } else {
            const QVariant indice = equipe.value(QStringLiteral("indiceequipe")).stored;
            OrderedDict fields(KeyMode::LowerCase);
            fields.insert(QStringLiteral("indiceequipe"), indice);
            fields.insert(QStringLiteral("noligue"), texteOuNull(p.text(QStringLiteral("noligue")).left(3)));
            fields.insert(QStringLiteral("nodept"), texteOuNull(p.text(QStringLiteral("nodept")).left(3)));
            fields.insert(QStringLiteral("typeparticipant"), texteOuNull(p.text(QStringLiteral("typeparticipant"))));
            fields.insert(QStringLiteral("nomequipe"), nomEquipe);
            if (m_fiche.noClub)
                fields.insert(QStringLiteral("noclub"), *m_fiche.noClub);
            const std::optional<qint32> trouvee = rules::TrouverEquipe(db, c->NoCompetition(), nomEquipe, indice);
            if (trouvee)
                fields.insert(QStringLiteral("noequipe"), *trouvee);
            // The team read, its name and index kept: written again only
            // while it still holds what was read of the fields changed (gone,
            // it is not made again unseen).
            if (relue && !equipeLue.isNull() && !change("nomequipe") && !change("indiceequipe"))
                schema::checkRow(db, QStringLiteral("tEquipe"), equipeLue.toLongLong(),
                                 schema::asReadOf(competition::SaisieLue::parmi(
                                                      schema::FieldValues(fields.begin(), fields.end()), changes),
                                                  m_lu.equipe));
            m_fiche.noEquipe = rules::UpdateEquipe(db, rules::TeamKey::ByNumber, fields, c->NoCompetition());
        }
        // The entry.
        OrderedDict fields(KeyMode::LowerCase);
        fields.insert(QStringLiteral("dossard"), engagement.value(QStringLiteral("dossard")).stored);
        fields.insert(QStringLiteral("typeengagement"), engagement.value(QStringLiteral("typeengagement")).stored);
        fields.insert(QStringLiteral("perfengagement"), engagement.value(QStringLiteral("perfengagement")).stored);
        fields.insert(QStringLiteral("perfengagementn"), ExtraireNombre(perf));
        fields.insert(QStringLiteral("commentaire"), p.text(QStringLiteral("commentaire")));
        for (const QString &tag : kCoches)
            fields.insert(tag, Database::toStored(p.checked(tag)));
        const grid::GridModel *m = m_state.donnees().model(m_source);
        const int row = m_state.donnees().currentRow(m_source);
        const bool hcAvant = m && row >= 0 && Database::fromStored(m->value(row, QStringLiteral("hc")));
        if (relue) {
            // The values that differ from what the list read, checked with
            // the entry's runner, bib and team as read.
            schema::FieldValues candidats;
            for (const auto &[champ, valeur] : fields)
                if (lu(m_lu.engagement, champ) || changes.contains(champ) ||
                    (champ == QLatin1String("perfengagementn") && change("perfengagement")))
                    candidats.append({champ, valeur});
            const auto [ecrits, tel] =
                schema::changedSinceRead(QStringLiteral("tEngagement_Individuel"), candidats, m_lu.engagement);
            schema::checkRow(db, QStringLiteral("tEngagement_Individuel"), m_fiche.noEngagement.toLongLong(), tel);
            OrderedDict gardes(KeyMode::LowerCase);
            for (const auto &[champ, valeur] : ecrits)
                gardes.insert(champ, valeur);
            fields = gardes;
        }
        m_fiche.noEngagement =
            e->UpdateEngagementAth(fields, m_fiche.noEngagement, m_fiche.noAthlete, m_fiche.noEquipe);
        t.commit();
        AfficherConstatsAthlete(ui, constats);
        if (hcAvant != p.checked(QStringLiteral("hc")) && m_state.modifWhenHc)
            m_state.modifWhenHc(m_source);
        e->RefreshEngagement(m_fiche.noEngagement.toInt(), true);
        return std::nullopt;
    } catch (const Error &err) {
        if (const std::optional<schema::RowCollision> collision = schema::collisionOf(err)) {
            // Told once: the panel on the entry as it now stands; what was
            // typed kept over it to be saved again, unless the entry is gone
            // or is another runner's now (quoted then, written nowhere).
            const bool autre =
                collision->deleted() || std::any_of(collision->changedFields.cbegin(), collision->changedFields.cend(),
                                                    [](const QString &f) { return schema::isLinkField(f); });
            const QVariant no = schema::valueOf(m_lu.engagement, QStringLiteral("noengagement"));
            const QString dossard = nzText(schema::valueOf(m_lu.engagement, QStringLiteral("dossard")));
            const QString ligne =
                (QStringLiteral("Engagement") +
                 (dossard.isEmpty() ? QString() : QStringLiteral(" du dossard ") + dossard) + QStringLiteral(" : ") +
                 nzText(schema::valueOf(m_lu.athlete, QStringLiteral("nom"))) + QLatin1Char(' ') +
                 nzText(schema::valueOf(m_lu.athlete, QStringLiteral("prenom"))))
                    .trimmed();
            m_fiche.noEngagement = no;
            const Error dit = m_saisieLue.reprendre(err, *collision, ligne, !autre, [&] {
                e->RefreshEngagement(no.toInt(), true);
                AfficheParam(false);
            });
            if (!autre)
                m_state.pages().setButtonVisible(QStringLiteral("cmdActionInfoAthleteEngagement(1)"), true);
            TraiteErreur(ui, dit);
            return dit;
        }
        TraiteErreur(ui, err);
        return err;
    }
}

} // namespace qp::athletes
