#pragma once

#include "features/settings/presentation/settings_form.h"

#include <qcoro/qcorotask.h>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

namespace quillo {

class SettingsTextField;

// "Receipt & Print": the texts printed on receipts, the paper width, the return window, the three
// receipt switches and this till's printer and cash drawer, which it can find and try before
// they are saved. Blocks of one connection only show or hide, so an edit never rebuilds a field.
class ReceiptAndPrintTab : public SettingsFormList {
    Q_OBJECT
public:
    explicit ReceiptAndPrintTab(SettingsScreenViewModel* model, QWidget* parent = nullptr);

private:
    QWidget* textsCard();
    QWidget* preferencesCard();
    QWidget* printerCard();
    void follow();
    void showFoundPrinters();
    QCoro::Task<> discover();
    QCoro::Task<> printTest();

    SettingsScreenViewModel* model_;
    QList<QPushButton*> paperSegments_;
    QList<QPushButton*> pinSegments_;
    QComboBox* connection_ = nullptr;
    QWidget* nameBlock_ = nullptr;
    SettingsTextField* windowsName_ = nullptr;
    SettingsTextField* cupsName_ = nullptr;
    QPushButton* find_ = nullptr;
    QWidget* findSpinner_ = nullptr;
    QWidget* chips_ = nullptr;
    QStringList chipNames_;
    QLabel* windowsNote_ = nullptr;
    QWidget* networkBlock_ = nullptr;
    QWidget* drawerBlock_ = nullptr;
    QPushButton* testPrint_ = nullptr;
    QWidget* testSpinner_ = nullptr;
};

}  // namespace quillo
