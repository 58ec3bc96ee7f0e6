/*
 * Draws and handles the Spaces map: one card per Space, in a row per display, with window tiles
 * that show previews or application icons. The geometry comes from SpacesMapLayout. It is rebuilt
 * from the model's displays on every model notification and on every resize, and each row's
 * horizontal scroll offset is kept per display and clamped on each rebuild. A click shows a window
 * or switches Space. Dragging a tile onto another card sends the window there, and only drags
 * started by a map are accepted. Preview updates only repaint.
 */
#include "menubar/SpacesMapView.h"

#include "menubar/MiniMapTexts.h"
#include "menubar/PanelColors.h"
#include "menubar/PanelPainting.h"
#include "menubar/PanelPictures.h"
#include "menubar/WindowIdText.h"
#include "platform/qt/QtText.h"
#include "wm/WindowManager.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace quillmere {
namespace {

using namespace PanelPainting;

constexpr double cardRadius = 5;
constexpr double pieceRadius = 3;
constexpr double tileRadius = 3;
constexpr double veilOpacity = 0.45;
constexpr int dragIconSize = 24;
// Points a row scrolls for one notch of a wheel.
constexpr double wheelStep = 40;
// Scroll bar height, its distance from the bottom of the row's band, and its opacity.
constexpr double scrollBarHeight = 5;
constexpr double scrollBarInset = 4;
constexpr double scrollBarOpacity = 0.35;

Point point(QPointF point) { return {point.x(), point.y()}; }
// Captions use 0.8 of the base size. Semibold is used for the current card and for the drop label.
QFont captionFont(const QFont& base, bool semibold) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.8);
    font.setWeight(semibold ? QFont::DemiBold : QFont::Normal);
    return font;
}

QFont headerFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

SpacesMapView::SpacesMapView(MiniMapModel& model, SpacesMapServices services, double cardHeight,
                             std::function<void()> close, bool wraps, QWidget* parent)
    : QWidget(parent), model_(model), services_(services), cardHeight_(cardHeight), close_(std::move(close)),
      wraps_(wraps) {
    setAcceptDrops(true);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Model changes can change the geometry, so they re-lay out the map. New previews only change
    // pixels, so they just repaint. The destructor removes both observers.
    modelObserver_ = model_.observe([this] { relayout(); });
    previewsObserver_ = services_.previews.observe([this](const WindowPreviews::Images&) { update(); });
    relayout();
}

SpacesMapView::~SpacesMapView() {
    model_.stopObserving(modelObserver_);
    services_.previews.stopObserving(previewsObserver_);
}

// Builds a layout for any width without touching the widget, so heightForWidth can measure widths
// other than the current one. Captions are measured with the same fonts that painting uses. The
// width callback refers to these local fonts and is only valid while make runs.
SpacesMapLayout SpacesMapView::layoutFor(int width) const {
    const QFontMetricsF header(headerFont(font()));
    const QFont regular = captionFont(font(), false);
    const QFont semibold = captionFont(font(), true);
    const CaptionMetrics captions{
        .height = QFontMetricsF(regular).height(),
        .width = [&](const std::string& text, bool bold) {
            return QFontMetricsF(bold ? semibold : regular).horizontalAdvance(qText(text));
        },
    };
    return SpacesMapLayout::make(model_.displays(), cardHeight_, width, header.height(), captions,
                                 services_.applications, wraps_);
}

void SpacesMapView::relayout() {
    // updateGeometry makes the enclosing layouts ask for the size hint and heightForWidth again;
    // update repaints.
    layOutScrolled();
    updateGeometry();
    update();
}

void SpacesMapView::layOutScrolled() {
    layout_ = layoutFor(width());
    for (const MapRow& row : layout_.rows) {
        // operator[] starts a newly seen display at offset 0. The clamp keeps the offset between 0
        // and the overflow: content 600 in a 400-wide band allows 0 to 200, and a row that now
        // fits drops back to 0.
        double& offset = scrolls_[row.display];
        offset = std::clamp(offset, 0.0, std::max(row.contentWidth - row.band.width(), 0.0));
        layout_.scroll(row.display, offset);
    }
}

void SpacesMapView::setCardHeight(double cardHeight) {
    if (cardHeight == cardHeight_)
        return;
    cardHeight_ = cardHeight;
    relayout();
}

// Returns 0 for a display without an entry, without adding one.
double SpacesMapView::scrolled(std::size_t display) const {
    const auto found = scrolls_.find(display);
    return found == scrolls_.end() ? 0 : found->second;
}

