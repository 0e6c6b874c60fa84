#pragma once

// The semantics of the original runtime that the program's rules rely on:
// an insertion-ordered dictionary, the leading-number reader, the numeric and
// date tests, half-to-even rounding with overflow detection, proper case,
// Null versus empty text, two-digit years and dd/MM/yyyy dates. Everything
// here is pure and has no state.

#include "platform/Error.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <cstring>
#include <optional>
#include <utility>

namespace qp
{

// ---------------------------------------------------------------------------
// Runtime error numbers and their standard French descriptions.
namespace rt
{
inline constexpr qint32 kInvalidCall = 5;     // "Argument ou appel de procédure incorrect"
inline constexpr qint32 kOverflow = 6;        // "Dépassement de capacité"
inline constexpr qint32 kSubscript = 9;       // "L'indice n'appartient pas à la sélection"
inline constexpr qint32 kDivisionByZero = 11; // "Division par zéro"
inline constexpr qint32 kTypeMismatch = 13;   // "Incompatibilité de type"
inline constexpr qint32 kFileNotFound = 53;   // "Fichier introuvable"
inline constexpr qint32 kInputPastEnd = 62;   // "L'entrée dépasse la fin de fichier"
inline constexpr qint32 kPathNotFound = 76;   // "Chemin d'accès introuvable"
inline constexpr qint32 kInvalidNull = 94;    // "Utilisation incorrecte de Null"

// Program name used as the source of the runtime's own errors.
inline const QString kSource = QStringLiteral("Quorel Pedral");

// The runtime's description of an error number; numbers it does not know
// (custom numbers included) get "Erreur définie par l'application ou par l'objet".
QString standardDescription(qint32 number);
// A runtime error with its standard description.
Error error(qint32 number, const QString &source = kSource);
[[noreturn]] void raise(qint32 number);
} // namespace rt

// ---------------------------------------------------------------------------
// Insertion-ordered dictionary. Keys are kept in their first spelling and in
// insertion order; lookups follow the key mode.
enum class KeyMode {
    Exact,           // keys compare as typed
    CaseInsensitive, // "Nom" and "NOM" are one key; the first spelling is kept
    LowerCase        // keys are stored lower-cased (field dictionaries)
};

template <typename T> class OrderedMap
{
public:
    using Entry = std::pair<QString, T>;

    OrderedMap() = default;
    explicit OrderedMap(KeyMode mode) : m_mode(mode) {}
    OrderedMap(std::initializer_list<Entry> entries, KeyMode mode = KeyMode::Exact) : m_mode(mode)
    {
        for (const Entry &e : entries)
            insert(e.first, e.second);
    }

    KeyMode keyMode() const { return m_mode; }
    qsizetype size() const { return m_entries.size(); }
    qsizetype count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool contains(const QString &key) const { return indexOfKey(key) >= 0; }
    // Room for `n` keys, so that filling them moves nothing.
    void reserve(qsizetype n) { m_entries.reserve(n); }

    // Sets the value; an existing key keeps its place.
    void insert(const QString &key, const T &value)
    {
        const QString k = norm(key);
        const qsizetype at = indexOf(k);
        if (at >= 0) {
            m_entries[at].second = value;
            return;
        }
        if (!scans() && m_index.size() == m_entries.size())
            m_index.insert(k, m_entries.size());
        m_entries.append({m_mode == KeyMode::LowerCase ? k : key, value});
    }
    // Adds a key the map does not hold, as the caller knows (the columns of
    // a file, each named once): no look-up.
    void append(const QString &key, T value)
    {
        const QString k = norm(key);
        if (!scans() && m_index.size() == m_entries.size())
            m_index.insert(k, m_entries.size());
        m_entries.emplaceBack(m_mode == KeyMode::LowerCase ? k : key, std::move(value));
    }
    // Adds a new key; false (nothing changed) when the key is already there.
    bool add(const QString &key, const T &value)
    {
        if (contains(key))
            return false;
        insert(key, value);
        return true;
    }
    // The value of the key where it is kept; null when the key is missing.
    const T *find(const QString &key) const
    {
        const qsizetype at = indexOfKey(key);
        return at < 0 ? nullptr : &m_entries[at].second;
    }
    T value(const QString &key, const T &defaultValue = T()) const
    {
        const qsizetype at = indexOfKey(key);
        return at < 0 ? defaultValue : m_entries[at].second;
    }
    // Inserts a default value when the key is missing.
    T &operator[](const QString &key)
    {
        qsizetype at = indexOfKey(key);
        if (at < 0) {
            insert(key, T());
            at = m_entries.size() - 1;
        }
        return m_entries[at].second;
    }
    bool remove(const QString &key)
    {
        const qsizetype at = indexOfKey(key);
        if (at < 0)
            return false;
        m_entries.removeAt(at);
        m_index.clear(); // read again at the next lookup that needs it
        return true;
    }
    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            out << e.first;
        return out;
    }
    QList<T> values() const
    {
        QList<T> out;
        out.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            out << e.second;
        return out;
    }
    const Entry &at(qsizetype i) const { return m_entries.at(i); }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    bool operator==(const OrderedMap &other) const { return m_entries == other.m_entries; }

private:
    // A dictionary of a few keys (a row's fields) finds them by reading its
    // keys: no table to build. A larger one keeps a table of its keys, built
    // when a lookup first needs it.
    static constexpr qsizetype kScan = 16;
    bool scans() const { return m_mode != KeyMode::CaseInsensitive && m_entries.size() <= kScan; }
    qsizetype indexOf(const QString &k) const
    {
        if (scans()) {
            for (qsizetype i = 0; i < m_entries.size(); ++i)
                if (m_entries[i].first == k)
                    return i;
            return -1;
        }
        if (m_index.size() != m_entries.size()) {
            m_index.clear();
            for (qsizetype i = 0; i < m_entries.size(); ++i)
                m_index.insert(norm(m_entries[i].first), i);
        }
        const auto it = m_index.constFind(k);
        return it == m_index.cend() ? -1 : *it;
    }

