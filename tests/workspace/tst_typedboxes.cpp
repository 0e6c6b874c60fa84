// The typed boxes that are not grid cells, swept as the grid cells are: the
// line edits, editable combos and spin boxes of every window and dialog of
// the program, and of every page of the competition window, each window
// opened as a user opens it and its boxes found by walking its widgets (so
// that a box or a window added later is swept without being named). The
// hostile values of the grids, and ".5", "12." and "0000000000045", are
// typed over each box's text (selected with Ctrl+A as a user selects it);
// the box is left with Tab, and what the user does to keep it is done
// ("Enregistrer", OK, the print's launch); then what the window kept is
// checked: in the base, in the settings, and what the print was launched
// with. Each box is also ended the other ways a user ends it (Enter, on a
// dialog's default button or not, Escape, the window kept by a control or a
// shortcut that takes no focus) and each editable list pasted into, with
// the few values that tell a rule bypassed, against the same rule.
//
// A number, time, bib or year is its digits alone (a decimal one decimal
// part, digits on both sides); anything else is refused and told, the
// stored value kept; a time of zero is no time; a value refused is not saved
// by a later "Enregistrer"; blanks alone are an empty box. Where a window's
// own rule gives a typed value a meaning of its own, that case is named
// alone below.

#include "core/Performance.h"
#include "core/ProgramSettings.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "grid/ui/GridView.h"
#include "jury/ui/FenetreJury.h"
#include "model/competition/FormState.h"
#include "model/competition/cCompetition.h"
#include "model/races/cCourse.h"
#include "platform/Database.h"
#include "printing/ConfigImpression.h"
#include "printing/PrintRequest.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetreFiltreResultat.h"
#include "printing/ui/FenetresQt.h"
#include "qualification/ui/FenetreQualifiable.h"
#include "reference/ui/CategoryWindow.h"
#include "shell/Application.h"
#include "shell/CommandesImpression.h"
#include "shell/ErrorDialog.h"
#include "shell/FenetreRecord.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "shell/OpenDialog.h"
#include "shell/SplashWindow.h"
#include "testsupport/BancSaisie.h"
#include "testsupport/GridTyping.h"
#include "testsupport/ProgramRun.h"
#include "timing/ui/ChronoWindow.h"
#include "workspace/Commandes.h"
#include "workspace/PopupMenus.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/FenetreGestionRecord.h"
#include "workspace/ui/FenetrePodium.h"
#include "workspace/ui/FormBinding.h"
#include "workspace/ui/FormPanel.h"
#include "workspace/ui/RechercheAthleteDialog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <typeinfo>

using namespace qp;
using namespace qp::test;

namespace
{

// --- The boxes ---------------------------------------------------------------

// The line a box is typed into: its own, an editable combo's or a spin box's.
QLineEdit *ligneDe(QWidget *boite)
{
    if (auto *c = qobject_cast<QComboBox *>(boite))
        return c->lineEdit();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(boite))
        return s->findChild<QLineEdit *>();
    return qobject_cast<QLineEdit *>(boite);
}

bool dansUneGrille(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const grid::ui::GridView *>(w))
            return true;
    return false;
}

// A widget's step in a path: its name, or its class and rank among its
// parent's children of that class.
QString etape(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    // A page of a stack by its place in the stack (the stack raises the
    // page it shows, which reorders its children).
    if (auto *pile = qobject_cast<const QStackedWidget *>(w->parentWidget()))
        return QStringLiteral("page#%1").arg(pile->indexOf(const_cast<QWidget *>(w)));
    const QString classe = QString::fromLatin1(w->metaObject()->className());
    int rang = 0;
    if (const QWidget *parent = w->parentWidget())
        for (const QObject *o : parent->children()) {
            if (o == w)
                break;
            if (o->isWidgetType() && QString::fromLatin1(o->metaObject()->className()) == classe)
                ++rang;
        }
    return classe + QLatin1Char('#') + QString::number(rang);
}

QString chemin(const QWidget *boite, const QWidget *fenetre)
{
    QStringList etapes;
    for (const QWidget *w = boite; w && w != fenetre; w = w->parentWidget())
        etapes.prepend(etape(w));
    return etapes.join(QLatin1Char('/'));
}

// The box of that path in the window, its tab shown as a user shows it.
QWidget *trouver(QWidget *fenetre, const QString &voie)
{
    QWidget *w = fenetre;
    for (const QString &pas : voie.split(QLatin1Char('/'))) {
        QWidget *suivant = nullptr;
        for (QObject *o : w->children())
            if (auto *enfant = qobject_cast<QWidget *>(o); enfant && etape(enfant) == pas) {
                suivant = enfant;
                break;
            }
        if (!suivant)
            return nullptr;
        if (auto *pile = qobject_cast<QStackedWidget *>(w))
            if (auto *onglets = qobject_cast<QTabWidget *>(pile->parentWidget()))
                onglets->setCurrentWidget(suivant);
        w = suivant;
    }
    return w;
}

// A box a user types into, shown in the window as it stands.
bool saisissable(QWidget *boite, QWidget *fenetre)
{
    QLineEdit *e = ligneDe(boite);
    return e && boite->isVisibleTo(fenetre) && boite->isEnabled() && !e->isReadOnly();
}

// Every typed box of the window as it stands, each tab of its tab widgets
// shown in turn: their paths.
QStringList boites(QWidget *fenetre)
{
    QStringList out;
    const auto prendre = [&] {
        for (QLineEdit *e : fenetre->findChildren<QLineEdit *>()) {
            QWidget *boite = e;
            if (auto *c = qobject_cast<QComboBox *>(e->parentWidget()))
                boite = c;
            else if (auto *s = qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                boite = s;
            if (dansUneGrille(boite) || !saisissable(boite, fenetre))
                continue;
            if (const QString voie = chemin(boite, fenetre); !out.contains(voie))
                out << voie;
        }
    };
    prendre();
    for (QTabWidget *onglets : fenetre->findChildren<QTabWidget *>()) {
        if (!onglets->isVisibleTo(fenetre))
            continue;
        const int courant = onglets->currentIndex();
        for (int i = 0; i < onglets->count(); ++i) {
            onglets->setCurrentIndex(i);
            prendre();
        }
        onglets->setCurrentIndex(courant);
    }
    return out;
}

// The boxes of those paths that are editable lists with items.
QStringList listesDe(QWidget *fenetre, const QStringList &voies)
{
    QStringList out;
    for (const QString &voie : voies)
        if (auto *c = qobject_cast<QComboBox *>(trouver(fenetre, voie)); c && c->isEditable() && c->count() > 0)
            out << voie;
    return out;
}

// The last step of a path: the box's own name.
QString nomBoite(const QString &voie)
{
    return voie.section(QLatin1Char('/'), -1);
}

// The first push button shown and enabled with that caption, clicked: with
// the mouse, which takes the focus to it, or (`sansFocus`) as a control that
// takes no focus or a shortcut presses it, the box typed into keeping the
// focus.
bool cliquerBouton(QWidget *fenetre, const QString &legende, bool sansFocus = false)
{
    if (!fenetre->isVisible())
        return false;
    for (QPushButton *b : fenetre->findChildren<QPushButton *>())
        if (b->isVisibleTo(fenetre) && b->isEnabled() && b->text().remove(QLatin1Char('&')) == legende) {
            if (sansFocus)
                b->click();
            else
                QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
            return true;
        }
    return false;
}

// The ways a box is ended: left with Tab; Enter or Escape, the box keeping
// the focus; nothing (the window kept by a control that takes no focus);
// pasted into with Ctrl+V, V or Ctrl let go first, then left with Tab.
enum class Fin { Tab, Entree, Echap, SansFocus, ColleLettreDabord, ColleCtrlDabord };

QString nomFin(Fin fin)
{
    switch (fin) {
    case Fin::Tab:
        return QStringLiteral("Tab");
    case Fin::Entree:
        return QStringLiteral("Entrée");
    case Fin::Echap:
        return QStringLiteral("Échap");
    case Fin::SansFocus:
        return QStringLiteral("gardé sans quitter");
    case Fin::ColleLettreDabord:
        return QStringLiteral("collé, V lâché d'abord");
    case Fin::ColleCtrlDabord:
        return QStringLiteral("collé, Ctrl lâché d'abord");
    }
    return {};
}

bool colle(Fin fin)
{
    return fin == Fin::ColleLettreDabord || fin == Fin::ColleCtrlDabord;
}

// Ctrl and a letter pressed, then let go in that order or the other.
void avecCtrl(QWidget *w, Qt::Key lettre, bool ctrlDabord)
{
    QTest::keyPress(w, Qt::Key_Control);
    QTest::keyPress(w, lettre, Qt::ControlModifier);
    if (ctrlDabord) {
        QTest::keyRelease(w, Qt::Key_Control);
        QTest::keyRelease(w, lettre);
    } else {
        QTest::keyRelease(w, lettre, Qt::ControlModifier);
        QTest::keyRelease(w, Qt::Key_Control);
    }
}

// The value pasted into a list that stands for one of its items: the last
// one that is not its text.
const QString kUnElement = QStringLiteral("[un élément de la liste]");

// The class a widget is made of, by its C++ type (a class declared without
// the meta-object's macro included), without its namespaces.
QString classeDe(const QWidget &w)
{
    int etat = 0;
    std::unique_ptr<char, void (*)(void *)> nom(abi::__cxa_demangle(typeid(w).name(), nullptr, nullptr, &etat),
                                                std::free);
    const QString complet = QString::fromLatin1(etat == 0 && nom ? nom.get() : typeid(w).name());
    return complet.section(QLatin1Char('<'), 0, 0).section(QStringLiteral("::"), -1);
}

// The classes declared in the files of a folder and what each derives from
// (names without their namespaces or template arguments).
QHash<QString, QSet<QString>> classesDeclarees(const QString &dossier, const QStringList &filtres)
{
    static const QRegularExpression classe(
        QStringLiteral(R"(\b(?:class|struct)\s+(?:Q_[A-Z_]+\s+)?(\w+)\s*(?:final\s*)?:\s*([^{;()]*)\{)"));
    QHash<QString, QSet<QString>> out;
    QDirIterator it(dossier, filtres, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texte = QString::fromUtf8(f.readAll());
        for (auto m = classe.globalMatch(texte); m.hasNext();) {
            const QRegularExpressionMatch c = m.next();
            for (QString base : c.captured(2).split(QLatin1Char(','))) {
                base = base.section(QLatin1Char('<'), 0, 0).trimmed();
                base = base.section(QRegularExpression(QStringLiteral("\\s+")), -1).section(QStringLiteral("::"), -1);
                if (!base.isEmpty())
                    out[c.captured(1)].insert(base);
            }
        }
    }
    return out;
}

// --- The windows ---------------------------------------------------------------

using Corps = std::function<void(QWidget *)>;

// A window as the sweep reaches it: `avec` opens it as the user does, runs
// the body on it (on null when it did not open) and closes it;
// `enregistrer` does what the user does to keep what he typed (none for a
// window that keeps nothing), by the mouse or without the focus leaving the
// box; `lu` answers what the window reads of its boxes when it is not kept
// in the base or the settings (the print's request: before anything is
// typed, and once kept what the print was launched with), each value under
// a name.
struct Fenetre {
    QString nom;
    std::function<void(const Corps &)> avec;
    std::function<void(QWidget *, bool sansFocus)> enregistrer;
    std::function<QVariantMap(QWidget *, bool garde)> lu;
    QStringList boites; // its typed boxes, walked when it was first opened
    QStringList listes; // those of them that are editable lists with items
    bool ouverte = false;
    // A page of the competition window, where Escape does nothing and Ctrl
    // with a letter reaches no box.
    bool page = false;
    QString classe;           // the class of the window (of the page) shown
    bool dansLEspace = false; // a window of the main window's area
    bool grille = false;      // it shows a grid with a row to type into
    // A print dialog: what opens it.
    struct Impression {
        qint32 no = 0;
        QString cle;
        QString commande;
        bool variante = false;
        QStringList deplies;
    } base;
};

// A modal dialog opened by `ouvrir`: the body runs inside it, once it is
// shown (on null when `ouvrir` showed none).
void avecModal(const std::function<void()> &ouvrir, const Corps &corps)
{
    auto fait = std::make_shared<bool>(false);
    auto attendre = std::make_shared<std::function<void()>>();
    *attendre = [fait, corps, attendre] {
        if (*fait)
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(0, qApp, *attendre);
            return;
        }
        *fait = true;
        // Closed by the body (Escape), it may be gone.
        const QPointer<QWidget> garde = modal;
        corps(modal);
        if (auto *d = qobject_cast<QDialog *>(garde.data()); d && d->isVisible())
            d->reject();
    };
    QTimer::singleShot(0, qApp, *attendre);
    ouvrir();
    if (!*fait) {
        *fait = true;
        corps(nullptr);
    }
    *attendre = {};
}

// The printed object of a print dialog as the sweep opens it: the object
// the command gave answers the dialog, and the request the launch hands it
// is kept; nothing is printed.
class ImpressionNotee : public printing::Imprimable
{
public:
    printing::Imprimable *reel = nullptr;
    std::optional<printing::PrintRequest> lancee;

    reports::ReportDesign *Imprime(printing::cImpression &, const printing::PrintRequest &demande) override
    {
        lancee = demande;
        return nullptr;
    }
    qint32 GetMaxPlace(const printing::PrintRequest &d) const override { return reel->GetMaxPlace(d); }
    bool EpreuveDuree(const printing::PrintRequest &d) const override { return reel->EpreuveDuree(d); }
    QList<printing::FiltreIndiv> GetFiltre(const printing::PrintRequest &d) const override
    {
        return reel->GetFiltre(d);
    }
    QList<printing::FiltreNomme> GetFiltreEquipe(const printing::PrintRequest &d) const override
    {
        return reel->GetFiltreEquipe(d);
    }
    QVariant GetMinDossard(const printing::PrintRequest &d) const override { return reel->GetMinDossard(d); }
    QVariant GetMaxDossard(const printing::PrintRequest &d) const override { return reel->GetMaxDossard(d); }
    std::optional<QList<reference::CategorieListee>>
    GetCategoriesEpreuve(const printing::PrintRequest &d) const override
    {
        return reel->GetCategoriesEpreuve(d);
    }
    void MyGetListeCourse(const printing::PrintRequest &d, reference::PickList &liste) const override
    {
        reel->MyGetListeCourse(d, liste);
    }
    SqlStatement GetCodeFiltreLimitation(const printing::PrintRequest &d, const QString &type,
                                         const QString &limite) const override
    {
        return reel->GetCodeFiltreLimitation(d, type, limite);
    }
};

// What the print reads of its dialog: the values of its filter, the press
// counts, the last place and the margins, as a launch would read them now
// (`lancee` none), or as the launch read them.
QVariantMap luParLImpression(printing::ConfigImpression &modele, const printing::PrintRequest *lancee = nullptr)
{
    QVariantMap out;
    try {
        const printing::PrintRequest d = lancee ? *lancee : modele.demandeComplete();
        for (qsizetype i = 0; i < d.filtre.params.size(); ++i)
            out.insert(QStringLiteral("filtre %1").arg(i), d.filtre.params[i]);
        out.insert(QStringLiteral("nombre d'athlètes"), d.resultats.impNbAthlete);
        out.insert(QStringLiteral("nombre d'équipes"), d.resultats.impNbEquipe);
        out.insert(QStringLiteral("place maxi"), d.resultats.impPlaceMax);
    } catch (const Error &e) {
        out.insert(QStringLiteral("refus"), e.description());
    }
    for (int i = 0; i < 4; ++i) {
        const QString nom = QStringLiteral("txtMarge(%1)").arg(i);
        if (!modele.existe(nom))
            continue;
        if (const std::optional<double> cm = printing::ConfigImpression::lireMarge(modele.controle(nom).texte))
            out.insert(nom, *cm);
        else
            out.insert(QStringLiteral("refus"), nom);
    }
    return out;
}

// --- What a case leaves ---------------------------------------------------------

// A value kept: in the base ("table.field"), the settings or what the
// print reads, with its type.
struct Garde {
    QString ou;
    QVariant avant;
    QVariant apres;
    enum Genre { Nombre, Decimal, Texte, Date, Autre } genre = Autre;
    bool jumeauTemps = false; // a time's text beside its number, or that number
    bool ligne = false;       // a row added or removed
};

QString decrire(const Garde &g)
{
    if (g.ligne)
        return g.ou;
    return QStringLiteral("%1 « %2 » → « %3 »")
        .arg(g.ou, g.avant.isNull() ? QStringLiteral("Null") : g.avant.toString().left(24),
             g.apres.isNull() ? QStringLiteral("Null") : g.apres.toString().left(24));
}

// What the case left: the box before and after, the boxes shown, what was kept.
struct Issue {
    bool atteinte = false;
    QString texte;             // what was typed or pasted
    bool dansLEspace = false;  // a box of the competition window, which no Ctrl+V reaches
    bool colle = false;        // pasted into
    bool fermee = false;       // the box gone with its window (Escape, Enter)
    QStringList elementsApres; // the list's items once the case is over
    QString montreGarde;       // the box's text once the window was kept
    Fin fin = Fin::Tab;
    // A print of a race's results: its best performance and whether the
    // race is run over a fixed duration (a percentage limit scales them).
    std::optional<qint64> meilleurePerf;
    bool courseEnDuree = false;
    QString montreAvant; // the box's text before it was typed over
    QString montreEntre; // its text once it has the focus
    QString tenu;        // its text once typed, when it was left
    QString montreApres; // its text once left
    int longueurMax = 32767;
    QStringList elements; // an editable combo's list
    QStringList ditEnQuittant;
    QStringList ditEnGardant;
    QList<Garde> gardes; // every value kept, the plain keeping's own left out
    QString illisible;   // values stored that do not read whole
};

QStringList textesDits(ScriptedInteraction &ui, qsizetype depuis, qsizetype depuisErreurs)
{
    QStringList out;
    for (qsizetype i = depuis; i < ui.messages.size(); ++i)
        out << ui.messages[i].text;
    for (qsizetype i = depuisErreurs; i < ui.errorDialogs.size(); ++i)
        out << ui.errorDialogs[i].message;
    return out;
}

bool ressembleTemps(const QString &s)
{
    static const QRegularExpression temps(QStringLiteral("^[0-9]+(h|'|:)"));
    return temps.match(s.trimmed()).hasMatch();
}

// A typed time's number: a decimal part rounded to the whole seconds, a
// half to the even neighbour.
double tempsArrondi(const QString &t)
{
    return std::nearbyint(lireNombre(t));
}

// The digits of a text read as one number (a time's text), none without digits.
std::optional<qint64> chiffres(const QString &s)
{
    QString c;
    for (const QChar ch : s)
        if (ch.isDigit())
            c += ch;
    if (c.isEmpty() || c.size() > 15)
        return std::nullopt;
    return c.toLongLong();
}

// The kind of a setting, or of a part of one parted by "_" (its rank from
// 1), from what it holds: the days and months of the season's start and of
// the category change, the year of the competitions to open, a leg's
// distance in metres and a placing table's points are numbers; the others
// texts (folders, pictures, codes, a leg's name).
Garde::Genre genreReglage(const QString &nom, qsizetype partie)
{
    static const QStringList nombres{QStringLiteral("DebutSaison_Jour"), QStringLiteral("DebutSaison_Mois"),
                                     QStringLiteral("ChgtCateg_Jour"),   QStringLiteral("ChgtCateg_Mois"),
                                     QStringLiteral("Ouvrir_Annee"),     QStringLiteral("IntervalMaj"),
                                     QStringLiteral("TailleBdd"),        QStringLiteral("TailleMaxDecompression")};
    if (nombres.contains(nom, Qt::CaseInsensitive))
        return Garde::Nombre;
    if (nom.endsWith(QLatin1String("_Ekiden"), Qt::CaseInsensitive))
        return partie == 2 ? Garde::Nombre : Garde::Texte;
    if (nom.endsWith(QLatin1String("_PT"), Qt::CaseInsensitive))
        return Garde::Nombre;
    return Garde::Texte;
}

