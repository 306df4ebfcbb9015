#pragma once

#include "core/widgets/dialog_host.h"
#include "features/returns/presentation/credit_note_model.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace quillo {

class NoticeBox;
class ProgressSpinner;

// The voucher of a stored return: a preview of the credit note's printer bytes and a button that
// prints it on the receipt printer. Opened after a return is stored and from the sales history.
class CreditNoteDialog : public QFrame {
    Q_OBJECT
public:
    // Shown through the dialog host above `context`; nobody waits for it to close.
    static void show(QWidget* context, ReturnRecord record);

    CreditNoteDialog(ReturnRecord record, DialogResult<bool> result, QWidget* parent = nullptr);

    CreditNoteModel* model() const { return model_; }

private:
    void render();
    void printed();

    CreditNoteModel* model_;
    DialogResult<bool> result_;
    NoticeBox* failure_;
    QPushButton* print_;
    ProgressSpinner* printing_;
};

}  // namespace quillo
