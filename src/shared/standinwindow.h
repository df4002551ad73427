#pragma once
// A window of a function that is not built yet: its caption, a line that
// says which function is not available yet and a Close button. Commands
// open these so that every command already hands over what the real window
// will read; the real window replaces the stand-in under the same class
// name. Show_NotAvailable() opens the one generic stand-in for a command
// that has no window class of its own yet.
#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

class StandInWindow : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblNotice{this};
    Ctl<QPushButton> cmdClose{this};

    // The function the window stands in for, as the user knows it.
    QString function() const;

protected:
    explicit StandInWindow(QString caption);
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    // Adds the window's own controls above the Close button.
    virtual void buildContents(QWidget* window, QVBoxLayout* layout)
    {
        Q_UNUSED(window);
        Q_UNUSED(layout);
    }
    void setStandInCaption(const QString& caption) { m_caption = caption; }

private:
    QString m_caption;
};

// The generic stand-in, shown modally, for a function without a window
// class of its own: "<function> is not available yet." A menu caption's
// access-key marks (&) are left out.
class frmNotAvailable : public StandInWindow {
    Q_OBJECT
public:
    frmNotAvailable();
    void setFunction(const QString& function);
};

void Show_NotAvailable(const QString& function);
