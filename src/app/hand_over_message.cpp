/*
 * Writes and reads the byte message that carries paths, and in the later version a target and a
 * start time, from one start of the program to another. Both encoders build the body first, since
 * the header in front of it states its length. The decoder keeps nothing between calls: it is
 * given everything received so far and starts again from the first byte. It walks one offset
 * through the body and checks what is left before each read.
 */
#include "hand_over_message.h"

#include <QDir>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

#include "output_format.h"

namespace orx {

namespace {

// Most significant byte first whatever the machine: 258 becomes 00 00 01 02.
void put_u32(QByteArray& bytes, quint32 value) {
    char big_endian[4];
    qToBigEndian(value, big_endian);
    bytes.append(big_endian, 4);
}

// Checks no bounds itself; the caller must know that four bytes are there from `at` on. The
// position need not be aligned.
quint32 get_u32(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The length counts UTF-8 bytes, not characters: "é" is written with length 2.
void put_text(QByteArray& bytes, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    put_u32(bytes, quint32(utf8.size()));
    bytes += utf8;
}

// Magic, version and length take 4 bytes each, which must add up to the 12 of kHandOverHeader that
// the decoder skips.
QByteArray with_header(quint32 version, const QByteArray& body) {
    QByteArray message(kHandOverMagic, 4);
    put_u32(message, version);
    put_u32(message, quint32(body.size()));
    return message + body;
}

QByteArray paths_body(const QStringList& paths) {
    QByteArray body;
    put_u32(body, quint32(paths.size()));
    for (const QString& path : paths) put_text(body, path);
    return body;
}

// Starts from a fresh result, so paths read before the fault are not passed on with it.
HandOverRead bad(const QString& why) {
    HandOverRead read;
    read.state = HandOverRead::State::Bad;
    read.error = why;
    return read;
}

}  // namespace

QByteArray encode_hand_over(const QStringList& paths) {
    return with_header(kHandOverVersion, paths_body(paths));
}

// The single path "/a" makes 4 + 4 + 2 = 10 bytes of paths; an empty format, beside and the time
// add 4 + 4 + 8, so the message is 12 + 26 = 38 bytes long.
QByteArray encode_hand_over(const QStringList& paths, const JobTarget& target, quint64 started) {
    QByteArray body = paths_body(paths);
    put_text(body, target.format);
    put_u32(body, target.beside ? 1 : 0);
    char big_endian[8];
    qToBigEndian(started, big_endian);
    body.append(big_endian, 8);
    return with_header(kHandOverVersionTargeted, body);
}

HandOverRead decode_hand_over(const QByteArray& bytes) {
    // Each field is judged as soon as it is there, so that garbage is refused at once rather
    // than waited on.
    const qsizetype magic = std::min<qsizetype>(bytes.size(), 4);
    // Compares only as much of the magic as has come: "OR" may still become a message, "OX"
    // cannot, and no bytes at all count as incomplete.
    if (bytes.left(magic) != QByteArray(kHandOverMagic, magic))
        return bad(QStringLiteral("not a hand-over"));
    if (bytes.size() < 8) return {};
    const quint32 version = get_u32(bytes, 4);
    if (version != kHandOverVersion && version != kHandOverVersionTargeted)
        return bad(QStringLiteral("version %1, not %2 or %3")
                       .arg(version)
                       .arg(kHandOverVersion)
                       .arg(kHandOverVersionTargeted));
    if (bytes.size() < kHandOverHeader) return {};
    const quint32 body = get_u32(bytes, 8);
    if (body > kMaxHandOverBody)
        return bad(
            QStringLiteral("%1 bytes, over the limit of %2").arg(body).arg(kMaxHandOverBody));
    const qsizetype end = kHandOverHeader + qsizetype(body);
    if (bytes.size() < end) return {};
    // A connection carries one message, so surplus bytes are refused, not kept for a next one.
    if (bytes.size() > end) return bad(QStringLiteral("bytes after the message"));

    if (body < 4) return bad(QStringLiteral("no path count"));
    const quint32 count = get_u32(bytes, kHandOverHeader);
    // From here on `at` never passes `end`, which keeps the differences below from going negative
    // before they are cast to unsigned. With a body of 12 bytes, 8 are left after the count, so a
    // count of 3 is refused.
    qsizetype at = kHandOverHeader + 4;
    // Each path takes at least its length field: a count beyond that is a lie, whatever follows.
    if (count > quint32(end - at) / 4) return bad(QStringLiteral("%1 paths cannot fit").arg(count));
    HandOverRead read;
    read.version = version;
    for (quint32 i = 0; i < count; ++i) {
        if (end - at < 4) return bad(QStringLiteral("path %1 has no length").arg(i + 1));
        const quint32 length = get_u32(bytes, at);
        at += 4;
        // Compared with what is left in 64 bits, so that a length near the 32-bit maximum cannot
        // wrap round and pass.
        if (length > quint64(end - at))
            return bad(QStringLiteral("path %1 runs past the message").arg(i + 1));
        // Stateless makes a character cut off at the path's end an error instead of something held
        // for more input. A leading byte order mark is kept as a character, so the path then fails
        // the absolute test.
        auto decoder =
            QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
        // The decoding runs on conversion to QString, so hasError() means something only after
        // this line.
        const QString path = decoder.decode(QByteArrayView(bytes.constData() + at, length));
        at += length;
        if (decoder.hasError()) return bad(QStringLiteral("path %1 is not UTF-8").arg(i + 1));
        // Qt would take ":/name" for one of its resources, which no file manager hands over.
        if (path.isEmpty() || path.contains(QChar(0)) || path.startsWith(u':') ||
            !QDir::isAbsolutePath(path))
            return bad(QStringLiteral("path %1 is not an absolute path").arg(i + 1));
        read.paths << path;
    }
    if (version == kHandOverVersionTargeted) {
        if (end - at < 4) return bad(QStringLiteral("no target"));
        const quint32 length = get_u32(bytes, at);
        at += 4;
        if (length > quint64(end - at)) return bad(QStringLiteral("the target runs past the end"));
        const QByteArray format = bytes.mid(at, length);
        at += length;
        // Only a format this program writes, spelled as it spells it.
        if (!format.isEmpty() && !find_output_format(QString::fromLatin1(format)))
            return bad(QStringLiteral("not a format"));
        read.target.format = QString::fromLatin1(format);
        // Covers both fixed fields at once: 4 bytes of beside and 8 of start time.
        if (end - at < 12) return bad(QStringLiteral("no beside or start time"));
        const quint32 beside = get_u32(bytes, at);
        if (beside > 1) return bad(QStringLiteral("beside is %1").arg(beside));
        read.target.beside = beside == 1;
        read.started = qFromBigEndian<quint64>(bytes.constData() + at + 4);
        at += 12;
    }
    // The fields must fill the body exactly; a version 1 message with a target after its paths
    // ends here.
    if (at != end) return bad(QStringLiteral("bytes after the last path"));
    read.state = HandOverRead::State::Complete;
    return read;
}

}  // namespace orx
