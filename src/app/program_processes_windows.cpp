#include <windows.h>
// windows.h first: the tool help needs its types.
#include <tlhelp32.h>

#include <QDir>
#include <QFileInfo>
#include <iterator>
#include <string>

#include "program_processes.h"

namespace orx {

quint64 hand_over_clock() {
    // 100 ns since 1601, as Windows gives a process's creation time.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return ((quint64(now.dwHighDateTime) << 32) | now.dwLowDateTime) * 100;
}

namespace {

quint64 creation_time(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return ((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime) * 100;
}

// A start that keeps a window says so in a name that lasts exactly as long as its process, so
// that a window open elsewhere is never taken for a start still on its way: an event in the
// session's name space, which the system removes with the process, however it ends.
std::wstring window_mark(qint64 pid) {
    return L"Local\\orx-converter-window-" + std::to_wstring(pid);
}

bool is_window(qint64 pid) {
    HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, window_mark(pid).c_str());
    if (!event) return false;
    CloseHandle(event);
    return true;
}

}  // namespace

quint64 process_started() {
    // When the process was made, not when it reached main(): a loaded machine takes longer to
    // load one start's libraries than the next one's, and file managers start them in order.
    if (const quint64 created = creation_time(GetCurrentProcess())) return created;
    return hand_over_clock();
}

bool made_before(const StartId& a, const StartId& b) {
    // Windows' process numbers say nothing of order.
    return a.started < b.started;
}

void mark_as_window() {
    static bool marked = false;
    if (marked) return;
    marked = true;
    // Never closed: it goes with the process.
    CreateEventW(nullptr, TRUE, FALSE, window_mark(GetCurrentProcessId()).c_str());
}

std::vector<ProgramProcess> other_starts(const QString& program) {
    std::vector<ProgramProcess> found;
    const QString wanted = QFileInfo(program).canonicalFilePath();
    if (wanted.isEmpty()) return found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    const DWORD own = GetCurrentProcessId();
    DWORD own_session = 0;
    ProcessIdToSessionId(own, &own_session);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == own) continue;
        // Another session's starts meet a window of their own there.
        DWORD session = 0;
        if (!ProcessIdToSessionId(entry.th32ProcessID, &session) || session != own_session)
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) continue;
        wchar_t image[MAX_PATH * 4];
        DWORD size = DWORD(std::size(image));
        if (QueryFullProcessImageNameW(process, 0, image, &size) &&
            QDir::fromNativeSeparators(QString::fromWCharArray(image, int(size)))
                    .compare(wanted, Qt::CaseInsensitive) == 0) {
            if (const quint64 created = creation_time(process)) {
                const qint64 pid = qint64(entry.th32ProcessID);
                found.push_back({{pid, created}, is_window(pid)});
            }
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace orx
