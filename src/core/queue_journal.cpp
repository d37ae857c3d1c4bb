#include "queue_journal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "conversion_run.h"

namespace orx {

// A job as the journal keeps it: everything but its progress, which a restart starts over.
struct QueueJournal::Row {
    quint64 order = 0;
    QString id;
    QString path;
    QString status;
    QString error_message;
    QString error_reason;
    QString error_details;
    QString saved_as;
};

struct QueueJournal::Op {
    enum class Kind { Insert, Update, Remove, Clear };
    Kind kind;
    Row row;  // for Remove, only `order`
};

namespace {

// "ORXQ": what tells our journal from any other SQLite file, and its layout's version.
constexpr qint64 kApplicationId = 0x4F525851;
constexpr int kSchemaVersion = 1;
// Changes that come in a burst (a drop arriving in batches, a run finishing jobs) are written in
// one transaction; a crash loses at most this much of the newest changes.
constexpr auto kGather = std::chrono::milliseconds(20);
// How many programs of one user may keep a journal side by side.
constexpr int kMaxJournals = 16;

const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS jobs ("
    " position INTEGER PRIMARY KEY,"
    " id TEXT NOT NULL,"
    " path TEXT NOT NULL,"
    " status TEXT NOT NULL,"
    " error_message TEXT NOT NULL DEFAULT '',"
    " error_reason TEXT NOT NULL DEFAULT '',"
    " error_details TEXT NOT NULL DEFAULT '',"
    " saved_as TEXT NOT NULL DEFAULT '')");

QueueJournal::Row row_of(const ConversionFile& job) {
    return {job.order,         job.id,           job.path,          job.status,
            job.error_message, job.error_reason, job.error_details, job.saved_as};
}

// A single-value pragma's answer, or nothing when it cannot be read.
std::optional<QVariant> pragma(QSqlDatabase& db, const QString& name) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA ") + name) || !query.next()) return std::nullopt;
    return query.value(0);
}

bool is_known_status(const QString& status) {
    return status == kStatusQueued || status == kStatusConverting || status == kStatusCompleted ||
           status == kStatusError;
}

// The jobs a journal holds, or why they cannot be trusted.
bool read_jobs(QSqlDatabase& db, std::vector<JobPtr>& jobs, QString& why) {
    if (!db.open()) {
        why = db.lastError().text();
        return false;
    }
    const auto id = pragma(db, QStringLiteral("application_id"));
    const auto version = pragma(db, QStringLiteral("user_version"));
    if (!id || !version) {
        why = db.lastError().text();
        if (why.trimmed().isEmpty()) why = QStringLiteral("not a database");
        return false;
    }
    if (id->toLongLong() != kApplicationId || version->toInt() != kSchemaVersion) {
        why = QStringLiteral("not a journal of this program");
        return false;
    }
    // A cut-off file can still answer the first pages; only a look at every page tells.
    const auto check = pragma(db, QStringLiteral("quick_check"));
    if (!check || check->toString() != QStringLiteral("ok")) {
        why = check ? check->toString() : db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT position, id, path, status, error_message, "
                                   "error_reason, error_details, saved_as FROM jobs "
                                   "ORDER BY position"))) {
        why = query.lastError().text();
        return false;
    }
    while (query.next()) {
        auto job = std::make_shared<ConversionFile>();
        job->order = query.value(0).toULongLong();
        job->id = query.value(1).toString();
        job->path = query.value(2).toString();
        job->name = file_name_of(job->path);
        const QString status = query.value(3).toString();
        if (job->order == 0 || job->path.isEmpty() || !is_known_status(status)) {
            why = QStringLiteral("a row that no journal of this program writes");
            return false;
        }
        // What was finished stays as it was; what was cut short or not reached starts over.
        if (status == kStatusCompleted || status == kStatusError) {
            job->status = status;
            job->progress = status == kStatusCompleted ? 100.0 : 0.0;
            job->error_message = query.value(4).toString();
            job->error_reason = query.value(5).toString();
            job->error_details = query.value(6).toString();
            job->saved_as = query.value(7).toString();
            job->restored_finished = true;
        }
        jobs.push_back(std::move(job));
    }
    if (query.lastError().isValid()) {
        why = query.lastError().text();
        return false;
    }
    return true;
}