void SpacesMapView::wheelEvent(QWheelEvent* event) {
    const auto row = std::ranges::find_if(layout_.rows, [&](const MapRow& row) {
        return row.band.contains(point(event->position()));
    });
    // Outside every row the event is ignored, so Qt passes it on to the parent, such as the scroll
    // area around the map.
    if (row == layout_.rows.end()) {
        event->ignore();
        return;
    }
    // A plain wheel turns into sideways steps, as no row scrolls up and down.
    const QPoint pixels = event->pixelDelta();
    const QPoint steps = event->angleDelta();
    // Pixel deltas are used as they are. Otherwise the angle delta counts 120 per notch, so one
    // notch moves wheelStep = 40 points and half a notch moves 20. Horizontal motion wins whenever
    // it is present.
    const double delta = !pixels.isNull() ? (pixels.x() != 0 ? pixels.x() : pixels.y())
                                          : (steps.x() != 0 ? steps.x() : steps.y()) / 120.0 * wheelStep;
    // A positive delta lowers the offset; layOutScrolled then clamps it into range.
    scrolls_[row->display] -= delta;
    layOutScrolled();
    update();
    event->accept();
}

int SpacesMapView::heightForWidth(int width) const {
    // Rounds up so that a fractional height does not clip the bottom of the map.
    return static_cast<int>(std::ceil(layoutFor(width).size.height));
}

QSize SpacesMapView::sizeHint() const {
    // A width of 0, as before the first layout, is measured as 1.
    const int width = std::max(this->width(), 1);
    return QSize(width, heightForWidth(width));
}

void SpacesMapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Re-lays out at the new width without updateGeometry, because the size has already been
    // settled by then.
    layOutScrolled();
}

// Picks the help by what lies under the point: a full-screen card, then a tile, then the Desktop
// card itself. Tiles are looked up relative to the card's picture, the same coordinates drawCard
// uses for them.
std::string SpacesMapView::help(QPointF at) const {
    const MapCard* card = layout_.cardAt(point(at));
    if (!card)
        return {};
    const MiniSpace& space = model_.displays()[card->display].spaces[card->space];
    if (card->fullScreen)
        return MiniMapTexts::fullScreenHelp(card->text);
    const Point inside{at.x() - card->picture.minX(), at.y() - card->picture.minY()};
    if (const MapTile* tile = SpacesMapLayout::tileAt(*card, inside))
        return MiniMapTexts::tileHelp(tile->floating, model_.shortcut("float"));
    return MiniMapTexts::desktopHelp(space, card->veiled);
}

const MapCard* SpacesMapView::dropCard(QPointF at) const {
    const MapCard* card = layout_.cardAt(point(at));
    // Full-screen cards are neither drop targets nor drag sources.
    return card && !card->fullScreen ? card : nullptr;
}

bool SpacesMapView::drop(QPointF at, const std::vector<std::string>& texts) {
    // The highlight is cleared first, so it also goes away when the drop is rejected.
    dropTarget_.reset();
    update();
    const MapCard* card = dropCard(at);
    if (!card || texts.empty())
        return false;
    const MiniDisplay& display = model_.displays()[card->display];
    const MiniSpace& space = display.spaces[card->space];
    // The drop point, taken relative to the card's picture, and the picture's size decide the
    // Space the windows go to and whether they keep their display.
    const DropTarget target = quillmere::dropTarget(display, space, {at.x() - card->picture.minX(), at.y() - card->picture.minY()},
                                         card->picture.size);
    // Texts that windowIdFromText cannot read are skipped. If none can be read, nothing is sent,
    // but the drop still returns true.
    std::vector<WindowId> windows;
    for (const std::string& text : texts)
        if (const auto window = windowIdFromText(text))
            windows.push_back(*window);
    // Sending refreshes the model, which lays the map out anew: nothing of the layout is read after this.
    for (WindowId window : windows)
        model_.send(window, target.space, target.keepingDisplay);
    return true;
}

bool SpacesMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const std::string text = this->help(help->pos());
        if (text.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), qText(text), this);
        // Returns true in both cases, so the default tooltip handling never runs; empty help hides
        // any tip that is showing.
        return true;
    }
    return QWidget::event(event);
}

void SpacesMapView::mousePressEvent(QMouseEvent* event) {
    // Only a left press is recorded. What it does is decided later, on release or on a drag.
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position();
}

