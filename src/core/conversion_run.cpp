#include "conversion_run.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "file_identity.h"
#include "job_steps.h"
#include "output_names.h"
#include "parallel_policy.h"
#include "stream_plan.h"

namespace orx {

void conversion_worker(ConversionQueue& queue, const QString& ffmpeg_path, const RunHooks& hooks,
                       std::stop_token stop, const RunOptions& options) {
    // The cores Auto fills: read once, when the run first needs them.
    std::optional<int> cores;
    bool automatic = false;
    int slot_count = 1;
    // How many at once, as it stands when a job is to start.
    const auto read_slots = [&] {
        const int wanted =
            options.parallel_jobs_now ? options.parallel_jobs_now->load() : options.parallel_jobs;
        automatic = wanted == kAutoParallelJobs;
        if (automatic && !cores)
            cores = options.usable_cores > 0 ? options.usable_cores : machine_usable_cores();
        slot_count = automatic ? std::clamp(*cores, 1, kMaxParallelJobs)
                               : std::clamp(wanted, 1, kMaxParallelJobs);
    };
    read_slots();
    RunState run(ffmpeg_path, stop, options.thread_stack_size);
    std::vector<std::unique_ptr<QThread>> threads;
    // The queue stamp of the last job this run took on; the run begins after the one it was given.
    quint64 last_taken = options.first_after;
    quint64 last_known = 0;  // the inputs of the jobs up to this stamp are in `run.inputs`
    int taken = 0;

    // The identities of the inputs of jobs that joined the queue since the last look: each is
    // looked up once, without either lock held, however long the queue.
    const auto learn_inputs = [&] {
        const std::vector<JobInput> fresh = queue.inputs_after(last_known);
        if (fresh.empty()) return;
        std::vector<std::pair<FileIdentity, JobPtr>> found;
        found.reserve(fresh.size());
        for (const JobInput& input : fresh) {
            if (const auto id = file_identity(input.path)) found.emplace_back(*id, input.job);
        }
        last_known = fresh.back().order;
        const std::lock_guard lock(run.lock);
        for (const auto& [id, job] : found) run.inputs.add(id, job);
    };

    // Every job the run takes has its output's name before the first starts.
    run.outputs = assign_run_outputs(queue).names;

    // What `job` will keep busy, once its probe has told; none while it is still to come. A
    // probe that tells nothing of use (FFmpeg could not open the file, or stopped short of it)
    // counts as one core: the job probes again by itself, or fails at once. A job removed before
    // its turn may leave its figure to one made later in its place, which then starts by it.
    const auto foreseen_load = [&](const JobPtr& job) -> std::optional<Load> {
        if (const auto known = run.foreseen.find(job.get()); known != run.foreseen.end())
            return known->second;
        const auto told = run.probes.told(job.get());
        if (!told) return std::nullopt;
        if (!told->listed) return run.foreseen[job.get()] = {};
        const ProbedInput input = parse_probe(told->text);
        JobTarget target;
        queue.with_job(job, [&](const ConversionFile& f) { target = f.target; });
        const Settings settings = queue.settings();
        const QString format = format_for(settings, target);
        // What the job's plan will copy, as plan() will make it.
        return run.foreseen[job.get()] =
                   job_load(input, format,
                            plan_streams(input, format, false, quality_for(settings, target)).args);
    };

    // This thread only hands out jobs: whenever a slot is free it starts the next job in queue
    // order on a thread of its own, and it ends the run once no job is left and none runs.
    // A job appended while every slot is busy, or while the last jobs run, is seen at the next
    // look, at the latest after kLook.
    constexpr auto kLook = std::chrono::milliseconds(50);
    while (!stop.stop_requested()) {
        learn_inputs();
        std::unique_lock lock(run.lock);
        read_slots();
        // Auto holds the next job back: its probe is still to come, or it does not fit yet.
        bool held = false;
        if (run.running < slot_count) {
            const JobPtr job = queue.next_after(last_taken);
            std::optional<Load> load;
            if (job && automatic && options.probe_ahead) {
                load = foreseen_load(job);
                // A running job that has not told yet is waited for, as long as a probe takes
                // at most; one whose file hangs FFmpeg counts as a core from then on.
                constexpr auto kTellWait = std::chrono::seconds(2);
                const auto now = std::chrono::steady_clock::now();
                bool untold = false;
                std::vector<Load> busy;
                busy.reserve(run.loads.size());
                for (const auto& [running, told] : run.loads) {
                    untold |= !told.load && now - told.began < kTellWait;
                    busy.push_back(told.load.value_or(Load{}));
                }
                held = run.running > 0 && (!load || untold || !may_start(*cores, busy, *load));
            }
            if (job && !held) {
                const quint64 order = queue.order_of(job);
                // Appended since the inputs were looked up: look again before it starts.
                if (order > last_known) continue;
                last_taken = order;
                run.foreseen.erase(job.get());
                run.loads[job.get()] = {load, std::chrono::steady_clock::now()};
                ++taken;
                // A job in no batch starts one, unless one is reading: that one would slow the
                // probe of its own.
                if (options.probe_ahead && !run.probes.has(job.get()) && !run.probes.live())
                    run.probes.start_batch(queue, job);
                ++run.running;
                ++run.probing;  // until the job's own probe is over
                std::erase_if(threads,
                              [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
                std::unique_ptr<QThread> thread(QThread::create([&, job] {
                    run_job(queue, job, ffmpeg_path, run, hooks, stop);
                    {
                        const std::lock_guard ended(run.lock);
                        --run.running;
                        run.loads.erase(job.get());
                    }
                    run.changed.notify_all();
                }));
                if (options.thread_stack_size > 0) thread->setStackSize(options.thread_stack_size);
                thread->start();
                // A thread that could not be made has neither run nor finished; its job would
                // otherwise hold its slot for ever.
                if (!thread->isRunning() && !thread->isFinished()) {
                    --run.running;
                    --run.probing;
                    run.loads.erase(job.get());
                    lock.unlock();
                    fail_unstarted(queue, job, ffmpeg_path, run, hooks, stop);
                    continue;
                }
                threads.push_back(std::move(thread));
                continue;
            }
            if (!job && run.running == 0) break;
        }
        // Probes run ahead only once every slot converts, or Auto holds the next job: one beside
        // a job's own probe would slow the probe that job waits for.
        if (options.probe_ahead && (run.running >= slot_count || held) && run.probing == 0)
            run.probes.run_ahead(queue, last_taken, slot_count);
        run.changed.wait_for(lock, kLook);
    }
    // A stopped run's threads end as soon as their children are killed and reaped; so do the
    // probes run ahead, whose results nobody wants any more.
    for (const auto& thread : threads) thread->wait();
    run.probes.wait();

    const qsizetype unvisited = queue.count_after(last_taken);
    RunEnd end;
    end.stopped = stop.stop_requested() && (run.interrupted || unvisited > 0);
    end.converted = run.converted;
    end.total = taken + (end.stopped ? int(unvisited) : 0);
    hooks.end_of_run(end);
}

}  // namespace orx
