#pragma once
// Where a run must not write a document: over one of its own Access files (the same path, or
// the same file through a link), or over a file that is not a Base document.

#include <string>

namespace varrowmere {

class TargetGuard {
  public:
    virtual ~TargetGuard() = default;
    // Why no document may be written at `target`, one sentence; empty when it may.
    virtual std::string refusal(const std::string& target) = 0;
    // True when a file (of any kind) is at `target` already.
    virtual bool occupied(const std::string& target) {
        (void)target;
        return false;
    }
};

} // namespace varrowmere
