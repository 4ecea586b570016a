#pragma once
// The view interfaces over Qt: the user-interface thread as the application's event queue, the
// baud bar as a widget that moves, and the override cursor.
#include "link/uithread.h"
#include "link/views.h"

class QObject;
class QWidget;

namespace olk {

// Routines run, in the order posted, by the event loop of the thread that owns target.
class QtUiThread : public UiThread {
public:
    explicit QtUiThread(QObject* target) : target_(target) {}
    void Post(std::function<void()> fn) override;

private:
    QObject* target_;
};

// The baud bar: a widget moved as forms/baudbar.h places it.
class MovingBar : public BaudBarView {
public:
    explicit MovingBar(QWidget* bar) : bar_(bar) {}
    void ShowRate(uint32_t rate) override;
    void ShowIdle() override;

private:
    void MoveTo(int top);

    QWidget* bar_;
};

// The application-wide cursor: the arrow is the normal cursor.
class OverrideCursor : public CursorView {
public:
    void SetCursor(Cursor cursor) override;
};

} // namespace olk