bool set_up(QSqlDatabase& db, QString& why) {
    if (!db.isOpen() && !db.open()) {
        why = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    const auto wal = pragma(db, QStringLiteral("journal_mode=WAL"));
    // The mark, the table and the cut-short jobs are set in one transaction, so that a start
    // killed in the middle never leaves a marked file without its table.
    const bool ok = query.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) && wal &&
                    wal->toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0 &&
                    db.transaction() &&
                    query.exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId)) &&
                    query.exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion)) &&
                    query.exec(kCreateTable) &&
                    // A job cut short is queued again; the record says so too.
                    query.exec(QStringLiteral("UPDATE jobs SET status = 'queued' WHERE status = "
                                              "'converting'")) &&
                    db.commit();
    if (!ok) {
        why = query.lastError().isValid() ? query.lastError().text() : db.lastError().text();
        db.rollback();
    }
    return ok;
}

// A name beside `path` that nothing has yet, for a damaged journal to be kept under.
QString aside_name(const QString& path) {
    const QFileInfo info(path);
    const QString stem =
        QDir(info.absolutePath())
            .filePath(info.completeBaseName() + QStringLiteral(".damaged-") +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString name = stem + QStringLiteral(".sqlite");
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal"));
         ++n)
        name = stem + QStringLiteral("-%1.sqlite").arg(n);
    return name;
}

