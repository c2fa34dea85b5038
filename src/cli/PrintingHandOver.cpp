// fiscora-cli's printing commands: each hands the process over to fiscora-cli-printing, which runs the
// same command line (PrintingCommands.h).
#include "CliBookCommands.h"
#include "CliCommand.h"
#include "CliWrite.h"
#include "PrintingCommands.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fiscora::cli {

namespace {

std::filesystem::path PrintingProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(".") : self.parent_path();
    const std::filesystem::path beside = folder / kPrintingProgram;
    if (access(beside.c_str(), X_OK) == 0)
        return beside;
    const std::filesystem::path installed =
        (folder / kInstalledPrintingFolder / kPrintingProgram).lexically_normal();
    return access(installed.c_str(), X_OK) == 0 ? installed : beside;
}

// Only returns when the program cannot be started.
int HandOver(const std::vector<std::string> &commandWords, const std::vector<std::string> &args) {
    const std::filesystem::path program = PrintingProgram();
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), commandWords.begin(), commandWords.end());
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    const int cause = errno;
    std::string command;
    for (const std::string &word : commandWords)
        command += ' ' + word;
    std::cerr << "fiscora-cli" << command << ": cannot start " << program.string() << ": "
              << SystemReason(cause) << '\n';
    return 1;
}

CliCommandFunction HandOverCommand(const char *name) {
    return [name](const std::vector<std::string> &args) { return HandOver({name}, args); };
}

const CliCommandRegistrar print(kPrintCommand.name, kPrintCommand.summary, HandOverCommand(kPrintCommand.name));
const CliCommandRegistrar printers(kPrintersCommand.name, kPrintersCommand.summary,
                                   HandOverCommand(kPrintersCommand.name));
const CliCommandRegistrar report(kReportCommand.name, kReportCommand.summary,
                                 HandOverCommand(kReportCommand.name));

} // namespace

int RunBookReport(const std::vector<std::string> &args) {
    return HandOver({"book", "report"}, args);
}

} // namespace fiscora::cli
