#include "app/qtviews.h"

#include "link/linerates.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <cmath>

namespace olk {

void QtUiThread::Post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(target_, std::move(fn), Qt::QueuedConnection);
}

int MovingBar::TopFor(uint32_t rate)
{
    return static_cast<int>(
        102.0 - 100.0 * std::sqrt(static_cast<double>(rate)) / std::sqrt(static_cast<double>(kFastestRate)));
}

void MovingBar::ShowRate(uint32_t rate)
{
    MoveTo(TopFor(rate));
}

void MovingBar::ShowIdle()
{
    MoveTo(kIdleTop);
}

void MovingBar::MoveTo(int top)
{
    bar_->move(bar_->x(), top);
}

void OverrideCursor::SetCursor(Cursor cursor)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (cursor == Cursor::HourGlass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (cursor == Cursor::AppStart)
        QApplication::setOverrideCursor(Qt::BusyCursor);
}

} // namespace olk
