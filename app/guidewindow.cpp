#include "app/guidewindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace olk {

TGuideWindow::TGuideWindow(QWidget* owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this))
{
    setWindowTitle("OLKmixer user guide");
    resize(780, 640);
    // Links to the web go to the desktop's browser; the guide's own links stay in this window.
    browser_->setOpenExternalLinks(true);
    browser_->document()->setDocumentMargin(12);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

void TGuideWindow::ShowGuide(const QString& file)
{
    // The pictures' relative paths resolve against the guide's own place.
    browser_->setSource(QUrl::fromLocalFile(file), QTextDocument::MarkdownResource);
}

} // namespace olk
