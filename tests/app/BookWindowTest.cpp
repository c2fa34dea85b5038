// The asset book window: its commands, driven through the same seams as the main window's.
#include "BookWindow.h"
#include "AmortixMain.h"
#include "Book.h"
#include "BookAssetEntry.h"
#include "BookAssetSortProxy.h"
#include "BookAssetTableModel.h"
#include "BookChart.h"

#include "Form4562Table.h"
#include "MainWindowFixture.h"
#include "MainWindowRun.h"
#include "ModalRunner.h"
#include "NewBookDialog.h"
#include "RecentBooks.h"
#include "SharedBookDialog.h"
#include "StartUpDocument.h"
#include "output/dialogs/FileDialogs.h"
#include "output/dialogs/FoFormSetup.h"
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QScreen>
#include <QValueAxis>

#include <QBarSet>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include <map>

namespace fiscora {
namespace {

AssetRecord Furniture(const std::string &number, const std::string &description, const std::string &placed,
                      Cents cost) {
    AssetRecord record;
    record.assetNumber = number;
    record.description = description;
    record.placedInService = placed;
    record.cost = cost;
    return record;
}

class BookWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The recent books go to a settings file of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           dir.filePath(QStringLiteral("config")));
        QSettings().clear();
        bookFile = dir.filePath(QStringLiteral("fleet.fbook"));
    }

    // A December book holding the assets.
    void MakeBook(const std::vector<AssetRecord> &assets) {
        auto book = Book::Create(bookFile.toStdString(), "Harbor Tools LLC", 12);
        if (!assets.empty())
            book->AddAssets(assets);
    }

    BookWindow &OpenWindow() {
        BookWindow &book = window->OpenBookWindow(bookFile);
        QApplication::processEvents();
        return book;
    }

    // The table's texts as shown, row by row, in the columns asked for.
    std::vector<std::vector<QString>> Shown(BookWindow &book, std::vector<int> columns) {
        std::vector<std::vector<QString>> rows;
        const QAbstractItemModel &model = *book.GrdAssets->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            std::vector<QString> texts;
            for (int column : columns)
                texts.push_back(model.index(row, column).data().toString());
            rows.push_back(texts);
        }
        return rows;
    }

    void SelectRow(BookWindow &book, int row) {
        book.GrdAssets->selectRow(row);
        QApplication::processEvents();
    }

    void EnterAsset(const QString &description, const QString &placed, double cost) {
        window->EdtProperty_Description->setText(description);
        EnterDate(window->EdtDate_Placed_in_Service, placed);
        window->EdtCost_or_Basis->setFocus(Qt::TabFocusReason);
        window->EdtCost_or_Basis->SetValue(cost);
        QTest::keyClick(window->EdtCost_or_Basis, Qt::Key_Tab);
    }

    QTemporaryDir dir;
    QString bookFile;
};

using Row = std::vector<QString>;
using M = BookAssetTableModel;

TEST_F(BookWindowTest, NewBookAsksForItsFileAndDetailsAndNamesItInTheTitle) {
    const TFileDialogRunner previous = InstallFileDialogRunner([&](const TFileDialogRequest &request) {
        EXPECT_EQ(request.Kind, TFileDialogRequest::TKind::Save);
        return std::optional<TFileDialogAnswer>({bookFile, 1});
    });
    {
        const ScopedModalRunner runner(DrivingModalRunner([](QDialog &dialog) {
            auto *details = qobject_cast<NewBookDialog *>(&dialog);
            ASSERT_NE(details, nullptr);
            EXPECT_EQ(details->EdtName->text(), QStringLiteral("fleet"));
            details->EdtName->setText(QStringLiteral("Harbor Tools LLC"));
            details->CbxYearEnd->setCurrentIndex(5); // June
            details->accept();
        }));
        window->ShowBookWindow().NewBookClick();
    }
    InstallFileDialogRunner(previous);
    BookWindow &book = window->ShowBookWindow();
    ASSERT_NE(book.CurrentBook(), nullptr);
    EXPECT_EQ(book.CurrentBook()->Name(), "Harbor Tools LLC");
    EXPECT_EQ(book.CurrentBook()->YearEndMonth(), 6);
    EXPECT_TRUE(book.windowTitle().startsWith(QStringLiteral("Harbor Tools LLC - ")))
        << book.windowTitle().toStdString();
    EXPECT_EQ(RecentBooks(), QStringList{bookFile});
    // The window is one per process.
    EXPECT_EQ(&window->ShowBookWindow(), &book);
    for (const auto &message : messages.messages)
        ADD_FAILURE() << message.text;
}

