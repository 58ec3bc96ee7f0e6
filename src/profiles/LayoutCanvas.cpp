/*
 * An interactive picture of one space's layout tree. The background is the wallpaper or a plain
 * fill, each tile shows a window preview or app icons, and divider handles sit between tiles.
 * editing_ holds the tree and turns pointer presses, moves and releases into divider drags whose
 * resulting layout is handed to change. A press on a tile that moves the system drag distance
 * starts a tile drag, while one released in place opens a TileMenu beside the tile. Repaints
 * follow the settings model's live windows and the preview service, both observed from
 * construction until destruction.
 */
#include "profiles/LayoutCanvas.h"

#include "menubar/PanelColors.h"
#include "menubar/PanelPainting.h"
#include "menubar/PanelPictures.h"
#include "profiles/MenuPlacement.h"
#include "profiles/TileDragData.h"
#include "profiles/TileMenu.h"
#include "system/Wallpaper.h"
#include "widgets/SymbolPixmap.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace quillmere {

namespace {

using namespace PanelPainting;

constexpr double canvasCornerRadius = 10;
constexpr double tileRadius = 6;
constexpr int bigIcon = 32;
constexpr int smallIcon = 16;
// Icons in a row each advance bigIcon minus this overlap, so n icons span n*26+6 points.
constexpr int iconOverlap = 6;
// Window previews are kept at two pixels per point.
constexpr double previewPixelRatio = 2;

// The font is taken by value, so the caller's font is left unchanged.
QFont scaled(QFont font, double factor) {
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

QColor material(const QPalette& palette) {
    return PanelColors::withAlpha(PanelColors::background(palette), 0.7);
}

// The image scaled to fill the rectangle, its proportions kept, centred: what overflows is clipped.
QRectF filling(const QSizeF& image, const QRectF& rect) {
    // An empty image has no proportions to keep, so the rectangle itself is returned.
    if (image.isEmpty())
        return rect;
    // The larger of the two ratios makes the image cover the rectangle. A 200x100 image in a
    // 100x100 rectangle keeps scale 1 and starts at x = -50, so 50 points overflow on each side.
    const double scale = std::max(rect.width() / image.width(), rect.height() / image.height());
    const QSizeF size = image * scale;
    return {rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(), size.height()};
}

} // namespace

LayoutCanvas::LayoutCanvas(SettingsModel& model, ProfilesServices& services, std::int64_t space, LayoutSnapshot tree,
                           std::shared_ptr<const Image> wallpaper, double gap, QWidget* parent)
    : QWidget(parent), model_(model), services_(services), space_(space), wallpaper_(std::move(wallpaper)),
      editing_(std::move(tree), gap) {
    // Tracking is needed so hover feedback arrives while no button is held.
    setMouseTracking(true);
    setMinimumSize(40, 30);
    // Tile drags go through startDrag, which starts out as runTileDrag.
    startDrag = [this](const LayoutTile& tile) { runTileDrag(tile); };
    // The returned handle is kept so the destructor can remove this observer.
    observer_ = model_.addObserver([this](SettingsModel::Property property) {
        if (property == SettingsModel::Property::liveWindows)
            update();
    });
    // The preview service is optional; every use of it checks it first.
    if (services_.previews)
        previewsObserver_ = services_.previews->observe([this](const WindowPreviews::Images&) { update(); });
}

// Both observers are removed here so that neither callback runs against a destroyed canvas.
LayoutCanvas::~LayoutCanvas() {
    model_.removeObserver(observer_);
    if (services_.previews)
        services_.previews->stopObserving(previewsObserver_);
}

QPixmap LayoutCanvas::icon(const std::string& bundleID) const {
    // Icons are looked up by the app's name, not by its bundle ID.
    return services_.icons.icon(services_.apps.name(bundleID));
}

// Tiles and dividers are recomputed from these widget-local bounds on every call, so they follow
// resizing.
Rect LayoutCanvas::bounds() const {
    return {0, 0, static_cast<double>(width()), static_cast<double>(height())};
}

// Returns nullopt when no tile has the path; handleRect returns an empty rectangle in the same
// case.
std::optional<QRect> LayoutCanvas::tileRect(const LayoutPath& path) const {
    for (const auto& tile : editing_.tiles(bounds())) {
        if (tile.path == path)
            return qRect(tile.rect).toRect();
    }
    return std::nullopt;
}

QRect LayoutCanvas::handleRect(const LayoutPath& path) const {
    for (const auto& divider : editing_.dividers(bounds())) {
        if (divider.path == path)
            return qRect(CanvasEditing::handle(divider)).toRect();
    }
    return {};
}

void LayoutCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole = rect();
    const QPainterPath outline = rounded(whole, canvasCornerRadius);
    const WallpaperFill fill{wallpaper_, canvasCornerRadius};
    // The wallpaper is drawn only when a picture rectangle exists and an image is held. Otherwise
    // the outline gets a plain fill.
    if (const auto picture = fill.imageRect(bounds()); picture && wallpaper_) {
        painter.save();
        painter.setClipPath(outline);
        painter.drawImage(qRect(*picture), qImage(*wallpaper_));
        painter.restore();
    } else {
        painter.fillPath(outline, PanelColors::quaternary(palette()));
    }
    strokeInside(painter, whole, canvasCornerRadius, PanelColors::withAlpha(PanelColors::secondary(palette()), 0.4), 2);

