#pragma once

#include "core/domain/message_kind.h"
#include "core/sync/sync_models.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace quillo {

// The rules of the selling screen's top bar and of the update notice: the width classes, the sync
// and scanner badges, the shift chip's text, which quick buttons show, and when the notice of a
// new program version shows. The dismissed version lives only in memory.
class CheckoutHeaderViewModel : public QObject {
    Q_OBJECT
public:
    enum class Width { narrow, compact, wide };
    enum class QuickButtons { none, icons, labelled };

    struct Badge {
        QString label;
        MessageKind tone;
    };

    static constexpr int kNarrowBelow = 900;
    static constexpr int kWideFrom = 1450;
    static constexpr int kQuickIconsFrom = 1200;

    explicit CheckoutHeaderViewModel(QObject* parent = nullptr);

    static Width widthClass(int width);
    static QuickButtons quickButtons(int width);
    static Badge syncBadge(const SyncStatusSnapshot& snapshot);
    // The web address of an update as the desktop may open it: http or https with a host; none
    // for anything else.
    static std::optional<QUrl> downloadTarget(const QString& address);

    // What the chip knows of the register shift; unread when its live read failed, whatever
    // was read before.
    enum class Shift { none, open, unread };

    // The shift chip's text; the amount is the opening float as naira text.
    static QString shiftChipText(Shift shift, const QString& floatText, Width width);
    // What a press of the shift chip does. Only an open shift's chip is a menu: while the shift
    // cannot be read, the menu of the shift read before would act on a shift that may be closed,
    // so a press reads it again instead.
    enum class ShiftPress { openMenu, openShift, readAgain };
    struct ShiftChipAction {
        ShiftPress press;
        // What the press does, in words, for the tooltip and for screen readers.
        QString tooltip;
        QString description;
    };
    static ShiftChipAction shiftChipAction(Shift shift);

    void setSyncStatus(SyncStatusSnapshot snapshot);
    const SyncStatusSnapshot& syncStatus() const { return sync_; }

    void setLastScan(QString code);
    const std::optional<QString>& lastScan() const { return lastScan_; }
    QString scannerTooltip() const;
    QString scannerLabel(Width width) const;

    void setAnnouncedUpdate(std::optional<QString> version, std::optional<QString> url);
    bool showsUpdate() const;
    QString updateTitle() const;
    bool canDownload() const;
    const std::optional<QString>& updateUrl() const { return updateUrl_; }
    // Hides the notice until another version is announced.
    void dismissUpdate();

signals:
    void changed();

private:
    SyncStatusSnapshot sync_;
    std::optional<QString> lastScan_;
    std::optional<QString> updateVersion_;
    std::optional<QString> updateUrl_;
    std::optional<QString> dismissedVersion_;
};

}  // namespace quillo
