#pragma once

// One column table per list view (the ranges list, the category list, the
// athlete search...): a row per column, in the view's order, with its
// caption, its width and whether it is hidden, and, for a list of lines of
// one type, what the column shows of a line. The view's headers and each
// item's texts both come from it, so no list names its columns twice.
// Widget-free: the views are any type with setHeaderLabels, setColumnWidth
// and setColumnHidden (QTreeWidget).

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

namespace qp
{

struct NoLine {
};

template <typename Line = NoLine> struct ListColumn {
    const char *caption = "";
    int width = 0; // 0: as the view lays it out
    bool hidden = false;
    QString (*text)(const Line &) = nullptr; // what the column shows of a line
};

// What a column shows of a line: one of its text members
// (.text = member<&LigneReseau::poste>).
template <auto Member, typename Line> QString member(const Line &line)
{
    return line.*Member;
}

template <typename Line, std::size_t N> QStringList listCaptions(const std::array<ListColumn<Line>, N> &columns)
{
    QStringList captions;
    for (const ListColumn<Line> &c : columns)
        captions << QString::fromUtf8(c.caption);
    return captions;
}

// The texts of an item showing `line`.
template <typename Line, std::size_t N>
QStringList listTexts(const std::array<ListColumn<Line>, N> &columns, const Line &line)
{
    QStringList texts;
    for (const ListColumn<Line> &c : columns)
        texts << (c.text ? c.text(line) : QString());
    return texts;
}

// Writes a line's texts into an item (any type with setText(int, QString)).
template <typename Item, typename Line, std::size_t N>
void setListTexts(Item &item, const std::array<ListColumn<Line>, N> &columns, const Line &line)
{
    for (std::size_t i = 0; i < N; ++i)
        item.setText(static_cast<int>(i), columns[i].text ? columns[i].text(line) : QString());
}

template <typename View, typename Line, std::size_t N>
void setListColumns(View &view, const std::array<ListColumn<Line>, N> &columns)
{
    view.setHeaderLabels(listCaptions(columns));
    for (std::size_t i = 0; i < N; ++i) {
        if (columns[i].width > 0)
            view.setColumnWidth(static_cast<int>(i), columns[i].width);
        view.setColumnHidden(static_cast<int>(i), columns[i].hidden);
    }
}

} // namespace qp

// A list whose columns the code addresses one by one: its column table as a
// list macro, a row per column, X(name, settings...), `settings` designated
// initialisers of ListColumn<Line>. QP_LIST_COLUMNS(Col, Line, LIST) makes
// the column enum (Col::name..., then Count) and the table, listColumns(Col{}).
#define QP_LIST_ENUMERATOR(name_, ...) name_,
#define QP_LIST_COLUMN(name_, ...) {__VA_ARGS__},
#define QP_LIST_COLUMNS(Col, Line, LIST)                                                                               \
    enum class Col { LIST(QP_LIST_ENUMERATOR) Count };                                                                 \
    inline std::array<::qp::ListColumn<Line>, static_cast<std::size_t>(Col::Count)> listColumns(Col)                   \
    {                                                                                                                  \
        return {{LIST(QP_LIST_COLUMN)}};                                                                               \
    }
