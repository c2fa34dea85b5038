#include "CliMain.h"

int main(int argc, char **argv) {
    return fiscora::cli::RunCli(argc, argv);
}