// The limit a percentage of the best performance gives, by the rule: a
// time's seconds (its last two digits, the two before minutes, the rest
// hours) scaled and rounded to the second, a half to the even one, written
// back as hhmmss; over a fixed duration the distance scaled and rounded the
// same way. None beyond 32 bits.
std::optional<qint64> limitePourcent(qint64 meilleure, double pourcent, bool duree)
{
    const auto arrondi = [](double x) { return static_cast<qint64>(std::nearbyint(x)); };
    qint64 n = 0;
    if (duree) {
        n = arrondi(pourcent / 100.0 * double(meilleure));
    } else {
        const qint64 secondes = meilleure % 100 + (meilleure / 100 % 100) * 60 + meilleure / 10000 * 3600;
        const qint64 t = arrondi(double(secondes) * (pourcent / 100.0));
        n = t / 3600 * 10000 + t % 3600 / 60 * 100 + t % 60;
    }
    if (n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return n;
}

// --- Two workstations ----------------------------------------------------------

// The value typed that changes what a box shows: another item of its list,
// the day after its date, its last digit or letter changed, "12" in an empty
// box.
const QString kValeurChangee = QStringLiteral("[sa valeur changée]");

QString valeurChangee(QWidget *boite)
{
    const QString t = ligneDe(boite)->text();
    if (auto *liste = qobject_cast<QComboBox *>(boite); liste && liste->count() > 1)
        return kUnElement;
    static const QRegularExpression date(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    if (const QRegularExpressionMatch m = date.match(t.trimmed()); m.hasMatch()) {
        const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
        return (d.isValid() ? d.addDays(d.day() < 28 ? 1 : -1) : QDate(2024, 5, 2))
            .toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (t.trimmed().isEmpty())
        return QStringLiteral("12");
    QString v = t;
    for (qsizetype i = v.size() - 1; i >= 0; --i) {
        if (v[i].isDigit()) {
            v[i] = v[i] == QLatin1Char('9') ? QLatin1Char('8') : QChar(v[i].unicode() + 1);
            return v;
        }
    }
    for (qsizetype i = v.size() - 1; i >= 0; --i) {
        if (v[i].isLetter()) {
            const bool a = v[i].toLower() == QLatin1Char('a');
            const QChar n = a ? QLatin1Char('e') : QLatin1Char('a');
            v[i] = v[i].isUpper() ? n.toUpper() : n;
            return v;
        }
    }
    return v + QStringLiteral("1");
}

// A value the other workstation writes into a field: none the row held nor
// the one this workstation types, of the field's type and size.
QVariant valeurDAutrePoste(const schema::FieldDef &f, const QVariant &avant, const QVariant &tapee)
{
    using schema::FieldType;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        for (const char *c : {"Poste2", "Poste3", "P2", "P3", "Q", "R"}) {
            const QString v = f.size > 0 ? QString::fromLatin1(c).left(f.size) : QString::fromLatin1(c);
            if (v != avant.toString() && v != tapee.toString())
                return v;
        }
        return QStringLiteral("Z");
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        qint64 n = (avant.isNull() ? 0 : avant.toLongLong()) + 3;
        if (f.type == FieldType::Byte)
            n %= 200;
        if (!tapee.isNull() && n == tapee.toLongLong())
            ++n;
        return n;
    }
    case FieldType::Double: {
        double n = (avant.isNull() ? 0 : avant.toDouble()) + 3;
        if (!tapee.isNull() && n == tapee.toDouble())
            n += 1;
        return n;
    }
    case FieldType::Date: {
        QDate d = QDate::fromString(avant.toString().left(10), Qt::ISODate);
        if (!d.isValid())
            d = QDate(2024, 5, 1);
        QDate v = d.addDays(2);
        if (v.toString(Qt::ISODate) == tapee.toString().left(10))
            v = d.addDays(3);
        return v.toString(Qt::ISODate);
    }
    case FieldType::Boolean:
        return Database::fromStored(avant) ? 0 : -1;
    }
    return {};
}

// The scenarios of the other workstation.
const QStringList kScenarios{QStringLiteral("même champ"), QStringLiteral("autre champ"),
                             QStringLiteral("ligne supprimée"), QStringLiteral("ligne reliée ailleurs")};

bool ditParUnAutrePoste(const QString &t)
{
    return t.contains(QStringLiteral("autre poste"));
}

// --- The program ----------------------------------------------------------------

struct Banc : BancCompetitions {
    std::unique_ptr<Instantane> instantane;
    QMap<QString, QString> reglages0;
    StartupSettings copies0;
    QList<Fenetre> fenetres;
    // The classes of the widgets of every window opened.
    QSet<QString> classesVues;
    // The pages taken (their class and boxes), and the boxes of each page.
    QSet<QString> pagesVues;
    QHash<QString, QSet<QString>> boitesDesPages;
    // What an empty box comes to, by window and box.
    QHash<QString, QString> vides;
    // The ticks of the print dialog as it first showed them.
    QHash<QString, bool> cochesPropres;
    QHash<QString, QString> textesPropres;
    // What a window keeps when nothing is typed: left out of every case's.
    QHash<QString, QList<Garde>> gardesDeBase;
    // The object of the print dialogs the sweep types into.
    ImpressionNotee notee;
    // The boxes that write a row the window read, with what they write.
    struct Ecriture {
        int fenetre = 0;
        QString voie;
        QString valeur; // what is typed (kValeurChangee, "Rennes", "12")
        QString table;
        qint64 rowid = 0;
        QString champ;          // the box's field
        QStringList ecrits;     // every field the window wrote on that row
        QVariant stocke;        // what it stored there
        bool fermeture = false; // closing the window answering Oui keeps it too
    };
    QList<Ecriture> ecritures;
    bool ecrituresTrouvees = false;

    ~Banc() { app.reset(); }

    ProgramSettings &reglages() { return app->context().settings; }
    QMap<QString, QString> lireReglages()
    {
        QMap<QString, QString> out;
        Settings &s = reglages().store();
        for (const QString &n : s.names())
            out.insert(n, s.raw(n));
        return out;
    }

    // The base, the settings and the workspace as the fixture left them
    // (`leger`: the case left no trace, the workspace stays as it is).
    void remettre(bool leger = false)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->isModal())
                d->reject();
        // The print dialog a window was reached through (the label formats).
        if (printing::DialogueImpression *d = app->fenetresImpression()->dialogue(); d && d->isVisible())
            d->reject();
        // The windows closed are gone, as after the user's action.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws().abandonnerPage();
        bool change = instantane->restaurer();
        if (const QMap<QString, QString> maintenant = lireReglages(); maintenant != reglages0) {
            QList<QPair<QString, QString>> valeurs;
            for (auto it = reglages0.cbegin(); it != reglages0.cend(); ++it)
                valeurs.append({it.key(), it.value()});
            QVERIFY(reglages().store().writeMany(maintenant.keys(), valeurs));
            change = true;
        }
        reglages().startup = copies0;
        // The workspace closed: its objects and the states of its pages are
        // made again from the base when a window opens it.
        if (change || !leger)
            ws().Unload();
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        instantane->restaurer();
        ui.messages.clear();
        ui.errorDialogs.clear();
    }

    // Every value the case kept: in the base, the settings and what the
    // window reads of its boxes.
    QList<Garde> gardes(const QVariantMap &luAvant, const QVariantMap &luApres)
    {
        QList<Garde> out;
        const QList<Changement> changements = instantane->changements();
        for (const Changement &c : changements) {
            if (c.table == QLatin1String("sqlite_sequence"))
                continue;
            const QString ligne = QStringLiteral("%1 #%2").arg(c.table).arg(c.ligne);
            if (c.otee) {
                out.append({.ou = ligne + QStringLiteral(" ôtée"), .ligne = true});
                continue;
            }
            // A row added: each value it holds.
            QList<std::pair<QString, QVariant>> valeurs{{c.champ, c.apres}};
            if (c.ajoutee) {
                valeurs.clear();
                QSqlQuery q =
                    db().query(QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = ?").arg(c.table), {c.ligne});
                if (q.next())
                    for (int i = 0; i < q.record().count(); ++i)
                        if (!q.value(i).isNull())
                            valeurs.append({q.record().fieldName(i), q.value(i)});
            }
            for (const auto &[champ, apres] : valeurs) {
                Garde g{.ou = QStringLiteral("%1.%2").arg(c.table, champ), .avant = c.avant, .apres = apres};
                const QString nomChamp = champ;
                const schema::TableDef *td = schema::catalogue().table(c.table);
                const schema::FieldDef *f = td ? td->field(nomChamp) : nullptr;
                if (f) {
                    using schema::FieldType;
                    switch (f->type) {
                    case FieldType::Byte:
                    case FieldType::Integer:
                    case FieldType::Long:
                        g.genre = Garde::Nombre;
                        break;
                    case FieldType::Double:
                        g.genre = Garde::Decimal;
                        break;
                    case FieldType::Text:
                    case FieldType::Memo:
                        g.genre = Garde::Texte;
                        break;
                    case FieldType::Date:
                        g.genre = Garde::Date;
                        break;
                    case FieldType::Boolean:
                        g.genre = Garde::Autre;
                        break;
                    }
                    // A time's text and its number, side by side.
                    const QString nom = f->name.toLower();
                    g.jumeauTemps = (nom.endsWith(QLatin1Char('n')) && td->field(nom.chopped(1))) ||
                                    td->field(nom + QLatin1Char('n'));
                }
                out.append(g);
            }
        }
        const QMap<QString, QString> r = lireReglages();
        // A setting that holds several values parted by "_" (a leg's name
        // and distance): each part its own value, of the kind the setting is.
        for (auto it = r.cbegin(); it != r.cend(); ++it) {
            const QStringList avant = reglages0.value(it.key()).split(QLatin1Char('_'));
            const QStringList apres = it.value().split(QLatin1Char('_'));
            for (qsizetype i = 0; i < std::max(avant.size(), apres.size()); ++i)
                if (avant.value(i) != apres.value(i))
                    out.append({.ou = QStringLiteral("réglage %1 (%2)").arg(it.key()).arg(i + 1),
                                .avant = avant.value(i),
                                .apres = apres.value(i),
                                .genre = genreReglage(it.key(), i + 1)});
        }
        for (auto it = luApres.cbegin(); it != luApres.cend(); ++it)
            if (!luAvant.contains(it.key()) || luAvant.value(it.key()) != it.value()) {
                const QVariant &v = it.value();
                const bool nombre = v.typeId() != QMetaType::QString;
                out.append({.ou = QStringLiteral("lu ") + it.key(),
                            .avant = luAvant.value(it.key()),
                            .apres = v,
                            .genre = !nombre                           ? Garde::Texte
                                     : v.typeId() == QMetaType::Double ? Garde::Decimal
                                                                       : Garde::Nombre});
            }
        return out;
    }

    // What the values stored by the case hold that does not read whole.
    QString illisibles(const QSet<QString> &tapes)
    {
        QStringList fautes;
        for (const Changement &c : instantane->changements()) {
            if (c.otee || c.table == QLatin1String("sqlite_sequence"))
                continue;
            const schema::TableDef *td = schema::catalogue().table(c.table);
            if (!td)
                continue;
            QSqlQuery q = db().query(QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = ?").arg(c.table), {c.ligne});
            if (!q.next())
                continue;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                if (!c.ajoutee && r.fieldName(i).compare(c.champ, Qt::CaseInsensitive) != 0)
                    continue;
                const schema::FieldDef *f = td->field(r.fieldName(i));
                if (!f)
                    continue;
                const bool tape = tapes.contains(c.table + QLatin1Char('.') + f->name.toLower());
                if (const QString faute = valeurIllisible(*f, q.value(i), tape, tape); !faute.isEmpty())
                    fautes << QStringLiteral("%1.%2 : %3").arg(c.table, f->name, faute);
            }
        }
        return fautes.join(QStringLiteral("; "));
    }

    // The case: the box of that path typed over with `valeur` (nothing
    // typed without one), or pasted into, ended the way given, and the
    // window kept as the user keeps it: after Tab with the mouse, else
    // without the focus leaving the box.
    Issue jouer(const Fenetre &f, const QString &voie, const std::optional<QString> &valeur, bool choixParCode = false,
                Fin fin = Fin::Tab)
    {
        Issue is;
        QVariantMap luAvant;
        QVariantMap luApres;
        f.avec([&](QWidget *w) {
            if (!w)
                return;
            QWidget *boite = voie.isEmpty() ? nullptr : trouver(w, voie);
            if (!voie.isEmpty() && (!boite || !saisissable(boite, w)))
                return;
            const QPointer<QWidget> fenetre = w;
            is.atteinte = true;
            if (f.lu) {
                luAvant = f.lu(w, false);
                const qint32 course = app->fenetresImpression()->modele().demande().noCourse;
                const QVariant meilleure = scalar("SELECT MIN(performancen) FROM tResultat WHERE nocourse = ? AND "
                                                  "performancen IS NOT NULL AND performancen <> 99999999",
                                                  {course});
                if (!meilleure.isNull())
                    is.meilleurePerf = meilleure.toLongLong();
                is.courseEnDuree = scalar("SELECT epreuveduree FROM tCourse WHERE nocourse = ?", {course}).toInt() != 0;
            }
            const qsizetype messages = ui.messages.size();
            const qsizetype erreurs = ui.errorDialogs.size();
            if (boite && valeur) {
                QPointer<QLineEdit> e = ligneDe(boite);
                is.montreAvant = e->text();
                is.longueurMax = e->maxLength();
                if (auto *c = qobject_cast<QComboBox *>(boite))
                    for (int i = 0; i < c->count(); ++i)
                        is.elements << c->itemText(i);
                for (QWidget *x = boite; x && !is.dansLEspace; x = x->isWindow() ? nullptr : x->parentWidget())
                    is.dansLEspace = qobject_cast<workspace::CompetitionWindow *>(x) != nullptr;
                is.texte = *valeur;
                if (is.texte == kUnElement) {
                    is.texte.clear();
                    for (const QString &el : is.elements)
                        if (!el.trimmed().isEmpty() && el != is.montreAvant)
                            is.texte = el;
                }
                w->activateWindow();
                QApplication::setActiveWindow(w->window());
                e->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                if (e)
                    is.montreEntre = e->text();
                // Typed over its text, as a user selects it and types;
                // emptied with Backspace.
                if (e && choixParCode)
                    e->selectAll();
                else if (e)
                    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                is.colle = colle(fin);
                is.fin = fin;
                if (e && colle(fin)) {
                    QApplication::clipboard()->setText(is.texte);
                    avecCtrl(e, Qt::Key_V, fin == Fin::ColleCtrlDabord);
                } else if (e) {
                    // An empty value is an edit that ends empty; the box's
                    // own text typed again is an edit that ends as it was.
                    taperTexte(e, choixParCode || is.texte.isEmpty() ? is.texte + QLatin1Char('x') : is.texte);
                    if (choixParCode || is.texte.isEmpty())
                        QTest::keyClick(e, Qt::Key_Backspace);
                }
                if (e)
                    is.tenu = e->text();
                if (e && (fin == Fin::Tab || colle(fin)))
                    QTest::keyClick(e, Qt::Key_Tab);
                else if (e && fin == Fin::Entree)
                    QTest::keyClick(e, Qt::Key_Return);
                else if (e && fin == Fin::Echap)
                    QTest::keyClick(e, Qt::Key_Escape);
                QCoreApplication::processEvents();
                is.montreApres = e ? e->text() : QString();
                is.ditEnQuittant = textesDits(ui, messages, erreurs);
            }
            const qsizetype messages2 = ui.messages.size();
            const qsizetype erreurs2 = ui.errorDialogs.size();
            // Escape or Enter may have closed the window.
            if (f.enregistrer && fenetre)
                f.enregistrer(fenetre, fin != Fin::Tab && !colle(fin));
            QCoreApplication::processEvents();
            if (boite && valeur) {
                // Not left, the box is seen once the window is kept.
                QLineEdit *e = fenetre ? ligneDe(boite) : nullptr;
                is.fermee = fin != Fin::Tab && !colle(fin) && (!e || !e->isVisible());
                is.montreGarde = e && e->isVisible() ? e->text() : QString();
                if (auto *c = fenetre ? qobject_cast<QComboBox *>(boite) : nullptr)
                    for (int i = 0; i < c->count(); ++i)
                        is.elementsApres << c->itemText(i);
            }
            if (f.lu)
                luApres = f.lu(w, true);
            is.ditEnGardant = textesDits(ui, messages2, erreurs2);
            // A box that keeps the focus over what it refuses is put back
            // as it was, as the user puts it back to leave it.
            if (QLineEdit *e = boite && fenetre ? ligneDe(boite) : nullptr; e && e->hasFocus()) {
                e->selectAll();
                e->insert(is.montreAvant);
                e->clearFocus();
            }
        });
        is.gardes = gardes(luAvant, luApres);
        QSet<QString> tapes;
        for (const Garde &g : is.gardes)
            if (!g.ligne)
                tapes.insert(g.ou.toLower());
        is.illisible = illisibles(tapes);
        remettre(is.gardes.isEmpty() && is.montreApres == is.montreAvant && is.ditEnQuittant.isEmpty() &&
                 is.ditEnGardant.isEmpty());
        return is;
    }

    // What the window keeps when the box is typed over with its own text
    // (its plain keeping), once for each box.
    const QList<Garde> &gardesPropres(const Fenetre &f, const QString &voie)
    {
        const QString cle = f.nom + QLatin1Char('|') + voie;
        if (!gardesDeBase.contains(cle)) {
            // Its text as it shows once it has the focus (its editing form).
            QString propre;
            f.avec([&](QWidget *w) {
                QWidget *boite = w ? trouver(w, voie) : nullptr;
                if (!boite)
                    return;
                w->activateWindow();
                QApplication::setActiveWindow(w->window());
                ligneDe(boite)->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                propre = ligneDe(boite)->text();
                ligneDe(boite)->clearFocus();
            });
            remettre();
            gardesDeBase.insert(cle, jouer(f, voie, propre, true).gardes);
        }
        return gardesDeBase[cle];
    }

    // The classes (and their base classes) of a window opened, of the
    // windows around it and of every widget it shows.
    void noterClasses(QWidget *w)
    {
        if (!w)
            return;
        const auto noter = [this](const QWidget *x) {
            for (const QMetaObject *m = x->metaObject(); m; m = m->superClass())
                classesVues.insert(QString::fromLatin1(m->className()));
            // Its own class, declared with the meta-object's macro or not.
            classesVues.insert(classeDe(*x));
        };
        for (QWidget *x = w; x; x = x->parentWidget())
            noter(x);
        // The widgets of its window, shown or not, but the other windows
        // (owned by it) shown only.
        QWidget *haut = w->window();
        for (QWidget *enfant : haut->findChildren<QWidget *>())
            if (enfant->window() == haut || enfant->isVisible())
                noter(enfant);
    }

    // --- The windows, as a user opens them ---------------------------------

    // The page of a node of the tree (the entries in form mode, the
    // competition with its further parameters).
    Fenetre page(const QString &nom, qint32 no, const QString &cle, const std::function<void(QWidget *)> &preparer)
    {
        return {.nom = nom,
                .avec =
                    [this, no, cle, preparer](const Corps &corps) {
                        ouvrirCompetition(no);
                        cliquer(cle);
                        QWidget *p = compet()->currentPage();
                        if (p && preparer) {
                            preparer(p);
                            p = compet()->currentPage();
                        }
                        corps(p);
                        ws().abandonnerPage();
                    },
                .enregistrer = [](QWidget *p,
                                  bool sansFocus) { cliquerBouton(p, QStringLiteral("Enregistrer"), sansFocus); }};
    }

    // Every page of the tree of a competition that shows typed boxes: each
    // node clicked, the entries page in its form mode too, the competition's
    // page with its further parameters opened. A page shown with the same
    // boxes on several nodes, or in both competitions, is typed into on the
    // first; a page's further boxes (its form mode, its further parameters)
    // are typed into once.
    void fenetresDeLArbre(const QString &competition, qint32 no)
    {
        ouvrirCompetition(no);
        for (const QString &key : noeuds()) {
            const auto essayer = [&](const QString &variante, const std::function<void(QWidget *)> &preparer) {
                ouvrirCompetition(no);
                cliquer(key);
                QWidget *p = compet()->currentPage();
                if (!p)
                    return;
                if (preparer) {
                    preparer(p);
                    p = compet()->currentPage();
                }
                noterClasses(p);
                const QStringList bs = boites(p);
                const QString classe =
                    QString::fromLatin1(p->metaObject()->className()).section(QStringLiteral("::"), -1);
                const QString empreinte = classe + variante + QLatin1Char(':') + bs.join(QLatin1Char(','));
                if (bs.isEmpty() || pagesVues.contains(empreinte))
                    return;
                pagesVues.insert(empreinte);
                QSet<QString> &deLaPage = boitesDesPages[classe + QLatin1Char('|') + competition];
                Fenetre f =
                    page(QStringLiteral("%1 : %2%3 (%4)").arg(competition, classe, variante, key), no, key, preparer);
                f.ouverte = true;
                f.page = true;
                decrireFenetre(f, p);
                for (const QString &voie : bs)
                    if (!deLaPage.contains(voie)) {
                        f.boites << voie;
                        deLaPage.insert(voie);
                    }
                f.listes = listesDe(p, f.boites);
                if (!f.boites.isEmpty())
                    fenetres.append(f);
                ws().abandonnerPage();
            };
            essayer(QString(), {});
            ouvrirCompetition(no);
            cliquer(key);
            if (qobject_cast<workspace::EntryListPage *>(compet()->currentPage()))
                essayer(QStringLiteral(" fiche"), [](QWidget *p) {
                    if (auto *l = qobject_cast<workspace::EntryListPage *>(p))
                        QTest::mouseClick(l->button(1), Qt::LeftButton);
                });
            if (compet()->currentPage() &&
                compet()->currentPage()->findChild<QPushButton *>(QStringLiteral("cmdActionCompet(1)")))
                essayer(QStringLiteral(" complémentaires"), [](QWidget *p) {
                    if (auto *b = p->findChild<QPushButton *>(QStringLiteral("cmdActionCompet(1)")))
                        QTest::mouseClick(b, Qt::LeftButton);
                });
        }
    }

    // A window of the main menu.
    Fenetre menu(const QString &nom, const QString &action, bool modal, std::function<QWidget *()> laFenetre,
                 std::function<void(QWidget *)> preparer, QStringList garder)
    {
        return {.nom = nom,
                .avec =
                    [this, action, modal, laFenetre, preparer](const Corps &corps) {
                        ouvrirCompetition(cross);
                        const auto dedans = [&](QWidget *w) {
                            if (w && preparer)
                                preparer(w);
                            corps(w);
                        };
                        if (modal) {
                            avecModal([&] { app->mainWindow().action(action)->trigger(); }, dedans);
                            return;
                        }
                        app->mainWindow().action(action)->trigger();
                        QCoreApplication::processEvents();
                        const QPointer<QWidget> w = laFenetre();
                        dedans(w);
                        if (w && w->isVisible())
                            w->close();
                    },
                .enregistrer =
                    [garder](QWidget *w, bool sansFocus) {
                        for (const QString &b : garder)
                            cliquerBouton(w, b, sansFocus);
                    }};
    }

    template <typename T> static std::function<QWidget *()> fenetreDe()
    {
        return [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<T *>(w); f && f->isVisible())
                    return static_cast<QWidget *>(f);
            for (QWidget *w : QApplication::allWidgets())
                if (auto *f = qobject_cast<T *>(w); f && f->isVisible())
                    return static_cast<QWidget *>(f);
            return static_cast<QWidget *>(nullptr);
        };
    }

    // A window that shows itself (a modeless dialog, a window of the main
    // window's area) once `ouvrir` ran.
    Fenetre fenetre(const QString &nom, std::function<void()> ouvrir, std::function<QWidget *()> laFenetre,
                    std::function<void(QWidget *)> preparer, QStringList garder)
    {
        return {.nom = nom,
                .avec =
                    [this, ouvrir, laFenetre, preparer](const Corps &corps) {
                        ouvrirCompetition(cross);
                        ouvrir();
                        QCoreApplication::processEvents();
                        const QPointer<QWidget> w = laFenetre();
                        if (w && preparer)
                            preparer(w);
                        corps(w);
                        // Closed as the user closes it (a window of the main
                        // window's area by its frame), unless the body closed it.
                        if (auto *cadre = w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr)
                            cadre->close();
                        else if (w && w->isVisible())
                            w->close();
                    },
                .enregistrer =
                    [garder](QWidget *w, bool sansFocus) {
                        for (const QString &b : garder)
                            cliquerBouton(w, b, sansFocus);
                    }};
    }

    // A modal dialog that `ouvrir` opens.
    Fenetre dialogue(const QString &nom, std::function<void()> ouvrir, std::function<void(QWidget *)> preparer,
                     QStringList garder)
    {
        return {.nom = nom,
                .avec =
                    [this, ouvrir, preparer](const Corps &corps) {
                        ouvrirCompetition(cross);
                        avecModal(ouvrir, [&](QWidget *w) {
                            if (w && preparer)
                                preparer(w);
                            corps(w);
                        });
                    },
                .enregistrer =
                    [garder](QWidget *w, bool sansFocus) {
                        for (const QString &b : garder)
                            cliquerBouton(w, b, sansFocus);
                    }};
    }

    std::function<void()> menuDe(const QString &action)
    {
        return [this, action] { app->mainWindow().action(action)->trigger(); };
    }

    // A command of the workspace run on a node of the tree.
    std::function<void()> commande(const QString &cle, const QString &nom, const QVariantList &args = {})
    {
        return [this, cle, nom, args] {
            cliquer(cle);
            ws().commandes().run(nom, args);
        };
    }

    template <typename T> static std::function<QWidget *()> visible()
    {
        return [] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *f = qobject_cast<T *>(w); f && f->isVisible())
                    return static_cast<QWidget *>(f);
            return static_cast<QWidget *>(nullptr);
        };
    }

    static void clic(QWidget *w, const QString &nom)
    {
        if (auto *b = w->findChild<QAbstractButton *>(nom))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        QCoreApplication::processEvents();
    }

    void fenetresDesMenus()
    {
        using namespace shell;
        ouvrirCompetition(cross);
        const QString cleCompet = ws().competition()->key();
        ajouter(
            dialogue(QStringLiteral("Paramètres"), menuDe(menu::competition(7)), {}, {QStringLiteral("Enregistrer")}));
        // The year of the competitions to open, once "année" is chosen.
        ajouter(fenetre(QStringLiteral("Ouvrir"), menuDe(menu::competition(0)), visible<shell::OpenDialog>(),
                        [](QWidget *w) { clic(w, QStringLiteral("optAn(0)")); }, {QStringLiteral("Ouvrir")}));
        ajouter(dialogue(QStringLiteral("Clubs"), menuDe(menu::competition(2)), {}, {QStringLiteral("Enregistrer")}));
        // A category of the competitions' own (not official), chosen in the
        // list.
        ajouter(fenetre(
            QStringLiteral("Catégories"), menuDe(menu::competition(3)), visible<reference::CategoryWindow>(),
            [](QWidget *w) {
                auto *liste = static_cast<reference::CategoryWindow *>(w)->liste();
                for (int i = 0; i < liste->topLevelItemCount(); ++i)
                    if (QTreeWidgetItem *item = liste->topLevelItem(i); item->text(0) == QLatin1String("ZZ")) {
                        liste->scrollToItem(item);
                        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(item).center());
                    }
                QCoreApplication::processEvents();
            },
            {QStringLiteral("Enregistrer")}));
        // The records filtered, the first shown in its frame.
        ajouter(fenetre(QStringLiteral("Records"), menuDe(menu::competition(4)), visible<shell::FenetreRecord>(),
                        [](QWidget *w) { clic(w, QStringLiteral("cmdFiltrer")); }, {QStringLiteral("Enregistrer")}));
        ajouter(fenetre(QStringLiteral("Qualifiables"), menuDe(menu::competition(6)),
                        visible<qualification::FenetreQualifiable>(), {}, {}));
        // The chronometer started: a time is recorded with the bib typed.
        // Closed with its records cleared (the user answers Oui), so that
        // each case opens it as the first did: its press count and clock
        // live in the window, which putting the base back does not reach.
        for (int mode : {0, 1}) {
            Fenetre chrono = fenetre(
                mode == 0 ? QStringLiteral("Chronomètre course") : QStringLiteral("Chronomètre durée"),
                menuDe(menu::chronometre(mode)), visible<timing::ChronoWindow>(),
                [](QWidget *w) { clic(w, QStringLiteral("cmdAction(0)")); }, {QStringLiteral("Enregistrer temps")});
            chrono.avec = [this, avec = chrono.avec](const Corps &corps) {
                avec([&](QWidget *w) {
                    corps(w);
                    if (auto *c = qobject_cast<timing::ChronoWindow *>(w); c && c->session().store().aDesLignes())
                        ui.answer(Answer::Yes);
                });
            };
            ajouter(chrono);
        }
        ajouter(dialogue(QStringLiteral("A propos"), menuDe(menu::aide(3)), {}, {}));
        ajouter(fenetre(QStringLiteral("Jury"), commande(cleCompet, QStringLiteral("GestionJury")),
                        visible<jury::FenetreJury>(), {}, {QStringLiteral("Enregistrer")}));
        ajouter(dialogue(QStringLiteral("Affectation des dossards"),
                         commande(cleCompet, QStringLiteral("AffectDossardCompetition")), {},
                         {QStringLiteral("Affecter les dossards")}));
        ajouter(dialogue(QStringLiteral("Mise à jour des athlètes"),
                         commande(cleCompet, QStringLiteral("UpdateAtheleWithRefLicence")), {}, {}));
        ajouter(fenetre(QStringLiteral("Podiums"), commande(cleCourse, QStringLiteral("GestionPodiumCourse"), {0}),
                        visible<workspace::FenetrePodium>(), {}, {}));
        // The athlete search of the entry form.
        ajouter(fenetre(QStringLiteral("Recherche d'athlètes"),
                        [this] {
                            ouvrirCompetition(cross);
                            for (const QString &cle : noeuds())
                                if (cle.endsWith(QLatin1String("_5"))) {
                                    cliquer(cle);
                                    break;
                                }
                            if (auto *liste = qobject_cast<workspace::EntryListPage *>(compet()->currentPage()))
                                QTest::mouseClick(liste->button(1), Qt::LeftButton);
                            if (QWidget *p = compet()->currentPage())
                                clic(p, QStringLiteral("cmdActionRechercheAthlete(0)"));
                        },
                        visible<workspace::RechercheAthleteDialog>(), {}, {QStringLiteral("Rechercher")}));
        // The results filters of a race, from its results page.
        ajouter(fenetre(QStringLiteral("Filtres de résultats"),
                        [this] {
                            ouvrirCompetition(cross);
                            for (const QString &cle : noeuds())
                                if (cle.endsWith(QLatin1String("_3"))) {
                                    cliquer(cle);
                                    break;
                                }
                            ws().commandes().run(QStringLiteral("AfficheFiltreResultat"));
                        },
                        visible<printing::FenetreFiltreResultat>(), {}, {}));
        // The custom export's columns, once its file is chosen.
        ajouter(dialogue(QStringLiteral("Export personnalisé"),
                         [this, cleCompet] {
                             ui.answerFile(install.path(QStringLiteral("export.txt")));
                             commande(cleCompet, QStringLiteral("ExporterPersoCompet"))();
                         },
                         {}, {}));
        // The label formats, from the entries print with labels ticked.
        ajouter(dialogue(
            QStringLiteral("Formats d'étiquettes"),
            [this, cleCompet] {
                if (QWidget *d = ouvrirImpression(cross, cleCompet, QStringLiteral("ImprimeEngagementCompet"))) {
                    if (auto *c = d->findChild<QCheckBox *>(QStringLiteral("chkEngagSpecif(3)")); c && !c->isChecked())
                        clic(d, c->objectName());
                    clic(d, QStringLiteral("cmdActionOptionEtiquette(0)"));
                }
            },
            {}, {}));
        // The report viewer, from a print's preview.
        ajouter(fenetre(QStringLiteral("Aperçu"),
                        [this, cleCompet] {
                            if (QWidget *d =
                                    ouvrirImpression(cross, cleCompet, QStringLiteral("ImprimeEngagementCompet")))
                                clic(d, QStringLiteral("cmdPrinter(0)"));
                        },
                        visible<printing::FenetreEtat>(), {}, {}));
        // The error dialog and the splash window, as the program shows them
        // (the error dialog through its window port, which the tests answer).
        ajouter({.nom = QStringLiteral("Erreur"), .avec = [this](const Corps &corps) {
                     shell::ErrorDialog d(&app->mainWindow());
                     d.show();
                     corps(&d);
                 }});
        ajouter({.nom = QStringLiteral("Démarrage"), .avec = [](const Corps &corps) {
                     shell::SplashWindow s;
                     s.show();
                     corps(&s);
                 }});
        ajouter(fenetre(QStringLiteral("Candidats aux records"),
                        commande(cleCourse, QStringLiteral("GestionRecordCompet"), {false}),
                        visible<workspace::FenetreGestionRecord>(), {}, {}));
    }

    // The print dialog of each print command, over the node it prints, in
    // both kinds of competition (a race's command over each race until one
    // opens it), its filter panels opened as the user opens them (each check
    // box ticked, each "Filtre ..." pressed, one or two deep); each box of
    // the dialog typed into in the first print that shows it.
    void fenetresDImpression()
    {
        QSet<QString> dejaVues;
        QHash<QString, QStringList> cles; // the keys of each kind of node, of each competition
        for (const qint32 no : {cross, ekidenNo}) {
            ouvrirCompetition(no);
            for (const QString &cle : noeuds())
                cles[QString::number(no) + cle.back()] << cle;
        }
        for (const shell::CommandeImpression &c : shell::commandesImpression()) {
            for (const bool variante : {false, true}) {
                if (variante && c.siVrai == printing::TypeImpression::Aucun)
                    continue;
                const QString commande = QString::fromLatin1(c.nom);
                const QString nom = QStringLiteral("impression %1%2").arg(commande, variante ? " (bis)" : "");
                bool ouverte = false;
                for (const auto &[competition, no] :
                     {std::pair{QStringLiteral("Cross"), cross}, std::pair{QStringLiteral("Ekiden"), ekidenNo}}) {
                    using printing::Portee;
                    const QString n = QString::number(no);
                    const QStringList candidates = c.depuis == Portee::Course    ? cles[n + '3'] + cles[n + '6']
                                                   : c.depuis == Portee::Epreuve ? cles[n + '2']
                                                                                 : cles[n + '1'];
                    for (const QString &cle : candidates) {
                        Fenetre f =
                            impression(competition + QStringLiteral(" : ") + nom, no, cle, commande, variante, {});
                        if (!ajouter(f, &dejaVues))
                            continue;
                        ouverte = true;
                        deplier(f, &dejaVues);
                        break;
                    }
                }
                if (!ouverte)
                    fenetres.append({.nom = nom});
            }
        }
    }

    // The print dialog of a command run on a node, its ticks put back as it
    // first showed them (it keeps them from one print to the next); null
    // when the command shows none. `notee`: the launch prints nothing, its
    // request is kept.
    QWidget *ouvrirImpression(qint32 no, const QString &cle, const QString &commande, bool variante = false,
                              bool noter = false)
    {
        ouvrirCompetition(no);
        cliquer(cle);
        ws().commandes().run(commande, {variante});
        QCoreApplication::processEvents();
        printing::DialogueImpression *d = app->fenetresImpression()->dialogue();
        if (!d || !d->isVisible())
            return nullptr;
        notee.lancee.reset();
        if (printing::ConfigImpression &m = app->fenetresImpression()->modele(); noter && m.objet() != &notee) {
            notee.reel = m.objet();
            m.Init(notee, m.demande());
        }
        for (QCheckBox *c : d->findChildren<QCheckBox *>()) {
            if (!c->isVisibleTo(d) || !c->isEnabled() || c->objectName().isEmpty())
                continue;
            if (!cochesPropres.contains(c->objectName()))
                cochesPropres.insert(c->objectName(), c->isChecked());
            else if (c->isChecked() != cochesPropres.value(c->objectName()))
                clic(d, c->objectName());
        }
        // Its boxes too keep what was typed: each put back as the dialog
        // first showed it, as the user types it back.
        const printing::ConfigImpression &modele = app->fenetresImpression()->modele();
        for (QLineEdit *e : d->findChildren<QLineEdit *>()) {
            const QString nom = e->property("qp_nom").toString();
            if (nom.isEmpty() || !e->isVisibleTo(d))
                continue;
            if (!textesPropres.contains(nom)) {
                textesPropres.insert(nom, e->text());
            } else if (e->text() != textesPropres.value(nom) ||
                       (modele.existe(nom) && modele.controle(nom).texte != textesPropres.value(nom))) {
                e->selectAll();
                e->insert(textesPropres.value(nom));
            }
        }
        return d;
    }

    Fenetre impression(const QString &nom, qint32 no, const QString &cle, const QString &commande, bool variante,
                       const QStringList &deplies)
    {
        return {.nom = nom + (deplies.isEmpty() ? QString() : QStringLiteral(" + ") + deplies.join(" + ")),
                .avec =
                    [this, no, cle, commande, variante, deplies](const Corps &corps) {
                        QWidget *d = ouvrirImpression(no, cle, commande, variante, true);
                        if (!d) {
                            corps(nullptr);
                            return;
                        }
                        for (const QString &r : deplies)
                            if (auto *coche = d->findChild<QCheckBox *>(r); !coche || !coche->isChecked())
                                clic(d, r);
                        corps(d);
                        if (auto *dialogue = qobject_cast<QDialog *>(d); dialogue && dialogue->isVisible())
                            dialogue->reject();
                    },
                .enregistrer = [](QWidget *d,
                                  bool sansFocus) { cliquerBouton(d, QStringLiteral("Aperçu ..."), sansFocus); },
                .lu =
                    [this](QWidget *, bool garde) {
                        printing::ConfigImpression &m = app->fenetresImpression()->modele();
                        if (!garde)
                            return luParLImpression(m);
                        return notee.lancee ? luParLImpression(m, &*notee.lancee) : QVariantMap();
                    },
                .base = {no, cle, commande, variante, deplies}};
    }

    // What opens more of a print dialog: its check boxes not ticked and its
    // "Filtre ..." buttons, shown.
    static QStringList revelateurs(QWidget *w)
    {
        QStringList out;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (!b->isVisibleTo(w) || !b->isEnabled() || b->objectName().isEmpty())
                continue;
            if ((qobject_cast<QCheckBox *>(b) && !b->isChecked()) ||
                (qobject_cast<QPushButton *>(b) && b->text().startsWith(QStringLiteral("Filtre"))))
                out << b->objectName();
        }
        return out;
    }

    // The print dialog's panels opened one or two deep, each a window of
    // the boxes it shows that no print showed before.
    void deplier(const Fenetre &f, QSet<QString> *dejaVues)
    {
        const Fenetre::Impression &base = f.base;
        // What a window shows: its boxes and what opens more of it.
        struct Vue {
            bool ouverte = false;
            QStringList boites;
            QStringList listes;
            QStringList revelateurs;
        };
        const auto voir = [this](const Fenetre &v) {
            Vue vue;
            v.avec([&](QWidget *w) {
                if (!w)
                    return;
                vue.ouverte = true;
                noterClasses(w);
                vue.boites = boites(w);
                vue.listes = listesDe(w, vue.boites);
                vue.revelateurs = revelateurs(w);
            });
            remettre(true);
            return vue;
        };
        const Vue depart = voir(f);
        // A box a panel shows is its own for each way it was opened (the
        // limit is a time or a percentage); the boxes shown before the
        // panel opened stay typed once.
        const auto prendre = [&](const QStringList &deplies, const Vue &vue, const QStringList &avant) {
            Fenetre v = impression(f.nom, base.no, base.cle, base.commande, base.variante, deplies);
            v.ouverte = vue.ouverte;
            const QString mode = deplies.join(QLatin1Char('+')) + QLatin1Char('|');
            for (const QString &voie : vue.boites)
                if (!avant.contains(voie) && !dejaVues->contains(mode + voie)) {
                    v.boites << voie;
                    if (vue.listes.contains(voie))
                        v.listes << voie;
                    dejaVues->insert(mode + voie);
                }
            if (!v.boites.isEmpty())
                fenetres.append(v);
        };
        for (const QString &r : depart.revelateurs) {
            const Vue un = voir(impression(f.nom, base.no, base.cle, base.commande, base.variante, {r}));
            prendre({r}, un, depart.boites);
            for (const QString &r2 : un.revelateurs)
                if (!depart.revelateurs.contains(r2))
                    prendre({r, r2}, voir(impression(f.nom, base.no, base.cle, base.commande, base.variante, {r, r2})),
                            un.boites);
        }
    }

    // A window taken, its boxes walked (those of `dejaVues` left out, and
    // added to it, the window left out when it shows none); whether it
    // opened.
    bool ajouter(Fenetre f, QSet<QString> *dejaVues = nullptr, const QString &mode = {})
    {
        f.avec([&](QWidget *w) {
            if (!w)
                return;
            f.ouverte = true;
            noterClasses(w);
            decrireFenetre(f, w);
            for (const QString &voie : boites(w))
                if (const QString cle = mode + voie; !dejaVues || !dejaVues->contains(cle)) {
                    f.boites << voie;
                    if (dejaVues)
                        dejaVues->insert(cle);
                }
            f.listes = listesDe(w, f.boites);
        });
        remettre(true);
        if (!dejaVues || (f.ouverte && !f.boites.isEmpty()))
            fenetres.append(f);
        return f.ouverte;
    }

    // --- Closing a window over what is typed ------------------------------

    static void decrireFenetre(Fenetre &f, QWidget *w)
    {
        f.classe = classeDe(*w);
        f.dansLEspace = cadreDe(w) != nullptr;
        const grid::ui::GridView *g = grilleDe(w);
        f.grille = g && colonneSaisissable(*const_cast<grid::ui::GridView *>(g)) >= 0;
    }

    // The grid of a window typed into: the first shown with a row.
    static grid::ui::GridView *grilleDe(QWidget *w)
    {
        for (grid::ui::GridView *g : w->findChildren<grid::ui::GridView *>())
            if (g->isVisibleTo(w) && g->isEnabled() && !g->isLocked() && g->gridModel() &&
                g->gridModel()->rowCount() > 0)
                return g;
        return nullptr;
    }

    // The first cell of the grid's first row the user can type into; -1
    // when none.
    static int colonneSaisissable(grid::ui::GridView &g)
    {
        for (int c = 0; c < g.gridModel()->columnCount(); ++c)
            if (!g.isColumnHidden(c) && (g.gridModel()->flags(g.gridModel()->index(0, c)) & Qt::ItemIsEditable))
                return c;
        return -1;
    }

    // The button that closes the window, its caption; none for a window
    // without one (a page, the categories, the qualifiables, the chronometer).
    static QString boutonFermer(QWidget *w)
    {
        for (const QString &legende : {QStringLiteral("Fermer"), QStringLiteral("Annuler"), QStringLiteral("OK")})
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->isVisibleTo(w) && b->isEnabled() && b->text().remove(QLatin1Char('&')) == legende &&
                    b->window() == w->window())
                    return legende;
        return {};
    }

    // The title-bar close box as the window system works it: a request to
    // close the window (Alt+F4 is the same request, made by the system for
    // the active window); for a window of the main window's area, its frame's
    // close box.
    static QMdiSubWindow *cadreDe(QWidget *w)
    {
        for (QWidget *x = w; x && !x->isWindow(); x = x->parentWidget())
            if (auto *cadre = qobject_cast<QMdiSubWindow *>(x->parentWidget()))
                return cadre;
        return nullptr;
    }
    static void caseDeFermeture(QWidget *w)
    {
        if (QMdiSubWindow *cadre = cadreDe(w)) {
            cadre->close();
        } else if (QWindow *fenetre = w->window()->windowHandle()) {
            QCloseEvent demande;
            QCoreApplication::sendEvent(fenetre, &demande);
        }
        QCoreApplication::processEvents();
    }

    enum class Fermeture { Case, Echap, AltF4 };

    // What closing the window left.
    struct Fermee {
        bool atteinte = false;
        QString tenu;        // what the box or cell held, typed and not left
        QStringList dits;    // told from the closing on (the page's save question aside)
        QStringList gardees; // the values kept, described
        bool ouverte = false;
        bool parLeBouton = false; // closed by its closing button
        QString decrire() const
        {
            return QStringLiteral("dit [%1], gardé [%2]%3")
                .arg(dits.join(QStringLiteral(" | ")), gardees.join(QStringLiteral(" | ")),
                     ouverte ? QStringLiteral(", fenêtre ouverte") : QString());
        }
    };

    // The box of that path (the window's grid's first cell without one)
    // typed over with `valeur` and not left, then the window closed that way;
    // a page is closed with its competition window, "Oui" to saving it.
    // The window closed as its rule reads (fermer's `parLeBouton`), once for
    // every way it closes when that is by its button.
    QHash<QString, Fermee> fermeesParLeBouton;
    Fermee fermerParLeBouton(const Fenetre &f, const QString &voie, const QString &valeur, Fermeture comment)
    {
        const QString cle = QStringLiteral("%1|%2|%3").arg(f.nom, voie, valeur);
        if (const auto it = fermeesParLeBouton.constFind(cle); it != fermeesParLeBouton.cend())
            return *it;
        Fermee r = fermer(f, voie, valeur, comment, true);
        if (r.parLeBouton)
            fermeesParLeBouton.insert(cle, r);
        return r;
    }

    // `parLeBouton`: the way the window's rule is read from, closed by its
    // closing button ("Fermer", "Annuler", "OK") clicked, whose press leaves
    // the box first; a window without one, the box left with Tab then
    // closed that way.
    Fermee fermer(const Fenetre &f, const QString &voie, const QString &valeur, Fermeture comment,
                  bool parLeBouton = false)
    {
        Fermee out;
        static const QString question = QStringLiteral("Voulez-vous enregistrer vos modifications ?");
        f.avec([&](QWidget *w) {
            if (!w)
                return;
            const QPointer<QWidget> fenetre = w;
            QPointer<grid::ui::GridView> grille;
            QPointer<QLineEdit> e;
            QString avant;
            w->activateWindow();
            QApplication::setActiveWindow(w->window());
            if (voie == QLatin1String("-")) {
                // Nothing typed.
            } else if (!voie.isEmpty()) {
                QWidget *boite = trouver(w, voie);
                if (!boite || !saisissable(boite, w))
                    return;
                e = ligneDe(boite);
                e->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                avant = e->text();
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                taperTexte(e, valeur);
                out.tenu = e->text();
            } else {
                grille = grilleDe(w);
                const int colonne = grille ? colonneSaisissable(*grille) : -1;
                if (colonne < 0)
                    return;
                grille->setFocus();
                grille->setCurrentCell(0, colonne);
                grille->editCurrent();
                e = grille->cellEditor();
                if (!e)
                    return;
                e->selectAll();
                taperTexte(e, valeur);
                out.tenu = e->text();
            }
            out.atteinte = true;
            const qsizetype messages = ui.messages.size();
            const qsizetype erreurs = ui.errorDialogs.size();
            if (f.page)
                ui.answer(Answer::Yes);
            const QString bouton = boutonFermer(w);
            const auto dit = [&] { return ui.messages.size() != messages || ui.errorDialogs.size() != erreurs; };
            if (parLeBouton && !bouton.isEmpty()) {
                // The click as the window system gives it: the press takes
                // the focus, and a box shown then takes the release.
                QPushButton *b = nullptr;
                for (QPushButton *x : w->findChildren<QPushButton *>())
                    if (!b && x->isVisibleTo(w) && x->isEnabled() && x->text().remove(QLatin1Char('&')) == bouton)
                        b = x;
                const QPointer<QPushButton> garde = b;
                QTest::mousePress(b, Qt::LeftButton);
                if (garde && dit())
                    garde->setDown(false);
                if (garde)
                    QTest::mouseRelease(garde, Qt::LeftButton);
                comment = Fermeture(-1);
                out.parLeBouton = true;
            } else if (parLeBouton && e) {
                // Refused, the user is kept in the box: closed no further.
                QTest::keyClick(e, Qt::Key_Tab);
                if (dit() && ((e && e->hasFocus()) || (grille && grille->isEditing())))
                    comment = Fermeture(-1);
            }
            switch (comment) {
            case Fermeture::Case:
                caseDeFermeture(w);
                break;
            case Fermeture::Echap:
                if (QWidget *focus = fenetre ? QApplication::focusWidget() : nullptr)
                    QTest::keyClick(focus, Qt::Key_Escape);
                break;
            case Fermeture::AltF4:
                // The window system takes the keys for itself and asks the
                // active window to close.
                if (QWidget *focus = fenetre ? QApplication::focusWidget() : nullptr)
                    QTest::keyClick(focus, Qt::Key_F4, Qt::AltModifier);
                if (fenetre && fenetre->isVisible())
                    caseDeFermeture(fenetre);
                break;
            }
            QCoreApplication::processEvents();
            ui.forgetAnswers();
            for (const QString &t : textesDits(ui, messages, erreurs))
                if (t != question)
                    out.dits << t;
            out.ouverte = fenetre && fenetre->isVisible() && (!f.page || compet());
            // Still open over what it refused: put back, so that the sweep
            // closes it as it opened it.
            if (grille)
                grille->dropRowChanges();
            else if (e && fenetre && fenetre->isVisible()) {
                e->selectAll();
                e->insert(avant);
                e->clearFocus();
            }
        });
        for (const Garde &g : gardes({}, {}))
            out.gardees << decrire(g);
        ui.forgetAnswers();
        remettre();
        return out;
    }

    // What a box or cell typed over and left with Tab tells and keeps,
    // another window activated and this one given back in between
    // (`ailleurs`) or not.
    struct Quittee {
        bool atteinte = false;
        QStringList ditsAilleurs; // told while the other window had the focus
        bool revenue = true;      // back, the box holds what was typed
        bool focusRevenu = true;  // and has the focus
        QStringList dits;         // told as the box is left
        QString montre;           // its text once left
        QStringList gardees;
        QString decrire() const
        {
            return QStringLiteral("dit [%1] ; montre « %2 » ; gardé [%3]")
                .arg(dits.join(QStringLiteral(" | ")), montre, gardees.join(QStringLiteral(" | ")));
        }
    };

    Quittee quitter(const Fenetre &f, const QString &voie, const QString &valeur, bool ailleurs)
    {
        Quittee out;
        f.avec([&](QWidget *w) {
            if (!w)
                return;
            const QPointer<QWidget> fenetre = w;
            QPointer<grid::ui::GridView> grille;
            QPointer<QLineEdit> e;
            QString avant;
            w->activateWindow();
            QApplication::setActiveWindow(w->window());
            if (!voie.isEmpty()) {
                QWidget *boite = trouver(w, voie);
                if (!boite || !saisissable(boite, w))
                    return;
                e = ligneDe(boite);
                e->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
                avant = e->text();
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            } else {
                grille = grilleDe(w);
                const int colonne = grille ? colonneSaisissable(*grille) : -1;
                if (colonne < 0)
                    return;
                grille->setFocus();
                grille->setCurrentCell(0, colonne);
                grille->editCurrent();
                e = grille->cellEditor();
                if (!e)
                    return;
                e->selectAll();
            }
            taperTexte(e, valeur);
            const QString tape = e->text();
            out.atteinte = true;
            qsizetype messages = ui.messages.size();
            qsizetype erreurs = ui.errorDialogs.size();
            if (ailleurs) {
                // Another program: none of the program's windows is active.
                QApplication::setActiveWindow(nullptr);
                QCoreApplication::processEvents();
                out.ditsAilleurs = textesDits(ui, messages, erreurs);
                w->window()->activateWindow();
                QApplication::setActiveWindow(w->window());
                QCoreApplication::processEvents();
                out.ditsAilleurs += textesDits(ui, messages, erreurs);
                out.revenue = fenetre && e && e->text() == tape;
                if (!out.revenue)
                    out.montre = e ? e->text() : QStringLiteral("[fermée]");
                out.focusRevenu = out.revenue && e->hasFocus();
                messages = ui.messages.size();
                erreurs = ui.errorDialogs.size();
                // Where the window put the focus as it came back, the user
                // goes back into the box to leave it.
                if (out.revenue && !out.focusRevenu) {
                    e->setFocus(Qt::MouseFocusReason);
                    QCoreApplication::processEvents();
                }
            }
            if (e && fenetre)
                QTest::keyClick(e, Qt::Key_Tab);
            QCoreApplication::processEvents();
            out.dits = textesDits(ui, messages, erreurs);
            if (grille)
                out.montre = grille->currentText();
            else if (e)
                out.montre = e->text();
            if (grille)
                grille->dropRowChanges();
            else if (e && fenetre && e->hasFocus()) {
                e->selectAll();
                e->insert(avant);
                e->clearFocus();
            }
        });
        for (const Garde &g : gardes({}, {}))
            out.gardees << decrire(g);
        remettre();
        return out;
    }

    // --- A right click beside what is typed ------------------------------

    // The grids of a window shown with a row, by name.
    static QStringList grillesDe(QWidget *w)
    {
        QStringList out;
        for (grid::ui::GridView *g : w->findChildren<grid::ui::GridView *>())
            if (g->isVisibleTo(w) && g->isEnabled() && g->gridModel() && g->gridModel()->rowCount() > 0 &&
                !g->objectName().isEmpty() && !out.contains(g->objectName()))
                out << g->objectName();
        return out;
    }

    // The cells of the first row the user can type into: their columns.
    static QList<int> colonnesSaisissables(grid::ui::GridView &g)
    {
        QList<int> out;
        for (int c = 0; c < g.gridModel()->columnCount(); ++c)
            if (!g.isColumnHidden(c) && (g.gridModel()->flags(g.gridModel()->index(0, c)) & Qt::ItemIsEditable))
                out << c;
        return out;
    }

    // What a right click on the grid's first row left.
    struct Surgi {
        bool atteinte = false;
        QString tenu;            // the cell typed and not left
        QStringList dits;        // told by the right click
        QStringList items;       // the popup shown: its items shown and enabled; none shown: empty
        bool enSaisie = false;   // the cell still being typed after it
        bool ligneTapee = false; // its row still being typed
        QStringList gardees;
        QString lance;          // the item run
        QStringList ditsItem;   // told by the item (its question aside)
        bool ligneOtee = false; // the row typed gone from the grid
        QString champ;          // the field of the cell typed
        QString decrire() const
        {
            return QStringLiteral("« %1 » : dit [%2], popup [%3]%4%5 ; %6dit [%7], gardé [%8]")
                .arg(tenu, dits.join(QStringLiteral(" | ")), items.join(QLatin1Char(',')),
                     enSaisie ? QStringLiteral(", cellule en saisie") : QString(),
                     ligneTapee ? QStringLiteral(", ligne en saisie") : QString(),
                     lance.isEmpty() ? QString() : lance + QStringLiteral(" : "), ditsItem.join(QStringLiteral(" | ")),
                     gardees.join(QStringLiteral(" | ")));
        }
    };

    // The grid of that name shown by the window, its first row's cell of
    // that column typed over with `valeur` and not left (nothing typed with
    // no column), then a right click, as the window system gives it, on
    // another cell of the row; `item` (its object name) then run from the
    // popup shown, its question answered Yes.
    Surgi surgir(const Fenetre &f, const QString &nomGrille, int colonne, const QString &valeur,
                 const QString &item = {})
    {
        Surgi out;
        f.avec([&](QWidget *w) {
            if (!w)
                return;
            grid::ui::GridView *g = nullptr;
            for (grid::ui::GridView *x : w->findChildren<grid::ui::GridView *>(nomGrille))
                if (x->isVisibleTo(w) && x->gridModel() && x->gridModel()->rowCount() > 0)
                    g = x;
            if (!g)
                return;
            const QPointer<grid::ui::GridView> grille = g;
            w->activateWindow();
            QApplication::setActiveWindow(w->window());
            g->setFocus();
            // The cell clicked: the one beside the cell typed, shown.
            int autre = -1;
            const int depart = std::max(colonne, 0);
            for (int c = depart + 1; c < g->gridModel()->columnCount() && autre < 0; ++c)
                if (!g->isColumnHidden(c))
                    autre = c;
            for (int c = depart - 1; c >= 0 && autre < 0; --c)
                if (!g->isColumnHidden(c))
                    autre = c;
            if (colonne < 0 && !g->isColumnHidden(0))
                autre = 0;
            if (autre < 0)
                return;
            g->setCurrentCell(0, colonne >= 0 ? colonne : autre);
            const QVariant cle = g->gridModel()->key(0);
            if (colonne >= 0)
                out.champ = g->gridModel()->columnDef(colonne).field;
            if (colonne >= 0) {
                g->editCurrent();
                QLineEdit *e = g->cellEditor();
                if (!e)
                    return;
                e->selectAll();
                taperTexte(e, valeur);
                out.tenu = e->text();
            }
            // The typing-help list shown under the cell is put away first,
            // as the user does (a click outside it only closes it).
            for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i)
                QApplication::activePopupWidget()->close();
            QCoreApplication::processEvents();
            const QRect cellule = g->visualRect(g->gridModel()->index(0, autre));
            if (!g->viewport()->rect().contains(cellule.center()))
                return;
            out.atteinte = true;
            const qsizetype messages = ui.messages.size();
            const qsizetype erreurs = ui.errorDialogs.size();
            const QPoint ou = g->viewport()->mapTo(g->window(), cellule.center());
            QTest::mouseClick(g->window()->windowHandle(), Qt::RightButton, {}, ou);
            QCoreApplication::processEvents();
            out.dits = textesDits(ui, messages, erreurs);
            QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu)
                for (QAction *a : menu->actions())
                    if (a->isVisible() && a->isEnabled() && !a->isSeparator() && !a->menu())
                        out.items << a->objectName();
            out.enSaisie = grille && grille->isEditing();
            out.ligneTapee = grille && grille->typedRow() >= 0;
            if (menu && !item.isEmpty()) {
                QAction *a = nullptr;
                for (QAction *x : menu->actions())
                    if (x->objectName() == item)
                        a = x;
                out.lance = item;
                if (a) {
                    const qsizetype m2 = ui.messages.size();
                    const qsizetype e2 = ui.errorDialogs.size();
                    ui.answer(Answer::Yes);
                    menu->close();
                    a->trigger();
                    QCoreApplication::processEvents();
                    ui.forgetAnswers();
                    for (qsizetype i = m2; i < ui.messages.size(); ++i)
                        if (!ui.messages[i].text.contains(QStringLiteral("Voul")))
                            out.ditsItem << ui.messages[i].text;
                    for (qsizetype i = e2; i < ui.errorDialogs.size(); ++i)
                        out.ditsItem << ui.errorDialogs[i].message;
                    out.ligneTapee = grille && grille->typedRow() >= 0;
                    out.ligneOtee = grille && !cle.isNull() && grille->gridModel()->rowOfKey(cle) < 0;
                }
            }
            if (menu)
                menu->close();
            if (grille)
                grille->dropRowChanges();
        });
        for (const Garde &g : gardes({}, {}))
            out.gardees << decrire(g);
        ui.forgetAnswers();
        remettre();
        return out;
    }

    // --- Two workstations on one base ----------------------------------------

    // How this workstation keeps what it typed: the window's button (with
    // the mouse), the same as a shortcut or a command that takes no focus,
    // or the window closed (a page left) answering Oui to its question.
    enum class Garder { Bouton, SansFocus, Fermeture };

    struct CasPoste {
        bool atteinte = false;
        QString tape;                  // the text typed (an item chosen of a list)
        QString tenu;                  // the box's text once left (as the window writes it)
        QList<Changement> changements; // what this workstation wrote
        QStringList dits;              // what was told from the typing on
        QString montre;                // the box's text once the window kept it
    };

    // The whole base put back as the fixture left it, whatever connection
    // wrote it (the other workstation's writes are not logged by this
    // connection's triggers), and the workspace made again from it.
    void toutRemettre()
    {
        db().exec(QStringLiteral("INSERT OR IGNORE INTO qp_modifiees SELECT name FROM sqlite_master WHERE type = "
                                 "'table' AND name NOT LIKE 'sqlite_%'"));
        remettre();
    }

    // Each box of each window that keeps what is typed, typed over with a
    // value that changes it: the rows the window read that it then wrote
    // (keyed rows of the catalogue that were there before).
    void trouverEcritures()
    {
        if (ecrituresTrouvees)
            return;
        ecrituresTrouvees = true;
        QSet<QString> vues;
        for (int i = 0; i < fenetres.size(); ++i) {
            const Fenetre &f = fenetres[i];
            // The bib assignment reads the entries it numbers in its own
            // write, as the numbering does (tested with them): none of its
            // boxes shows a row.
            if (!f.ouverte || !f.enregistrer || !f.base.commande.isEmpty() ||
                f.nom == QLatin1String("Affectation des dossards"))
                continue;
            for (const QString &voie : f.boites) {
                for (const QString &valeur : {kValeurChangee, QStringLiteral("Rennes"), QStringLiteral("12")}) {
                    const CasPoste c = jouerPoste(f, voie, valeur, Garder::Bouton, {});
                    QList<Changement> lignes;
                    for (const Changement &ch : c.changements) {
                        const schema::TableDef *td = schema::catalogue().table(ch.table);
                        if (!ch.ajoutee && !ch.otee && !ch.champ.isEmpty() && td && td->primaryIndex())
                            lignes << ch;
                    }
                    if (lignes.isEmpty())
                        continue;
                    // The box's own field, by its name ("txt_ville", "cboClub",
                    // "txtNomClub_1"), else the first written.
                    Changement choisi = lignes.first();
                    static const QRegularExpression habillage(QStringLiteral("^(txt|cbo|chk)_?|(_\\d+|\\(\\d+\\))$"));
                    const QString nom = nomBoite(voie).toLower().remove(habillage);
                    for (const Changement &ch : lignes)
                        if (const QString champ = ch.champ.toLower();
                            !nom.isEmpty() && (champ == nom || champ.endsWith(nom) || nom.endsWith(champ))) {
                            choisi = ch;
                            break;
                        }
                    // The team ranking, computed again from the results, is
                    // no row the window read and typed.
                    if (choisi.table == QLatin1String("tResultatEquipe"))
                        break;
                    Ecriture e{.fenetre = i,
                               .voie = voie,
                               .valeur = valeur,
                               .table = choisi.table,
                               .rowid = choisi.ligne,
                               .champ = choisi.champ,
                               .stocke = choisi.apres};
                    for (const Changement &ch : lignes)
                        if (ch.table == choisi.table && ch.ligne == choisi.ligne)
                            e.ecrits << ch.champ.toLower();
                    const QString cle = f.nom + QLatin1Char('|') + e.table + QLatin1Char('.') + e.champ.toLower();
                    if (!vues.contains(cle)) {
                        vues.insert(cle);
                        const CasPoste fermee = jouerPoste(f, voie, valeur, Garder::Fermeture, {});
                        e.fermeture = std::any_of(fermee.changements.cbegin(), fermee.changements.cend(),
                                                  [&e](const Changement &ch) {
                                                      return ch.table == e.table && ch.ligne == e.rowid &&
                                                             ch.champ.compare(e.champ, Qt::CaseInsensitive) == 0;
                                                  });
                        ecritures << e;
                    }
                    break;
                }
            }
        }
    }

    // The box typed over with `valeur` and left with Tab, then the window
    // kept as `garder` says; `autre`, the other workstation's doing, runs
    // once the window is open (it read its rows), before anything is typed.
    CasPoste jouerPoste(const Fenetre &f, const QString &voie, const QString &valeur, Garder garder,
                        const std::function<void()> &autre, const std::function<void(const CasPoste &)> &verifier = {})
    {
        CasPoste c;
        f.avec([&](QWidget *w) {
            QWidget *boite = w ? trouver(w, voie) : nullptr;
            if (!boite || !saisissable(boite, w))
                return;
            c.atteinte = true;
            const QPointer<QWidget> fenetre = w;
            if (autre)
                autre();
            const qsizetype messages = ui.messages.size();
            const qsizetype erreurs = ui.errorDialogs.size();
            QPointer<QLineEdit> e = ligneDe(boite);
            c.tape = valeur == kValeurChangee ? valeurChangee(boite) : valeur;
            if (c.tape == kUnElement)
                if (auto *liste = qobject_cast<QComboBox *>(boite)) {
                    c.tape.clear();
                    for (int i = 0; i < liste->count(); ++i)
                        if (const QString t = liste->itemText(i); !t.trimmed().isEmpty() && t != e->text())
                            c.tape = t;
                }
            w->activateWindow();
            QApplication::setActiveWindow(w->window());
            e->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            if (e)
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            if (e)
                taperTexte(e, c.tape);
            if (e && garder != Garder::SansFocus)
                QTest::keyClick(e, Qt::Key_Tab);
            QCoreApplication::processEvents();
            if (e)
                c.tenu = e->text();
            if (garder == Garder::Fermeture && fenetre) {
                ui.answer(Answer::Yes);
                if (f.page) {
                    // Another node clicked: the page left (once: asked again,
                    // the user would save what stays typed over the row as
                    // it now stands).
                    const QTreeWidgetItem *courant = compet()->tree()->currentItem();
                    for (const QString &cle : noeuds())
                        if (compet()->item(cle) != courant) {
                            cliquer(cle);
                            break;
                        }
                } else if (auto *cadre = qobject_cast<QMdiSubWindow *>(fenetre->parentWidget())) {
                    cadre->close();
                } else {
                    fenetre->close();
                }
                ui.forgetAnswers();
            } else if (f.enregistrer && fenetre) {
                f.enregistrer(fenetre, garder == Garder::SansFocus);
            }
            QCoreApplication::processEvents();
            c.dits = textesDits(ui, messages, erreurs);
            if (fenetre && garder != Garder::Fermeture)
                if (QLineEdit *l = ligneDe(boite); l && l->isVisible())
                    c.montre = l->text();
            ui.forgetAnswers();
        });
        c.changements = instantane->changements();
        if (verifier && c.atteinte)
            verifier(c);
        toutRemettre();
        return c;
    }

    // The cross and Ekiden competitions made, every window reached, the
    // base and the settings as they then are kept.
    void preparer()
    {
        croisement();
        ekiden();
        // Every parameter page keeps what it shows as it stands: the
        // competitions have their level, the races their names.
        db().exec("UPDATE tCompetition SET niveaucompet = '0', uniteallure = '0', methodecompositionequipe = 0, "
                  "multiposte = 'Monoposte', nomcompetition = 'Compétition', titrecompetition = '123456'");
        db().exec("UPDATE tCourse SET nomcourse = 'Course ' || nocourse WHERE COALESCE(nomcourse, '') = ''");
        // A category of the competitions' own.
        db().exec("INSERT INTO tCategorie (categorie, sexe, nomcategorie, categofficiel, vx, mx, ordre, agedebut, "
                  "agefin) VALUES ('ZZ', 'M', 'Essai', 0, 0, 0, 199, 30, 39)");
        // A club to change in the clubs window.
        db().exec("INSERT INTO tClub (noclub, sigleclub, nomclub, noligue, nature, clubactif) "
                  "VALUES ('069001', 'ACL', 'AC LYON', 'ARA', 'C', -1)");
        // The records the cross's results beat, detected: the candidates'
        // window has rows to type into.
        ouvrirCompetition(cross);
        cliquer(cleCourse);
        QVERIFY(ws().commandes().run(QStringLiteral("GestionRecordCompet"), {true}));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *candidats = qobject_cast<workspace::FenetreGestionRecord *>(w);
                candidats && candidats->isVisible())
                candidats->close();
        // The competitions were last opened by their year.
        reglages().SetOuvrirAnnee(ui, QStringLiteral("2025"));
        reglages().startup.ouvrirAnnee = QStringLiteral("2025");
        reglages0 = lireReglages();
        copies0 = reglages().startup;
        instantane = std::make_unique<Instantane>(db());
        instantane->prendre();
        fenetresDeLArbre(QStringLiteral("Cross"), cross);
        fenetresDeLArbre(QStringLiteral("Ekiden"), ekidenNo);
        fenetresDesMenus();
        fenetresDImpression();
        remettre();
    }
};

