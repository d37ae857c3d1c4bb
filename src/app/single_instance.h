#pragma once

#include <QString>
#include <QStringList>

#include "conversion_file.h"
#include "hand_over_hold.h"
#include "hand_over_message.h"
#include "hand_over_server.h"
#include "program_processes.h"

namespace orx {

class MediaConverterApp;

// Makes every hand-over to `server` a drop of its paths on `app`'s window, and brings the
// window to the front. Files with their own target start converting at once, or join the run.
// Starts that come at once (a file manager starting the program once per selected file) are
// heard in whatever order their connections happen to come: their files are held by a
// HandOverHold, which watches the processes of `program` (this program when empty), and are
// queued in the order the starts were made.
// `own` are the first start's files, which take their place among them by `started`.
void take_hand_overs(HandOverServer& server, MediaConverterApp& app, const QStringList& own = {},
                     const JobTarget& own_target = {}, quint64 own_started = 0,
                     const QString& program = {});

}  // namespace orx
