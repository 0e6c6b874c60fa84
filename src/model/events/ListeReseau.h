#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace qp::events
{

// The kind of a line of the ranges list, from the end of its key.
enum class TypeLigneReseau {
    PlageDossard,     // "_EP": a bib range of the event
    EpreuveSansPlage, // "_EV": the event, without bib range
    PlageResultat,    // "_CP": a result range of a race
    CourseSansPlage,  // "_CV": a race without result range
    Autre,
};

// One line of the ranges list of the event page ("Utilisation en réseau "),
// as the event fills it; the window draws it.
struct LigneReseau {
    QString key;   // "12_EP": the range's number (or the event's, the race's) and its kind
    QString texte; // the event's or the race's name
    QString icone; // "Epreuve" or "Course"
    // The columns "poste", "plagedossard" ("21->50"), "noplageresultat",
    // "keybdd" (number of the event or race) and "keyobj" (its object key).
    QString poste;
    QString plageDossard;
    QString noPlageResultat;
    QString keybdd;
    QString keyobj;
    bool gras = false;     // a range this workstation holds
    bool cloturee = false; // a closed result range: dimmed and grey

    // A line for an event or a race without range.
    static LigneReseau sansPlage(const QString &key, const QString &texte, const QString &icone);

    TypeLigneReseau type() const;
    bool estPlage() const { return key.endsWith(QLatin1Char('P')); }
    bool estLigneDossard() const
    {
        return type() == TypeLigneReseau::PlageDossard || type() == TypeLigneReseau::EpreuveSansPlage;
    }
    bool estLigneCourse() const
    {
        return type() == TypeLigneReseau::PlageResultat || type() == TypeLigneReseau::CourseSansPlage;
    }
    // The leading number of the key.
    qint32 numero() const;
    bool operator==(const LigneReseau &) const = default;
};

// The ranges list (lvwUtilisationReseau) without its widget: its lines and
// the selected line. A refill keeps the selected line when its key is still
// there, and selects the first line when none was selected.
class ListeReseau : public QObject
{
    Q_OBJECT
public:
    const QList<LigneReseau> &lignes() const { return m_lignes; }
    QString selection() const { return m_selection; }
    // The selected line; null when none is.
    const LigneReseau *ligneSelectionnee() const;

    void remplir(QList<LigneReseau> lignes);
    // Selects the line of that key (none for a key not in the list).
    void selectionner(const QString &key);

Q_SIGNALS:
    void changed();
    void selectionChanged();

private:
    QList<LigneReseau> m_lignes;
    QString m_selection;
};

// What a page shows of a workstation's range (the switch ChkPlageSaisie and
// the label lblPlageSaisie of the entries or results page).
struct EtatPlageSaisie {
    bool visible = false;      // network use and a range held here
    bool active = false;       // input limited to the range ("BMP_FILTRE_ACTIF"), else forbidden
    QString libelle;           // "plage saisie limitée: dossard 101->200", "saisie interdite"...
    bool saisiePermise = true; // the editing controls are enabled
    bool operator==(const EtatPlageSaisie &) const = default;
};

} // namespace qp::events
