#include "app/appearance.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QScreen>
#include <QWidget>

// The pictures live in a static library, whose resources load only when asked for by name; the
// macro must stand outside any namespace.
static void InitResources()
{
    Q_INIT_RESOURCE(olkmixer);
}

namespace olk {
namespace {

// The forms were laid out for an 8-point system font; Liberation Sans at 10 pixels takes the
// same room, so every caption fits its control.
QFont LayoutFont()
{
    QFont font("Liberation Sans");
    font.setPixelSize(10);
    return font;
}

// A desktop theme such as qt6ct sets its own font on the whole application once the event loop
// runs, and again whenever its settings change; each time, the layout's font is put back at
// once, before anything is drawn with the other.
class LayoutFontKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange && QApplication::font() != LayoutFont())
            QApplication::setFont(LayoutFont());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ApplyAppearance(QApplication& application)
{
    InitResources();
    // Fusion is the style the forms were measured with; a desktop may name any other.
    QApplication::setStyle("Fusion");
    QApplication::setFont(LayoutFont());
    application.installEventFilter(new LayoutFontKeeper(&application));
    application.setApplicationName("OLKmixer");
    application.setWindowIcon(QIcon(":/images/olkmixer.png"));
}

void CentreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace olk
