#include <QDir>
#include <QtEndian>

#include "check.h"
#include "output_format.h"
#include "single_instance.h"

namespace orx::fuzz {

namespace {

QByteArray encode_as_sent(const HandOverRead& read) {
    return read.version == kHandOverVersionTargeted
               ? encode_hand_over(read.paths, read.target, read.started)
               : encode_hand_over(read.paths);
}

void check_complete(const QByteArray& bytes, const HandOverRead& read) {
    check(read.version == kHandOverVersion || read.version == kHandOverVersionTargeted,
          "a message is of a version this program sends", QString::number(read.version));
    // The first version carries files alone: whatever it came with, it gives no target of its
    // own and no time, so that its files go where the window's go, in the order they came.
    if (read.version == kHandOverVersion)
        check(read.target.isEmpty() && read.started == 0, "a version 1 message gives no target");
    // A job's own target is a format this program writes, or the window's.
    check(read.target.format.isEmpty() || find_output_format(read.target.format),
          "a handed-over format is one this program writes", read.target.format);
    for (const QString& path : read.paths) {
        check(!path.isEmpty() && QDir::isAbsolutePath(path), "a handed-over path is absolute",
              path);
        check(!path.contains(QChar(0)), "a handed-over path holds no NUL", path);
        check(!path.startsWith(u':'), "a handed-over path is no resource name", path);
        check(QString::fromUtf8(path.toUtf8()) == path, "a handed-over path is whole UTF-16", path);
    }
    // The paths are exactly what was sent: the message they make is the one that came.
    check(encode_as_sent(read) == bytes, "a message decodes to what encodes it");
    // A message that came only in part is waited on, never refused.
    for (const qsizetype cut :
         {qsizetype(0), qsizetype(3), qsizetype(4), qsizetype(8), kHandOverHeader,
          kHandOverHeader + 4, bytes.size() / 2, bytes.size() - 1}) {
        if (cut < 0 || cut >= bytes.size()) continue;
        check(decode_hand_over(bytes.left(cut)).state == HandOverRead::State::Incomplete,
              "the start of a message is incomplete", QString::number(cut));
    }
}

}  // namespace

int fuzz_hand_over(const uint8_t* data, size_t size) {
    const QByteArray bytes = bytes_of(data, size);
    const HandOverRead read = decode_hand_over(bytes);
    switch (read.state) {
        case HandOverRead::State::Complete:
            check(read.error.isEmpty(), "a message has no error");
            check_complete(bytes, read);
            break;
        case HandOverRead::State::Bad:
            check(!read.error.isEmpty(), "a refusal says why");
            check(read.paths.isEmpty(), "a refused message gives no paths");
            // "Never a message, whatever follows".
            check(decode_hand_over(bytes + 'x').state == HandOverRead::State::Bad,
                  "what is refused stays refused as more comes", read.error);
            break;
        case HandOverRead::State::Incomplete: {
            check(read.paths.isEmpty() && read.error.isEmpty(), "a message in part gives nothing");
            check(bytes.size() < kHandOverHeader ||
                      bytes.size() < kHandOverHeader +
                                         qsizetype(qFromBigEndian<quint32>(bytes.constData() + 8)),
                  "only a message short of its stated length is waited on");
            break;
        }
    }
    // The sender's side: whatever paths came, they go out and come back the same.
    if (read.state == HandOverRead::State::Complete) {
        const HandOverRead again = decode_hand_over(encode_as_sent(read));
        check(again.state == HandOverRead::State::Complete && again.paths == read.paths &&
                  again.target == read.target && again.started == read.started,
              "encoding and decoding keep the paths, the target and the start");
    }
    return 0;
}

}  // namespace orx::fuzz
