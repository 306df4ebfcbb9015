#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QIcon;
class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace quillo {

// A row of filter chips of which exactly one is selected (a list's "All", "Active", "Expired"…).
// Each chip has a key, which callers filter by, and a label, which people read as written
// (an "&" in it shows). When they do not
// fit, the row scrolls sideways and keeps the selected chip in view.
class ChipRow : public QWidget {
    Q_OBJECT
public:
    struct Chip {
        QString key;
        QString label;
    };

    explicit ChipRow(QWidget* parent = nullptr);

    // Replaces the chips; the first is selected unless the selected key is still among them.
    void setChips(const QList<Chip>& chips);
    QString selectedKey() const { return selected_; }
    // Selects the chip with that key (nothing happens for an unknown key); no signal.
    void setSelectedKey(const QString& key);
    // The chip's button, named "chip_" + key.
    QPushButton* chip(const QString& key) const;
    // Gives a chip a small icon before its label (the tenders' chips).
    void setChipIcon(const QString& key, const QIcon& icon);
    // The chips share the row's whole width instead of standing at their own widths on the
    // left: a few fixed choices (the tenders) that must all show at once.
    void setSharesWidth(bool shares);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A person selected another chip.
    void selectionChanged(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* scroll_;
    QHBoxLayout* row_;
    QButtonGroup* group_;
    QList<QPushButton*> buttons_;
    QString selected_;
    bool sharesWidth_ = false;
};

}  // namespace quillo
