#pragma once

#include "cli/arguments.h"

#include <QStringList>
#include <cstdio>

namespace nimbra::cli {

// Where the program writes: results and information to out, progress and messages to err.
struct Streams
{
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// The exit statuses.
inline constexpr int exitDone = 0;
inline constexpr int exitFailed = 1; // an image could not be read or a file not written
inline constexpr int exitUsage = 2;

// The whole program for the arguments after its name; returns the exit status.
int runProgram(const QStringList& arguments, Streams streams = {});

int analyseCommand(const Invocation& invocation, Streams streams);
int infoCommand(const Invocation& invocation, Streams streams);
int statsCommand(const Invocation& invocation, Streams streams);
int batchCommand(const Invocation& invocation, Streams streams);

} // namespace nimbra::cli
