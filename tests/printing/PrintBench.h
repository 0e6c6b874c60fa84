/*
 * Closes the loop between engine, dialog model and printed object, so that a test can drive a
 * whole print cycle. ouvrir() gives the engine a request; the engine opens its options window,
 * which here records the call and sets up the model. agir() and jouer() then work the model's
 * controls, and a press of the print button sends the finished request to the object, where
 * recue() finds it. Whatever the set-up reads, such as the bench's fields or the object's answers,
 * must be set before ouvrir().
 */
#pragma once

// A working database, the print engine and the options dialog's model over
// doubles, and a small script language to act on the dialog's controls:
//   "check:chkFiltreCateg(0)"  "uncheck:..."  "option:optSexe(1)"
//   "text:txtLimitePerf=4500"  "tick:lvwCategorie(0)=SE"  "untick:..."  "select:cboFiltreIndiv=Filles"
//   "focusin:txtLimitePerf"  "focusout:txtLimitePerf"  "click:cmdActionResInd(2)"

#include "PrintDoubles.h"

#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "printing/ConfigImpression.h"
#include "printing/Impression.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <QTest>

namespace printtest
{

// The engine's windows reduced to the dialog's model.
class FenetresModele : public FenetresTest
{
public:
    // Not owned. BancImpression sets it right after creating the model, and it must be set before
    // the engine opens or closes its options, as both calls use it unchecked.
    ConfigImpression *modele = nullptr;
    void ouvrirOptions(Imprimable &objet, const PrintRequest &demande) override
    {
        FenetresTest::ouvrirOptions(objet, demande);
        modele->Init(objet, demande);
    }
    void fermerOptions() override
    {
        FenetresTest::fermerOptions();
        modele->CloseConfigImpression();
    }
};

struct BancImpression {
    // The order of the members matters, as they are destroyed from the last to the first: the
    // model goes before the engine and the database it refers to, and the folder is removed last,
    // after the database file in it is closed.
    QTemporaryDir dir;
    qp::Database db;
    qp::test::ScriptedInteraction ui;
    FenetresModele fenetres;
    std::unique_ptr<cImpression> moteur;
    std::unique_ptr<ConfigImpression> modele;
    ImprimableTest objet;
    // The request of the object: the test sets its kind and management type.
    ClasseImprimable classe = ClasseImprimable::cResultatInd;
    qp::reference::TypeGestion gestion = qp::reference::TypeGestion::Individuel;
    Portee portee = Portee::Competition;
    qint32 noCourse = 0; // the race of a results request
    // Stands for the stored points: the model's two callbacks below read and replace it, and
    // enregistrements counts the saves.
    qp::OrderedMap<qint32> pointsStockes;
    int enregistrements = 0;

