/*
 * Builds the status item's picture as rows of pieces. RowMaker turns each shown settings item into
 * a Row. joined() places rows side by side with spacing and skips empty ones, and badged() hangs
 * the stacked count on a row's right edge. layout() takes the items in the settings' order,
 * applies the square-slot badge, dims for pause, then puts the warning and pause marks in front.
 * Every Row keeps its frames relative to x = 0, so joining only shifts them right by the width
 * placed so far.
 */
#include "menubar/MenuBarLayout.h"

#include "core/Overloaded.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quillmere {
namespace {

using Kind = MenuBarPiece::Kind;

// Pieces side by side from x = 0; empty when it draws nothing.
struct Row {
    // Frames here are relative to the row's own left edge.
    std::vector<MenuBarPiece> pieces;
    // The row's extent, which joined() adds to shift the rows that follow.
    double width = 0;

    bool empty() const { return pieces.empty(); }

    // Opacities multiply, so dimming composes: an inactive display box at 0.4 in a paused picture
    // ends at 0.4 × 0.45 = 0.18.
    Row& dimmed(double opacity) {
        for (MenuBarPiece& piece : pieces)
            piece.opacity *= opacity;
        return *this;
    }
};

// Every piece is centred on the picture's middle line, so only its size is needed.
Row single(MenuBarPiece piece, Size size) {
    // Vertical centring in the 22-high picture: a 16-high box gets y = 11 − 8 = 3.
    piece.frame = Rect(0, MenuBarLayout::height / 2 - size.height / 2, size.width, size.height);
    return Row{{std::move(piece)}, size.width};
}

// The rows in order, spaced; rows that draw nothing take no place.
Row joined(const std::vector<Row>& rows, double spacing) {
    Row result;
    for (const Row& row : rows) {
        if (row.empty())
            continue;
        // Spacing goes only between rows that draw something: widths 10 and 20 with spacing 5 put
        // pieces at 0 and 15, for a total of 35.
        if (!result.empty())
            result.width += spacing;
        for (MenuBarPiece piece : row.pieces) {
            piece.frame = piece.frame.offsetBy(result.width, 0);
            result.pieces.push_back(std::move(piece));
        }
        result.width += row.width;
    }
    return result;
}

// The badge on the top right corner of the row, reaching a little over its last piece.
Row badged(Row row, const Row& badge) {
    if (badge.empty())
        return row;
    for (MenuBarPiece piece : badge.pieces) {
        // Badge pieces sit at y = 0, the top edge, starting badgeOverlap before the row's end: a
        // row 40 wide puts the badge at x = 37.
        piece.frame = Rect(row.width - MenuBarLayout::badgeOverlap, 0, piece.frame.width(), piece.frame.height());
        row.pieces.push_back(std::move(piece));
    }
    // The row grows by the badge's width less the overlap: a 12-wide badge on a 40-wide row gives
    // 49.
    row.width += badge.width - MenuBarLayout::badgeOverlap;
    return row;
}

class RowMaker {
  public:
    RowMaker(const SymbolImages& symbols, const MenuBarTextMetrics& metrics) : symbols_(symbols), metrics_(metrics) {}

    Row symbol(std::string_view name) const {
        // A symbol the catalogue lacks gives an empty row, which takes no place.
        if (!symbols_.hasSymbol(name))
            return {};
        const double size = MenuBarLayout::symbolSize;
        return single({.kind = Kind::symbol, .content = std::string(name)}, {size, size});
    }

    Row text(const std::optional<std::string>& text, MenuBarFont font) const {
        // Both an absent text and an empty one give an empty row.
        if (!text || text->empty())
            return {};
        return single({.kind = Kind::text, .content = *text, .font = font},
                      {metrics_.width(*text, font), metrics_.lineHeight(font)});
    }

    Row boxedNumber(std::optional<int> number) const {
        // An absent number shows noNumber instead, so the box always holds something.
        std::string content = number ? std::to_string(*number) : MenuBarLayout::noNumber;
        // The box is at least boxSize wide, and it widens for long numbers with padding on both
        // sides: text 20 wide gives 20 + 2 × 2.5 = 25.
        const double width = std::max(MenuBarLayout::boxSize, metrics_.width(content, MenuBarFont::boxDigits) +
                                                                  2 * MenuBarLayout::boxPadding);
        const double height = std::max(MenuBarLayout::boxSize, metrics_.lineHeight(MenuBarFont::boxDigits));
        return single({.kind = Kind::boxedNumber, .content = std::move(content), .font = MenuBarFont::boxDigits},
                      {width, height});
    }

