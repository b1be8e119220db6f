#pragma once

#include "cli/arguments.h"

#include <QString>

namespace nimbra::cli {

// The help of the program (none) or of one subcommand, ending in a line feed.
QString usageText(Subcommand subcommand);

// What follows a usage error: the usage line of the subcommand (or the program) and where the
// whole help is.
QString usageHint(Subcommand subcommand);

// "nimbra 1.0.0" and a line feed.
QString versionText();

} // namespace nimbra::cli
