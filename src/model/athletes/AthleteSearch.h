#pragma once

// The search of athletes by criteria, for the search dialog (several athletes
// entered at once) and the jury window: the athletes of the competition,
// then the licensees, then the athletes of the other competitions.

#include <QList>
#include <QString>

#include <functional>

namespace qp::competition
{
class cCompetition;
}

namespace qp::athletes
{

struct CriteresRecherche {
    // "LIKE": the name and first name are prefixes (accents and case aside);
    // "=": they are whole names.
    bool prefixe = true;
    QString licence; // when given, the only criterion, compared whole
    QString nom;
    QString prenom;
    QString sexe;
    QString categorie; // "" or "TC": any
    QString ligue;     // its first 3 characters are the league's code
    QString dept;
    QString club; // its first 6 characters are the club's number
};

// One athlete found (one line of the result list).
struct AthleteTrouve {
    // The athlete's number and "_A" (of this competition or another one),
    // or the licence number and "_L" (a licensee).
    QString key;
    QString nomPrenom; // "NOM Prénom"
    QString licence;
    QString categSexe; // category and sex ("SEM"), the category alone for a master category
    QString nomClub;   // the athlete's club, or its master club where the competition uses them
    qint32 noCompetition = 0;
    QString nomCompetition; // "Fichier Licencie" for a licensee
    QString nom;
    QString prenom;
    bool categorieChangee = false; // the category computed for this competition is not the one stored
    bool coche = false;            // ticked in the list

    bool estLicencie() const { return key.endsWith(QLatin1String("_L")); }
    // The athlete's number or the licence number.
    QString numero() const { return key.left(key.size() - 2); }
};

struct ResultatRecherche {
    QList<AthleteTrouve> lignes;
    bool trouve = false;     // one of the queries gave a row
    bool interrompu = false; // the user pressed Escape
};

// The lines one source added to the list, handed over as soon as the source
// is read: the athletes of the competition show before the licensees are
// searched.
using AjoutLignes = std::function<void(const QList<AthleteTrouve> &)>;

// GetListeAthleteFromCritete. A licence looks that one athlete up, alone, in
// the three sources; otherwise every criterion given applies (of club,
// department and league only the first given). Each source lists only the
// athletes the earlier ones did not (by licence). Window events go through
// after every row read and every line listed; Escape read after a row stops
// the search with what was read, Escape read while lines are listed stops
// that listing. Database failures are thrown.
ResultatRecherche GetListeAthleteFromCritete(const competition::cCompetition &competition,
                                             const CriteresRecherche &criteres, const AjoutLignes &ajout = {});

} // namespace qp::athletes
