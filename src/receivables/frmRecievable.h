#pragma once
// The receivable update window.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmRecievable : public StandInWindow {
    Q_OBJECT
public:
    frmRecievable();
};
