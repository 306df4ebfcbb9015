#include "support/look_checks.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/literal_caption.h"
#include "core/widgets/messenger.h"
#include "core/widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillo::test {

namespace {

constexpr int kSmallestText = 12;
constexpr int kCentreTolerance = 2;

QString nameOf(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
    return name;
}

QString shownText(const QString& text) {
    return shownCaption(text);
}

// A single "&" (not one of a doubled pair) marks a shortcut letter and is not shown.
bool losesAnAmpersand(const QString& text) {
    return text.contains(u'&') &&
           shownCaption(text) != QString(text).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

bool readsAsRichText(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The part of `w` that shows inside `root` once every parent (a scroll area's viewport, a
// clipped panel) has cut it.
QRect shownRect(const QWidget* w, const QWidget* root) {
    QRect shown(w->mapTo(root, QPoint(0, 0)), w->size());
    for (const QWidget* up = w->parentWidget(); up && up != root; up = up->parentWidget())
        shown &= QRect(up->mapTo(root, QPoint(0, 0)), up->size());
    return shown & root->rect();
}

bool showing(const QWidget* w, const QWidget* root) {
    return w->isVisibleTo(root) && !shownRect(w, root).isEmpty();
}

// The widgets a press reaches now: those of the top open dialog, or the whole window.
const QWidget* pressScope(const QWidget& root) {
    for (const DialogHost* host : root.findChildren<DialogHost*>())
        if (const DialogRoute* route = host->topRoute(); route && route->content())
            return route->content();
    return &root;
}

int pushButtonRoom(const QPushButton* button, int& needed) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    needed = button->fontMetrics().horizontalAdvance(shownText(button->text()));
    if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
    return contents.width();
}

void checkDialogsAt(const QWidget& root, const QString& where, QStringList& findings) {
    for (const DialogHost* host : root.findChildren<DialogHost*>()) {
        for (const DialogRoute* route : host->routes()) {
            const QWidget* panel = route->content();
            if (!panel || !panel->isVisibleTo(&root)) continue;
            const QRect box(panel->mapTo(&root, QPoint(0, 0)), panel->size());
            const QRect window = root.rect();
            if (!window.contains(box))
                findings << QStringLiteral("dialog %1 at %2 leaves the window (%3,%4 %5x%6)")
                                .arg(nameOf(panel), where)
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height());
            const QRect area(route->mapTo(&root, QPoint(0, 0)), route->size());
            const int dx = qAbs((box.left() + box.right()) - (area.left() + area.right())) / 2;
            const int dy = qAbs((box.top() + box.bottom()) - (area.top() + area.bottom())) / 2;
            // The barrier dims all that lies under the dialog; an undimmed strip reads as a
            // page still in reach.
            const QRegion undimmed = QRegion(window) - QRegion(area & window);
            if (route->isVisibleTo(&root) && !undimmed.isEmpty()) {
                const QRect strip = undimmed.boundingRect();
                findings << QStringLiteral(
                                "dialog %1 at %2 leaves %3,%4 %5x%6 of the window undimmed")
                                .arg(nameOf(panel), where)
                                .arg(strip.x())
                                .arg(strip.y())
                                .arg(strip.width())
                                .arg(strip.height());
            }
            if (dx > kCentreTolerance || dy > kCentreTolerance)
                findings << QStringLiteral(
                                "dialog %1 at %2 is %3 px across and %4 px down off "
                                "centre")
                                .arg(nameOf(panel), where)
                                .arg(dx)
                                .arg(dy);
        }
    }
}

QString boxText(const QRect& box) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

// Where each visible widget outside the bar lies in the window.
QHash<const QWidget*, QRect> placesOutside(const QWidget& root, const QWidget* bar) {
    QHash<const QWidget*, QRect> places;
    for (const QWidget* w : root.findChildren<QWidget*>())
        if (w != bar && !bar->isAncestorOf(w) && w->isVisibleTo(&root))
            places.insert(w, QRect(w->mapTo(&root, QPoint(0, 0)), w->size()));
    return places;
}

int channelGap(QRgb a, QRgb b) {
    return std::max(
        {qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
}

// How far a pixel lies from the ground towards the ink (1: the ink itself), or 0 when it is
// another colour altogether (an icon, a border).
double inkShare(QRgb pixel, QRgb ground, QRgb ink) {
    const int d[3] = {qRed(ink) - qRed(ground), qGreen(ink) - qGreen(ground),
                      qBlue(ink) - qBlue(ground)};
    const int p[3] = {qRed(pixel) - qRed(ground), qGreen(pixel) - qGreen(ground),
                      qBlue(pixel) - qBlue(ground)};
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (length == 0) return 1;
    const double share = (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length;
    for (int c = 0; c < 3; ++c)
        if (qAbs(p[c] - share * d[c]) > 24) return 0;
    return share;
}

// A run of text as a widget drew it: its words, the pen, and where it went in the widget.
struct DrawnText {
    const QWidget* widget;
    QString text;
    QColor ink;
    QRectF box;
    QFont font;
};

// A paint engine that draws nothing and keeps every run of text handed to it, with the pen it
// was drawn in: the widget's own word for the colour of its text, whatever drew it (the style
// sheet, a palette, a delegate).
class TextRecordingEngine final : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    const QWidget* painting = nullptr;
    QList<DrawnText> drawn;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen) pen_ = state.pen();
        if (state.state() & DirtyTransform) transform_ = state.transform();
        if (state.state() & DirtyOpacity) opacity_ = state.opacity();
    }
    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        if (!painting || item.width() <= 0) return;
        QColor ink = pen_.color();
        ink.setAlphaF(ink.alphaF() * opacity_);
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(),
                         item.ascent() + item.descent());
        drawn.append({painting, item.text(), ink, transform_.mapRect(box), item.font()});
    }

private:
    QPen pen_;
    QTransform transform_;
    qreal opacity_ = 1.0;
};

