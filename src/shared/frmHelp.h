#pragma once
// The program's help: the help file OR.Hlp in the Reports folder beside the
// program (rich text), shown by F1 from any window.
#include "platform/ui/form.h"

class QPushButton;
class QTextBrowser;

class frmHelp : public Form {
    Q_OBJECT
public:
    Ctl<QTextBrowser> txtHelp{this};
    Ctl<QPushButton> cmdClose{this};

    // Loads the help file into the window; False (and the window empty) when
    // it cannot be read.
    bool LoadHelpFile(const QString& path);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
};

// The help file the program was given at start-up (empty before).
QString Help_File();
void Set_HelpFile(const QString& path);
// Opens the help file; a missing or unreadable file is said in a message.
void Show_Help();
