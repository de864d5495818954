// A stand-in configurator for the launcher's tests. It appends what it was
// started with to "runs.txt" beside itself: its arguments, its working folder
// and the hand-over file's text, which it then deletes as a configurator
// does. While a file "hold" lies beside it, it keeps running (at most 30 s),
// so that a test can see the launcher while a configurator runs.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "shared/base/handover_file.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    const std::string handover = HandoverFilePath();
    const bool present = fs::is_regular_file(handover, ec);
    std::ifstream in(handover, std::ios::binary);
    const std::string text = present ? std::string((std::istreambuf_iterator<char>(in)), {}) : "";
    in.close();
    unlink(handover.c_str());
    std::ostringstream record;
    record << "argc=" << argc << "\n";
    for (int i = 0; i < argc; ++i) record << "argv" << i << "=" << argv[i] << "\n";
    record << "cwd=" << fs::current_path(ec).string() << "\n";
    record << "handover=" << (present ? "present" : "missing") << "\n" << text << "<end>\n";
    std::ofstream(folder / "runs.txt", std::ios::app) << record.str();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fs::exists(folder / "hold", ec) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 0;
}