TEST_F(BookWindowTest, OpenBookKeepsTheLastFiveBooksNewestFirst) {
    QStringList files;
    for (int index = 0; index < 6; ++index) {
        files << dir.filePath(QStringLiteral("book%1.fbook").arg(index));
        Book::Create(files.back().toStdString(), "Book " + std::to_string(index), 12);
    }
    for (const QString &file : files) {
        const TFileDialogRunner previous = InstallFileDialogRunner([&](const TFileDialogRequest &) {
            return std::optional<TFileDialogAnswer>({file, 1});
        });
        window->ShowBookWindow().OpenBookClick();
        InstallFileDialogRunner(previous);
    }
    EXPECT_EQ(window->ShowBookWindow().CurrentBook()->Name(), "Book 5");
    EXPECT_EQ(RecentBooks(), (QStringList{files[5], files[4], files[3], files[2], files[1]}));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(BookWindowTest, OpenSharedBookRefusesAFileNameAndAnUnreadableConnectionString) {
    struct Case {
        QString typed;
        std::string messageStart;
    };
    for (const Case &c : {Case{QStringLiteral("fleet.fbook"), "\"fleet.fbook\" is no connection string"},
                          Case{QStringLiteral("postgresql://u:secret@host/db"), ""}}) {
        messages.messages.clear();
        const ScopedModalRunner runner(DrivingModalRunner([&](QDialog &dialog) {
            auto *shared = qobject_cast<SharedBookDialog *>(&dialog);
            ASSERT_NE(shared, nullptr);
            shared->EdtConnection->setText(c.typed);
            shared->accept();
        }));
        QTest::mouseClick(window->BtnBook, Qt::LeftButton);
        BookWindow &book = window->ShowBookWindow();
        book.ActOpenSharedBook->trigger();
        ASSERT_EQ(messages.messages.size(), 1u) << c.typed.toStdString();
        EXPECT_EQ(messages.messages[0].text.rfind(c.messageStart, 0), 0u) << messages.messages[0].text;
        EXPECT_EQ(book.CurrentBook(), nullptr);
    }
}

TEST_F(BookWindowTest, AddTakesTheMainWindowsInputsWithTheBooksYearEnd) {
    MakeBook({Furniture("7", "Shelving", "01/10/2026", 200000)});
    BookWindow &book = OpenWindow();
    EnterAsset(QStringLiteral("Forklift"), QStringLiteral("03/01/2026"), 12000);
    // The main window's own fiscal year end is not the book's.
    EnterDate(window->EdtFiscal_Year, QStringLiteral("06/30/2026"));
    QTest::mouseClick(book.BtnAdd, Qt::LeftButton);
    for (const auto &message : messages.messages)
        ADD_FAILURE() << message.text;
    const std::vector<AssetRecord> stored = book.CurrentBook()->Assets();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].assetNumber, "8");
    EXPECT_EQ(stored[1].description, "Forklift");
    EXPECT_EQ(stored[1].cost, 1200000);
    ASSERT_NE(book.SelectedAsset(), nullptr);
    EXPECT_EQ(book.SelectedAsset()->id, stored[1].id);
    // 5-year half-year MACRS: 20 % in the first year of a December book.
    EXPECT_EQ(Shown(book, {M::Number, M::InYear}),
              (std::vector<Row>{{"7", "400.00"}, {"8", "2,400.00"}, {"Total", "2,800.00"}}));
}

