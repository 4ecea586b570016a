/*
 * Each view makes one Qt call or step. Post queues the routine on target's thread. The bar keeps
 * its x and moves to the top that forms/baudbar.h gives. The cursor is replaced as a whole.
 */
#include "app/qtviews.h"

#include "forms/baudbar.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

namespace olk {

void QtUiThread::Post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(target_, std::move(fn), Qt::QueuedConnection);
}

void MovingBar::ShowRate(uint32_t rate)
{
    MoveTo(BaudBarTop(rate));
}

void MovingBar::ShowIdle()
{
    MoveTo(kBaudBarIdleTop);
}

void MovingBar::MoveTo(int top)
{
    bar_->move(bar_->x(), top);
}

void OverrideCursor::SetCursor(Cursor cursor)
{
    // Override cursors stack, so all of them are removed, leaving the arrow or the one new cursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (cursor == Cursor::HourGlass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (cursor == Cursor::AppStart)
        QApplication::setOverrideCursor(Qt::BusyCursor);
}

} // namespace olk