// The values typed: the grids' and three that read as no number.
QList<ValeurHostile> valeursDesBoites()
{
    QList<ValeurHostile> v = valeursHostiles();
    v.append({{".5", ".5"}, {"12.", "12."}, {"0000000000045", "0000000000045"}});
    return v;
}

// --- What a case must leave --------------------------------------------------------

// What was kept beside the box's plain keeping.
QList<Garde> gardesDuCas(const Issue &is, const QList<Garde> &propres)
{
    QList<Garde> out;
    for (const Garde &g : is.gardes) {
        const bool propre = std::any_of(propres.begin(), propres.end(), [&](const Garde &p) {
            return p.ou == g.ou && p.apres == g.apres && p.ligne == g.ligne;
        });
        if (!propre)
            out << g;
    }
    return out;
}

QString decrireCas(const Issue &is, const QList<Garde> &propres)
{
    QStringList gardes;
    for (const Garde &g : is.gardes)
        gardes << decrire(g);
    QString out = QStringLiteral("« %1 » over « %2 » (%6): held « %3 », left « %4 », kept [%5]")
                      .arg(is.texte.left(20), is.montreAvant.left(20), is.tenu.left(20), is.montreApres.left(20),
                           gardes.join(QStringLiteral("; ")), nomFin(is.fin));
    if (!propres.isEmpty()) {
        QStringList p;
        for (const Garde &g : propres)
            p << decrire(g);
        out += QStringLiteral(", own text keeps [%1]").arg(p.join(QStringLiteral("; ")));
    }
    if (!is.ditEnQuittant.isEmpty())
        out += QStringLiteral(", told when left: ") + is.ditEnQuittant.join(QStringLiteral(" | ")).left(100);
    if (!is.ditEnGardant.isEmpty())
        out += QStringLiteral(", told when kept: ") + is.ditEnGardant.join(QStringLiteral(" | ")).left(100);
    return out;
}

