#pragma once
// The workstation's screen for a test that measures windows: the offscreen
// platform is given one 1366x768 screen with window frames. Call it first in
// main, before the application exists, and keep the answer alive while the
// test runs (the platform reads the file when the application starts):
//
//     const auto screen = useWorkstationScreen();
//     if (!screen)
//         return 2;
//     QApplication app(argc, argv);
#include <QDir>
#include <QTemporaryFile>

#include <memory>

inline constexpr int kScreenWidth = 1366;
inline constexpr int kScreenHeight = 768;

inline std::unique_ptr<QTemporaryFile> useWorkstationScreen()
{
    auto config = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/screen-XXXXXX.json"));
    if (!config->open())
        return nullptr;
    config->write(QStringLiteral("{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true,"
                                 " \"screens\": [{\"name\": \"Laptop\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2,"
                                 " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                      .arg(kScreenWidth)
                      .arg(kScreenHeight)
                      .toUtf8());
    config->close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config->fileName().toLocal8Bit());
    return config;
}
