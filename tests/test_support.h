#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orx::test {

inline const QString kFakeFfmpeg = QStringLiteral(ORX_FAKE_FFMPEG);
inline const QString kRealFfmpeg = QStringLiteral(ORX_REAL_FFMPEG);
// Converts one file with the conversion run: run_victim FFMPEG INPUT OUTPUT_FOLDER.
inline const QString kRunVictim = QStringLiteral(ORX_RUN_VICTIM);

// Scripts the fake FFmpeg through files in a temporary folder and reads back what it was given.
class FakeFfmpeg {
  public:
    FakeFfmpeg();
    ~FakeFfmpeg();
    QString dir() const { return dir_.path(); }

    void set_probe(const QByteArray& stderr_bytes, bool hang = false);
    // The probe of the input whose file name is `name` alone: what it says, and whether it hangs.
    void set_probe_of(const QString& name, const QByteArray& stderr_bytes, bool hang = false);
    void set_convert(const QByteArray& stderr_bytes, int exit_code, bool write_output,
                     bool hang = false);
    // What the conversion writes as its output (after set_convert, which writes "converted").
    void set_output_bytes(const QByteArray& bytes);
    // The arguments of the n-th call, program left out; empty when there was no such call.
    QStringList call(int n) const;
    int calls() const;
    qint64 last_pid() const;
    // The process ids of every call so far.
    QList<qint64> pids() const;
    // How many calls are alive now.
    int alive() const;
    // The most calls that were alive at once, as each call saw it when it started.
    int most_at_once() const;

  private:
    void put(const QString& name, const QByteArray& bytes);
    void drop(const QString& name);
    QTemporaryDir dir_;
};

// A short clip made by the real FFmpeg from its test sources: `video` gives a picture and sound,
// otherwise sound only. The container follows the file name.
QString make_media(const QString& folder, const QString& name, bool video, double seconds = 1.0);
// ffprobe beside the FFmpeg the tests use, else the one on the PATH.
QString ffprobe_path();
// A file's start and length as ffprobe reads them from its container; -1 each when it cannot.
struct MediaTiming {
    double start = -1, duration = -1;
};
MediaTiming media_timing(const QString& file);
// The stream kinds of a file as ffprobe lists them ("video", "audio"), in order.
QStringList stream_kinds(const QString& file);
// A file's duration in seconds as ffprobe reads it; 0 when it cannot.
double media_duration(const QString& file);
// Whether a process with this id still exists (a zombie counts as existing).
bool process_exists(qint64 pid);
// Whether a process with this id still runs: a zombie, which nothing may reap once its parent is
// gone, does not.
bool process_running(qint64 pid);
QByteArray read_file(const QString& path);
// Copies the program `from` into `dir` under `name`, over a file there, runnable by its owner;
// returns the copy.
QString copy_program(const QString& from, const QString& dir, const QString& name);

// Collects what this process writes to standard output while it lives.
class StdoutCapture {
  public:
    StdoutCapture();
    ~StdoutCapture();
    QByteArray text();  // what was written so far

  private:
    QTemporaryDir dir_;
    int saved_ = -1;
};
void write_file(const QString& path, const QByteArray& bytes);
// Removes the file, trying again for a few seconds while Windows refuses because another process
// has it open for a moment (the fake FFmpeg reading its script); nothing when it is not there.
void remove_file(const QString& path);

// Makes folders refuse new files while it lives, and undoes that when it ends. Where this machine
// lets the test mount one, a read-only tmpfs goes over the folder, which refuses root too and
// hides what the folder holds; else, unless a mount is required, the owner's write permission is
// taken away, which refuses everyone but root.
class ReadOnlyFolders {
  public:
    enum class Way { MountOrPermissions, MountOnly };
    ReadOnlyFolders() = default;
    ReadOnlyFolders(const ReadOnlyFolders&) = delete;
    ReadOnlyFolders& operator=(const ReadOnlyFolders&) = delete;
    ~ReadOnlyFolders();
    // Whether `folder` refuses a new file now.
    bool make(const QString& folder, Way way = Way::MountOrPermissions);
    bool mounted(const QString& folder) const { return mounts_.contains(folder); }
    // `folder` as it was before make().
    void undo(const QString& folder);

  private:
    QStringList mounts_;
    QStringList locked_;  // folders whose write permission was taken away
};

}  // namespace orx::test
