#pragma once
// Sounds and speech, played without waiting, behind one seam that tests
// replace with a recorder. A missing file, a missing audio device or a
// missing speech engine means silence, never an error.
#include <QString>
#include <QStringList>

namespace media {

// The folder the program runs from; the sound files, the background picture
// and the assistant character file lie beside the program. Tests point it
// elsewhere; an empty folder restores the program's own.
QString programFolder();
void setProgramFolder(const QString& folder);
// programFolder() + "/" + fileName.
QString programFile(const QString& fileName);

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays a WAV or MP3 file at once; a new sound replaces one still playing.
    virtual void play(const QString& path) = 0;
    // Says a text aloud where the workstation can speak.
    virtual void speak(const QString& text) = 0;
};

// Installs an output and returns the one it replaces (nullptr for the real
// one); nullptr installs the real one again. The caller keeps ownership.
SoundOutput* setSoundOutput(SoundOutput* output);
SoundOutput* soundOutput();

// The file name is taken beside the program ("Scheds.wav").
void PlaySound(const QString& fileName);
void Speak(const QString& text);

// Records what would have been played or said; installs itself for its
// lifetime.
class SoundRecorder : public SoundOutput {
public:
    SoundRecorder();
    ~SoundRecorder() override;
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    void play(const QString& path) override;
    void speak(const QString& text) override;
    // The file names (without folder) played, in order.
    QStringList played;
    QStringList spoken;
    void clear()
    {
        played.clear();
        spoken.clear();
    }

private:
    SoundOutput* m_previous = nullptr;
};

} // namespace media
