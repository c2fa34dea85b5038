#pragma once

#include "report/devices/FoPrinterDevice.h"

#include <memory>

class QPrinter;

namespace fiscora {

// A print job on a Qt printer.
class TFoQtPrinterJob : public TFoPrinterJob {
public:
    explicit TFoQtPrinterJob(std::unique_ptr<QPrinter> printer);
    ~TFoQtPrinterJob() override;

    void ApplyDevMode(const TFoDevMode &devMode, bool pageLayoutOnly) override;
    void SetTitle(const QString &title) override;
    void SetOutputFile(const QString &name) override;
    int Resolution() const override;
    QPaintDevice *PaintDevice() override;
    void NewPage() override;
    void Abort() override;

private:
    std::unique_ptr<QPrinter> FPrinter;
};

} // namespace fiscora
