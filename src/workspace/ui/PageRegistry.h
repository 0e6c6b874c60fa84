#pragma once

#include "model/competition/Pages.h"

#include <functional>
#include <map>

class QWidget;

namespace qp::workspace
{

class Workspace;

// The property pages of the workspace window by their index. A subsystem
// that builds a page adds its factory (in standardPages()); an index without
// one gets an empty page, so a node whose page is not built shows nothing.
class PageRegistry
{
public:
    using Factory = std::function<QWidget *(Workspace &workspace, QWidget *parent)>;

    void add(competition::Page page, Factory factory) { m_factories[page] = std::move(factory); }
    bool has(competition::Page page) const { return m_factories.count(page) > 0; }
    // The page widget, named "fraPropriete(<index>)".
    QWidget *create(competition::Page page, Workspace &workspace, QWidget *parent) const;

private:
    std::map<competition::Page, Factory> m_factories;
};

// The pages built so far.
PageRegistry standardPages();

} // namespace qp::workspace
