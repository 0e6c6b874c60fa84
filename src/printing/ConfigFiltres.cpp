// The filter controls of the options dialog and the filter clause they
// make: panels, breaks, select-all buttons, the performance limit and its
// two forms, the type-ahead of the participant types, a stored filter put
// into the controls, and the clause with its bound values.

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/HelpersTexte.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "printing/ConfigImpression.h"
#include "printing/Impression.h"
#include "reference/CategoryList.h"

#include <QLocale>
#include <QRegularExpression>

namespace qp::printing
{

using namespace reference;

namespace
{

// A bib bound typed in a box: its digits alone, blanks around them aside,
// or refused ("+5", "-5" and "1e3" are no bibs).
qint32 dossard(const QString &texte)
{
    const NombreCellule lu = lireEntierCellule(texte);
    if (!lu.lue())
        raiseMessage(schema::kMessageValeurIncorrecte);
    return static_cast<qint32>(lu.entier);
}

int indexDe(const QString &nom)
{
    return nom.contains(QLatin1Char('(')) ? int(val(nom.section(QLatin1Char('('), 1))) : -1;
}
} // namespace

// --- the user's acts ---------------------------------------------------------

void ConfigImpression::cocher(const QString &n, bool valeur)
{
    try {
        if (controle(n).type == TypeControle::Option) {
            if (valeur)
                setOption(n);
        } else {
            setCoche(n, valeur);
        }
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
    }
}

void ConfigImpression::choisir(const QString &option)
{
    cocher(option, true);
}

void ConfigImpression::saisir(const QString &n, const QString &valeur)
{
    Controle &ctl = c(n);
    if (ctl.type == TypeControle::ComboSaisie) {
        // Typed text is not a choice from the list until the type-ahead finds one.
        ctl.liste.selected = -1;
        ctl.selectionDebut = -1;
    }
    if (ctl.texte != valeur) {
        ctl.texte = valeur;
        changer(n);
    }
}

void ConfigImpression::choisirElement(const QString &n, qsizetype index)
{
    Controle &ctl = c(n);
    ctl.liste.selected = index;
    if (ctl.type == TypeControle::ComboSaisie)
        ctl.texte = index >= 0 && index < ctl.liste.size() ? ctl.liste[index].text : QString();
    changer(n);
    if (n == QLatin1String("cboFiltreIndiv")) {
        try {
            appliquerFiltreEnregistre();
        } catch (const Error &e) {
            TraiteErreur(m_ui, e);
        }
    }
}

void ConfigImpression::cocherElement(const QString &n, qsizetype index, bool valeur)
{
    Controle &ctl = c(n);
    if (index < 0 || index >= ctl.liste.size() || ctl.liste[index].checked == valeur)
        return;
    ctl.liste[index].checked = valeur;
    changer(n);
}

void ConfigImpression::toucheRelachee(const QString &n, int code)
{
    // Letters, digits and keypad digits run the type-ahead; Backspace and
    // the arrows leave the text as typed.
    const bool caractere =
        code < 0 || (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 96 && code <= 105);
    if (!caractere)
        return;
    Controle &ctl = c(n);
    const CompletionCombo trouve = RechercheAutoCombo(ctl.texte, ctl.liste.texts(), true);
    ctl.liste.selected = trouve.index;
    ctl.selectionDebut = trouve.index < 0 ? -1 : int(ctl.texte.size());
    ctl.texte = trouve.text;
    changer(n);
}

void ConfigImpression::focusEntre(const QString &n)
{
    if (m_focus == n)
        return;
    const QString avant = m_focus;
    m_focus = n;
    if (!avant.isEmpty())
        sortie(avant);
    entree(n);
}

void ConfigImpression::focusQuitte(const QString &n)
{
    // Only the control that has the focus can lose it: the window's late
    // focus-out after the dialog moved the focus itself changes nothing.
    if (m_focus != n)
        return;
    m_focus.clear();
    sortie(n);
}

void ConfigImpression::entree(const QString &n)
{
    if (n == QLatin1String("txtLimitePerf")) {
        entreeLimite();
    } else if (n.startsWith(QLatin1String("txtMarge("))) {
        // The margin a refusal brings back: never a text the box refuses,
        // left there when the dialog was closed while it was typed.
        if (lireMarge(texte(n)))
            m_margeAvant = texte(n);
    }
}

bool ConfigImpression::sortie(const QString &n)
{
    if (!existe(n))
        return true;
    if (n == QLatin1String("txtLimitePerf")) {
        // Left while another frame is shown (the focus coming back to it as
        // the dialog opens for another print), it waits for its own frame.
        return !limiteAuCadre() || sortieLimite();
    } else if (n.startsWith(QLatin1String("cboTypeParticipant("))) {
        // Only a listed participant type can stay. One typed with a blank
        // around it or in other letters ("club ") is that type: it was
        // emptied without a word, and every type printed.
        Controle &ctl = c(n);
        if (ctl.liste.selected < 0) {
            const QStringList types = ctl.liste.texts();
            const auto meme = std::find_if(types.cbegin(), types.cend(),
                                           [&ctl](const QString &t) { return names::same(t, ctl.texte); });
            if (meme == types.cend()) {
                setTexte(n, QString());
            } else {
                ctl.liste.selected = int(meme - types.cbegin());
                ctl.texte = *meme;
                changer(n);
            }
        }
    } else if (n.startsWith(QLatin1String("txtMarge("))) {
        // A margin is its digits alone: anything else is told and the
        // margin it replaced is back. Written in the user's format without
        // group separator, which would read back as a decimal part.
        if (const std::optional<double> cm = lireMarge(texte(n))) {
            QLocale format;
            format.setNumberOptions(QLocale::OmitGroupSeparator);
            setTexte(n, format.toString(*cm, 'f', QLocale::FloatingPointShortest));
        } else {
            TraiteErreur(m_ui, messageError(schema::kMessageValeurIncorrecte));
            setTexte(n, m_margeAvant);
            return false;
        }
    }
    return true;
}

// --- the click handlers ------------------------------------------------------

void ConfigImpression::clic(const QString &n)
{
    const QString base = n.section(QLatin1Char('('), 0, 0);
    const int i = indexDe(n);
    const bool coche = controle(n).coche;
    if (base == QLatin1String("chkFiltreCateg")) {
        montrer(i == 0 ? nom("frassOption0", 0) : i == 1 ? nom("frassOption1", 0) : nom("frassOption0", 2), coche);
        if (i == 0) {
            if (!coche)
                setCoche(nom("ChkRutptureCateg", 0), false);
            if (!this->coche(nom("chkFiltreEq", 0)))
                setCoche(nom("ChkRutptureEquipe", 0), false);
        }
    } else if (base == QLatin1String("chkFiltreEq")) {
        montrer(i == 0 ? nom("frassOption0", 1) : i == 1 ? nom("frassOption1", 1) : nom("frassOption0", 3), coche);
    } else if (base == QLatin1String("chkfiltreTypeLicence")) {
        montrer(i == 0 ? nom("frassOption0", 4) : nom("frassOption1", 4), coche);
    } else if (base == QLatin1String("chkFiltreStructure")) {
        montrer(i == 0 ? nom("frassOption0", 5) : nom("frassOption1", 5), coche);
    } else if (base == QLatin1String("chkFiltreCommentaire")) {
        montrer(nom("txtCommentaire", i), coche);
    } else if (base == QLatin1String("chkAffichClEq")) {
        if (i == 0)
            montrer(QStringLiteral("cboFiltreEq"), coche);
    } else if (base == QLatin1String("chkEngagEkSpecif")) {
        montrer(QStringLiteral("frasOptionEtiquette"), coche);
    } else if (base == QLatin1String("ChkRutptureCateg")) {
        if (coche)
            setCoche(nom("ChkRutptureEquipe", i), false);
    } else if (base == QLatin1String("ChkRutptureEquipe")) {
        if (coche)
            setCoche(nom("ChkRutptureCateg", i), false);
        if (i == 3)
            montrer(nom("chkSautPageEquipe", 3), coche);
    } else if (base == QLatin1String("chkLimitePerf")) {
        clicLimitePerf(i);
    } else if (base == QLatin1String("chkEngagSpecif")) {
        clicEngagSpecif(i);
    } else if (base == QLatin1String("cmdActionResInd")) {
        static const char *listes[] = {"lvwCategorie", "lvwEquipe", nullptr, "lvwTypeLicence", "lvwStructure"};
        if (i == 2) {
            montrer(n, false);
            montrer(nom("frasOption0", 0), true);
        } else if (i >= 0 && i <= 4) {
            cocherTout(nom(listes[i], 0));
        }
    } else if (base == QLatin1String("cmdActionResIndCompet")) {
        static const char *listes[] = {"lvwCategorie", "lvwEquipe", nullptr, "lvwTypeLicence", "lvwStructure"};
        if (i >= 0 && i <= 4 && listes[i])
            cocherTout(nom(listes[i], 1));
    } else if (base == QLatin1String("cmdActionEngagement")) {
        if (i == 0)
            cocherTout(nom("lvwCategorie", 3));
        else if (i == 1)
            cocherTout(nom("lvwEquipe", 3));
        else if (i == 2) {
            montrer(n, false);
            montrer(nom("frasOption0", 3), true);
        }
    } else if (base == QLatin1String("optStructure") || base == QLatin1String("optStructureResIndCompet")) {
        if (!coche)
            return;
        const int liste = base == QLatin1String("optStructure") ? 0 : 1;
        RemplirListeStructure(i == 0, liste);
        setLibelle(liste == 0 ? nom("cmdActionResInd", 4) : nom("cmdActionResIndCompet", 4),
                   i == 0 ? QStringLiteral("Toutes les ligues") : QStringLiteral("Tous les dept."));
    } else if (base == QLatin1String("cmdActionPT")) {
        if (i == 0)
            m_points.AjouterPlace();
        else
            m_points.SupprimerDernierePlace();
        afficherPoints();
    } else if (base == QLatin1String("cmdActionOptionEtiquette")) {
        if (editerFormats) {
            if (const std::optional<qint32> choisi = editerFormats(); choisi && *choisi != 0)
                m_formatChoisi = *choisi;
            // Back from the editor, the dialog becomes active again and is
            // set up again (Activation).
            RemplirComboFormatEtiquette(m_formatChoisi);
        }
    }
}

void ConfigImpression::clicLimitePerf(int i)
{
    const QString n = nom("chkLimitePerf", i);
    if (coche(n))
        setCoche(nom("chkLimitePerf", 1 - i), false);
    // At most one kind of limit; changing or removing it empties the value.
    const bool montre = coche(n);
    montrer(QStringLiteral("txtLimitePerf"), montre);
    if (!montre) {
        setTexte(QStringLiteral("txtLimitePerf"), QString());
        m_limiteEnEdition = false;
        if (m_focus == QLatin1String("txtLimitePerf"))
            m_focus.clear();
    } else {
        donnerFocus(QStringLiteral("txtLimitePerf"));
    }
}

void ConfigImpression::clicEngagSpecif(int i)
{
    const QString n = nom("chkEngagSpecif", i);
    if (coche(n))
        for (int k = 1; k <= 4; ++k)
            if (k != i)
                setCoche(nom("chkEngagSpecif", k), false);
    const bool special = coche(n);
    montrer(QStringLiteral("frasOptionEtiquette"), coche(nom("chkEngagSpecif", 3)));
    const bool ruptures = !special && !m_demande.competitionEntiere();
    montrer(nom("ChkRutptureCateg", 3), ruptures);
    montrer(nom("ChkRutptureEquipe", 3), ruptures);
    montrer(nom("chkSautPageEquipe", 3), visible(nom("ChkRutptureEquipe", 3)));
}

bool ConfigImpression::limiteAuCadre() const
{
    return m_demande.cadre == CadreImpression::ResultatsCourse && visible(nom("chkLimitePerf", 0));
}

void ConfigImpression::entreeLimite()
{
    // The editing form: the time as its digits (45'00'' is 4500), the
    // percentage without its sign. A box never left since it was typed
    // (the dialog closed by Escape or its close box, then opened again)
    // shows what was typed: "1e3" made 13 here, then a limit of 13''.
    if (m_limiteEnEdition)
        return;
    m_limiteEnEdition = true;
    QString t = texte(QStringLiteral("txtLimitePerf"));
    if (coche(nom("chkLimitePerf", 0))) {
        qint32 n = kPerformanceVide;
        try {
            n = ExtraireNombre(t);
        } catch (const Error &) {
        }
        t = n == kPerformanceVide ? QString() : QString::number(n);
    } else if (coche(nom("chkLimitePerf", 1)) && t.endsWith(QLatin1Char('%'))) {
        t.chop(1);
    }
    setTexte(QStringLiteral("txtLimitePerf"), t);
}

bool ConfigImpression::sortieLimite()
{
    // Only an edit is put back in its display form: a stored filter's value
    // is written in that form already.
    if (!m_limiteEnEdition)
        return true;
    m_limiteEnEdition = false;
    QString t = texte(QStringLiteral("txtLimitePerf"));
    // A limit is its digits alone, blanks around them aside: "1e3", "+5",
    // "12,7" or "45.5" read as numbers made limits nobody typed. Anything
    // else is told and the box emptied.
    const NombreCellule lu = lireEntierCellule(t);
    bool acceptee = true;
    if (coche(nom("chkLimitePerf", 0))) {
        const QString masque = m_compet ? m_compet->formatPerf : kMasqueTemps;
        try {
            if (lu.refusee())
                raiseMessage(1013);
            // Zero, however many digits, is no limit, as "0" is: 0'' would
            // keep no runner.
            t = lu.lue() && lu.entier > 0 ? FormaterPerformance(masque, QString::number(lu.entier)).texte : QString("");
        } catch (const Error &e) {
            TraiteErreur(m_ui, e);
            t = QString("");
            acceptee = false;
        }
    } else if (coche(nom("chkLimitePerf", 1)) && !t.isEmpty()) {
        const NombreCellule pourcent = lireEntierCellule(t.endsWith(QLatin1Char('%')) ? t.chopped(1) : t);
        if (pourcent.lue() && pourcent.entier == 0) {
            // Zero, however many digits, is no limit, as a time of zero is:
            // 0 % would keep no row.
            t = QString("");
        } else if (pourcent.lue()) {
            t = QString::number(pourcent.entier) + QLatin1Char('%');
        } else {
            // A percentage is a whole number too: "1e3" was read as 1 %.
            TraiteErreur(m_ui, messageError(schema::kMessageValeurIncorrecte));
            t = QString("");
            acceptee = false;
        }
    }
    setTexte(QStringLiteral("txtLimitePerf"), t);
    return acceptee;
}

void ConfigImpression::appliquerFiltreEnregistre()
{
    const PickList &liste = controle(QStringLiteral("cboFiltreIndiv")).liste;
    if (liste.selected < 0 || liste.selected >= liste.size())
        return;
    const qint32 numero = liste[liste.selected].itemData.value_or(0);
    const auto filtre = std::find_if(m_filtresIndiv.cbegin(), m_filtresIndiv.cend(),
                                     [numero](const FiltreIndiv &f) { return f.nofiltre == numero; });
    if (filtre == m_filtresIndiv.cend())
        return;
    const FiltreIndiv f = *filtre;
    clic(nom("cmdActionResInd", 2));
    const std::optional<CategoryDict> categories = GetDicoCategorie(m_db, f.categories);
    if (!categories && f.sexe.isNull()) {
        setCoche(nom("chkFiltreCateg", 0), false);
    } else {
        setCoche(nom("chkFiltreCateg", 0), true);
        if (!categories || categories->contains(QStringLiteral("TC")))
            cocherTout(nom("lvwCategorie", 0));
        else
            remplirCategories(nom("lvwCategorie", 0), true, &*categories);
        const QString sexe = nzText(f.sexe);
        setOption(sexe == QLatin1String("M")   ? nom("optSexe", 1)
                  : sexe == QLatin1String("F") ? nom("optSexe", 2)
                                               : nom("optSexe", 0));
    }
    const QString unite = nzText(f.unitelimitation);
    setCoche(nom("chkLimitePerf", 0), unite == kUniteTempsMaxi);
    setCoche(nom("chkLimitePerf", 1), unite == kUnitePourcent);
    // The stored limit in its display form; none without a limit kind.
    const bool limite = coche(nom("chkLimitePerf", 0)) || coche(nom("chkLimitePerf", 1));
    setTexte(QStringLiteral("txtLimitePerf"), limite ? nzText(f.performance) : QString());
    m_limiteEnEdition = false;
    Controle &type = c(nom("cboTypeParticipant", 0));
    type.texte = nzText(f.typeparticipant);
    type.liste.selected = -1;
    // A stored type is the listed one it names, blanks around and letters
    // aside, and prints as listed: " ent" kept no row of the ENT teams.
    for (qsizetype k = 0; k < type.liste.size(); ++k)
        if (names::same(type.liste[k].text, type.texte)) {
            type.liste.selected = k;
            type.texte = type.liste[k].text;
            break;
        }
    changer(nom("cboTypeParticipant", 0));
    donnerFocus(QStringLiteral("cboFiltreIndiv"));
}

// --- the filter clause -------------------------------------------------------

QStringList ConfigImpression::textesCoches(const QString &liste) const
{
    QStringList out;
    for (const PickItem &item : controle(liste).liste.items())
        if (item.checked)
            out << item.text;
    return out;
}

void ConfigImpression::pieceListe(SqlStatement &clause, const QString &ouverture, const QString &liste) const
{
    QStringList valeurs = textesCoches(liste);
    // Nothing ticked keeps no row, as IN('') did.
    if (valeurs.isEmpty())
        valeurs << QString("");
    const SqlInList in = SqlInList::of(valeurs);
    clause.sql += ouverture + in.placeholders;
    clause.params += in.values;
}

void ConfigImpression::pieceCategories(SqlStatement &clause, const QString &liste) const
{
    // A list may hold the all-categories row "TC" (the competition's entries
    // list holds every row of the category table): ticked alone, it keeps
    // every category (as a stored filter's "TC" does), where
    // Categorie IN ('TC') kept no entry and printed nothing.
    if (toutesCategoriesCochees(liste))
        return;
    pieceListe(clause, QStringLiteral(" AND tAthlete.Categorie IN "), liste);
}

bool ConfigImpression::toutesCategoriesCochees(const QString &liste) const
{
    // "TC" stands for every category only while the ticks say so: ticked
    // alone, or with every other row. "Toutes les catégories" ticks it with
    // the rest; a category unticked afterwards is left out, as asked (with
    // "TC" still ticked it printed every category).
    bool tc = false;
    bool toutes = true;
    bool autre = false;
    for (const PickItem &item : controle(liste).liste.items()) {
        if (item.key == kCleToutesCategories)
            tc = item.checked;
        else if (item.checked)
            autre = true;
        else
            toutes = false;
    }
    return tc && (toutes || !autre);
}

void ConfigImpression::pieceEquipes(SqlStatement &clause, const QString &liste) const
{
    // Team 0 does not exist: nothing ticked keeps no row.
    QStringList marques{QStringLiteral("?")};
    clause.params << 0;
    for (const PickItem &item : controle(liste).liste.items())
        if (item.checked) {
            marques << QStringLiteral("?");
            clause.params << qint32(val(item.key));
        }
    clause.sql += QStringLiteral(" AND tEquipe.NoEquipe IN (") + marques.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool ConfigImpression::piecesResultats(SqlStatement &clause, int i, const char *optSexe, const char *optStructure) const
{
    // Category and sex, teams, licence types, leagues or departments, in this
    // order; true when one of them filters.
    bool filtre = false;
    if (coche(nom("chkFiltreCateg", i))) {
        if (!coche(nom(optSexe, 0))) {
            clause.sql += QStringLiteral(" AND tAthlete.Sexe = ?");
            clause.params << (coche(nom(optSexe, 1)) ? QStringLiteral("M") : QStringLiteral("F"));
        }
        pieceCategories(clause, nom("lvwCategorie", i));
        filtre = true;
    }
    if (coche(nom("chkFiltreEq", i))) {
        pieceEquipes(clause, nom("lvwEquipe", i));
        filtre = true;
    }
    if (coche(nom("chkfiltreTypeLicence", i))) {
        pieceListe(clause, QStringLiteral(" AND tAthlete.TypeLicence IN "), nom("lvwTypeLicence", i));
        filtre = true;
    }
    if (coche(nom("chkFiltreStructure", i))) {
        pieceListe(clause,
                   coche(nom(optStructure, 0)) ? QStringLiteral(" AND tAthlete.NoLigue IN ")
                                               : QStringLiteral(" AND tAthlete.NoDept IN "),
                   nom("lvwStructure", i));
        filtre = true;
    }
    return filtre;
}

SqlStatement ConfigImpression::GetCodeFiltreImpression(PrintRequest &demande) const
{
    SqlStatement clause;
    auto ajouter = [&clause](const QString &sql, const QVariantList &params = {}) {
        clause.sql += sql;
        clause.params += params;
    };
    auto commentaire = [&](int i) {
        ajouter(QStringLiteral(" AND tEngagement_Individuel.Commentaire = ?"), {texte(nom("txtCommentaire", i))});
    };
    const QString nonRenseignes = QStringLiteral(" AND (Nom IS NULL OR Nom = '')");
    switch (m_demande.cadre) {
    case CadreImpression::ResultatsCourse: {
        bool filtre = false;
        if (typeGestionCourant() != 2) {
            const QString type = texte(nom("cboTypeParticipant", 0));
            if (!type.isEmpty()) {
                ajouter(QStringLiteral("TRUE AND TypeParticipant = ?"), {type});
                filtre = true;
            } else {
                ajouter(QStringLiteral("TRUE"));
            }
            const QString limite = texte(QStringLiteral("txtLimitePerf"));
            if (!limite.isEmpty() && m_objet) {
                const SqlStatement piece = m_objet->GetCodeFiltreLimitation(
                    m_demande, coche(nom("chkLimitePerf", 0)) ? kUniteTempsMaxi : kUnitePourcent, limite);
                if (!piece.sql.isEmpty())
                    ajouter(QStringLiteral(" AND ") + piece.sql, piece.params);
            }
        } else {
            ajouter(QStringLiteral("True"));
        }
        if (coche(nom("chkFiltreClassement", 0))) {
            // The teams entering the team ranking: the team's flag is
            // "Exclure du classement", so a set flag leaves it out. Kept set,
            // as the box's caption read the other way, the print listed
            // exactly the teams left out of the ranking. A result without a
            // team enters no ranking.
            ajouter(QStringLiteral(" AND tEquipe.NoEquipe IS NOT NULL AND COALESCE(ClassementEq, 0) = 0"));
            filtre = true;
        }
        if (coche(nom("chkFiltreCommentaire", 0))) {
            commentaire(0);
            filtre = true;
        }
        if (coche(nom("chkImprimeDossNR", 0))) {
            ajouter(nonRenseignes);
            filtre = true;
        }
        if (piecesResultats(clause, 0, "optSexe", "optStructure"))
            filtre = true;
        demande.resultats.filtreImp = filtre;
        return clause;
    }
    case CadreImpression::Resultats: {
        ajouter(QStringLiteral("True"));
        demande.resultats.filtreImp = piecesResultats(clause, 1, "optSexeResIndCompet", "optStructureResIndCompet");
        return clause;
    }
    case CadreImpression::Engagements: {
        const QString debut = texte(nom("txtPlageDeb", 3));
        if (!debut.trimmed().isEmpty())
            ajouter(QStringLiteral("Dossard >= ?"), {dossard(debut)});
        else
            ajouter(QStringLiteral("TRUE"));
        const QString fin = texte(nom("txtPlageFin", 3));
        if (!fin.trimmed().isEmpty())
            ajouter(QStringLiteral(" AND Dossard <= ?"), {dossard(fin)});
        const PickList &types = controle(nom("cboTypeParticipant", 3)).liste;
        if (types.selected >= 0)
            ajouter(QStringLiteral(" AND TypeParticipant = ?"), {types[types.selected].text});
        if (coche(nom("chkFiltreCommentaire", 3)))
            commentaire(3);
        if (coche(nom("chkImprimeDossNR", 3)))
            ajouter(nonRenseignes);
        demande.engagements.impFiltreSexe.clear();
        QString categories;
        if (coche(nom("chkFiltreCateg", 3))) {
            if (!coche(nom("optSexeEng", 0))) {
                const QString sexe = coche(nom("optSexeEng", 1)) ? QStringLiteral("M") : QStringLiteral("F");
                ajouter(QStringLiteral(" AND tAthlete.Sexe = ?"), {sexe});
                demande.engagements.impFiltreSexe = sexe;
            }
            pieceCategories(clause, nom("lvwCategorie", 3));
            // The heading names every ticked row, "TC" among them.
            categories = textesCoches(nom("lvwCategorie", 3)).join(QLatin1Char(','));
        }
        demande.engagements.impFiltreCategorie = categories;
        if (coche(nom("chkFiltreEq", 3)))
            pieceEquipes(clause, nom("lvwEquipe", 3));
        if (coche(nom("chkEngagSpecif", 2))) {
            // A fee or certificate never ticked is stored Null: unpaid, as
            // the lists print it ("Non").
            ajouter(QStringLiteral(" AND (COALESCE(CotisationPaye, 0) = 0 OR COALESCE(CertifMedicalFourni, 0) = 0 OR "
                                   "Invite <> 0 OR "
                                   "(tEngagement_Individuel.Commentaire IS NOT NULL AND "
                                   "tEngagement_Individuel.Commentaire <> ''))"));
        } else if (coche(nom("chkEngagSpecif", 4))) {
            ajouter(
                QStringLiteral(" AND TENGAGEMENT_INDIVIDUEL.NOENGAGEMENT IN (SELECT "
                               "TENGAGEMENT_INDIVIDUEL.NOENGAGEMENT FROM TENGAGEMENT_INDIVIDUEL LEFT JOIN TRESULTAT "
                               "ON TENGAGEMENT_INDIVIDUEL.NOENGAGEMENT = TRESULTAT.NOENGAGEMENT WHERE "
                               "TRESULTAT.NORESULTAT IS NULL)"));
        }
        return clause;
    }
    case CadreImpression::CourseDuree:
        ajouter(QStringLiteral("(Dossard >= ? AND Dossard <= ?)"),
                // Either bound may be left empty (0). One that is not its
                // digits alone ("40 km", "12.5 à") is refused, not read for
                // the number it begins with: that printed the laps of bibs
                // nobody asked for.
                {entierSaisi(texte(nom("txtDossardMin", 6))), entierSaisi(texte(nom("txtDossardMax", 6)))});
        return clause;
    case CadreImpression::Statistiques: {
        const PickList &types = controle(nom("cboTypeParticipant", 9)).liste;
        if (types.selected >= 0)
            ajouter(QStringLiteral(" AND tEquipe.TypeParticipant = ?"), {types[types.selected].text});
        return clause;
    }
    default:
        return clause;
    }
}

} // namespace qp::printing
