#pragma once

namespace qp
{

// The one print engine of a run, created at start-up and used by every print
// request. The report engine fills it in.
class cImpression
{
public:
    cImpression() = default;
    cImpression(const cImpression &) = delete;
    cImpression &operator=(const cImpression &) = delete;
};

} // namespace qp
