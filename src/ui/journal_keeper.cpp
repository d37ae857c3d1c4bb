#include "journal_keeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "conversion_run.h"
#include "intake.h"
#include "output_format.h"
#include "queue_journal.h"

namespace orx {

namespace {

// "Restored N files from the last session, which ended unexpectedly. They convert to mp4 at High
// in %1, as then.": one sentence for each quality, so that each language can name it as it
// needs to, and one form for each count, so that one file is "it".
QString restored_as_then(qsizetype restored, const Settings& settings) {
    const QString folder = QDir::toNativeSeparators(settings.output_folder);
    const int n = int(restored);
    switch (settings.quality) {
        case Quality::Small:
            return QCoreApplication::translate(
                       "orx::MediaConverterApp",
                       "Restored %n files from the last session, which ended "
                       "unexpectedly. They convert to %1 at Small in %2, as then.",
                       nullptr, n)
                .arg(settings.output_format, folder);
        case Quality::High:
            return QCoreApplication::translate(
                       "orx::MediaConverterApp",
                       "Restored %n files from the last session, which ended "
                       "unexpectedly. They convert to %1 at High in %2, as then.",
                       nullptr, n)
                .arg(settings.output_format, folder);
        case Quality::Same:
            return QCoreApplication::translate(
                       "orx::MediaConverterApp",
                       "Restored %n files from the last session, which ended unexpectedly. They "
                       "convert to %1, same as source, in %2, as then.",
                       nullptr, n)
                .arg(settings.output_format, folder);
        case Quality::Balanced:
            break;
    }
    return QCoreApplication::translate(
               "orx::MediaConverterApp",
               "Restored %n files from the last session, which ended "
               "unexpectedly. They convert to %1 at Balanced in %2, as then.",
               nullptr, n)
        .arg(settings.output_format, folder);
}

}  // namespace

JournalKeeper::JournalKeeper(ConversionQueue& queue, Intake& intake, Hooks hooks)
    : queue_(queue), intake_(intake), hooks_(std::move(hooks)) {}

JournalKeeper::~JournalKeeper() = default;

void JournalKeeper::post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void JournalKeeper::keep(const QString& folder, const QString& name) {
    JournalOpening opening = QueueJournal::begin_open(folder, name);
    if (!opening.journal) {
        print_diagnostic(QStringLiteral("No journal: ") + opening.error);
        return;
    }
    journal_ = std::move(opening.journal);
    intake_.begin_reading();
    // Called on the journal's thread; the journal never calls it once it has begun to end.
    journal_->when_read([this] { post([this] { read(); }); });
    // A journal that cannot be read in time (a disk that hangs) is given up, and the queue
    // goes on without one.
    QTimer::singleShot(QueueJournal::kOpenWait, this, [this] {
        if (!intake_.is_reading()) return;
        print_diagnostic(QStringLiteral("No journal: the queue's journal did not open in time"));
        journal_.reset();
        intake_.end_reading();
    });
}

void JournalKeeper::read() {
    if (!intake_.is_reading() || !journal_) return;
    const bool cleared = intake_.end_reading();
    QueueJournal* journal = journal_.get();
    const QString path = journal->path();
    JournalOpening opening = journal->take_reading(std::move(journal_));
    if (!opening.error.isEmpty()) print_diagnostic(QStringLiteral("No journal: ") + opening.error);
    restore_from(opening, cleared, path);
}

void JournalKeeper::restore_from(JournalOpening& opening, bool cleared, const QString& path) {
    // Read, but not to be written from now on (a full disk, a file the user may not write): left
    // as it is, every later start would restore the same queue again.
    const bool unkept =
        !opening.journal && !opening.error.isEmpty() && (cleared || !opening.restored.empty());
    if (unkept) hold_unkept(path);
    if (cleared) {
        opening.restored.clear();
        // The user cleared the queue before it was back: it is not to come back later either.
        remove_unkept();
    }
    const qsizetype restored = qsizetype(opening.restored.size());
    // The restored queue converts as that session would have: into its format and folder, at its
    // quality. Set before its first job is back, so that a Start meanwhile converts as it would.
    const bool settings_back =
        restored > 0 && opening.settings && find_output_format(opening.settings->output_format);
    if (settings_back) {
        hooks_.show_format(opening.settings->output_format);
        hooks_.show_quality(opening.settings->quality);
        queue_.set_output_format(opening.settings->output_format);
        queue_.set_output_folder(opening.settings->output_folder);
        queue_.set_quality(opening.settings->quality);
    }
    journal_ = std::move(opening.journal);
    if (journal_) {
        journal_->on_write_failure([this](const QString& why) {
            post([this, why] {
                hooks_.show_notice(
                    QCoreApplication::translate("orx::MediaConverterApp",
                                                "The queue can no longer be saved: %1")
                        .arg(why));
            });
        });
        // Follows the queue from here on: the restored jobs are in it already, and changes to
        // them while the rest is restored are written as any others.
        journal_->attach(queue_);
        // What the user cleared while the journal was read stays cleared in it too.
        if (cleared) journal_->queue_cleared();
    }

    // The restored jobs go ahead of what waits for its turn (files given at the start), a
    // slice at a time; the notice comes after those files, which would take it away.
    intake_.restore(std::move(opening.restored));

    QString notice;
    if (!opening.set_aside.isEmpty()) {
        notice = QCoreApplication::translate(
                     "orx::MediaConverterApp",
                     "The last session's queue could not be read; it was kept as %1.")
                     .arg(QDir::toNativeSeparators(opening.set_aside));
    } else if (!opening.unreadable.isEmpty()) {
        notice = QCoreApplication::translate("orx::MediaConverterApp",
                                             "The last session's queue could not be read from %1.")
                     .arg(QDir::toNativeSeparators(opening.unreadable));
    } else if (restored > 0) {
        notice = settings_back
                     ? restored_as_then(restored, *opening.settings)
                     : QCoreApplication::translate(
                           "orx::MediaConverterApp",
                           "Restored %n files from the last session, which ended unexpectedly.",
                           nullptr, int(restored));
    }
    if (unkept && restored > 0)
        notice +=
            u' ' + QCoreApplication::translate("orx::MediaConverterApp",
                                               "This queue cannot be kept: %1 cannot be written.")
                       .arg(QDir::toNativeSeparators(path));
    if (!notice.isEmpty()) intake_.then([this, notice] { hooks_.show_notice(notice); });
}

void JournalKeeper::hold_unkept(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return;
    unkept_ = path;
    unkept_lock_ = std::move(lock);
}

void JournalKeeper::remove_unkept() {
    if (unkept_.isEmpty()) return;
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        QFile file(unkept_ + suffix);
        if (file.exists() && !file.remove())
            print_diagnostic(QStringLiteral("Cannot remove the last session's journal ") +
                             file.fileName() + QStringLiteral(": ") + file.errorString());
    }
    unkept_.clear();
    unkept_lock_.reset();
}

void JournalKeeper::queue_taken() {
    remove_unkept();
}

void JournalKeeper::close() {
    remove_unkept();
    if (!journal_) return;
    journal_->discard();
    journal_.reset();
}

void JournalKeeper::end_session() {
    // The journal's own end writes what it was given and keeps the file, waiting at most
    // QueueJournal::kEndWait for its writer: a logout never hangs on a disk that does not answer
    // (a network home folder), which a flush would wait for without end.
    journal_.reset();
}

}  // namespace orx
