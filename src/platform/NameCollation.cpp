/*
 * Gives SQLite an order for names, in which accents and case only break ties, and a function that
 * reduces a text to its plain letters. Both decode UTF-8 and describe a non-ASCII character by a
 * CharInfo, from a table built once or worked out on the spot. compare() sets aside the blanks
 * around both names, then compares letters, accents, case and at last bytes, so that only
 * identical texts are equal. fold() and foldEvery() write out the letters of the first level
 * alone. install() must run on a connection before its queries use either.
 */
#include "platform/NameCollation.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace qp::collation
{

namespace
{

// What the order needs to know of one character.
struct CharInfo {
    std::array<char32_t, 3> primary{}; // its letters without accent and case
    quint8 count = 0;                  // how many of them (0: ignored at the first level)
    quint8 accent = 0;                 // accent weight, 0 for none
    quint8 caseRank = 1;               // 0 capital, 1 anything else
};

constexpr quint8 kAccentOtherMark = 16; // + the mark's offset from U+0300
constexpr quint8 kAccentSpecial = 200;  // ligatures, barred and stroked letters
constexpr quint8 kAccentApostrophe = 201;

// Takes combining marks only (U+0300 to U+036F). Marks without a weight of their own get 16 to
// 127, below the 200 of special letters: U+0303 gives 16 + 3 = 19.
quint8 markWeight(char32_t mark)
{
    switch (mark) {
    case 0x301:
        return 1; // acute
    case 0x300:
        return 2; // grave
    case 0x302:
        return 3; // circumflex
    case 0x308:
        return 4; // diaeresis
    case 0x327:
        return 5; // cedilla
    default:
        return static_cast<quint8>(kAccentOtherMark + std::min<char32_t>(mark - 0x300, 0x6F));
    }
}

bool isCombiningMark(char32_t c)
{
    return c >= 0x300 && c <= 0x36F;
}

// Letters that carry no decomposition but are read as plain letters.
struct Special {
    char32_t c;
    const char *primary;
    quint8 accent;
};
// A primary is in lower case, as computeInfo gives other letters, and has at most three letters,
// the size of CharInfo::primary.
constexpr Special kSpecials[] = {
    {0x152, "oe", kAccentSpecial},    {0x153, "oe", kAccentSpecial},    {0xC6, "ae", kAccentSpecial},
    {0xE6, "ae", kAccentSpecial},     {0xDF, "ss", kAccentSpecial},     {0x1E9E, "ss", kAccentSpecial},
    {0xD8, "o", kAccentSpecial},      {0xF8, "o", kAccentSpecial},      {0x110, "d", kAccentSpecial},
    {0x111, "d", kAccentSpecial},     {0xD0, "d", kAccentSpecial},      {0xF0, "d", kAccentSpecial},
    {0x141, "l", kAccentSpecial},     {0x142, "l", kAccentSpecial},     {0xDE, "th", kAccentSpecial},
    {0xFE, "th", kAccentSpecial},     {0x131, "i", kAccentSpecial},     {0x126, "h", kAccentSpecial},
    {0x127, "h", kAccentSpecial},     {0x166, "t", kAccentSpecial},     {0x167, "t", kAccentSpecial},
    {0x2019, "'", kAccentApostrophe}, {0x2018, "'", kAccentApostrophe}, {0x2BC, "'", kAccentApostrophe},
};

bool isCapital(char32_t c)
{
    return QChar::isUpper(c) || QChar::isTitleCase(c);
}

// The full decomposition of a character, marks included.
void decompose(char32_t c, std::u32string &out, int depth = 0)
{
    const QString d = QChar::decomposition(c);
    const QChar::Decomposition tag = QChar::decompositionTag(c);
    // Only canonical and compat decompositions are followed; the superscript U+00AA, for one,
    // stays whole. The parts are decomposed in turn: U+1EA5 ends as a, U+0302, U+0301.
    if (d.isEmpty() || depth > 4 || (tag != QChar::Canonical && tag != QChar::Compat)) {
        out.push_back(c);
        return;
    }
    for (const char32_t part : d.toUcs4())
        decompose(part, out, depth + 1);
}

// É (U+00C9) gives the letter e, accent 1 and case rank 0. What is neither ASCII, a mark, a
// special letter nor a letter that decomposes stands as its own letter, case folded.
CharInfo computeInfo(char32_t c)
{
    CharInfo info;
    info.caseRank = isCapital(c) ? 0 : 1;
    if (c < 0x80) {
        info.primary[0] = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        info.count = 1;
        return info;
    }
    if (isCombiningMark(c)) {
        // The count stays 0: a mark alone adds no letter and weighs only at the accent level.
        info.accent = markWeight(c);
        return info;
    }
    for (const Special &s : kSpecials) {
        if (s.c == c) {
            for (const char *p = s.primary; *p; ++p)
                info.primary[info.count++] = static_cast<char32_t>(*p);
            info.accent = s.accent;
            return info;
        }
    }
    if (QChar::isLetter(c)) {
        std::u32string parts;
        decompose(c, parts);
        if (parts.size() > 1 || parts.front() != c) {
            CharInfo folded;
            // Case comes from the whole character, the accent from the first part that has one.
            // U+01FD splits into U+00E6 and U+0301: letters a and e, accent 200, the acute
            // dropped. Letters past the third are dropped too.
            folded.caseRank = info.caseRank;
            for (const char32_t p : parts) {
                if (isCombiningMark(p)) {
                    if (folded.accent == 0)
                        folded.accent = markWeight(p);
                } else if (folded.count < folded.primary.size()) {
                    const CharInfo base = computeInfo(p);
                    for (int i = 0; i < base.count && folded.count < folded.primary.size(); ++i)
                        folded.primary[folded.count++] = base.primary[i];
                    if (folded.accent == 0)
                        folded.accent = base.accent;
                }
            }
            if (folded.count > 0)
                return folded;
        }
    }
    // Ω and ω thus share one letter, and their case rank separates them later.
    info.primary[0] = QChar::toCaseFolded(c);
    info.count = 1;
    return info;
}

// Characters up to the general punctuation (all Latin letters, apostrophes)
// are looked up; the others are worked out when met.
constexpr char32_t kTableSize = 0x2100;

const std::vector<CharInfo> &table()
{
    static const std::vector<CharInfo> t = [] {
        std::vector<CharInfo> v(kTableSize);
        for (char32_t c = 0; c < kTableSize; ++c)
            v[c] = computeInfo(c);
        return v;
    }();
    return t;
}

// The table entry of a character, or its information worked out into
// `scratch` when it lies beyond the table.
const CharInfo &infoOf(char32_t c, CharInfo &scratch)
{
    if (c < kTableSize)
        return table()[c];
    // The result then points into `scratch` and holds only until the next call with it; comparing
    // two characters takes two.
    scratch = computeInfo(c);
    return scratch;
}

// Reads one character of UTF-8; a byte that does not start a valid sequence
// reads as U+FFFD and is skipped alone.
char32_t decodeNext(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        return 0xFFFD;
    }
    // When the end or a wrong byte cuts a sequence short, p stays just after its first byte, and
    // the next call starts on the byte that follows.
    if (end - p < extra)
        return 0xFFFD;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0xFFFD;
        // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c > 0x10FFFF ? 0xFFFD : c;
}

// The reverse of decodeNext: for U+03C9, 0x3C9 >> 6 is 0xF and the low six bits are 9, written CF
// 89.
void encode(char32_t c, std::string &out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Must agree with computeInfo for ASCII: one side of a comparison may take its letter here while
// the other takes it from a CharInfo.
constexpr std::array<unsigned char, 128> kAsciiPrimary = [] {
    std::array<unsigned char, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[c] = static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    return t;
}();

constexpr std::array<unsigned char, 128> kAsciiCaseRank = [] {
    std::array<unsigned char, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[c] = (c >= 'A' && c <= 'Z') ? 0 : 1;
    return t;
}();

using Bytes = const unsigned char *;

// The primary letters of a text one by one; -1 past the end.
class PrimaryCursor
{
public:
    PrimaryCursor(Bytes p, Bytes end) : m_p(p), m_end(end) {}

    qint64 next()
    {
        // œ gives o on one call and e on the next; m_pending is the index of the letter still to
        // give.
        if (m_pending < m_info->count)
            return m_info->primary[m_pending++];
        while (m_p < m_end) {
            if (*m_p < 0x80)
                return kAsciiPrimary[*m_p++];
            m_info = &infoOf(decodeNext(m_p, m_end), m_scratch);
            if (m_info->count > 0) {
                m_pending = 1;
                return m_info->primary[0];
            }
        }
        return -1;
    }

private:
    Bytes m_p;
    Bytes m_end;
    CharInfo m_scratch;
    // Starts on the empty scratch, whose count of 0 sends the first next() to the text. It may
    // point into this same object, so a cursor must not be copied.
    const CharInfo *m_info = &m_scratch;
    int m_pending = 0;
};

int comparePrimary(Bytes pa, Bytes ea, Bytes pb, Bytes eb)
{
    // Plain letters, the usual case, without the cursor.
    while (pa < ea && pb < eb && *pa < 0x80 && *pb < 0x80) {
        const unsigned char x = kAsciiPrimary[*pa++];
        const unsigned char y = kAsciiPrimary[*pb++];
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Each ASCII byte is one letter, so both sides have used up equal letters here and the cursors
    // can go on from these positions.
    PrimaryCursor ca(pa, ea), cb(pb, eb);
    for (;;) {
        const qint64 x = ca.next();
        const qint64 y = cb.next();
        // The -1 of an ended text is below every letter, so "Sec" comes before "Section".
        if (x != y)
            return x < y ? -1 : 1;
        if (x < 0)
            return 0;
    }
}

// Accents, then case, character by character.
int compareAccentsThenCase(Bytes pa, Bytes ea, Bytes pb, Bytes eb)
{
    // Remembered rather than returned, since an accent further on outranks case: "cote" comes
    // before "Coté", though its c alone would put it after.
    int caseDiff = 0;
    CharInfo sa, sb;
    while (pa < ea && pb < eb) {
        if (*pa < 0x80 && *pb < 0x80) {
            const unsigned char ra = kAsciiCaseRank[*pa++];
            const unsigned char rb = kAsciiCaseRank[*pb++];
            if (caseDiff == 0 && ra != rb)
                caseDiff = ra < rb ? -1 : 1;
            continue;
        }
        const CharInfo &ia = infoOf(decodeNext(pa, ea), sa);
        const CharInfo &ib = infoOf(decodeNext(pb, eb), sb);
        // The letters are already known to be equal. Where one character faces two, as œ faces
        // "oe", accent 200 against 0 decides before the pairing can slip: "coeur" comes before
        // "cœur".
        if (ia.accent != ib.accent)
            return ia.accent < ib.accent ? -1 : 1;
        if (caseDiff == 0 && ia.caseRank != ib.caseRank)
            caseDiff = ia.caseRank < ib.caseRank ? -1 : 1;
    }
    // Same letters so far, but this text has characters left, such as a final combining mark: it
    // comes after.
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return caseDiff;
}

// SQLite gives the lengths in bytes, and the texts need not end with a zero.
int collate(void *, int na, const void *a, int nb, const void *b)
{
    return compare(std::string_view(static_cast<const char *>(a), static_cast<size_t>(na)),
                   std::string_view(static_cast<const char *>(b), static_cast<size_t>(nb)));
}

void foldFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is asked for before its size: the call may convert the value, and the size must be
    // that of the UTF-8 result.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    std::string out;
    out.reserve(static_cast<size_t>(bytes) + 4);
    fold(std::string_view(text ? text : "", static_cast<size_t>(bytes)), out);
    // SQLITE_TRANSIENT makes SQLite take its own copy, as `out` ends with this call.
    sqlite3_result_text(context, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace
{

// The blanks around a name are no part of it: " Section" sorts among the S.
bool isBlank(char32_t c)
{
    return QChar::isSpace(c);
}

std::string_view withoutBlanksAround(std::string_view text)
{
    auto *p = reinterpret_cast<Bytes>(text.data());
    auto *end = p + text.size();
    while (p < end) {
        Bytes next = p;
        if (!isBlank(decodeNext(next, end)))
            break;
        p = next;
    }
    while (end > p) {
        // Goes back over continuation bytes to the start of the last character, so that a no-break
        // space (C2 A0) is cut whole.
        Bytes start = end - 1;
        while (start > p && (*start & 0xC0) == 0x80)
            --start;
        Bytes at = start;
        // When decoding stops short of `end`, the last bytes are not one character: a malformed
        // ending is kept.
        if (!isBlank(decodeNext(at, end)) || at != end)
            break;
        end = start;
    }
    return {reinterpret_cast<const char *>(p), static_cast<size_t>(end - p)};
}

// The order of two names without their blanks around: 0 for identical texts
// alone.
int compareNames(std::string_view a, std::string_view b)
{
    // A common beginning weighs the same at every level: start after it, at
    // the start of a character.
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return 0;
    // The text that has a byte at i, as the other may end there. é (C3 A9) and è (C3 A8) part at
    // byte 1, so i goes back to 0 and whole characters are compared.
    const std::string_view longer = a.size() > i ? a : b;
    while (i > 0 && (static_cast<unsigned char>(longer[i]) & 0xC0) == 0x80)
        --i;
    const auto *pa = reinterpret_cast<Bytes>(a.data()) + i;
    const auto *ea = reinterpret_cast<Bytes>(a.data()) + a.size();
    const auto *pb = reinterpret_cast<Bytes>(b.data()) + i;
    const auto *eb = reinterpret_cast<Bytes>(b.data()) + b.size();
    if (const int c = comparePrimary(pa, ea, pb, eb))
        return c;
    if (const int c = compareAccentsThenCase(pa, ea, pb, eb))
        return c;
    // Reached when only the bytes differ: U+00C5 and U+212B are both a capital a with accent 26,
    // and C3 puts the first before E2.
    const int c = std::memcmp(pa, pb, std::min(ea - pa, eb - pb));
    if (c != 0)
        return c;
    return (ea - pa) < (eb - pb) ? -1 : 1;
}

} // namespace

// SQLite keeps an index that uses this collation in this order, so a change to the weights or
// levels calls for a REINDEX of existing databases.
int compare(std::string_view a, std::string_view b)
{
    if (const int c = compareNames(withoutBlanksAround(a), withoutBlanksAround(b)))
        return c;
    // One name, blanks around it aside: the texts still differ, so that the
    // order stays total.
    if (a == b)
        return 0;
    // " Section" comes just before "Section", the space being 0x20 and S 0x53.
    return a < b ? -1 : 1;
}

void fold(std::string_view text, std::string &out)
{
    foldEvery(withoutBlanksAround(text), out);
}

// Adds to `out` without clearing it, and keeps the blanks around the text, which fold() leaves
// out. "Œuvre É" gives "oeuvre e".
void foldEvery(std::string_view text, std::string &out)
{
    const auto *p = reinterpret_cast<Bytes>(text.data());
    PrimaryCursor cursor(p, p + text.size());
    for (qint64 c = cursor.next(); c >= 0; c = cursor.next())
        encode(static_cast<char32_t>(c), out);
}

bool install(sqlite3 *connection)
{
    table(); // built before the first query, not inside one
    // Deterministic allows the function in an index; innocuous, where SQLite knows it, lets a
    // schema call it with trusted_schema off.
    int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
#ifdef SQLITE_INNOCUOUS
    flags |= SQLITE_INNOCUOUS;
#endif
    return sqlite3_create_collation_v2(connection, kCollationName, SQLITE_UTF8, nullptr, collate, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(connection, kFoldFunction, 1, flags, nullptr, foldFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

} // namespace qp::collation
