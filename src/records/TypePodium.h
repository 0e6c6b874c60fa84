#pragma once

#include <QtGlobal>

namespace qp::records
{

// Podium kinds: individual (a race's results), team (a race's team ranking
// under one print filter), Ekiden (the team entries of an Ekiden event).
enum class TypePodium : quint8 { Individuel = 0, Equipe = 2, Ekiden = 3 };

} // namespace qp::records
