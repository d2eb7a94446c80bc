// varrowmere-convert with stage holds, for the tests and benchmarks that stop a run at a chosen
// stage; built with the tests only, never part of the program.
//
// VARROWMERE_HOLD_AT names the stage (reading, rows, keys, checkpoint, backup, zip, rename;
// "rows" is the 1500th row of a table, when rows are in the engine): the run writes the stage's
// name to the file descriptor VARROWMERE_HOLD_FD and waits there until its stop is raised (a
// minute at most). With VARROWMERE_HOLD_PASS set the stage is only announced and runs on.

#include "cli/Converter.h"
#include "convert/run/StopToken.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace varrowmere;

class EnvironmentHold : public StageHook {
  public:
    void reached(RunStage stage, long long row, StopToken& stop) override {
        if (!held_) return;
        const std::string name = stage == RunStage::Row ? "rows" : runStageName(stage);
        if (name != held_ || (stage == RunStage::Row && row != HeldRow)) return;
        if (fd_ >= 0) {
            const std::string line = name + "\n";
            [[maybe_unused]] const ssize_t written = ::write(fd_, line.data(), line.size());
        }
        if (pass_) return;
        for (int waited = 0; !stop.raised() && waited < 60000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

  private:
    static constexpr long long HeldRow = 1500;
    static int descriptor(const char* text) { return text ? std::atoi(text) : -1; }
    const char* held_ = std::getenv("VARROWMERE_HOLD_AT");
    int fd_ = descriptor(std::getenv("VARROWMERE_HOLD_FD"));
    bool pass_ = std::getenv("VARROWMERE_HOLD_PASS") != nullptr;
};

} // namespace

int main(int argc, char* argv[]) {
    // Lives as long as the process: the run's stop token keeps it.
    static EnvironmentHold hold;
    return varrowmere::cli::runConverter(argc, argv, &hold);
}