TEST_F(BookWindowTest, ARefusedAddShowsTheValidationMessageAndStoresNothing) {
    MakeBook({});
    BookWindow &book = OpenWindow();
    EnterAsset(QStringLiteral("Nothing"), QStringLiteral("03/01/2026"), 0);
    QTest::mouseClick(book.BtnAdd, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Cost or Basis requires an amount of at least $1.00.");
    EXPECT_TRUE(book.CurrentBook()->Assets().empty());
    EXPECT_EQ(window->focusWidget(), window->EdtCost_or_Basis);
}

TEST_F(BookWindowTest, UpdateSavesTheMainWindowsInputsAsTheSelectedAsset) {
    MakeBook({Furniture("1", "Desk", "02/01/2026", 100000), Furniture("2", "Lathe", "02/01/2026", 500000)});
    BookWindow &book = OpenWindow();
    SelectRow(book, 1);
    EnterAsset(QStringLiteral("Lathe, rebuilt"), QStringLiteral("02/01/2026"), 6000);
    QTest::mouseClick(book.BtnUpdate, Qt::LeftButton);
    for (const auto &message : messages.messages)
        ADD_FAILURE() << message.text;
    const std::vector<AssetRecord> stored = book.CurrentBook()->Assets();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].assetNumber, "2");
    EXPECT_EQ(stored[1].description, "Lathe, rebuilt");
    EXPECT_EQ(stored[1].cost, 600000);
    EXPECT_EQ(stored[0].description, "Desk");
    EXPECT_EQ(Shown(book, {M::Description, M::Cost}),
              (std::vector<Row>{{"Desk", "1,000.00"}, {"Lathe, rebuilt", "6,000.00"}, {"", "7,000.00"}}));
}

TEST_F(BookWindowTest, DoubleClickLoadsTheAssetIntoTheMainWindowAndDepreciatesIt) {
    AssetRecord truck = Furniture("3", "Delivery van", "05/20/2025", 3500000);
    truck.propertyType = PropertyType::LightTruck;
    MakeBook({Furniture("1", "Desk", "02/01/2026", 100000), truck});
    BookWindow &book = OpenWindow();
    const QModelIndex vanRow = book.GrdAssets->model()->index(1, M::Description);
    ASSERT_EQ(vanRow.data().toString(), QStringLiteral("Delivery van"));
    const QPoint vanPoint = book.GrdAssets->visualRect(vanRow).center();
    QTest::mouseClick(book.GrdAssets->viewport(), Qt::LeftButton, {}, vanPoint);
    QTest::mouseDClick(book.GrdAssets->viewport(), Qt::LeftButton, {}, vanPoint);
    for (const auto &message : messages.messages)
        ADD_FAILURE() << message.text;
    EXPECT_EQ(window->EdtProperty_Description->text(), QStringLiteral("Delivery van"));
    EXPECT_EQ(window->CbxProperty_Type->currentIndex(), static_cast<int>(PropertyType::LightTruck));
    EXPECT_EQ(window->EdtDate_Placed_in_Service->Text(), QStringLiteral("05/20/2025"));
    EXPECT_DOUBLE_EQ(window->EdtCost_or_Basis->Value(), 35000.0);
    EXPECT_EQ(window->EdtFiscal_Year->Text(), QStringLiteral("12/31/2025"));
    EXPECT_FALSE(window->CbxDepreciable_Life->isEnabled()); // a light truck's life is fixed
    EXPECT_TRUE(window->RichEdit->toPlainText().contains(QStringLiteral("35,000.00")))
        << window->RichEdit->toPlainText().toStdString();
}

TEST_F(BookWindowTest, RemoveAsksFirstAndRemovesOnlyOnYes) {
    MakeBook({Furniture("1", "Desk", "02/01/2026", 100000), Furniture("2", "Lathe", "02/01/2026", 500000)});
    BookWindow &book = OpenWindow();
    struct Case {
        int answer;
        std::size_t left;
    };
    for (const Case &c : {Case{kMsgResultNo, 2}, Case{kMsgResultYes, 1}}) {
        MsgBoxRecorder answered(c.answer);
        SelectRow(book, 1);
        QTest::mouseClick(book.BtnRemove, Qt::LeftButton);
        ASSERT_EQ(answered.messages.size(), 1u);
        EXPECT_EQ(answered.messages[0].text, "Remove asset 2 \"Lathe\" from the book?");
        EXPECT_EQ(answered.messages[0].flags, kMsgYesNo | kMsgIconQuestion);
        EXPECT_EQ(book.CurrentBook()->Assets().size(), c.left);
    }
    EXPECT_EQ(Shown(book, {M::Description}), (std::vector<Row>{{"Desk"}, {""}}));
    EXPECT_FALSE(book.BtnRemove->isEnabled()); // nothing selected any more
}

