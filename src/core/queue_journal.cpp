#include "queue_journal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

#include "conversion_run.h"
#include "output_format.h"
#include "safe_output.h"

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
    QString partial;
    QString subfolder;
    QString target_format;
    bool beside = false;
    QString elsewhere;
    QString output;
    Copied copied = Copied::Nothing;
};

struct QueueJournal::Op {
    enum class Kind { Insert, Update, Remove, Clear, Settings };
    Kind kind;
    Row row;  // for Remove, only `order`; for Settings, the format in `status`, the folder in
              // `path`, the quality in `id`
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
    " saved_as TEXT NOT NULL DEFAULT '',"
    " partial TEXT NOT NULL DEFAULT '',"
    " subfolder TEXT NOT NULL DEFAULT '',"
    " target_format TEXT NOT NULL DEFAULT '',"
    " beside INTEGER NOT NULL DEFAULT 0,"
    " elsewhere TEXT NOT NULL DEFAULT '',"
    " output TEXT NOT NULL DEFAULT '',"
    " copied TEXT NOT NULL DEFAULT '')");
// Journals written before the partial file's name, or a job's place in a folder's tree, was
// kept lack its column; it is added.
const QString kAddPartial =
    QStringLiteral("ALTER TABLE jobs ADD COLUMN partial TEXT NOT NULL DEFAULT ''");
const QString kAddSubfolder =
    QStringLiteral("ALTER TABLE jobs ADD COLUMN subfolder TEXT NOT NULL DEFAULT ''");
// A job's own target (a file manager's "Convert to"), likewise.
const QStringList kAddTarget{
    QStringLiteral("ALTER TABLE jobs ADD COLUMN target_format TEXT NOT NULL DEFAULT ''"),
    QStringLiteral("ALTER TABLE jobs ADD COLUMN beside INTEGER NOT NULL DEFAULT 0"),
    QStringLiteral("ALTER TABLE jobs ADD COLUMN elsewhere TEXT NOT NULL DEFAULT ''")};
// Where a finished job's output went, likewise.
const QString kAddOutput =
    QStringLiteral("ALTER TABLE jobs ADD COLUMN output TEXT NOT NULL DEFAULT ''");
// What a completed job copied rather than encoded again, likewise: an older journal's jobs were
// all encoded.
const QString kAddCopied =
    QStringLiteral("ALTER TABLE jobs ADD COLUMN copied TEXT NOT NULL DEFAULT ''");
// The session's output format, folder and quality, so that a restored queue converts as it would
// have. A journal without this table (an older one) restores its jobs with today's settings, and
// one without the quality (older still) at Balanced, which was then the only one.
const QString kCreateSettings = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)");

QueueJournal::Row row_of(const ConversionFile& job) {
    return {job.order,         job.id,           job.path,          job.status,
            job.error_message, job.error_reason, job.error_details, job.saved_as,
            job.partial,       job.subfolder,    job.target.format, job.target.beside,
            job.elsewhere,     job.output,       job.copied};
}

// How the journal spells what a job copied: nothing is the empty text, which an older journal's
// rows read as.
QString copied_name(Copied copied) {
    switch (copied) {
        case Copied::Everything:
            return QStringLiteral("everything");
        case Copied::Picture:
            return QStringLiteral("picture");
        case Copied::Sound:
            return QStringLiteral("sound");
        case Copied::Nothing:
            break;
    }
    return QStringLiteral("");
}

Copied find_copied(const QString& name) {
    for (const Copied copied : {Copied::Everything, Copied::Picture, Copied::Sound})
        if (name == copied_name(copied)) return copied;
    return Copied::Nothing;
}

// A single-value pragma's answer, or nothing when it cannot be read.
std::optional<QVariant> pragma(QSqlDatabase& db, const QString& name) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA ") + name) || !query.next()) return std::nullopt;
    return query.value(0);
}

bool has_column(QSqlDatabase& db, const QString& name) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(jobs)"))) return false;
    while (query.next())
        if (query.value(1).toString() == name) return true;
    return false;
}

