#pragma once
// A window of a subsystem that is not built yet: its caption, a line that
// says so and a Close button. The main window's menus open these so that
// every command already hands over what the real window will read; the
// real window replaces the stand-in under the same class name.
#include "platform/ui/form.h"

class QLabel;
class QPushButton;

class StandInWindow : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblNotice{this};
    Ctl<QPushButton> cmdClose{this};

protected:
    explicit StandInWindow(QString caption);
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    // Adds the window's own controls above the Close button.
    virtual void buildContents(QWidget* window, class QVBoxLayout* layout) { Q_UNUSED(window); Q_UNUSED(layout); }

private:
    QString m_caption;
};
