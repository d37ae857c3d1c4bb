/*
 * Helpers for tests that drive media programs, capture standard output, or need files, folders and
 * processes in a known state. The fake program is steered through files: settings are written into
 * a temporary folder named by FAKE_FFMPEG_DIR, and the records found there (argv.N, seen.PID,
 * running.PID, pid.last) are read back. Real media is made with kRealFfmpeg and inspected with
 * ffprobe. Objects that change the environment, stdout or folder access undo it in their
 * destructors, so they must outlive the code that depends on the change.
 */
#include "test_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <cstdio>
#if defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif
#if !defined(Q_OS_WIN) && !defined(Q_OS_LINUX)
#include <cerrno>
#include <csignal>
#endif

namespace orx::test {

namespace {
#if defined(Q_OS_WIN)
int dup_fd(int fd) {
    return _dup(fd);
}
int dup2_fd(int from, int to) {
    return _dup2(from, to);
}
int close_fd(int fd) {
    return _close(fd);
}
int stdout_fd() {
    return _fileno(stdout);
}
int fd_of(std::FILE* file) {
    return _fileno(file);
}
#else
int dup_fd(int fd) {
    return dup(fd);
}
int dup2_fd(int from, int to) {
    return dup2(from, to);
}
int close_fd(int fd) {
    return close(fd);
}
int stdout_fd() {
    return fileno(stdout);
}
int fd_of(std::FILE* file) {
    return fileno(file);
}
#endif
}  // namespace

FakeFfmpeg::FakeFfmpeg() {
    // Child processes inherit the variable only if started after this point. It is process-wide,
    // so two overlapping instances would overwrite each other's folder, and the first one
    // destroyed would unset it for both.
    qputenv("FAKE_FFMPEG_DIR", dir_.path().toLocal8Bit());
}

FakeFfmpeg::~FakeFfmpeg() {
    qunsetenv("FAKE_FFMPEG_DIR");
}

void FakeFfmpeg::put(const QString& name, const QByteArray& bytes) {
    write_file(dir_.filePath(name), bytes);
}

void FakeFfmpeg::drop(const QString& name) {
    remove_file(dir_.filePath(name));
}

// A hang is signalled by the mere presence of an empty file, so passing false has to delete the
// one an earlier call may have left.
void FakeFfmpeg::set_probe(const QByteArray& stderr_bytes, bool hang) {
    put("probe.err", stderr_bytes);
    hang ? put("probe.hang", {}) : drop("probe.hang");
}

void FakeFfmpeg::set_probe_of(const QString& name, const QByteArray& stderr_bytes, bool hang) {
    put("probe." + name + ".err", stderr_bytes);
    hang ? put("probe." + name + ".hang", {}) : drop("probe." + name + ".hang");
}

// Rewrites all the convert settings at once, including convert.output, so custom bytes from
// set_output_bytes last only if that is called afterwards.
void FakeFfmpeg::set_convert(const QByteArray& stderr_bytes, int exit_code, bool write_output,
                             bool hang) {
    put("convert.err", stderr_bytes);
    put("convert.exit", QByteArray::number(exit_code));
    write_output ? put("convert.output", "converted") : drop("convert.output");
    hang ? put("convert.hang", {}) : drop("convert.hang");
}

void FakeFfmpeg::set_output_bytes(const QByteArray& bytes) {
    put("convert.output", bytes);
}

// Call numbers start at 0; a call that was not recorded gives an empty list, the same as one
// without arguments.
QStringList FakeFfmpeg::call(int n) const {
    QFile file(dir_.filePath(QStringLiteral("argv.%1").arg(n)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList args;
    for (const QByteArray& arg : file.readAll().split('\0')) args << QString::fromUtf8(arg);
    // Each argument is NUL-terminated, so "-i\0a.mp4\0" splits into "-i", "a.mp4" and an empty
    // piece that was never an argument.
    args.removeLast();  // after the last NUL
    return args;
}

// Counts upwards until the first missing number: with argv.0 and argv.1 present the result is 2,
// and call() accepts 0 and 1.
int FakeFfmpeg::calls() const {
    int n = 0;
    while (QFileInfo::exists(dir_.filePath(QStringLiteral("argv.%1").arg(n)))) ++n;
    return n;
}

qint64 FakeFfmpeg::last_pid() const {
    return read_file(dir_.filePath("pid.last")).toLongLong();
}

// The pid comes from the file name, "seen.812" giving 812. The list follows the sorted names, not
// the order in which processes started.
QList<qint64> FakeFfmpeg::pids() const {
    QList<qint64> pids;
    for (const QString& name : QDir(dir_.path()).entryList({"seen.*"}, QDir::Files))
        pids << name.mid(5).toLongLong();
    return pids;
}

// A running.PID file can outlast a process that was killed, so each pid is also checked against
// the system.
int FakeFfmpeg::alive() const {
    int n = 0;
    for (const QString& name : QDir(dir_.path()).entryList({"running.*"}, QDir::Files))
        n += process_exists(name.mid(8).toLongLong()) ? 1 : 0;
    return n;
}

// Each seen file holds a number, and the largest wins: contents 1, 3 and 2 give 3. Without such
// files the result is 0.
int FakeFfmpeg::most_at_once() const {
    int most = 0;
    for (const QString& name : QDir(dir_.path()).entryList({"seen.*"}, QDir::Files))
        most = std::max(most, read_file(dir_.filePath(name)).toInt());
    return most;
}

// Synthesises a sine tone, plus a test picture of the same length if video is set. Returns the
// full path, or an empty string on failure.
QString make_media(const QString& folder, const QString& name, bool video, double seconds) {
    const QString out = QDir(folder).filePath(name);
    const QString length = QString::number(seconds);
    QStringList args{
        "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=" + length};
    if (video) {
        args << "-f"
             << "lavfi"
             << "-i"
             << "testsrc=size=96x64:rate=10:duration=" + length << "-pix_fmt"
             << "yuv420p";
    }
    args << out;
    QProcess ffmpeg;
    ffmpeg.start(kRealFfmpeg, args);
    // A program that cannot be started also makes waitForFinished return false, so it is reported
    // here like a timeout.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qWarning() << "making" << out << "failed:" << ffmpeg.readAllStandardError();
        return {};
    }
    return out;
}

QString ffprobe_path() {
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("ffprobe.exe");
#else
    const QString name = QStringLiteral("ffprobe");
#endif
    const QString beside = QFileInfo(kRealFfmpeg).dir().filePath(name);
    return QFileInfo::exists(beside) ? beside : QStandardPaths::findExecutable("ffprobe");
}

MediaTiming media_timing(const QString& file) {
    QProcess probe;
    probe.start(ffprobe_path(), {"-v", "error", "-show_entries", "format=start_time,duration",
                                 "-of", "json", file});
    probe.waitForFinished(60000);
    const QJsonObject format =
        QJsonDocument::fromJson(probe.readAllStandardOutput()).object()["format"].toObject();
    if (format.isEmpty()) return {};
    return {format["start_time"].toString().toDouble(), format["duration"].toString().toDouble()};
}

QStringList stream_kinds(const QString& file) {
    QProcess probe;
    probe.start(ffprobe_path(),
                {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", file});
    probe.waitForFinished(60000);
    // ffprobe ends its lines with CRLF on Windows.
    return QString::fromUtf8(probe.readAllStandardOutput())
        .split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::SkipEmptyParts);
}

double media_duration(const QString& file) {
    QProcess probe;
    probe.start(ffprobe_path(),
                {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file});
    probe.waitForFinished(60000);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble();
}

// Unlike process_exists, this counts a Linux process that has exited but not yet been reaped as
// not running.
bool process_running(qint64 pid) {
#if defined(Q_OS_LINUX)
    const QByteArray stat = read_file(QStringLiteral("/proc/%1/stat").arg(pid));
    // The state letter follows the command name in parentheses, and that name may itself contain
    // ")". In "812 (a) b) S 1" the last ")" is at 9, so the state is at 11. A missing file gives
    // -1 and thus false.
    const qsizetype end = stat.lastIndexOf(')');
    return end > 0 && stat.size() > end + 2 && stat[end + 2] != 'Z';
#else
    return process_exists(pid);
#endif
}

bool process_exists(qint64 pid) {
#if defined(Q_OS_LINUX)
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
#elif defined(Q_OS_WIN)
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process) return false;
    DWORD code = 0;
    // A handle can still be opened for a process that has ended while others hold it, so the exit
    // code decides.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    // Signal 0 only tests for the process without disturbing it; EPERM means that it exists but
    // may not be signalled.
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

StdoutCapture::StdoutCapture() {
    // Text buffered before the capture must reach the real output first, or it would end up in the
    // captured file.
    std::fflush(stdout);
    saved_ = dup_fd(stdout_fd());
    std::FILE* file = std::fopen(qPrintable(dir_.filePath("stdout")), "wb");
    dup2_fd(fd_of(file), stdout_fd());
    // The stdout descriptor is now its own duplicate of the open file, so closing this one does
    // not end the capture.
    std::fclose(file);
}

StdoutCapture::~StdoutCapture() {
    // Flushed while the file is still in place, or the remaining captured text would spill into
    // the restored output.
    std::fflush(stdout);
    dup2_fd(saved_, stdout_fd());
    close_fd(saved_);
}

QByteArray StdoutCapture::text() {
    std::fflush(stdout);
    // Standard output is a text stream: on Windows its lines end in CRLF.
    return read_file(dir_.filePath("stdout")).replace("\r\n", "\n");
}

QString copy_program(const QString& from, const QString& dir, const QString& name) {
    const QString to = QDir(dir).filePath(name);
    // QFile::copy does not overwrite an existing file.
    QFile::remove(to);  // a copy from an earlier test
    QFile::copy(from, to);
    QFile(to).setPermissions(QFile::permissions(from) | QFileDevice::ExeOwner);
    return to;
}

QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void remove_file(const QString& path) {
    // Removal can fail while another process still has the file open, notably on Windows, so it is
    // retried for up to 5 seconds. A file that does not exist ends the loop at once.
    QDeadlineTimer deadline(5000);
    while (!QFile::remove(path) && QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(5);
}

// Replaces any previous content; empty bytes still create the file, which the presence flags of
// FakeFfmpeg rely on. Failure to open aborts the test program.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write a test file");
    file.write(bytes);
}

ReadOnlyFolders::~ReadOnlyFolders() {
    // Loops over a joined copy, because undo removes entries from both member lists.
    for (const QString& folder : QStringList(mounts_ + locked_)) undo(folder);
}

// Returns true once the folder refuses new files. On Linux an empty read-only tmpfs is mounted
// over it first, which binds root too but hides the folder's contents; if mounting fails,
// permissions are used unless the caller insists on a mount.
bool ReadOnlyFolders::make(const QString& folder, Way way) {
#ifdef Q_OS_LINUX
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "ro,size=16k", "tmpfs", folder}) == 0) {
        mounts_.append(folder);
        return true;
    }
#endif
    if (way == Way::MountOnly) return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Recorded before the attempt, so the permissions are restored even when make returns false.
    locked_.append(folder);
    // Tried, not judged from the permissions: root writes whatever they say.
    QFile attempt(QDir(folder).filePath(QStringLiteral("attempt")));
    if (!attempt.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    attempt.remove();
    return false;
}

void ReadOnlyFolders::undo(const QString& folder) {
    // The number of entries removed tells which change was made, so undoing a folder a second time
    // does nothing.
    if (mounts_.removeAll(folder) > 0) QProcess::execute("umount", {folder});
    if (locked_.removeAll(folder) > 0)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace orx::test
