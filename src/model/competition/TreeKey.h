#pragma once

#include <QString>
#include <optional>

// Keys of the workspace tree. The key of a competition, event or race is its
// own number, "_", its parent's key without the last character, and the digit
// of its node type (competition 12: 12_1; its event 40: 40_12_2; that event's
// race 301: 301_40_12_6). A node that belongs to an object (its entries,
// results, teams, athletes) takes the object's key with the last character
// replaced by its own digit. The same text is the object's key in its
// collection, so a key names both the node and the object.
namespace qp::competition
{

// The digit that ends every key; it chooses the page and the popup menu.
enum class NodeType : int {
    Athletes = 0,
    Competition = 1,
    Event = 2,
    IndividualResults = 3,
    EkidenTeamResults = 4,
    Entries = 5,
    Race = 6,
    RaceTeamResults = 7,
    Teams = 8,
};

// The key of an object: `number`, "_", the parent key less its last
// character, and the digit of `type`; a competition has no parent.
QString objectKey(qint64 number, NodeType type, const QString &parentKey = {});
// The key of a node that belongs to the object of `key`.
QString nodeKey(const QString &key, NodeType type);
// The node type of a key, from its last character; nothing for a key that
// does not end with one of the nine digits.
std::optional<NodeType> nodeType(const QString &key);
// True when the key ends with the digit of `type`.
bool isNodeType(const QString &key, NodeType type);
// The object's own number: the leading number of its key.
qint32 keyNumber(const QString &key);
// The key of the object above an object's key: the key less its leading
// number, ending with the parent's digit (301_40_12_6 gives 40_12_2 for the
// event; 40_12_2 gives 12_1 for the competition). Empty for a root key.
QString parentObjectKey(const QString &key, NodeType parentType);
// The key of the competition a key belongs to (the number before the type
// digit): 301_40_12_6 and 12_8 both give 12_1. Empty for a malformed key.
QString competitionKeyOf(const QString &key);

} // namespace qp::competition