// The device the widgets are rendered on for the recording: the window's size and resolution,
// so fonts and layouts come out as on screen.
class TextRecorder final : public QPaintDevice {
public:
    explicit TextRecorder(const QWidget& like) : like_(like) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    TextRecordingEngine& engine() { return engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return like_.width();
            case PdmHeight:
                return like_.height();
            case PdmWidthMM:
                return like_.widthMM();
            case PdmHeightMM:
                return like_.heightMM();
            case PdmNumColors:
                return like_.colorCount();
            case PdmDepth:
                return like_.depth();
            case PdmDpiX:
                return like_.logicalDpiX();
            case PdmDpiY:
                return like_.logicalDpiY();
            case PdmPhysicalDpiX:
                return like_.physicalDpiX();
            case PdmPhysicalDpiY:
                return like_.physicalDpiY();
            case PdmDevicePixelRatio:
                return qRound(like_.devicePixelRatio());
            case PdmDevicePixelRatioScaled:
                return qRound(like_.devicePixelRatio() * devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(m);
        }
    }

private:
    const QWidget& like_;
    mutable TextRecordingEngine engine_;
};

// The widget that shows at `at` (in `w`'s coordinates): the last child on top, whether or not
// it takes the mouse.
const QWidget* topmostAt(const QWidget* w, QPoint at) {
    const QObjectList& kids = w->children();
    for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
        const auto* child = qobject_cast<const QWidget*>(*it);
        if (!child || child->isWindow() || child->isHidden() || !child->geometry().contains(at))
            continue;
        return topmostAt(child, at - child->pos());
    }
    return w;
}

bool inWindowOf(const QWidget* w, const QWidget* root) {
    for (const QWidget* up = w; up && up != root; up = up->parentWidget())
        if (up->isWindow()) return false;
    return true;
}

// A placeholder is pale on purpose: the field shows it only while it is empty.
bool showsPlaceholder(const QWidget* w) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text().isEmpty();
    // A text box draws its placeholder on its viewport.
    if (const auto* box =
            w->parentWidget() ? qobject_cast<const QPlainTextEdit*>(w->parentWidget()) : nullptr)
        return box->document()->isEmpty();
    return false;
}

// A view's row or cell that takes no press (a day outside a calendar's limits) is disabled
// text, as a disabled control's is.
bool inDisabledItem(const QWidget* w, QPoint at) {
    const auto* view = qobject_cast<const QAbstractItemView*>(w->parentWidget());
    if (!view || view->viewport() != w) return false;
    const QModelIndex index = view->indexAt(at);
    return index.isValid() && !(index.flags() & Qt::ItemIsEnabled);
}

QString ownerName(const QWidget* w) {
    // A delegate paints on a view's viewport: the view is the control a person sees.
    if (w->objectName() == QLatin1String("qt_scrollarea_viewport") && w->parentWidget())
        return nameOf(w->parentWidget());
    return nameOf(w);
}

