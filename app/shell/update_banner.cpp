/*
 * Shows a card offering a newer program version, with download and dismiss buttons, driven
 * entirely by the checkout header's view model. The constructor builds the widgets and then
 * re-renders on each changed signal of the model. render shows or hides the card and sets the
 * title and the button state from the model. Download runs openDownload through TaskLauncher,
 * which asks the URL opener for the update address and reports a failed opening to the log and,
 * when one is found, a Messenger.
 */
#include "shell/update_banner.h"

#include "core/domain/log.h"
#include "core/platform/url_opener.h"
#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "core/widgets/task_launcher.h"
#include "features/checkout/presentation/checkout_header_view_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

UpdateBanner::UpdateBanner(CheckoutHeaderViewModel& model, std::shared_ptr<UrlOpener> opener,
                           QWidget* parent)
    : QFrame(parent), model_(model), opener_(std::move(opener)) {
    setObjectName(QStringLiteral("updateBanner"));
    setAccessibleName(QStringLiteral("Update notice"));
    setProperty("card", true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    auto* texts = new QVBoxLayout;
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("updateTitle"));
    title_->setAccessibleName(QStringLiteral("Update"));
    title_->setProperty("role", QStringLiteral("body"));
    title_->setWordWrap(true);
    auto* text = new QLabel(QStringLiteral("A newer version of QUILLO Desktop is ready. Download "
                                           "and run the installer to update."),
                            this);
    text->setProperty("role", QStringLiteral("hint"));
    text->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(text);
    row->addLayout(texts, 1);
    download_ = new QPushButton(QStringLiteral("Download Update"), this);
    download_->setObjectName(QStringLiteral("downloadUpdateButton"));
    download_->setProperty("variant", QStringLiteral("filled"));
    connect(download_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, download_, &UpdateBanner::openDownload, "open update download");
    });
    row->addWidget(download_);
    auto* dismiss = new QPushButton(this);
    dismiss->setObjectName(QStringLiteral("dismissUpdateButton"));
    dismiss->setProperty("variant", QStringLiteral("icon"));
    dismiss->setIcon(LineIcons::close(AppTheme::lightTheme().hint));
    dismiss->setToolTip(QStringLiteral("Dismiss"));
    dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    // Dismissing only tells the model; the card itself changes only through render.
    connect(dismiss, &QPushButton::clicked, this, [this] { model_.dismissUpdate(); });
    row->addWidget(dismiss);

    connect(&model_, &CheckoutHeaderViewModel::changed, this, &UpdateBanner::render);
    // Rendered once now, since the connection only reacts to later changes.
    render();
}

void UpdateBanner::render() {
    setVisible(model_.showsUpdate());
    title_->setText(model_.updateTitle());
    download_->setEnabled(model_.canDownload());
}

QCoro::Task<> UpdateBanner::openDownload() {
    // The banner can be destroyed while the opener runs, so self is checked after the await before
    // this is used again.
    QPointer<UpdateBanner> self(this);
    // Only a web address with a host goes to the desktop; anything else is ignored.
    const std::optional<QUrl> target =
        CheckoutHeaderViewModel::downloadTarget(model_.updateUrl().value_or(QString()));
    if (!target || !opener_) co_return;
    const QString address = target->toString();
    auto opening = opener_->open(address);
    const UrlOpener::Outcome outcome = co_await opening;
    // An exit code of 0 counts as opened. Any other code logs the opener's error output and, when
    // a Messenger is found for this widget, shows the address for the user to visit by hand.
    if (!self || outcome.exitCode == 0) co_return;
    qCWarning(lcQuillo).noquote() << "The update address could not be opened:"
                                  << outcome.errorOutput;
    if (Messenger* messenger = Messenger::of(this))
        messenger->showMessage(QStringLiteral("Visit ") + address +
                               QStringLiteral(" to download the update."));
}

}  // namespace quillo
