#include "platform/Look.h"

#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

namespace {

const char *const TouchProperty = "marventoTouchMode";
const char *const DesktopFontProperty = "marventoDesktopFont";

constexpr double TouchFontFactor = 1.3;
constexpr int TouchControlHeight = 32;
constexpr int TouchIndicator = 20;
constexpr int TouchSpinButtonWidth = 24;

// Fusion with finger-sized controls: taller edits, combo boxes, spin boxes and buttons, larger check and radio
// indicators and wider spin buttons. Painting stays Fusion's, so the look is the same as on the desktop.
class TouchStyle : public QProxyStyle
{
public:
    TouchStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return TouchIndicator;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        switch (type) {
        case CT_LineEdit:
        case CT_ComboBox:
        case CT_PushButton:
            result.setHeight(qMax(result.height(), TouchControlHeight));
            break;
        case CT_SpinBox:
            result.setHeight(qMax(result.height(), TouchControlHeight));
            result.setWidth(result.width() + 2 * TouchSpinButtonWidth / 3);
            break;
        case CT_TabBarTab:
            result.setHeight(qMax(result.height(), TouchControlHeight));
            result.setWidth(result.width() + 8);
            break;
        case CT_CheckBox:
        case CT_RadioButton:
            result.setHeight(qMax(result.height(), TouchIndicator + 6));
            break;
        default:
            break;
        }
        return result;
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        if (control == CC_SpinBox) {
            const QRect frame = option->rect;
            const int buttons = frame.right() - TouchSpinButtonWidth + 1;
            switch (sub) {
            case SC_SpinBoxUp:
                return QRect(buttons, frame.top(), TouchSpinButtonWidth, frame.height() / 2);
            case SC_SpinBoxDown:
                return QRect(buttons, frame.top() + frame.height() / 2, TouchSpinButtonWidth,
                             frame.height() - frame.height() / 2);
            case SC_SpinBoxEditField:
                return QRect(frame.left() + 3, frame.top() + 2, buttons - frame.left() - 4, frame.height() - 4);
            default:
                break;
            }
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
};

QStyle *touchStyle()
{
    static QPointer<QStyle> style;
    if (!style)
        style = new TouchStyle;
    return style;
}

void setStyleOnTree(QWidget *window, QStyle *style)
{
    window->setStyle(style);
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // Windows of their own (dialogs, drop-down lists) and their contents follow their own mode.
        if (child->window() == window)
            child->setStyle(style);
    }
}

// Layouts keep the sizes they computed last; after a change of style and font they must start afresh, or a
// window switched back to the desktop look keeps the touch sizes.
void invalidateLayouts(QWidget *window)
{
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->window() == window)
            child->updateGeometry();
    }
    for (QLayout *layout : window->findChildren<QLayout *>()) {
        if (layout->parentWidget() && layout->parentWidget()->window() == window)
            layout->invalidate();
    }
}

} // namespace

namespace Look {

void installApplicationLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xf3, 0xf3, 0xf3));
    palette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Base, editableFieldColor());
    palette.setColor(QPalette::AlternateBase, QColor(0xf7, 0xf9, 0xfc));
    palette.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Button, QColor(0xfb, 0xfb, 0xfb));
    palette.setColor(QPalette::ButtonText, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Highlight, QColor(0x2b, 0x79, 0xd0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe8));
    palette.setColor(QPalette::ToolTipText, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xf0, 0xf0, 0xf0));
    QApplication::setPalette(palette);

    QFont font = QApplication::font();
    font.setPointSizeF(8.5);
    QApplication::setFont(font);
}

QColor readOnlyFieldColor()
{
    return QColor(0xdc, 0xe6, 0xf2);
}

QColor editableFieldColor()
{
    return QColor(Qt::white);
}

void setTouchMode(QWidget *window, bool touch)
{
    if (!window || isTouchMode(window) == touch)
        return;
    if (touch) {
        window->setProperty(DesktopFontProperty, window->font());
        QFont font = window->font();
        font.setPointSizeF(font.pointSizeF() * TouchFontFactor);
        window->setFont(font);
    } else {
        window->setFont(window->property(DesktopFontProperty).value<QFont>());
    }
    // A widget with a style sheet of its own keeps the font it had when the sheet was applied instead of
    // following its window, so it is given the window's font; before the style changes, since a combo box
    // measures its minimum size again only then.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->isWindow() && !child->styleSheet().isEmpty())
            child->setFont(window->font());
    }
    setStyleOnTree(window, touch ? touchStyle() : nullptr);
    window->setProperty(TouchProperty, touch);
    relayout(window);
}

void relayout(QWidget *window)
{
    invalidateLayouts(window);
    if (QLayout *layout = window->layout())
        layout->activate();
    window->adjustSize();
}

bool isTouchMode(const QWidget *window)
{
    return window && window->property(TouchProperty).toBool();
}

} // namespace Look
