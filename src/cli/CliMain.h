#pragma once

namespace fiscora::cli {

// Runs the command that the arguments name and returns the program's exit status.
int RunCli(int argc, char **argv);

} // namespace fiscora::cli
