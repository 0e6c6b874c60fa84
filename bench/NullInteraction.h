#pragma once

#include "platform/SilentInteraction.h"

namespace qp::bench
{

// A port that shows nothing: the benchmarks meet no question and no failure.
class NullInteraction : public SilentInteraction
{
public:
    Answer message(const MessageBox &) override { return Answer::Ok; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
};

} // namespace qp::bench
