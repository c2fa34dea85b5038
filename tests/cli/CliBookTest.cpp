// fiscora-cli book, end to end on both back ends: a book made, filled from CSV, listed and summed
// gives the Form 4562 lines a hand calculation gives.
#include "BookTestLocations.h"
#include "CliRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using fiscora::test::TestBackEnd;

// The hand calculation: a December book, tax year 2026.
//
// A-1  Desk, 5-year furniture, MACRS half-year, 03/01/2026, 10,000: 20 % = 2,000.00 (line 19b).
// A-2  Computer, the same class, 06/15/2026, 4,000, bonus: the bonus is the cost, 4,000.00 (line 14);
//      basis 0, deduction 0.00 (line 19b: basis 10,000 + 0, deduction 2,000.00).
// A-3  Heavy truck, 3-year, half-year, 04/10/2026, 60,000: 33.33 % = 19,998.00 (line 19a).
// A-4  Rental house, 27.5 years, 07/15/2026 (month 7), 200,000: 1.667 % = 3,334.00 (line 19h).
// A-5  Equipment, 5-year half-year, 05/01/2024, 20,000: 2024 4,000, 2025 6,400, 2026 19.2 % = 3,840.00.
// A-6  Office building, 39 years, 01/10/2020 (month 1), 390,000: 2020 2.461 % = 9,597.90, then
//      2.564 % = 9,999.60 a year; 2026 is its seventh row (line 17: 3,840.00 + 9,999.60 = 13,839.60).
// A-7  Company car, automobile, 05/01/2026, 30,000, bonus: the bonus is capped at 20,300.00 (line 25);
//      basis 9,700; the first year's 1,940.00 + 20,300 passes the 20,300 limit, so 0.00 (line 26).
// A-8  Delivery van, light truck, 03/15/2025, 40,000: 2025 8,000.00, 2026 32 % = 12,800.00, below the
//      19,600 cap (line 26).
// A-9  Lathe placed 02/01/2027: not in service in 2026, on no line.
// A-10 Car of 2018, 20,000: rows 2018 to 2023 (4,000, 6,400, 3,840, 2,304, 2,304, 1,152), none in
//      2026: not on line 26.
//
// Line 19 deductions 19,998.00 + 2,000.00 + 3,334.00 = 25,332.00.
// Line 28 = 25 + 26 = 20,300.00 + 0.00 + 12,800.00 = 33,100.00 = line 21.
// Line 22 = 14 + 17 + 19 + 21 = 4,000.00 + 13,839.60 + 25,332.00 + 33,100.00 = 76,271.60.
const char *kAssetsCsv =
    "asset_number,description,type,placed,cost,method,convention,life,bonus,note\r\n"
    "A-1,\"Desk, oak \"\"executive\"\"\",0,03/01/2026,10000,MACRS,Half-Year,5-Years,no,\r\n"
    "A-2,Computer,0,06/15/2026,4000,,,,yes,\r\n"
    "A-3,Heavy truck,3,04/10/2026,60000,,,,,\r\n"
    "A-4,Rental house,Residential Real Property,07/15/2026,200000,,,,,\r\n"
    "A-5,Equipment,0,5/1/2024,\"$20,000.00\",,,,,\r\n"
    "A-6,Office building,5,01/10/2020,390000,,,,,\r\n"
    "A-7,Company car,1,05/01/2026,30000,,,,yes,\r\n"
    "A-8,Delivery van,2,03/15/2025,40000,,,,,\r\n"
    "A-9,Lathe,0,02/01/2027,5000,,,,,\r\n"
    "A-10,Old car,automobile,06/01/2018,20000,,,,,\"fully depreciated\nin 2023\"\r\n";

class CliBookTest : public ::testing::TestWithParam<TestBackEnd> {
protected:
    std::string NewBook() { return FLocations.New(GetParam()); }