// What a case comes to: what it kept that is not empty, whether it told,
// what the box shows.
QString resume(const Issue &is, const QList<Garde> &propres)
{
    QStringList gardes;
    bool dit = !is.ditEnQuittant.isEmpty() || !is.ditEnGardant.isEmpty();
    for (const Garde &g : gardesDuCas(is, propres)) {
        if (g.ou == QLatin1String("lu refus"))
            dit = true;
        else if (!g.apres.toString().trimmed().isEmpty())
            gardes << g.ou + QLatin1Char('=') + g.apres.toString().trimmed();
    }
    gardes.sort();
    return QStringLiteral("kept [%1], %2, left « %3 »")
        .arg(gardes.join(QStringLiteral("; ")), dit ? QStringLiteral("told") : QStringLiteral("nothing told"),
             is.montreApres.trimmed());
}

// A text shown for what was typed that reads as it: the same text (letter
// case aside), the same number otherwise written, the time its digits
// give, no time for a time of zero, a list's item the typed text begins.
bool lectureDe(const QString &t, const QString &montre, bool temps, const QStringList &elements)
{
    if (montre.compare(t, Qt::CaseInsensitive) == 0)
        return true;
    if (nombreSeul(t) && nombreSeul(montre) && lireNombre(montre) == lireNombre(t))
        return true;
    if (nombreSeul(t) && !tempsNul(t) && ressembleTemps(montre) && chiffres(montre) == qint64(tempsArrondi(t)))
        return true;
    // A percentage shown with its sign.
    if (nombreSeul(t) && montre.endsWith(QLatin1Char('%')) && nombreSeul(montre.chopped(1)) &&
        lireNombre(montre.chopped(1)) == lireNombre(t))
        return true;
    if (temps && tempsNul(t) && montre.isEmpty())
        return true;
    return !t.isEmpty() && std::any_of(elements.begin(), elements.end(), [&](const QString &e) {
        return e.compare(montre, Qt::CaseInsensitive) == 0 && e.startsWith(t, Qt::CaseInsensitive);
    });
}