void SpacesMapView::mouseMoveEvent(QMouseEvent* event) {
    // Only tiles on cards that are not full screen count as hovered. The cursor and the repaint
    // change only when the hovered window changes.
    std::optional<WindowId> hovered;
    if (const MapCard* card = layout_.cardAt(point(event->position())); card && !card->fullScreen) {
        const Point inside{event->position().x() - card->picture.minX(), event->position().y() - card->picture.minY()};
        if (const MapTile* tile = SpacesMapLayout::tileAt(*card, inside))
            hovered = tile->window;
    }
    if (hovered != hovered_) {
        hovered_ = hovered;
        setCursor(hovered ? Qt::OpenHandCursor : Qt::ArrowCursor);
        update();
    }
    // A drag starts only once the left button has moved startDragDistance by Manhattan length. For
    // example, with a distance of 10, moving 6 right and 5 down makes 11 and starts it.
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton) ||
        (event->position() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    const QPointF pressed = *pressedAt_;
    // Clearing the press here means the release after this move is no longer a click, even when no
    // drag starts because the press was on a full-screen card or a card's background.
    pressedAt_.reset();
    const MapCard* card = dropCard(pressed);
    if (!card)
        return;
    const Point inside{pressed.x() - card->picture.minX(), pressed.y() - card->picture.minY()};
    if (const MapTile* tile = SpacesMapLayout::tileAt(*card, inside))
        startDrag(*tile);
}

void SpacesMapView::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a recorded press, such as one after a drag began, does nothing.
    if (event->button() != Qt::LeftButton || !pressedAt_)
        return;
    const QPointF at = *pressedAt_;
    pressedAt_.reset();
    click(at);
}

void SpacesMapView::leaveEvent(QEvent* event) {
    hovered_.reset();
    update();
    QWidget::leaveEvent(event);
}

// A tile shows its window; anywhere else on a card, full-screen cards included, switches to that
// Space. The panel closes after either. A click outside every card leaves the panel open.
void SpacesMapView::click(QPointF at) {
    const MapCard* card = layout_.cardAt(point(at));
    if (!card)
        return;
    const MiniSpace& space = model_.displays()[card->display].spaces[card->space];
    const Point inside{at.x() - card->picture.minX(), at.y() - card->picture.minY()};
    const MapTile* tile = card->fullScreen ? nullptr : SpacesMapLayout::tileAt(*card, inside);
    if (tile)
        model_.manager().show(tile->window);
    else
        services_.switcher.switchTo(space.id);
    close_();
}

void SpacesMapView::startDrag(const MapTile& tile) {
    // The payload is the window id as decimal text, which is exactly what drop parses. exec
    // returns once the drag has ended.
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(QString::number(tile.window));
    drag->setMimeData(data);
    const QIcon icon = applicationIcon(services_.applications, tile.pid, services_.appIcon);
    // Without a running application for the tile, the drag shows no icon of its own.
    if (!icon.isNull())
        drag->setPixmap(icon.pixmap(QSize(dragIconSize, dragIconSize), devicePixelRatioF()));
    drag->exec(Qt::MoveAction);
}

