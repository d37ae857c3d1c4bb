// The MinGW runtime fault behind src/core/thread_exit_order.cpp, without Qt or the converter:
// a thread_local object's destructor runs after its thread's emulated TLS was freed. Under Wine,
// with freed memory filled:
//   x86_64-w64-mingw32-g++-posix -std=c++20 -O2 thread-exit-demo.cpp -o demo.exe
//   (with libstdc++-6.dll, libgcc_s_seh-1.dll and libwinpthread-1.dll beside it)
//   WINEDEBUG=warn+heap wine demo.exe        "FREED" three times, then no exit
//   WINEDEBUG=warn+heap wine demo.exe fixed  "ok" three times, then it exits
// Without the fix each thread's destructor calls through a pointer in freed memory; the crash
// is caught inside the thread's DLL detach, leaves winpthreads' key lock taken, and exit then
// waits for that lock for ever.
#include <windows.h>

#include <cxxabi.h>
#include <cstdio>
#include <cstring>

struct Holder {
    unsigned long long magic = 0x600DF00DULL;
    char* buffer = nullptr;
    void (*release)(char*) = [](char* b) { delete[] b; };
    Holder() {
        buffer = new char[64];
        std::strcpy(buffer, "alive");
    }
    ~Holder() {
        std::printf("destroying: magic %llx %s\n", magic, magic == 0x600DF00DULL ? "ok" : "FREED");
        std::fflush(stdout);
        release(buffer);
    }
};
thread_local Holder holder;

static void nothing(void*) {}
static char anchor;

DWORD WINAPI work(void*) {
    holder.buffer[0] = 'A';
    return 0;
}

int main(int argc, char**) {
    // The fix: libstdc++'s thread-exit key is created before the first thread_local access.
    if (argc > 1) abi::__cxa_thread_atexit(nothing, &anchor, nullptr);
    for (int i = 0; i < 3; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, work, nullptr, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    std::printf("main returns\n");
    std::fflush(stdout);
    return 0;
}
