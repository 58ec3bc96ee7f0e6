/*
 * Turns platform pictures into Qt ones for the panel: raw RGBA buffers become QImages, named
 * symbols become single-colour pixmaps, and process ids become application icons.
 */
#include "menubar/PanelPictures.h"

#include "platform/qt/Symbols.h"

#include <QPainter>

namespace quillmere {

QImage qImage(const Image& image) {
    // Rejects non-positive sizes and any buffer whose length is not exactly width × height × 4.
    // For example, a 10 × 5 image needs 200 bytes; anything else yields a null image.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return {};
    // The wrapping QImage only borrows image.rgba; copy() gives the result its own pixels.
    return QImage(image.rgba.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888).copy();
}

QPixmap tintedSymbol(std::string_view name, double size, const QColor& colour, double pixelRatio) {
    const QIcon icon = symbolIcon(name);
    if (icon.isNull())
        return {};
    // Rounds up to whole device pixels. For example, 7 points at ratio 2 give 14 pixels, and at
    // ratio 1.5 give 11 (10.5 rounded up).
    const int pixels = static_cast<int>(std::ceil(size * pixelRatio));
    QPixmap pixmap = icon.pixmap(QSize(pixels, pixels));
    {
        QPainter painter(&pixmap);
        // SourceIn keeps the symbol's alpha and replaces every colour with the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), colour);
    }
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

QIcon applicationIcon(RunningApplications& applications, std::int32_t pid, const AppIconNamed& iconNamed) {
    const auto application = applications.application(pid);
    if (!application)
        return {};
    // An application without a localized name is looked up by an empty name.
    return QIcon(iconNamed(application->localizedName.value_or("")));
}

} // namespace quillmere