// A text kept cut where a window's own rule cuts it, named alone: the club of
// a reference record is the first 100 characters of its box.
bool coupePropre(const QString &fenetre, const QString &boite, const QString &t, const Garde &g)
{
    return fenetre == QLatin1String("Records") && boite == QLatin1String("cboClub") &&
           g.apres.toString() == t.left(100);
}

// Where a window's own rule gives a typed value a meaning of its own: what
// it stores for it, each named alone.
bool sensPropre(const QString &fenetre, const QString &boite, const QString &t, const Garde &g, const Issue &is)
{
    const QString a = g.apres.toString();
    // The print's limit as a percentage, a whole number: it reads the time
    // (or the distance) that percentage of the race's best gives.
    if (fenetre.contains(QStringLiteral("chkLimitePerf(1)")) && boite == QLatin1String("txtLimitePerf") &&
        entierSeul(t) && !tempsNul(t) && g.ou.startsWith(QLatin1String("lu filtre")) && is.meilleurePerf) {
        const std::optional<qint64> attendue = limitePourcent(*is.meilleurePerf, lireNombre(t), is.courseEnDuree);
        return attendue && g.apres.toLongLong() == *attendue;
    }
    // An empty bib bound of a print is none: the print reads the list's
    // own bound.
    if (fenetre.contains(QStringLiteral("impression")) && t.isEmpty() &&
        (boite.startsWith(QLatin1String("txtPlage")) || boite.startsWith(QLatin1String("txtDossardM"))))
        return true;
    // An empty margin of a print is none: 0 cm.
    if (fenetre.contains(QStringLiteral("impression")) && boite.startsWith(QLatin1String("txtMarge(")) && t.isEmpty())
        return a == QLatin1String("0");
    if (!t.isEmpty())
        return coupePropre(fenetre, boite, t, g);
    if (fenetre.contains(QStringLiteral("PageCourse"))) {
        // An empty team minimum is no rule (-1); an empty print order is 0;
        // an empty duration is no time.
        if (QStringList{"txtNbHInd", "txtNbFInd", "txtNbEtrangerAut"}.contains(boite))
            return a == QLatin1String("-1");
        if (boite == QLatin1String("txtOrdreEdit"))
            return a == QLatin1String("0");
        if (boite == QLatin1String("txtDuree"))
            return a == QLatin1String("99999999");
    }
    // A category's empty sex is both sexes.
    if (fenetre == QStringLiteral("Catégories") && boite == QLatin1String("cboSexe"))
        return a == QLatin1String("T");
    // A reference record without performance is saved with the missing
    // performance, signed by its event's order.
    if (fenetre == QLatin1String("Records") && boite == QLatin1String("txtPerf"))
        return std::abs(a.toLongLong()) == 99999999 || a.isEmpty();
    return false;
}

// What a box shows once left where its window's own rule gives the value a
// meaning: an empty margin of a print shows the 0 cm it reads.
bool montrePropre(const QString &fenetre, const QString &boite, const QString &t, const QString &montre)
{
    return fenetre.contains(QStringLiteral("impression")) && boite.startsWith(QLatin1String("txtMarge(")) &&
           t.isEmpty() && montre == QLatin1String("0");
}

// The boxes bound to their list, each named alone: they hold one of its
// items or nothing, and a text that is none is emptied, without a word, when
// the box is left.
bool lieeALaListe(const QString &fenetre, const QString &boite)
{
    // The lists a typed text must begin an item of (the department, the
    // foreign code, the sex, the race's category, the league, the club, the
    // nationality), on the pages and in the athlete search; the team of the
    // athlete list's filter.
    static const QStringList listes{QStringLiteral("cbo_nodept"), QStringLiteral("cbo_codeetranger"),
                                    QStringLiteral("cbo_sexe"),   QStringLiteral("cbo_noligue"),
                                    QStringLiteral("cbo_noclub"), QStringLiteral("cbo_nationalite"),
                                    QStringLiteral("cboNoDept"),  QStringLiteral("cboNoLigue")};
    if (listes.contains(boite))
        return true;
    if (boite == QLatin1String("cboCategorie") && fenetre.contains(QStringLiteral("PageCourse")))
        return true;
    if (boite == QLatin1String("cbo_nomequipe") && fenetre.contains(QStringLiteral("AthletesPage")))
        return true;
    // The team results filter's free information: a text that selects no
    // item of its list is cleared when left.
    if (boite == QLatin1String("cboCommentaire") && fenetre.contains(QStringLiteral("PageResultats")))
        return true;
    // The print's participant types: only a listed one stays.
    if (boite.startsWith(QLatin1String("cboTypeParticipant(")) && fenetre.contains(QStringLiteral("impression")))
        return true;
    // The records window's filter and frame lists.
    static const QStringList records{QStringLiteral("cboFamille(1)"),      QStringLiteral("cboCateg(1)"),
                                     QStringLiteral("cboSexe(1)"),         QStringLiteral("cboRecord(1)"),
                                     QStringLiteral("cboRattachement(0)"), QStringLiteral("cboRattachement(1)")};
    if (fenetre == QLatin1String("Records") && records.contains(boite))
        return true;
    // The sex of a category: the list's item that begins with the text, or
    // nothing.
    return fenetre == QStringLiteral("Catégories") && boite == QLatin1String("cboSexe");
}

