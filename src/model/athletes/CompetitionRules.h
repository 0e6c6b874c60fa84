#pragma once

#include "reference/ReferenceAdapter.h"

#include <QDate>

namespace qp::athletes
{

// What the checks and writers of athletes need of the competition selected
// in the workspace: its number, the rules of its age categories and whether
// its athletes are attached to master clubs.
struct CompetitionRules {
    qint32 noCompetition = 0;
    QDate debutCompetition{};                       // reference date of the categories
    reference::OptionsCategorieCalcul categories{}; // season calendar, today, CalculCategNOff, CategorieVx, CategorieMx
    bool clubMaitre = false;                        // ClubMaitre

    // The category rules with the competition's start as the reference date.
    reference::OptionsCategorieCalcul reglesCategorie() const
    {
        reference::OptionsCategorieCalcul regles = categories;
        regles.reference = debutCompetition;
        return regles;
    }
};

} // namespace qp::athletes
