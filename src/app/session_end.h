#pragma once

#include <QObject>

namespace orx {

class MediaConverterApp;

// The end of the user's session (a logout, a shutdown) as an orderly end that keeps the queue:
// every FFmpeg is stopped and its partial file removed, the files being converted go back to
// "queued", the journal is written and kept, so that the next start restores the queue, and the
// program ends. On Linux the session's end is SIGTERM or SIGHUP, taken through a pipe to the
// event loop, since nothing but a write is safe in a signal handler; on Windows it is the session
// manager's request to save (WM_QUERYENDSESSION), after which Windows ends the program.
class SessionEnd : public QObject {
    Q_OBJECT
  public:
    explicit SessionEnd(MediaConverterApp& app);
    ~SessionEnd() override;

  private:
    void end_session();
    MediaConverterApp& app_;
};

}  // namespace orx