// Where a window's own rule refuses a value without a word, each named alone:
// its box emptied on leaving.
bool refusMuet(const QString &fenetre, const QString &boite, const QString &t)
{
    if (lieeALaListe(fenetre, boite))
        return true;
    // The print's time or percentage limit: a limit of zero is no limit,
    // the box emptied.
    if (boite == QLatin1String("txtLimitePerf") && fenetre.contains(QStringLiteral("impression")) && tempsNul(t))
        return true;
    // The records window: a date that is none is erased.
    return fenetre == QLatin1String("Records") && boite == QLatin1String("txtDateRecord");
}

// The boxes whose Enter acts and empties them, each named alone: the teams
// page's club number fills the team from that club (a number of no club
// fills nothing), the barcode reader's box hands its read on, and the
// chronometer's bib records a press (a bib of 0 is none).
bool entreeQuiVide(const QString &fenetre, const QString &boite)
{
    return (boite == QLatin1String("txtNoClub") && fenetre.contains(QStringLiteral("TeamsPage"))) ||
           boite == QLatin1String("txtGetLectureLCB") ||
           (boite == QLatin1String("txtDossard") && fenetre.startsWith(QStringLiteral("Chronomètre")));
}

// A value that is one of the list's items, or the code an item begins with
// (its part before " - "), letter case aside.
bool unElement(const QStringList &elements, const QString &v)
{
    return std::any_of(elements.begin(), elements.end(), [&v](const QString &e) {
        return e.trimmed().compare(v, Qt::CaseInsensitive) == 0 ||
               e.section(QStringLiteral(" - "), 0, 0).trimmed().compare(v, Qt::CaseInsensitive) == 0;
    });
}

// The field a box edits, by its name: the name less its kind ("txt",
// "cbo", with its "_"), its index and letter case ("txtNbHInd" edits
// nbhind, "txt_nom" nom, "txtPerf" performance).
QString champDe(const QString &fenetre, const QString &boite)
{
    // The bib assignment's boxes are its bounds: the bibs it gives are its
    // own work, not theirs.
    if (fenetre == QStringLiteral("Affectation des dossards"))
        return {};
    QString c = boite.section(QLatin1Char('('), 0, 0);
    c = c.mid(3);
    if (c.startsWith(QLatin1Char('_')))
        c = c.mid(1);
    return c.section(QLatin1Char('_'), 0, 0).toLower();
}

// Whether a value kept is the box's own: its field, or its number beside
// it (`exact`); else any field its name begins ("noclub" and "noclubreel").
bool gardeDeLaBoite(const Garde &g, const QString &champ, bool exact = false)
{
    const QString ou = g.ou.section(QLatin1Char('.'), -1).toLower();
    if (champ.isEmpty())
        return false;
    return ou == champ || ou == champ + QLatin1Char('n') || (!exact && ou.startsWith(champ));
}

// Boxes the sweep finds off the rule and that are not mended yet, each named
// alone with what it does: their cases are expected to fail (and are listed
// as such in the run), the others of the window are checked in full.
QString fauteConnue(const QString &fenetre, const QString &boite, const QString &valeur)
{
    struct Connue {
        const char *fenetre; // part of the window's name
        const char *boite;
        const char *quoi;
        const char *valeur = nullptr; // one value alone, else every value
    };
    static const QList<Connue> connues{};
    for (const Connue &c : connues)
        if (fenetre.contains(QString::fromUtf8(c.fenetre)) && boite.startsWith(QString::fromUtf8(c.boite)) &&
            (!c.valeur || valeur == QString::fromUtf8(c.valeur)))
            return QString::fromUtf8(c.quoi);
    return {};
}

QStringList fautesDuCas(const QString &fenetre, const QString &boite, const Issue &is, const QList<Garde> &propres)
{
    QStringList fautes;
    // Typed over its text: the box holds what was typed (as far as its
    // length goes, or completed from its list). Ctrl+V never reaches a box
    // of the competition window, where Ctrl and a letter are the window's:
    // nothing is pasted there.
    const bool rienColle = is.colle && is.dansLEspace;
    const QString attendu = rienColle ? is.montreEntre : is.texte.left(is.longueurMax);
    if (is.tenu != attendu && !(!is.elements.isEmpty() && is.tenu.startsWith(attendu, Qt::CaseInsensitive)))
        fautes << QStringLiteral("typed over its text, the box holds « %1 »").arg(is.tenu.left(30));
    const QString t0 = is.montreAvant.trimmed();
    const QString t1 = is.montreApres.trimmed();
    // A box its own rule empties when left keeps nothing of what was typed
    // (kept without being left, nothing of it is kept); one a refusal told
    // empties when left keeps it empty; where nothing was pasted, the box
    // holds what it held.
    const bool quittee = is.fin == Fin::Tab || is.colle;
    // Kept without the box being left: what its field keeps is empty (or
    // what the window's rule gives an empty box, or no time).
    const auto videParSaGarde = [&] {
        const QString champ = champDe(fenetre, boite);
        return std::all_of(is.gardes.begin(), is.gardes.end(), [&](const Garde &g) {
            const QString a = g.apres.toString().trimmed();
            return g.ligne || !gardeDeLaBoite(g, champ) || a.isEmpty() || a == QLatin1String("99999999") ||
                   sensPropre(fenetre, boite, QString(), g, is);
        });
    };
    const bool videEnSilence =
        refusMuet(fenetre, boite, is.tenu.trimmed()) && (quittee ? t1.isEmpty() : videParSaGarde());
    // A refusal told that empties the box keeps it empty.
    const bool videParRefus =
        quittee ? t1.isEmpty() && !is.ditEnQuittant.isEmpty() : !is.ditEnGardant.isEmpty() && videParSaGarde();
    const QString t = rienColle ? t0 : videEnSilence || videParRefus ? QString() : is.tenu.trimmed();
    const bool temps = ressembleTemps(t0) || ressembleTemps(t1);
    // What the case kept, and what it kept beside what the window keeps
    // alike when the box is typed over with its own text (its plain
    // keeping): the keeping's own values are left out, not the box's own,
    // which is judged whatever the plain keeping keeps (a box that stores
    // "0" for anything stores it for its own text too).
    QList<Garde> tous = is.gardes;
    QList<Garde> gardes = gardesDuCas(is, propres);
    // The print's refusal when it reads its dialog is told there.
    bool dit = !is.ditEnQuittant.isEmpty() || !is.ditEnGardant.isEmpty();
    for (QList<Garde> *l : {&tous, &gardes})
        l->removeIf([&dit](const Garde &g) {
            const bool refus = g.ou == QLatin1String("lu refus");
            dit = dit || refus;
            return refus;
        });
    if (!is.illisible.isEmpty())
        fautes << QStringLiteral("stored what does not read whole: ") + is.illisible;

    // What the box kept: a number from digits alone, the number typed; a
    // text as typed (or the list's item it reads as); no time of zero. The
    // other values the keeping wrote follow from it and read whole; when
    // none is the box's own field, each is taken as the box's.
    const QString champ = champDe(fenetre, boite);
    const bool aSonChamp = std::any_of(tous.begin(), tous.end(),
                                       [&champ](const Garde &g) { return !g.ligne && gardeDeLaBoite(g, champ); });
    const auto aCote = [&gardes](const Garde &g) {
        return std::any_of(gardes.begin(), gardes.end(),
                           [&g](const Garde &c) { return c.ou == g.ou && c.apres == g.apres; });
    };
    // Without its field among them, the box's value is the one value kept
    // in the base, or each one kept in the settings or read by the print,
    // beside the plain keeping's.
    const auto horsBase = [](const Garde &g) {
        return g.ou.startsWith(QStringLiteral("réglage ")) || g.ou.startsWith(QLatin1String("lu "));
    };
    const qsizetype enBaseACote =
        std::count_if(gardes.begin(), gardes.end(), [&horsBase](const Garde &g) { return !g.ligne && !horsBase(g); });
    // A value the plain keeping keeps alike may be the keeping's own (a
    // count or a ranking a save writes again): only the box's own field is
    // taken as the box's whatever that keeping keeps; without it, the others.
    const auto saGarde = [&](const Garde &g) {
        if (aSonChamp)
            return gardeDeLaBoite(g, champ, true) || (aCote(g) && gardeDeLaBoite(g, champ));
        return aCote(g) && (horsBase(g) || enBaseACote == 1);
    };
    const QStringList lectures{t, t1, t1.section(QStringLiteral(" - "), 0, 0).trimmed()};
    bool nombreGarde = false;
    bool nombreTape = false;
    bool gardeLu = false; // the box's value kept as it reads
    for (const Garde &g : gardes)
        if (g.ligne)
            fautes << QStringLiteral("a row removed: ") + g.ou;
    for (const Garde &g : tous) {
        if (g.ligne || !saGarde(g) || sensPropre(fenetre, boite, t, g, is))
            continue;
        const QString a = g.apres.isNull() ? QString() : g.apres.toString().trimmed();
        // A box bound to its list keeps one of its items or nothing.
        if (lieeALaListe(fenetre, boite) && !is.elements.isEmpty() && !a.isEmpty()) {
            if (!unElement(is.elements, a))
                fautes << QStringLiteral("a list's box kept what is none of its items: ") + decrire(g);
            continue;
        }
        switch (g.genre) {
        case Garde::Nombre:
        case Garde::Decimal: {
            if (a.isEmpty()) {
                if (!t.isEmpty() && !(temps && tempsNul(t)))
                    fautes << QStringLiteral("emptied by « %1 »: ").arg(t.left(20)) + decrire(g);
                break;
            }
            // A time of zero, or none, is stored as the missing performance.
            if (temps && (t.isEmpty() || tempsNul(t)) && a == QLatin1String("99999999"))
                break;
            // No print is asked with a limit of zero: it is none.
            if (boite == QLatin1String("txtLimitePerf") && g.ou.startsWith(QLatin1String("lu filtre")) &&
                lireNombre(a) == 0) {
                fautes << QStringLiteral("a limit of zero printed: ") + decrire(g);
                break;
            }
            nombreGarde = true;
            // A time typed with a decimal part is rounded to the whole
            // seconds, as any typed time.
            const bool nombre = g.genre == Garde::Decimal || temps ? nombreSeul(t) : entierSeul(t);
            if (!nombre)
                fautes << QStringLiteral("stored from what is no number: ") + decrire(g);
            else if (temps && tempsNul(t) && chiffres(a) == 0)
                fautes << QStringLiteral("a time of zero stored: ") + decrire(g);
            else if (std::abs(lireNombre(a)) == (temps ? tempsArrondi(t) : lireNombre(t)))
                nombreTape = gardeLu = true;
            break;
        }
        case Garde::Texte: {
            const bool lecture = std::any_of(lectures.begin(), lectures.end(),
                                             [&a](const QString &l) { return a.compare(l, Qt::CaseInsensitive) == 0; });
            // A time of zero is no time, still shown while it is typed.
            if (temps && a.isEmpty() && tempsNul(t))
                break;
            if (temps && !a.isEmpty() && !lecture) {
                nombreGarde = true;
                if (!nombreSeul(t))
                    fautes << QStringLiteral("a time stored from what is no time: ") + decrire(g);
                else if (tempsNul(t))
                    fautes << QStringLiteral("a time of zero stored: ") + decrire(g);
                else if (chiffres(a) == qint64(tempsArrondi(t)))
                    nombreTape = gardeLu = true;
            } else if (!lecture) {
                fautes << QStringLiteral("stored what was not typed: ") + decrire(g);
            } else if (!a.isEmpty()) {
                gardeLu = true;
            }
            break;
        }
        case Garde::Date:
            if (!g.apres.isNull())
                fautes << QStringLiteral("a date stored from « %1 »: ").arg(t.left(20)) + decrire(g);
            break;
        case Garde::Autre:
            break;
        }
    }
    if (nombreGarde && !nombreTape && fautes.isEmpty())
        fautes << QStringLiteral("stored another number than typed");

    // A box bound to its list and left shows one of its items or nothing,
    // or what a refusal told left in it.
    if (quittee && !dit && lieeALaListe(fenetre, boite) && !is.elements.isEmpty() && !t1.isEmpty() &&
        !unElement(is.elements, t1))
        fautes << QStringLiteral("a list's box left showing « %1 », none of its items").arg(t1.left(20));
    // Kept without being left, a box bound to its list shows one of its
    // items or nothing once its window kept what was typed, or what a
    // refusal told left in it.
    if (!quittee && !dit && !gardes.isEmpty() && lieeALaListe(fenetre, boite) && !is.elements.isEmpty() &&
        !is.montreGarde.trimmed().isEmpty() && !unElement(is.elements, is.montreGarde.trimmed()))
        fautes << QStringLiteral("a list's box kept showing « %1 », none of its items").arg(is.montreGarde.left(20));
    // Typing never makes a list's item of what was typed (Enter in an
    // editable list added it, and its leaving then kept it); a list read
    // again from what was saved (a new team) holds it rightly.
    if ((lieeALaListe(fenetre, boite) || is.gardes.isEmpty()) && !is.elementsApres.isEmpty() && !t.isEmpty() &&
        !is.elements.contains(t, Qt::CaseInsensitive) && is.elementsApres.contains(t, Qt::CaseInsensitive))
        fautes << QStringLiteral("« %1 » made an item of the list").arg(t.left(20));
    // What the box shows once left reads as what was typed, or was told; a
    // form emptied once it kept what was typed (a new record) reads so too;
    // a box whose Enter acts and empties it (a lookup, a read, a press) and
    // a box gone with its window show nothing to read.
    const bool lu = videEnSilence || lectureDe(t, t1, temps, is.elements) || montrePropre(fenetre, boite, t, t1) ||
                    (t1.isEmpty() && gardeLu) || is.fermee ||
                    (is.fin == Fin::Entree && t1.isEmpty() && entreeQuiVide(fenetre, boite));
    if (!lu && !dit)
        fautes << QStringLiteral("« %1 » shown « %2 » once left, without a word").arg(t.left(20), t1.left(20));
    if (temps && tempsNul(t) && !t1.isEmpty() && ressembleTemps(t1) && chiffres(t1) == 0)
        fautes << QStringLiteral("a time of zero shown: « %1 »").arg(t1);
    // A print's limit of zero, a time or a percentage, keeps no row: it is
    // none.
    if (boite == QLatin1String("txtLimitePerf") && nombreSeul(t) && qRound64(lireNombre(t)) == 0 && !t1.isEmpty())
        fautes << QStringLiteral("a limit of zero shown: « %1 »").arg(t1);
    // Refused when left, then kept by the window all the same.
    if (!is.ditEnQuittant.isEmpty() && !lu && !gardes.isEmpty())
        fautes << QStringLiteral("refused when left, then saved");
    return fautes;
}

} // namespace

class TestTypedBoxes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanupTestCase();
    void everyWindowIsDriven();
    void everyFormFieldIsSwept();
    void hostileValuesTypedIntoEveryBox_data();
    void hostileValuesTypedIntoEveryBox();
    void everyBoxEndedEveryWay_data();
    void everyBoxEndedEveryWay();
    void everyWindowClosedEveryWay_data();
    void everyWindowClosedEveryWay();
    void anotherWindowLeavesEveryBoxAsItIs_data();
    void anotherWindowLeavesEveryBoxAsItIs();
    void everyGridPopupBesideWhatIsTyped_data();
    void everyGridPopupBesideWhatIsTyped();
    void everyListPopupIsNamed();
    void wheelOverEveryListScrollsThePage();
    void rowsWrittenAsReadOnTwoWorkstations_data();
    void rowsWrittenAsReadOnTwoWorkstations();

private:
    Banc &banc();
    std::unique_ptr<Banc> m_banc;
    // The boxes of each window, walked once.
    QHash<QString, QStringList> m_boites;
};

Banc &TestTypedBoxes::banc()
{
    if (!m_banc) {
        m_banc = std::make_unique<Banc>();
        m_banc->preparer();
    }
    return *m_banc;
}

// The sweeps run in two programs at once, each on its own core: the run
// that leaves a function to the other names it in QP_LAISSES (a function
// added later runs in the first).
static bool laissee()
{
    return qEnvironmentVariable("QP_LAISSES")
        .split(QLatin1Char(','), Qt::SkipEmptyParts)
        .contains(QString::fromLatin1(QTest::currentTestFunction()).remove(QStringLiteral("_data")));
}

void TestTypedBoxes::init()
{
    if (laissee())
        QSKIP("run by the other program");
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Erreur non traitée")));
}

void TestTypedBoxes::cleanupTestCase()
{
    m_banc.reset();
}

// Every widget class of the program's sources (a window, a dialog, a page
// or a control of its own, however derived from the toolkit's widgets, in
// any folder, declared in a header or in a source file) was shown by the
// sweep, itself or a class derived from it: a window added later fails here
// until the sweep opens it.
void TestTypedBoxes::everyWindowIsDriven()
{
    const QString sources = qEnvironmentVariable("QP_SOURCE_DIR") + QStringLiteral("/src");
    QVERIFY(QDir(sources).exists());
    const QHash<QString, QSet<QString>> programme =
        classesDeclarees(sources, {QStringLiteral("*.h"), QStringLiteral("*.cpp")});
    // The toolkit's own widgets, from its headers.
    const QHash<QString, QSet<QString>> boiteAOutils = classesDeclarees(
        QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"), {QStringLiteral("*.h")});
    QVERIFY(boiteAOutils.value(QStringLiteral("QDialog")).contains(QStringLiteral("QWidget")));
    std::function<bool(const QString &, int)> widget = [&](const QString &c, int profondeur) {
        if (c == QLatin1String("QWidget"))
            return true;
        if (profondeur > 40)
            return false;
        const QSet<QString> bases = programme.value(c) + boiteAOutils.value(c);
        return std::any_of(bases.begin(), bases.end(),
                           [&](const QString &b) { return b != c && widget(b, profondeur + 1); });
    };
    QStringList fenetres;
    for (auto it = programme.cbegin(); it != programme.cend(); ++it)
        if (widget(it.key(), 0))
            fenetres << it.key();
    QVERIFY(fenetres.size() > 40);
    // Shown itself, or through a class derived from it.
    const QSet<QString> &vues = banc().classesVues;
    std::function<bool(const QString &, int)> vue = [&](const QString &c, int profondeur) {
        if (vues.contains(c))
            return true;
        if (profondeur > 40)
            return false;
        for (auto it = programme.cbegin(); it != programme.cend(); ++it)
            if (it.value().contains(c) && it.key() != c && vue(it.key(), profondeur + 1))
                return true;
        return false;
    };
    QStringList manquantes;
    for (const QString &f : fenetres)
        if (!vue(f, 0))
            manquantes << f;
    manquantes.sort();
    QVERIFY2(manquantes.isEmpty(), qPrintable("not driven: " + manquantes.join(", ")));
}

// Every field a page declares through its state, a text box or an editable
// list shown and enabled there, is a box the sweep types into.
void TestTypedBoxes::everyFormFieldIsSwept()
{
    Banc &b = banc();
    // The boxes swept, by the class of the window that shows them (a page
    // shown on several nodes is swept on one), and the fields each window
    // declares, with the box that shows them.
    QSet<QString> balayees;
    QList<std::pair<QString, QString>> champs; // window/field, class|box path
    for (const Fenetre &f : b.fenetres) {
        if (!f.ouverte)
            continue;
        f.avec([&](QWidget *w) {
            if (!w)
                return;
            const QString classe = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('|');
            for (const QString &voie : f.boites)
                balayees.insert(classe + voie);
            // The controls of each state's fields, over every panel and
            // binding of the window.
            QHash<const competition::FormState *, QMultiHash<QString, QWidget *>> controles;
            for (workspace::FormPanel *panneau : w->findChildren<workspace::FormPanel *>())
                if (const competition::FormState *etat = panneau->state())
                    for (const QString &tag : etat->tags())
                        controles[etat].insert(tag, panneau->control(tag));
            for (workspace::FormBinding *liaison : w->findChildren<workspace::FormBinding *>())
                if (const competition::FormState *etat = liaison->state())
                    for (const QString &tag : etat->tags())
                        controles[etat].insert(tag, liaison->control(tag));
            for (auto it = controles.cbegin(); it != controles.cend(); ++it) {
                const competition::FormState *etat = it.key();
                for (const QString &tag : etat->tags()) {
                    const competition::FieldState &champ = etat->field(tag);
                    if ((champ.kind != competition::FieldKind::Text && champ.kind != competition::FieldKind::Combo) ||
                        !champ.visible || !champ.enabled)
                        continue;
                    // A drop-down list is chosen from; a box in a frame the
                    // page hides is not shown.
                    QStringList voies;
                    bool hors = false;
                    for (QWidget *boite : it.value().values(tag)) {
                        if (auto *c = qobject_cast<QComboBox *>(boite); c && !c->isEditable())
                            hors = true;
                        else if (boite && !boite->isHidden() && !boite->isVisibleTo(w))
                            hors = true;
                        else if (boite)
                            voies << classe + chemin(boite, w);
                    }
                    if (!hors || !voies.isEmpty())
                        champs.append({f.nom + QLatin1Char('/') + tag, voies.join(QLatin1Char('\n'))});
                }
            }
        });
        b.remettre(true);
    }
    QStringList manquants;
    for (const auto &[champ, voies] : champs) {
        const QStringList liste = voies.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!std::any_of(liste.begin(), liste.end(), [&](const QString &v) { return balayees.contains(v); }))
            manquants << champ;
    }
    QVERIFY(champs.size() > 50);
    QVERIFY2(manquants.isEmpty(), qPrintable("not driven: " + manquants.join(", ")));
}

