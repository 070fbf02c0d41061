#pragma once
// @short Plays the programs' WAV sounds one at a time, or the system beep when a file is missing.

#include <QObject>
#include <QString>

class QSoundEffect;

class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    // Audio plays through the sound card; Silent plays nothing but reports the same signals
    // (tests, and machines without sound).
    enum class Output {
        Audio,
        Silent
    };
    // What a missing file gives: the system beep, or nothing (for the callers that check first).
    enum class Missing {
        Beep,
        Quiet
    };

    explicit SoundPlayer(Output output = Output::Audio, QObject *parent = nullptr);
    ~SoundPlayer() override;

    // Starts the WAV file at `path` and returns at once; a sound still playing stops. When the
    // file is missing: beeps or stays quiet as `missing` says, and returns false.
    bool play(const QString &path, Missing missing = Missing::Beep);
    // The WAV file `name` (without ".wav") of the folder "sound" of a program folder.
    bool playSound(const QString &programFolder, const QString &name, Missing missing = Missing::Beep);
    static QString soundPath(const QString &programFolder, const QString &name);

    void beep();
    void stop();

    Output output() const { return m_output; }
    QString lastPlayed() const { return m_lastPlayed; }
    int beepCount() const { return m_beeps; }

signals:
    void played(const QString &path);
    void beeped();

private:
    Output m_output;
    QSoundEffect *m_effect = nullptr;
    QString m_lastPlayed;
    int m_beeps = 0;
};
