#pragma once
// The batch converter's whole run, from its command line to its exit status (main() of
// varrowmere-convert).

namespace varrowmere {
class StageHook;
}

namespace varrowmere::cli {

// Runs varrowmere-convert with its arguments and returns its exit status. `stages`: told of
// every stage of the run (see StageHook); the program itself gives none.
int runConverter(int argc, char* argv[], StageHook* stages = nullptr);

} // namespace varrowmere::cli