bool put_aside(const QString& path, QString& aside) {
    aside = aside_name(path);
    if (!QFile::rename(path, aside)) return false;
    // The log of changes goes with the file it belongs to; the shared-memory index is rebuilt
    // from them whenever it is needed.
    const QString wal = path + QStringLiteral("-wal");
    if (QFileInfo::exists(wal)) QFile::rename(wal, aside + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return true;
}

void remove_files(const QString& path) {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// What a string column is given: never NULL, which the columns refuse.
QVariant text(const QString& value) {
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// Rows one statement inserts when many come at once (a drop): each statement costs far more than
// a row, and 64 rows of 8 values stay below SQLite's oldest limit of 999 values.
constexpr int kRowsPerInsert = 64;

QString insert_text(int rows) {
    QString text = QStringLiteral(
        "INSERT OR REPLACE INTO jobs (position, id, path, status, error_message, error_reason, "
        "error_details, saved_as) VALUES ");
    for (int i = 0; i < rows; ++i)
        text += i == 0 ? QStringLiteral("(?,?,?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?,?,?)");
    return text;
}

void bind_row(QSqlQuery& query, int first, const QueueJournal::Row& row) {
    query.bindValue(first, qint64(row.order));
    query.bindValue(first + 1, text(row.id));
    query.bindValue(first + 2, text(row.path));
    query.bindValue(first + 3, text(row.status));
    query.bindValue(first + 4, text(row.error_message));
    query.bindValue(first + 5, text(row.error_reason));
    query.bindValue(first + 6, text(row.error_details));
    query.bindValue(first + 7, text(row.saved_as));
}

// Writes the batch in one transaction; the error, or nothing. Given up, and nothing written, as
// soon as `abandon` is set.
QString write_batch(QSqlDatabase& db, const std::vector<std::vector<QueueJournal::Op>>& batches,
                    const std::atomic<bool>& abandon) {
    using Kind = QueueJournal::Op::Kind;
    if (!db.transaction()) return db.lastError().text();
    QSqlQuery insert(db), insert_many(db), update(db), remove(db), clear(db);
    bool ok = insert.prepare(insert_text(1)) && insert_many.prepare(insert_text(kRowsPerInsert)) &&
              update.prepare(QStringLiteral("UPDATE jobs SET status = ?, error_message = ?, "
                                            "error_reason = ?, error_details = ?, saved_as = ? "
                                            "WHERE position = ?")) &&
              remove.prepare(QStringLiteral("DELETE FROM jobs WHERE position = ?")) &&
              clear.prepare(QStringLiteral("DELETE FROM jobs"));
    for (auto batch = batches.begin(); ok && batch != batches.end(); ++batch) {
        if (abandon.load(std::memory_order_relaxed)) {
            db.rollback();
            return {};
        }
        for (auto op = batch->begin(); ok && op != batch->end(); ++op) {
            const QueueJournal::Row& row = op->row;
            switch (op->kind) {
                case Kind::Insert:
                    if (batch->end() - op >= kRowsPerInsert &&
                        std::all_of(op, op + kRowsPerInsert, [](const QueueJournal::Op& next) {
                            return next.kind == Kind::Insert;
                        })) {
                        for (int i = 0; i < kRowsPerInsert; ++i)
                            bind_row(insert_many, 8 * i, op[i].row);
                        ok = insert_many.exec();
                        op += kRowsPerInsert - 1;
                        break;
                    }
                    bind_row(insert, 0, row);
                    ok = insert.exec();
                    break;
                case Kind::Update:
                    update.bindValue(0, text(row.status));
                    update.bindValue(1, text(row.error_message));
                    update.bindValue(2, text(row.error_reason));
                    update.bindValue(3, text(row.error_details));
                    update.bindValue(4, text(row.saved_as));
                    update.bindValue(5, qint64(row.order));
                    ok = update.exec();
                    break;
                case Kind::Remove:
                    remove.bindValue(0, qint64(row.order));
                    ok = remove.exec();
                    break;
                case Kind::Clear:
                    ok = clear.exec();
                    break;
            }
        }
    }
    QString why;
    for (const QSqlQuery* query : {&insert, &insert_many, &update, &remove, &clear})
        if (query->lastError().isValid()) why = query->lastError().text();
    if (ok && !db.commit()) {
        ok = false;
        why = db.lastError().text();
    }
    if (!ok) db.rollback();
    return why;
}

}  // namespace

QString journal_folder() {
    const QString forced = qEnvironmentVariable("ORX_DATA_DIR");
    if (!forced.isEmpty()) return forced;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

JournalOpening QueueJournal::open(const QString& folder, const QString& name) {
    JournalOpening opening;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        opening.error = QStringLiteral("no folder for the queue's journal: ") + folder;
        return opening;
    }
    const QDir dir(folder);
    for (int n = 1; n <= kMaxJournals; ++n) {
        const QString base = n == 1 ? name : name + QStringLiteral("-%1").arg(n);
        const QString path = dir.filePath(base + QStringLiteral(".sqlite"));
        auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        // Held for as long as the program runs: only a holder that is gone makes it stale.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError) continue;  // another program's
            opening.error = QStringLiteral("cannot lock ") + lock->fileName();
            return opening;
        }
        std::unique_ptr<QueueJournal> journal(new QueueJournal(path, std::move(lock)));
        journal->writer_ = std::jthread(
            [j = journal.get(), &opening](std::stop_token stop) { j->write_loop(stop, &opening); });
        {
            std::unique_lock wait(journal->mutex_);
            journal->written_cv_.wait(wait, [&] { return journal->opened_; });
        }
        if (opening.error.isEmpty()) opening.journal = std::move(journal);
        return opening;
    }
    opening.error = QStringLiteral("every journal in %1 is held by a running program").arg(folder);
    return opening;
}

QueueJournal::QueueJournal(const QString& path, std::unique_ptr<QLockFile> lock)
    : path_(path), lock_(std::move(lock)) {}

QueueJournal::~QueueJournal() {
    if (queue_) queue_->set_observer(nullptr);
    stop_writing(true);
}

void QueueJournal::attach(ConversionQueue& queue) {
    queue_ = &queue;
    queue.set_observer(this);
}

void QueueJournal::discard() {
    if (queue_) queue_->set_observer(nullptr);
    queue_ = nullptr;
    stop_writing(false);
    remove_files(path_);
    if (lock_) lock_->unlock();
}

void QueueJournal::stop_writing(bool keep) {
    {
        const std::lock_guard lock(mutex_);
        if (!keep) {
            // Whatever is being written is given up: the window is closing and waits for it.
            discarding_ = true;
            abandon_ = true;
            pending_.clear();
        }
    }
    if (writer_.joinable()) {
        writer_.request_stop();
        writer_.join();
    }
}

void QueueJournal::flush() {
    std::unique_lock lock(mutex_);
    const quint64 wanted = noted_;
    written_cv_.wait(lock, [&] { return written_ >= wanted || stopped_; });
}

void QueueJournal::note(std::vector<Op>&& ops) {
    {
        const std::lock_guard lock(mutex_);
        if (discarding_ || stopped_) return;
        // Kept as it came, so that a long queue's batches are never copied again.
        pending_.push_back(std::move(ops));
        ++noted_;
    }
    wake_.notify_one();
}

void QueueJournal::jobs_appended(const std::vector<JobPtr>& jobs) {
    std::vector<Op> ops;
    ops.reserve(jobs.size());
    for (const JobPtr& job : jobs) ops.push_back({Op::Kind::Insert, row_of(*job)});
    note(std::move(ops));
}

void QueueJournal::jobs_removed(const std::vector<quint64>& orders) {
    std::vector<Op> ops;
    ops.reserve(orders.size());
    for (const quint64 order : orders)
        ops.push_back({Op::Kind::Remove, Row{order, {}, {}, {}, {}, {}, {}, {}}});
    note(std::move(ops));
}

void QueueJournal::queue_cleared() {
    {
        // Whatever waits to be written is gone with the queue; only the clearing itself is left.
        const std::lock_guard lock(mutex_);
        pending_.clear();
    }
    note({Op{Op::Kind::Clear, {}}});
}

void QueueJournal::job_changed(const ConversionFile& job) {
    note({Op{Op::Kind::Update, row_of(job)}});
}

void QueueJournal::write_loop(std::stop_token stop, JournalOpening* opening) {
    static std::atomic<int> connections{0};
    const QString connection = QStringLiteral("orx-journal-%1").arg(++connections);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path_);
        QString why;
        const QFileInfo file(path_);
        const QFileInfo wal(path_ + QStringLiteral("-wal"));
        // A file that never got its first page (a start cut short at once) holds nothing.
        const bool fresh = !file.exists() || (file.isFile() && file.size() == 0 &&
                                              (!wal.exists() || wal.size() == 0));
        if (fresh) {
            remove_files(path_);
        } else if (!read_jobs(db, opening->restored, why)) {
            db.close();
            opening->restored.clear();
            QString aside;
            if (put_aside(path_, aside)) {
                opening->set_aside = aside;
                print_diagnostic(QStringLiteral("The queue's journal could not be read (") + why +
                                 QStringLiteral("); it was kept as ") + aside);
            } else {
                opening->error = QStringLiteral("cannot put aside the damaged journal ") + path_;
            }
        }
        if (opening->error.isEmpty() && !set_up(db, why))
            opening->error = QStringLiteral("cannot keep the queue's journal ") + path_ +
                             QStringLiteral(": ") + why;
        const bool ok = opening->error.isEmpty();
        {
            const std::lock_guard lock(mutex_);
            opened_ = true;
        }
        written_cv_.notify_all();
        opening = nullptr;  // the opener has taken it back

        std::unique_lock lock(mutex_);
        bool failed = false;
        while (ok) {
            wake_.wait(lock, stop, [&] { return !pending_.empty(); });
            if (pending_.empty()) break;  // asked to stop, with nothing left to write
            if (!stop.stop_requested()) wake_.wait_for(lock, stop, kGather, [] { return false; });
            if (discarding_) break;
            std::vector<std::vector<Op>> batch;
            batch.swap(pending_);
            const quint64 upto = noted_;
            lock.unlock();
            const QString why_not = write_batch(db, batch, abandon_);
            if (!why_not.isEmpty() && !failed) {
                // Said once; the queue goes on, and later changes are still tried.
                failed = true;
                print_diagnostic(QStringLiteral("Cannot write the queue's journal ") + path_ +
                                 QStringLiteral(": ") + why_not);
            }
            lock.lock();
            written_ = upto;
            written_cv_.notify_all();
        }
        lock.unlock();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    written_cv_.notify_all();
}

}  // namespace orx