    // Dividers are drawn after tiles so handles lie on top. Only the hovered divider's handle is
    // painted at all.
    for (const auto& tile : editing_.tiles(bounds()))
        paintTile(painter, tile);
    for (const auto& divider : editing_.dividers(bounds())) {
        if (divider.path == hoveredDivider_)
            painter.fillRect(qRect(CanvasEditing::handle(divider)), PanelColors::withAlpha(PanelColors::accent(palette()), 0.6));
    }
}

void LayoutCanvas::paintTile(QPainter& painter, const LayoutTile& tile) const {
    const QRectF rect = qRect(tile.rect);
    const QPainterPath shape = rounded(rect, tileRadius);
    // The tile being edited is the one whose menu is open. It gets the accent tint and a two-pixel
    // accent border instead of the faint one-pixel border.
    const bool editing = editing_.editing() == tile.path;
    painter.fillPath(shape, material(palette()));
    if (editing || hoveredTile_ == tile.path)
        painter.fillPath(shape, PanelColors::withAlpha(PanelColors::accent(palette()), 0.15));
    paintTileContent(painter, tile, rect);
    if (editing)
        strokeInside(painter, rect, tileRadius, PanelColors::accent(palette()), 2);
    else
        strokeInside(painter, rect, tileRadius, PanelColors::withAlpha(PanelColors::secondary(palette()), 0.4), 1);
}

// Returns the image of the first ref that has both a live window and a non-null image, skipping
// refs without a live window. It returns null when no ref qualifies or there is no preview
// service.
std::shared_ptr<const Image> LayoutCanvas::preview(const std::vector<WindowRef>& refs) const {
    if (!services_.previews)
        return nullptr;
    const auto& live = model_.liveWindows();
    const auto& images = services_.previews->images();
    for (const auto& ref : refs) {
        const auto window = live.find(ref);
        if (window == live.end())
            continue;
        if (const auto image = images.find(window->second); image != images.end() && image->second)
            return image->second;
    }
    return nullptr;
}