QString shownWords(const DrawnText& run) {
    QString text = run.text.simplified();
    if (text.isEmpty()) {
        if (const auto* label = qobject_cast<const QLabel*>(run.widget)) text = label->text();
        if (const auto* edit = qobject_cast<const QLineEdit*>(run.widget)) text = edit->text();
    }
    return text.simplified().left(48);
}

// Every run of text the widgets draw, each widget alone (its children are widgets of the list
// or not at all), laid out as on `root`'s screen.
QList<DrawnText> textDrawnBy(const QWidget& root, const QList<QWidget*>& widgets) {
    TextRecorder recorder(root);
    QPainter painter(&recorder);
    for (QWidget* w : widgets) {
        recorder.engine().painting = w;
        w->render(&painter, QPoint(0, 0), QRegion(), QWidget::RenderFlags());
    }
    recorder.engine().painting = nullptr;
    painter.end();
    return recorder.engine().drawn;
}

// Where a run of text shows in `root`, once its widget's scrolling parents have cut it.
QRect shownBox(const DrawnText& run, const QWidget& root) {
    const QPoint offset = run.widget->mapTo(&root, QPoint(0, 0));
    return run.box.translated(offset).toAlignedRect() &
           (run.widget == &root ? root.rect() : shownRect(run.widget, &root));
}

// A control a person works (a field, a list, a slider, tabs): the whole of it counts, not
// only its text. Buttons are judged as buttons.
bool isControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// The control the widget is part of, up to `scope` (the text line of a drop-down is the
// drop-down's), or null.
const QWidget* outerControl(const QWidget* w, const QWidget* scope) {
    const QWidget* found = nullptr;
    for (const QWidget* up = w; up && up != scope; up = up->parentWidget())
        if (isControl(up)) found = up;
    return found;
}

}  // namespace

void flushLayouts() {
    // Layouts only: timers and futures of the screen under test must not move on here. A round
    // sends only what was posted before it began, and a nested layout that changes size posts a
    // request to its parent's: a few rounds reach the window from a panel some levels deep.
    for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QStringList clippedTextFindings(const QWidget& root) {
    QStringList findings;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!showing(label, &root) || label->text().isEmpty()) continue;
        const int px = QFontInfo(label->font()).pixelSize();
        if (px < kSmallestText)
            findings << QStringLiteral("label %1 \"%2\" is %3 px text")
                            .arg(nameOf(label), label->text().left(40))
                            .arg(px);
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height() + 1)
                findings << QStringLiteral("label %1 \"%2\" needs %3 px of height, has %4")
                                .arg(nameOf(label), label->text().left(40))
                                .arg(needed)
                                .arg(label->height());
        } else {
            const QSize needed = label->sizeHint();
            if (needed.width() > label->width() + 1)
                findings << QStringLiteral("label %1 \"%2\" needs %3 px of width, has %4")
                                .arg(nameOf(label), label->text().left(40))
                                .arg(needed.width())
                                .arg(label->width());
            if (needed.height() > label->height() + 1)
                findings << QStringLiteral("label %1 \"%2\" needs %3 px of height, has %4")
                                .arg(nameOf(label), label->text().left(40))
                                .arg(needed.height())
                                .arg(label->height());
        }
    }
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (!showing(button, &root) || button->text().isEmpty()) continue;
        // A switch elides its caption on purpose; its track always shows.
        if (qobject_cast<const ToggleSwitch*>(button)) continue;
        const int px = QFontInfo(button->font()).pixelSize();
        if (px < kSmallestText)
            findings << QStringLiteral("button %1 \"%2\" is %3 px text")
                            .arg(nameOf(button), shownText(button->text()))
                            .arg(px);
        int needed = 0;
        int room = 0;
        if (const auto* push = qobject_cast<const QPushButton*>(button)) {
            room = pushButtonRoom(push, needed);
        } else {
            needed = button->sizeHint().width();
            room = button->width();
        }
        if (needed > room + 1)
            findings << QStringLiteral("button %1 \"%2\" needs %3 px for its label, has %4")
                            .arg(nameOf(button), shownText(button->text()))
                            .arg(needed)
                            .arg(room);
    }
    return findings;
}