    // Whether `key` is not its own lookup form: a capital or a character
    // past ASCII in a key that is compared without case. Most keys are field
    // names already in lower case: looked up as they are, no new text made.
    bool aNormaliser(const QString &key) const
    {
        if (m_mode == KeyMode::Exact)
            return false;
        const char16_t *u = reinterpret_cast<const char16_t *>(key.constData());
        const qsizetype n = key.size();
        qsizetype i = 0;
        // Four characters at a time (a row's fields are looked up some fifty
        // times a line): a high bit set is a character past ASCII; below it,
        // bit 7 of a character plus 0x3F tells 'A' or after, plus 0x25 after
        // 'Z' (no sum carries into the next character).
        for (; i + 4 <= n; i += 4) {
            quint64 w = 0;
            std::memcpy(&w, u + i, sizeof w);
            if (w & 0xFF80FF80FF80FF80ULL)
                return true;
            if ((w + 0x003F003F003F003FULL) & ~(w + 0x0025002500250025ULL) & 0x0080008000800080ULL)
                return true;
        }
        for (; i < n; ++i)
            if (u[i] >= 0x80 || char16_t(u[i] - u'A') < 26)
                return true;
        return false;
    }
    QString norm(const QString &key) const { return aNormaliser(key) ? key.toLower() : key; }
    qsizetype indexOfKey(const QString &key) const { return aNormaliser(key) ? indexOf(key.toLower()) : indexOf(key); }

    KeyMode m_mode = KeyMode::Exact;
    QList<Entry> m_entries;
    mutable QHash<QString, qsizetype> m_index;
};

using OrderedDict = OrderedMap<QVariant>;

// ---------------------------------------------------------------------------
// Numbers.

// The leading-number reader: blanks (space, tab, line feed, CR) are skipped
// anywhere, then an optional sign, digits, a '.' and digits, an optional
// exponent; reading stops at the first other character. "12abc" -> 12,
// " 3.5" -> 3.5, "1 2" -> 12, "1,5" -> 1, "" and "abc" -> 0.
double val(const QString &text);

// A whole text read as a number, as the runtime's numeric test accepts it:
// surrounding blanks, a leading sign, digits with one decimal separator
// ('.' or ','), an optional exponent. Nothing when it is not a number.
std::optional<double> toNumber(const QString &text);
bool isNumeric(const QString &text);
// Null and empty are not numeric; numbers are; texts go through toNumber.
bool isNumeric(const QVariant &value);

// Rounds to the nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value);
// Rounds to `decimals` places, a half going to the even neighbour (decimal
// halves such as 9.75 are recognised despite binary representation).
double roundHalfEven(double value, int decimals);

// A number as the workstation writes it, whatever print it goes into: its
// decimal separator ("17,8" in French, "17.8" in English), no group
// separator; `decimals` places, or as many as the number has (a whole
// number without any) when negative.
QString localDecimal(double value, int decimals = -1);

// Half-to-even conversion to a 32-bit / 16-bit integer; nothing on overflow.
std::optional<qint32> toLong(double value);
std::optional<qint16> toInt16(double value);
// Conversions as the runtime made them: a number, a numeric text or a Boolean
// is rounded half to even; Null or a non-number raises Incompatibilité de type
// (13), a value out of range raises Dépassement de capacité (6).
qint32 CLng(const QVariant &value);
qint16 CInt(const QVariant &value);

// ---------------------------------------------------------------------------
// Texts.

// First letter of every word upper-cased, the rest lower-cased; only a space
// starts a word ("jean-pierre o'neil" -> "Jean-pierre O'neil").
QString properCase(const QString &text);

// ---------------------------------------------------------------------------
// Null versus empty text: QVariant() (or a typed null from the database) is
// Null; QString("") is an empty text, not Null.
inline bool isNull(const QVariant &v)
{
    return v.isNull();
}
// The value, or the replacement when it is Null (empty text by default).
inline QVariant nz(const QVariant &v, const QVariant &replacement = QString(""))
{
    return v.isNull() ? replacement : v;
}
// The value as text; Null reads as the empty text.
inline QString nzText(const QVariant &v)
{
    return v.isNull() ? QString("") : v.toString();
}
// Null or a text that is empty after trimming.
inline bool isNullOrBlank(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// ---------------------------------------------------------------------------
// Dates.

// Two-digit years: 00-29 are 2000-2029, 30-99 are 1930-1999; other years are
// returned unchanged.
int expandYear(int year);

// Dates are shown dd/MM/yyyy.
QString formatDate(const QDate &date);
// Reads a date typed day first: d/M/yyyy, d/M/yy, with '/', '-' or '.' as
// separator; d/M alone takes the year of `today` (the clock's date).
// Surrounding blanks allowed. An invalid date (31/02/2020) gives an invalid
// QDate.
QDate parseDate(const QString &text, const QDate &today);
// An ISO date (yyyy-MM-dd) as QDate::fromString(text, Qt::ISODate) reads it,
// read by hand when it is that pattern in ASCII digits (stored dates are
// read by the hundred thousand).
QDate parseIsoDate(QStringView text);
// Reads a clock time H:mm or H:mm:ss (hours 0-23, minutes and seconds 0-59).
QTime parseTime(const QString &text);
// A date, a time, or a date followed by a space and a time (a date without
// its year is of the year of `today`).
bool isDate(const QString &text, const QDate &today);
bool isDate(const QVariant &value, const QDate &today);

} // namespace qp
