// Every test process has a home of its own, made before anything reads it:
// the PDFs a report saves when no printer is installed, the settings a
// log-in keeps and whatever else the program writes under the user's home
// go there. Two runs of the suite side by side would otherwise write, find
// and remove each other's files, and a test run would change the settings
// of the developer who ran it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct OwnHome {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/quillmere-test-home-XXXXXX")};
    OwnHome()
    {
        if (!dir.isValid())
            return;
        qputenv("HOME", QFile::encodeName(dir.path()));
        // Paths the environment sets outright would not follow the home.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qunsetenv(name);
    }
};

const OwnHome ownHome;

} // namespace