    std::string WriteFile(const char *name, const std::string &text) {
        const QString path = QString::fromStdString(FLocations.Folder()) + u'/' + QLatin1String(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
        return path.toStdString();
    }

    fiscora::test::BookLocations FLocations;
};

std::vector<std::vector<std::string>> CsvRows(const std::string &text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

TEST_P(CliBookTest, AFilledBookGivesTheHandCalculatedForm4562Lines) {
    const std::string book = NewBook();
    ASSERT_EQ(RunCli({"book", "create", book, "--name", "Acme Tools LLC"}).exitCode, 0);
    const CliResult imported = RunCli({"book", "import", book, WriteFile("assets.csv", kAssetsCsv)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "Imported 10 assets.\n");

    const CliResult form = RunCli({"book", "form4562", book, "--tax-year", "2026", "--format", "csv"});
    ASSERT_EQ(form.exitCode, 0) << form.err;
    std::vector<std::string> lines;
    for (const auto &row : CsvRows(form.out))
        lines.push_back(row[0] + " " + row.back() +
                        (row[0] == "19a" || row[0] == "19b" || row[0] == "19h"
                             ? " basis " + row[5] + " " + row[7] + " " + row[8]
                             : ""));
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "line amount", "14 4000.00", "17 13839.60", "19a 19998.00 basis 60000.00 HY 200DB",
                  "19b 2000.00 basis 10000.00 HY 200DB", "19h 3334.00 basis 200000.00 MM S/L", "21 33100.00",
                  "22 76271.60", "25 20300.00", "26 0.00", "26 12800.00", "28 33100.00"}));