bool is_known_status(const QString& status) {
    return status == kStatusQueued || status == kStatusConverting || status == kStatusCompleted ||
           status == kStatusError || status == kStatusSkipped;
}

// The mark a journal is given when it is made, so that a log that is not its own is told: a log
// holds pages, not the name of the file they belong to. Empty when there is none (a journal an
// earlier version made, which gets one as it is made ready).
QString mark_of(QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT value FROM settings WHERE key = 'journal'")) ||
        !query.next())
        return {};
    return query.value(0).toString();
}

// The file at `path` as SQLite names it to open it as it lies, its log and locks passed over.
QString unchanging(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
}

// The mark the file itself holds, whatever its log says.
QString mark_of_file(const QString& path, const QString& connection) {
    QString mark;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        file.setDatabaseName(unchanging(path));
        if (file.open()) mark = mark_of(file);
        file.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return mark;
}

// Opens `db` on the journal at `path` to read it only. A connection that only reads never folds
// the log into the file as it closes, so that a journal found damaged is put aside exactly as it
// was, its log beside it. In a folder that cannot be written SQLite cannot make the log's index;
// a journal without a log is then read as a file that nothing changes.
bool open_to_read(QSqlDatabase& db, const QString& path, bool folder_read_only) {
    const bool logged = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    db.setDatabaseName(folder_read_only && !logged ? unchanging(path) : path);
    return db.open();
}

