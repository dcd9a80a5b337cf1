#pragma once
#include <QMediaPlayer>
#include <QWidget>

class QAudioOutput;
class QToolButton;

// The small player of the Pali recitation: play, pause and stop buttons over
// a media player. The media player is created only when there is an audio
// output: without one, GStreamer players never finish.
class TPaliVoicePlayer : public QWidget
{
    Q_OBJECT
public:
    explicit TPaliVoicePlayer(QWidget *parent = nullptr);

    // Opens the file, seeks to its start and plays. False when there is no
    // audio output; a failure found later (damaged data, a device that goes
    // away) is reported through failed().
    bool Open(const QString &fileName);
    // Stops playback and lets the file go.
    void Close();
    bool HasFile() const;

    QMediaPlayer *Player() const { return m_player; }
    QToolButton *btnPlay, *btnPause, *btnStop;

signals:
    // Once per opened file, when it cannot be played.
    void failed();

private:
    void Play();
    void Failure();
    void UpdateButtons();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    bool m_failed = false;
};
