#pragma once

#include <QObject>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "conversion_queue.h"

namespace orx {

// What a look at the queue found before a run.
struct EarlierOutputsFound {
    Settings settings;        // the format and folder the outputs were looked for with
    qsizetype looked_at = 0;  // the jobs a run would take, still in the queue
    // Those whose output is there from before (converted_before), in queue order.
    std::vector<EarlierOutput> earlier;
};

// Looks for the jobs a run would take whose output is there from before, on a thread of its own:
// a file's times are asked of its folder, and a hundred thousand of them on a slow network folder
// must not hold the window.
class EarlierOutputs : public QObject {
  public:
    using Done = std::function<void(EarlierOutputsFound found)>;
    explicit EarlierOutputs(const ConversionQueue& queue, QObject* parent = nullptr);
    // A look under way is stopped, and its thread waited for.
    ~EarlierOutputs() override;

    // Looks at the queue as it is now; `done` comes on this object's thread with what was found.
    // A look that ends within `wait` (a queue of ordinary size on a local disk) is waited for, and
    // `done` comes before this returns, so that a run with nothing to ask about starts at once.
    void look(Done done, std::chrono::milliseconds wait);
    // The look under way ends without `done`; its thread is not waited for.
    void cancel();
    bool is_looking() const { return looking_; }

  private:
    const ConversionQueue& queue_;
    std::stop_source stop_;
    std::vector<std::unique_ptr<QThread>> threads_;
    bool looking_ = false;
};

}  // namespace orx
