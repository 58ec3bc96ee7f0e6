/*
 * Measures and draws the status item's text in the four picture faces. In every face but body,
 * each digit takes the width of the face's widest digit, so a number keeps its width as its digits
 * change. width and draw share this rule, so drawn text fills exactly the frame the layout
 * measured.
 */
#include "menubar/MenuBarText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>

namespace quillmere {
namespace {

bool hasMonospacedDigits(MenuBarFont font) { return font != MenuBarFont::body; }

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The widest advance among 0 to 9; every digit is then given this cell.
double digitCell(const QFontMetricsF& metrics) {
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

double advance(const QFontMetricsF& metrics, QChar character, double cell) {
    // Only digits take the cell; any other character keeps its own advance.
    return character.isDigit() ? cell : metrics.horizontalAdvance(character);
}

} // namespace

QFont menuBarFont(MenuBarFont font) {
    // Starts from the application font, so the family follows it; only size and weight are set.
    QFont result = QGuiApplication::font();
    // A point of the picture is a device-independent pixel.
    switch (font) {
    case MenuBarFont::body:
    case MenuBarFont::bodyDigits:
        result.setPixelSize(13);
        result.setWeight(QFont::Medium);
        break;
    case MenuBarFont::boxDigits:
        result.setPixelSize(11);
        result.setWeight(QFont::Bold);
        break;
    case MenuBarFont::badgeDigits:
        result.setPixelSize(9);
        result.setWeight(QFont::Bold);
        break;
    }
    return result;
}

double MenuBarText::width(std::string_view text, MenuBarFont font) const {
    const QFontMetricsF metrics(menuBarFont(font));
    const QString string = qtText(text);
    if (!hasMonospacedDigits(font))
        return metrics.horizontalAdvance(string);
    const double cell = digitCell(metrics);
    double width = 0;
    for (QChar character : string)
        width += advance(metrics, character, cell);
    return width;
}

double MenuBarText::lineHeight(MenuBarFont font) const {
    const QFontMetricsF metrics(menuBarFont(font));
    // Ascent plus descent, without the font's leading.
    return metrics.ascent() + metrics.descent();
}

void MenuBarText::draw(QPainter& painter, const QRectF& frame, std::string_view text, MenuBarFont font) {
    const QFont qtFont = menuBarFont(font);
    const QFontMetricsF metrics(qtFont);
    painter.setFont(qtFont);
    const QString string = qtText(text);
    // Centres the ascent-plus-descent box on the frame's middle: a frame centred at 11 with ascent
    // 10 and descent 3 puts the baseline at 11 − 6.5 + 10 = 14.5.
    const double baseline = frame.center().y() - (metrics.ascent() + metrics.descent()) / 2 + metrics.ascent();
    const double textWidth = MenuBarText().width(text, font);
    // Centred horizontally using the same width the layout measured.
    double x = frame.center().x() - textWidth / 2;
    if (!hasMonospacedDigits(font)) {
        painter.drawText(QPointF(x, baseline), string);
        return;
    }
    const double cell = digitCell(metrics);
    for (QChar character : string) {
        const double width = advance(metrics, character, cell);
        // Each digit is centred in its cell: a glyph 6 wide in a 7-wide cell starts 0.5 in.
        const double inset = (width - metrics.horizontalAdvance(character)) / 2;
        painter.drawText(QPointF(x + inset, baseline), QString(character));
        x += width;
    }
}

} // namespace quillmere
