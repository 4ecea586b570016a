#pragma once
// The user guide, a Markdown file with its pictures beside it, shown from Help > Contents.
#include <QWidget>

class QTextBrowser;

namespace olk {

class TGuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit TGuideWindow(QWidget* owner);

    // Shows the guide in file; the guide already shown stays where the reader left it.
    void ShowGuide(const QString& file);

    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace olk
