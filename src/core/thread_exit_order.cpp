// Built into every MinGW program that links the core (see CMakeLists.txt): puts the C++ runtime's
// thread-exit key ahead of the emulated-TLS key, before anything has used a thread_local.
//
// MinGW's GCC keeps thread_local variables in emulated TLS, whose per-thread block is freed by
// one winpthreads key destructor, while their C++ destructors run from another key, the one
// libstdc++'s __cxa_thread_atexit creates. winpthreads runs key destructors in key order, and
// the emulated-TLS key is normally created first (by the first thread_local access), so when a
// thread ends its thread_local objects are destroyed after their memory was freed. Qt keeps a
// thread_local regular-expression JIT stack; every conversion thread that matched an FFmpeg
// line crashed on exit in that destructor. The thread still ended (the crash is inside DLL
// thread-detach), but it left winpthreads' key lock held for reading, and the program then hung
// for ever at exit, when libstdc++ deletes its key. Creating libstdc++'s key first (registering
// one no-op destructor for the starting thread) makes the destructors run while their memory
// is still there.
//
// The key that matters is the one in libstdc++-6.dll, which Qt's DLLs use. A program linked
// with Qt's entry point (the window's, -mwindows) gets libmingw32 ahead of libstdc++, and with
// it the MinGW runtime's own __cxa_thread_atexit, which keeps its list without any key: calling
// that would change nothing for Qt. So the DLL's function is looked up by name.
#include <windows.h>

#include <cxxabi.h>

namespace {

void nothing(void*) {}

char anchor;

using ThreadAtExit = int (*)(void (*)(void*), void*, void*);

int register_with_the_runtime_dll() {
    if (const HMODULE runtime = GetModuleHandleW(L"libstdc++-6.dll")) {
        // Through the generic function type, which a cast to any other function type allows.
        const auto generic =
            reinterpret_cast<void (*)()>(GetProcAddress(runtime, "__cxa_thread_atexit"));
        if (generic) return reinterpret_cast<ThreadAtExit>(generic)(nothing, &anchor, nullptr);
    }
    // A program with the C++ runtime linked in statically has one key, this one.
    return abi::__cxa_thread_atexit(nothing, &anchor, nullptr);
}

[[maybe_unused]] const bool thread_exit_key_first = register_with_the_runtime_dll() == 0;

}  // namespace
