#pragma once
// The description manager's Qt window: the controls for its logic
// (descriptions/descriptionmanagerlogic), the drive, directory and file lists among them. Hiding
// it loses nothing: it lives on, unsaved edits included, until the program ends.
#include "app/qtformview.h"
#include "descriptions/descriptionmanagerlogic.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TDescriptionManager;
}

namespace olk {

class TDescriptionManager : public QWidget,
                            private DescriptionManagerShell,
                            private QtFormView,
                            public DescriptionManagerLogic {
    Q_OBJECT
public:
    // A top-level window owned by owner.
    TDescriptionManager(QWidget* owner, MessageDialogs& dialogs);
    ~TDescriptionManager() override;

    // The file whose header the window shows; empty when none.
    QString ShownFile() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // DescriptionManagerShell
    std::string ChosenFile() const override;
    bool ListsFile(const std::string& path) const override;
    void ChooseFile(const std::string& path) override;
    void SetFileMask(const std::string& mask) override;
    void SetBoxActive(bool active) override;
    void Hide() override;

    std::unique_ptr<Ui::TDescriptionManager> ui_;
    bool centred_ = false;
};

} // namespace olk
