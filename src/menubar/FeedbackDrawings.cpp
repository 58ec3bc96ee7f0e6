/*
 * Turns panel views into what a desktop that draws panels itself shows. A border view becomes an
 * outline, and any view the feedback painter accepts becomes a straight-alpha RGBA picture.
 * outline reads the stored palette only when the border has no colour of its own. picture paints
 * through painter_ onto a transparent premultiplied canvas, then converts it and copies the rows
 * out.
 */
#include "menubar/FeedbackDrawings.h"

#include "menubar/PanelColors.h"
#include "system/FocusHighlight.h"

#include <QImage>
#include <QPainter>
#include <cstring>

namespace quillmere {

std::optional<PanelOutline> FeedbackDrawings::outline(const PanelView& view) const {
    // Only border views have an outline; any other kind of view yields none.
    const auto* border = dynamic_cast<const BorderView*>(&view);
    if (!border)
        return std::nullopt;
    // The lambda is called right here, so it runs even when the border has its own colour;
    // value_or then discards its result.
    Color color = border->color.value_or([&] {
        const QColor accent = PanelColors::accent(palette_);
        return Color{accent.redF(), accent.greenF(), accent.blueF(), accent.alphaF()};
    }());
    // Opacity scales the chosen colour's own alpha: an accent at alpha 1 with opacity 0.5 gives
    // 0.5.
    color.alpha *= border->opacity;
    return PanelOutline{color, BorderView::lineWidth};
}

std::optional<Image> FeedbackDrawings::picture(const PanelView& view, int width, int height) const {
    // A zero or negative size yields no picture before any canvas is made.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage canvas(width, height, QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool painted = painter_.paint(painter, view, QRectF(0, 0, width, height), 1);
    // The painter must end before the canvas is read and converted.
    painter.end();
    if (!painted)
        return std::nullopt;
    const QImage straight = canvas.convertToFormat(QImage::Format_RGBA8888);
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    // Each row in image is width × 4 bytes; width 3 gives 12, so row 2 starts at byte 24.
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::memcpy(image.rgba.data() + row * rowBytes, straight.constScanLine(row), rowBytes);
    return image;
}

} // namespace quillmere
