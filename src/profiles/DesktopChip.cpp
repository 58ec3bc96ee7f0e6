/*
 * A capsule button for one desktop in a profile, showing its number, an optional label and a
 * window count, and accepting the application's own tile drags. Its look (selected, arranged,
 * label, window count) is fixed at construction. sizeHint and paintEvent lay out the same pieces
 * with the same insets and spacing: the plus symbol for a desktop not yet arranged, then the text,
 * then the count. The two must therefore change together. A drop that passes the checks is handed
 * to the callback given at construction.
 */
#include "profiles/DesktopChip.h"

#include "profiles/TileDragData.h"
#include "widgets/SymbolPixmap.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>
#include <QPainterPath>

namespace quillmere {
namespace {

constexpr int horizontalInset = 12;
constexpr int verticalInset = 5;
constexpr int chipSpacing = 5;
constexpr int plusSide = 9;

} // namespace

DesktopChip::DesktopChip(Look look, std::function<void(const TileDrag&)> dropped, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look)), dropped_(std::move(dropped)) {
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(look_.arranged ? "Arranged by this profile"
                              : "Not in this profile yet: applying it leaves this Desktop as it is");
    // text() reads look_, which the initializer list has already set.
    setAccessibleName("Desktop " + text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString DesktopChip::text() const {
    QString text = QString::number(look_.desktop);
    if (look_.label)
        text += " " + QString::fromStdString(*look_.label);
    return text;
}

QFont DesktopChip::smallFont() const {
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    font.setWeight(QFont::DemiBold);
    return font;
}

// For a desktop not yet arranged, with 3 windows, the width is the text's advance + 9 + 5 + 5 +
// the advance of "3" in the small font, plus 24 for the insets. The height is the font height plus
// 10.
QSize DesktopChip::sizeHint() const {
    int width = fontMetrics().horizontalAdvance(text());
    if (!look_.arranged)
        width += plusSide + chipSpacing;
    if (look_.windows > 0)
        width += chipSpacing + QFontMetrics(smallFont()).horizontalAdvance(QString::number(look_.windows));
    return {width + 2 * horizontalInset, fontMetrics().height() + 2 * verticalInset};
}

void DesktopChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel border inside the widget. A radius of half the
    // height makes the ends semicircles.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    const QColor accent = palette().color(QPalette::Highlight);
    QColor secondary = palette().color(QPalette::PlaceholderText);
    // A selected chip takes a faint accent fill, an arranged one a solid midlight fill, and any
    // other chip is left hollow.
    if (look_.selected) {
        QColor fill = accent;
        fill.setAlphaF(0.25);
        painter.setBrush(fill);
    } else if (look_.arranged) {
        painter.setBrush(palette().color(QPalette::Midlight));
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    QPen border(Qt::NoPen);
    // The border is solid accent when selected, dashed 3 on and 2 off at 40% opacity when not yet
    // arranged, and absent for an arranged chip.
    if (look_.selected) {
        border = QPen(accent, 1);
    } else if (!look_.arranged) {
        secondary.setAlphaF(0.4);
        border = QPen(secondary, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        border.setDashPattern({3, 2});
    }
    painter.setPen(border);
    painter.drawRoundedRect(capsule, radius, radius);

    const bool strong = look_.arranged || look_.selected;
    // The text is full strength when the chip is arranged or selected, and in the placeholder
    // colour otherwise.
    const QColor text = strong ? palette().color(QPalette::WindowText) : palette().color(QPalette::PlaceholderText);
    qreal x = horizontalInset;
    if (!look_.arranged) {
        const QPixmap plus = symbolPixmap("plus", text, plusSide);
        painter.drawPixmap(QPointF(x, (height() - plusSide) / 2.0), plus);
        x += plusSide + chipSpacing;
    }
    painter.setPen(text);
    // The text is measured with the widget font, as sizeHint measures it, so the count lands where
    // the hint left room for it.
    const int textWidth = fontMetrics().horizontalAdvance(this->text());
    painter.drawText(QRectF(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, this->text());
    x += textWidth + chipSpacing;
    if (look_.windows > 0) {
        painter.setFont(smallFont());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        // The count gets whatever width remains after the text and spacing.
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::number(look_.windows));
    }
}

void DesktopChip::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that ownTileDrag can read are accepted; any other drag is ignored so it can go
    // elsewhere.
    if (ownTileDrag(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesktopChip::dragMoveEvent(QDragMoveEvent* event) {
    // The check is repeated on every move, so each position keeps the proposed action.
    if (ownTileDrag(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesktopChip::dropEvent(QDropEvent* event) {
    const auto drag = ownTileDrag(*event->mimeData());
    // A drag that cannot be read, or that names a desktop below 1, is refused without calling the
    // callback.
    if (!drag || drag->desktop < 1) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropped_(*drag);
}

} // namespace quillmere
