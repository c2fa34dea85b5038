#pragma once

// The commands that print, or lay out reports for the system's printers, need Qt PrintSupport, which
// brings Qt Widgets. They run in a program of their own, fiscora-cli-printing, which fiscora-cli starts
// in its place for them (PrintingHandOver.cpp), so that fiscora-cli links no widget library.

namespace fiscora::cli {

struct PrintingCommand {
    const char *name;
    const char *summary;
};

inline constexpr PrintingCommand kPrintCommand{"print", "print a snapshot file on a printer"};
inline constexpr PrintingCommand kPrintersCommand{"printers", "list the printer queues"};
inline constexpr PrintingCommand kReportCommand{
    "report", "write the depreciation report of one asset as a snapshot file"};
// `book report` is one of these too; the book's other sub-commands are not.

// The program's file name, beside fiscora-cli in the build tree, in ../libexec installed.
inline constexpr const char *kPrintingProgram = "fiscora-cli-printing";
inline constexpr const char *kInstalledPrintingFolder = "../libexec";

} // namespace fiscora::cli
