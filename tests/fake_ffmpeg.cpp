// Stands in for FFmpeg in tests. Its behaviour is scripted by files in the folder named by
// FAKE_FFMPEG_DIR:
//   probe.err / convert.err   bytes written to standard error (a call with "-y" converts)
//   convert.exit              exit code of a conversion (default 0); a negative one -N makes the
//                             child end by signal N (abort() where there are no signals)
//   convert.output            when present, the last argument is created as the output file,
//                             holding this file's bytes
//   probe.hang / convert.hang while present, the child sleeps (until it is killed, or the file
//                             is removed)
// Each call writes its arguments, NUL-separated, to argv.N and its process id to pid.last.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

std::string dir;

bool has(const std::string& name) {
    return std::ifstream(dir + "/" + name).good();
}

std::string read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

// Sleeps while the hang file is there: until it is removed, or the child is killed.
void hang_while(const std::string& name) {
    while (has(name)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* env = std::getenv("FAKE_FFMPEG_DIR");
    if (!env) return 2;
    dir = env;

    std::string record;
    bool convert = false;
    for (int i = 1; i < argc; ++i) {
        record += argv[i];
        record += '\0';
        if (std::string(argv[i]) == "-y") convert = true;
    }
    int n = 0;
    while (has("argv." + std::to_string(n))) ++n;
    write("argv." + std::to_string(n), record);
    write("pid.last", std::to_string(getpid()));

    const std::string mode = convert ? "convert" : "probe";
    const std::string err = read(mode + ".err");
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::fflush(stderr);
    if (convert && has("convert.output"))
        std::ofstream(argv[argc - 1], std::ios::binary) << read("convert.output");
    hang_while(mode + ".hang");
    if (!convert) return 1;
    const std::string code = read("convert.exit");
    const int exit_code = code.empty() ? 0 : std::atoi(code.c_str());
    if (exit_code < 0) {
#ifdef _WIN32
        std::abort();
#else
        std::raise(-exit_code);
#endif
    }
    return exit_code;
}
