#pragma once

#include <QHashFunctions>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>

namespace quillo {

// How this terminal reaches its receipt printer; stored in the configuration by its name.
enum class PrinterConnection { none, windows, network, cups };

inline constexpr std::array<PrinterConnection, 4> kPrinterConnections = {
    PrinterConnection::none, PrinterConnection::windows, PrinterConnection::network,
    PrinterConnection::cups};

// The stored name: "none", "windows", "network" or "cups".
QString printerConnectionName(PrinterConnection connection);
// The text the settings screen shows for the connection.
QString printerConnectionLabel(PrinterConnection connection);

// How this terminal reaches its receipt printer and how its cash drawer is wired.
// An immutable value; the default-constructed one is what a store holds before setup.
class PrinterSettings {
public:
    static constexpr int kDefaultPort = 9100;

    PrinterSettings() = default;
    explicit PrinterSettings(PrinterConnection connection, QString printerName = {},
                             QString host = {}, int port = kDefaultPort,
                             bool openDrawerOnCash = true, int drawerPin = 0);

    PrinterConnection connection() const { return connection_; }
    // The Windows printer or CUPS queue name.
    const QString& printerName() const { return printerName_; }
    // The address of a network printer.
    const QString& host() const { return host_; }
    int port() const { return port_; }
    bool openDrawerOnCash() const { return openDrawerOnCash_; }
    // The drawer-kick connector: 0 is pin 2, 1 is pin 5.
    int drawerPin() const { return drawerPin_; }

    nlohmann::ordered_json toJson() const;
    // Anything but a JSON object gives the default settings. A value of the wrong kind under
    // "connection", "printerName", "host" or "openDrawerOnCash" throws FormatError.
    static PrinterSettings fromJson(const nlohmann::ordered_json& value);

    bool isConfigured() const;
    // For the test page and status lines.
    QString description() const;
    // Throws ArgumentError with the first problem found; returns normally otherwise.
    void validate() const;

    PrinterSettings copyWith(std::optional<QString> host,
                             std::optional<QString> printerName = std::nullopt) const;

    // Texts compare exactly, untrimmed: the hardware service rebuilds its transport on any change.
    friend bool operator==(const PrinterSettings&, const PrinterSettings&) = default;

private:
    PrinterConnection connection_ = PrinterConnection::none;
    QString printerName_;
    QString host_;
    int port_ = kDefaultPort;
    bool openDrawerOnCash_ = true;
    int drawerPin_ = 0;
};

size_t qHash(const PrinterSettings& settings, size_t seed = 0) noexcept;

}  // namespace quillo