void TestTypedBoxes::hostileValuesTypedIntoEveryBox_data()
{
    QTest::addColumn<int>("fenetre");
    QTest::addColumn<QString>("boite");
    QTest::addColumn<int>("valeur");
    Banc &b = banc();
    const QList<ValeurHostile> vs = valeursDesBoites();
    for (int f = 0; f < b.fenetres.size(); ++f) {
        if (!b.fenetres[f].ouverte) {
            QTest::newRow(qPrintable(b.fenetres[f].nom + " : not driven")) << f << QString() << -1;
            continue;
        }
        for (const QString &voie : b.fenetres[f].boites)
            for (int i = 0; i < vs.size(); ++i)
                QTest::newRow(qPrintable(b.fenetres[f].nom + " / " + nomBoite(voie) + " / « " + vs[i].nom + " »"))
                    << f << voie << i;
    }
}

void TestTypedBoxes::hostileValuesTypedIntoEveryBox()
{
    QFETCH(int, fenetre);
    QFETCH(QString, boite);
    QFETCH(int, valeur);
    Banc &b = banc();
    QVERIFY2(valeur >= 0, qPrintable("not driven: " + b.fenetres[fenetre].nom));
    const Fenetre &f = b.fenetres[fenetre];
    const ValeurHostile val = valeursDesBoites().at(valeur);
    const Issue is = b.jouer(f, boite, val.texte);
    QVERIFY2(is.atteinte, qPrintable(QStringLiteral("not driven: %1/%2").arg(f.nom, nomBoite(boite))));
    // What the box keeps when typed over with its own text, left out (read
    // when the case kept anything).
    const QList<Garde> propres = is.gardes.isEmpty() ? QList<Garde>() : b.gardesPropres(f, boite);
    const QStringList fautes = fautesDuCas(f.nom, nomBoite(boite), is, propres);
    const QString connue = fauteConnue(f.nom, nomBoite(boite), val.nom);
    if (!fautes.isEmpty() && !connue.isEmpty())
        QEXPECT_FAIL("", qPrintable("not mended yet: " + connue), Abort);
    QVERIFY2(fautes.isEmpty(),
             qPrintable(fautes.join(QStringLiteral(" ; ")) + QStringLiteral(" — ") + decrireCas(is, propres)));
    // Blanks alone are an empty box: the window does with them what it
    // does with nothing typed (the case of the empty box, run first).
    if (val.nom == QLatin1String("vide"))
        b.vides.insert(f.nom + QLatin1Char('|') + boite, resume(is, propres));
    // The bib assignment's exclusion range: blanks alone are refused (1014),
    // as the dialog's check reads a range that begins with no digit.
    const bool blancsRefuses =
        f.nom == QStringLiteral("Affectation des dossards") && nomBoite(boite) == QLatin1String("txtDossard_1");
    if (val.nom == QLatin1String("blanc") && !blancsRefuses) {
        const QString cle = f.nom + QLatin1Char('|') + boite;
        if (!b.vides.contains(cle))
            b.vides.insert(cle, resume(b.jouer(f, boite, QString()), propres));
        if (resume(is, propres) != b.vides.value(cle) && !connue.isEmpty())
            QEXPECT_FAIL("", qPrintable("not mended yet: " + connue), Abort);
        QCOMPARE(resume(is, propres), b.vides.value(cle));
    }
}

// The other ways a box is ended, each with the values that tell what its
// rule refuses ("1e3" is no number, time, date, code nor item, and its
// leading digits read make one; "0", after Enter, is no time and no limit):
// Enter (which presses a dialog's default button, the box keeping the
// focus) and the window then kept without the focus leaving the box;
// Escape, then the same; the window kept by a control that takes no focus
// (or a shortcut) while the box is being typed. Every editable list is also
// pasted into, one of its items with either key let go first, and "4b".
// What is kept, shown and told follows the same rule as after Tab.
void TestTypedBoxes::everyBoxEndedEveryWay_data()
{
    QTest::addColumn<int>("fenetre");
    QTest::addColumn<QString>("boite");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<int>("fin");
    Banc &b = banc();
    // On a page Escape does nothing (the page then kept without the focus
    // leaving is the case of its own). A paste reaches no box of a page (its
    // Ctrl with a letter is the workspace's), whichever key is let go first:
    // the key let go alone after Ctrl reaches the box's own handling of the
    // keys let go (its type-ahead), every order is tried.
    const QList<std::pair<Fin, QStringList>> facons{
        {Fin::Entree, {"1e3", "0"}},
        {Fin::Echap, {"1e3"}},
        {Fin::SansFocus, {"1e3"}},
    };
    const QList<std::pair<Fin, QString>> collages{{Fin::ColleLettreDabord, kUnElement},
                                                  {Fin::ColleCtrlDabord, kUnElement},
                                                  {Fin::ColleLettreDabord, QStringLiteral("1e3")}};
    for (int f = 0; f < b.fenetres.size(); ++f) {
        const Fenetre &fen = b.fenetres[f];
        if (!fen.ouverte)
            continue;
        for (const QString &voie : fen.boites) {
            const QString nom = fen.nom + " / " + nomBoite(voie) + " / ";
            for (const auto &[fin, valeurs] : facons)
                for (const QString &v : valeurs)
                    if (fin != Fin::Echap || !fen.page)
                        QTest::newRow(qPrintable(nom + nomFin(fin) + " « " + v + " »")) << f << voie << v << int(fin);
            if (!fen.listes.contains(voie))
                continue;
            for (const auto &[fin, v] : collages)
                QTest::newRow(qPrintable(nom + nomFin(fin) + " « " + v + " »")) << f << voie << v << int(fin);
        }
    }
}

void TestTypedBoxes::everyBoxEndedEveryWay()
{
    QFETCH(int, fenetre);
    QFETCH(QString, boite);
    QFETCH(QString, valeur);
    QFETCH(int, fin);
    Banc &b = banc();
    const Fenetre &f = b.fenetres[fenetre];
    const Issue is = b.jouer(f, boite, valeur, false, Fin(fin));
    QVERIFY2(is.atteinte, qPrintable(QStringLiteral("not driven: %1/%2").arg(f.nom, nomBoite(boite))));
    const QList<Garde> propres = is.gardes.isEmpty() ? QList<Garde>() : b.gardesPropres(f, boite);
    const QStringList fautes = fautesDuCas(f.nom, nomBoite(boite), is, propres);
    QVERIFY2(fautes.isEmpty(),
             qPrintable(fautes.join(QStringLiteral(" ; ")) + QStringLiteral(" — ") + decrireCas(is, propres)));
}

// Every window and dialog, every page of the competition window, closed
// with a box or a cell typed and not left: by its close box, Escape and
// Alt+F4 (the window system's request to close the active window: a
// window of the main window's area has none of its own, Alt+F4 closes the
// program there), a page with its competition window ("Oui" to saving it).
// The window keeps and tells what its closing button ("Fermer", "Annuler",
// "OK") keeps and tells, whose click leaves the box first; a window without
// one, what the box left with Tab then keeps: a value the window takes is
// written as "Fermer" writes it, a value refused is told once and nothing of
// it stored. Escape that does not close the window (it belongs to a grid, or
// to nothing) tells nothing and keeps nothing. Every box of each window and
// page is closed over by the close box with "1e3" (no number, a text), its
// first box with "1" too and by the other ways, its grid's first cell with
// both by every way; a window without either is closed with nothing typed.
// One window of each class is taken (a page of each and its boxes).
void TestTypedBoxes::everyWindowClosedEveryWay_data()
{
    QTest::addColumn<int>("fenetre");
    QTest::addColumn<QString>("boite"); // its path; "" the grid's first cell, "-" nothing typed
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<int>("comment");
    if (laissee()) {
        QTest::newRow("laissée") << 0 << QString() << QString() << 0;
        return;
    }
    Banc &b = banc();
    using F = Banc::Fermeture;
    const QList<std::pair<F, QString>> facons{{F::Case, "case"}, {F::Echap, "Échap"}, {F::AltF4, "Alt+F4"}};
    QSet<QString> classes;
    for (int i = 0; i < b.fenetres.size(); ++i) {
        const Fenetre &f = b.fenetres[i];
        if (!f.ouverte || (!f.page && classes.contains(f.classe)))
            continue;
        classes.insert(f.classe);
        const auto ligne = [&](const QString &boite, const QString &valeur, F comment, const QString &nom) {
            const QString quoi = boite == QLatin1String("-") ? QStringLiteral("rien")
                                 : boite.isEmpty()           ? QStringLiteral("cellule")
                                                             : nomBoite(boite);
            QTest::newRow(qPrintable(QStringLiteral("%1 / %2 « %3 » / %4").arg(f.nom, quoi, valeur, nom)))
                << i << boite << valeur << int(comment);
        };
        // A page is closed with its competition window.
        const QList<std::pair<F, QString>> ici = f.page ? facons.mid(0, 1) : f.dansLEspace ? facons.mid(0, 2) : facons;
        for (const QString &voie : f.boites)
            ligne(voie, QStringLiteral("1e3"), F::Case, facons[0].second);
        if (!f.boites.isEmpty())
            for (const auto &[comment, nom] : ici)
                for (const char *v : {"1", "1e3"})
                    if (comment != F::Case || qstrcmp(v, "1") == 0)
                        ligne(f.boites.first(), QString::fromLatin1(v), comment, nom);
        if (f.grille)
            for (const auto &[comment, nom] : ici)
                for (const char *v : {"1", "1e3"})
                    ligne(QString(), QString::fromLatin1(v), comment, nom);
        if (f.boites.isEmpty() && !f.grille && !f.page)
            for (const auto &[comment, nom] : ici)
                ligne(QStringLiteral("-"), QString(), comment, nom);
    }
}

void TestTypedBoxes::everyWindowClosedEveryWay()
{
    QFETCH(int, fenetre);
    QFETCH(QString, boite);
    QFETCH(QString, valeur);
    QFETCH(int, comment);
    Banc &b = banc();
    const Fenetre &f = b.fenetres[fenetre];
    const auto facon = Banc::Fermeture(comment);
    const Banc::Fermee fermee = b.fermer(f, boite, valeur, facon);
    QVERIFY2(fermee.atteinte, qPrintable("not driven: " + f.nom));
    QVERIFY2(fermee.dits.size() <= 1, qPrintable("told more than once: " + fermee.decrire()));
    // Escape that leaves the window open tells nothing and keeps nothing of
    // what was typed: what the window keeps when nothing is typed.
    if (facon == Banc::Fermeture::Echap && fermee.ouverte) {
        const Banc::Fermee rien = b.fermer(f, QStringLiteral("-"), {}, facon);
        QVERIFY2(fermee.dits.isEmpty() && fermee.gardees == rien.gardees,
                 qPrintable(fermee.decrire() + QStringLiteral(" ; nothing typed: ") + rien.decrire()));
        return;
    }
    const Banc::Fermee regle = b.fermerParLeBouton(f, boite, valeur, facon);
    const QString cas = QStringLiteral("« %1 » : %2 ; closed by its button (or left first): %3")
                            .arg(fermee.tenu, fermee.decrire(), regle.decrire());
    QVERIFY2(fermee.gardees == regle.gardees, qPrintable(cas));
    if (regle.parLeBouton) {
        QVERIFY2(fermee.dits == regle.dits && fermee.ouverte == regle.ouverte, qPrintable(cas));
    } else if (!fermee.dits.isEmpty()) {
        // A window that drops what is typed as it closes may close without
        // a word; one that tells, tells the box's refusal, and keeps the
        // user there.
        QVERIFY2(fermee.dits == regle.dits && fermee.ouverte && regle.ouverte, qPrintable(cas));
    }
}

// Every box of every window and page, and the first cell of each of their
// grids, typed over with "1e3" (no number, no time, no date, no code, no
// item of a list, and too long for a letter's field): another program
// activated and this one given back leaves it as it is, nothing told while
// the user is away, the box with the focus and the text typed when he comes
// back; then left with Tab, it tells, shows and keeps what it does left
// straight away (told once where it refuses). (Another window of the
// program given back runs the activation of the windows that have one, as
// the print dialog's set-up: the records window's box and a grid's cell are
// tried that way by their own tests.)
void TestTypedBoxes::anotherWindowLeavesEveryBoxAsItIs_data()
{
    QTest::addColumn<int>("fenetre");
    QTest::addColumn<QString>("boite"); // its path; "" the grid's first cell
    if (laissee()) {
        QTest::newRow("laissée") << 0 << QString();
        return;
    }
    Banc &b = banc();
    QSet<QString> grilles;
    for (int i = 0; i < b.fenetres.size(); ++i) {
        const Fenetre &f = b.fenetres[i];
        if (!f.ouverte)
            continue;
        for (const QString &voie : f.boites)
            QTest::newRow(qPrintable(f.nom + QStringLiteral(" / ") + nomBoite(voie))) << i << voie;
        if (f.grille && !grilles.contains(f.classe + f.nom.section(QLatin1Char(':'), 0, 0))) {
            grilles.insert(f.classe + f.nom.section(QLatin1Char(':'), 0, 0));
            QTest::newRow(qPrintable(f.nom + QStringLiteral(" / cellule"))) << i << QString();
        }
    }
}

void TestTypedBoxes::anotherWindowLeavesEveryBoxAsItIs()
{
    QFETCH(int, fenetre);
    QFETCH(QString, boite);
    Banc &b = banc();
    const Fenetre &f = b.fenetres[fenetre];
    const QString valeur = QStringLiteral("1e3");
    const Banc::Quittee detour = b.quitter(f, boite, valeur, true);
    QVERIFY2(detour.atteinte, qPrintable("not driven: " + f.nom));
    QVERIFY2(detour.ditsAilleurs.isEmpty(), qPrintable("told while away: " + detour.ditsAilleurs.join(" | ")));
    QVERIFY2(detour.revenue, qPrintable("back, the box has lost what was typed: « " + detour.montre + " »"));
    // Back, the box has the focus, but in the athlete search, which puts the
    // cursor in the licence box each time it is activated (its rule).
    if (f.classe != QLatin1String("RechercheAthleteDialog"))
        QVERIFY2(detour.focusRevenu, "back, the box has lost the focus");
    QVERIFY2(detour.dits.size() <= 1, qPrintable("told more than once: " + detour.decrire()));
    const Banc::Quittee droit = b.quitter(f, boite, valeur, false);
    QVERIFY2(detour.dits == droit.dits && detour.montre == droit.montre && detour.gardees == droit.gardees,
             qPrintable(detour.decrire() + QStringLiteral(" ; left straight away: ") + droit.decrire()));
}

namespace
{

// What an item of a window's own popup does with the row being typed, by
// the window's class and the item's name (the workspace's popups are its
// registry's, classed by the row commands' own test):
// - Ecrite: it writes into the row or copies it: the row typed is written
//   first;
// - Otee: it deletes the row: the row goes with what was typed (its
//   question answered Yes).
enum class Classe { Ecrite, Otee };
const QHash<QString, Classe> &classesDesPopups()
{
    static const QHash<QString, Classe> classes{
        // "Champion", "Vice champion", "3ème", "Effacer podium", "Dupliquer
        // podium", "Valider podium".
        {"FenetrePodium/mnuPodium1(0)", Classe::Ecrite},
        {"FenetrePodium/mnuPodium1(1)", Classe::Ecrite},
        {"FenetrePodium/mnuPodium1(2)", Classe::Ecrite},
        {"FenetrePodium/mnuPodium1(4)", Classe::Otee},
        {"FenetrePodium/mnuPodium1(5)", Classe::Ecrite},
        {"FenetrePodium/mnuPodium1(6)", Classe::Ecrite},
        // "Dupliquer", "Valider", "Supprimer...".
        {"FenetreGestionRecord/mnuRecord1(0)", Classe::Ecrite},
        {"FenetreGestionRecord/mnuRecord1(1)", Classe::Ecrite},
        {"FenetreGestionRecord/mnuRecord1(2)", Classe::Otee},
        // "Supprimer".
        {"FenetreQualifiable/mnuSaisieQualif_sm1(0)", Classe::Otee},
    };
    return classes;
}

bool itemDeLEspace(const QString &nom)
{
    for (const workspace::PopupMenu &m : workspace::popupMenus())
        for (const workspace::PopupItem &i : m.items) {
            if (i.name == nom)
                return true;
            for (const workspace::PopupItem &j : i.items)
                if (j.name == nom)
                    return true;
        }
    return false;
}

} // namespace

// Every grid of every window and page with a row, right-clicked as the user
// does (on another cell of the first row), with nothing typed, with a cell
// typed and not left, each cell the user can type into tried with "1e3"
// (no number, time, code or item) and with "1". A value the cell refuses is
// told once by the right click, no popup opens (its items ran beside the
// refused cell: "3ème" wrote a place, "Dupliquer podium" made a podium), the
// cell stays in edit and nothing is stored. Otherwise the grid's popup
// opens, the same with something typed or not; each of its items is the
// workspace's (its registry) or named here with what it does with the row
// typed, and run: a command that writes into the row or copies it writes
// the row typed first, nothing told; a deletion takes the row with what was
// typed.
void TestTypedBoxes::everyGridPopupBesideWhatIsTyped_data()
{
    QTest::addColumn<int>("fenetre");
    QTest::addColumn<QString>("grille");
    if (laissee()) {
        QTest::newRow("laissée") << 0 << QString();
        return;
    }
    Banc &b = banc();
    QSet<QString> vues;
    for (int i = 0; i < b.fenetres.size(); ++i) {
        const Fenetre &f = b.fenetres[i];
        if (!f.ouverte || !f.grille)
            continue;
        f.avec([&](QWidget *w) {
            if (!w)
                return;
            for (const QString &g : Banc::grillesDe(w))
                if (const QString cle = f.classe + QLatin1Char('/') + g; !vues.contains(cle)) {
                    vues.insert(cle);
                    QTest::newRow(qPrintable(f.nom + QStringLiteral(" / ") + g)) << i << g;
                }
        });
        b.remettre();
    }
}