    // People read the same lines, with thousands separators.
    const CliResult text = RunCli({"book", "form4562", book, "--tax-year", "2026"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    for (const char *line : {"\n  19h  Residential rental property  07/2026     200,000.00  27.5 yrs    MM   "
                             "      S/L              "
                             "3,334.00\n",
                             "\n      Delivery van  03/15/2025     100%  40,000.00  40,000.00  5 yrs       "
                             "200DB/HY              "
                             "12,800.00\n",
                             "\n  22  Total (lines 14 through 17, line 19 column (g), line 21)               "
                             "        76,271.60\n"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;

    // The per-year totals of 2026 are the same deduction: bonus 4,000 + 20,300; depreciation 2,000 +
    // 19,998 + 3,334 + 3,840 + 9,999.60 + 12,800 = 51,971.60.
    const CliResult totals = RunCli({"book", "totals", book, "--format", "csv"});
    ASSERT_EQ(totals.exitCode, 0) << totals.err;
    EXPECT_NE(totals.out.find("\n2026,24300.00,51971.60,76271.60\n"), std::string::npos) << totals.out;
    EXPECT_EQ(totals.out.substr(0, 40), "tax_year,bonus,depreciation,total\n2018,0");

    // The register of 2026 leaves the lathe of 2027 out.
    const CliResult list = RunCli({"book", "list", book, "--tax-year", "2026", "--format", "json"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(list.out)).object();
    const QJsonArray assets = json[QStringLiteral("assets")].toArray();
    EXPECT_EQ(assets.size(), 9);
    const QJsonObject equipment = assets[4].toObject();
    EXPECT_EQ(equipment[QStringLiteral("assetNumber")].toString(), QStringLiteral("A-5"));
    EXPECT_EQ(equipment[QStringLiteral("depreciationBefore")].toDouble(), 10400);
    EXPECT_EQ(equipment[QStringLiteral("depreciation")].toDouble(), 3840);
    EXPECT_EQ(equipment[QStringLiteral("basisLeft")].toDouble(), 5760);
    EXPECT_EQ(assets[0].toObject()[QStringLiteral("description")].toString(),
              QStringLiteral("Desk, oak \"executive\""));
    EXPECT_EQ(json[QStringLiteral("totals")].toObject()[QStringLiteral("depreciation")].toDouble(), 51971.60);
}

TEST_P(CliBookTest, ABadFileImportsNothingAndListsEveryBadLine) {
    const std::string book = NewBook();
    ASSERT_EQ(RunCli({"book", "create", book, "--name", "Acme", "--year-end-month", "6"}).exitCode, 0);
    const CliResult refused =
        RunCli({"book", "import", book,
                WriteFile("bad.csv", "placed,cost,description\n07/01/2025,100,\"Desk\nin two lines\"\n"
                                     "07/01/2025,0,Pencil\n06/30/2025,1e5,Shelf\n")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "line 4: Cost or Basis requires an amount of at least $1.00.\n"
              "line 5: cost: the amount holds characters other than digits, \"$\", \",\" and \".\".\n"
              "Nothing was imported: 2 lines have errors.\n");
    const CliResult list = RunCli({"book", "list", book, "--format", "csv"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << "only the header: " << list.out;
}

TEST_P(CliBookTest, AddsAndRemovesOneAsset) {
    const std::string book = NewBook();
    ASSERT_EQ(RunCli({"book", "create", book, "--name", "Acme"}).exitCode, 0);
    const CliResult added = RunCli({"book", "add", book, "--type", "3", "--placed", "03/01/2026", "--cost",
                                    "10000", "--asset-number", "T-1", "--note", "=cmd|' /C calc'!A0"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out, "Added asset 1.\n");
    const CliResult list = RunCli({"book", "list", book, "--tax-year", "2026", "--format", "csv"});
    EXPECT_NE(list.out.find(
                  ",\"'=cmd|' /C calc'!A0\",0.00,12/31/2026,2026,0.00,3333.00,3333.00,6667.00,12/31/2029\n"),
              std::string::npos)
        << list.out;
    const CliResult duplicate =
        RunCli({"book", "add", book, "--placed", "03/01/2026", "--cost", "500", "--asset-number", "T-1"});
    EXPECT_EQ(duplicate.exitCode, 1);
    EXPECT_EQ(duplicate.err, "The asset number \"T-1\" is already in the book.\n");
    EXPECT_EQ(RunCli({"book", "remove", book, "1"}).out, "Removed asset 1.\n");
    const CliResult again = RunCli({"book", "remove", book, "1"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "The book has no asset 1.\n");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, CliBookTest, ::testing::Values(TestBackEnd::Sqlite),
                         fiscora::test::BackEndName);
INSTANTIATE_TEST_SUITE_P(Postgres, CliBookTest, ::testing::ValuesIn(fiscora::test::PostgresBackEnds()),
                         fiscora::test::BackEndName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CliBookTest);

// The command line's own refusals: exit status 2 with the reason, or 1 for a book that cannot be had.
TEST(CliBook, RefusesBadCommandLines) {
    QTemporaryDir folder;
    const std::string book = folder.filePath(QStringLiteral("firm.fbook")).toStdString();
    ASSERT_EQ(RunCli({"book", "create", book, "--name", "Acme"}).exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string firstErrorLine;
    };
    const Case cases[] = {
        {{"book"}, 2, "fiscora-cli book: a sub-command is required"},
        {{"book", "lend", book}, 2, "fiscora-cli book: unknown sub-command 'lend'"},
        {{"book", "create", book + "2"}, 2, "fiscora-cli book create: --name NAME is required"},
        {{"book", "create", book + "2", "--name", "A", "--year-end-month", "13"},
         2,
         "fiscora-cli book create: --year-end-month: '13' is not a month (1 to 12)"},
        {{"book", "create", book, "--name", "Again"},
         1,
         "The book \"" + book + "\" already exists; it was left unchanged."},
        {{"book", "add", book, "--cost", "100", "--fiscal-year-end", "12/31/2026"},
         2,
         "fiscora-cli book add: --fiscal-year-end: a book's assets take their fiscal year end from the book"},
        {{"book", "add", book, "--type", "4", "--method", "0", "--placed", "01/05/2026", "--cost", "100"},
         1,
         "The Depreciation Method of this Property Type is fixed to Staright-Line."},
        {{"book", "form4562", book}, 2, "fiscora-cli book form4562: --tax-year T is required"},
        {{"book", "list", book, "--tax-year", "twenty"},
         2,
         "fiscora-cli book list: --tax-year: 'twenty' is not a year (1 to 9999)"},
        {{"book", "list", book, "--format", "xml"},
         2,
         "fiscora-cli book list: --format: unknown format 'xml' (text, csv or json)"},
        {{"book", "remove", book, "first"},
         2,
         "fiscora-cli book remove: 'first' is not an asset id (a whole number from 1)"},
        {{"book", "list", book + ".missing"},
         1,
         "The book \"" + book + ".missing\" cannot be opened: No such file or directory."},
        {{"book", "list", "postgresql://ann:secret@localhost/books"},
         1,
         "A book's connection string may not hold a password: give it in the password file (~/.pgpass), the "
         "service file or PGPASSWORD."},
    };
    for (const Case &c : cases) {
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.firstErrorLine;
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstErrorLine);
    }
}

} // namespace
