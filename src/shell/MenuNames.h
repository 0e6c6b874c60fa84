#pragma once

#include <QString>

// Object names of the main window's menus and items. An item of a numbered
// array is named after the array and its index, "mnuCompetition_sm(10)".
namespace qp::shell::menu
{

inline const QString kCompetition = QStringLiteral("mnuCompetition");
inline const QString kMaj = QStringLiteral("mnuMaj");
inline const QString kChronometre = QStringLiteral("mnuChronometre");
inline const QString kLecteurCodeBar = QStringLiteral("mnuLecteurCodeBar");
inline const QString kFermerImp = QStringLiteral("mnuFermerImp");
inline const QString kBase = QStringLiteral("mnuBase");
inline const QString kFenetre = QStringLiteral("mnuFenetre");
inline const QString kAide = QStringLiteral("mnuAide");

inline QString item(const char *array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// "Compétition": 0 Ouvrir..., 1 Nouvelle compétition, 2 Clubs..., 3 Catégories...,
// 4 Records..., 5 Importer..., 6 Gestion des qualifiables..., 7 Paramètres...,
// 8 Fermer, 9 separator, 10 Quitter.
inline QString competition(int i)
{
    return item("mnuCompetition_sm", i);
}
// "Nouvelle compétition": 0 Cross, 1 Ekiden, 2 Hors Stade.
inline QString nouvelleCompetition(int i)
{
    return item("mnuCompetition_sm1", i);
}
// "Mise à jour": 0 Licenciés, 1 Clubs..., 2 and 3 criteria, 6 Records, 7 DEO,
// 8 Nationalité, 9 Table des prénoms féminins, 12 fichiers fédéraux.
inline QString maj(int i)
{
    return item("mnuMaj_sm1", i);
}
inline QString majLicencies(int i)
{
    return item("mnuMaj_sm10", i);
}
inline QString majRecords(int i)
{
    return item("mnuMaj_sm16", i);
}
inline QString majPrenomsF(int i)
{
    return item("mnuMaj_sm1PF", i);
}
inline QString chronometre(int i)
{
    return item("mnuChronometre_sm1", i);
}
inline QString lecteurCodeBar(int i)
{
    return item("mnuLecteurCodeBar_sm1", i);
}
// "Base": 0 Archiver..., 1 Charger..., 2 Compacter la base de données.
inline QString base(int i)
{
    return item("mnuBase_sm1", i);
}
// "?": 0 Sommaire..., 1 ErrImport.log, 2 Raccourci clavier..., 3 A propos.
inline QString aide(int i)
{
    return item("mnuAide_sm1", i);
}

} // namespace qp::shell::menu
