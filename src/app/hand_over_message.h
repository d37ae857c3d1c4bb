#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "conversion_file.h"

namespace orx {

// The hand-over: what a later start of the program sends to the one whose window is open.
//
//   "ORXH"                      4 bytes, the magic
//   version                     uint32, big-endian, kHandOverVersion
//   body length                 uint32, big-endian, at most kMaxHandOverBody
//   body:
//     path count                uint32, big-endian
//     for each path: length     uint32, big-endian, then that many bytes of UTF-8
//
// The paths are absolute; none at all asks only for the window to come forward. The first
// start answers a whole, well-formed message with the single byte kHandOverAck.
//
// Version 2 adds, after the paths:
//     target format length      uint32, big-endian, then that many bytes of UTF-8: one of
//                               output_format_names(), or none for the window's format
//     beside                    uint32, big-endian, 0 or 1: written beside each input
//     started                   uint64, big-endian: when the start's process was made, in
//                               nanoseconds (since boot on Linux, since 1601 on Windows), so that
//                               the window can queue the files of starts that came at once in
//                               the order they came
inline constexpr char kHandOverMagic[] = "ORXH";
inline constexpr quint32 kHandOverVersion = 1;
inline constexpr quint32 kHandOverVersionTargeted = 2;
inline constexpr quint32 kMaxHandOverBody = 16u * 1024 * 1024;
inline constexpr qsizetype kHandOverHeader = 12;
inline constexpr char kHandOverAck = '\x06';

QByteArray encode_hand_over(const QStringList& paths);
// A version 2 message.
QByteArray encode_hand_over(const QStringList& paths, const JobTarget& target, quint64 started);
// What the bytes read so far amount to.
struct HandOverRead {
    enum class State {
        Incomplete,  // a prefix of a possible message: read on
        Complete,    // `paths` is the message
        Bad          // never a message, whatever follows; `error` says why
    };
    State state = State::Incomplete;
    quint32 version = 0;
    QStringList paths;
    JobTarget target;
    quint64 started = 0;  // 0 in a version 1 message
    QString error;
};
// Judges `bytes`, everything the sender has sent so far. An oversized message is refused from
// its header, before its body has come.
HandOverRead decode_hand_over(const QByteArray& bytes);

}  // namespace orx
