#pragma once
// The description editor's Qt window: the controls for its logic
// (descriptions/descriptioneditorlogic), shown modally after a backup.
#include "app/qtformview.h"
#include "descriptions/descriptioneditorlogic.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TEditDescription;
}

namespace olk {

class TEditDescription : public QDialog,
                         private DescriptionEditorShell,
                         private QtFormView,
                         public DescriptionEditorLogic {
    Q_OBJECT
public:
    TEditDescription(QWidget* owner, MessageDialogs& dialogs, std::function<void()> onDescriptionWritten);
    ~TEditDescription() override;

    // The description, not the form's text by control name.
    using DescriptionEditorLogic::SetText;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // DescriptionEditorShell
    void Close(bool saved) override;

    std::unique_ptr<Ui::TEditDescription> ui_;
};

} // namespace olk
