// What tarnwick's command line asks for. Started without arguments the program runs as ever;
// a desktop opens a link file with it by naming the file ("tarnwick FILE"). --help and
// --version answer on the terminal and end the program; --convert SOURCE TARGET turns one link
// file into another, or a whole collection (a folder, a bookmark file, a browser's store) into a
// bookmark file or a folder of link files of the kind --kind names, and ends it. After "--" every
// argument is a file, for --open-link and
// --convert too. Plain code without windows, so that
// it runs before any window exists, also where there is no display.
#pragma once

#include <QString>
#include <QStringList>

namespace cmdline {

struct Request {
    enum class Action {
        Run,      // start the program (and open `file` when one was named)
        Help,     // print the help (showHelpAndExit) and end with success
        Version,  // print `output` to standard output and end with success
        Error,    // print `output` to standard error and end with failure
        OpenLink, // --open-link FILE: hand the link in `file` to the desktop, show no window
        Convert,  // write `file` as `target` (--convert SOURCE TARGET), with no window
    };
    Action action = Action::Run;
    bool allOptions = false; // Help: with the toolkit's own options (--help-all)
    bool hasFile = false;    // a file was named (the name may still be empty)
    QString file;            // the file to open after the splash; Convert: the source
    QString target;          // Convert: the file to write, its kind by its name's ending
    QString kind;            // Convert: --kind, the kind of link file a folder target gets
    QString output;          // the text to print for Version and Error
};

// The version the program reports: "tarnwick 4.0.0" and a line end.
QString versionText(const QString& version);

// Reads `arguments` (the program's name first, as QCoreApplication::arguments gives them).
// `version` is the program's version. Needs no application object.
Request parse(const QStringList& arguments, const QString& version);

// How many of `arguments` (the program's name first) the toolkit may read: those before the
// first "--". Qt takes its own options (-stylesheet, -style, -platform, ...) from anywhere in the
// arguments, but after "--" every argument is a file name, whatever it looks like.
qsizetype toolkitArgumentCount(const QStringList& arguments);

// Whether `arguments` name any of the toolkit's own options (-platform, -style, ...), which the
// application object takes out of the arguments when it is created.
bool mentionsToolkitOptions(const QStringList& arguments);

// Prints the usage (--help, or with `allOptions` --help-all, with the toolkit's own options too,
// which needs the QApplication) and ends the program with success. Needs a QCoreApplication.
[[noreturn]] void showHelpAndExit(bool allOptions);

} // namespace cmdline
