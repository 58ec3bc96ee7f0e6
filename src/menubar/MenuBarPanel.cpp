/*
 * A frameless, always-on-top tool window that holds one content widget, fades in where the
 * platform allows, and paints itself as a rounded rectangle. Every way of dismissing it goes
 * through onCancel instead of closing or minimising the window, so the owner decides how it goes
 * away: the cancel keys, a close request, or minimising.
 */
#include "menubar/MenuBarPanel.h"

#include "menubar/PanelColors.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace quillmere {
namespace {

QPainterPath rounded(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, MenuBarPanel::cornerRadius, MenuBarPanel::cornerRadius);
    return path;
}

bool isCancelKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier)
        return true;
    // Escape counts only without modifiers; Control with W or M also cancels.
    return event.modifiers() == Qt::ControlModifier && (event.key() == Qt::Key_W || event.key() == Qt::Key_M);
}

// Qt's Wayland platform cannot set a window's opacity, which no Wayland protocol lets a client ask for, and
// complains at every step of a fade: there the panel shows at once.
bool fades() {
    return !QGuiApplication::platformName().startsWith("wayland");
}

} // namespace

MenuBarPanel::MenuBarPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      fade_(new QPropertyAnimation(this, "windowOpacity", this)) {
    // Closing or hiding this panel does not quit the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    fade_->setDuration(fadeMilliseconds);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no constraint, the layout does not force the panel to its content's size, so the
    // owner's setGeometry stands.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
}

void MenuBarPanel::setContent(QWidget* content) {
    // Any earlier content is deleted before the new one is added.
    delete content_;
    content_ = content;
    layout()->addWidget(content);
}

void MenuBarPanel::reveal() {
    // Stopping a running fade first lets a second reveal start again from opacity 0.
    fade_->stop();
    if (fades())
        setWindowOpacity(0);
    show();
    raise();
    activateWindow();
    if (fades())
        fade_->start();
}

void MenuBarPanel::keyPressEvent(QKeyEvent* event) {
    if (isCancelKey(*event)) {
        onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MenuBarPanel::closeEvent(QCloseEvent* event) {
    // The close is refused; onCancel decides what happens.
    event->ignore();
    onCancel();
}

void MenuBarPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // The minimise is undone at once, before cancelling.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        onCancel();
    }
}

void MenuBarPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mask cuts the window to the rounded shape, so the corners outside it are not part of the
    // window.
    setMask(QRegion(rounded(QRectF(rect())).toFillPolygon().toPolygon()));
}

void MenuBarPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded(QRectF(rect())), PanelColors::background(palette()));
}

} // namespace quillmere
