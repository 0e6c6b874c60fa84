#pragma once

#include <memory>

namespace qp::competition
{

// An object of the tree owned by a parent that sees only its declaration:
// the parent's folder stands below the object's in the model's order, so the
// object's own folder creates it (`posseder`) and says how it is destroyed.
template <typename T> using Possede = std::unique_ptr<T, void (*)(T *)>;

// Takes ownership of a new object; instantiated where T is complete.
template <typename T> Possede<T> posseder(std::unique_ptr<T> object)
{
    return Possede<T>(object.release(), [](T *p) { delete p; });
}

// No object yet (nothing to destroy: T may be incomplete here).
template <typename T> Possede<T> aucun()
{
    return Possede<T>(nullptr, [](T *) {});
}

} // namespace qp::competition
