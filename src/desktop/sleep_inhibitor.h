#pragma once

#include <QObject>
#include <memory>

namespace orx {

// Keeps the computer from sleeping while it is held; the screen may still blank. On Linux it is
// a logind "sleep:idle" inhibitor lock, on Windows the thread's execution state. Where neither
// can be had (no system bus, no logind) holding does nothing, and the program says so once on
// standard output. The lock is let go by release() or when this object goes.
class SleepInhibitor : public QObject {
    Q_OBJECT
  public:
    explicit SleepInhibitor(QObject* parent = nullptr);
    ~SleepInhibitor() override;

    // Asks for the lock; nothing when it is held or asked for already. On Linux the answer comes
    // later, without holding up the caller.
    void hold();
    void release();
    // Whether a lock is held now (on Linux: logind has answered with one).
    bool is_held() const;

  private:
#ifndef Q_OS_WIN
    struct Lock;
    void tell_once(const QString& why);
    std::unique_ptr<Lock> lock_;  // the descriptor logind gave; closing it lets go
    quint64 asking_ = 0;          // the request whose answer is still wanted; 0: none
    quint64 requests_ = 0;
#else
    bool held_ = false;
#endif
};

}  // namespace orx
