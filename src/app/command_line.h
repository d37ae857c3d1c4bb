#pragma once

#include <QString>
#include <QStringList>

#include "conversion_file.h"

namespace orx {

// What the program was asked to do by its command line.
struct CommandLine {
    enum class Action {
        Run,      // open the window with `files` queued
        Help,     // print `text` to standard output and end
        Version,  // print `text` to standard output and end
        Menus,    // add or remove the file manager menus the user keeps (`menus`) and end
        Error     // print `text` to standard error and end with a failure
    };
    Action action = Action::Run;
    int jobs = 1;             // files converted at the same time, or kAutoParallelJobs
    bool jobs_given = false;  // whether --jobs was on the command line
    QStringList files;        // as given; relative ones are made absolute by the window
    QString language;         // --language: the code of one of known_languages(), or empty
    // --to and --beside: the files' own target, with which they start converting at once.
    JobTarget target;
    QString menus;  // --file-manager-menus: "add" or "remove"
    QString text;
};

// Reads the program's arguments, the program's own name first. Has no effect of its own, so
// that the caller decides where the texts go.
CommandLine parse_command_line(const QStringList& arguments);

}  // namespace orx
