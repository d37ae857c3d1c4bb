#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <stop_token>
#include <vector>

#include "conversion_queue.h"
#include "safe_output.h"

namespace orx {

// Which input each output name belongs to, so that two different inputs with one base name
// (clip.mkv and clip.avi) never end in one file. A name held for a different input gives way to
// the first "name (2).ext", "name (3).ext", ... that no other input holds. Files from before
// that no input holds do not count: they are overwritten, so converting the same batch again
// gives the same names. Paths compare however they are spelled.
// A path that a job is writing at the moment is taken for every other job, the same input's
// included, so that jobs running side by side never write one file.
class OutputNames {
  public:
    // The path the job converting `input` should write, given the name it would have; a
    // numbered name is shortened to `limit` (see fit_name) when it would not fit.
    QString choose(const QString& wanted, const QString& input, const NameLimit& limit = {}) const;
    // `output` is `input`'s from now on: its name is taken for every other input, whether or not
    // it is ever written (a skipped file, another shard's, one converted by an earlier run).
    void hold(const QString& output, const QString& input);
    // Records that this run wrote `output` for `input`; the name is held for it too.
    void wrote(const QString& output, const QString& input);
    // Whether a job writes `output` now or `output` is held for another input than `input`.
    bool taken(const QString& output, const QString& input) const;
    // Whether this run wrote `output` for `input` itself.
    bool wrote_for(const QString& output, const QString& input) const;
    // A job starts or stops writing `output`.
    void begin_writing(const QString& output);
    void end_writing(const QString& output);
    bool isEmpty() const { return holders_.isEmpty() && writing_.isEmpty(); }

    // "folder/name.ext" with " (n)" put before the last extension: "folder/name (n).ext".
    static QString numbered(const QString& path, int n);

  private:
    QHash<QString, QString> holders_;  // path key of an output -> file key of its input
    QSet<QString> written_;            // path keys of the outputs this run wrote
    QSet<QString> writing_;            // path keys of the outputs being written now
};

// The longest file name each folder takes (name_limit), asked once a folder: a library of
// 10,000 files lives in a few hundred. A folder not made yet is asked of the nearest one that is.
class NameLimits {
  public:
    NameLimit of(const QString& folder);

  private:
    QHash<QString, NameLimit> known_;
};

// The input's last path component less its last extension; a name with nothing but points
// before its last point, or with no point, is kept whole.
QString output_base_name(const QString& path);
// `folder`, a separator unless it already ends in one, the base name, a point and `fmt`.
QString output_path(const QString& folder, const QString& path, const QString& fmt);

// The folder a job's output goes to: `folder`, then the job's subfolder. A subfolder is the
// name of a folder and folders found in it, but the journal brings it back from a file: empty,
// "." and ".." parts are left out, so that it never leads out of `folder`.
QString output_folder_of(const QString& folder, const QString& subfolder);

// The folder `job`'s output goes to: the output folder and the job's subfolder; or, for a job to
// be written beside its input, the input's own folder, or the folder the run wrote it in instead
// (`elsewhere`, where the input's folder takes no new file).
QString job_output_folder(const Settings& settings, const ConversionFile& job);

// The file `job` writes under its usual name, before any "(2)" and before a name too long for
// its folder is shortened: the window's format and output folder (`settings`), or the job's own
// target.
QString usual_output(const Settings& settings, const ConversionFile& job);

// What one input of a list wants, and the name the list gives it.
struct WantedOutput {
    QString input;
    // The usual name as the job really writes it: shortened in the middle ("…") where the
    // folder's file system takes no name that long.
    QString usual;
    NameLimit limit;  // the longest name the folder takes
};
WantedOutput wanted_output(const Settings& settings, const ConversionFile& job, NameLimits& limits);

// Gives each of `wanted`, in the list's order, the first of its usual name, "name (2)", ... that
// `names` holds for no other input, and holds it there for that input. Whoever converts the list,
// in whatever order, a part of it or the whole, gives each input the same name. A name that is
// one of the list's inputs is given but held for none: no job writes over an input, and each job
// that wants it fails at its turn, saying so.
std::vector<QString> assign_outputs(OutputNames& names, const std::vector<WantedOutput>& wanted);

// The names a run of the queue as it stands gives its outputs, given before any job starts, so
// that they follow the queue's order, not which job ends first or whether one fails. Outputs the
// queue holds (its earlier runs', those a caller assigned over a whole list, of which this run
// may convert only a part), those of finished work restored from a session that ended
// unexpectedly, and those of skipped jobs stay theirs; then each job the run takes gets the
// first free name in queue order (assign_outputs). Returns early, with what it has, when `stop`
// is requested.
struct RunOutputs {
    Settings settings;  // the format and folder the names were given with
    OutputNames names;  // every name held, for its input
    struct Job {
        JobPtr job;
        QString input;
        QString format;
        QString output;
    };
    // Each job a run would take, in queue order, skipped ones with the outputs they keep.
    std::vector<Job> jobs;
};
RunOutputs assign_run_outputs(const ConversionQueue& queue, const std::stop_token& stop = {});

// Whether `output` is what an earlier conversion of `input` to `format` left: a file that is
// not the input itself, not empty, that begins as a file of the format does, and that is at least
// as new as the input. A second pass over a library converts only what is not; an empty file (a
// failed run of some other program) or another kind of file under the name is no conversion.
bool converted_before(const QString& input, const QString& output, const QString& format);

}  // namespace orx
