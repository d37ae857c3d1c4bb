#include "intake.h"

#include <QThread>
#include <algorithm>

#include "media_walk.h"

namespace orx {

Intake::Intake(ConversionQueue& queue, Hooks hooks) : queue_(queue), hooks_(std::move(hooks)) {}

Intake::~Intake() {
    stop_walks();
}

void Intake::post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void Intake::add_files(const QStringList& paths, const JobTarget& target) {
    // What the slices of one addition found, said once its last slice is in.
    struct Addition {
        LeftOutFiles left_out;
        bool any = false;
    };
    auto addition = std::make_shared<Addition>();
    std::vector<std::function<void()>> slices;
    for (qsizetype first = 0; first < paths.size() || first == 0; first += kSlice) {
        const bool last = first + kSlice >= paths.size();
        slices.push_back([this, addition, last, target, part = paths.mid(first, kSlice)] {
            std::vector<JobPtr> jobs;
            for (const QString& path : part) {
                const LeftOutReason why = left_out_reason(path);
                if (why == LeftOutReason::None)
                    jobs.push_back(make_job(path, {}, target));
                else
                    addition->left_out.add(path, why);
            }
            if (!last) {
                if (!jobs.empty()) {
                    hooks_.add_jobs(jobs, {});
                    addition->any = true;
                }
                return;
            }
            if (jobs.empty() && addition->any)
                hooks_.say_left_out(addition->left_out);  // the files came in earlier slices
            else
                hooks_.add_jobs(jobs, addition->left_out);
        });
    }
    in_turn(std::move(slices));
}

void Intake::drop_paths(const QStringList& paths, const JobTarget& target) {
    if (!any_folder(paths)) {
        add_files(paths, target);
        return;
    }
    std::erase_if(walks_, [](const std::unique_ptr<QThread>& walk) { return walk->isFinished(); });
    // A walk never enters the folder the outputs go to, as it is when the files are dropped:
    // the outputs of earlier runs there are not new files to convert.
    const QString output_folder = target.beside ? QString() : queue_.settings().output_folder;
    std::unique_ptr<QThread> walk(
        QThread::create([this, paths, target, output_folder, stop = walk_stop_.get_token()] {
            LeftOutFiles left_out;
            // A file found in a folder keeps its place in the folder's tree under the output
            // folder.
            const WalkedPaths walked = walk_given_paths(paths, stop, &left_out, output_folder);
            // The jobs are made here and handed over in batches, so that a drop of a hundred
            // thousand files never holds the window for long.
            std::vector<JobPtr> batch;
            bool any = false;
            auto hand_over = [&](const LeftOutFiles& said) {
                // A batch that arrives after Clear All is thrown away, whenever it was sent.
                post([this, jobs = std::move(batch), said, any, stop] {
                    if (stop.stop_requested()) return;
                    in_turn({[this, jobs, said, any, stop] {
                        if (stop.stop_requested()) return;
                        if (jobs.empty() && any)
                            hooks_.say_left_out(said);  // the files came in earlier batches
                        else
                            hooks_.add_jobs(jobs, said);
                    }});
                });
                batch = {};
            };
            for (qsizetype i = 0; i < walked.files.size(); ++i) {
                if (stop.stop_requested()) return;
                const QString& path = walked.files[i];
                if (const LeftOutReason why = left_out_reason(path); why != LeftOutReason::None) {
                    left_out.add(path, why);
                    continue;
                }
                batch.push_back(make_job(path, walked.subfolders[i], target));
                any = true;
                if (qsizetype(batch.size()) == kSlice) hand_over({});
            }
            // The last batch says what was left out, so that no later batch hides the line. None at
            // all: the user is told so.
            if (!batch.empty() || !any || !left_out.isEmpty()) hand_over(left_out);
        }));
    walk->start();
    walks_.push_back(std::move(walk));
}

bool Intake::is_walking() const {
    return std::any_of(walks_.begin(), walks_.end(),
                       [](const std::unique_ptr<QThread>& walk) { return !walk->isFinished(); });
}

void Intake::stop_walks() {
    walk_stop_.request_stop();
    for (const auto& walk : walks_) walk->wait();
    walks_.clear();
}

void Intake::begin_reading() {
    reading_ = true;
    cleared_while_reading_ = false;
}

bool Intake::end_reading() {
    const bool cleared = std::exchange(cleared_while_reading_, false);
    reading_ = false;
    take_turn();
    return cleared;
}

void Intake::restore(std::vector<JobPtr> restored) {
    auto jobs = std::make_shared<std::vector<JobPtr>>(std::move(restored));
    const qsizetype count = qsizetype(jobs->size());
    std::vector<std::function<void()>> slices;
    for (qsizetype first = 0; first < count; first += kSlice) {
        slices.push_back([this, jobs, first] {
            --restore_slices_;
            const qsizetype end = std::min(first + kSlice, qsizetype(jobs->size()));
            queue_.restore(std::vector<JobPtr>(jobs->begin() + first, jobs->begin() + end));
            hooks_.restored();
        });
    }
    restore_slices_ += qsizetype(slices.size());
    waiting_.insert(waiting_.begin(), std::make_move_iterator(slices.begin()),
                    std::make_move_iterator(slices.end()));
    take_turn();
}

void Intake::then(std::function<void()> step) {
    waiting_.push_back(std::move(step));
    take_turn();
}

void Intake::start_when_restored(std::function<void()> start) {
    // A Start pressed while the last session's queue is read or joins converts that queue too,
    // and the run must know its finished work from the beginning: the outputs of restored
    // completed jobs are passed over only when they are in the queue as the run begins.
    if (reading_ || restore_slices_ > 0) {
        in_turn({std::move(start)});
        return;
    }
    start();
}

void Intake::clear() {
    // Files still joining are cleared with the rest, and so is a queue still being restored.
    waiting_.clear();
    restore_slices_ = 0;
    if (reading_) cleared_while_reading_ = true;
    // The walks begun so far stop, and what they send from now on is thrown away; walks begun
    // after this get a stop of their own. Their threads are not waited for: a walk in a slow
    // folder must not hold the window.
    walk_stop_.request_stop();
    walk_stop_ = std::stop_source();
    std::erase_if(walks_, [](const std::unique_ptr<QThread>& walk) { return walk->isFinished(); });
}

void Intake::in_turn(std::vector<std::function<void()>> steps) {
    if (steps.empty()) return;
    auto step = steps.begin();
    if (waiting_.empty() && !reading_) (*step++)();
    waiting_.insert(waiting_.end(), std::make_move_iterator(step),
                    std::make_move_iterator(steps.end()));
    take_turn();
}

void Intake::take_turn() {
    if (turn_posted_ || reading_ || waiting_.empty()) return;
    turn_posted_ = true;
    post([this] {
        turn_posted_ = false;
        if (reading_ || waiting_.empty()) return;
        const std::function<void()> step = std::move(waiting_.front());
        waiting_.pop_front();
        step();
        take_turn();
    });
}

}  // namespace orx