    Row stepper(std::optional<int> current, const std::vector<StepSlot>& slots) const {
        std::vector<Row> marks;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // current counts from 1, so current 2 marks slots[1]; an absent current marks none.
            const bool isCurrent = current && static_cast<std::size_t>(*current) == i + 1;
            marks.push_back(std::visit(
                Overloaded{
                    [&](const StepSlot::Desktop& desktop) {
                        const double size = MenuBarLayout::desktopMarkSize;
                        // A current or occupied desktop is fully opaque; only an empty,
                        // non-current one fades.
                        const double opacity =
                            isCurrent || desktop.occupied ? 1.0 : MenuBarLayout::emptyDesktopOpacity;
                        return single({.kind = Kind::desktopMark, .filled = isCurrent, .opacity = opacity},
                                      {size, size});
                    },
                    [&](const StepSlot::FullScreen&) {
                        return single({.kind = Kind::fullScreenMark, .filled = isCurrent},
                                      MenuBarLayout::fullScreenFrame);
                    },
                },
                slots[i].value));
        }
        return joined(marks, MenuBarLayout::stepperSpacing);
    }

    Row displays(const std::vector<DisplayIndex>& displays) const {
        std::vector<Row> boxes;
        for (const DisplayIndex& display : displays) {
            Row box = boxedNumber(display.number);
            // With a single display its box never dims, even when that display is not active.
            if (!display.isActive && displays.size() > 1)
                box.dimmed(MenuBarLayout::inactiveDisplayOpacity);
            boxes.push_back(std::move(box));
        }
        return joined(boxes, MenuBarLayout::displaysSpacing);
    }

    Row item(MenuBarSettings::Item item, const WindowManagerStatus& status, const MenuBarSettings& settings) const {
        using Item = MenuBarSettings::Item;
        switch (item) {
        case Item::logo:
            return symbol(MenuBarLayout::logoSymbol);
        case Item::index:
            switch (settings.indexStyle) {
            case MenuBarSettings::IndexStyle::stepper:
                return stepper(status.space, status.order);
            case MenuBarSettings::IndexStyle::single:
                return boxedNumber(status.space);
            case MenuBarSettings::IndexStyle::displays:
                return displays(status.displays);
            }
            // Reached only if indexStyle holds a value the switch does not list.
            return {};
        case Item::name:
            return text(status.label, MenuBarFont::body);
        case Item::layout:
            // Full screen takes precedence over the tiling mode's symbol.
            return symbol(status.isFullScreen ? MenuBarLayout::fullScreenSymbol : quillmere::symbol(status.mode));
        case Item::windowCount:
            // If the window symbol is missing, only the count remains, with no spacing before it.
            return joined({symbol(MenuBarLayout::windowSymbol),
                           text(std::to_string(status.windowCount), MenuBarFont::bodyDigits)},
                          MenuBarLayout::countSpacing);
        case Item::stacked:
            return stackedCount(status, MenuBarFont::bodyDigits);
        case Item::profileIcon:
            return status.profileIcon ? symbol(*status.profileIcon) : Row{};
        case Item::profileName:
            return text(status.profile, MenuBarFont::body);
        }
        return {};
    }

    Row stackedCount(const WindowManagerStatus& status, MenuBarFont font) const {
        // A count below 1 shows nothing; 3 shows "+3".
        if (status.stacked < 1)
            return {};
        return text("+" + std::to_string(status.stacked), font);
    }

  private:
    const SymbolImages& symbols_;
    const MenuBarTextMetrics& metrics_;
};

} // namespace

MenuBarPicture MenuBarLayout::layout(const WindowManagerStatus& status, const MenuBarSettings& settings,
                                     bool warning, MenuBarSlot slot) const {
    const RowMaker maker(symbols_, metrics_);
    std::vector<Row> items;
    bool badge = false;
    for (const MenuBarSettings::Entry& entry : settings.orderedItems()) {
        if (!entry.shown)
            continue;
        // In a square slot the stacked item leaves the row and becomes a badge, wherever it stands
        // in the order.
        if (slot == MenuBarSlot::square && entry.item == MenuBarSettings::Item::stacked)
            badge = true;
        else
            items.push_back(maker.item(entry.item, status, settings));
    }
    Row shown = joined(items, spacing);
    // With nothing else shown there is nothing to ride on, so the count becomes the row itself in
    // body digits rather than small badge digits.
    if (badge && shown.empty())
        shown = maker.stackedCount(status, MenuBarFont::bodyDigits);
    else if (badge)
        shown = badged(std::move(shown), maker.stackedCount(status, MenuBarFont::badgeDigits));
    // Dimming happens before the marks are added, so only the items fade.
    if (status.paused)
        shown.dimmed(pausedOpacity);

    // The marks come first: warning, then pause, then the items.
    std::vector<Row> rows;
    if (warning)
        rows.push_back(maker.symbol(warningSymbol));
    if (status.paused)
        rows.push_back(maker.symbol(pauseSymbol));
    rows.push_back(std::move(shown));
    Row picture = joined(rows, spacing);
    // An empty picture has width 0 but keeps the fixed height.
    return {picture.width, height, std::move(picture.pieces)};
}

} // namespace quillmere
