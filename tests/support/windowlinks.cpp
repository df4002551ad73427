// Every test program fills in the window links as the program does, when
// its application object is made (this file is compiled into each test, so
// nothing depends on a library's static initialisers).
#include "mainwindow/mainlinks.h"

#include <QCoreApplication>

Q_COREAPP_STARTUP_FUNCTION(Register_WindowLinks)
