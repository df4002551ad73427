/*
 * Resolves sound names against the program folder and sends sounds and speech to one current
 * output: the installed one, or the built-in pair of media player and espeak-ng when none is
 * installed. The folder override, the installed output and the built-in one are function-local
 * statics shared by the free functions below. A recorder swaps itself in and puts back what it
 * replaced, so nested recorders must end in reverse order.
 */
#include "platform/media/sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace media {
namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

// Plays through the platform's media player; created on the first sound so a
// program that never beeps never starts the audio back end.
class RealOutput : public SoundOutput {
public:
    void play(const QString& path) override
    {
        if (!QFileInfo::exists(path))
            return;
        if (QMediaDevices::defaultAudioOutput().isNull())
            return;
        if (!m_player) {
            // The application object must exist by now: it owns the player, which in turn owns the
            // audio output.
            m_player = new QMediaPlayer(qApp);
            m_audio = new QAudioOutput(m_player);
            m_player->setAudioOutput(m_audio);
        }
        m_player->stop();
        m_player->setSource(QUrl::fromLocalFile(path));
        m_player->play();
    }

    void speak(const QString& text) override
    {
        // The search runs once per process, on the first call, and its result is kept.
        static const QString engine = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
        if (engine.isEmpty() || text.isEmpty())
            return;
        // The "--" ends the options, so a text such as "-5 degrees" is spoken and not parsed as
        // one.
        QProcess::startDetached(engine, {QStringLiteral("--"), text});
    }

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
};

RealOutput& realOutput()
{
    static RealOutput output;
    return output;
}

SoundOutput*& current()
{
    static SoundOutput* output = nullptr;
    return output;
}

} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    // applicationDirPath() needs an application object; without one the current folder stands in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void setProgramFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString programFile(const QString& fileName)
{
    return programFolder() + QLatin1Char('/') + fileName;
}

SoundOutput* setSoundOutput(SoundOutput* output)
{
    SoundOutput* previous = current();
    current() = output;
    return previous;
}

SoundOutput* soundOutput()
{
    return current() ? current() : &realOutput();
}

void PlaySound(const QString& fileName)
{
    soundOutput()->play(programFile(fileName));
}

void Speak(const QString& text)
{
    soundOutput()->speak(text);
}

SoundRecorder::SoundRecorder() : m_previous(setSoundOutput(this)) { }

SoundRecorder::~SoundRecorder()
{
    setSoundOutput(m_previous);
}

void SoundRecorder::play(const QString& path)
{
    played << QFileInfo(path).fileName();
}

void SoundRecorder::speak(const QString& text)
{
    spoken << text;
}

} // namespace media
