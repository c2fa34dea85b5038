#include "report/printing/FoQtPrinterJob.h"

#include "report/printing/FoQtPrinterSettings.h"

#include <QPrinter>

namespace fiscora {

TFoQtPrinterJob::TFoQtPrinterJob(std::unique_ptr<QPrinter> printer) : FPrinter(std::move(printer)) {}

TFoQtPrinterJob::~TFoQtPrinterJob() = default;

void TFoQtPrinterJob::ApplyDevMode(const TFoDevMode &devMode, bool pageLayoutOnly) {
    if (pageLayoutOnly)
        ApplyPageLayoutToPrinter(devMode, *FPrinter);
    else
        ApplyDevModeToPrinter(devMode, *FPrinter);
}

void TFoQtPrinterJob::SetTitle(const QString &title) {
    FPrinter->setDocName(title);
}

void TFoQtPrinterJob::SetOutputFile(const QString &name) {
    FPrinter->setOutputFileName(name);
}

int TFoQtPrinterJob::Resolution() const {
    return FPrinter->resolution();
}

QPaintDevice *TFoQtPrinterJob::PaintDevice() {
    return FPrinter.get();
}

void TFoQtPrinterJob::NewPage() {
    FPrinter->newPage();
}

void TFoQtPrinterJob::Abort() {
    FPrinter->abort();
}

} // namespace fiscora
