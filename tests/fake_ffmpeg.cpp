// Stands in for FFmpeg in tests. Its behaviour is scripted by files in the folder named by
// FAKE_FFMPEG_DIR:
//   probe.err / convert.err   bytes written to standard error (a call with "-y" converts)
//   convert.exit              exit code of a conversion (default 0); a negative one -N makes the
//                             child end by signal N (abort() where there are no signals)
//   convert.output            when present, the last argument is created as the output file,
//                             holding this file's bytes
//   probe.hang / convert.hang while present, the child sleeps (until it is killed, or the file
//                             is removed)
//   probe.NAME.err / probe.NAME.hang
//                             the same for the probe of the input whose file name is NAME alone
// A probe of several inputs ("-i a -i b …") goes through them as FFmpeg does: for each, while
// its probe.NAME.hang is there it sleeps (a file that hangs on opening); a script with a
// "  Duration: " line is listed as "Input #k, fake, from 'INPUT':" with its indented lines and
// its streams numbered k, its other lines before that; any other script is printed as it is and
// ends the call, as FFmpeg ends at an input it cannot open. A probe of one input lists a script
// with a "  Duration: " line and no "Input #" line the same way.
// Each call writes its arguments, NUL-separated, to argv.N and its process id to pid.last.
// Calls may run side by side: each holds running.PID while it lives (a killed one leaves it
// behind), and writes to seen.PID how many calls, itself included, were alive when it started.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

std::string dir;

// Looked at without opening it: Windows refuses to remove a file while anyone has it open, and
// the test removes the hang files to let this call go on.
bool has(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(dir + "/" + name, error);
}

std::string read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

// A path for std::ofstream: on Windows a UTF-8 path must go through its wide form.
#ifdef _WIN32
std::wstring output_stream_path(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), size);
    return wide;
}
#else
const std::string& output_stream_path(const std::string& path) {
    return path;
}
#endif

bool alive(long pid) {
#ifdef _WIN32
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process) return false;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return kill(pid_t(pid), 0) == 0;
#endif
}

// How many calls are alive now, this one included.
int calls_alive() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("running.", 0) == 0 && alive(std::atol(name.c_str() + 8))) ++n;
    }
    return n;
}

// Writes `bytes` to the first argv.N not yet taken; a hard link to a file written beforehand
// takes the name whole or not at all, so that calls side by side never share a number.
void record_arguments(const std::string& bytes, long pid) {
    const std::string own = "args." + std::to_string(pid);
    write(own, bytes);
    for (int n = 0;; ++n) {
        std::error_code error;
        std::filesystem::create_hard_link(dir + "/" + own, dir + "/argv." + std::to_string(n),
                                          error);
        if (!error) break;
    }
    std::filesystem::remove(dir + "/" + own);
}

// Sleeps while the hang file is there: until it is removed, or the child is killed.
void hang_while(const std::string& name) {
    while (has(name)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The listing of input `k` of a probe of several inputs, or, for an input it cannot open, its
// script as it is.
std::string listing(const std::string& script, std::size_t k, const std::string& input,
                    bool& opened) {
    opened =
        script.find("\n  Duration: ") != std::string::npos || script.rfind("  Duration: ", 0) == 0;
    if (!opened) return script;
    std::string before, own;
    std::size_t at = 0;
    while (at < script.size()) {
        std::size_t end = script.find('\n', at);
        end = end == std::string::npos ? script.size() : end + 1;
        std::string line = script.substr(at, end - at);
        at = end;
        if (line.rfind("Input #", 0) == 0) continue;
        if (line.empty() || line[0] != ' ') {
            before += line;
            continue;
        }
        const std::size_t stream = line.find("Stream #0:");
        if (stream != std::string::npos) line.replace(stream + 8, 1, std::to_string(k));
        own += line;
    }
    return before + "Input #" + std::to_string(k) + ", fake, from '" + input + "':\n" + own;
}

}  // namespace

// The arguments as UTF-8, as FFmpeg itself takes them: on Windows from the wide command line,
// since argv holds them in the ANSI code page there.
std::vector<std::string> utf8_arguments(int argc, char* argv[]) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(size > 0 ? size - 1 : 0, '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        out.push_back(arg);
    }
    LocalFree(wide);
    return out;
#else
    return {argv, argv + argc};
#endif
}

int main(int argc, char* argv[]) {
    const char* env = std::getenv("FAKE_FFMPEG_DIR");
    if (!env) return 2;
    dir = env;
#ifdef _WIN32
    // FFmpeg's line ends as they are, not translated to CRLF.
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::vector<std::string> args = utf8_arguments(argc, argv);
    argc = int(args.size());

    std::string record;
    bool convert = false;
    for (int i = 1; i < argc; ++i) {
        record += args[i];
        record += '\0';
        if (args[i] == "-y") convert = true;
    }
    const long pid = long(getpid());
    const std::string running = "running." + std::to_string(pid);
    write(running, "");
    write("seen." + std::to_string(pid), std::to_string(calls_alive()));
    record_arguments(record, pid);
    write("pid.last", std::to_string(pid));

    const std::string mode = convert ? "convert" : "probe";
    std::vector<std::string> inputs;
    for (int i = 1; i + 1 < argc; ++i) {
        if (args[i] == "-i") inputs.push_back(args[i + 1]);
    }
    // The files that script the probe of `input` alone.
    const auto own_of = [](const std::string& input) {
        return "probe." + input.substr(input.find_last_of("/\\") + 1);
    };
    if (!convert && inputs.size() > 1) {
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            const std::string own = own_of(inputs[k]);
            hang_while(own + ".hang");
            bool opened = false;
            const std::string text = listing(
                has(own + ".err") ? read(own + ".err") : read("probe.err"), k, inputs[k], opened);
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
            if (!opened) break;
        }
        hang_while("probe.hang");
        std::filesystem::remove(dir + "/" + running);
        return 1;
    }
    const std::string own = inputs.empty() ? std::string() : own_of(inputs.back());
    std::string err = !convert && has(own + ".err") ? read(own + ".err") : read(mode + ".err");
    // A probe's script may be its listing's lines alone; FFmpeg heads them with the input's
    // header.
    if (!convert && !inputs.empty() && err.rfind("Input #", 0) != 0 &&
        err.find("\nInput #") == std::string::npos) {
        bool opened = false;
        const std::string listed = listing(err, 0, inputs.back(), opened);
        if (opened) err = listed;
    }
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::fflush(stderr);
    if (convert && has("convert.output"))
        std::ofstream(output_stream_path(args.back()).c_str(), std::ios::binary)
            << read("convert.output");
    hang_while(mode + ".hang");
    if (!convert) hang_while(own + ".hang");
    std::filesystem::remove(dir + "/" + running);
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