    BancImpression()
    {
        const QString chemin = dir.filePath(QStringLiteral("Vindar.db"));
        qp::schema::createDatabase(chemin);
        db.open(chemin);
        // Lets a test insert only the rows it needs, for instance entries in an event 2 that has
        // no row of its own.
        db.exec("PRAGMA foreign_keys = OFF");
        // Inside SQL quotes a doubled quote is one quote, so the stored format is xxhxx'xx''.
        db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition, formatperf) VALUES (1, 'Cross', "
                "'xxhxx''xx''''')");
        // The third team's participant type holds both kinds of quote, and is bound as a value so
        // that it is stored exactly as written.
        db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe, typeparticipant) VALUES "
                "(12, 1, 'AC Paris', 1, 'CLUB'), (15, 1, 'US Ivry', 1, 'ENT'), (16, 1, 'Le Puy', 2, ?)",
                {QStringLiteral("O'N\"x")});
        // Event 1 has an entry of each team.
        db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) VALUES "
                "(1, 1, 'Cross')");
        db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noequipe) VALUES (1, 12), (1, 15), "
                "(1, 16)");
        moteur = std::make_unique<cImpression>(ui, dir.filePath(QStringLiteral("base/POSTEImpr.db")));
        moteur->setFenetres(&fenetres);
        modele = std::make_unique<ConfigImpression>(db, ui, *moteur);
        fenetres.modele = modele.get();
        modele->chargerPoints = [this] { return pointsStockes; };
        // Captures the bench itself, which therefore has to stay at one address for as long as the
        // model lives.
        modele->enregistrerPoints = [this](const qp::OrderedMap<qint32> &p) {
            pointsStockes = p;
            ++enregistrements;
            return true;
        };
    }

    // A request of the object on competition 1 (the entries of an event: on
    // event 1): the engine opens the dialog on its frame.
    void ouvrir(CadreImpression cadre, TypeImpression code = TypeImpression::ResultatIndCourse)
    {
        PrintRequest d = PrintRequest::of(code, gestion);
        d.cadre = cadre;
        d.classe = classe;
        // The entries of an event force the event scope, whatever portee says. For other codes the
        // test's own choice holds.
        d.portee = code == TypeImpression::EngagementEpreuve ? Portee::Epreuve : portee;
        d.noCompetition = 1;
        d.noEpreuve = 1;
        d.noCourse = noCourse;
        moteur->Imprime(objet, d);
    }
    // The request the object received at the last launch.
    const PrintRequest &recue() const { return objet.demandesRecues.last(); }

    const Controle &c(const QString &nom) const { return modele->controle(nom); }

    // Finds the first row with exactly this text, or answers -1 when there is none.
    qsizetype indexTexte(const QString &liste, const QString &texte) const
    {
        const qp::reference::PickList &l = c(liste).liste;
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l[i].text == texte)
                return i;
        return -1;
    }

    // The verb ends at the first colon and the name at the first equals sign; the rest is the
    // value and may contain either sign again. "tick:lvwCategorie(0)=SE" gives tick,
    // lvwCategorie(0) and SE, and "text:txtMarge(2)=" gives an empty value.
    void agir(const QString &action)
    {
        const QString verbe = action.section(QLatin1Char(':'), 0, 0);
        const QString reste = action.section(QLatin1Char(':'), 1);
        const QString nom = reste.section(QLatin1Char('='), 0, 0);
        const QString valeur = reste.section(QLatin1Char('='), 1);
        // A failed check leaves only this method: the test is marked as failed, but the actions
        // after it still run.
        QVERIFY2(modele->existe(nom), qPrintable(nom));
        if (verbe == QLatin1String("check"))
            modele->cocher(nom, true);
        else if (verbe == QLatin1String("uncheck"))
            modele->cocher(nom, false);
        else if (verbe == QLatin1String("option"))
            modele->choisir(nom);
        else if (verbe == QLatin1String("text"))
            modele->saisir(nom, valeur);
        else if (verbe == QLatin1String("tick") || verbe == QLatin1String("untick")) {
            const qsizetype i = indexTexte(nom, valeur);
            QVERIFY2(i >= 0, qPrintable(action));
            modele->cocherElement(nom, i, verbe == QLatin1String("tick"));
        } else if (verbe == QLatin1String("select")) {
            const qsizetype i = indexTexte(nom, valeur);
            QVERIFY2(i >= 0, qPrintable(action));
            modele->choisirElement(nom, i);
        } else if (verbe == QLatin1String("focusin"))
            modele->focusEntre(nom);
        else if (verbe == QLatin1String("focusout"))
            modele->focusQuitte(nom);
        else if (verbe == QLatin1String("click"))
            modele->cliquer(nom);
        else
            QFAIL(qPrintable(QStringLiteral("action inconnue ") + action));
    }

    void jouer(const QStringList &actions)
    {
        for (const QString &a : actions)
            agir(a);
    }

    // The texts come in the list's own order, not in the order in which they were ticked.
    QStringList coches(const QString &liste) const
    {
        QStringList out;
        for (const qp::reference::PickItem &item : c(liste).liste.items())
            if (item.checked)
                out << item.text;
        return out;
    }
};

} // namespace printtest
