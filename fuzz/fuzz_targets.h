#pragma once

// The readers of text that others write, each as one function that takes any bytes and checks
// what the reader made of them. The fuzzers call them with libFuzzer's inputs, and the normal
// build's test calls them with the kept inputs, so that an input that once broke a reader keeps
// being checked without libFuzzer.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace orx::fuzz {

// A reader broke one of its promises on an input. The fuzzer lets it end the process, which
// libFuzzer reports as a crash with the input that did it; the test reports it as a failure.
class InvariantBroken : public std::logic_error {
  public:
    explicit InvariantBroken(const std::string& what) : std::logic_error(what) {}
};

// FFmpeg's probe report: the duration, the streams and the conversion's extra arguments.
int fuzz_probe(const uint8_t* data, size_t size);
// One probe of several files split by file: the paths separated by 0x1f, a NUL, the report.
int fuzz_probe_batch(const uint8_t* data, size_t size);
// FFmpeg's progress: lines cut on CR and LF however the stream is chunked, and time texts.
int fuzz_progress(const uint8_t* data, size_t size);
// The message a second start hands over to the first.
int fuzz_hand_over(const uint8_t* data, size_t size);
// The command lines of the window and of orx-convert: arguments separated by NUL bytes.
int fuzz_command_line(const uint8_t* data, size_t size);
// Output names: any bytes as an input's name.
int fuzz_output_names(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    int (*body)(const uint8_t*, size_t);
};
inline constexpr Target kTargets[] = {
    {"probe", fuzz_probe},
    {"probe_batch", fuzz_probe_batch},
    {"progress", fuzz_progress},
    {"hand_over", fuzz_hand_over},
    {"command_line", fuzz_command_line},
    {"output_names", fuzz_output_names},
};

}  // namespace orx::fuzz
