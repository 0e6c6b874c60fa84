#pragma once

namespace qp::grid
{

// Kinds of typing-help list: what the list offers for a column.
enum class HelpKind : int {
    None = 0,
    Athletes = 1,         // athletes whose name begins with the typed text
    Teams = 2,            // teams of the competition beginning with the typed text
    Departments = 3,      // department codes
    Leagues = 4,          // league codes
    Categories = 5,       // category codes
    ParticipantTypes = 6, // challenges of the competition's teams
    ConditionUnits = 7,   // "", "Premier(s)", "%"
    LabelFormats = 8,
    FontSizes = 9,
    ValidityCriteria = 10,
    Clubs = 11,         // clubs whose number begins with the typed text
    Licensees = 12,     // licensees of that exact name
    Nationalities = 13, // nationalities beginning with the typed text
    LimitUnits = 14,    // "", "temps maxi", "%"
    // "D - départemental" ... "M - mondial"
    RecordLevels = 15,
    // "Rd - record" ... "Rcl - record de club (relais)"
    RecordKinds = 16,
    // every category code, veteran and master ones included
    RecordCategories = 17,
    PodiumLevels = 30, // podium level letters with their labels
    PodiumPlaces = 31  // podium places 1 to 3 with their titles
};

// Whether the list of a kind is filtered by what the cell holds.
bool usesTypedText(HelpKind kind);

} // namespace qp::grid
