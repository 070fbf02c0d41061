/*
 * Plays WAV files through one QSoundEffect, made on first use and reused, or beeps when a file is
 * missing or fails to load. Silent mode touches no device but still records lastPlayed, counts
 * beeps and emits the same signals.
 */
#include "SoundPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(Output output, QObject *parent)
    : QObject(parent)
    , m_output(output)
{ }

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::play(const QString &path, Missing missing)
{
    // Only a regular file counts: a folder or a missing path takes this branch and leaves
    // lastPlayed unchanged.
    if (!QFileInfo(path).isFile()) {
        if (missing == Missing::Beep)
            beep();
        return false;
    }
    m_lastPlayed = path;
    if (m_output == Output::Audio) {
        if (!m_effect) {
            m_effect = new QSoundEffect(this);
            // A file that exists but cannot be played is as good as missing.
            connect(m_effect, &QSoundEffect::statusChanged, this, [this] {
                if (m_effect->status() == QSoundEffect::Error)
                    beep();
            });
        }
        m_effect->stop();
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        // The source is set only when it changes, so replaying the same sound does not load it
        // again.
        if (m_effect->source() != url)
            m_effect->setSource(url);
        m_effect->play(); // waits for the file to load when it is new
    }
    emit played(path);
    return true;
}

bool SoundPlayer::playSound(const QString &programFolder, const QString &name, Missing missing)
{
    return play(soundPath(programFolder, name), missing);
}

QString SoundPlayer::soundPath(const QString &programFolder, const QString &name)
{
    return QDir(programFolder).filePath(QStringLiteral("sound/") + name + QStringLiteral(".wav"));
}

void SoundPlayer::beep()
{
    // Counted in every mode, so tests read beepCount instead of listening.
    ++m_beeps;
    if (m_output == Output::Audio)
        QApplication::beep();
    emit beeped();
}

void SoundPlayer::stop()
{
    if (m_effect)
        m_effect->stop();
}
