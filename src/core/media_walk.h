#pragma once

#include <QString>
#include <QStringList>
#include <stop_token>

#include "conversion_file.h"

namespace orx {

// What a drop of `paths` brings to the queue, in the drop's order: a file is taken as it is
// (the queue decides whether it is accepted), a folder gives the accepted files inside it and
// its subfolders. Inside a folder, its own files come first, in name order, then its subfolders,
// in name order, each the same way. Hidden files and folders are passed over, and a folder
// already walked (through a symbolic link back up the tree, say) is not walked again. Returns
// early, with what it has, when `stop` is requested. The files inside folders that are not taken
// are counted in `left_out`, when given.
QStringList expand_dropped_paths(const QStringList& paths, const std::stop_token& stop = {},
                                 LeftOutFiles* left_out = nullptr);

// What a walk of given paths found, in the drop's order as expand_dropped_paths tells it.
struct WalkedPaths {
    QStringList files;
    // Each file's place, the same whichever spelling of its folder was given (`./v` or `v`, a
    // link or its target), so that every machine of a cluster tells it by the same text: for a
    // file found in a folder, the folder's own name (links resolved) and the file's path within
    // it, joined with "/" ("Music/Artist A/01 Intro.flac"); for a file given by itself, its
    // resolved absolute path.
    QStringList places;
    // Each file's folder within the tree of the folder given, that folder's own name first
    // ("Music/Artist A/Album 1"), where its output goes under the output folder; empty for a
    // file given by itself.
    QStringList subfolders;
    // Media files and folders inside the folders whose names are not text in the system's
    // encoding: no program can open them by the name they decode to. Each as its folder's path
    // and its name with replacement characters.
    QStringList unreadable;
};
// The walk never enters `output_folder` (however it is spelled), where the run writes: a
// library whose output folder is inside it would otherwise take its own outputs as new files
// at every pass. A given folder that is the output folder itself is walked, but not the folder
// inside it where its own tree's outputs go (its own name).
WalkedPaths walk_given_paths(const QStringList& paths, const std::stop_token& stop = {},
                             LeftOutFiles* left_out = nullptr, const QString& output_folder = {});

// Whether any of `paths` is a folder: only then is there a walk worth doing off the UI thread.
bool any_folder(const QStringList& paths);

}  // namespace orx