QStringList coveredByBarFindings(QWidget& root) {
    QStringList findings;
    const QWidget* scope = pressScope(root);
    for (const QWidget* bar : root.findChildren<QWidget*>(QStringLiteral("messageBar"))) {
        if (!showing(bar, &root)) continue;
        const QRect barBox(bar->mapTo(&root, QPoint(0, 0)), bar->size());
        const auto outsideBar = [bar](const QWidget* w) {
            return w != bar && !bar->isAncestorOf(w);
        };
        for (const QAbstractButton* button : scope->findChildren<QAbstractButton*>()) {
            if (!outsideBar(button) || !showing(button, &root)) continue;
            const QRect covered = shownRect(button, &root) & barBox;
            if (!covered.isEmpty())
                findings << QStringLiteral("message bar covers %1 px x %2 px of button %3 \"%4\"")
                                .arg(covered.width())
                                .arg(covered.height())
                                .arg(nameOf(button), shownText(button->text()));
        }
        // Below an open dialog the page is out of reach and dimmed; the dialog is what is read.
        if (scope == &root) continue;
        // Nor on the dialog's edge or blank body, nor nearer than its gap: it reads as part of
        // the dialog there.
        const QRect dialogBox(scope->mapTo(&root, QPoint(0, 0)), scope->size());
        if (const QRect on = dialogBox & barBox; !on.isEmpty()) {
            findings << QStringLiteral("message bar lies on %1 px x %2 px of dialog %3")
                            .arg(on.width())
                            .arg(on.height())
                            .arg(nameOf(scope));
        } else {
            const int apart =
                std::max({dialogBox.top() - barBox.bottom(), barBox.top() - dialogBox.bottom(),
                          dialogBox.left() - barBox.right(), barBox.left() - dialogBox.right()}) -
                1;
            if (apart < Messenger::kGap)
                findings << QStringLiteral("message bar stands %1 px from dialog %2, needs %3 px")
                                .arg(apart)
                                .arg(nameOf(scope))
                                .arg(Messenger::kGap);
        }
        QList<QWidget*> inDialog;
        for (QWidget* w : scope->findChildren<QWidget*>()) {
            if (!outsideBar(w) || !showing(w, &root) || !inWindowOf(w, &root)) continue;
            const QWidget* control = outerControl(w, scope);
            if (control == w) {
                const QRect covered = shownRect(w, &root) & barBox;
                if (!covered.isEmpty())
                    findings << QStringLiteral("message bar covers %1 px x %2 px of control %3")
                                    .arg(covered.width())
                                    .arg(covered.height())
                                    .arg(nameOf(w));
            } else if (!control && !qobject_cast<const QAbstractButton*>(w)) {
                inDialog << w;
            }
        }
        for (const DrawnText& run : textDrawnBy(root, inDialog)) {
            if (shownWords(run).isEmpty() || !shownBox(run, root).intersects(barBox)) continue;
            findings << QStringLiteral("message bar covers text \"%1\" of %2")
                            .arg(shownWords(run), ownerName(run.widget));
        }
    }
    findings.removeDuplicates();
    return findings;
}

QStringList dialogPlacementFindings(const QWidget& root) {
    QStringList findings;
    checkDialogsAt(root, QStringLiteral("%1x%2").arg(root.width()).arg(root.height()), findings);
    return findings;
}

QStringList blankDropDownFindings(const QWidget& root) {
    // Ink is a pixel well off the field's own ground. Only the middle of the arrow area counts:
    // its corners may take in the field's rounded border.
    constexpr int kInk = 48;
    QStringList findings;
    for (QComboBox* combo : root.findChildren<QComboBox*>()) {
        if (!showing(combo, &root)) continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxArrow, combo);
        const QRect middle = arrow.adjusted(arrow.width() / 4, arrow.height() / 4,
                                            -arrow.width() / 4, -arrow.height() / 4);
        const QImage shot = combo->grab(middle).toImage();
        if (shot.isNull()) continue;
        const QColor ground = shot.pixelColor(0, 0);
        bool inked = false;
        for (int y = 0; y < shot.height() && !inked; ++y) {
            for (int x = 0; x < shot.width() && !inked; ++x) {
                const QColor c = shot.pixelColor(x, y);
                inked = std::max({qAbs(c.red() - ground.red()), qAbs(c.green() - ground.green()),
                                  qAbs(c.blue() - ground.blue())}) > kInk;
            }
        }
        if (!inked)
            findings << QStringLiteral("drop-down %1 shows no arrow in its %2 x %3 px arrow area")
                            .arg(nameOf(combo))
                            .arg(arrow.width())
                            .arg(arrow.height());
    }
    return findings;
}