void TestTypedBoxes::everyGridPopupBesideWhatIsTyped()
{
    QFETCH(int, fenetre);
    QFETCH(QString, grille);
    Banc &b = banc();
    const Fenetre &f = b.fenetres[fenetre];
    const Banc::Surgi rien = b.surgir(f, grille, -1, {});
    QVERIFY2(rien.atteinte, qPrintable("not driven: " + f.nom));
    QVERIFY2(rien.dits.isEmpty(), qPrintable(rien.decrire()));
    // The columns the user can type into.
    QList<int> colonnes;
    QStringList champs;
    f.avec([&](QWidget *w) {
        for (grid::ui::GridView *g : w ? w->findChildren<grid::ui::GridView *>(grille) : QList<grid::ui::GridView *>())
            if (g->isVisibleTo(w) && g->gridModel() && g->gridModel()->rowCount() > 0) {
                colonnes = Banc::colonnesSaisissables(*g);
                champs.clear();
                for (const int c : std::as_const(colonnes))
                    champs << g->gridModel()->columnDef(c).field;
            }
    });
    b.remettre();
    QStringList fautes;
    bool refusee = false;
    QStringList vus = rien.items;
    for (qsizetype k = 0; k < colonnes.size(); ++k)
        for (const char *v : {"1e3", "1"}) {
            const int colonne = colonnes.at(k);
            // A results grid reads the bib once the cell's edit has closed,
            // the cursor gone on: what it refuses is told after the click.
            if (f.classe.startsWith(QLatin1String("PageResultats")) && champs.at(k) == QLatin1String("dossard"))
                continue;
            const Banc::Surgi tape = b.surgir(f, grille, colonne, QString::fromLatin1(v));
            if (!tape.atteinte)
                continue;
            for (const QString &item : tape.items)
                if (!vus.contains(item))
                    vus << item;
            const QString cas = QStringLiteral("colonne %1 (%2) : %3").arg(colonne).arg(tape.champ, tape.decrire());
            if (!tape.dits.isEmpty()) {
                // Refused: told once, no popup, nothing stored of the row
                // (what the page keeps when nothing is typed aside).
                refusee = true;
                if (tape.dits.size() != 1 || !tape.items.isEmpty() || tape.gardees != rien.gardees)
                    fautes << cas;
                continue;
            }
            if (!tape.ligneTapee || qstrcmp(v, "1") != 0)
                continue;
            // A row typed: each item of the window's own popup run on it.
            for (const QString &item : tape.items) {
                const auto classe = classesDesPopups().constFind(f.classe + QLatin1Char('/') + item);
                if (classe == classesDesPopups().cend())
                    continue;
                const Banc::Surgi lance = b.surgir(f, grille, colonne, QString::fromLatin1(v), item);
                const bool ok = *classe == Classe::Ecrite
                                    ? lance.ditsItem.isEmpty() && !lance.ligneTapee && !lance.gardees.isEmpty()
                                    : lance.ligneOtee && !lance.ligneTapee;
                if (!ok)
                    fautes << QStringLiteral("colonne %1 (%2) : %3").arg(colonne).arg(lance.champ, lance.decrire());
            }
        }
    // Every item shown is the workspace's or named here.
    for (const QString &item : std::as_const(vus))
        if (!itemDeLEspace(item) && !classesDesPopups().contains(f.classe + QLatin1Char('/') + item))
            fautes << QStringLiteral("item %1 of %2 not classed").arg(item, f.classe);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
    // A value refused was tried on every grid with a popup.
    QVERIFY2(refusee || vus.isEmpty(), "no cell refused \"1e3\" nor \"1\"");
}

// Every list of every window and page with a popup of its own (a right
// click on its first row, as the window system gives it): each item shown is
// the workspace's (its registry, whose commands meet the rows typed by the
// row commands' test) or named here, so that an item added later is looked
// at. These act on the list; a frame typed beside it keeps its window's own
// rule (a record or a category shown again drops what its frame showed
// unsaved; the jury asks before).
void TestTypedBoxes::everyListPopupIsNamed()
{
    static const QStringList nommes{
        // Records: "Ajouter un record", "Supprimer le record" (asked).
        QStringLiteral("FenetreRecord/mnuRecord1(0)"), QStringLiteral("FenetreRecord/mnuRecord1(1)"),
        // Categories: "Ajouter", "Supprimer" (asked).
        QStringLiteral("CategoryWindow/mnuLvwSaisieCateg_sm1_0"),
        QStringLiteral("CategoryWindow/mnuLvwSaisieCateg_sm1_1"),
        // Chronometer over a duration: the times shifted from the row on.
        QStringLiteral("ChronoWindow/mnuSaisieTemps_sm1(0)"), QStringLiteral("ChronoWindow/mnuSaisieTemps_sm1(1)"),
        // Results filters: every category ticked or unticked.
        QStringLiteral("FenetreFiltreResultat/mnuLvwCategAut(0)"),
        QStringLiteral("FenetreFiltreResultat/mnuLvwCategAut(1)"),
        // Jury: "Ajouter un jury", "Supprimer un jury", "Dupliquer un jury".
        QStringLiteral("FenetreJury/mnuJury1_0"), QStringLiteral("FenetreJury/mnuJury1_1"),
        QStringLiteral("FenetreJury/mnuJury1_2")};
    Banc &b = banc();
    QStringList fautes;
    QSet<QString> vues;
    int listes = 0;
    for (const Fenetre &f : b.fenetres) {
        if (!f.ouverte || vues.contains(f.classe + f.nom.section(QLatin1Char(':'), 0, 0)))
            continue;
        vues.insert(f.classe + f.nom.section(QLatin1Char(':'), 0, 0));
        f.avec([&](QWidget *w) {
            if (!w)
                return;
            w->activateWindow();
            QApplication::setActiveWindow(w->window());
            for (QAbstractItemView *l : w->findChildren<QAbstractItemView *>()) {
                if (qobject_cast<grid::ui::GridView *>(l) || !l->isVisible() ||
                    l->contextMenuPolicy() != Qt::CustomContextMenu || !l->model())
                    continue;
                ++listes;
                const QModelIndex premier = l->model()->index(0, 0);
                if (premier.isValid())
                    l->setCurrentIndex(premier);
                const QPoint ou = premier.isValid() ? l->visualRect(premier).center() : l->viewport()->rect().center();
                QTest::mouseClick(l->window()->windowHandle(), Qt::RightButton, {},
                                  l->viewport()->mapTo(l->window(), ou));
                QCoreApplication::processEvents();
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    continue;
                for (QAction *a : menu->actions())
                    if (a->isVisible() && !a->isSeparator() && !a->menu() && !itemDeLEspace(a->objectName()) &&
                        !nommes.contains(f.classe + QLatin1Char('/') + a->objectName()))
                        fautes << f.classe + QLatin1Char('/') + a->objectName() + QStringLiteral(" « ") + a->text() +
                                      QStringLiteral(" »");
                menu->close();
            }
        });
        b.remettre(true);
    }
    QVERIFY(listes > 5);
    QVERIFY2(fautes.isEmpty(), qPrintable("popup items not named: " + fautes.join(QStringLiteral(", "))));
}

// The wheel turned over every list and spin box of every page and window
// that scrolls (at 800x600, the guide's smallest screen), the box not typed
// in: the box keeps its value and the page scrolls (the wheel over the
// focused "Sexe course" turned M into F, saved unnoticed). A list chosen
// from keeps its value with the focus too; only its own list, opened, takes
// the wheel.
void TestTypedBoxes::wheelOverEveryListScrollsThePage()
{
    Banc &b = banc();
    const auto tourner = [](QWidget *boite) {
        const QPoint centre = boite->rect().center();
        QWheelEvent roue(centre, boite->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&roue);
        qApp->notify(boite, &roue);
    };
    const auto valeur = [](QWidget *boite) {
        if (auto *c = qobject_cast<QComboBox *>(boite))
            return QStringLiteral("%1|%2").arg(c->currentIndex()).arg(c->currentText());
        return static_cast<QAbstractSpinBox *>(boite)->text();
    };
    QStringList fautes;
    QSet<QString> vues;
    int tournees = 0;
    const QSize petit(800, 600);
    const QSize avant = b.app->mainWindow().size();
    for (const Fenetre &f : b.fenetres) {
        if (!f.ouverte || vues.contains(f.nom))
            continue;
        vues.insert(f.nom);
        f.avec([&](QWidget *w) {
            if (!w)
                return;
            w->window()->resize(petit);
            w->activateWindow();
            QApplication::setActiveWindow(w->window());
            QCoreApplication::processEvents();
            QList<QWidget *> listes;
            for (QComboBox *c : w->findChildren<QComboBox *>())
                listes << c;
            for (QAbstractSpinBox *sb : w->findChildren<QAbstractSpinBox *>())
                listes << sb;
            for (QWidget *boite : std::as_const(listes)) {
                if (!boite->isVisible() || !boite->isEnabled() || dansUneGrille(boite))
                    continue;
                // The page that scrolls around the box.
                QScrollArea *zone = nullptr;
                for (QWidget *x = boite->parentWidget(); x && !zone; x = x->isWindow() ? nullptr : x->parentWidget())
                    zone = qobject_cast<QScrollArea *>(x);
                if (!zone || zone->verticalScrollBar()->maximum() == 0)
                    continue;
                zone->ensureWidgetVisible(boite);
                QScrollBar *barre = zone->verticalScrollBar();
                const bool auBout = barre->value() == barre->maximum();
                const QString nom = f.nom + QStringLiteral(" / ") + chemin(boite, w);
                for (const bool focus : {false, true}) {
                    auto *liste = qobject_cast<QComboBox *>(boite);
                    // Typed in: its wheel is the user's.
                    if (focus && (!liste || liste->isEditable()))
                        continue;
                    if (focus) {
                        boite->setFocus(Qt::MouseFocusReason);
                        if (!boite->hasFocus()) {
                            fautes << nom + QStringLiteral(" : no focus given");
                            continue;
                        }
                    } else if (boite->hasFocus() || boite->isAncestorOf(QApplication::focusWidget()))
                        w->setFocus();
                    const QString v = valeur(boite);
                    const int haut = barre->value();
                    const qsizetype dits = b.ui.messages.size();
                    tourner(boite);
                    ++tournees;
                    if (valeur(boite) != v)
                        fautes << nom + (focus ? QStringLiteral(" (focus) : ") : QStringLiteral(" : ")) + v +
                                      QStringLiteral(" → ") + valeur(boite);
                    if (!auBout && barre->value() <= haut && haut < barre->maximum())
                        fautes << nom + QStringLiteral(" : the page did not scroll");
                    if (b.ui.messages.size() != dits)
                        fautes << nom + QStringLiteral(" : told ") + b.ui.messages.last().text;
                    barre->setValue(haut);
                }
            }
        });
        b.remettre(true);
    }
    b.app->mainWindow().resize(avant);
    QVERIFY(tournees > 20);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
}

// Two workstations on one base. Each box of each window that writes a row the
// window read (found by typing a value that changes it, so that a window or
// a box added later is swept unnamed) is typed again while a second
// connection on the base, the other workstation, has meanwhile changed the
// same field of that row, another field of it, re-linked it (its runner,
// bib, team or leg) or deleted it; this one keeps what it typed with the
// window's button, as a shortcut does (no focus taken), and by closing the
// window answering Oui. By the rule: the other's values all stay stored;
// where it collided nothing of this one's is written, and that is told once
// (a deleted row told as deleted), what was typed kept in its box or quoted;
// where nothing collided the typed value is stored as it is alone. A record
// deleted elsewhere is saved as a new one, as its window's way is, and a
// competition deleted elsewhere is added again by its page's save.
void TestTypedBoxes::rowsWrittenAsReadOnTwoWorkstations_data()
{
    QTest::addColumn<int>("ecriture");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("garder");
    Banc &b = banc();
    b.trouverEcritures();
    QVERIFY(b.ecritures.size() > 10);
    for (int i = 0; i < b.ecritures.size(); ++i) {
        const Banc::Ecriture &e = b.ecritures[i];
        const QString nom =
            b.fenetres[e.fenetre].nom + " / " + nomBoite(e.voie) + " (" + e.table + "." + e.champ.toLower() + ") / ";
        QList<Banc::Garder> facons{Banc::Garder::Bouton, Banc::Garder::SansFocus};
        if (e.fermeture)
            facons << Banc::Garder::Fermeture;
        for (const Banc::Garder g : facons)
            QTest::newRow(qPrintable(nom + kScenarios[0] + " / " + QString::number(int(g))))
                << i << kScenarios[0] << int(g);
        for (const QString &sc : kScenarios.mid(1))
            QTest::newRow(qPrintable(nom + sc)) << i << sc << int(Banc::Garder::Bouton);
    }
}

void TestTypedBoxes::rowsWrittenAsReadOnTwoWorkstations()
{
    QFETCH(int, ecriture);
    QFETCH(QString, scenario);
    QFETCH(int, garder);
    Banc &b = banc();
    const Banc::Ecriture &e = b.ecritures[ecriture];
    const Fenetre &f = b.fenetres[e.fenetre];
    const schema::TableDef &td = schema::table(e.table);
    const QString rowid = QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?");
    const auto lire = [&](const QString &champ) { return b.scalar(rowid.arg(champ, e.table), {e.rowid}); };
    // The row as the fixture holds it.
    QVariantMap avant;
    for (const schema::FieldDef &fd : td.fields)
        avant.insert(fd.name.toLower(), lire(fd.name));
    const qint64 lignesAvant = b.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(e.table)).toLongLong();
    // What the other workstation writes, and where.
    QString champAutre = e.champ.toLower();
    QVariant valeurAutre;
    QString sql;
    if (scenario == kScenarios[0]) {
        valeurAutre = valeurDAutrePoste(*td.field(e.champ), avant.value(champAutre), e.stocke);
    } else if (scenario == kScenarios[1] || scenario == kScenarios[3]) {
        // A field the window does not write: a text of some length, or a
        // link of the row (its runner, bib, team or leg).
        champAutre.clear();
        const schema::IndexDef *cle = td.primaryIndex();
        for (const schema::FieldDef &fd : td.fields) {
            const QString n = fd.name.toLower();
            const bool lien = schema::isLinkField(n);
            if (e.ecrits.contains(n) || fd.autoIncrement || (cle && cle->fields.contains(fd.name)) ||
                n.endsWith(QLatin1String("cle")) || lien != (scenario == kScenarios[3]))
                continue;
            if (!lien && (!fd.isText() || (fd.size > 0 && fd.size < 6)))
                continue;
            champAutre = n;
            break;
        }
        if (champAutre.isEmpty())
            QSKIP("the row has no such field");
        const schema::FieldDef &fd = *td.field(champAutre);
        valeurAutre =
            scenario == kScenarios[3]
                ? QVariant((avant.value(champAutre).isNull() ? 0 : avant.value(champAutre).toLongLong()) + 1000)
                : valeurDAutrePoste(fd, avant.value(champAutre), QVariant());
    }
    if (scenario == kScenarios[2])
        sql = QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(e.table);
    else
        sql = QStringLiteral("UPDATE \"%1\" SET %2 = ? WHERE rowid = ?").arg(e.table, champAutre);
    // The other workstation's values need not name rows of the reference
    // tables: its own connection does without their links.
    QString refus;
    const auto autre = [&] {
        try {
            Database poste;
            poste.open(b.db().path());
            poste.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
            if (scenario == kScenarios[2])
                poste.exec(sql, {e.rowid});
            else
                poste.exec(sql, {valeurAutre, e.rowid});
        } catch (const Error &err) {
            refus = err.description();
        }
    };
    QStringList fautes;
    const auto memeValeur = [](const QVariant &a, const QVariant &v) {
        return a.isNull() == v.isNull() && a.toString() == v.toString();
    };
    const Banc::CasPoste c =
        b.jouerPoste(f, e.voie, e.valeur, Banc::Garder(garder), autre, [&](const Banc::CasPoste &cas) {
            const qsizetype dits = std::count_if(cas.dits.cbegin(), cas.dits.cend(), ditParUnAutrePoste);
            const QString dit = cas.dits.join(QStringLiteral(" | "));
            if (scenario == kScenarios[1]) {
                // Nothing collided: the typed value stored as alone, the
                // other's kept, nothing told of it.
                if (dits != 0)
                    fautes << QStringLiteral("a collision told where none was: ") + dit;
                if (!memeValeur(lire(e.champ), e.stocke))
                    fautes << QStringLiteral("the typed value not stored (%1 for %2)")
                                  .arg(lire(e.champ).toString(), e.stocke.toString());
                if (!memeValeur(lire(champAutre), valeurAutre))
                    fautes << QStringLiteral("the other workstation's %1 written over (%2)")
                                  .arg(champAutre, lire(champAutre).toString());
                return;
            }
            const qint64 lignes = b.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(e.table)).toLongLong();
            if (scenario == kScenarios[2]) {
                if (e.table == QLatin1String("tRecord")) {
                    // Saved as a new record, as the records window does.
                    if (lignes != lignesAvant)
                        fautes << QStringLiteral("the record deleted elsewhere not saved again");
                    return;
                }
                if (e.table == QLatin1String("tCourse") || e.table.startsWith(QLatin1String("tEpreuveCompetition")) ||
                    e.table == QLatin1String("tCompetition")) {
                    // The competition, race and event pages save a row
                    // deleted elsewhere as a new row of what they hold (the
                    // competition under a new number), nothing told.
                    if (lignes != lignesAvant)
                        fautes << QStringLiteral("the row deleted elsewhere not saved again");
                    if (dits != 0)
                        fautes << QStringLiteral("a deletion told where the row was saved again: ") + dit;
                    return;
                }
                if (dits != 1 || !dit.contains(QStringLiteral("supprimée")))
                    fautes << QStringLiteral("the deletion not told once as such: ") + dit;
                if (lignes != lignesAvant - 1)
                    fautes << QStringLiteral("a row written after the deletion (%1 rows for %2)")
                                  .arg(lignes)
                                  .arg(lignesAvant - 1);
                return;
            }
            if (dits != 1)
                fautes << QStringLiteral("the collision told %1 times: ").arg(dits) + dit;
            if (!memeValeur(lire(champAutre), valeurAutre))
                fautes << QStringLiteral("the other workstation's %1 written over (%2 for %3)")
                              .arg(champAutre, lire(champAutre).toString(), valeurAutre.toString());
            for (const QString &champ : e.ecrits)
                if (champ != champAutre && !memeValeur(lire(champ), avant.value(champ)))
                    fautes << QStringLiteral("%1 written where it collided (%2)").arg(champ, lire(champ).toString());
            if (lignes != lignesAvant)
                fautes << QStringLiteral("a row added or removed");
            // Quoted as the window reads it (a time in its mask, a code for
            // its item) when the box was not left.
            if (scenario == kScenarios[0] && cas.montre != cas.tenu && cas.montre != cas.tape &&
                !dit.contains(cas.tenu) && !dit.contains(cas.tape) && !dit.contains(QStringLiteral("Votre saisie")))
                fautes << QStringLiteral("what was typed (%1) neither kept in its box (%2) nor quoted: %3")
                              .arg(cas.tape, cas.montre, dit);
        });
    QVERIFY2(c.atteinte, qPrintable(QStringLiteral("not driven: %1/%2").arg(f.nom, nomBoite(e.voie))));
    QVERIFY2(refus.isEmpty(), qPrintable(QStringLiteral("the other workstation's write refused: ") + refus));
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QStringLiteral(" ; "))));
}

QP_PROGRAM_TEST_MAIN(TestTypedBoxes)
#include "tst_typedboxes.moc"
