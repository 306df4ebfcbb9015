/*
 * Converts printer settings to and from JSON and checks them. fromJson reads each key with its own
 * helper. A text or boolean key of the wrong kind throws FormatError, while a missing key, a null,
 * an unknown connection name or a non-integer port falls back to a default. isConfigured answers
 * quietly whether the settings can be used, and validate throws the message a user should see.
 * description and the two name functions give the texts shown elsewhere.
 */
#include "core/hardware/printer_settings.h"

#include "core/domain/errors.h"

#include <limits>

namespace quillo {
namespace {

using Json = nlohmann::ordered_json;

// For "host": 5 this gives: Printer setting "host" must be a text, not number.
QString kindError(const char* key, const char* expected, const Json& found) {
    return QStringLiteral("Printer setting \"%1\" must be %2, not %3.")
        .arg(QLatin1String(key), QLatin1String(expected), QLatin1String(found.type_name()));
}

// Missing and null read as absent; any other kind than a text is refused.
std::optional<QString> optionalText(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw FormatError(kindError(key, "a text", *it));
    return QString::fromStdString(it->get<std::string>());
}

// Names match printerConnectionName exactly and case-sensitively, so "Network" or an absent key
// gives none.
PrinterConnection connectionNamed(const std::optional<QString>& name) {
    if (name) {
        for (const PrinterConnection c : kPrinterConnections)
            if (printerConnectionName(c) == *name) return c;
    }
    return PrinterConnection::none;
}

// Only whole numbers count as a port. One beyond the range of int is kept out of range rather
// than wrapped, so it still fails validation instead of turning into some other valid port.
int portFrom(const Json& object) {
    const auto it = object.find("port");
    // A missing port, a fraction such as 9100.5 or a text such as "9100" all give the default
    // port.
    if (it == object.end() || !it->is_number_integer()) return PrinterSettings::kDefaultPort;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        // For example, 4294967296 is clamped to the largest int, which isPortInRange rejects.
        return value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::numeric_limits<int>::max()
                   : static_cast<int>(value);
    }
    const auto value = it->get<std::int64_t>();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    // A negative port keeps its value: -1 stays -1 and fails the 1 to 65535 check.
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool openDrawerFrom(const Json& object) {
    const auto it = object.find("openDrawerOnCash");
    // Absent or null means open the drawer on cash sales.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_boolean()) throw FormatError(kindError("openDrawerOnCash", "a boolean", *it));
    return it->get<bool>();
}

// Pin 5 is the only alternative wiring; every other value means the usual pin 2.
int drawerPinFrom(const Json& object) {
    const auto it = object.find("drawerPin");
    // Only a stored 1 selects pin 5; 0, 2, a text or a missing key all give 0.
    return it != object.end() && *it == 1 ? 1 : 0;
}

// A name or host made only of blanks counts as missing.
bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

bool isPortInRange(int port) {
    return port >= 1 && port <= 65535;
}

}  // namespace

QString printerConnectionName(PrinterConnection connection) {
    switch (connection) {
        case PrinterConnection::none:
            return QStringLiteral("none");
        case PrinterConnection::windows:
            return QStringLiteral("windows");
        case PrinterConnection::network:
            return QStringLiteral("network");
        case PrinterConnection::cups:
            return QStringLiteral("cups");
    }
    // Reached only for a value outside the enumerators, which reads as none.
    return QStringLiteral("none");
}

QString printerConnectionLabel(PrinterConnection connection) {
    switch (connection) {
        case PrinterConnection::none:
            return QStringLiteral("Not configured");
        case PrinterConnection::windows:
            return QStringLiteral("Windows printer (USB)");
        case PrinterConnection::network:
            return QStringLiteral("Network printer (IP)");
        case PrinterConnection::cups:
            return QStringLiteral("CUPS queue (dev only)");
    }
    return QStringLiteral("Not configured");
}

PrinterSettings::PrinterSettings(PrinterConnection connection, QString printerName, QString host,
                                 int port, bool openDrawerOnCash, int drawerPin)
    : connection_(connection),
      printerName_(std::move(printerName)),
      host_(std::move(host)),
      port_(port),
      openDrawerOnCash_(openDrawerOnCash),
      drawerPin_(drawerPin) {}

// Writes each field under the key fromJson reads, so with a pin of 0 or 1 a round trip gives back
// the same settings.
nlohmann::ordered_json PrinterSettings::toJson() const {
    Json json = Json::object();
    json["connection"] = printerConnectionName(connection_).toStdString();
    json["printerName"] = printerName_.toStdString();
    json["host"] = host_.toStdString();
    json["port"] = port_;
    json["openDrawerOnCash"] = openDrawerOnCash_;
    json["drawerPin"] = drawerPin_;
    return json;
}

PrinterSettings PrinterSettings::fromJson(const nlohmann::ordered_json& value) {
    // Any non-object, null and arrays included, yields the default settings rather than an error.
    if (!value.is_object()) return PrinterSettings();
    // Keys are read one after another, so the first malformed one decides which error is thrown.
    const PrinterConnection connection = connectionNamed(optionalText(value, "connection"));
    QString printerName = optionalText(value, "printerName").value_or(QString());
    QString host = optionalText(value, "host").value_or(QString());
    const int port = portFrom(value);
    const bool openDrawer = openDrawerFrom(value);
    return PrinterSettings(connection, std::move(printerName), std::move(host), port, openDrawer,
                           drawerPinFrom(value));
}

bool PrinterSettings::isConfigured() const {
    switch (connection_) {
        case PrinterConnection::none:
            return false;
        case PrinterConnection::windows:
        case PrinterConnection::cups:
            return !isBlank(printerName_);
        case PrinterConnection::network:
            // A network printer needs a non-blank host and a port from 1 to 65535; the pin is not
            // checked here.
            return !isBlank(host_) && isPortInRange(port_);
    }
    return false;
}

QString PrinterSettings::description() const {
    switch (connection_) {
        case PrinterConnection::none:
            break;
        case PrinterConnection::windows:
        case PrinterConnection::cups:
            // Trimmed so that blanks around a typed name do not show.
            return printerName_.trimmed();
        case PrinterConnection::network:
            return host_.trimmed() + QLatin1Char(':') + QString::number(port_);
    }
    return QStringLiteral("No printer configured");
}

void PrinterSettings::validate() const {
    switch (connection_) {
        case PrinterConnection::none:
            break;
        case PrinterConnection::windows:
        case PrinterConnection::cups:
            if (isBlank(printerName_))
                throw ArgumentError(
                    QStringLiteral("Choose the receipt printer for this terminal."));
            break;
        case PrinterConnection::network:
            if (isBlank(host_))
                throw ArgumentError(QStringLiteral("Enter the receipt printer IP address."));
            if (!isPortInRange(port_))
                throw ArgumentError(QStringLiteral("Printer port must be between 1 and 65535."));
            break;
    }
    // Checked for every connection, none included, so a pin outside 0 and 1 fails even with no
    // printer.
    if (drawerPin_ != 0 && drawerPin_ != 1)
        throw ArgumentError(QStringLiteral("Cash drawer pin must be pin 2 or pin 5."));
}

PrinterSettings PrinterSettings::copyWith(std::optional<QString> host,
                                          std::optional<QString> printerName) const {
    // Only the fields passed change: an empty optional keeps the old value, while an empty string
    // replaces it.
    PrinterSettings copy = *this;
    if (host) copy.host_ = std::move(*host);
    if (printerName) copy.printerName_ = std::move(*printerName);
    return copy;
}

size_t qHash(const PrinterSettings& settings, size_t seed) noexcept {
    // Hashes every stored field, in the constructor's order.
    return qHashMulti(seed, static_cast<int>(settings.connection()), settings.printerName(),
                      settings.host(), settings.port(), settings.openDrawerOnCash(),
                      settings.drawerPin());
}

}  // namespace quillo