void SpacesMapView::dragEnterEvent(QDragEnterEvent* event) {
    // Only a map's own tiles carry windows: text from anywhere else would send whatever window it names.
    if (!dynamic_cast<SpacesMapView*>(event->source()) || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Running the move handling right away highlights the card under the cursor from the drag's
    // first moment.
    dragMoveEvent(event);
}

void SpacesMapView::dragMoveEvent(QDragMoveEvent* event) {
    const MapCard* card = dropCard(event->position());
    const std::optional<SpaceId> target =
        card ? std::optional(model_.displays()[card->display].spaces[card->space].id) : std::nullopt;
    // The target is a Space id, so the map repaints only when the highlighted Space changes, not
    // on every move.
    if (target != dropTarget_) {
        dropTarget_ = target;
        update();
    }
    if (card)
        event->acceptProposedAction();
    else
        event->ignore();
}

void SpacesMapView::dragLeaveEvent(QDragLeaveEvent*) {
    dropTarget_.reset();
    update();
}

void SpacesMapView::dropEvent(QDropEvent* event) {
    std::vector<std::string> texts;
    if (event->mimeData()->hasText())
        texts.push_back(event->mimeData()->text().toStdString());
    // The source is checked again at the drop, and a drop whose text could not be used is ignored.
    if (dynamic_cast<SpacesMapView*>(event->source()) && drop(event->position(), texts))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SpacesMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(headerFont(font()));
    painter.setPen(PanelColors::secondary(palette()));
    // Headers are drawn first, then cards, then scroll bars, so each scroll bar lies above the
    // cards in its row.
    for (const MapHeader& header : layout_.headers)
        painter.drawText(qRect(header.frame), Qt::AlignLeft | Qt::AlignVCenter, qText(header.text));
    for (const MapCard& card : layout_.cards)
        drawCard(painter, card);
    for (const MapRow& row : layout_.rows)
        drawScrollBar(painter, row);
}

void SpacesMapView::drawScrollBar(QPainter& painter, const MapRow& row) const {
    // A bar is drawn only when the content overflows. The thumb is width² / content: a 400 band
    // over 800 of content gets a 200 thumb, and an offset of 200 puts it at minX + 100.
    if (row.contentWidth <= row.band.width())
        return;
    const double width = row.band.width();
    const double thumb = width * width / row.contentWidth;
    const double x = row.band.minX() + scrolled(row.display) / row.contentWidth * width;
    const QRectF bar(x, row.band.maxY() - scrollBarInset - scrollBarHeight, thumb, scrollBarHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelColors::withAlpha(PanelColors::primary(palette()), scrollBarOpacity));
    painter.drawRoundedRect(bar, scrollBarHeight / 2, scrollBarHeight / 2);
}

void SpacesMapView::drawCard(QPainter& painter, const MapCard& card) const {
    const MiniDisplay& display = model_.displays()[card.display];
    const MiniSpace& space = display.spaces[card.space];
    const QRectF picture = qRect(card.picture);
    // Everything between save and restore is drawn in picture-local coordinates and clipped to the
    // rounded card. Borders, veil, badge and caption are drawn afterwards in widget coordinates.
    const QPainterPath shape = rounded(picture, cardRadius);
    painter.save();
    painter.setClipPath(shape);
    painter.translate(picture.topLeft());
    if (card.fullScreen) {
        // A full-screen card with no panes gets a plain fill.
        if (card.tiles.empty())
            painter.fillRect(QRectF(QPointF(), picture.size()), PanelColors::quaternary(palette()));
        for (const MapTile& pane : card.tiles)
            drawPane(painter, pane);
    } else {
        const auto fill = [&](const std::optional<std::string>& id, const QRectF& area, double radius) {
            fillWallpaper(painter, services_.wallpaper.image(id).get(), area, radius, palette());
        };
        // With no wallpaper pieces, the display's wallpaper fills the whole card. Otherwise each
        // piece takes the panel display at the same index, and a piece beyond that list asks for
        // the wallpaper of none.
        if (card.wallpapers.empty())
            fill(display.id, QRectF(QPointF(), picture.size()), cardRadius);
        for (std::size_t index = 0; index < card.wallpapers.size(); ++index)
            fill(index < display.panelDisplays.size() ? std::optional(display.panelDisplays[index]) : std::nullopt,
                 qRect(card.wallpapers[index]), pieceRadius);
        for (const MapTile& tile : card.tiles)
            drawTile(painter, tile);
    }
    painter.restore();

    // The current card gets a white border inside and a thin dark outline; other cards get a faint
    // secondary border.
    if (card.current) {
        strokeInside(painter, picture, cardRadius, Qt::white, 2.5);
        painter.setPen(QPen(QColor(0, 0, 0, 64), 0.5));
        painter.drawPath(shape);
    } else {
        strokeInside(painter, picture, cardRadius, PanelColors::withAlpha(PanelColors::secondary(palette()), 0.3), 0.5);
    }
    if (card.veiled)
        painter.fillPath(shape, PanelColors::withAlpha(PanelColors::background(palette()), veilOpacity));
    if (card.fullScreen) {
        // A 13-point circle sits 2 in from the top-right corner. The 3-point inset leaves 13 − 6 =
        // 7 points, the size the symbol is drawn at.
        const QRectF badge(picture.right() - 2 - 13, picture.top() + 2, 13, 13);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 89));
        painter.drawEllipse(badge);
        painter.drawPixmap(badge.adjusted(3, 3, -3, -3).topLeft(),
                           tintedSymbol("arrow.up.backward.and.arrow.down.forward", 7, Qt::white, devicePixelRatioF()));
    }
    // The drop highlight adds a pill reading Move Here, 12 points wider than its text, centred and
    // 3 points above the bottom edge.
    if (!card.fullScreen && dropTarget_ == space.id) {
        const QColor accent = PanelColors::accent(palette());
        painter.fillPath(shape, PanelColors::withAlpha(accent, 0.25));
        strokeInside(painter, picture, cardRadius, accent, 2.5);
        QFont font = captionFont(this->font(), true);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(qText(MiniMapTexts::moveHere)) + 12;
        const double height = metrics.height() + 2;
        const QRectF label(picture.center().x() - width / 2, picture.bottom() - 3 - height, width, height);
        painter.fillPath(rounded(label, height / 2), accent);
        painter.setPen(Qt::white);
        painter.drawText(label, Qt::AlignCenter, qText(MiniMapTexts::moveHere));
    }
    // The caption is drawn last, over the picture and any highlight.
    drawCaption(painter, card);
}