QStringList eatenAmpersandFindings(const QWidget& root) {
    QStringList findings;
    const auto check = [&findings](const QString& kind, const QObject* owner, const QString& text) {
        if (!losesAnAmpersand(text)) return;
        QString name = owner->objectName();
        if (name.isEmpty()) name = QString::fromLatin1(owner->metaObject()->className());
        findings << QStringLiteral(
                        "%1 %2 shows \"%3\" for \"%4\": its \"&\" marks a shortcut letter")
                        .arg(kind, name, shownCaption(text), text);
    };
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (showing(button, &root)) check(QStringLiteral("button"), button, button->text());
    for (const QLabel* label : root.findChildren<QLabel*>())
        if (showing(label, &root) && label->buddy() && !readsAsRichText(label))
            check(QStringLiteral("label"), label, label->text());
    for (const QTabBar* tabs : root.findChildren<QTabBar*>())
        if (showing(tabs, &root))
            for (int i = 0; i < tabs->count(); ++i)
                check(QStringLiteral("tab"), tabs, tabs->tabText(i));
    for (const QGroupBox* group : root.findChildren<QGroupBox*>())
        if (showing(group, &root)) check(QStringLiteral("group"), group, group->title());
    // A menu shows its entries only once opened; they are held to the rule all the same.
    for (const QMenu* menu : root.findChildren<QMenu*>())
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                check(QStringLiteral("menu entry of"), menu, action->text());
    return findings;
}

QStringList windowSizeFindings(const QWidget& window, QSize asked) {
    if (window.width() <= asked.width() && window.height() <= asked.height()) return {};
    const QSize needed = window.minimumSize().expandedTo(window.minimumSizeHint());
    return {QStringLiteral("window asked for %1x%2 is %3x%4: its layout needs %5x%6")
                .arg(asked.width())
                .arg(asked.height())
                .arg(window.width())
                .arg(window.height())
                .arg(needed.width())
                .arg(needed.height())};
}

QStringList barMoveFindings(QWidget& root) {
    QStringList findings;
    for (QWidget* bar : root.findChildren<QWidget*>(QStringLiteral("messageBar"))) {
        if (!showing(bar, &root)) continue;
        const QHash<const QWidget*, QRect> withBar = placesOutside(root, bar);
        bar->hide();
        flushLayouts();
        const QHash<const QWidget*, QRect> without = placesOutside(root, bar);
        bar->show();
        flushLayouts();
        for (auto it = without.cbegin(); it != without.cend(); ++it) {
            const QWidget* w = it.key();
            const auto shown = withBar.constFind(w);
            if (shown == withBar.cend() || *shown == it.value()) continue;
            // Only the outermost widget that moved: its children went with it.
            const QWidget* up = w->parentWidget();
            if (up && up != &root && without.value(up) != withBar.value(up)) continue;
            findings << QStringLiteral("message bar moves %1 from %2 to %3")
                            .arg(nameOf(w), boxText(it.value()), boxText(*shown));
        }
    }
    return findings;
}

QStringList unevenRowFindings(const QWidget& root) {
    // Side by side: their spans overlap by at least half the shorter one's height and at most
    // this gap lies between them.
    constexpr int kBeside = 24;
    QList<const QWidget*> fields;
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        const bool field = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                           qobject_cast<const QAbstractSpinBox*>(w);
        // The text line inside a drop-down or spin box is part of that control.
        const QWidget* up = w->parentWidget();
        const bool inner =
            qobject_cast<const QLineEdit*>(w) && up &&
            (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up));
        if (field && !inner && showing(w, &root)) fields << w;
    }
    QStringList findings;
    for (const QPushButton* button : root.findChildren<QPushButton*>()) {
        // A chip is a pill of its own height, in a row of chips rather than beside a field.
        if (button->text().isEmpty() || button->property("chip").toBool() ||
            !showing(button, &root))
            continue;
        const QRect b(button->mapTo(&root, QPoint(0, 0)), button->size());
        for (const QWidget* field : fields) {
            // Beside each other in one row: the field lies inside the button's own panel (a
            // field of the next column lies in another).
            if (field->isAncestorOf(button) || !button->parentWidget()->isAncestorOf(field))
                continue;
            const QRect f(field->mapTo(&root, QPoint(0, 0)), field->size());
            const int overlap = std::min(b.bottom(), f.bottom()) - std::max(b.top(), f.top()) + 1;
            const int gap = std::max(b.left() - f.right(), f.left() - b.right()) - 1;
            if (overlap * 2 < std::min(b.height(), f.height()) || gap > kBeside ||
                b.height() == f.height())
                continue;
            findings << QStringLiteral("button %1 is %2 px high beside field %3 of %4 px")
                            .arg(nameOf(button))
                            .arg(b.height())
                            .arg(nameOf(field))
                            .arg(f.height());
        }
    }
    return findings;
}