TEST_F(BookWindowTest, SortingKeepsTheTotalsLastAndTheFilterTotalsWhatItShows) {
    MakeBook({Furniture("10", "Oak desk", "02/01/2026", 100000),
              Furniture("9", "Lathe", "02/01/2026", 500000),
              Furniture("100", "Desk lamp", "02/01/2026", 20000)});
    BookWindow &book = OpenWindow();
    struct Case {
        int column;
        Qt::SortOrder order;
        QString filter;
        std::vector<Row> shown; // number and cost
    };
    const Case cases[] = {
        {M::Number,
         Qt::AscendingOrder,
         {},
         {{"9", "5,000.00"}, {"10", "1,000.00"}, {"100", "200.00"}, {"Total", "6,200.00"}}},
        {M::Number,
         Qt::DescendingOrder,
         {},
         {{"100", "200.00"}, {"10", "1,000.00"}, {"9", "5,000.00"}, {"Total", "6,200.00"}}},
        {M::Cost,
         Qt::AscendingOrder,
         {},
         {{"100", "200.00"}, {"10", "1,000.00"}, {"9", "5,000.00"}, {"Total", "6,200.00"}}},
        {M::Cost,
         Qt::DescendingOrder,
         QStringLiteral("DESK"),
         {{"10", "1,000.00"}, {"100", "200.00"}, {"Total", "1,200.00"}}},
        {M::Description, Qt::AscendingOrder, QStringLiteral("nothing like it"), {{"Total", "0.00"}}},
    };
    for (const Case &c : cases) {
        book.EdtFilter->setText(c.filter);
        book.GrdAssets->sortByColumn(c.column, c.order);
        EXPECT_EQ(Shown(book, {M::Number, M::Cost}), c.shown)
            << c.column << " " << c.order << " " << c.filter.toStdString();
    }
}

TEST_F(BookWindowTest, TheTaxYearChoosesTheRegisterAndItsFigures) {
    MakeBook({Furniture("1", "Old press", "07/01/2024", 1000000),
              Furniture("2", "New press", "03/01/2026", 1000000)});
    BookWindow &book = OpenWindow();
    EXPECT_EQ(book.TaxYear(), 2026); // today's
    struct Case {
        int taxYear;
        std::vector<Row> shown; // number, before, in year, accumulated, basis left, done
    };
    const Case cases[] = {
        {2024,
         {{"1", "0.00", "2,000.00", "2,000.00", "8,000.00", ""},
          {"Total", "0.00", "2,000.00", "2,000.00", "8,000.00", ""}}},
        {2026,
         {{"1", "5,200.00", "1,920.00", "7,120.00", "2,880.00", ""},
          {"2", "0.00", "2,000.00", "2,000.00", "8,000.00", ""},
          {"Total", "5,200.00", "3,920.00", "9,120.00", "10,880.00", ""}}},
        {2029,
         {{"1", "9,424.00", "576.00", "10,000.00", "0.00", "Yes"},
          {"2", "7,120.00", "1,152.00", "8,272.00", "1,728.00", ""},
          {"Total", "16,544.00", "1,728.00", "18,272.00", "1,728.00", ""}}},
    };
    for (const Case &c : cases) {
        book.SetTaxYear(c.taxYear);
        EXPECT_EQ(book.TaxYear(), c.taxYear);
        EXPECT_EQ(Shown(book, {M::Number, M::Before, M::InYear, M::Accumulated, M::BasisLeft, M::Done}),
                  c.shown)
            << c.taxYear;
    }
    EXPECT_EQ(book.CbxTaxYear->itemText(0), QStringLiteral("2024"));
    EXPECT_EQ(book.CbxTaxYear->itemText(book.CbxTaxYear->count() - 1), QStringLiteral("2031"));
}

