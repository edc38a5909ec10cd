#include "controls/UrlLbl.h"

#include <QEnterEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>

namespace {

const QColor LinkBlue(0, 0, 255);
const QColor HoverRed(255, 0, 0);
const QColor PressedWhite(255, 255, 255);
const QColor ActivePurple(128, 0, 128);

} // namespace

TUrlLbl::TUrlLbl(QWidget *parent) : TUrlLbl(QString(), parent) {}

TUrlLbl::TUrlLbl(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Only the underline is set on the label, so family and size keep following the window (touch mode too).
    QFont underlined;
    underlined.setUnderline(true);
    setFont(underlined);
    setFontColor(LinkBlue);
    setCursor(Qt::PointingHandCursor);
    // The text is an address or a folder, often from outside: shown as it is, and only the window's click handler
    // decides what a click opens.
    setTextFormat(Qt::PlainText);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::NoTextInteraction);

    FFontColorMouseMove = HoverRed;
    FFontColorMouseDown = PressedWhite;
    FFontColorActiveLbl = ActivePurple;
    FActiveLbl = false;
    FOldColor = fontColor();
    FMouseEnter = false;
}

QColor TUrlLbl::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TUrlLbl::setFontColor(const QColor &AColor)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, AColor);
    setPalette(pal);
}

void TUrlLbl::setActiveLbl(bool AValue)
{
    FActiveLbl = AValue;
    setFontColor(FActiveLbl ? FFontColorActiveLbl : FOldColor);
}

void TUrlLbl::setFontColorActiveLbl(const QColor &AValue)
{
    if (AValue == FFontColorActiveLbl)
        return;
    FFontColorActiveLbl = AValue;
    update();
}

void TUrlLbl::setFontColorMouseDown(const QColor &AValue)
{
    if (AValue == FFontColorMouseDown)
        return;
    FFontColorMouseDown = AValue;
    update();
}

void TUrlLbl::setFontColorMouseMove(const QColor &AValue)
{
    if (AValue == FFontColorMouseMove)
        return;
    FFontColorMouseMove = AValue;
    update();
}

void TUrlLbl::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    FMouseEnter = true;
    setFontColor(FActiveLbl ? FFontColorActiveLbl : FFontColorMouseMove);
}

void TUrlLbl::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    FMouseEnter = false;
    setFontColor(FActiveLbl ? FFontColorActiveLbl : FOldColor);
}

void TUrlLbl::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    // Accepted, so that the release comes back to this label even when the pointer has left it meanwhile.
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    setFontColor(FFontColorMouseDown);
}

void TUrlLbl::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    event->accept();
    const bool click =
        event->button() == Qt::LeftButton && m_leftPressed && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    // The click belongs to the base handling and comes before the colour change, so a handler that switches
    // ActiveLbl still ends with the colour of the label's new state.
    if (click)
        emit clicked();

    setFontColor(FMouseEnter ? FFontColorMouseMove : FOldColor);
    if (FActiveLbl)
        setFontColor(FFontColorActiveLbl);
}