QStringList headingLevelFindings(const QWidget& root) {
    // Within this many pixels: a title one pixel off its icon's middle reads as level.
    constexpr int kLevel = 3;
    QStringList findings;
    for (const QLabel* badge : root.findChildren<QLabel*>()) {
        if (!badge->property("headingBadge").toBool() || !showing(badge, &root)) continue;
        const QWidget* heading = badge->parentWidget();
        const auto titles = heading->findChildren<QLabel*>();
        for (const QLabel* title : titles) {
            if (title->property("role").toString() != QStringLiteral("dialogTitle") ||
                !showing(title, &root))
                continue;
            // The title's block: the title and, when it shows, the line under it.
            int top = title->mapTo(&root, QPoint(0, 0)).y();
            int bottom = top + title->height();
            for (const QLabel* line :
                 title->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (line != title && showing(line, &root))
                    bottom =
                        std::max(bottom, line->mapTo(&root, QPoint(0, 0)).y() + line->height());
            const int iconTop = badge->mapTo(&root, QPoint(0, 0)).y();
            const int off = bottom - top <= badge->height()
                                ? (top + bottom) / 2 - (iconTop + badge->height() / 2)
                                : top - iconTop;
            if (qAbs(off) > kLevel)
                findings << QStringLiteral("dialog title %1 \"%2\" stands %3 px %4 its icon")
                                .arg(nameOf(title), title->text().left(40))
                                .arg(qAbs(off))
                                .arg(off > 0 ? QStringLiteral("below") : QStringLiteral("above"));
        }
    }
    return findings;
}

QStringList brokenTitleFindings(const QWidget& root) {
    QStringList findings;
    for (const QLabel* title : root.findChildren<QLabel*>()) {
        if (title->property("role").toString() != QStringLiteral("dialogTitle") ||
            !title->wordWrap() || !showing(title, &root) || readsAsRichText(title))
            continue;
        // Laid out as the label lays out its plain text.
        const QString text = title->text();
        QTextLayout layout(text, title->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        const int width = title->contentsRect().width() - 2 * title->margin() - 2 * title->indent();
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 1; i < layout.lineCount(); ++i) {
            const int at = layout.lineAt(i).textStart();
            if (at <= 0 || text.at(at - 1).isSpace()) continue;
            const QString before = text.left(at).trimmed();
            findings << QStringLiteral("dialog title %1 breaks inside a word: \"%2\" / \"%3\"")
                            .arg(nameOf(title), before.right(20), text.mid(at).left(20));
        }
    }
    return findings;
}

double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList textContrastFindings(QWidget& root) {
    // Large text: 24 px, or 19 px bold (18 and 14 points).
    constexpr int kLargePx = 24;
    constexpr int kLargeBoldPx = 19;
    // Pixels this close to the ink are the text itself, not its ground.
    constexpr int kInkGap = 8;
    const QImage shot = root.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QWidget*> widgets{&root};
    for (QWidget* w : root.findChildren<QWidget*>())
        if (showing(w, &root) && inWindowOf(w, &root)) widgets << w;
    widgets.removeIf([](const QWidget* w) { return !w->isEnabled() || showsPlaceholder(w); });
    QStringList findings;
    for (const DrawnText& run : textDrawnBy(root, widgets)) {
        if (run.text.trimmed().isEmpty() && shownWords(run).isEmpty()) continue;
        const QPoint offset = run.widget->mapTo(&root, QPoint(0, 0));
        const QRect box = shownBox(run, root);
        // Text that another widget covers, whole or in part (a message bar over a receipt's
        // lines), is not what a person reads there.
        const QPoint probes[] = {box.center(), box.topLeft(), box.topRight(), box.bottomLeft(),
                                 box.bottomRight()};
        if (box.isEmpty() || std::any_of(std::begin(probes), std::end(probes), [&](QPoint at) {
                return topmostAt(&root, at) != run.widget;
            }))
            continue;
        if (inDisabledItem(run.widget, box.center() - offset)) continue;
        const QRgb ink = run.ink.rgb();
        QHash<QRgb, int> counts;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) ++counts[shot.pixel(x, y) | 0xFF000000];
        // The ground is the colour most of the box shows, the text's own pixels aside (all of
        // them, when the ink is the ground's colour).
        const auto commonest = [&counts](int gap, QRgb from) -> std::optional<QRgb> {
            QRgb best = 0;
            int most = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (channelGap(it.key(), from) > gap && it.value() > most) {
                    best = it.key();
                    most = it.value();
                }
            if (most == 0) return std::nullopt;
            return best;
        };
        const QRgb ground = commonest(kInkGap, ink).value_or(*commonest(-1, ink));
        // The pen as it lands: a pale pen or a faded painter lets the ground through.
        const qreal alpha = run.ink.alphaF();
        const auto over = [alpha](int top, int under) {
            return qRound(top * alpha + under * (1 - alpha));
        };
        const QColor drawn(over(qRed(ink), qRed(ground)), over(qGreen(ink), qGreen(ground)),
                           over(qBlue(ink), qBlue(ground)));
        // The ink must reach the picture: text a translucent layer covers is not what shows.
        if (channelGap(drawn.rgb(), ground) > 3 * kInkGap) {
            bool reaches = false;
            for (auto it = counts.cbegin(); it != counts.cend() && !reaches; ++it)
                reaches = inkShare(it.key(), ground, drawn.rgb()) >= 0.6;
            if (!reaches) continue;
        }
        const double ratio = contrastRatio(drawn, QColor(ground));
        const int px = QFontInfo(run.font).pixelSize();
        const bool large =
            px >= kLargePx || (px >= kLargeBoldPx && run.font.weight() >= QFont::Bold);
        const double needed = large ? 3.0 : 4.5;
        if (ratio + 0.005 >= needed) continue;
        findings << QStringLiteral("text \"%1\" of %2 reads %3 : 1 (%4 on %5), needs %6 : 1")
                        .arg(shownWords(run), ownerName(run.widget))
                        .arg(ratio, 0, 'f', 1)
                        .arg(drawn.name(), QColor(ground).name())
                        .arg(needed, 0, 'f', 1);
    }
    findings.removeDuplicates();
    return findings;
}