TEST_F(BookWindowTest, AChangeBySomeoneElseIsRefusedAndTheBookReloaded) {
    MakeBook({Furniture("1", "Desk", "02/01/2026", 100000)});
    BookWindow &book = OpenWindow();
    SelectRow(book, 0);
    // Another user of the same book changes the desk after this window loaded it.
    {
        auto other = Book::Open(bookFile.toStdString(), BookAccess::Write);
        AssetRecord desk = other->Assets().front();
        desk.description = "Standing desk";
        other->SaveAsset(desk);
    }
    EnterAsset(QStringLiteral("Desk, mine"), QStringLiteral("02/01/2026"), 1500);
    for (QPushButton *command : {book.BtnUpdate, book.BtnRemove}) {
        MsgBoxRecorder answered(kMsgResultYes);
        SelectRow(book, 0);
        const AssetRecord loaded = *book.SelectedAsset();
        // Seen before reloading: what the other user saved is not yet shown.
        if (command == book.BtnUpdate) {
            EXPECT_EQ(loaded.description, "Desk");
        }
        {
            auto other = Book::Open(bookFile.toStdString(), BookAccess::Write);
            AssetRecord desk = other->Assets().front();
            desk.note = "touched";
            other->SaveAsset(desk);
        }
        QTest::mouseClick(command, Qt::LeftButton);
        ASSERT_FALSE(answered.messages.empty());
        EXPECT_EQ(answered.messages.back().text,
                  "This asset was changed by someone else since you loaded it.");
        ASSERT_EQ(book.CurrentBook()->Assets().size(), 1u);
        EXPECT_EQ(book.CurrentBook()->Assets().front().description, "Standing desk");
        EXPECT_EQ(Shown(book, {M::Description}), (std::vector<Row>{{"Standing desk"}, {""}}));
    }
}

TEST_F(BookWindowTest, BothReportsGoToPdfThroughTheOutputOptions) {
    MakeBook(
        {Furniture("1", "Oak desk", "02/01/2026", 100000), Furniture("2", "Lathe", "05/01/2025", 500000)});
    BookWindow &book = OpenWindow();
    struct Case {
        QAction *action;
        QString file;
        QStringList expected;
    };
    const Case cases[] = {
        {book.ActBookReport,
         dir.filePath(QStringLiteral("book.pdf")),
         {"Harbor Tools LLC", "Oak desk", "Lathe", "6,000.00"}},
        {book.ActForm4562, dir.filePath(QStringLiteral("form.pdf")), {"Harbor Tools LLC", "4562", "2026"}},
    };
    for (const Case &c : cases) {
        int setups = 0;
        const ScopedModalRunner runner(DrivingModalRunner([&](QDialog &dialog) {
            auto *form = qobject_cast<TFoSetupForm *>(&dialog);
            ASSERT_NE(form, nullptr);
            ++setups;
            form->FileRB->click();
            form->cboxFormat->setCurrentIndex(
                form->cboxFormat->findText(QStringLiteral("Adobe Portable Document (PDF)")));
            form->editFileName->setText(c.file);
            form->bbtnOK->click();
        }));
        c.action->trigger();
        EXPECT_EQ(setups, 1);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), c.file, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString &expected : c.expected)
            EXPECT_TRUE(shown.contains(expected))
                << c.file.toStdString() << " lacks " << expected.toStdString();
    }
    for (const auto &message : messages.messages)
        ADD_FAILURE() << message.text;
    EXPECT_EQ(QDir::currentPath() + u'/', window->ExeDir());
}

TEST_F(BookWindowTest, StartingWithABookOpensTheBookWindowOnIt) {
    MakeBook({Furniture("1", "Desk", "02/01/2026", 100000)});
    window.reset(); // start-up makes its own main window
    QString title;
    std::size_t shownAssets = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *book = qobject_cast<BookWindow *>(top); book && book->isVisible()) {
                title = book->windowTitle();
                shownAssets = book->Assets().size();
            }
        QApplication::exit(5);
    });
    const int code = OpenStartUpDocument(ReadStartUpDocument({bookFile}), RunMainWindow);
    EXPECT_EQ(code, 5);
    EXPECT_TRUE(title.startsWith(QStringLiteral("Harbor Tools LLC - "))) << title.toStdString();
    EXPECT_EQ(shownAssets, 1u);
}

