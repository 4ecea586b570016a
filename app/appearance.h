#pragma once
// The look every window shares: the style and the 8-point sans-serif the forms were laid out
// with, held whatever the desktop's theme sets.
class QApplication;
class QWidget;

namespace olk {

void ApplyAppearance(QApplication& application);

// Centres the window, frame included, on the screen as it is now.
void CentreOnScreen(QWidget& window);

} // namespace olk
