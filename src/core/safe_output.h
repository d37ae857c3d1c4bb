#pragma once

#include <QString>

namespace orx {

// A conversion writes to a file of its own beside the output, and the output's name is given to
// it only once it is whole: until then the name holds whatever it held before, and a crash or a
// power cut never leaves a cut file that looks finished under it.

// The file a conversion writes while it works: in the output's folder, hidden, short (so that any
// output name that fits the file system fits its partial file too), and under a name no other
// file has had: ".orx-<16 random hex digits>.part", made with O_EXCL, so that two jobs never share
// one, whichever program or machine they run on. FFmpeg is told the format, which the name does
// not give.
//
// Its writer holds a lock on it from the moment it is made until it takes the output's name or
// is removed: a partial file whose lock can be taken was left by a writer that is gone (a crash,
// a power cut). The lock is the only proof: host names and process numbers repeat across
// machines and containers, and a folder may be shared by any of them. The lock is an open file
// description lock (fcntl, which NFS and SMB carry), or LockFileEx on Windows, far past the end
// of the file, where FFmpeg never writes.
class PartialFile {
  public:
    PartialFile() = default;
    // Makes a new partial file beside `outfile`, for its owner alone, and takes its lock. When
    // it cannot be made, the object holds no lock but still names a partial path, so that
    // FFmpeg says why, naming it.
    //
    // It is made as any new file in its folder is (0666 less the umask, or the folder's default
    // ACL, or whatever its file system gives), and that mode is noted before it is made private:
    // given back as it takes the output's name, the mode brings back the ACL's own entries too.
    static PartialFile claim(const QString& outfile);
    PartialFile(PartialFile&& other) noexcept;
    PartialFile& operator=(PartialFile&& other) noexcept;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    // Lets go of the lock; the file itself stays where it is.
    ~PartialFile();

    // Always absolute.
    const QString& path() const { return path_; }
    bool held() const;
    // The file system's clock less this machine's, as the new file's time told when it was made:
    // a network folder's server keeps its own time.
    qint64 clock_offset_ms() const { return clock_offset_ms_; }
    // The mode its folder gave it as it was made, what any new file there gets; -1 when unknown
    // (it was not made) and on Windows, where the file keeps its folder's access list.
    int made_mode() const { return made_mode_; }
    // Lets go of the lock at once.
    void release();

  private:
    QString path_;
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    qint64 clock_offset_ms_ = 0;
    int made_mode_ = -1;
};

// Whether a file name is that of a partial file.
bool is_partial_name(const QString& file_name);
// Removes the partial files in `folder` whose writers are gone; a partial file whose lock is held
// or cannot be tried (another user's), and every other file, is never touched. It reads the whole
// folder: a run does it once for each folder it writes into.
void remove_dead_partials(const QString& folder);
// Removes the partial file at `path` if its writer is gone; a file whose name is not a partial
// file's, or whose lock is held, is never touched.
void remove_left_partial(const QString& path);

// The most a file name may hold in a folder's file system, in what that file system counts: the
// bytes of the name as the system encodes it, or UTF-16 units (Windows; FAT and exFAT anywhere).
struct NameLimit {
    enum class Unit { Bytes, Utf16 };
#ifdef Q_OS_WIN
    static constexpr Unit kPlatformUnit = Unit::Utf16;
#else
    static constexpr Unit kPlatformUnit = Unit::Bytes;
#endif
    int most = 255;
    Unit unit = kPlatformUnit;

    // The size of a file name in these units.
    qsizetype size_of(const QString& name) const;
    bool operator==(const NameLimit&) const = default;
};
// `folder`'s file system's limit; on Windows the whole path must also fit in MAX_PATH.
NameLimit name_limit(const QString& folder);
#ifdef Q_OS_LINUX
// What the figure a file system reports for its names (statfs' f_namelen, which is pathconf's
// NAME_MAX) means, given the file system's type (statfs' f_type).
NameLimit read_name_limit(qint64 type, qint64 reported);
#endif
// `path` with its file name shortened in the middle, its extension kept, so that the name holds at
// most `limit` ("…" marks the cut); unchanged when it fits.
QString fit_name(const QString& path, const NameLimit& limit);

// How a finished file takes its name.
enum class Placement {
    Replace,     // over a file of that name, which was there before the run began
    OnlyIfFree,  // only if nothing has the name, checked and done in one step
};
struct PlaceResult {
    bool placed = false;
    bool taken = false;  // the name was not free, or its file could not be replaced
    QString why;         // the system's reason when not placed
};
// Flushes the finished partial file `from` to the disk and gives it the name `to` in one step.
// Both must be on one volume. When it is not placed, `from` is left where it was. The placed file
// has the mode of the file it replaced, or else what any new file in its folder gets (its
// made_mode(), the umask's or the default ACL's): never the partial file's private one.
PlaceResult move_into_place(const PartialFile& from, const QString& to, Placement how);

// What is at a path: enough to tell whether the file there changed since (another writer put a
// file under an output's name, an input was replaced after its probe).
struct FileState {
    bool exists = false;
    qint64 size = -1;
    qint64 modified_ms = 0;
    // The last time anything changed it, its name included (the newest of its times): a file
    // moved under a name by rename() keeps its old modification time.
    qint64 changed_ms = 0;
    unsigned long long volume = 0, index = 0;
    bool operator==(const FileState&) const = default;
};
FileState file_state(const QString& path);

}  // namespace orx
