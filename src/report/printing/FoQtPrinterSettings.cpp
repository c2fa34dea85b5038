#include "report/printing/FoQtPrinterSettings.h"

#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace fiscora {

namespace {
constexpr double kSizeTolerance = 0.02; // inches

// Standard papers by their number. A size alone is ambiguous (US Letter and ANSI A are both 8.5 by 11
// inches), and a printer knows its papers by their standard name.
std::optional<QPageSize::PageSizeId> StandardPageSize(int number) {
    switch (number) {
    case 1:
    case 2:
        return QPageSize::Letter;
    case 3:
        return QPageSize::Tabloid;
    case 4:
        return QPageSize::Ledger;
    case 5:
        return QPageSize::Legal;
    case 7:
        return QPageSize::Executive;
    case 8:
        return QPageSize::A3;
    case 9:
    case 10:
        return QPageSize::A4;
    case 11:
        return QPageSize::A5;
    case 20:
        return QPageSize::Envelope10;
    case 27:
        return QPageSize::EnvelopeDL;
    case 28:
        return QPageSize::EnvelopeC5;
    default:
        return std::nullopt;
    }
}

} // namespace

int PaperNumberForSize(double widthInches, double heightInches) {
    for (const TFoPaperInfo &paper : TFoBaseDevice::PaperTable())
        if (paper.Width > 0 && std::abs(paper.Width - widthInches) < kSizeTolerance &&
            std::abs(paper.Height - heightInches) < kSizeTolerance)
            return paper.Number;
    return 0;
}

void ApplyPageLayoutToPrinter(const TFoDevMode &devMode, QPrinter &printer) {
    QPageSize pageSize;
    if (devMode.PaperSize == 256 && devMode.PaperWidth > 0 && devMode.PaperLength > 0) {
        pageSize = QPageSize(QSizeF(devMode.PaperWidth / 10.0, devMode.PaperLength / 10.0),
                             QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else if (const auto standard = StandardPageSize(devMode.PaperSize)) {
        pageSize = QPageSize(*standard);
    } else {
        double width = 8.5, height = 11.0;
        TFoBaseDevice::PaperSizeInches(devMode.PaperSize, width, height);
        pageSize = QPageSize(QSizeF(width, height), QPageSize::Inch);
    }
    printer.setPageSize(pageSize);
    printer.setPageOrientation(devMode.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void ApplyDevModeToPrinter(const TFoDevMode &devMode, QPrinter &printer) {
    ApplyPageLayoutToPrinter(devMode, printer);
    printer.setCopyCount(std::max<int>(1, devMode.Copies));
    printer.setCollateCopies(devMode.Collate == 1);
    switch (devMode.Duplex) {
    case 2:
        printer.setDuplex(QPrinter::DuplexLongSide);
        break;
    case 3:
        printer.setDuplex(QPrinter::DuplexShortSide);
        break;
    default:
        printer.setDuplex(QPrinter::DuplexNone);
        break;
    }
}

void LoadFromPrinter(TFoPrinterDevice &device, const QPrinter &printer) {
    device.SelectPrinter(printer.printerName(), true);
    const TFoDevMode *current = device.DevMode();
    if (!current)
        return;
    TFoDevMode devMode = *current;
    devMode.Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    const QSizeF inches = printer.pageLayout().pageSize().size(QPageSize::Inch);
    const int number = PaperNumberForSize(inches.width(), inches.height());
    if (number != 0) {
        devMode.PaperSize = std::int16_t(number);
        devMode.PaperWidth = devMode.PaperLength = 0;
    } else {
        const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
        devMode.PaperSize = 256;
        devMode.PaperWidth = std::int16_t(std::lround(mm.width() * 10));
        devMode.PaperLength = std::int16_t(std::lround(mm.height() * 10));
    }
    devMode.Copies = std::int16_t(std::max(1, printer.copyCount()));
    devMode.Collate = printer.collateCopies() ? 1 : 0;
    devMode.Duplex = printer.duplex() == QPrinter::DuplexLongSide    ? 2
                     : printer.duplex() == QPrinter::DuplexShortSide ? 3
                                                                     : 1;
    device.SetDevMode(devMode);
    device.KeepDevMode = true;
}

void SaveToPrinter(TFoPrinterDevice &device, QPrinter &printer) {
    if (device.InvalidPrinter())
        return;
    printer.setPrinterName(device.DeviceName());
    if (const TFoDevMode *devMode = device.DevMode())
        ApplyDevModeToPrinter(*devMode, printer);
}

} // namespace fiscora
