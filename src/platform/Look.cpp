#include "platform/Look.h"

#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QPalette>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

namespace {

const char *const TouchProperty = "marventoTouchMode";
const char *const DesktopFontProperty = "marventoDesktopFont";
const char *const DesktopStyleSheetProperty = "marventoDesktopStyleSheet";

const QString &touchStyleSheet()
{
    static const QString sheet =
        QStringLiteral("QLineEdit, QComboBox, QAbstractSpinBox { min-height: 30px; }"
                       "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { width: 26px; }"
                       "QCheckBox::indicator, QRadioButton::indicator { width: 22px; height: 22px; }"
                       "QPushButton { min-height: 34px; padding: 0 12px; }"
                       "QToolButton { min-width: 34px; min-height: 34px; }"
                       "QTabBar::tab { min-height: 34px; padding: 0 10px; }");
    return sheet;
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
    font.setPointSizeF(9.0);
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
        window->setProperty(DesktopStyleSheetProperty, window->styleSheet());
        QFont font = window->font();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        window->setFont(font);
        window->setStyleSheet(window->styleSheet() + touchStyleSheet());
    } else {
        window->setStyleSheet(window->property(DesktopStyleSheetProperty).toString());
        window->setFont(window->property(DesktopFontProperty).value<QFont>());
    }
    window->setProperty(TouchProperty, touch);
    if (QLayout *layout = window->layout())
        layout->activate();
    window->adjustSize();
}

bool isTouchMode(const QWidget *window)
{
    return window && window->property(TouchProperty).toBool();
}

} // namespace Look