TEST_F(BookWindowTest, TheChartAndTheFormLinesFollowTheTaxYear) {
    MakeBook({Furniture("1", "Old press", "07/01/2024", 1000000),
              Furniture("2", "New press", "03/01/2026", 1000000)});
    BookWindow &book = OpenWindow();
    struct Case {
        int taxYear;
        int bar;               // the highlighted one: 2024 is the first
        std::vector<Row> form; // line and amount
    };
    const Case cases[] = {
        {2026,
         2,
         {{"14", "0.00"},
          {"17", "1,920.00"},
          {"19b", "2,000.00"},
          {"21", "0.00"},
          {"22", "3,920.00"},
          {"25", "0.00"},
          {"28", "0.00"}}},
        {2025,
         1,
         {{"14", "0.00"},
          {"17", "3,200.00"},
          {"21", "0.00"},
          {"22", "3,200.00"},
          {"25", "0.00"},
          {"28", "0.00"}}},
    };
    for (const Case &c : cases) {
        book.SetTaxYear(c.taxYear);
        EXPECT_EQ(book.ChtYears->HighlightedBar(), c.bar) << c.taxYear;
        std::vector<Row> form;
        for (int row = 0; row < book.GrdForm4562->rowCount(); ++row)
            form.push_back({book.GrdForm4562->item(row, 0)->text(), book.GrdForm4562->item(row, 2)->text()});
        EXPECT_EQ(form, c.form) << c.taxYear;
    }
    // Bars and line in thousands: 2,000 + 3,200 + 3,920 by the end of 2026.
    ASSERT_GE(book.ChtYears->Deductions()->count(), 3);
    EXPECT_DOUBLE_EQ(book.ChtYears->Deductions()->at(0), 2.0);
    EXPECT_DOUBLE_EQ(book.ChtYears->Deductions()->at(2), 3.92);
    EXPECT_DOUBLE_EQ(book.ChtYears->Accumulated()->at(2).y(), 9.12);
}

// A building's forty-odd years: the years axis names a few of them, each over its own bar, and the
// accumulated amount has a scale of its own, so that the bars do not flatten.
TEST_F(BookWindowTest, TheChartOfABuildingLabelsEveryFifthYearAndScalesTheLineApart) {
    AssetRecord building = Furniture("1", "Warehouse", "03/01/2017", 41200000);
    building.propertyType = PropertyType::NonResidential;
    building.method = DepreciationMethod::StraightLine;
    building.convention = Convention::MidMonth;
    building.life = DepreciableLife::Years39;
    MakeBook({building, Furniture("2", "Press", "07/01/2024", 1000000)});
    BookWindow &book = OpenWindow();
    QChart *chart = book.ChtYears->chart();
    auto *years = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(years, nullptr);
    const int bars = book.ChtYears->Deductions()->count();
    ASSERT_GE(bars, 40);
    const QStringList labels = years->categoriesLabels();
    EXPECT_LE(labels.size(), 12);
    for (const QString &label : labels) {
        EXPECT_EQ(label.toInt() % 5, 0) << label.toStdString();
        // Centred on the bar of its year: 2017 is bar 0.
        const double centre = (years->startValue(label) + years->endValue(label)) / 2;
        EXPECT_DOUBLE_EQ(centre, label.toInt() - 2017) << label.toStdString();
    }
    // The bars are the first series, the line the second.
    ASSERT_EQ(chart->series().size(), 2);
    const QList<QAbstractAxis *> barAxes = chart->series().at(0)->attachedAxes();
    const QList<QAbstractAxis *> lineAxes = book.ChtYears->Accumulated()->attachedAxes();
    ASSERT_EQ(barAxes.size(), 2);
    ASSERT_EQ(lineAxes.size(), 2);
    EXPECT_NE(barAxes[1], lineAxes[1]);
    EXPECT_GE(static_cast<QValueAxis *>(lineAxes[1])->max(), book.ChtYears->Accumulated()->at(bars - 1).y());
}

// The window opens no wider or taller than the screen it is on.
TEST_F(BookWindowTest, TheWindowFitsTheScreen) {
    MakeBook({Furniture("1", "Press", "07/01/2024", 1000000)});
    BookWindow &book = OpenWindow();
    const QRect room = book.screen()->availableGeometry();
    EXPECT_LE(book.width(), room.width());
    EXPECT_LE(book.height(), room.height());
}

} // namespace
} // namespace fiscora
