#include "windows_pipe_checks.h"

#include <windows.h>
// windows.h first: sddl.h needs its types.
#include <sddl.h>

#include <vector>

namespace orx {

namespace {

// The TOKEN_USER of `process`: who it runs as; empty when that cannot be read.
std::vector<char> token_user(HANDLE process) {
    std::vector<char> buffer;
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return buffer;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    buffer.resize(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        buffer.clear();
    CloseHandle(token);
    return buffer;
}

PSID sid_of(std::vector<char>& user) {
    return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
}

}  // namespace

// The user's security identifier and the login session's number. Named pipes are one name
// space for the whole machine, every session and user included.
QString windows_user_and_session() {
    QString sid;
    if (std::vector<char> user = token_user(GetCurrentProcess()); !user.empty()) {
        LPWSTR text = nullptr;
        if (ConvertSidToStringSidW(sid_of(user), &text)) {
            sid = QString::fromWCharArray(text);
            LocalFree(text);
        }
    }
    if (sid.isEmpty()) sid = qEnvironmentVariable("USERNAME");
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return sid + u'-' + QString::number(session);
}

// Whether the program at the other end of the pipe runs as this user. Anyone may make a pipe of
// any name, this program's included: files are never handed to one that another user made.
bool served_by_this_user(const QLocalSocket& socket) {
    ULONG pid = 0;
    if (!GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &pid))
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return false;
    std::vector<char> theirs = token_user(process);
    CloseHandle(process);
    std::vector<char> mine = token_user(GetCurrentProcess());
    return !theirs.empty() && !mine.empty() && EqualSid(sid_of(theirs), sid_of(mine));
}

// Whether no pipe has the name yet. The first instance decides who may make the others: a pipe
// that someone else made first is never joined, since its maker would then be served the
// connections meant for this program.
bool pipe_name_is_free(const QString& name) {
    const QString full = QStringLiteral("\\\\.\\pipe\\") + name;
    HANDLE pipe = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(full.utf16()),
                                   PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                   PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return false;
    CloseHandle(pipe);
    return true;
}

}  // namespace orx