void LayoutCanvas::paintTileContent(QPainter& painter, const LayoutTile& tile, const QRectF& rect) const {
    const QFont caption = scaled(font(), 0.85);
    const QColor secondary = PanelColors::secondary(palette());
    painter.setFont(caption);
    // An empty tile shows a plus symbol and "Choose app" centred together. The symbol's side is
    // the caption font's height.
    if (tile.refs.empty()) {
        const QFontMetricsF metrics(caption);
        const QString text = "Choose app";
        const double symbol = metrics.height();
        const double width = symbol + 4 + metrics.horizontalAdvance(text);
        const QPointF origin(rect.center().x() - width / 2, rect.center().y() - symbol / 2);
        painter.drawPixmap(QRectF(origin, QSizeF(symbol, symbol)), symbolPixmap("plus.circle", secondary, int(symbol)),
                           QRectF());
        painter.setPen(secondary);
        painter.drawText(QRectF(origin.x() + symbol + 4, origin.y(), width, symbol), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        return;
    }
    QStringList names;
    for (const auto& ref : tile.refs)
        names << QString::fromStdString(services_.apps.name(ref.app));
    const QString joined = names.join(", ");

    // Previews are stored at two pixels per point, so halving the size gives the picture's size in
    // points before it is cropped to fill. The inner rectangle and the smaller radius keep the
    // image inside the tile's border.
    if (const auto image = preview(tile.refs)) {
        QImage picture = qImage(*image);
        const QRectF inner = rect.adjusted(1, 1, -1, -1);
        painter.save();
        painter.setClipPath(rounded(inner, tileRadius - 1));
        painter.drawImage(filling(QSizeF(picture.size()) / previewPixelRatio, inner), picture);
        painter.restore();

        const QFontMetricsF metrics(caption);
        const double rowHeight = std::max<double>(smallIcon, metrics.height());
        // The text's room is the tile width less 12 on each side and 20 per icon, floored at zero.
        // A 200-wide tile with two refs leaves 200-24-40 = 136 points.
        const double maxText = std::max(0.0, rect.width() - 12 - 12 - tile.refs.size() * (smallIcon + 4));
        const QString text = metrics.elidedText(joined, Qt::ElideRight, maxText);
        const double width = tile.refs.size() * (smallIcon + 4) + metrics.horizontalAdvance(text) + 12;
        // The strip is a pill sitting 6 points above the tile's bottom, with its icons first and
        // then the elided names.
        const QRectF strip(rect.center().x() - width / 2, rect.bottom() - 6 - rowHeight - 4, width, rowHeight + 4);
        painter.fillPath(rounded(strip, strip.height() / 2), material(palette()));
        double x = strip.left() + 6;
        for (const auto& ref : tile.refs) {
            painter.drawPixmap(QRectF(x, strip.center().y() - smallIcon / 2.0, smallIcon, smallIcon),
                               icon(ref.app), QRectF());
            x += smallIcon + 4;
        }
        painter.setPen(PanelColors::primary(palette()));
        painter.drawText(QRectF(x, strip.top(), strip.right() - x, strip.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        return;
    }

    const QFontMetricsF metrics(caption);
    const QRectF inner = rect.adjusted(4, 4, -4, -4);
    // Without a preview, the tile shows overlapping large icons, the names wrapped to at most two
    // lines, and "stacked" when there are two or more refs. All of it is centred vertically as one
    // block.
    const double iconsWidth = tile.refs.size() * (bigIcon - iconOverlap) + iconOverlap;
    // The box sits at y 0 only so the names' height can be measured. Intersecting with it caps the
    // names at two lines.
    const QRectF namesBox(inner.left(), 0, inner.width(), metrics.lineSpacing() * 2);
    const QRectF namesUsed =
        metrics.boundingRect(namesBox, Qt::AlignHCenter | Qt::TextWordWrap, joined).intersected(namesBox);
    const bool stacked = tile.refs.size() >= 2;
    const QFont small = scaled(font(), 0.75);
    const double stackedHeight = stacked ? QFontMetricsF(small).height() + 4 : 0;
    const double total = bigIcon + 4 + namesUsed.height() + stackedHeight;
    double y = inner.center().y() - total / 2;
    double x = inner.center().x() - iconsWidth / 2;
    for (const auto& ref : tile.refs) {
        painter.drawPixmap(QRectF(x, y, bigIcon, bigIcon), icon(ref.app), QRectF());
        x += bigIcon - iconOverlap;
    }
    y += bigIcon + 4;
    painter.setPen(PanelColors::primary(palette()));
    painter.drawText(QRectF(inner.left(), y, inner.width(), namesUsed.height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, joined);
    y += namesUsed.height() + 4;
    if (stacked) {
        painter.setFont(small);
        painter.setPen(secondary);
        painter.drawText(QRectF(inner.left(), y, inner.width(), stackedHeight), Qt::AlignHCenter | Qt::AlignTop,
                         "stacked");
    }
}

void LayoutCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A canvas that is not editable only reports the press through pressed.
    if (!editable) {
        pressed();
        return;
    }
    const Point point{event->position().x(), event->position().y()};
    pressedTile_.reset();
    // When editing_ takes the press, such as on a divider, no tile is remembered. A later move or
    // release then cannot start a drag or open a menu.
    if (editing_.press(bounds(), point))
        return;
    if (const auto tile = editing_.tileAt(bounds(), point))
        pressedTile_ = {*tile, event->position().toPoint()};
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        hover(event->position().toPoint());
        return;
    }
    // A divider drag in progress takes every move before any tile drag is considered.
    if (editing_.move({event->position().x(), event->position().y()})) {
        update();
        return;
    }
    // The tile is cleared before the drag starts, so the release that follows cannot also open its
    // menu.
    if (pressedTile_ &&
        (event->position().toPoint() - pressedTile_->second).manhattanLength() >= QApplication::startDragDistance()) {
        const LayoutTile tile = pressedTile_->first;
        pressedTile_.reset();
        startDrag(tile);
    }
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A release that ends a divider drag yields the new layout. Otherwise a tile still pressed,
    // never dragged, opens its menu, and the exchange clears it either way.
    if (const auto layout = editing_.release()) {
        update();
        change(*layout);
        return;
    }
    if (const auto tile = std::exchange(pressedTile_, std::nullopt))
        openMenu(tile->first);
}

// Leaving the widget clears both hover states and the resize cursor.
void LayoutCanvas::leaveEvent(QEvent*) {
    hoveredTile_.reset();
    hoveredDivider_.reset();
    unsetCursor();
    update();
}

void LayoutCanvas::hover(QPoint point) {
    const Point at{static_cast<double>(point.x()), static_cast<double>(point.y())};
    const auto divider = editing_.dividerAt(bounds(), at);
    // A divider takes precedence over the tile under it, so only one of the two is ever hovered.
    const auto tile = divider ? std::nullopt : editing_.tileAt(bounds(), at);
    std::optional<LayoutPath> dividerPath, tilePath;
    if (divider)
        dividerPath = divider->path;
    if (tile)
        tilePath = tile->path;
    if (divider)
        setCursor(divider->axis == Axis::vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    else
        setCursor(Qt::ArrowCursor);
    if (dividerPath == hoveredDivider_ && tilePath == hoveredTile_)
        return;
    hoveredDivider_ = dividerPath;
    hoveredTile_ = tilePath;
    update();
}

void LayoutCanvas::runTileDrag(const LayoutTile& tile) {
    auto* drag = new QDrag(this);
    // The drag carries the space and the tile's path, so a drop target can tell where the tile
    // came from.
    drag->setMimeData(tileDragData(TileDrag{space_, tile.path}));
    if (!tile.refs.empty()) {
        // The pixmap is built at the screen's pixel ratio so the icons stay sharp. It uses the
        // same overlap spacing as the painted icons; an empty tile drags without a picture.
        const double ratio = devicePixelRatioF();
        const int width = static_cast<int>(tile.refs.size()) * (bigIcon - iconOverlap) + iconOverlap;
        QPixmap picture(QSize(width, bigIcon) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        int x = 0;
        for (const auto& ref : tile.refs) {
            painter.drawPixmap(QRect(x, 0, bigIcon, bigIcon), icon(ref.app));
            x += bigIcon - iconOverlap;
        }
        painter.end();
        drag->setPixmap(picture);
    }
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void LayoutCanvas::openMenu(const LayoutTile& tile) {
    // Only one menu is open at a time; an earlier one is closed first.
    if (menu_)
        menu_->close();
    // Marking the tile as edited highlights it until menuClosed clears the mark.
    editing_.setEditing(tile.path);
    update();
    auto* menu = new TileMenu(services_, TileMenuChoices(editing_.tree(), tile.path), this);
    // Layouts chosen in the menu go through the same change as divider drags.
    menu->change = [this](const LayoutSnapshot& layout) { change(layout); };
    menu->closed = [this] { menuClosed(); };
    menu_ = menu;
    const QRect tileRect = qRect(tile.rect).toRect();
    menu->adjustSize();
    // The menu is kept within the window, narrowed to the screen's available area when the screen
    // is known. The anchor is the tile in global coordinates.
    QRect bounds = window()->geometry();
    if (const QScreen* where = screen())
        bounds &= where->availableGeometry();
    const QRect anchor(mapToGlobal(tileRect.topLeft()), tileRect.size());
    menu->move(menuPlacement(menu->size(), anchor, bounds).topLeft());
    menu->show();
}

void LayoutCanvas::menuClosed() {
    editing_.setEditing(std::nullopt);
    update();
}

} // namespace quillmere