QStringList lookFindings(QWidget& root, std::optional<QSize> asked) {
    QStringList findings;
    if (asked) findings << windowSizeFindings(root, *asked);
    findings << clippedTextFindings(root);
    findings << eatenAmpersandFindings(root);
    findings << coveredByBarFindings(root);
    findings << blankDropDownFindings(root);
    findings << unevenRowFindings(root);
    findings << barMoveFindings(root);
    findings << dialogPlacementFindings(root);
    findings << headingLevelFindings(root);
    findings << brokenTitleFindings(root);
    findings << textContrastFindings(root);
    bool dialogOpen = false;
    for (const DialogHost* host : root.findChildren<DialogHost*>())
        dialogOpen = dialogOpen || host->topRoute();
    if (root.isWindow()) {
        const QSize own = root.size();
        for (const QSize till : {QSize(1280, 720), QSize(1024, 600)}) {
            if (till == own) continue;
            root.resize(till);
            flushLayouts();
            if (!asked || till != *asked) findings << windowSizeFindings(root, till);
            const auto atTill = [&](const QStringList& found) {
                for (const QString& finding : found)
                    findings << QStringLiteral("at %1x%2: %3")
                                    .arg(till.width())
                                    .arg(till.height())
                                    .arg(finding);
            };
            // Text that reads at one till size reads at the other too, and a bar that clears an
            // open dialog at one clears it at the other. (A page is not judged so: the bar is
            // placed when it shows and when a dialog moves, and a till keeps its size meanwhile.)
            atTill(textContrastFindings(root));
            if (dialogOpen) atTill(coveredByBarFindings(root));
            if (dialogOpen)
                checkDialogsAt(root, QStringLiteral("%1x%2").arg(till.width()).arg(till.height()),
                               findings);
        }
        root.resize(own);
        flushLayouts();
    }
    return findings;
}

const QMap<QString, QString>& knownLookExceptions() {
    static const QMap<QString, QString> kExceptions{};
    return kExceptions;
}

}  // namespace quillo::test
