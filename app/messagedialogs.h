#pragma once
// The system's messages as modal Qt message boxes: the kind gives the caption and icon, the
// buttons read "OK", "&Yes" and "&No", and Yes and No answer 6 and 7.
#include "link/views.h"

class QMessageBox;
class QWidget;

namespace olk {

class QtMessageDialogs : public MessageDialogs {
public:
    explicit QtMessageDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    int Show(const std::string& text, DialogKind kind, DialogButtons buttons) override;
    void EndAll() override;

private:
    QWidget* parent_;
    QMessageBox* open_ = nullptr;
    bool ending_ = false;
};

} // namespace olk
