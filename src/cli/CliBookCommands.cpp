#include "CliBookCommands.h"
#include "CliBookSupport.h"

namespace fiscora::cli {

const std::vector<BookSubcommand> &BookSubcommands() {
    static const std::vector<BookSubcommand> subcommands = {
        {"create", "FILE --name NAME [--year-end-month M]", "make a new, empty book", RunBookCreate},
        {"add", "FILE [schedule options] [--asset-number TEXT] [--note TEXT]",
         "add one asset, entered as in the schedule command", RunBookAdd},
        {"import", "FILE CSV", "add the assets of a CSV file, all or none", RunBookImport},
        {"list", "FILE [--tax-year T] [--format text|csv|json]", "the register of the assets, for a tax year",
         RunBookList},
        {"remove", "FILE ID", "remove an asset", RunBookRemove},
        {"totals", "FILE [--format text|csv|json]", "bonus and depreciation per tax year", RunBookTotals},
        {"form4562", "FILE --tax-year T [--format text|csv|json]",
         "the Form 4562 depreciation lines of a tax year", RunBookForm4562},
        {"report", "FILE --report DeprBook|Form4562 --tax-year T --output FILE.pdf|FILE.html|FILE.fsn",
         "a book report of a tax year: the book report or the Form 4562 worksheet", RunBookReport},
    };
    return subcommands;
}

} // namespace fiscora::cli
