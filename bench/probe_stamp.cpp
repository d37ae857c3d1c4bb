// Stands in for FFmpeg in bench_convert_start: the moment it starts is the moment orx-convert
// started its first probe. It writes the wall clock in nanoseconds to the file named by
// ORX_BENCH_STAMP (once: later calls leave it), says nothing, and fails, as for a file FFmpeg
// cannot read. No Qt, so that its own start-up adds next to nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const char* stamp = std::getenv("ORX_BENCH_STAMP");
    if (!stamp) return 1;
    if (std::FILE* existing = std::fopen(stamp, "r")) {
        std::fclose(existing);
        return 1;
    }
    // Written whole under another name, then renamed, so that a reader never sees half of it.
    const std::string partial = std::string(stamp) + ".part";
    if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
        std::fprintf(file, "%lld\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fclose(file);
        std::rename(partial.c_str(), stamp);
    }
    return 1;
}