void SpacesMapView::drawTile(QPainter& painter, const MapTile& tile) const {
    const QRectF frame = qRect(tile.frame);
    const QPainterPath shape = rounded(frame, tileRadius);
    painter.fillPath(shape, PanelColors::background(palette()));
    const auto preview = services_.previews.images().find(tile.window);
    // An entry whose image is null counts as no preview.
    const bool hasPreview = preview != services_.previews.images().end() && preview->second;
    if (hasPreview) {
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        drawFilling(painter, qImage(*preview->second), frame);
        painter.restore();
    }
    const bool hovered = hovered_ == tile.window;
    const QColor accent = PanelColors::accent(palette());
    // A floating tile gets a dashed accent border, which turns solid while hovered. A hovered
    // tiled window gets a solid accent border; any other tile gets a faint one-point border.
    if (tile.floating)
        strokeInside(painter, frame, tileRadius, accent, 1.5, hovered ? Qt::SolidLine : Qt::DashLine);
    else if (hovered)
        strokeInside(painter, frame, tileRadius, accent, 1.5);
    else
        strokeInside(painter, frame, tileRadius, PanelColors::withAlpha(PanelColors::secondary(palette()), 0.5), 1);
    const QIcon icon = applicationIcon(services_.applications, tile.pid, services_.appIcon);
    if (!icon.isNull()) {
        // The icon is at most 14 points in the corner when there is a preview, or 20 points
        // centred without one, and always at least 4 smaller than the tile. A tile 4 points or
        // less in either dimension gets no icon.
        const double most = hasPreview ? 14 : 20;
        const double side = std::min({most, frame.width() - 4, frame.height() - 4});
        if (side > 0) {
            const QRectF place = hasPreview
                                     ? QRectF(frame.right() - 2 - side, frame.bottom() - 2 - side, side, side)
                                     : QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
            icon.paint(&painter, place.toAlignedRect());
        }
    }
    // Floating tiles also get an 8-point marker 2 points in from the top-right corner.
    if (tile.floating)
        painter.drawPixmap(QPointF(frame.right() - 2 - 8, frame.top() + 2),
                           tintedSymbol("macwindow.on.rectangle", 8, accent, devicePixelRatioF()));
}

// Full-screen panes are plain rectangles. A preview fills the pane, and without one the
// application's icon, at most 22 points, is centred in it.
void SpacesMapView::drawPane(QPainter& painter, const MapTile& pane) const {
    const QRectF frame = qRect(pane.frame);
    painter.fillRect(frame, PanelColors::background(palette()));
    const auto preview = services_.previews.images().find(pane.window);
    if (preview != services_.previews.images().end() && preview->second) {
        painter.save();
        painter.setClipRect(frame, Qt::IntersectClip);
        drawFilling(painter, qImage(*preview->second), frame);
        painter.restore();
        return;
    }
    const QIcon icon = applicationIcon(services_.applications, pane.pid, services_.appIcon);
    if (!icon.isNull()) {
        const double side = std::min({22.0, frame.width(), frame.height()});
        icon.paint(&painter, QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side).toAlignedRect());
    }
}

void SpacesMapView::drawCaption(QPainter& painter, const MapCard& card) const {
    const QRectF area = qRect(card.caption);
    const QFont font = captionFont(this->font(), card.current);
    painter.setFont(font);
    QRectF text = area;
    // The current card's caption is white semibold text on an accent pill, padded by
    // captionPadding; other captions are plain secondary text. Either way, the text is elided to
    // the width it has.
    if (card.current) {
        painter.fillPath(rounded(area, area.height() / 2), PanelColors::accent(palette()));
        painter.setPen(Qt::white);
        text = area.adjusted(SpacesMapLayout::captionPadding, 1, -SpacesMapLayout::captionPadding, -1);
    } else {
        painter.setPen(PanelColors::secondary(palette()));
    }
    const QString shown = QFontMetricsF(font).elidedText(qText(card.captionText), Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignCenter, shown);
}

} // namespace quillmere
