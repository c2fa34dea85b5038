// fiscora-cli-printing: the commands of fiscora-cli that print or lay out reports for the system's
// printers, which fiscora-cli hands over to this program (PrintingCommands.h).
#include "CliMain.h"
#include "report/printing/FoQtPrinterSource.h"

int main(int argc, char **argv) {
    fiscora::InstallQtPrinterSource();
    return fiscora::cli::RunCli(argc, argv);
}
