#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "safe_output.h"

namespace orx {

// The outputs one run has written, so that two different inputs with one base name (clip.mkv
// and clip.avi) do not end in one file. A path that an earlier job of this run wrote for a
// different input gives way to the first "name (2).ext", "name (3).ext", ... this run has not
// written. Files from before the run do not count: they are overwritten, so converting the same
// batch again gives the same names. Paths compare however they are spelled.
// A path that a job of this run is writing at the moment is taken for every other job, the same
// input's included, so that jobs running side by side never write one file.
class OutputNames {
  public:
    // The path the job converting `input` should write, given the name it would have; a
    // numbered name is shortened to `limit` (see fit_name) when it would not fit.
    QString choose(const QString& wanted, const QString& input, const NameLimit& limit = {}) const;
    // Records that this run wrote `output` for `input`.
    void wrote(const QString& output, const QString& input);
    // Whether a job of this run writes `output` now or wrote it for another input than `input`.
    bool taken(const QString& output, const QString& input) const;
    // Whether this run wrote `output` for `input` itself.
    bool wrote_for(const QString& output, const QString& input) const;
    // A job starts or stops writing `output`.
    void begin_writing(const QString& output);
    void end_writing(const QString& output);

    // "folder/name.ext" with " (n)" put before the last extension: "folder/name (n).ext".
    static QString numbered(const QString& path, int n);

  private:
    QHash<QString, QString> writers_;  // path key of an output -> file key of its input
    QSet<QString> writing_;            // path keys of the outputs being written now
};

}  // namespace orx
