/*
 * Shows a frameless picture with a title over it and closes itself. The timer is built with the
 * controls but started only in Form_Load, so the half second does not include the time spent
 * reading and scaling the picture.
 */
#include "mainwindow/frmSplash.h"

#include "platform/media/sound.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

QWidget* frmSplash::createWindow()
{
    auto* dlg = new QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    return dlg;
}

void frmSplash::buildControls(QWidget* window)
{
    window->setFixedSize(420, 220);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(window);
    picture->setObjectName(QStringLiteral("Image1"));
    // A missing or unreadable file gives a null pixmap, and the splash then shows the title alone.
    // Otherwise the picture is scaled until it covers the window: one of 800 by 600 becomes 420 by
    // 315, and the extra height is cut off.
    const QPixmap background(media::programFile(QStringLiteral("Main Menu1.jpg")));
    if (!background.isNull())
        picture->setPixmap(background.scaled(420, 220, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    lblTitle = addControl<QLabel>(picture, "lblTitle");
    lblTitle->setText(QStringLiteral("Quillmere\nOperating Room"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 20pt; font-weight: bold; background: transparent; }"));
    // The title lies over the picture, centred by the picture's own layout.
    auto* over = new QVBoxLayout(picture);
    over->addWidget(lblTitle);
    picture->setMinimumSize(420, 220);
    // The picture is cut to the window, whatever its own proportions.
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(picture);

    Timer1 = addControl<QTimer>(window, "Timer1");
    Timer1->setSingleShot(true);
    // Unload comes last, because the timer belongs to the window being closed.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (Timer1)
            Timer1->stop();
        Unload();
    });
}

void frmSplash::Form_Load()
{
    Timer1->start(500);
}
