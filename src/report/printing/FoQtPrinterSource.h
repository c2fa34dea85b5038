#pragma once

#include "report/devices/FoPrinterDevice.h"

namespace fiscora {

// Printing services through Qt PrintSupport (CUPS on this platform).
class TFoQtPrinterSource : public TFoPrinterSource {
public:
    std::vector<TFoDeviceItem> Printers() override;
    QString DefaultPrinter() override;
    std::optional<TFoDevMode> OpenDevMode(const TFoDeviceItem &item) override;
    TFoPrinterCaps Capabilities(const TFoDeviceItem &item, const TFoDevMode &devMode) override;
    QStringList Fonts(const TFoDeviceItem &item) override;
    bool SendRaw(const TFoDeviceItem &item, const QString &title, const QByteArray &data) override;
    std::unique_ptr<TFoPrinterJob> CreateJob(const TFoDeviceItem &item) override;
};

// Makes the system's printers those of the process's printer device; called once at start, before
// anything asks for that device.
void InstallQtPrinterSource();

} // namespace fiscora
