#pragma once

#include "features/settings/presentation/models/settings_form_buffer.h"

#include <QIcon>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace quillo {

class SettingsScreenViewModel;

// The pieces every settings tab is made of, in one place: section headers, cards, text fields,
// switches, field pairs and the scrolling form list. Controls bound to a buffer key follow the
// buffer when it changes and write into it (and mark the form changed) when a person edits them;
// an edit never makes a control again, so focus and cursor stay where they are.
class SettingsForm {
public:
    enum class Keyboard { text, wholeNumber, decimal };
    struct FieldOptions {
        Keyboard keyboard = Keyboard::text;
        int lines = 1;
        bool readOnly = false;
    };

    // An icon in a tinted square, a bold title and a grey subtitle beneath.
    static QWidget* sectionHeader(const QIcon& icon, const QString& title, const QString& subtitle);
    // A white rounded card with a thin border; `column` receives its layout.
    static QFrame* card(QVBoxLayout** column);
    // A divider line inside a card.
    static QFrame* divider();
    // The caption over a group of controls, in the field-label style.
    static QLabel* caption(const QString& text);
    // A small spinner at the start of the button, hidden; shown in place of the icon while the
    // button's work runs.
    static QWidget* buttonSpinner(QPushButton* button, const QColor& colour);
    // Shows number choices in a drop-down (refilled only when they changed) with `current`
    // selected, and names it `prefix` + current, so a value loaded from outside replaces the
    // shown choice.
    static void showNumberChoices(QComboBox* box, const QList<int>& choices, int current,
                                  const std::function<QString(int)>& label, const QString& prefix);
};

// A small grey label over an outlined field bound to one text key. The label is also the field's
// accessible name; the field's object name is the key's name in the configuration.
class SettingsTextField : public QWidget {
    Q_OBJECT
public:
    SettingsTextField(SettingsScreenViewModel* model, SettingsFormBuffer::Text key,
                      const QString& objectName, const QString& label, const QString& hint,
                      SettingsForm::FieldOptions options = {}, QWidget* parent = nullptr);

    QWidget* editor() const;
    void setReadOnly(bool readOnly);

private:
    void follow();

    SettingsScreenViewModel* model_;
    SettingsFormBuffer::Text key_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
};

// A title with a subtitle beneath and a switch at the end, bound to one switch key; a press
// anywhere on the row turns the switch. Extra controls (a "Test Beep" button) can be put at the
// end of the title line.
class SettingsSwitchRow : public QWidget {
    Q_OBJECT
public:
    SettingsSwitchRow(SettingsScreenViewModel* model, SettingsFormBuffer::Switch key,
                      const QString& objectName, const QString& title, const QString& subtitle,
                      QWidget* parent = nullptr);

    QCheckBox* toggle() const { return toggle_; }
    void setSubtitle(const QString& subtitle);
    void addToTitleLine(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SettingsScreenViewModel* model_;
    SettingsFormBuffer::Switch key_;
    QCheckBox* toggle_;
    QLabel* subtitle_;
    QBoxLayout* titleLine_;
};

// Two fields side by side with a gap from 560 pixels of width, stacked below that.
class SettingsFieldPair : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 560;

    SettingsFieldPair(QWidget* first, QWidget* second, int firstStretch = 1, int secondStretch = 1,
                      QWidget* parent = nullptr);
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* layout_;
};

// The scrolling column of one tab: blocks of a section header and its card. The side margin is
// the larger of 32 pixels (20 below 600) and half of what the width exceeds 900 by, so the
// content stays at most 900 pixels wide and centred.
class SettingsFormList : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsFormList(QWidget* parent = nullptr);

    static int sideMargin(int width);
    void addBlock(const QIcon& icon, const QString& title, const QString& subtitle, QWidget* card);
    void addWidget(QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* column_;
};

}  // namespace quillo
