#pragma once
// The file system's answer to where a run may write its documents (see TargetGuard): the
// sources are known by device and inode, links resolved, from the start of the run.

#include "convert/run/TargetGuard.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace varrowmere {

class DocumentTargets : public TargetGuard {
  public:
    explicit DocumentTargets(const std::vector<std::string>& sources);
    std::string refusal(const std::string& target) override;
    bool occupied(const std::string& target) override;

  private:
    struct Source {
        std::string path;   // as the run names it
        std::string real;   // links resolved; empty when it cannot be resolved
        dev_t device = 0;
        ino_t inode = 0;
        bool known = false; // device and inode read
    };
    std::vector<Source> sources_;
};

} // namespace varrowmere