// The jobs a journal holds, or why they cannot be trusted.
bool read_jobs(QSqlDatabase& db, const QString& path, bool folder_read_only,
               std::vector<JobPtr>& jobs, std::optional<Settings>& settings, QStringList& partials,
               QString& why) {
    // Read before the log is, which could fold into the file once it is opened.
    const QString file_mark =
        QFileInfo(path).isFile() ? mark_of_file(path, db.connectionName() + QStringLiteral("-file"))
                                 : QString();
    if (!open_to_read(db, path, folder_read_only)) {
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
    // Another journal's log beside this file (a folder put together from copies) would make it
    // that journal, and the first write would fold it in for good.
    if (!file_mark.isEmpty() && mark_of(db) != file_mark) {
        why = QStringLiteral("its log belongs to another journal");
        return false;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const auto column = [&](const QString& name) {
        return has_column(db, name) ? name : QStringLiteral("''");
    };
    if (!query.exec(
            QStringLiteral("SELECT position, id, path, status, error_message, "
                           "error_reason, error_details, saved_as, %1, %2, %3, %4, %5, %6, %7 "
                           "FROM jobs ORDER BY position")
                .arg(column(QStringLiteral("partial")), column(QStringLiteral("subfolder")),
                     column(QStringLiteral("target_format")), column(QStringLiteral("beside")),
                     column(QStringLiteral("elsewhere")), column(QStringLiteral("output")),
                     column(QStringLiteral("copied"))))) {
        why = query.lastError().text();
        return false;
    }
    while (query.next()) {
        auto job = std::make_shared<ConversionFile>();
        job->order = query.value(0).toULongLong();
        job->id = query.value(1).toString();
        job->path = query.value(2).toString();
        job->subfolder = query.value(9).toString();
        job->name = job_name(job->path, job->subfolder);
        // A format this program no longer writes falls back to the window's.
        if (const QString format = query.value(10).toString(); find_output_format(format))
            job->target.format = format;
        job->target.beside = query.value(11).toInt() != 0;
        const QString status = query.value(3).toString();
        if (job->order == 0 || job->path.isEmpty() || !is_known_status(status)) {
            why = QStringLiteral("a row that no journal of this program writes");
            return false;
        }
        // What was finished stays as it was; what was cut short or not reached starts over. A
        // skipped job was done with too: its output was there from before.
        if (status == kStatusCompleted || status == kStatusError || status == kStatusSkipped) {
            job->status = status;
            job->progress = status == kStatusError ? 0.0 : 100.0;
            job->error_message = query.value(4).toString();
            job->error_reason = query.value(5).toString();
            job->error_details = query.value(6).toString();
            job->saved_as = query.value(7).toString();
            job->elsewhere = query.value(12).toString();
            job->output = query.value(13).toString();
            if (status == kStatusCompleted) job->copied = find_copied(query.value(14).toString());
            // A skipped job's output is still looked at anew: the next Start asks about it
            // again, as it does of the skipped jobs of its own session.
            job->restored_finished = status != kStatusSkipped;
        }
        if (const QString left = query.value(8).toString(); !left.isEmpty()) partials << left;
        jobs.push_back(std::move(job));
    }
    if (query.lastError().isValid()) {
        why = query.lastError().text();
        return false;
    }
    QSqlQuery kept(db);
    if (kept.exec(QStringLiteral("SELECT key, value FROM settings"))) {
        Settings found;
        while (kept.next()) {
            const QString key = kept.value(0).toString();
            if (key == QLatin1String("output_format"))
                found.output_format = kept.value(1).toString();
            if (key == QLatin1String("output_folder"))
                found.output_folder = kept.value(1).toString();
            // A quality this program does not know converts at Balanced.
            if (key == QLatin1String("quality"))
                found.quality = find_quality(kept.value(1).toString()).value_or(Quality::Balanced);
        }
        if (!found.output_format.isEmpty() && !found.output_folder.isEmpty()) settings = found;
    }
    // A journal written before outputs were kept knows where a completed job's output went only
    // from its "saved as" name or its session's settings.
    for (const JobPtr& job : jobs) {
        if (job->status != kStatusCompleted || !job->output.isEmpty()) continue;
        if (!job->saved_as.isEmpty())
            job->output = job->saved_as;
        else if (settings)
            job->output = usual_output(*settings, *job);
    }
    return true;
}

bool set_up(QSqlDatabase& db, const QString& path, QString& why) {
    // Opened anew to be written: what read it could only read.
    db.close();
    db.setConnectOptions();
    db.setDatabaseName(path);
    if (!db.open()) {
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
                    query.exec(kCreateTable) && query.exec(kCreateSettings) &&
                    query.exec(QStringLiteral("INSERT OR IGNORE INTO settings (key, value) "
                                              "VALUES ('journal', '%1')")
                                   .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))) &&
                    (has_column(db, QStringLiteral("partial")) || query.exec(kAddPartial)) &&
                    (has_column(db, QStringLiteral("subfolder")) || query.exec(kAddSubfolder)) &&
                    (has_column(db, QStringLiteral("output")) || query.exec(kAddOutput)) &&
                    (has_column(db, QStringLiteral("copied")) || query.exec(kAddCopied)) &&
                    (has_column(db, QStringLiteral("target_format")) ||
                     std::all_of(kAddTarget.begin(), kAddTarget.end(),
                                 [&](const QString& add) { return query.exec(add); })) &&
                    // A job cut short is queued again, its partial file gone; the record says so
                    // too.
                    query.exec(QStringLiteral("UPDATE jobs SET status = 'queued', partial = '' "
                                              "WHERE status = 'converting' OR partial != ''")) &&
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
// a row, and 64 rows of 15 values stay below SQLite's oldest limit of 999 values.
constexpr int kRowsPerInsert = 64;
constexpr int kColumns = 15;

QString insert_text(int rows) {
    QString text = QStringLiteral(
        "INSERT OR REPLACE INTO jobs (position, id, path, status, error_message, error_reason, "
        "error_details, saved_as, partial, subfolder, target_format, beside, elsewhere, output, "
        "copied) VALUES ");
    for (int i = 0; i < rows; ++i)
        text += i == 0 ? QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                       : QStringLiteral(",(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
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
    query.bindValue(first + 8, text(row.partial));
    query.bindValue(first + 9, text(row.subfolder));
    query.bindValue(first + 10, text(row.target_format));
    query.bindValue(first + 11, row.beside ? 1 : 0);
    query.bindValue(first + 12, text(row.elsewhere));
    query.bindValue(first + 13, text(row.output));
    query.bindValue(first + 14, copied_name(row.copied));
}

// Writes the batch in one transaction; the error, or nothing. Given up, and nothing written, as
// soon as `abandon` is set.
QString write_batch(QSqlDatabase& db, const std::vector<std::vector<QueueJournal::Op>>& batches,
                    const std::atomic<bool>& abandon) {
    using Kind = QueueJournal::Op::Kind;
    if (!db.transaction()) return db.lastError().text();
    QSqlQuery insert(db), insert_many(db), update(db), remove(db), clear(db), keep(db);
    bool ok = insert.prepare(insert_text(1)) && insert_many.prepare(insert_text(kRowsPerInsert)) &&
              update.prepare(QStringLiteral("UPDATE jobs SET status = ?, error_message = ?, "
                                            "error_reason = ?, error_details = ?, saved_as = ?, "
                                            "partial = ?, elsewhere = ?, output = ?, copied = ? "
                                            "WHERE position = ?")) &&
              remove.prepare(QStringLiteral("DELETE FROM jobs WHERE position = ?")) &&
              clear.prepare(QStringLiteral("DELETE FROM jobs")) &&
              keep.prepare(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES "
                                          "('output_format', ?), ('output_folder', ?), "
                                          "('quality', ?)"));
    for (auto batch = batches.begin(); ok && batch != batches.end(); ++batch) {
        for (auto op = batch->begin(); ok && op != batch->end(); ++op) {
            // A closing window waits for this: a long batch is given up in the middle.
            if (abandon.load(std::memory_order_relaxed)) {
                db.rollback();
                return {};
            }
            const QueueJournal::Row& row = op->row;
            switch (op->kind) {
                case Kind::Insert:
                    if (batch->end() - op >= kRowsPerInsert &&
                        std::all_of(op, op + kRowsPerInsert, [](const QueueJournal::Op& next) {
                            return next.kind == Kind::Insert;
                        })) {
                        for (int i = 0; i < kRowsPerInsert; ++i)
                            bind_row(insert_many, kColumns * i, op[i].row);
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
                    update.bindValue(5, text(row.partial));
                    update.bindValue(6, text(row.elsewhere));
                    update.bindValue(7, text(row.output));
                    update.bindValue(8, copied_name(row.copied));
                    update.bindValue(9, qint64(row.order));
                    ok = update.exec();
                    break;
                case Kind::Remove:
                    remove.bindValue(0, qint64(row.order));
                    ok = remove.exec();
                    break;
                case Kind::Clear:
                    ok = clear.exec();
                    break;
                case Kind::Settings:
                    keep.bindValue(0, text(row.status));
                    keep.bindValue(1, text(row.path));
                    keep.bindValue(2, text(row.id));
                    ok = keep.exec();
                    break;
            }
        }
    }
    QString why;
    for (const QSqlQuery* query : {&insert, &insert_many, &update, &remove, &clear, &keep})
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

// What the journal and its writer's thread share. The thread holds it too, so that a writer
// that cannot finish in time (a disk that hangs) may be left to end on its own.
struct QueueJournal::Writer {
    enum class State {
        Opening,     // reading the database and making it ready
        Writing,     // writing changes as they come
        Ending,      // asked to end once what is pending is written
        Discarding,  // asked to end at once, writing nothing more
        Ended,       // the thread is done with the database
    };
    Writer(QString file, bool reading_only) : path(std::move(file)), read_only(reading_only) {}
    const QString path;
    // The journal's folder cannot be written: the journal is read, and never written.
    const bool read_only;
    std::mutex mutex;
    std::condition_variable wake;     // to the writer: changes, or an end
    std::condition_variable changed;  // from the writer: opened, written, failing, ended
    State state = State::Opening;
    std::vector<std::vector<Op>> pending;  // in the order noted, as noted
    quint64 noted = 0;                     // changes noted so far
    quint64 written = 0;   // of those, the ones written (or dropped by a later Clear All)
    bool failing = false;  // the last writes failed even after retries; still retried
    std::atomic<bool> abandon{false};  // read by the writer between its batches, unlocked
    std::function<void(const QString&)> on_failure;
    std::function<void()> on_read;  // called once, as the state leaves Opening
    // What opening found, set before the state leaves Opening.
    std::vector<JobPtr> restored;
    std::optional<Settings> settings;
    QString set_aside;
    QString unreadable;
    QString error;
};

namespace {

// A batch that could not be written is tried again, with whatever came since, after a pause
// that grows; after kQuickTries the failure is said once, and it is still tried every
// kSlowRetry for as long as the program runs.
constexpr int kQuickTries = 3;
constexpr auto kSlowRetry = std::chrono::seconds(2);

std::chrono::milliseconds retry_pause(int failures) {
    if (failures >= kQuickTries) return kSlowRetry;
    return std::chrono::milliseconds(100 << (2 * (failures - 1)));  // 100, 400 ms
}

// Reads the journal at `w->path` into `w->restored` (putting aside one that cannot be read) and
// makes it ready for writing; `w->error` says why not.
void open_database(QSqlDatabase& db, QueueJournal::Writer& w) {
    QString why;
    if (w.read_only) {
        // Nothing is put aside, made ready or written: what the journal holds is shown, and the
        // queue goes on without one.
        QStringList partials;
        if (read_jobs(db, w.path, true, w.restored, w.settings, partials, why)) {
            for (const QString& partial : partials) remove_left_partial(partial);
            w.error = QStringLiteral("cannot write in the folder of the queue's journal ") + w.path;
        } else {
            w.restored.clear();
            w.unreadable = w.path;
            w.error = QStringLiteral("cannot read the queue's journal ") + w.path +
                      QStringLiteral(": ") + why;
        }
        db.close();
        return;
    }
    // No file is a clean end or a first start. A file of no length is not: whatever it held (a
    // file system that lost it in a power cut) is gone, which the window says, as for any
    // damaged journal.
    if (!QFileInfo::exists(w.path)) {
        remove_files(w.path);
    } else if (QStringList partials;
               read_jobs(db, w.path, false, w.restored, w.settings, partials, why)) {
        // What the crashed session's FFmpeg was writing is unfinished: it goes before its jobs
        // are queued again.
        for (const QString& partial : partials) remove_left_partial(partial);
    } else {
        db.close();
        w.restored.clear();
        QString aside;
        if (put_aside(w.path, aside)) {
            w.set_aside = aside;
            print_diagnostic(QStringLiteral("The queue's journal could not be read (") + why +
                             QStringLiteral("); it was kept as ") + aside);
        } else {
            w.unreadable = w.path;
            w.error = QStringLiteral("cannot put aside the damaged journal ") + w.path +
                      QStringLiteral(" (") + why + QStringLiteral(")");
        }
    }
    if (w.error.isEmpty() && !set_up(db, w.path, why))
        w.error = QStringLiteral("cannot keep the queue's journal ") + w.path +
                  QStringLiteral(": ") + why;
}

// The writer's thread: opens the journal, then writes what is noted until it is asked to end.
void write_loop(const std::shared_ptr<QueueJournal::Writer>& w) {
    using State = QueueJournal::Writer::State;
    static std::atomic<int> connections{0};
    const QString connection = QStringLiteral("orx-journal-%1").arg(++connections);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        open_database(db, *w);
        std::unique_lock lock(w->mutex);
        // An opener that stopped waiting has already asked for the end.
        const bool ok = w->error.isEmpty() && w->state == State::Opening;
        if (w->state == State::Opening) w->state = ok ? State::Writing : State::Ended;
        w->changed.notify_all();
        // Under the lock, so that a journal that has begun to end is never told about.
        if (const auto on_read = std::exchange(w->on_read, nullptr)) on_read();

        std::vector<std::vector<QueueJournal::Op>> batch;  // taken, not yet written
        int failures = 0;
        while (ok) {
            w->wake.wait(lock, [&] {
                return !w->pending.empty() || !batch.empty() || w->state != State::Writing;
            });
            if (w->state == State::Discarding) break;
            if (w->pending.empty() && batch.empty()) break;  // ending, with nothing left
            // Changes that come in a burst are written in one transaction.
            if (w->state == State::Writing)
                w->wake.wait_for(lock, kGather, [&] { return w->state != State::Writing; });
            if (w->state == State::Discarding) break;
            for (auto& ops : w->pending) batch.push_back(std::move(ops));
            w->pending.clear();
            const quint64 upto = w->noted;
            lock.unlock();
            const QString why_not = write_batch(db, batch, w->abandon);
            lock.lock();
            if (why_not.isEmpty()) {
                batch.clear();
                failures = 0;
                w->failing = false;
                w->written = upto;
                w->changed.notify_all();
                continue;
            }
            // Nothing of a batch that failed is lost: it is written again, with what came since,
            // in the order noted.
            ++failures;
            if (failures == kQuickTries) {
                w->failing = true;
                w->changed.notify_all();
                print_diagnostic(QStringLiteral("Cannot write the queue's journal ") + w->path +
                                 QStringLiteral(": ") + why_not);
                // Under the lock, so that a journal that has ended is never told about.
                if (w->on_failure) w->on_failure(why_not);
            }
            if (w->state == State::Ending && failures >= kQuickTries) break;
            w->wake.wait_for(lock, retry_pause(failures),
                             [&] { return w->state == State::Discarding; });
        }
        lock.unlock();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    {
        const std::lock_guard lock(w->mutex);
        w->state = State::Ended;
    }
    w->changed.notify_all();
}

}  // namespace

JournalOpening QueueJournal::begin_open(const QString& folder, const QString& name) {
    JournalOpening opening;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        opening.error = QStringLiteral("no folder for the queue's journal: ") + folder;
        return opening;
    }
    const QDir dir(folder);
    // A folder that cannot be written (a file system mounted read-only after errors, another
    // user's folder) takes no lock, and no program keeps a journal there: the one an earlier
    // program left, whose lock it may have left too, is read all the same and not kept.
    if (!QFileInfo(folder).isWritable()) {
        const QString path = dir.filePath(name + QStringLiteral(".sqlite"));
        if (!QFileInfo::exists(path)) {
            opening.error = QStringLiteral("cannot write in the journal's folder ") + folder;
            return opening;
        }
        opening.journal.reset(new QueueJournal(path, nullptr));
        const std::shared_ptr<Writer> w = opening.journal->writer_;
        opening.journal->thread_ = std::thread([w] { write_loop(w); });
        return opening;
    }
    for (int n = 1; n <= kMaxJournals; ++n) {
        const QString base = n == 1 ? name : name + QStringLiteral("-%1").arg(n);
        const QString path = dir.filePath(base + QStringLiteral(".sqlite"));
        auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        // Held for as long as the program runs: only a holder that is gone makes it stale.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError) continue;  // another program's
            // No lock can be made (a disk too full for one): no program keeps this journal now,
            // and one an earlier program left is read as in a folder that cannot be written.
            if (!QFileInfo::exists(path)) {
                opening.error = QStringLiteral("cannot lock ") + lock->fileName();
                return opening;
            }
            lock.reset();
        }
        opening.journal.reset(new QueueJournal(path, std::move(lock)));
        const std::shared_ptr<Writer> w = opening.journal->writer_;
        opening.journal->thread_ = std::thread([w] { write_loop(w); });
        return opening;
    }
    opening.error = QStringLiteral("every journal in %1 is held by a running program").arg(folder);
    return opening;
}

void QueueJournal::when_read(std::function<void()> call) {
    Writer& w = *writer_;
    {
        const std::lock_guard lock(w.mutex);
        if (w.state == Writer::State::Opening) {
            w.on_read = std::move(call);
            return;
        }
    }
    call();
}

JournalOpening QueueJournal::take_reading(std::unique_ptr<QueueJournal> self) {
    JournalOpening opening;
    {
        Writer& w = *writer_;
        const std::lock_guard lock(w.mutex);
        opening.restored = std::move(w.restored);
        w.restored.clear();
        opening.settings = w.settings;
        opening.set_aside = w.set_aside;
        opening.unreadable = w.unreadable;
        opening.error = w.error;
    }
    // A journal that did not open is let go at once, its writer with it.
    if (opening.error.isEmpty()) opening.journal = std::move(self);
    return opening;
}

QueueJournal::QueueJournal(const QString& path, std::unique_ptr<QLockFile> lock)
    : path_(path), lock_(std::move(lock)), writer_(std::make_shared<Writer>(path, !lock_)) {}

QueueJournal::~QueueJournal() {
    if (queue_) queue_->set_observer(nullptr);
    stop_writing(true);
}

void QueueJournal::attach(ConversionQueue& queue) {
    queue_ = &queue;
    queue.set_observer(this);
    settings_changed(queue.settings());
}

void QueueJournal::on_write_failure(std::function<void(const QString& why)> call) {
    const std::lock_guard lock(writer_->mutex);
    writer_->on_failure = std::move(call);
}

void QueueJournal::discard() {
    if (queue_) queue_->set_observer(nullptr);
    queue_ = nullptr;
    stop_writing(false);
    remove_files(path_);
    if (lock_) lock_->unlock();
}

void QueueJournal::stop_writing(bool keep) {
    if (!thread_.joinable()) return;
    using State = Writer::State;
    Writer& w = *writer_;
    bool ended = false;
    {
        std::unique_lock lock(w.mutex);
        w.on_failure = nullptr;
        w.on_read = nullptr;
        if (!keep) {
            // Whatever is being written is given up: the window is closing and waits for it.
            w.state = State::Discarding;
            w.abandon = true;
            w.pending.clear();
        } else if (w.state == State::Writing || w.state == State::Opening) {
            w.state = State::Ending;
        }
        w.wake.notify_all();
        ended = w.changed.wait_for(lock, kEndWait, [&] { return w.state == State::Ended; });
        if (!ended) {
            // Whatever holds the writer up, the end of this journal does not wait for it: it
            // gives up what it was writing as soon as it can, and ends on its own.
            w.state = State::Discarding;
            w.abandon = true;
            w.pending.clear();
            w.wake.notify_all();
        }
    }
    if (ended) {
        thread_.join();
    } else {
        print_diagnostic(QStringLiteral("The queue's journal ") + path_ +
                         QStringLiteral(" did not finish writing in time; its last changes may "
                                        "be lost"));
        thread_.detach();
    }
}

void QueueJournal::flush() {
    Writer& w = *writer_;
    std::unique_lock lock(w.mutex);
    const quint64 wanted = w.noted;
    w.changed.wait(
        lock, [&] { return w.written >= wanted || w.failing || w.state == Writer::State::Ended; });
}

void QueueJournal::note(std::vector<Op>&& ops) {
    Writer& w = *writer_;
    {
        const std::lock_guard lock(w.mutex);
        if (w.state != Writer::State::Writing) return;
        // Kept as it came, so that a long queue's batches are never copied again.
        w.pending.push_back(std::move(ops));
        ++w.noted;
    }
    w.wake.notify_one();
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
    for (const quint64 order : orders) {
        Row row;
        row.order = order;
        ops.push_back({Op::Kind::Remove, row});
    }
    note(std::move(ops));
}

void QueueJournal::queue_cleared() {
    {
        // Whatever waits to be written is gone with the queue; only the clearing itself is left,
        // and the settings, which the queue's end does not change.
        const std::lock_guard lock(writer_->mutex);
        std::erase_if(writer_->pending, [](const std::vector<Op>& ops) {
            return ops.empty() || ops.front().kind != Op::Kind::Settings;
        });
    }
    note({Op{Op::Kind::Clear, {}}});
}

void QueueJournal::job_changed(const ConversionFile& job) {
    note({Op{Op::Kind::Update, row_of(job)}});
}

void QueueJournal::settings_changed(const Settings& settings) {
    Row row;
    row.status = settings.output_format;
    row.path = settings.output_folder;
    row.id = quality_name(settings.quality);
    note({Op{Op::Kind::Settings, row}});
}

}  // namespace orx
