#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <unordered_map>
#include <vector>

#include "conversion_queue.h"
#include "conversion_run.h"
#include "file_identity.h"
#include "output_names.h"
#include "parallel_policy.h"
#include "probe_ahead.h"
#include "replace_rule.h"
#include "stream_plan.h"

// One job's way through a run, on the job's own thread: its probe, its plan (the output's name,
// the partial file, the argument list), FFmpeg's writing, the judgement of what it wrote, and the
// placing of the finished file under its name. The run's dispatcher (conversion_run.cpp) starts
// the jobs; what they share lives in RunState.

namespace orx {

// The files the run reads: the identity of each job's input, taken once when the job joins the
// run, with the jobs that read it. A job counts while it is queued or being converted; one that
// was removed before the run reached it has gone from everywhere, and its reference with it.
class RunInputs {
  public:
    void add(const FileIdentity& id, const JobPtr& job) { readers_[id].push_back(job); }
    bool is_read(const FileIdentity& id) const;

  private:
    struct IdentityHash {
        size_t operator()(const FileIdentity& id) const noexcept {
            return std::hash<unsigned long long>()(id.volume * 0x9e3779b97f4a7c15ULL ^ id.index);
        }
    };
    std::unordered_map<FileIdentity, std::vector<std::weak_ptr<ConversionFile>>, IdentityHash>
        readers_;
};

// What the job threads of one run share, behind the run's own lock; the jobs' fields stay
// behind the queue's lock, the probe batches behind their own. The run's lock is taken before
// the others, never the other way.
struct RunState {
    RunState(const QString& ffmpeg_path, std::stop_token stop, unsigned thread_stack_size);

    std::mutex lock;
    OutputNames outputs;
    RunInputs inputs;
    std::condition_variable changed;  // a job ended, or a job's own probe did, or a batch told
    int running = 0;
    // What each running job keeps busy: what its probe told, none until it has told, and when
    // it started.
    struct RunningLoad {
        std::optional<Load> load;
        std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    };
    std::unordered_map<const ConversionFile*, RunningLoad> loads;
    // What the next jobs will keep busy, learnt from their probes before they start (Auto).
    std::unordered_map<const ConversionFile*, Load> foreseen;
    int probing = 0;  // jobs waiting for their own probe, which nothing run ahead may slow
    int converted = 0;
    // The output folders whose dead programs' partial files this run has cleared.
    QSet<QString> cleared_folders;
    // Whether each input folder a job asked to write beside took a new file, tried once a run.
    QHash<QString, bool> accepts_new_files;
    bool interrupted = false;   // a job was cut short by the stop
    const ReplaceRule replace;  // which earlier files under the outputs' names the run replaces
    // The probes of the next jobs; last, so that its threads end before the rest goes.
    ProbeAhead probes;
};

// What a conversion keeps busy, by the picture it encodes or copies: the last "-c:v" of its
// arguments for the first picture stream says which.
Load job_load(const ProbedInput& input, const QString& format, const QStringList& extras);

// One job on a thread of its own, from its probe to its result. Every way a job can end short of
// completing (the run's stop, FFmpeg's failure, a step's refusal, or an error nobody foresaw)
// ends in the job's row.
void run_job(ConversionQueue& queue, const JobPtr& job, const QString& ffmpeg_path, RunState& run,
             const RunHooks& hooks, const std::stop_token& stop);

// A job whose thread could not be made fails, saying so.
void fail_unstarted(ConversionQueue& queue, const JobPtr& job, const QString& ffmpeg_path,
                    RunState& run, const RunHooks& hooks, const std::stop_token& stop);

}  // namespace orx
